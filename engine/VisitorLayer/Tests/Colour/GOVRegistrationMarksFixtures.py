# Marks drawn with pikepdf onto the first page of a PDF: the page gets a
# trim box 60 points inside its media box, trim marks 6 points off its
# corners and 15 long, and centre registration crosses 20 long in the
# 15-point band that begins 6 points outside each side, all stroked 0.25
# wide in the separation "All" at full tint. With a third argument "bleed"
# the page also gets a bleed box 9 points outside the trim box and bleed
# marks 3 points off its corners and 18 long. Usage: input output [bleed].
import sys
import pikepdf
from pikepdf import Array, Dictionary, Name

pdf = pikepdf.open(sys.argv[1])
page = pdf.pages[0]
x0, y0, x1, y1 = [float(v) for v in page.mediabox]
l, b, r, t = x0 + 60, y0 + 60, x1 - 60, y1 - 60
page.obj.TrimBox = Array([l, b, r, t])

all_space = Array([Name.Separation, Name.All, Name.DeviceCMYK,
                   Dictionary(FunctionType=2, Domain=[0, 1], C0=[0, 0, 0, 0], C1=[1, 1, 1, 1], N=1)])
resources = page.obj.get(Name.Resources)
if resources is None:
    resources = Dictionary()
    page.obj.Resources = resources
spaces = resources.get(Name.ColorSpace)
if spaces is None:
    spaces = Dictionary()
    resources.ColorSpace = spaces
spaces.OVMarksAll = all_space

lines = []


def corner_marks(l, b, r, t, o, n):
    return [(l - o - n, b, l - o, b), (l, b - o - n, l, b - o), (r + o, b, r + o + n, b),
            (r, b - o - n, r, b - o), (l - o - n, t, l - o, t), (l, t + o, l, t + o + n),
            (r + o, t, r + o + n, t), (r, t + o, r, t + o + n)]


sets = [corner_marks(l, b, r, t, 6, 15)]
if len(sys.argv) > 3 and sys.argv[3] == "bleed":
    page.obj.BleedBox = Array([l - 9, b - 9, r + 9, t + 9])
    sets.append(corner_marks(l - 9, b - 9, r + 9, t + 9, 3, 18))
for a, c, d, e in [line for marks_of_box in sets for line in marks_of_box]:
    lines.append("%.3f %.3f m %.3f %.3f l S" % (a, c, d, e))
cx, cy, band = (l + r) / 2, (b + t) / 2, 6 + 7.5
for x, y in [(cx, t + band), (cx, b - band), (l - band, cy), (r + band, cy)]:
    lines.append("%.3f %.3f m %.3f %.3f l %.3f %.3f m %.3f %.3f l S" % (x - 10, y, x + 10, y, x, y - 10, x, y + 10))
marks = "Q q /OVMarksAll CS 1 SCN 0.25 w\n" + "\n".join(lines) + "\nQ\n"
page.contents_add(pdf.make_stream(b"q\n"), prepend=True)
page.contents_add(pdf.make_stream(marks.encode()))
pdf.save(sys.argv[2])
