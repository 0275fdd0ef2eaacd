# One page whose three unembedded fonts are each shown only inside content
# that is not the page's own: Helvetica in a tiling pattern cell that fills
# a rectangle, Courier in the glyph procedure of a Type 3 font without
# Resources (the page's resources hold it), Times-Roman in a form XObject.
# Usage: python3 GOVFontPlacesFixture.py OUT.pdf
import sys

import pikepdf
from pikepdf import Array, Dictionary, Name

pdf = pikepdf.new()


def standard(base):
    return pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type1, BaseFont=Name("/" + base),
                                        Encoding=Name.WinAnsiEncoding))


cell = pdf.make_stream(b"BT /F1 12 Tf 2 20 Td (Cell) Tj ET")
cell.Type = Name.Pattern; cell.PatternType = 1; cell.PaintType = 1; cell.TilingType = 1
cell.BBox = Array([0, 0, 60, 40]); cell.XStep = 60; cell.YStep = 40
cell.Resources = Dictionary(Font=Dictionary(F1=standard("Helvetica")))
glyph = pdf.make_stream(b"1000 0 0 0 750 750 d1 BT /F2 600 Tf 0 0 Td (A) Tj ET")
type3 = pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type3, FontBBox=Array([0, 0, 750, 750]),
                                     FontMatrix=Array([0.001, 0, 0, 0.001, 0, 0]), CharProcs=Dictionary(a=glyph),
                                     Encoding=Dictionary(Type=Name.Encoding, Differences=Array([65, Name.a])),
                                     FirstChar=65, LastChar=65, Widths=Array([1000])))
form = pdf.make_stream(b"BT /F1 12 Tf 0 0 Td (Form) Tj ET")
form.Type = Name.XObject; form.Subtype = Name.Form; form.BBox = Array([0, 0, 200, 50])
form.Resources = Dictionary(Font=Dictionary(F1=standard("Times-Roman")))
content = (b"q /Pattern cs /P1 scn 50 600 200 100 re f Q\n"
           b"BT /T3 24 Tf 50 500 Td (A) Tj ET\n"
           b"q 1 0 0 1 50 300 cm /X1 Do Q\n")
pdf.pages.append(pikepdf.Page(Dictionary(
    Type=Name.Page, MediaBox=Array([0, 0, 612, 792]), Contents=pdf.make_stream(content),
    Resources=Dictionary(Font=Dictionary(T3=type3, F2=standard("Courier")), Pattern=Dictionary(P1=cell),
                         XObject=Dictionary(X1=form)))))
pdf.save(sys.argv[1])
