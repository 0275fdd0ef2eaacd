#!/usr/bin/python3
"""Lists every image of the PDF files in a folder as pdfimages -list sees it:
one line per image, "file page type color comp object". An Indexed image's
line then names its base the same way ("index <base color> <base comp>"),
read with pikepdf, since pdfimages lists only the index's one component."""
import os
import subprocess
import sys

import pikepdf

DEVICE = {"/DeviceGray": ("gray", 1), "/DeviceRGB": ("rgb", 3), "/DeviceCMYK": ("cmyk", 4),
          "/CalGray": ("gray", 1), "/CalRGB": ("rgb", 3), "/Lab": ("lab", 3)}


def describe(space):
    """pdfimages' colour word and component count of a colour space."""
    if isinstance(space, pikepdf.Name):
        return DEVICE.get(str(space), ("?", 0))
    family = str(space[0])
    if family in DEVICE:
        return DEVICE[family]
    if family == "/ICCBased":
        return "icc", int(space[1].get("/N", 0))
    if family == "/Separation":
        return "sep", 1
    if family == "/DeviceN":
        return "devn", len(space[1])
    if family in ("/Indexed", "/I"):
        return "index", 1
    return "?", 0


def main(folder):
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".pdf"):
            continue
        path = os.path.join(folder, name)
        listing = subprocess.run(["pdfimages", "-list", path], capture_output=True, text=True).stdout
        rows = [line.split() for line in listing.splitlines()[2:] if line.strip()]
        pdf = None
        for row in rows:
            page, kind, color, comp, obj = row[0], row[2], row[5], row[6], row[10]
            extra = ""
            if color == "index":
                try:
                    if pdf is None:
                        pdf = pikepdf.open(path)
                    space = pdf.get_object(int(obj), int(row[11])).ColorSpace
                    extra = " %s %d" % describe(space[1])
                except Exception:
                    extra = " ? 0"
            print(f"{name} {page} {kind} {color} {comp} {obj}{extra}")


if __name__ == "__main__":
    main(sys.argv[1])
