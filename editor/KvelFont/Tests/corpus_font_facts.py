#!/usr/bin/python3
"""For every font that pdffonts lists in the PDF files of a folder, prints
one line: file, object number, pdffonts' type (spaces as "_") and the
font's FontBBox in thousandths of a point (the Type 3 font's own, else the
font descriptor's, the descendant's for a composite font, "none" without a
descendant; moved by -500,
-1000 for a vertical composite font) as left bottom right top, or "none"
when there is no box of four numbers, or "bad" for another value."""
import math
import os
import re
import subprocess
import sys

import pikepdf


def length(value):
    scaled = float(value) * 1000.0
    return int(math.copysign(math.floor(abs(scaled) + 0.5), scaled))


def box_of(font):
    try:
        holder = font
        if font.get("/Subtype") != "/Type3":
            if font.get("/Subtype") == "/Type0":
                holder = font.get("/DescendantFonts")[0]
            if not isinstance(holder, pikepdf.Dictionary):
                return "none"
            holder = holder.get("/FontDescriptor")
        box = holder.get("/FontBBox") if holder is not None else None
    except Exception:
        return "bad"
    if not isinstance(box, pikepdf.Array) or len(box) != 4:
        return "none"
    try:
        values = [float(v) for v in box]
    except Exception:
        return "bad"
    if font.get("/Subtype") == "/Type0":
        enc = font.get("/Encoding")
        vertical = False
        if isinstance(enc, pikepdf.Name):
            vertical = str(enc).endswith("-V")
        elif isinstance(enc, pikepdf.Stream):
            vertical = enc.get("/WMode") == 1
        if vertical:
            values = [values[0] - 500, values[1] - 1000, values[2] - 500, values[3] - 1000]
    return " ".join(str(length(v)) for v in values)


def dictionary_kind(font, kind):
    """pdffonts types a composite font by its program; the dictionary's
    descendant subtype is what counts where the two disagree."""
    try:
        subtype = font.get("/DescendantFonts")[0].get("/Subtype")
    except Exception:
        return kind
    if kind.startswith("CID_TrueType") and subtype == "/CIDFontType0":
        return "CID_Type_0"
    if kind.startswith("CID_Type_0") and subtype == "/CIDFontType2":
        return "CID_TrueType"
    return kind


def main(folder):
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".pdf"):
            continue
        path = os.path.join(folder, name)
        try:
            listing = subprocess.run(["pdffonts", path], capture_output=True, text=True, timeout=60).stdout
            pdf = pikepdf.open(path)
        except Exception:
            continue
        with pdf:
            for line in listing.splitlines()[2:]:
                m = re.match(r"^.{37}(.{17}) .* (\d+)\s+(\d+)\s*$", line)
                if not m:
                    continue
                number, generation = int(m.group(2)), int(m.group(3))
                try:
                    font = pdf.get_object(number, generation)
                except Exception:
                    continue
                if not isinstance(font, pikepdf.Dictionary):
                    continue
                kind = m.group(1).strip().replace(" ", "_")
                kind = dictionary_kind(font, kind)
                print(name, number, kind, box_of(font))


if __name__ == "__main__":
    main(sys.argv[1])
