#!/usr/bin/python3
# Writes PDF/A files at the edges of what PDF/A-1b and PDF/A-2b allow into
# the folder named on the command line, each a conforming page of
# OvPDFAFixtures.py with one thing changed, plus a few that break a rule
# next to an allowed edge. The file names say the standard: "-1b" files
# conform to PDF/A-1b, "-2b" files to PDF/A-2b, "-both" files to either
# (they are written once per standard, as NAME-1b.pdf and NAME-2b.pdf),
# and "bad-" files break the rule their name gives. The last line printed
# names the files written.
import logging
import os
import sys

import pikepdf

# The subsetter's notes on tables it drops are no news.
logging.getLogger('fontTools').setLevel(logging.ERROR)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import OvPDFAFixtures as fixtures  # noqa: E402

Name = pikepdf.Name
String = pikepdf.String
Dictionary = pikepdf.Dictionary
Array = pikepdf.Array


def icc(pdf, path=fixtures.SRGB, components=3):
    profile = pikepdf.Stream(pdf, open(path, 'rb').read())
    profile.N = components
    return pdf.make_indirect(profile)


def image(pdf, data, **keys):
    picture = pikepdf.Stream(pdf, data)
    picture.Type = Name.XObject
    picture.Subtype = Name.Image
    for key, value in keys.items():
        picture[Name('/' + key)] = value
    return pdf.make_indirect(picture)


def form(pdf, content, resources=None, **keys):
    drawing = pikepdf.Stream(pdf, content)
    drawing.Type = Name.XObject
    drawing.Subtype = Name.Form
    drawing.BBox = [0, 0, 200, 200]
    drawing.Resources = resources if resources is not None else Dictionary()
    for key, value in keys.items():
        drawing[Name('/' + key)] = value
    return pdf.make_indirect(drawing)


def page(content, resources=None):
    return fixtures.painted(content, resources)


def states(**named):
    return Dictionary(ExtGState=Dictionary({'/' + k: Dictionary(**v) for k, v in named.items()}))


# Pages that draw something allowed at an edge of a rule. Each returns a
# pikepdf document; the writer adds the metadata and the output intent.
def gray_under_rgb():
    return page(b'0.5 g 72 600 200 100 re f 0 G 2 w 72 550 m 400 550 l S')


def gray_under_cmyk():
    return page(b'0.5 g 72 600 200 100 re f 0 G 2 w 72 550 m 400 550 l S 0 0 0 1 k 72 400 100 50 re f')


def rgb_under_rgb():
    return page(b'0.2 0.4 0.8 rg 72 600 200 100 re f 1 0 0 RG 72 550 m 400 550 l S')


def default_spaces():
    # Device colours stand for the default spaces the page gives: CMYK
    # under an RGB output intent is then ICC-based.
    pdf = page(b'0.1 0.8 0.3 0 k 72 600 200 100 re f /DeviceCMYK CS 0 0 0 1 SC 72 550 m 400 550 l S')
    cmyk = icc(pdf, fixtures.CMYK, 4)
    pdf.pages[0].obj.Resources = Dictionary(ColorSpace=Dictionary(DefaultCMYK=Array([Name.ICCBased, cmyk])))
    return pdf


def default_rgb_cmyk():
    # Under a CMYK output intent, RGB stands for the DefaultRGB of the
    # resources it is painted with: the page's, a form's own, an inline
    # image's page.
    pdf = page(b'0.2 0.4 0.8 rg 72 600 200 100 re f q 1 0 0 1 72 300 cm /Fm Do Q '
               b'q 50 0 0 50 300 600 cm BI /W 1 /H 1 /BPC 8 /CS /RGB ID \xff\x00\x00 EI Q')
    rgb = icc(pdf)
    spaces = Dictionary(DefaultRGB=Array([Name.ICCBased, rgb]))
    drawing = form(pdf, b'1 0 0 rg 0 0 100 100 re f', Dictionary(ColorSpace=Dictionary(
        DefaultRGB=Array([Name.ICCBased, rgb]))))
    pdf.pages[0].obj.Resources = Dictionary(ColorSpace=spaces, XObject=Dictionary(Fm=drawing))
    return pdf


def separation_rgb():
    tint = Dictionary(FunctionType=2, Domain=[0, 1], C0=[1, 1, 1], C1=[1, 0.5, 0], N=1)
    spaces = Dictionary(
        Spot=Array([Name.Separation, Name('/Orange'), Name.DeviceRGB, tint]),
        Two=Array([Name.DeviceN, Array([Name('/Orange'), Name('/Green')]), Name.DeviceRGB,
                   Dictionary(FunctionType=2, Domain=[0, 1, 0, 1], C0=[1, 1, 1], C1=[1, 0.5, 0], N=1),
                   Dictionary(Colorants=Dictionary(
                       Orange=Array([Name.Separation, Name('/Orange'), Name.DeviceRGB, tint]),
                       Green=Array([Name.Separation, Name('/Green'), Name.DeviceRGB,
                                    Dictionary(FunctionType=2, Domain=[0, 1], C0=[1, 1, 1], C1=[0, 0.6, 0],
                                               N=1)])))]))
    return page(b'/Spot cs 0.7 scn 72 600 200 100 re f /Two CS 0.5 0.5 SCN 72 550 m 400 550 l S',
                Dictionary(ColorSpace=spaces))


def indexed_rgb():
    pdf = page(b'q 100 0 0 100 72 600 cm /Im1 Do Q /Pal cs 1 sc 72 500 100 50 re f')
    palette = Array([Name.Indexed, Name.DeviceRGB, 1, String(b'\xff\x00\x00\x00\x00\xff')])
    picture = image(pdf, bytes([0, 1, 1, 0]), Width=2, Height=2, BitsPerComponent=8, ColorSpace=palette)
    pdf.pages[0].obj.Resources = Dictionary(XObject=Dictionary(Im1=picture), ColorSpace=Dictionary(Pal=palette))
    return pdf


def uncoloured_pattern():
    pdf = page(b'/P cs 0.2 0.4 0.8 /Hatch scn 72 600 200 100 re f')
    tile = pikepdf.Stream(pdf, b'0 0 5 5 re f')
    tile.Type = Name.Pattern
    tile.PatternType = 1
    tile.PaintType = 2
    tile.TilingType = 1
    tile.BBox = [0, 0, 10, 10]
    tile.XStep = 10
    tile.YStep = 10
    tile.Resources = Dictionary()
    pdf.pages[0].obj.Resources = Dictionary(ColorSpace=Dictionary(P=Array([Name.Pattern, Name.DeviceRGB])),
                                            Pattern=Dictionary(Hatch=pdf.make_indirect(tile)))
    return pdf


def type3_glyphs():
    # A d0 glyph paints in colours of its own, a d1 glyph takes the text's.
    pdf = page(b'0 0 1 rg BT /T3 24 Tf 72 700 Td (ab) Tj ET')
    colour = pikepdf.Stream(pdf, b'500 0 d0 1 0 0 rg 0 0 400 600 re f')
    shape = pikepdf.Stream(pdf, b'500 0 0 0 400 600 d1 0 0 400 600 re f')
    font = Dictionary(Type=Name.Font, Subtype=Name.Type3, FontBBox=[0, 0, 500, 700],
                      FontMatrix=[0.001, 0, 0, 0.001, 0, 0], FirstChar=97, LastChar=98, Widths=[500, 500],
                      Encoding=Dictionary(Type=Name.Encoding, Differences=Array([97, Name('/a'), Name('/b')])),
                      CharProcs=Dictionary(a=pdf.make_indirect(colour), b=pdf.make_indirect(shape)),
                      Resources=Dictionary())
    pdf.pages[0].obj.Resources = Dictionary(Font=Dictionary(T3=pdf.make_indirect(font)))
    return pdf


def image_edges():
    pdf = page(b'q 50 0 0 50 72 600 cm /A Do Q q 50 0 0 50 150 600 cm /B Do Q q 50 0 0 50 230 600 cm /C Do Q '
               b'q 50 0 0 50 310 600 cm /D Do Q q 50 0 0 50 390 600 cm /E Do Q')
    gray = bytes([0, 255, 255, 0])
    xobjects = Dictionary(
        A=image(pdf, gray, Width=2, Height=2, BitsPerComponent=8, ColorSpace=Name.DeviceGray,
                Intent=Name.Perceptual, Interpolate=False),
        B=image(pdf, gray, Width=2, Height=2, BitsPerComponent=8, ColorSpace=Name.DeviceGray,
                Intent=Name.RelativeColorimetric),
        C=image(pdf, gray, Width=2, Height=2, BitsPerComponent=8, ColorSpace=Name.DeviceGray,
                Intent=Name.Saturation),
        D=image(pdf, gray, Width=2, Height=2, BitsPerComponent=8, ColorSpace=Name.DeviceGray,
                Intent=Name.AbsoluteColorimetric),
        E=image(pdf, bytes([0x40, 0x80]), Width=2, Height=2, BitsPerComponent=1, ImageMask=True,
                Decode=[1, 0]))
    pdf.pages[0].obj.Resources = Dictionary(XObject=xobjects)
    return pdf


def deep_image(bits=16):
    # PDF/A-2 images have 1, 2, 4, 8 or 16 bits a component; PDF/A-1 ones
    # those of PDF 1.4, at most 8.
    pdf = page(b'q 100 0 0 100 72 600 cm /Deep Do Q')
    data = bytes([0, 0, 0x80, 0, 0xff, 0xff, 0x40, 0]) if bits == 16 else bytes([0x1f, 0xe0])
    pdf.pages[0].obj.Resources = Dictionary(XObject=Dictionary(
        Deep=image(pdf, data, Width=2, Height=2, BitsPerComponent=bits, ColorSpace=Name.DeviceGray)))
    return pdf


def masked_images():
    # Colour-key and stencil masks are no soft masks.
    pdf = page(b'q 50 0 0 50 72 600 cm /A Do Q q 50 0 0 50 150 600 cm /B Do Q')
    gray = bytes([0, 255, 255, 0])
    stencil = image(pdf, bytes([0x40, 0x80]), Width=2, Height=2, BitsPerComponent=1, ImageMask=True)
    pdf.pages[0].obj.Resources = Dictionary(XObject=Dictionary(
        A=image(pdf, gray, Width=2, Height=2, BitsPerComponent=8, ColorSpace=Name.DeviceGray, Mask=[250, 255]),
        B=image(pdf, gray, Width=2, Height=2, BitsPerComponent=8, ColorSpace=Name.DeviceGray, Mask=stencil)))
    return pdf


def inline_image_edges():
    return page(b'q 50 0 0 50 72 600 cm BI /W 2 /H 2 /BPC 8 /CS /G /Intent /Perceptual /I false ID \x00\xff\xff\x00 EI Q '
                b'q 50 0 0 50 150 600 cm BI /W 2 /H 2 /IM true /D [1 0] ID \x40\x80 EI Q')


def state_edges():
    return page(b'/A gs 0.5 g 72 600 200 100 re f /B gs 72 500 200 50 re f /C gs 72 400 200 50 re f '
                b'/Perceptual ri /Saturation ri /AbsoluteColorimetric ri /RelativeColorimetric ri 72 300 50 50 re f',
                states(A=dict(Type=Name.ExtGState, TR2=Name.Default, RI=Name.Perceptual),
                       B=dict(RI=Name.AbsoluteColorimetric, LW=2),
                       C=dict(RI=Name.Saturation, SA=True)))


def halftones():
    return page(b'/One gs 0.5 g 72 600 200 100 re f /Five gs 72 500 200 50 re f /Named gs 72 400 200 50 re f',
                states(One=dict(Type=Name.ExtGState,
                                HT=Dictionary(Type=Name.Halftone, HalftoneType=1, Frequency=60, Angle=45,
                                              SpotFunction=Name.Round)),
                       Five=dict(HT=Dictionary(Type=Name.Halftone, HalftoneType=5,
                                               Default=Dictionary(Type=Name.Halftone, HalftoneType=1,
                                                                  Frequency=60, Angle=45, SpotFunction=Name.Round),
                                               Gray=Dictionary(Type=Name.Halftone, HalftoneType=1, Frequency=75,
                                                               Angle=15, SpotFunction=Name.Ellipse))),
                       Named=dict(HT=Name.Default)))


def spot_halftone(**component):
    # With `component`, the spot colorant's screen gets those entries.
    # A transfer function in the halftone of a colorant that is no primary
    # of the output device is the one a type 5 halftone may carry.
    screen = dict(Type=Name.Halftone, HalftoneType=1, Frequency=60, Angle=45, SpotFunction=Name.Round)
    tint = Dictionary(FunctionType=2, Domain=[0, 1], C0=[0, 0, 0, 0], C1=[0, 0.5, 1, 0], N=1)
    resources = states(Five=dict(HT=Dictionary(Type=Name.Halftone, HalftoneType=5, Default=Dictionary(**screen),
                                               Orange=Dictionary(TransferFunction=Name.Identity,
                                                                 **dict(screen, **component)))))
    resources.ColorSpace = Dictionary(Spot=Array([Name.Separation, Name('/Orange'), Name.DeviceCMYK, tint]))
    return page(b'/Five gs /Spot cs 1 scn 72 600 200 100 re f', resources)


def opaque_states():
    pdf = page(b'/A gs 1 0 0 rg 72 600 200 100 re f /B gs 72 500 200 50 re f /C gs 72 400 200 50 re f '
               b'/D gs 72 300 200 50 re f q 1 0 0 1 72 100 cm /Fm Do Q')
    drawing = form(pdf, b'0 0 1 rg 0 0 100 100 re f',
                   Group=Dictionary(Type=Name.Group, S=Name('/Other')))
    resources = states(A=dict(Type=Name.ExtGState, SMask=Name('/None'), BM=Name.Normal, CA=1.0, ca=1.0),
                       B=dict(BM=Name.Compatible, CA=1, ca=1),
                       C=dict(BM=Array([Name.Normal])),
                       D=dict(BM=Name.Normal, SMask=Name('/None'), AIS=False))
    resources.XObject = Dictionary(Fm=drawing)
    pdf.pages[0].obj.Resources = resources
    return pdf


# Font programs cut to the glyphs of a text by fontTools, as a subsetting
# producer does: glyph 0 is .notdef, the others follow in the order the
# subsetter gives them.
def cut_font(path, text):
    import io
    from fontTools import subset, ttLib
    font = ttLib.TTFont(path)
    options = subset.Options()
    options.notdef_outline = True
    options.name_IDs = ['*']
    options.layout_features = []
    cutter = subset.Subsetter(options)
    cutter.populate(text=text)
    cutter.subset(font)
    out = io.BytesIO()
    font.save(out)
    data = out.getvalue()
    font = ttLib.TTFont(io.BytesIO(data))
    return font, data


def metrics(font):
    scale = 1000.0 / font['head'].unitsPerEm
    order = font.getGlyphOrder()
    widths = [int(round(font['hmtx'][name][0] * scale)) for name in order]
    head = font['head']
    box = [int(round(v * scale)) for v in (head.xMin, head.yMin, head.xMax, head.yMax)]
    return order, widths, box, scale


TEXT = 'Hello, edge'
CMAP_BODY = '''/CIDInit /ProcSet findresource begin
12 dict begin
begincmap
{use}/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> def
/CMapName /{name} def
/CMapType 1 def
/WMode {wmode} def
1 begincodespacerange
<00> <FF>
endcodespacerange
{count} begincidchar
{chars}endcidchar
endcmap
CMapName currentdict /CMap defineresource pop
end
end
'''


def composite(encoding='Identity-H', cidset='all', wmode=0, use=None, subset=True, offset=0, bare=False):
    """A page of TEXT in a CIDFontType2 of DejaVu Sans; `encoding` is a CMap
    name or 'embedded' for a one-byte CMap stream of our own. With an
    `offset` the CIDs are the glyphs' numbers plus it (.notdef stays CID 0),
    mapped back by a CIDToGIDMap stream. A `bare` embedded CMap's dictionary
    leaves WMode (0) and CIDSystemInfo to its program."""
    font, data = cut_font(fixtures.TRUETYPE, TEXT)
    order, widths, box, scale = metrics(font)
    best = font.getBestCmap()
    gids = [order.index(best[ord(c)]) + offset for c in TEXT]
    if encoding == 'embedded':
        shown = bytes(ord(c) for c in TEXT)
    else:
        shown = b''.join(g.to_bytes(2, 'big') for g in gids)
    pdf = page(b'BT /F1 24 Tf 72 700 Td <' + shown.hex().encode() + b'> Tj ET')
    program = pikepdf.Stream(pdf, data)
    program.Length1 = len(data)
    tag = 'EDGEAB+' if subset else ''
    descriptor = Dictionary(Type=Name.FontDescriptor, FontName=Name('/' + tag + 'DejaVuSans'), Flags=32,
                            FontBBox=box, ItalicAngle=0, Ascent=int(round(font['hhea'].ascent * scale)),
                            Descent=int(round(font['hhea'].descent * scale)), CapHeight=729, StemV=80,
                            FontFile2=pdf.make_indirect(program))
    if cidset is not None:
        bits = bytearray((len(order) + offset + 7) // 8)
        marked = [0] if cidset in ('all', 'long') else []
        marked += [gid + offset for gid in range(1, len(order))]
        for gid in marked:
            bits[gid // 8] |= 0x80 >> (gid % 8)
        if cidset == 'long':
            bits += bytes(4)
        descriptor.CIDSet = pdf.make_indirect(pikepdf.Stream(pdf, bytes(bits)))
    descendant = Dictionary(Type=Name.Font, Subtype=Name.CIDFontType2, BaseFont=Name('/' + tag + 'DejaVuSans'),
                            CIDSystemInfo=Dictionary(Registry=String('Adobe'), Ordering=String('Identity'),
                                                     Supplement=0),
                            FontDescriptor=pdf.make_indirect(descriptor), CIDToGIDMap=Name.Identity,
                            DW=1000, W=Array([0, Array(widths)]))
    if offset:
        glyphs = bytearray(2 * (len(order) + offset))
        for gid in range(1, len(order)):
            glyphs[2 * (gid + offset):2 * (gid + offset) + 2] = gid.to_bytes(2, 'big')
        descendant.CIDToGIDMap = pdf.make_indirect(pikepdf.Stream(pdf, bytes(glyphs)))
        descendant.W = Array([0, Array(widths[:1]), offset + 1, Array(widths[1:])])
    if encoding == 'embedded':
        chars = ''.join(f'<{ord(c):02x}> {g}\n' for c, g in sorted(set(zip(TEXT, gids))))
        body = CMAP_BODY.format(use=f'/{use} usecmap\n' if use else '', name='Edge-One' + ('-V' if wmode else '-H'),
                                wmode=wmode, count=len(set(TEXT)), chars=chars)
        cmap = pikepdf.Stream(pdf, body.encode())
        cmap.Type = Name.CMap
        cmap.CMapName = Name('/Edge-One' + ('-V' if wmode else '-H'))
        if not bare:
            cmap.CIDSystemInfo = Dictionary(Registry=String('Adobe'), Ordering=String('Identity'), Supplement=0)
            cmap.WMode = wmode
        if use:
            cmap.UseCMap = Name('/' + use)
        encoded = pdf.make_indirect(cmap)
    else:
        encoded = Name('/' + encoding)
    top = Dictionary(Type=Name.Font, Subtype=Name.Type0, BaseFont=Name('/' + tag + 'DejaVuSans'),
                     Encoding=encoded, DescendantFonts=Array([pdf.make_indirect(descendant)]))
    pdf.pages[0].obj.Resources = Dictionary(Font=Dictionary(F1=pdf.make_indirect(top)))
    return pdf


def japan1(embedded=False):
    """A page of TEXT in a CIDFontType2 of DejaVu Sans keyed to Adobe-Japan1,
    its codes Unicode through the predefined UniJIS-UCS2-H, named or used by
    an embedded CMap of our own."""
    font, data = cut_font(fixtures.TRUETYPE, TEXT)
    order, widths, box, scale = metrics(font)
    best = font.getBestCmap()
    # Adobe-Japan1 has the printable ASCII characters from CID 1 on.
    cids = {ord(c): ord(c) - 31 for c in set(TEXT)}
    glyphs = bytearray(2 * (max(cids.values()) + 1))
    for code, cid in cids.items():
        glyphs[2 * cid:2 * cid + 2] = order.index(best[code]).to_bytes(2, 'big')
    shown = b''.join(ord(c).to_bytes(2, 'big') for c in TEXT)
    pdf = page(b'BT /F1 24 Tf 72 700 Td <' + shown.hex().encode() + b'> Tj ET')
    program = pikepdf.Stream(pdf, data)
    program.Length1 = len(data)
    bits = bytearray((max(cids.values()) + 8) // 8)
    for cid in [0] + list(cids.values()):
        bits[cid // 8] |= 0x80 >> (cid % 8)
    descriptor = Dictionary(Type=Name.FontDescriptor, FontName=Name('/EDGEJP+DejaVuSans'), Flags=32, FontBBox=box,
                            ItalicAngle=0, Ascent=760, Descent=-240, CapHeight=729, StemV=80,
                            FontFile2=pdf.make_indirect(program), CIDSet=pdf.make_indirect(pikepdf.Stream(pdf, bytes(bits))))
    spread = []
    for code, cid in sorted(cids.items(), key=lambda item: item[1]):
        spread += [cid, Array([widths[order.index(best[code])]])]
    info = Dictionary(Registry=String('Adobe'), Ordering=String('Japan1'), Supplement=6)
    descendant = Dictionary(Type=Name.Font, Subtype=Name.CIDFontType2, BaseFont=Name('/EDGEJP+DejaVuSans'),
                            CIDSystemInfo=info, FontDescriptor=pdf.make_indirect(descriptor),
                            CIDToGIDMap=pdf.make_indirect(pikepdf.Stream(pdf, bytes(glyphs))), DW=1000,
                            W=Array(spread))
    encoded = Name('/UniJIS-UCS2-H')
    if embedded:
        body = (CMAP_HEAD.format(name='Edge-Japan1-H', wmode=0, ordering='Japan1', supplement=4, use='UniJIS-UCS2-H') +
                f'1 begincidchar\n<0048> {ord("H") - 31}\nendcidchar\n' + CMAP_TAIL)
        encoded = cmap_stream(pdf, body, 'Edge-Japan1-H', 0, 'Japan1', 4, use=Name('/UniJIS-UCS2-H'))
    top = Dictionary(Type=Name.Font, Subtype=Name.Type0, BaseFont=Name('/EDGEJP+DejaVuSans'), Encoding=encoded,
                     DescendantFonts=Array([pdf.make_indirect(descendant)]))
    pdf.pages[0].obj.Resources = Dictionary(Font=Dictionary(F1=pdf.make_indirect(top)))
    return pdf


CMAP_HEAD = '''/CIDInit /ProcSet findresource begin
12 dict begin
begincmap
/{use} usecmap
/CIDSystemInfo << /Registry (Adobe) /Ordering ({ordering}) /Supplement {supplement} >> def
/CMapName /{name} def
/CMapType 1 def
/WMode {wmode} def
'''
CMAP_TAIL = '''endcmap
CMapName currentdict /CMap defineresource pop
end
end
'''


def cmap_stream(pdf, body, name, wmode, ordering, supplement, use=None):
    cmap = pikepdf.Stream(pdf, body.encode())
    cmap.Type = Name.CMap
    cmap.CMapName = Name('/' + name)
    cmap.CIDSystemInfo = Dictionary(Registry=String('Adobe'), Ordering=String(ordering), Supplement=supplement)
    cmap.WMode = wmode
    if use is not None:
        cmap.UseCMap = use
    return pdf.make_indirect(cmap)


def chained_cmaps():
    """The Identity-keyed page with an embedded CMap that uses another
    embedded one, which maps two-byte codes to CIDs of the same value."""
    pdf = composite()
    base = cmap_stream(pdf, CMAP_BODY.replace('{use}', '').replace('<00> <FF>', '<0000> <FFFF>').format(
        name='Edge-Base-H', wmode=0, count=1, chars='<0000> 0\n').replace(
        '1 begincidchar\n<0000> 0\nendcidchar', '1 begincidrange\n<0000> <ffff> 0\nendcidrange'),
        'Edge-Base-H', 0, 'Identity', 0)
    top = cmap_stream(pdf, CMAP_HEAD.format(name='Edge-Top-H', wmode=0, ordering='Identity', supplement=0,
                                            use='Edge-Base-H') + CMAP_TAIL, 'Edge-Top-H', 0, 'Identity', 0, use=base)
    pdf.pages[0].obj.Resources.Font.F1.Encoding = top
    return pdf


TYPE1 = '/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1'


def _advance(charstring):
    """A Type 1 glyph's advance, known once its program has run."""
    from fontTools.pens.basePen import NullPen
    charstring.draw(NullPen())
    return charstring.width


def type1(charset='{names}'):
    """A page of TEXT in the Type 1 program of Nimbus Sans, embedded whole
    under a subset tag, with a CharSet of every glyph it has (`charset`
    formats {names})."""
    from fontTools import t1Lib
    glyphs = t1Lib.T1Font(TYPE1).getGlyphSet()
    data = open(TYPE1, 'rb').read()
    start = data.index(b'eexec') + len(b'eexec')
    while data[start:start + 1] in (b'\r', b'\n'):
        start += 1
    end = data.index(b'0' * 64, start)
    program = pikepdf.Stream(pdf := page(b'BT /F1 24 Tf 72 700 Td (' + TEXT.encode() + b') Tj ET'), data)
    program.Length1 = start
    program.Length2 = end - start
    program.Length3 = len(data) - end
    first, last = 32, 126
    names = {ord(c): {' ': 'space', ',': 'comma'}.get(c, c) for c in set(TEXT)}
    widths = [_advance(glyphs[names[code]]) if code in names else 0 for code in range(first, last + 1)]
    listed = ''.join('/' + n for n in sorted(n for n in glyphs.keys() if n != '.notdef'))
    descriptor = Dictionary(Type=Name.FontDescriptor, FontName=Name('/EDGEEF+NimbusSans-Regular'), Flags=32,
                            FontBBox=[-210, -300, 1000, 1000], ItalicAngle=0, Ascent=729, Descent=-218,
                            CapHeight=729, StemV=80, FontFile=pdf.make_indirect(program),
                            CharSet=String(charset.format(names=listed)))
    simple = Dictionary(Type=Name.Font, Subtype=Name.Type1, BaseFont=Name('/EDGEEF+NimbusSans-Regular'),
                        FirstChar=first, LastChar=last, Widths=Array(widths), Encoding=Name.WinAnsiEncoding,
                        FontDescriptor=pdf.make_indirect(descriptor))
    pdf.pages[0].obj.Resources = Dictionary(Font=Dictionary(F1=pdf.make_indirect(simple)))
    return pdf


def compact(charset):
    """A page of TEXT in a Type 1 (CFF) subset of Nimbus Sans whose CharSet
    is `charset`, a format with {names}."""
    font, data = cut_font('/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf', TEXT)
    order, widths, box, scale = metrics(font)
    cff = font.reader['CFF ']
    best = font.getBestCmap()
    first, last = 32, 126
    table = [0] * (last - first + 1)
    for c in set(TEXT):
        table[ord(c) - first] = widths[order.index(best[ord(c)])]
    names = sorted({best[ord(c)] for c in TEXT})
    pdf = page(b'BT /F1 24 Tf 72 700 Td (' + TEXT.encode() + b') Tj ET')
    program = pikepdf.Stream(pdf, bytes(cff))
    program.Subtype = Name.Type1C
    descriptor = Dictionary(Type=Name.FontDescriptor, FontName=Name('/EDGECD+NimbusSans-Regular'), Flags=32,
                            FontBBox=box, ItalicAngle=0, Ascent=729, Descent=-218, CapHeight=729, StemV=80,
                            FontFile3=pdf.make_indirect(program),
                            CharSet=String(charset.format(names=''.join('/' + n for n in names),
                                                          reversed=''.join('/' + n for n in reversed(names)),
                                                          spaced=' '.join('/' + n for n in names))))
    simple = Dictionary(Type=Name.Font, Subtype=Name.Type1, BaseFont=Name('/EDGECD+NimbusSans-Regular'),
                        FirstChar=first, LastChar=last, Widths=Array(table), Encoding=Name.WinAnsiEncoding,
                        FontDescriptor=pdf.make_indirect(descriptor))
    pdf.pages[0].obj.Resources = Dictionary(Font=Dictionary(F1=pdf.make_indirect(simple)))
    return pdf


def transparency():
    # PDF/A-2 allows transparency: blend modes of ISO 32000-1, soft masks of
    # graphics states and images, transparency groups.
    pdf = page(b'/Page gs 1 0 0 rg 72 600 200 100 re f /Mul gs 0 0 1 rg 100 620 200 100 re f '
               b'/Soft gs q 1 0 0 1 72 300 cm /Fm Do Q q 100 0 0 100 350 300 cm /Im Do Q')
    mask = form(pdf, b'0.5 g 0 0 200 200 re f', Group=Dictionary(Type=Name.Group, S=Name.Transparency,
                                                                   CS=Name.DeviceGray))
    drawing = form(pdf, b'0 1 0 rg 0 0 100 100 re f', Group=Dictionary(Type=Name.Group, S=Name.Transparency,
                                                                         I=True, K=False))
    alpha = image(pdf, bytes([0, 128, 255, 64]), Width=2, Height=2, BitsPerComponent=8, ColorSpace=Name.DeviceGray)
    picture = image(pdf, bytes([255, 0, 0] * 4), Width=2, Height=2, BitsPerComponent=8, ColorSpace=Name.DeviceRGB,
                    SMask=alpha)
    resources = states(Page=dict(BM=Name.Normal, ca=1), Mul=dict(BM=Name.Multiply, ca=0.7, CA=0.7),
                       Soft=dict(SMask=Dictionary(Type=Name.Mask, S=Name.Luminosity, G=mask), BM=Name.Screen))
    resources.XObject = Dictionary(Fm=drawing, Im=picture)
    pdf.pages[0].obj.Resources = resources
    pdf.pages[0].obj.Group = Dictionary(Type=Name.Group, S=Name.Transparency, CS=Name.DeviceRGB)
    return pdf


def info_page():
    return page(b'0.5 g 72 600 200 100 re f')


VALID = {
    'gray-rgb-both': gray_under_rgb,
    'rgb-rgb-both': rgb_under_rgb,
    'gray-cmyk-both': gray_under_cmyk,
    'gray-gray-both': gray_under_rgb,
    'default-rgb-cmyk-both': default_rgb_cmyk,
    'masks-both': masked_images,
    'default-space-both': default_spaces,
    'separation-both': separation_rgb,
    'indexed-both': indexed_rgb,
    'uncoloured-pattern-both': uncoloured_pattern,
    'type3-both': type3_glyphs,
    'images-both': image_edges,
    'deep-image-2b': deep_image,
    'inline-images-both': inline_image_edges,
    'states-both': state_edges,
    'halftones-both': halftones,
    'spot-halftone-cmyk-both': spot_halftone,
    'opaque-both': opaque_states,
    'transparency-2b': transparency,
    'cid-identity-h-both': lambda: composite(),
    'cid-identity-v-both': lambda: composite('Identity-V'),
    'cid-set-long-both': lambda: composite(cidset='long'),
    'cid-set-mapped-both': lambda: composite(offset=100),
    'cid-set-no-zero-both': lambda: composite(cidset='nozero'),
    'cid-set-absent-2b': lambda: composite(cidset=None),
    'cid-whole-both': lambda: composite(cidset=None, subset=False),
    'cmap-embedded-both': lambda: composite('embedded'),
    'cmap-embedded-v-both': lambda: composite('embedded', wmode=1),
    'cmap-uses-identity-both': lambda: composite('embedded', use='Identity-H'),
    'cmap-bare-both': lambda: composite('embedded', bare=True),
    'cmap-predefined-2b': japan1,
    'cmap-uses-predefined-2b': lambda: japan1(embedded=True),
    'cmap-chained-1b': chained_cmaps,
    'charset-both': lambda: compact('{names}'),
    'charset-type1-both': type1,
    'charset-notdef-both': lambda: compact('/.notdef{names}'),
    'charset-reversed-both': lambda: compact('{reversed}'),
    'charset-spaced-both': lambda: compact('{spaced}'),
}

# Files that break a rule next to an allowed edge: (name, standard, page).
BROKEN = [
    ('bad-transfer2-1b', 1, lambda: page(b'/A gs 0.5 g 72 600 200 100 re f',
                                         states(A=dict(Type=Name.ExtGState, TR2=Name.Identity)))),
    ('bad-transfer-1b', 1, lambda: page(b'/A gs 0.5 g 72 600 200 100 re f',
                                        states(A=dict(TR=Name.Identity, TR2=Name.Default)))),
    ('bad-transfer-2b', 2, lambda: page(b'/A gs 0.5 g 72 600 200 100 re f',
                                        states(A=dict(TR=Name.Identity, TR2=Name.Default)))),
    ('bad-deep-image-1b', 1, deep_image),
    # PDF/A-1 wants every CMap but the identity ones embedded; PDF/A-2 lets
    # a CMap use none but a predefined one.
    ('bad-cmap-predefined-1b', 1, japan1),
    ('bad-cmap-uses-predefined-1b', 1, lambda: japan1(embedded=True)),
    ('bad-cmap-chained-2b', 2, chained_cmaps),
    # A type 5 halftone's screens keep to type 1 and have no names.
    ('bad-spot-halftone-name-2b', 2, lambda: spot_halftone(HalftoneName=String('Fine'))),
    ('bad-spot-halftone-type-2b', 2, lambda: spot_halftone(HalftoneType=10, Xsquare=2, Ysquare=2)),
]


GRAY = '/usr/share/color/icc/ghostscript/sgray.icc'


def intent_of(name):
    # The output intent a name asks for: "-cmyk", "-gray", else sRGB.
    if '-cmyk' in name:
        return dict(profile_file=fixtures.CMYK, components=4)
    if '-gray' in name:
        return dict(profile_file=GRAY, components=1)
    return {}


def write(pdf, part, title, out, **keys):
    fixtures.make_pdfa(pdf, part, title, out, **keys)


# Document information and its XMP equivalents. Each case gives the entries
# the information dictionary gets (None removes one) and the XMP lines it
# changes (old line: new lines).
WHEN_XMP = fixtures.WHEN.strftime('%Y-%m-%dT%H:%M:%S+00:00')


def _date_lines(create, modify):
    return {f'<xmp:CreateDate>{WHEN_XMP}</xmp:CreateDate>': f'<xmp:CreateDate>{create}</xmp:CreateDate>',
            f'<xmp:ModifyDate>{WHEN_XMP}</xmp:ModifyDate>': f'<xmp:ModifyDate>{modify}</xmp:ModifyDate>'}


def _dates(pdf_create, xmp_create, pdf_modify=None, xmp_modify=None):
    return (dict(CreationDate=pdf_create, ModDate=pdf_modify or pdf_create),
            _date_lines(xmp_create, xmp_modify or xmp_create))


TITLE_LINE = '<dc:title><rdf:Alt><rdf:li xml:lang="x-default">{title}</rdf:li></rdf:Alt></dc:title>'
FORMAT_LINE = '<dc:format>application/pdf</dc:format>'

INFO = {
    # Several names are one Author text and one dc:creator entry; an XMP
    # list of several creators stands alone, without an Author.
    'info-authors-both': (dict(Author='Ann Writer, Bob Painter'), {FORMAT_LINE: FORMAT_LINE +
        '<dc:creator><rdf:Seq><rdf:li>Ann Writer, Bob Painter</rdf:li></rdf:Seq></dc:creator>'}),
    'info-creators-both': (dict(), {FORMAT_LINE: FORMAT_LINE +
        '<dc:creator><rdf:Seq><rdf:li>Ann Writer</rdf:li><rdf:li>Bob Painter</rdf:li></rdf:Seq></dc:creator>'}),
    'info-author-both': (dict(Author='Ann Writer'), {FORMAT_LINE: FORMAT_LINE +
        '<dc:creator><rdf:Seq><rdf:li>Ann Writer</rdf:li></rdf:Seq></dc:creator>'}),
    'info-subject-keywords-both': (dict(Subject='What the page shows', Keywords='one, two'), {FORMAT_LINE: FORMAT_LINE +
        '<dc:description><rdf:Alt><rdf:li xml:lang="x-default">What the page shows</rdf:li></rdf:Alt></dc:description>'
        '<pdf:Keywords>one, two</pdf:Keywords>'}),
    'info-title-languages-both': (dict(), {TITLE_LINE.format(title='info-title-languages-both'):
        '<dc:title><rdf:Alt><rdf:li xml:lang="x-default">info-title-languages-both</rdf:li>'
        '<rdf:li xml:lang="de">Titel</rdf:li></rdf:Alt></dc:title>'}),
    'info-title-unicode-both': (dict(Title='Gr\u00fc\u00dfe \u20ac \u65e5'), {TITLE_LINE.format(title='info-title-unicode-both'):
        TITLE_LINE.format(title='Gr\u00fc\u00dfe \u20ac \u65e5')}),
    'info-offset-both': _dates("D:20260102040405+01'00'", '2026-01-02T04:04:05+01:00',
                               "D:20260101220405-05'30'", '2026-01-01T22:04:05-05:30'),
    'info-offset-open-both': _dates("D:20260102040405+01'00", '2026-01-02T04:04:05+01:00'),
    'info-offset-bare-both': _dates("D:20260102040405+0100", '2026-01-02T04:04:05+01:00'),
    'info-utc-both': _dates('D:20260102030405Z', '2026-01-02T03:04:05Z'),
    'info-utc-mixed-both': _dates('D:20260102030405Z', '2026-01-02T03:04:05+00:00',
                                  "D:20260102030405+00'00'", '2026-01-02T03:04:05Z'),
    'info-utc-zero-both': _dates("D:20260102030405Z00'00'", '2026-01-02T03:04:05Z'),
    'info-local-both': _dates('D:20260102030405', '2026-01-02T03:04:05'),
    'info-minutes-both': _dates("D:202601020304+00'00'", '2026-01-02T03:04+00:00'),
    'info-fraction-both': _dates("D:20260102030405+00'00'", '2026-01-02T03:04:05.00+00:00'),
    'info-date-only-both': _dates('D:20260102', '2026-01-02'),
    'info-year-month-both': _dates('D:202601', '2026-01', 'D:2026', '2026'),
    # The prefix D: is optional in a PDF date.
    'info-no-prefix-both': _dates("20260102030405+00'00'", '2026-01-02T03:04:05+00:00'),
    'info-hours-both': _dates("D:2026010203+00'00'", '2026-01-02T03:00+00:00'),
    'info-empty-both': (dict(Keywords='', Subject=''), {}),
    'info-empty-title-both': (dict(Title=''), {TITLE_LINE.format(title='info-empty-title-both'):
        '<dc:title><rdf:Alt><rdf:li xml:lang="x-default"></rdf:li></rdf:Alt></dc:title>'}),
    'info-sparse-both': (dict(Title=None, Creator=None, Producer=None, ModDate=None), {}),
    'info-custom-both': (dict(Company='A company', SourceModified="D:20251231000000+00'00'"), {}),
    'info-trapped-1b': (dict(Trapped=Name.False_ if hasattr(Name, 'False_') else Name('/False')), {}),
    'info-custom-values-both': (dict(Pages=pikepdf.Integer(1) if hasattr(pikepdf, 'Integer') else 1,
                                     Kind=Name('/Fixture'), Checked=True), {}),
    'info-title-order-both': (dict(), {TITLE_LINE.format(title='info-title-order-both'):
        '<dc:title><rdf:Alt><rdf:li xml:lang="de">Titel</rdf:li>'
        '<rdf:li xml:lang="x-default">info-title-order-both</rdf:li></rdf:Alt></dc:title>'}),
    'info-title-pdfdoc-both': (dict(Title='\u201cQuoted\u201d \u2014 \u2022 \u00a9'),
        {TITLE_LINE.format(title='info-title-pdfdoc-both'):
         TITLE_LINE.format(title='\u201cQuoted\u201d \u2014 \u2022 &#169;')}),
    'info-escaped-both': (dict(Author='Ann & Bob <writers>', Title='A & B'), {FORMAT_LINE: FORMAT_LINE +
        '<dc:creator><rdf:Seq><rdf:li>Ann &amp; Bob &lt;writers&gt;</rdf:li></rdf:Seq></dc:creator>',
        TITLE_LINE.format(title='info-escaped-both'): TITLE_LINE.format(title='A &amp; B')}),
    'info-attributes-both': (dict(), {
        '<xmp:CreatorTool>fixture</xmp:CreatorTool>': '',
        '<pdf:Producer>fixture</pdf:Producer>': '',
        f'<xmp:CreateDate>{WHEN_XMP}</xmp:CreateDate>': '',
        '</rdf:Description>': '</rdf:Description><rdf:Description rdf:about="" xmlns:xmp="http://ns.adobe.com/xap/1.0/"'
                              ' xmlns:pdf="http://ns.adobe.com/pdf/1.3/" xmp:CreatorTool="fixture"'
                              f' pdf:Producer="fixture" xmp:CreateDate="{WHEN_XMP}"/>'}),
    # PDF/A-2 allows object streams, the information dictionary in one too.
    'info-object-stream-2b': (dict(Company='A company'), {}),
    'info-none-both': ('none', {}),
    'info-empty-dict-both': ('empty', {}),
}


# Document information that breaks its equivalence next to an allowed edge.
BROKEN_INFO = {
    'bad-info-months-1b': _dates('D:202602', '2026-01'),
    'bad-info-months-2b': _dates('D:202602', '2026-01'),
}


def with_info(part, title, out, entries, lines):
    pdf = info_page()
    write(pdf, part, title, out)
    pdf = pikepdf.open(out, allow_overwriting_input=True)
    if entries == 'none':
        del pdf.trailer.Info
    elif entries == 'empty':
        pdf.trailer.Info = pdf.make_indirect(Dictionary())
    else:
        for key, value in entries.items():
            if value is None:
                del pdf.docinfo[Name('/' + key)]
            else:
                pdf.docinfo[Name('/' + key)] = String(value) if isinstance(value, str) else value
    text = pdf.Root.Metadata.read_bytes().decode('utf-8')
    for old, new in lines.items():
        assert old in text, old
        text = text.replace(old, new, 1)
    pdf.Root.Metadata.write(text.encode('utf-8'))
    streams = pikepdf.ObjectStreamMode.generate if 'object-stream' in title else pikepdf.ObjectStreamMode.disable
    pdf.save(out, object_stream_mode=streams, force_version='1.4' if part == 1 else '1.7', fix_metadata_version=False)


def main():
    folder = sys.argv[1]
    written = []
    for name, build in VALID.items():
        for part in (1, 2):
            if name.endswith('-both'):
                out = os.path.join(folder, name[:-5] + f'-{part}b.pdf')
            elif not name.endswith(f'-{part}b'):
                continue
            else:
                out = os.path.join(folder, name + '.pdf')
            write(build(), part, name, out, **intent_of(name))
            written.append(out)
    for name, (entries, lines) in INFO.items():
        for part in (1, 2):
            if name.endswith('-both'):
                out = os.path.join(folder, name[:-5] + f'-{part}b.pdf')
            elif not name.endswith(f'-{part}b'):
                continue
            else:
                out = os.path.join(folder, name + '.pdf')
            with_info(part, name, out, entries, lines)
            written.append(out)
    for name, (entries, lines) in BROKEN_INFO.items():
        out = os.path.join(folder, name + '.pdf')
        with_info(1 if name.endswith('-1b') else 2, name, out, entries, lines)
        written.append(out)
    for name, part, build in BROKEN:
        out = os.path.join(folder, name + '.pdf')
        write(build(), part, name, out, **(intent_of('-cmyk') if 'halftone' in name else intent_of(name)))
        written.append(out)
    print(' '.join(written))


if __name__ == "__main__":
    main()
