# The documents of the colour, font and output-intent information tests,
# written into the folder given: colors.pdf, fonts.pdf, intents.pdf and
# plain.pdf (one page, no colour, no text, no output intent).
import sys, os, zlib, pikepdf
N = pikepdf.Name
out = sys.argv[1]

def page(pdf, content, resources):
    pdf.pages.append(pikepdf.Page(pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 100, 100],
        Resources=resources, Contents=pdf.make_stream(content))))

# Colours: DeviceGray on pages 1, 2, 3 and 5; on page 1 a path filled in
# Lab and stroked in CalRGB, and an Indexed space over DeviceRGB; DeviceRGB
# again on page 4; on page 5 ICC-based spaces with a 10-byte profile and
# with 30 bytes that are no profile (painted first, while the engine error
# list is still empty).
pdf = pikepdf.new()
spaces = pikepdf.Dictionary(
    Lab1=pikepdf.Array([N.Lab, pikepdf.Dictionary(WhitePoint=[0.9505, 1, 1.089])]),
    Cal1=pikepdf.Array([N.CalRGB, pikepdf.Dictionary(WhitePoint=[0.9505, 1, 1.089])]),
    Idx=pikepdf.Array([N.Indexed, N.DeviceRGB, 1, pikepdf.String(b"\x00\x00\x00\xff\xff\xff")]),
    Bad=pikepdf.Array([N.ICCBased, pdf.make_stream(b"0123456789", N=1)]),
    Junk=pikepdf.Array([N.ICCBased, pdf.make_stream(b"x" * 30, N=1)]))
res = pikepdf.Dictionary(ColorSpace=spaces)
page(pdf, b"0.5 g 0 0 10 10 re f /Lab1 cs 50 0 0 sc /Cal1 CS 0.5 0.5 0.5 SC 0 0 20 20 re B /Idx cs 1 sc 0 0 5 5 re f", res)
page(pdf, b"0.2 g 0 0 10 10 re f", res)
page(pdf, b"0.2 g 0 0 10 10 re f 0.3 g 5 5 5 5 re f", res)
page(pdf, b"1 0 0 rg 0 0 10 10 re f", res)
page(pdf, b"0.3 g 0 0 10 10 re f /Junk cs 0.5 sc 1 1 5 5 re f /Bad cs 0.5 sc 0 0 5 5 re f", res)
pdf.save(os.path.join(out, "colors.pdf"))

# Fonts: Helvetica twice (one dictionary and a copy of it), a subset and a
# full DejaVu Sans under one name, a TrueType and a Type 1 font on their
# built-in encodings, composite fonts under an unlisted and a listed CMap,
# a Type 3 font with differences and a Type 1 font on MacRoman.
pdf = pikepdf.new()
ttf = open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "rb").read()
def descriptor(name, flags, **files):
    d = pikepdf.Dictionary(Type=N.FontDescriptor, FontName=N("/" + name), Flags=flags,
                           FontBBox=[-100, -200, 1000, 900], ItalicAngle=0, Ascent=900, Descent=-200,
                           CapHeight=700, StemV=80)
    for k, v in files.items(): d[N("/" + k)] = v
    return pdf.make_indirect(d)
program = pdf.make_stream(ttf)
def truetype(name, encoding=None, embedded=True):
    d = pikepdf.Dictionary(Type=N.Font, Subtype=N.TrueType, BaseFont=N("/" + name), FirstChar=32, LastChar=126,
                           Widths=[500] * 95)
    if encoding is not None: d.Encoding = encoding
    d.FontDescriptor = descriptor(name, 32 if encoding is not None else 4, **({"FontFile2": program} if embedded else {}))
    return pdf.make_indirect(d)
def cid(cmap):
    descendant = pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.CIDFontType2, BaseFont=N("/DejaVuCID"),
        CIDSystemInfo=pikepdf.Dictionary(Registry=pikepdf.String("Adobe"), Ordering=pikepdf.String("Japan1"), Supplement=2),
        FontDescriptor=descriptor("DejaVuCID", 4, FontFile2=program), DW=500))
    return pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type0, BaseFont=N("/DejaVuCID-" + cmap),
        Encoding=N("/" + cmap), DescendantFonts=[descendant]))
helvetica = pikepdf.Dictionary(Type=N.Font, Subtype=N.Type1, BaseFont=N.Helvetica, Encoding=N.WinAnsiEncoding)
fonts = pikepdf.Dictionary(
    F1=pdf.make_indirect(helvetica),
    F2=pdf.make_indirect(pikepdf.Dictionary(helvetica)),
    F3=truetype("ABCDEF+DejaVuSans", N.WinAnsiEncoding),
    F4=truetype("DejaVuSans", N.WinAnsiEncoding),
    F5=truetype("DejaVuSymbolic", embedded=False),
    F6=pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type1, BaseFont=N.Courier)),
    F7=cid("UniJIS-UCS2-H"),
    F8=cid("Identity-H"),
    F9=pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type3, Name=N.Squares, FontBBox=[0, 0, 10, 10],
        FontMatrix=[0.001, 0, 0, 0.001, 0, 0], FirstChar=97, LastChar=97, Widths=[1000],
        Encoding=pikepdf.Dictionary(Type=N.Encoding, Differences=[97, N("/square")]),
        CharProcs=pikepdf.Dictionary(square=pdf.make_stream(b"1000 0 d0 0 0 1000 1000 re f")),
        Resources=pikepdf.Dictionary())),
    F10=pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type1, BaseFont=N.Times,
        Encoding=pikepdf.Dictionary(Type=N.Encoding, BaseEncoding=N.MacRomanEncoding))))
content = b"""BT /F1 12 Tf 10 10 Td (Hello) Tj /F2 12 Tf (Hello) Tj /F3 12 Tf (Hello) Tj /F4 12 Tf (Hello) Tj
/F5 12 Tf (Hello) Tj /F6 12 Tf (Hello) Tj /F7 12 Tf <0048> Tj /F8 12 Tf <0048> Tj /F9 12 Tf (a) Tj
/F10 12 Tf (Hello) Tj /F1 12 Tf (again) Tj ET"""
page(pdf, content, pikepdf.Dictionary(Font=fonts))
page(pdf, b"BT /F1 12 Tf 10 10 Td (Page two) Tj ET", pikepdf.Dictionary(Font=fonts))
pdf.save(os.path.join(out, "fonts.pdf"))

# Output intents: a full PDF/X intent with a profile; one lacking S and
# OutputConditionIdentifier whose profile stream is no profile; an entry
# that is no dictionary; intents whose profiles do not decode and decode
# to more than a profile may hold.
pdf = pikepdf.new()
page(pdf, b"", pikepdf.Dictionary())
icc = "/usr/share/color/icc/sRGB.icc"
profile = pdf.make_stream(open(icc, "rb").read() if os.path.exists(icc) else b"no profile", N=3)
huge = pdf.make_stream(zlib.compress(b"\0" * (65 << 20), 9), Filter=N.FlateDecode, N=3)
pdf.Root.OutputIntents = pikepdf.Array([
    pikepdf.Dictionary(Type=N.OutputIntent, S=N.GTS_PDFX, OutputConditionIdentifier=pikepdf.String("FOGRA39"),
                       RegistryName=pikepdf.String("http://www.color.org"), DestOutputProfile=profile),
    pikepdf.Dictionary(Type=N.OutputIntent, Info=pikepdf.String("Coated"),
                       DestOutputProfile=pdf.make_stream(b"garbage bytes that are no ICC profile")),
    5,
    pikepdf.Dictionary(S=N.GTS_PDFX, OutputConditionIdentifier=pikepdf.String("Broken"),
                       DestOutputProfile=pdf.make_stream(b"not flate at all", Filter=N.FlateDecode)),
    pikepdf.Dictionary(S=N.GTS_PDFX, OutputConditionIdentifier=pikepdf.String("Huge"),
                       DestOutputProfile=huge),
])
pdf.save(os.path.join(out, "intents.pdf"))

pdf = pikepdf.new()
page(pdf, b"", pikepdf.Dictionary())
pdf.save(os.path.join(out, "plain.pdf"))
