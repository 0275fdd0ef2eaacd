#!/usr/bin/python3
"""Prints, for each PDF file of a folder whose first page's content draws an
image XObject (itself, or in a form or marked content it draws), the file
and the "WxH" sizes pdfimages -list lists on page 1, one file a line.
Images only in annotations or soft masks are not drawn by the content."""
import os
import subprocess
import sys

import pikepdf


def draws_image(content_owner, resources, depth=0):
    if depth > 8:
        return False
    try:
        ops = pikepdf.parse_content_stream(content_owner)
    except Exception:
        return False
    xobjects = resources.get("/XObject", {}) if resources is not None else {}
    for operands, op in ops:
        if str(op) != "Do" or not operands:
            continue
        xo = xobjects.get(str(operands[0]))
        if xo is None:
            continue
        kind = xo.get("/Subtype")
        if kind == "/Image":
            return True
        if kind == "/Form" and draws_image(xo, xo.get("/Resources", resources), depth + 1):
            return True
    return False


def main(folder):
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".pdf"):
            continue
        path = os.path.join(folder, name)
        try:
            with pikepdf.open(path) as pdf:
                if len(pdf.pages) == 0:
                    continue
                page = pdf.pages[0]
                if not draws_image(page, page.obj.get("/Resources")):
                    continue
        except Exception:
            continue
        listing = subprocess.run(["pdfimages", "-f", "1", "-l", "1", "-list", path],
                                 capture_output=True, text=True).stdout
        sizes = [f"{row[3]}x{row[4]}" for row in (line.split() for line in listing.splitlines()[2:] if line.strip())
                 if row[2] == "image" and row[10] != "[inline]"]
        if sizes:
            print(name, " ".join(sizes))


if __name__ == "__main__":
    main(sys.argv[1])
