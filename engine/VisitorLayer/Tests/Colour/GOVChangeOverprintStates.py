# For each PDF file: the painting operators of its pages' content streams
# and how many of them paint in a graphics state other than fill overprint
# on, stroke overprint off and overprint mode 1. A "gs" changes only the
# entries its ExtGState gives ("OP" without "op" sets both); the ExtGStates
# are read from qpdf's JSON of the file, pikepdf splits the content into
# operators.
import json
import subprocess
import sys

import pikepdf

PAINT = {b"f", b"F", b"f*", b"B", b"B*", b"b", b"b*", b"S", b"s", b"Tj", b"TJ", b"'", b'"', b"Do", b"sh", b"BI",
         b"INLINE IMAGE"}


def states(path):
    data = json.loads(subprocess.run(["qpdf", "--json", path], check=True, capture_output=True).stdout)
    out = {}
    for key, entry in data["qpdf"][1].items():
        value = entry.get("value") if isinstance(entry, dict) else None
        if isinstance(value, dict) and value.get("/Type") == "/ExtGState":
            out[key.split(":")[1]] = value
    return out


def apply(current, state):
    op, stroke, mode = current
    if "/OP" in state:
        stroke = state["/OP"]
        op = state.get("/op", stroke)
    elif "/op" in state:
        op = state["/op"]
    if "/OPM" in state:
        mode = state["/OPM"]
    return (op, stroke, mode)


for path in sys.argv[1:]:
    by_reference = states(path)
    painted = wrong = 0
    with pikepdf.open(path) as pdf:
        for page in pdf.pages:
            gstates = page.obj.get("/Resources", {}).get("/ExtGState", {})
            stack = [(False, False, 0)]
            for operands, operator in pikepdf.parse_content_stream(page):
                op = bytes(operator)
                if op == b"q":
                    stack.append(stack[-1])
                elif op == b"Q" and len(stack) > 1:
                    stack.pop()
                elif op == b"gs":
                    entry = gstates.get(str(operands[0]))
                    if entry is not None and entry.is_indirect:
                        stack[-1] = apply(stack[-1], by_reference.get("%d 0 R" % entry.objgen[0], {}))
                elif op in PAINT:
                    painted += 1
                    wrong += stack[-1] != (True, False, 1)
    print("%s painted=%d wrong=%d" % (path, painted, wrong))
