#!/usr/bin/env python3
"""Text in the predefined CMaps of the CJK character collections.

  make FOLDER        writes one file per collection into FOLDER
                     (Adobe-Japan1.pdf, Adobe-GB1.pdf, Adobe-CNS1.pdf,
                     Adobe-Korea1.pdf); each page shows one text in each of
                     the collection's CMaps below, horizontal and vertical,
                     in a composite font without a program. Prints
                     "made FILE" per file.
  codes PDF PAGE     the codes that the strings of page PAGE (from 1) show,
                     in content order, one a line as lower-case hexadecimal
                     bytes; the strings are split with Python's own codec of
                     the font's CMap, independently of the engine (a byte a
                     code for simple fonts, two for the identity CMaps).
                     The page's content is read with the forms it paints,
                     where it paints them.
  strings PDF PAGE   the strings that Tj, TJ, ' and " show on the page, one
                     a line as hexadecimal bytes.

Exit status 77 with a "missing:" line when pikepdf is not installed, 3 with
a "nocodec:" line when a font's CMap has no codec here.
"""
import codecs
import os
import sys

try:
    import pikepdf
except ImportError:
    print("missing: pikepdf")
    sys.exit(77)

# CMap name prefixes and the codec that splits their byte strings alike.
CODECS = [
    ("90ms-RKSJ-", "cp932"), ("90msp-RKSJ-", "cp932"), ("RKSJ-", "cp932"),
    ("UniJIS-UCS2-", "utf-16-be"), ("UniJIS-UTF16-", "utf-16-be"),
    ("UniGB-UCS2-", "utf-16-be"), ("UniGB-UTF16-", "utf-16-be"),
    ("UniCNS-UCS2-", "utf-16-be"), ("UniCNS-UTF16-", "utf-16-be"),
    ("UniKS-UCS2-", "utf-16-be"), ("UniKS-UTF16-", "utf-16-be"),
    ("GBK-EUC-", "gbk"), ("GBpc-EUC-", "gbk"),
    ("ETen-B5-", "cp950"), ("B5pc-", "cp950"),
    ("KSCms-UHC-", "cp949"), ("KSC-EUC-", "euc-kr"),
]

# Per collection: supplement, the CMaps shown, and the text.
COLLECTIONS = [
    ("Japan1", 6, ["90ms-RKSJ-H", "90ms-RKSJ-V", "UniJIS-UCS2-H", "UniJIS-UCS2-V"],
     "ABC日本語のテキスト、カタカナ。ー"),
    ("GB1", 5, ["GBK-EUC-H", "GBK-EUC-V", "UniGB-UCS2-H", "UniGB-UCS2-V"], "中文简体测试，。"),
    ("CNS1", 7, ["ETen-B5-H", "ETen-B5-V", "UniCNS-UCS2-H", "UniCNS-UCS2-V"], "中文繁體測試，。"),
    ("Korea1", 2, ["KSCms-UHC-H", "KSCms-UHC-V", "UniKS-UCS2-H", "UniKS-UCS2-V"], "한국어시험，。"),
]


def codec_of(cmap):
    for prefix, codec in CODECS:
        if cmap.startswith(prefix):
            return codec
    return None


def make(folder):
    for ordering, supplement, cmaps, text in COLLECTIONS:
        pdf = pikepdf.new()
        descriptor = pdf.make_indirect(pikepdf.Dictionary(
            Type=pikepdf.Name.FontDescriptor, FontName=pikepdf.Name("/NoSuch-" + ordering),
            Flags=4, FontBBox=[-100, -200, 1100, 900], ItalicAngle=0, Ascent=880, Descent=-120,
            CapHeight=700, StemV=80))
        fonts = pikepdf.Dictionary()
        content = []
        for i, cmap in enumerate(cmaps):
            cid = pikepdf.Dictionary(
                Type=pikepdf.Name.Font, Subtype=pikepdf.Name.CIDFontType0,
                BaseFont=pikepdf.Name("/NoSuch-" + ordering),
                CIDSystemInfo=pikepdf.Dictionary(Registry=pikepdf.String("Adobe"),
                                                 Ordering=pikepdf.String(ordering), Supplement=supplement),
                FontDescriptor=descriptor, DW=1000)
            fonts["/F%d" % i] = pdf.make_indirect(pikepdf.Dictionary(
                Type=pikepdf.Name.Font, Subtype=pikepdf.Name.Type0,
                BaseFont=pikepdf.Name("/NoSuch-" + ordering + "-" + cmap), Encoding=pikepdf.Name("/" + cmap),
                DescendantFonts=[pdf.make_indirect(cid)]))
            data = text.encode(codec_of(cmap))
            vertical = cmap.endswith("-V")
            x, y = (60 + 40 * i, 560) if vertical else (40, 700 - 40 * i)
            content.append("BT /F%d 24 Tf 1 0 0 1 %d %d Tm <%s> Tj ET" % (i, x, y, data.hex()))
        page = pikepdf.Dictionary(Type=pikepdf.Name.Page, MediaBox=[0, 0, 612, 792],
                                  Resources=pikepdf.Dictionary(Font=fonts),
                                  Contents=pdf.make_stream("\n".join(content).encode("ascii")))
        pdf.pages.append(pikepdf.Page(page))
        path = os.path.join(folder, "Adobe-" + ordering + ".pdf")
        pdf.save(path)
        print("made " + path)


def shown_in(contents, resources, state, depth):
    """(font dictionary, string bytes) per string shown, in content order,
    forms entered where they are painted."""
    for operands, operator in pikepdf.parse_content_stream(contents):
        op = str(operator)
        if op == "Tf" and operands:
            state["font"] = resources.Font[str(operands[0])]
        elif op in ("Tj", "'") and operands:
            yield state["font"], bytes(operands[-1])
        elif op == '"' and len(operands) == 3:
            yield state["font"], bytes(operands[2])
        elif op == "TJ" and operands:
            for item in operands[0]:
                if isinstance(item, pikepdf.String):
                    yield state["font"], bytes(item)
        elif op == "Do" and operands and depth < 16:
            xobject = resources.XObject[str(operands[0])]
            if xobject.get("/Subtype") == pikepdf.Name.Form:
                inner = xobject.get("/Resources", resources)
                yield from shown_in(xobject, inner, state, depth + 1)


def shown(pdf_path, number):
    pdf = pikepdf.open(pdf_path)
    page = pdf.pages[number - 1]
    yield from shown_in(page, page.Resources, {"font": None}, 0)


def codes(pdf_path, number):
    for dictionary, data in shown(pdf_path, number):
        if dictionary.get("/Subtype") != pikepdf.Name.Type0:
            # A simple font: a code a byte.
            for byte in data:
                print("%02x" % byte)
            continue
        cmap = str(dictionary.Encoding)[1:]
        if cmap in ("Identity-H", "Identity-V"):
            for i in range(0, len(data) - 1, 2):
                print(data[i:i + 2].hex())
            continue
        codec = codec_of(cmap)
        if codec is None:
            print("nocodec: " + cmap)
            sys.exit(3)
        decoder = codecs.getincrementaldecoder(codec)()
        pending = b""
        for byte in data:
            pending += bytes([byte])
            if decoder.decode(bytes([byte])):
                print(pending.hex())
                pending = b""
        if pending:
            print(pending.hex())


def strings(pdf_path, number):
    for _, data in shown(pdf_path, number):
        print(data.hex())


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "make":
        make(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "codes":
        codes(sys.argv[2], int(sys.argv[3]))
    elif len(sys.argv) == 4 and sys.argv[1] == "strings":
        strings(sys.argv[2], int(sys.argv[3]))
    else:
        print(__doc__)
        sys.exit(2)


if __name__ == "__main__":
    main()
