"""Small CID-keyed CFF fonts for the font tests.

    OvCIDFontFixtures.py otf PATH [NAME [taller]]
        An OpenType file whose CFF program is CID-keyed (Adobe-Japan1-6),
        PostScript name NAME (OvCIDTest-Regular by default). Its glyphs are
        not at their CIDs: CIDs 1, 2, 3, 10, 11, 12, 20, 200 and 1000 stand
        at places 1 to 9, each a rectangle of its own size (CID 2 is a space:
        an advance without an outline), advance 600, mapped from U+3041 on.
        With "taller" every rectangle is 100 units taller: another program
        under the same name.
    OvCIDFontFixtures.py cff PATH [NAME]
        The same program bare, as a PDF font file holds it.
    OvCIDFontFixtures.py pdf PATH FONTFILE [EMBED]
        A page that shows CIDs 1, 3, 10, 20 and 1000 of the font in FONTFILE
        through a composite font (Identity-H, CIDFontType0, W, the program's
        ROS); the program embedded whole when EMBED is 1, else not, its
        CIDFont then carrying a stray glyph map (an identity CIDToGIDMap
        stream, which only TrueType CIDFonts have).
"""
import io
import sys

from fontTools.cffLib import FDArrayIndex, FDSelect, FontDict
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen

CIDS = [1, 2, 3, 10, 11, 12, 20, 200, 1000]
SHOWN = [1, 3, 10, 20, 1000]


def build(name, taller=False):
    order = [".notdef"] + ["cid%05d" % c for c in CIDS]
    fb = FontBuilder(1000, isTTF=False)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({0x3041 + i: g for i, g in enumerate(order[1:])})
    strings = {}
    for i, g in enumerate(order):
        pen = T2CharStringPen(600, None)
        if g != "cid00002":
            w, h = 100 + 40 * i, 200 + 50 * i + (100 if taller else 0)
            pen.moveTo((50, 0))
            pen.lineTo((50 + w, 0))
            pen.lineTo((50 + w, h))
            pen.lineTo((50, h))
            pen.closePath()
        strings[g] = pen.getCharString()
    fb.setupCFF(name, {"FullName": name}, strings, {})
    fb.setupHorizontalMetrics({g: (600, 50) for g in order})
    fb.setupHorizontalHeader(ascent=880, descent=-120)
    fb.setupNameTable({"familyName": name.split("-")[0], "styleName": "Regular", "psName": name})
    fb.setupOS2(sTypoAscender=880, usWinAscent=880, usWinDescent=120, fsType=0)
    fb.setupPost()
    font = fb.font
    # Name-keyed as built; made CID-keyed: ROS, one font dictionary holding
    # the private dictionary, every glyph selecting it.
    top = font["CFF "].cff.topDictIndex[0]
    top.ROS = ("Adobe", "Japan1", 6)
    top.CIDCount = max(CIDS) + 1
    fd = FontDict()
    fd.Private = top.Private
    fd.FontName = name
    top.FDArray = FDArrayIndex()
    top.FDArray.append(fd)
    select = FDSelect()
    select.format = 3
    select.gidArray = [0] * len(order)
    top.FDSelect = select
    top.rawDict.pop("Private", None)
    try:
        del top.Private
    except AttributeError:
        pass
    top.rawDict.pop("Encoding", None)
    return font


def page(path, fontfile, embed):
    import pikepdf
    from fontTools.ttLib import TTFont

    N = pikepdf.Name
    font = TTFont(fontfile)
    name = font["name"].getDebugName(6)
    cff = font["CFF "].cff
    registry, ordering, supplement = cff.topDictIndex[0].ROS
    pdf = pikepdf.new()
    descriptor = pdf.make_indirect(pikepdf.Dictionary(
        Type=N.FontDescriptor, FontName=N("/" + name), Flags=4, FontBBox=[0, 0, 500, 700], ItalicAngle=0,
        Ascent=880, Descent=-120, CapHeight=700, StemV=80))
    if embed:
        out = io.BytesIO()
        cff.compile(out, font)
        descriptor.FontFile3 = pdf.make_stream(out.getvalue(), Subtype=N.CIDFontType0C)
    cid = pdf.make_indirect(pikepdf.Dictionary(
        Type=N.Font, Subtype=N.CIDFontType0, BaseFont=N("/" + name),
        CIDSystemInfo=pikepdf.Dictionary(Registry=registry.encode(), Ordering=ordering.encode(),
                                         Supplement=supplement),
        FontDescriptor=descriptor, DW=1000, W=[c for cid in CIDS for c in (cid, [600])]))
    if not embed:
        cid.CIDToGIDMap = pdf.make_stream(b"".join(c.to_bytes(2, "big") for c in range(max(CIDS) + 1)))
    composite = pdf.make_indirect(pikepdf.Dictionary(
        Type=N.Font, Subtype=N.Type0, BaseFont=N("/" + name + "-Identity-H"), Encoding=N("/Identity-H"),
        DescendantFonts=[cid]))
    shown = "".join("%04X" % c for c in SHOWN).encode()
    content = b"BT /F1 36 Tf 20 150 Td <" + shown + b"> Tj 0 -60 Td <" + shown[4:12] + b"> Tj ET"
    pdf.pages.append(pikepdf.Page(pikepdf.Dictionary(
        Type=N.Page, MediaBox=[0, 0, 300, 200], Resources=pikepdf.Dictionary(Font=pikepdf.Dictionary(F1=composite)),
        Contents=pdf.make_stream(content))))
    pdf.save(path)


def main():
    what, path = sys.argv[1], sys.argv[2]
    if what == "pdf":
        page(path, sys.argv[3], len(sys.argv) > 4 and sys.argv[4] == "1")
        return
    font = build(sys.argv[3] if len(sys.argv) > 3 else "OvCIDTest-Regular", sys.argv[4:5] == ["taller"])
    if what == "otf":
        font.save(path)
    else:
        out = io.BytesIO()
        font["CFF "].cff.compile(out, font)
        open(path, "wb").write(out.getvalue())


if __name__ == "__main__":
    main()
