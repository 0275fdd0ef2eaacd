#!/usr/bin/python3
"""Writes the decoded ToUnicode CMap of every font of the PDF files of a
folder into a file of an output folder, one file per CMap stream, and
prints the file names."""
import os
import sys

import pikepdf


def main(folder, out):
    count = 0
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".pdf"):
            continue
        try:
            pdf = pikepdf.open(os.path.join(folder, name))
        except Exception:
            continue
        seen = set()
        with pdf:
            for obj in pdf.objects:
                try:
                    if not isinstance(obj, pikepdf.Dictionary) or obj.get("/Type") != "/Font":
                        continue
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
