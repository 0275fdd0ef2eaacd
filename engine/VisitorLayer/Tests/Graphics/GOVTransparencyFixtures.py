# Fixtures of the transparency tests, made with pikepdf:
#   GOVTransparencyFixtures.py kinds OUT     one page of each kind of
#                                            transparent object beside
#                                            opaque ones, and a clean page
#   GOVTransparencyFixtures.py properties OUT  transparent paths with and
#                                            without overprint and spot
#                                            colours, sharing one ExtGState
#   GOVTransparencyFixtures.py hostile OUT   a BM array of 10^6 names and a
#                                            soft mask whose group paints
#                                            under that same soft mask
import sys

import pikepdf

N = pikepdf.Name


def gs(pdf, **entries):
    d = pikepdf.Dictionary(Type=N.ExtGState)
    for k, v in entries.items():
        d[N("/" + k)] = v
    return pdf.make_indirect(d)


def image(pdf, **extra):
    s = pikepdf.Stream(pdf, b"\x80" * 12)
    s.Type = N.XObject
    s.Subtype = N.Image
    s.Width = 2
    s.Height = 2
    s.BitsPerComponent = 8
    s.ColorSpace = N.DeviceRGB
    for k, v in extra.items():
        s[N("/" + k)] = v
    return pdf.make_indirect(s)


def form(pdf, content, **extra):
    s = pikepdf.Stream(pdf, content)
    s.Type = N.XObject
    s.Subtype = N.Form
    s.BBox = [0, 0, 10, 10]
    for k, v in extra.items():
        s[N("/" + k)] = v
    return pdf.make_indirect(s)


def group():
    return pikepdf.Dictionary(Type=N.Group, S=N.Transparency, CS=N.DeviceRGB)


def soft_mask(pdf):
    g = form(pdf, b"0.5 g 0 0 10 10 re f", Group=group())
    return pikepdf.Dictionary(Type=N.Mask, S=N.Luminosity, G=g)


def add_page(pdf, content, resources, **extra):
    page = pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 200, 200], Resources=resources,
                              Contents=pdf.make_stream(content))
    for k, v in extra.items():
        page[N("/" + k)] = v
    pdf.pages.append(pikepdf.Page(page))


def spot(pdf):
    tint = pikepdf.Dictionary(FunctionType=2, Domain=[0, 1], C0=[0, 0, 0, 0], C1=[0, 0, 0, 1], N=1)
    return pikepdf.Array([N.Separation, N("/Spot1"), N.DeviceCMYK, pdf.make_indirect(tint)])


def kinds(out):
    pdf = pikepdf.new()
    mask = image(pdf, ColorSpace=N.DeviceGray)
    mask.Width = 2
    mask.Height = 2
    font = pikepdf.Dictionary(Type=N.Font, Subtype=N.Type1, BaseFont=N.Helvetica)
    resources = pikepdf.Dictionary(
        ExtGState=pikepdf.Dictionary(
            Fill=gs(pdf, ca=0.5), Stroke=gs(pdf, CA=0.5), Multiply=gs(pdf, BM=N.Multiply),
            Unknown=gs(pdf, BM=pikepdf.Array([N("/Foo"), N.Normal])), Compatible=gs(pdf, BM=N.Compatible),
            Masked=gs(pdf, SMask=soft_mask(pdf)), Opaque=gs(pdf, ca=1, CA=1, BM=N.Normal)),
        XObject=pikepdf.Dictionary(
            ImMasked=image(pdf, SMask=mask), ImPlain=image(pdf), ImAlpha=image(pdf, SMaskInData=1),
            FmGroup=form(pdf, b"0 0 5 5 re f", Group=group()), FmPlain=form(pdf, b"0 0 5 5 re f")),
        Font=pikepdf.Dictionary(F1=font))
    # Elements in order and whether each is transparent:
    #  0 plain path (no)             1 filled under ca 0.5 (yes)
    #  2 stroked only under ca (no)  3 stroked under CA 0.5 (yes)
    #  4 Multiply (yes)              5 BM [/Foo /Normal] (no)
    #  6 Compatible (no)             7 soft mask (yes)
    #  8 image with SMask (yes)      9 plain image (no)
    # 10 image with SMaskInData (yes)
    # 11 transparency group form (yes), 12 the path inside it (no)
    # 13 plain form (no), 14 the path inside it (no)
    # 15 text under ca 0.5 (yes)    16 invisible text under ca (no)
    # 17 path under an opaque state (no)
    content = b"""
0 0 10 10 re f
q /Fill gs 0 0 10 10 re f Q
q /Fill gs 0 0 m 10 10 l S Q
q /Stroke gs 0 0 m 10 10 l S Q
q /Multiply gs 0 0 10 10 re f Q
q /Unknown gs 0 0 10 10 re f Q
q /Compatible gs 0 0 10 10 re f Q
q /Masked gs 0 0 10 10 re f Q
q 10 0 0 10 0 0 cm /ImMasked Do Q
q 10 0 0 10 0 0 cm /ImPlain Do Q
q 10 0 0 10 0 0 cm /ImAlpha Do Q
/FmGroup Do
/FmPlain Do
q /Fill gs BT /F1 12 Tf 10 50 Td (Alpha) Tj ET Q
q /Fill gs BT /F1 12 Tf 3 Tr 10 80 Td (Hidden) Tj ET Q
q /Opaque gs 0 0 10 10 re f Q
"""
    annots = pikepdf.Array([
        pdf.make_indirect(pikepdf.Dictionary(Type=N.Annot, Subtype=N.Square, Rect=[0, 0, 10, 10], CA=0.5)),
        pdf.make_indirect(pikepdf.Dictionary(Type=N.Annot, Subtype=N.Square, Rect=[0, 0, 10, 10], CA=1)),
        pdf.make_indirect(pikepdf.Dictionary(Type=N.Annot, Subtype=N.Link, Rect=[0, 0, 10, 10], CA=0.25)),
    ])
    add_page(pdf, content, resources, Group=group(), Annots=annots)
    add_page(pdf, b"0 0 10 10 re f", pikepdf.Dictionary(ExtGState=pikepdf.Dictionary(Opaque=gs(pdf, ca=1))))
    pdf.save(out)


def properties(out):
    pdf = pikepdf.new()
    shared = gs(pdf, ca=0.5, BM=N.Multiply)
    resources = pikepdf.Dictionary(
        ExtGState=pikepdf.Dictionary(T=shared, O=gs(pdf, op=True, OP=False), S=gs(pdf, OP=True, op=False)),
        ColorSpace=pikepdf.Dictionary(Sp=spot(pdf)),
        XObject=pikepdf.Dictionary(Fm=form(pdf, b"0 0 5 5 re f", Group=group())))
    # Every path paints under the shared transparent state:
    #  0 plain               1 fill overprint
    #  2 spot fill           3 fill overprint and spot fill
    #  4 stroke overprint, stroked
    # then one transparency-group form placed twice, in a spot colour (5,
    # its path 6) and not (7, its path 8).
    content = b"""
q /T gs 0 0 10 10 re f Q
q /T gs /O gs 0 0 10 10 re f Q
q /T gs /Sp cs 1 scn 0 0 10 10 re f Q
q /T gs /O gs /Sp cs 1 scn 0 0 10 10 re f Q
q /T gs /S gs 0 0 m 10 10 l S Q
q /Sp cs 1 scn /Fm Do Q
q /Fm Do Q
"""
    add_page(pdf, content, resources)
    pdf.save(out)


def hostile(out):
    pdf = pikepdf.new()
    names = pikepdf.Array([N("/Foo%d" % (i % 7)) for i in range(1000000)])
    # The soft mask's group paints under the state that carries the mask.
    looping = pdf.make_indirect(pikepdf.Dictionary(Type=N.ExtGState))
    g = form(pdf, b"/Loop gs 0.5 g 0 0 10 10 re f", Group=group(),
             Resources=pikepdf.Dictionary(ExtGState=pikepdf.Dictionary(Loop=looping)))
    looping.SMask = pikepdf.Dictionary(Type=N.Mask, S=N.Luminosity, G=g)
    resources = pikepdf.Dictionary(ExtGState=pikepdf.Dictionary(Many=gs(pdf, BM=names), Loop=looping))
    add_page(pdf, b"q /Many gs 0 0 10 10 re f Q q /Loop gs 0 0 10 10 re f Q", resources)
    pdf.save(out)


{"kinds": kinds, "properties": properties, "hostile": hostile}[sys.argv[1]](sys.argv[2])
