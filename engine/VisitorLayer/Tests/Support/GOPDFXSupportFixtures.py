# Fixtures of the output-intent rules, derived with pikepdf from corpus files:
#   GOPDFXSupportFixtures.py KIND CORPUS OUT
# two-pdfx        issue9949 with its GTS_PDFX intent twice
# pdfa-shared     issue16553 with a second GTS_PDFA1 intent on the same profile
# pdfa-two        issue16553 with a second intent carrying bug1997343's profile
# no-intent-rgb   issue15910 without intents, its page painting in DeviceRGB
# no-intent-icc   the same page painting in an ICC-based space only
# registry-slash  issue9949 with the registry name followed by "/"
# x4p-version5    issue20513 with a PDF/X-4p profile reference of version 5
import sys

import pikepdf

N = pikepdf.Name
kind, corpus, out = sys.argv[1], sys.argv[2], sys.argv[3]


def source(name):
    return pikepdf.open(corpus + "/" + name + ".pdf")


def copy_intent(pdf, intent, **changes):
    d = pikepdf.Dictionary({k: v for k, v in intent.items()})
    for k, v in changes.items():
        d[N("/" + k)] = v
    return pdf.make_indirect(d)


def single_page(pdf, content, resources):
    page = pdf.pages[0]
    page.obj.Contents = pdf.make_stream(content)
    page.obj.Resources = resources
    for key in ("/Annots", "/Group"):
        if key in page.obj:
            del page.obj[key]
    while len(pdf.pages) > 1:
        del pdf.pages[-1]


if kind == "two-pdfx" or kind == "registry-slash":
    pdf = source("issue9949")
    intent = pdf.Root.OutputIntents[0]
    if kind == "two-pdfx":
        pdf.Root.OutputIntents.append(copy_intent(pdf, intent))
    else:
        intent.RegistryName = pikepdf.String(str(intent.RegistryName) + "/")
elif kind in ("pdfa-shared", "pdfa-two"):
    pdf = source("issue16553")
    intent = pdf.Root.OutputIntents[0]
    if kind == "pdfa-shared":
        pdf.Root.OutputIntents.append(copy_intent(pdf, intent))
    else:
        other = source("bug1997343").Root.OutputIntents[0].DestOutputProfile
        profile = pdf.make_stream(other.read_bytes())
        profile.N = 3
        pdf.Root.OutputIntents.append(copy_intent(pdf, intent, DestOutputProfile=profile))
elif kind in ("no-intent-rgb", "no-intent-icc"):
    pdf = source("issue15910")
    profile = pdf.Root.OutputIntents[0].DestOutputProfile
    del pdf.Root.OutputIntents
    if kind == "no-intent-rgb":
        single_page(pdf, b"1 0 0 rg 0 0 10 10 re f", pikepdf.Dictionary())
    else:
        space = pikepdf.Array([N.ICCBased, profile])
        single_page(pdf, b"/CS0 cs 1 0 0 sc 0 0 10 10 re f",
                    pikepdf.Dictionary(ColorSpace=pikepdf.Dictionary(CS0=space)))
elif kind == "x4p-version5":
    pdf = source("issue20513")
    intent = pdf.Root.OutputIntents[0]
    del intent.DestOutputProfile
    spec = pikepdf.Dictionary(FS=N.URL, F=pikepdf.String("http://example.invalid/profile.icc"))
    intent.DestOutputProfileRef = pikepdf.Dictionary(
        ProfileName=pikepdf.String("Profile"), CheckSum=pikepdf.String(b"0123456789abcdef"),
        ProfileCS=pikepdf.String("CMYK"), ICCVersion=pikepdf.String(b"\x05\x00\x00\x00"),
        URLs=pikepdf.Array([spec]))
else:
    sys.exit("unknown kind " + kind)
pdf.save(out)
