#!/usr/bin/python3
"""For the fonts that the text of the PDF files of a folder shows, prints
one line per font: file, object number of the font dictionary, "simple" or
"composite", then the codes its text uses with pdfminer's text of each, as
hex code ":" UTF-16BE hex ("-" where pdfminer knows no text). Composite
fonts are listed only over the Identity CMaps, where pdfminer's CIDs are
the codes. At most 200 codes per font, the first 20 pages per file."""
import os
import sys

from pdfminer.pdfdevice import PDFDevice
from pdfminer.pdfdocument import PDFDocument
from pdfminer.pdffont import PDFCIDFont
from pdfminer.pdfinterp import PDFPageInterpreter, PDFResourceManager
from pdfminer.pdfpage import PDFPage
from pdfminer.pdfparser import PDFParser
from pdfminer.pdftypes import PDFObjRef, resolve1
from pdfminer.psparser import PSLiteral


class Fonts(PDFResourceManager):
    def __init__(self):
        super().__init__(caching=True)
        self.ids = {}

    def get_font(self, objid, spec):
        font = super().get_font(objid, spec)
        if objid is not None:
            self.ids.setdefault(id(font), (objid, font, spec))
        return font


class Codes(PDFDevice):
    def __init__(self, rsrcmgr):
        super().__init__(rsrcmgr)
        self.used = {}

    def render_string(self, textstate, seq, ncs, graphicstate):
        font = textstate.font
        if font is None:
            return
        codes = self.used.setdefault(id(font), {})
        for item in seq:
            if not isinstance(item, bytes):
                continue
            if isinstance(font, PDFCIDFont):
                if len(item) % 2:
                    continue
                pieces = [item[i:i + 2] for i in range(0, len(item), 2)]
            else:
                pieces = [item[i:i + 1] for i in range(len(item))]
            for piece in pieces:
                if len(codes) >= 200 or piece in codes:
                    continue
                cid = int.from_bytes(piece, "big")
                try:
                    text = font.to_unichr(cid)
                except Exception:
                    text = None
                codes[piece] = text


def identity(spec):
    try:
        enc = resolve1(spec.get("Encoding"))
        return isinstance(enc, PSLiteral) and enc.name in ("Identity-H", "Identity-V")
    except Exception:
        return False


def main(folder):
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".pdf"):
            continue
        try:
            with open(os.path.join(folder, name), "rb") as f:
                doc = PDFDocument(PDFParser(f))
                fonts = Fonts()
                device = Codes(fonts)
                interpreter = PDFPageInterpreter(fonts, device)
                for number, page in enumerate(PDFPage.create_pages(doc)):
                    if number >= 20:
                        break
                    try:
                        interpreter.process_page(page)
                    except Exception:
                        pass
        except Exception:
            continue
        for key, codes in device.used.items():
            if key not in fonts.ids or not codes:
                continue
            objid, font, spec = fonts.ids[key]
            composite = isinstance(font, PDFCIDFont)
            if composite and not identity(spec):
                continue
            fields = []
            for piece, text in codes.items():
                value = "-" if text is None else text.encode("utf-16-be").hex()
                fields.append(piece.hex() + ":" + (value or "-"))
            print(name, objid, "composite" if composite else "simple", " ".join(fields))


if __name__ == "__main__":
    main(sys.argv[1])
