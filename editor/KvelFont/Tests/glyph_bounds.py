#!/usr/bin/python3
"""Glyph boxes read by fontTools' bounds pen, in glyph space of 1000 units
per em, one line per glyph: "<key> <glyph index> <left> <bottom> <right>
<top>" or "<key> <glyph index> empty". Contours of a single point are left out:
they enclose nothing.

  glyph_bounds.py file FONTFILE
      every glyph of an installed font file (TrueType or OpenType), key "-".
  glyph_bounds.py corpus FOLDER LIMIT
      the first LIMIT glyphs of every embedded TrueType (FontFile2) and bare
      or OpenType CFF (FontFile3) program of a simple font or of a
      CIDFontType2 descendant with the identity CIDToGIDMap in the PDF files
      of the folder (composite fonts only with an identity CMap, so that
      their codes are their glyph indexes); key "<file>:<font object number>", and a line
      "<key> kind simple|cid" before the glyphs of each font. CID-keyed CFF
      programs are left out: their glyphs are reached by CID, not by index.
"""
import io
import logging
import sys

from fontTools.cffLib import CFFFontSet
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.ttLib import TTFont


def boxes_of_ttfont(font, limit):
    order = font.getGlyphOrder()
    glyphs = font.getGlyphSet()
    scale = 1000.0 / font["head"].unitsPerEm if "head" in font else 1.0
    if "CFF " in font:
        top = font["CFF "].cff.topDictIndex[0]
        scale = top.FontMatrix[0] * 1000.0
    for index, name in enumerate(order[:limit]):
        yield index, bounds(glyphs[name], glyphs, scale)


def boxes_of_cff(data, limit):
    cff = CFFFontSet()
    cff.decompile(io.BytesIO(data), None)
    top = cff.topDictIndex[0]
    if hasattr(top, "ROS"):
        return
    scale = top.FontMatrix[0] * 1000.0
    strings = top.CharStrings
    for index, name in enumerate(top.charset[:limit]):
        yield index, bounds(strings[name], strings, scale)


def bounds(glyph, glyphs, scale):
    recording = DecomposingRecordingPen(glyphs)
    glyph.draw(recording)
    pen = BoundsPen(None)
    # A contour of a single point encloses nothing and is not painted.
    contour = []
    for operator, operands in recording.value:
        contour.append((operator, operands))
        if operator in ("closePath", "endPath"):
            if len(contour) > 2:
                for op, args in contour:
                    getattr(pen, op)(*args)
            contour = []
    if pen.bounds is None:
        return None
    return [v * scale for v in pen.bounds]


def emit(key, boxes):
    for index, box in boxes:
        if box is None:
            print(key, index, "empty")
        else:
            print(key, index, " ".join("%.4f" % v for v in box))


def corpus(folder, limit):
    import pikepdf
    # The tests leave the source folder as it is: no compiled copy of the
    # shared module beside it.
    sys.dont_write_bytecode = True
    from corpus_fonts import corpus_fonts
    for name, pdf, obj in corpus_fonts(folder):
        try:
            subtype = obj.get("/Subtype")
            kind, holder = "simple", obj
            if subtype == "/Type0":
                holder = obj.get("/DescendantFonts")[0]
                if holder.get("/Subtype") != "/CIDFontType2":
                    continue
                if holder.get("/CIDToGIDMap", pikepdf.Name("/Identity")) != "/Identity":
                    continue
                if obj.get("/Encoding") not in ("/Identity-H", "/Identity-V"):
                    continue
                kind = "cid"
            elif subtype not in ("/TrueType", "/Type1"):
                continue
            descriptor = holder.get("/FontDescriptor")
            if descriptor is None:
                continue
            key = "%s:%d" % (name, obj.objgen[0])
            lines = []
            if "/FontFile2" in descriptor:
                font = TTFont(io.BytesIO(descriptor.FontFile2.read_bytes()), fontNumber=0, lazy=True)
                boxes = list(boxes_of_ttfont(font, limit))
            elif "/FontFile3" in descriptor:
                stream = descriptor.FontFile3
                data = stream.read_bytes()
                if stream.get("/Subtype") == "/OpenType":
                    boxes = list(boxes_of_ttfont(TTFont(io.BytesIO(data), lazy=True), limit))
                elif stream.get("/Subtype") == "/Type1C":
                    boxes = list(boxes_of_cff(data, limit))
                else:
                    continue
            else:
                continue
        except Exception:
            continue
        if not boxes:
            continue
        print(key, "kind", kind)
        emit(key, boxes)


def main():
    # fontTools' complaints about odd tables of subset programs.
    logging.disable(logging.CRITICAL)
    if sys.argv[1] == "file":
        emit("-", boxes_of_ttfont(TTFont(sys.argv[2], fontNumber=0), 1 << 30))
    else:
        corpus(sys.argv[2], int(sys.argv[3]))


if __name__ == "__main__":
    main()
