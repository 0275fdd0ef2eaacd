#!/usr/bin/python3
"""Writes the decoded ToUnicode CMap of every font of the PDF files of a
folder into a file of an output folder, one file per CMap stream, and
prints the file names."""
import os
import sys

import pikepdf

# The tests leave the source folder as it is: no compiled copy of the
# shared module beside it.
sys.dont_write_bytecode = True
from corpus_fonts import corpus_fonts  # noqa: E402


def main(folder, out):
    count = 0
    seen, seen_in = set(), None
    for name, _, obj in corpus_fonts(folder):
        if name != seen_in:
            seen, seen_in = set(), name
        try:
            cmap = obj.get("/ToUnicode")
            if not isinstance(cmap, pikepdf.Stream) or cmap.objgen in seen:
                continue
            seen.add(cmap.objgen)
            data = cmap.read_bytes()
        except Exception:
            continue
        target = os.path.join(out, f"{count}.cmap")
        count += 1
        with open(target, "wb") as f:
            f.write(data)
        print(name, target)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
