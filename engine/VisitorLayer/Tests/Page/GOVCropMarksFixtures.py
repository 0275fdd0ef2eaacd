# A document with printers' marks drawn by reportlab, written to the path
# given: page 1 has trim marks around (100, 100, 500, 700) and bleed marks
# around (91, 91, 509, 709) in the separation "All" at full tint, no trim or
# bleed box; page 2 has the trim marks only and a trim box 10 points off;
# pages 3 and 4 have a trim box on the media box, page 3 the marks in
# 100 % black (DeviceGray 0) only, page 4 a colour bar of five 12-point
# patches beside the trim marks.
import sys
from reportlab.pdfgen import canvas
from reportlab.lib.colors import CMYKColorSep

out = sys.argv[1]
c = canvas.Canvas(out, pagesize=(600, 800))
registration = CMYKColorSep(1, 1, 1, 1, spotName="All", density=1)


def marks(box, offset, length):
    l, b, r, t = box
    for x0, y0, x1, y1 in [(l - offset - length, b, l - offset, b), (l, b - offset - length, l, b - offset),
                           (r + offset, b, r + offset + length, b), (r, b - offset - length, r, b - offset),
                           (l - offset - length, t, l - offset, t), (l, t + offset, l, t + offset + length),
                           (r + offset, t, r + offset + length, t), (r, t + offset, r, t + offset + length)]:
        p = c.beginPath()
        p.moveTo(x0, y0)
        p.lineTo(x1, y1)
        c.drawPath(p, stroke=1, fill=0)


trim, bleed = (100, 100, 500, 700), (91, 91, 509, 709)
c.setLineWidth(0.25)
c.setStrokeColor(registration)
marks(trim, 6, 15)
marks(bleed, 6, 18)
c.showPage()

c.setLineWidth(0.25)
c.setStrokeColor(registration)
marks(trim, 6, 15)
c.setTrimBox((110, 110, 490, 690))
c.showPage()
# The canvas keeps the trim box for the pages that follow.
c.setTrimBox((0, 0, 600, 800))

c.setLineWidth(0.25)
c.setStrokeGray(0)
marks(trim, 6, 15)
c.showPage()

c.setLineWidth(0.25)
c.setStrokeColor(registration)
marks(trim, 6, 15)
c.setFillColorCMYK(1, 0, 0, 0)
for i in range(5):
    c.rect(150 + i * 12, 20, 12, 12, stroke=0, fill=1)
c.showPage()
c.save()
