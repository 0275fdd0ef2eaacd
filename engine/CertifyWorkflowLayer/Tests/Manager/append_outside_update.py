"""Appends an incremental update to a PDF file as another application would:
a new Info dictionary, a cross-reference section for it and a trailer that
points back to the previous one. Arguments: source, target.
"""
import re
import sys

data = open(sys.argv[1], "rb").read()
prev = int(re.findall(rb"startxref\s+(\d+)", data)[-1])
size = int(re.findall(rb"/Size\s+(\d+)", data)[-1])
root = re.findall(rb"/Root\s+(\d+\s+\d+\s+R)", data)[-1]
if not data.endswith(b"\n"):
    data += b"\n"
offset = len(data)
data += b"%d 0 obj\n<< /Producer (outside) >>\nendobj\n" % size
xref = len(data)
data += b"xref\n0 1\n0000000000 65535 f \n%d 1\n%010d 00000 n \n" % (size, offset)
data += b"trailer\n<< /Size %d /Root %s /Info %d 0 R /Prev %d >>\nstartxref\n%d\n%%%%EOF\n" % (
    size + 1, root, size, prev, xref)
open(sys.argv[2], "wb").write(data)
