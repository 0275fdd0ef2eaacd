#!/usr/bin/python3
"""The glyphs of the Type 3 fonts of the PDF files of a folder, each drawn
alone on a page of its own.

  type3_glyph_pages.py list FOLDER
      one line per glyph procedure of every Type 3 font: file, object number
      of the font dictionary, the first code whose encoding names the glyph
      (decimal), "text" when the procedure shows text and "paint" otherwise,
      and the glyph name as a PDF name (bytes outside "!" to "~" and "#" as
      "#xx"); glyphs no code reaches are left out.
  type3_glyph_pages.py pages FOLDER REQUESTS OUTPUT
      REQUESTS holds one line per page: file, object number, code, font
      size, page width and height and the glyph's origin on the page (x y),
      in points. OUTPUT becomes a PDF with one page per line, in order: the
      font copied from its file, the glyph shown in black at the origin.
      The page takes the font resources of the first page of the file that
      shows the font, so that glyphs naming fonts of their page still find
      them; the glyph's font is named so that it meets none of them.
"""
import os
import sys

import pikepdf

# The tests leave the source folder as it is: no compiled copy of the
# shared module beside it.
sys.dont_write_bytecode = True
from corpus_fonts import corpus_fonts  # noqa: E402

GLYPH_FONT = "/OVType3Glyph"


def first_codes(font):
    """Glyph name -> the first code that the font's encoding maps to it."""
    codes = {}
    encoding = font.get("/Encoding")
    if not isinstance(encoding, pikepdf.Dictionary) or "/Differences" not in encoding:
        return codes
    code = 0
    for item in encoding.Differences:
        if isinstance(item, pikepdf.Name):
            if 0 <= code < 256:
                codes.setdefault(str(item)[1:], code)
            code += 1
        else:
            code = int(item)
    return codes


TEXT_OPERATORS = {"Tj", "TJ", "'", '"'}


def shows_text(procedure):
    try:
        return any(str(op) in TEXT_OPERATORS for _, op in pikepdf.parse_content_stream(procedure))
    except Exception:
        return False


def pdf_name(text):
    out = "/"
    for byte in text.encode("latin-1", "replace"):
        out += chr(byte) if 0x21 <= byte <= 0x7E and byte != 0x23 else "#%02x" % byte
    return out


def list_glyphs(folder):
    for name, _, font in corpus_fonts(folder):
        if font.get("/Subtype") != "/Type3":
            continue
        procedures = font.get("/CharProcs")
        if not isinstance(procedures, pikepdf.Dictionary):
            continue
        codes = first_codes(font)
        for key in sorted(procedures.keys()):
            glyph = str(key)[1:]
            if glyph in codes:
                kind = "text" if shows_text(procedures[key]) else "paint"
                print(name, font.objgen[0], codes[glyph], kind, pdf_name(glyph))


def page_fonts_of(pdf, number):
    """The font resources of the first page that shows the font."""
    for page in pdf.pages:
        fonts = page.obj.get("/Resources", {}).get("/Font")
        if not isinstance(fonts, pikepdf.Dictionary):
            continue
        for key in fonts.keys():
            if fonts[key].objgen[0] == number:
                return fonts
    return None


def make_pages(folder, requests, output):
    out = pikepdf.new()
    opened = {}
    copied = {}
    for line in open(requests):
        fields = line.split()
        if len(fields) != 8:
            continue
        name, number, code = fields[0], int(fields[1]), int(fields[2])
        size, width, height, x, y = (float(v) for v in fields[3:])
        if name not in opened:
            opened[name] = pikepdf.open(os.path.join(folder, name))
        key = (name, number)
        if key not in copied:
            source = opened[name]
            fonts = pikepdf.Dictionary()
            page_fonts = page_fonts_of(source, number)
            if page_fonts is not None:
                for k in page_fonts.keys():
                    fonts[k] = out.copy_foreign(page_fonts[k])
            fonts[GLYPH_FONT] = out.copy_foreign(source.get_object(number, 0))
            copied[key] = out.make_indirect(fonts)
        content = "0 g BT %s %.6f Tf 1 0 0 1 %.6f %.6f Tm <%02X> Tj ET\n" % (GLYPH_FONT, size, x, y, code)
        page = pikepdf.Dictionary(
            Type=pikepdf.Name.Page,
            MediaBox=[0, 0, width, height],
            Resources=pikepdf.Dictionary(Font=copied[key]),
            Contents=out.make_stream(content.encode()),
        )
        out.pages.append(pikepdf.Page(page))
    out.save(output)
    for pdf in opened.values():
        pdf.close()


def main():
    if sys.argv[1] == "list":
        list_glyphs(sys.argv[2])
    else:
        make_pages(sys.argv[2], sys.argv[3], sys.argv[4])


if __name__ == "__main__":
    main()
