#!/usr/bin/python3
# Writes twins for PDF/A-2 rules into the folder named on the command line:
# for each rule a file that keeps it (pass-*.pdf) and files that break it
# (fail-*.pdf), each made from the conforming pages of OvPDFAFixtures.py
# with the one change the rule is about. Files named *-1b.pdf claim
# PDF/A-1b instead, where the rule differs there. The last line printed
# names the files written.
import os
import sys

import pikepdf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from OvPDFAFixtures import CMYK, SRGB, make_pdfa, painted, text_source  # noqa: E402

Name = pikepdf.Name
Dictionary = pikepdf.Dictionary
Array = pikepdf.Array
String = pikepdf.String


def blank():
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(595, 842))
    return pdf


def form(pdf, content, resources=None, group=None):
    xobject = pikepdf.Stream(pdf, content)
    xobject.Type = Name.XObject
    xobject.Subtype = Name.Form
    xobject.BBox = [0, 0, 595, 842]
    xobject.Resources = resources if resources is not None else Dictionary()
    if group is not None:
        xobject.Group = group
    return pdf.make_indirect(xobject)


# Optional content (ISO 19005-2 6.9): two groups drawn in marked content.
def optional(configs=None, default=None, order=True, listed=2):
    pdf = painted(b'/OC /L1 BDC 1 0 0 rg 72 600 200 100 re f EMC /OC /L2 BDC 0 0 1 rg 72 400 200 100 re f EMC')
    groups = [pdf.make_indirect(Dictionary(Type=Name.OCG, Name=String(f'Layer {i}'))) for i in (1, 2)]
    page = pdf.pages[0].obj
    page.Resources = Dictionary(Properties=Dictionary(L1=groups[0], L2=groups[1]))
    d = Dictionary(Name=String('Default')) if default is None else default
    if order:
        d.Order = Array(groups[:listed])
    properties = Dictionary(OCGs=Array(groups[:listed]), D=d)
    if configs is not None:
        properties.Configs = Array([merged(c, Order=Array(groups[:listed])) for c in configs])
    pdf.Root.OCProperties = properties
    return pdf


def embedded(data, keys=('F', 'UF'), subtype='application/pdf'):
    pdf = blank()
    stream = pikepdf.Stream(pdf, data)
    stream.Type = Name.EmbeddedFile
    stream.Subtype = Name('/' + subtype)
    stream.Params = Dictionary(ModDate=String("D:20260102030405+00'00'"), Size=len(data))
    spec = Dictionary(Type=Name.Filespec, EF=Dictionary(F=pdf.make_indirect(stream)),
                      Desc=String('An attached file'))
    for key in keys:
        spec[Name('/' + key)] = String('attached.pdf')
    pdf.Root.Names = Dictionary(EmbeddedFiles=Dictionary(Names=Array([String('attached.pdf'),
                                                                     pdf.make_indirect(spec)])))
    return pdf


# Transparency: a page painting through a half-transparent state, with
# the page group given.
def transparent(fill=b'1 0 0 rg', group=None, mode=None, resources=None):
    state = Dictionary(Type=Name.ExtGState, ca=0.5, CA=0.5)
    if mode is not None:
        state.BM = Name('/' + mode)
    res = Dictionary(ExtGState=Dictionary(GS1=state))
    if resources:
        for key, value in resources.items():
            res[Name('/' + key)] = value
    pdf = painted(b'/GS1 gs ' + fill + b' 72 600 200 100 re f', res)
    if group is not None:
        pdf.pages[0].obj.Group = merged(group, Type=Name.Group, S=Name.Transparency)
    return pdf


# An ICC-based space whose N is `components`, over the profile in the file.
def icc(components, profile_file):
    pdf = painted(b'/CS0 cs ' + b' '.join([b'0.5'] * components) + b' scn 72 600 200 100 re f')
    pdf.pages[0].obj.Resources = Dictionary(ColorSpace=Dictionary(CS0=icc_space(pdf, profile_file, components)))
    return pdf


def icc_space(pdf, profile_file=SRGB, components=3):
    profile = pikepdf.Stream(pdf, open(profile_file, 'rb').read())
    profile.N = components
    return Array([Name.ICCBased, pdf.make_indirect(profile)])


# A page painting half-transparent in ICC-based RGB alone, with a page group
# of the blending space given (none: no group; False: a group without CS).
def icc_alpha(group):
    pdf = blank()
    space = icc_space(pdf)
    page = pdf.pages[0].obj
    page.Contents = pdf.make_indirect(pikepdf.Stream(pdf, b'/GS1 gs /CS0 cs 1 0 0 scn 72 600 200 100 re f'))
    page.Resources = Dictionary(ExtGState=Dictionary(GS1=Dictionary(Type=Name.ExtGState, ca=0.5)),
                                ColorSpace=Dictionary(CS0=space))
    if group is not None:
        page.Group = Dictionary(Type=Name.Group, S=Name.Transparency)
        if group:
            page.Group.CS = space
    return pdf


def icc_opaque():
    pdf = blank()
    page = pdf.pages[0].obj
    page.Contents = pdf.make_indirect(pikepdf.Stream(pdf, b'/CS0 cs 1 0 0 scn 72 600 200 100 re f'))
    page.Resources = Dictionary(ColorSpace=Dictionary(CS0=icc_space(pdf)))
    return pdf


def image(space, components, default=None):
    pdf = blank()
    samples = pikepdf.Stream(pdf, bytes([128] * components * 4))
    samples.Type = Name.XObject
    samples.Subtype = Name.Image
    samples.Width = 2
    samples.Height = 2
    samples.ColorSpace = space
    samples.BitsPerComponent = 8
    page = pdf.pages[0].obj
    page.Contents = pdf.make_indirect(pikepdf.Stream(pdf, b'q 100 0 0 100 72 600 cm /Im0 Do Q'))
    page.Resources = Dictionary(XObject=Dictionary(Im0=pdf.make_indirect(samples)))
    if default is not None:
        page.Resources.ColorSpace = Dictionary({'/' + default: icc_space(
            pdf, CMYK if components == 4 else SRGB, components)})
    return pdf


def annotated(annotation, acroform=None):
    pdf = blank()
    page = pdf.pages[0].obj
    if 'AP' not in annotation and annotation.get('/Subtype') not in (Name.Popup, Name.Link):
        annotation.AP = Dictionary(N=form(pdf, b'0 0 1 rg 0 0 20 20 re f'))
    annotation.Type = Name.Annot
    annotation.Rect = annotation.get('/Rect', Array([72, 700, 92, 720]))
    annotation = pdf.make_indirect(annotation)
    page.Annots = Array([annotation])
    if acroform is not None:
        pdf.Root.AcroForm = merged(acroform, Fields=Array([annotation]) if annotation.Subtype == Name.Widget else Array())
    return pdf


def widget(**keys):
    return Dictionary(Subtype=Name.Widget, FT=Name.Tx, T=String('field'), F=4, **keys)


def uri():
    return Dictionary(S=Name.URI, URI=String('https://example.org/'))


# The TrueType page of text-2b with `change` made to its embedded subset
# (the font dictionary, its resource name) and `shown` more codes shown in
# it.
def text_page(source, change=None, shown=None):
    pdf = pikepdf.open(source)
    page = pdf.pages[0]
    name, font = next((key, value) for key, value in page.Resources.Font.items()
                      if value.Subtype == Name.TrueType)
    if change:
        change(font)
    if shown:
        data = page.Contents.read_bytes() + b'\nBT ' + name.encode() + b' 14 Tf 72 500 Td <' + shown + b'> Tj ET\n'
        page.obj.Contents = pdf.make_indirect(pikepdf.Stream(pdf, data))
    return pdf


def wider(font):
    font.Widths = Array([int(width) + 200 for width in font.Widths])


def merged(dictionary, **keys):
    out = Dictionary(dictionary)
    for key, value in keys.items():
        out[Name('/' + key)] = value
    return out


def main():
    folder = sys.argv[1]
    written = []

    def write(name, pdf, part=2, intent=True, **options):
        out = os.path.join(folder, name + '.pdf')
        make_pdfa(pdf, part, name, out, **options)
        if not intent:
            made = pikepdf.open(out, allow_overwriting_input=True)
            del made.Root.OutputIntents
            made.save(out, object_stream_mode=pikepdf.ObjectStreamMode.disable,
                      force_version='1.4' if part == 1 else '1.7', fix_metadata_version=False)
        written.append(out)

    # Fonts: glyphs shown are in the subset and not .notdef, widths agree
    # with the program, a symbolic TrueType font has no Encoding.
    text = os.path.join(folder, 'text-source.pdf')
    text_source(text)
    write('pass-font-shown', text_page(text, shown=b'21'))
    write('fail-font-unknown-code', text_page(text, shown=b'FE'))
    write('fail-font-widths', text_page(text, change=wider))
    write('fail-font-symbolic-encoding', text_page(text, change=lambda font: font.__setattr__(
        'Encoding', Name.WinAnsiEncoding)))

    # Optional content.
    write('pass-oc', optional(configs=[Dictionary(Name=String('Print'))]))
    write('fail-oc-noname', optional(default=Dictionary()))
    write('fail-oc-config-noname', optional(configs=[Dictionary(Creator=String('fixture'))]))
    write('fail-oc-samename', optional(configs=[Dictionary(Name=String('Default'))]))
    write('fail-oc-as', optional(default=Dictionary(Name=String('Default'), AS=Array([Dictionary(
        Event=Name.Print, Category=Array([Name.Print]), OCGs=Array())]))))
    write('fail-oc-order', optional(order=False, default=Dictionary(Name=String('Default'), Order=Array())))
    write('fail-oc-unlisted', optional(listed=1))
    write('fail-oc-1b', optional(configs=[Dictionary(Name=String('Print'))]), part=1)

    # Embedded files.
    conforming = os.path.join(folder, 'attached-2b.pdf')
    make_pdfa(blank(), 2, 'An attached page', conforming)
    one = os.path.join(folder, 'attached-1b.pdf')
    make_pdfa(blank(), 1, 'An attached page', one)
    plain = os.path.join(folder, 'attached-plain.pdf')
    blank().save(plain)
    write('pass-ef', embedded(open(conforming, 'rb').read()))
    write('pass-ef-1b-inside', embedded(open(one, 'rb').read()))
    write('fail-ef-no-uf', embedded(open(conforming, 'rb').read(), keys=('F',)))
    write('fail-ef-no-f', embedded(open(conforming, 'rb').read(), keys=('UF',)))
    write('fail-ef-text', embedded(b'Just some words.\n', subtype='text/plain'))
    write('fail-ef-plain-pdf', embedded(open(plain, 'rb').read()))
    write('fail-ef-1b', embedded(open(conforming, 'rb').read()), part=1)

    # Colour spaces and transparency.
    write('pass-rgb', painted(b'1 0 0 rg 72 600 200 100 re f'))
    write('fail-cmyk-under-rgb', painted(b'0 1 0 0 k 72 600 200 100 re f'))
    pdf = painted(b'0 1 0 0 k 72 600 200 100 re f')
    pdf.pages[0].obj.Resources = Dictionary(ColorSpace=Dictionary(DefaultCMYK=icc_space(pdf, CMYK, 4)))
    write('pass-cmyk-default', pdf)
    write('pass-gray-under-cmyk', painted(b'0.5 g 72 600 200 100 re f'), profile_file=CMYK, components=4)
    write('pass-group-rgb', transparent(group=Dictionary(CS=Name.DeviceRGB)))
    write('fail-group-cmyk', transparent(group=Dictionary(CS=Name.DeviceCMYK)))
    write('fail-group-rgb-1b', transparent(group=Dictionary(CS=Name.DeviceRGB)), part=1)
    write('fail-icc-n', icc(3, CMYK))
    write('pass-icc-n', icc(4, CMYK))
    write('fail-blend-unknown', transparent(mode='Wobble'))
    write('pass-blend-multiply', transparent(mode='Multiply'))
    # Without an output intent a transparent page names its blending space.
    write('pass-alpha-no-intent-group-cs', icc_alpha(True), intent=False)
    write('fail-alpha-no-intent-no-group', icc_alpha(None), intent=False)
    write('fail-alpha-no-intent-group-no-cs', icc_alpha(False), intent=False)
    write('pass-opaque-no-intent-no-group', icc_opaque(), intent=False)
    # An image's device space stands for the page's default space.
    write('pass-image-cmyk-default', image(Name.DeviceCMYK, 4, 'DefaultCMYK'))
    write('fail-image-cmyk-under-rgb', image(Name.DeviceCMYK, 4))
    # A form of its own group painted in CMYK under the sRGB intent.
    pdf = blank()
    group_form = form(pdf, b'0.5 g 0 0 100 100 re f', group=Dictionary(Type=Name.Group, S=Name.Transparency,
                                                                      CS=Name.DeviceCMYK))
    pdf.pages[0].obj.Contents = pdf.make_indirect(pikepdf.Stream(pdf, b'/Fm0 Do'))
    pdf.pages[0].obj.Resources = Dictionary(XObject=Dictionary(Fm0=group_form))
    write('fail-form-group-cmyk', pdf)

    # Annotations, forms and actions.
    write('pass-annot-text', annotated(Dictionary(Subtype=Name.Text, F=4 + 8 + 16, Contents=String('A note'))))
    write('pass-annot-file', annotated(Dictionary(Subtype=Name.FileAttachment, F=4, Contents=String('A file'))))
    write('fail-annot-file-1b', annotated(Dictionary(Subtype=Name.FileAttachment, F=4, Contents=String('A file'))),
          part=1)
    pdf = annotated(Dictionary(Subtype=Name.Square, F=4))
    pdf.pages[0].obj.Annots[0].AP.N.write(b'0 1 0 0 k 0 0 20 20 re f')
    write('fail-annot-appearance-cmyk', pdf)
    pdf = annotated(Dictionary(Subtype=Name.Square, F=4))
    pdf.pages[0].obj.Annots[0].AP.N.write(b'0 1 0 0 k 0 0 20 20 re f')
    write('fail-annot-appearance-cmyk-1b', pdf, part=1)
    write('fail-annot-sound', annotated(Dictionary(Subtype=Name.Sound, F=4)))
    write('fail-annot-screen', annotated(Dictionary(Subtype=Name.Screen, F=4)))
    write('fail-annot-3d', annotated(Dictionary(Subtype=Name('/3D'), F=4)))
    write('fail-annot-unknown', annotated(Dictionary(Subtype=Name.Scribble, F=4)))
    write('fail-annot-no-f', annotated(Dictionary(Subtype=Name.Square)))
    write('fail-annot-noprint', annotated(Dictionary(Subtype=Name.Square, F=0)))
    write('fail-annot-hidden', annotated(Dictionary(Subtype=Name.Square, F=4 + 2)))
    write('fail-annot-toggle', annotated(Dictionary(Subtype=Name.Square, F=4 + 256)))
    write('fail-annot-noview', annotated(Dictionary(Subtype=Name.Square, F=4 + 32)))
    write('pass-annot-popup-no-f', annotated(Dictionary(Subtype=Name.Popup, Rect=Array([100, 600, 200, 700]))))
    write('pass-widget', annotated(widget(), acroform=Dictionary()))
    write('fail-widget-a', annotated(widget(A=uri()), acroform=Dictionary()))
    write('fail-widget-aa', annotated(widget(AA=Dictionary(E=uri())), acroform=Dictionary()))
    write('fail-need-appearances', annotated(widget(), acroform=Dictionary(NeedAppearances=True)))
    write('pass-need-appearances-false', annotated(widget(), acroform=Dictionary(NeedAppearances=False)))
    pdf = blank()
    pdf.Root.AA = Dictionary(WC=uri())
    write('fail-catalog-aa', pdf)
    pdf = blank()
    pdf.pages[0].obj.AA = Dictionary(O=uri())
    write('fail-page-aa', pdf)
    write('pass-link-uri', annotated(Dictionary(Subtype=Name.Link, F=4, A=uri(), Border=[0, 0, 0])))
    write('pass-link-uri-1b', annotated(Dictionary(Subtype=Name.Link, F=4, A=uri(), Border=[0, 0, 0])), part=1)
    for action in ('Launch', 'Sound', 'Movie', 'ResetForm', 'ImportData', 'Hide', 'SetOCGState', 'Rendition',
                   'Trans', 'GoTo3DView', 'JavaScript'):
        write('fail-action-' + action.lower(), annotated(Dictionary(Subtype=Name.Link, F=4, Border=[0, 0, 0],
                                                                    A=Dictionary(S=Name('/' + action)))))
    write('fail-action-named-other', annotated(Dictionary(Subtype=Name.Link, F=4, Border=[0, 0, 0],
                                                          A=Dictionary(S=Name.Named, N=Name.Print))))
    write('pass-action-named-next', annotated(Dictionary(Subtype=Name.Link, F=4, Border=[0, 0, 0],
                                                         A=Dictionary(S=Name.Named, N=Name.NextPage))))
    write('pass-action-gotoe', annotated(Dictionary(Subtype=Name.Link, F=4, Border=[0, 0, 0],
                                                    A=Dictionary(S=Name.GoToE, T=Dictionary(R=Name.C, N=String('x'))))))
    print(' '.join(written))


if __name__ == '__main__':
    main()
