#!/usr/bin/python3
# Writes files that conform to PDF/A-1b and PDF/A-2b into the folder named
# on the command line, each made in a way real producers make them:
#   text-1b.pdf, text-2b.pdf    a page drawn with an embedded TrueType subset
#                               (reportlab), metadata and an sRGB output
#                               intent added with pikepdf
#   blank-1b.pdf, blank-2b.pdf  a blank page made by pikepdf, same metadata
#   interactive-1b.pdf, interactive-2b.pdf  the TrueType page with a printed
#                               link to a web address, a text field with its
#                               appearance and a bookmark
#   gs-tt-1b.pdf, gs-tt-2b.pdf  the TrueType page converted by Ghostscript's
#                               PDF/A writer
#   gs-std-1b.pdf, gs-std-2b.pdf  a page of two standard fonts, embedded by
#                               Ghostscript as Type 1 subsets
# The Ghostscript files are left out when gs is missing. The last line
# printed names the files written.
import datetime
import os
import shutil
import subprocess
import sys

import pikepdf
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

SRGB = '/usr/share/color/icc/sRGB.icc'
TRUETYPE = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'
WHEN = datetime.datetime(2026, 1, 2, 3, 4, 5)


def packet(part, title):
    when = WHEN.strftime('%Y-%m-%dT%H:%M:%S+00:00')
    return f'''<?xpacket begin="\ufeff" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/">
<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/"
  xmlns:xmp="http://ns.adobe.com/xap/1.0/" xmlns:pdf="http://ns.adobe.com/pdf/1.3/"
  xmlns:pdfaid="http://www.aiim.org/pdfa/ns/id/">
<dc:title><rdf:Alt><rdf:li xml:lang="x-default">{title}</rdf:li></rdf:Alt></dc:title>
<dc:format>application/pdf</dc:format>
<xmp:CreateDate>{when}</xmp:CreateDate>
<xmp:ModifyDate>{when}</xmp:ModifyDate>
<xmp:MetadataDate>{when}</xmp:MetadataDate>
<xmp:CreatorTool>fixture</xmp:CreatorTool>
<pdf:Producer>fixture</pdf:Producer>
<pdfaid:part>{part}</pdfaid:part>
<pdfaid:conformance>B</pdfaid:conformance>
</rdf:Description>
</rdf:RDF>
</x:xmpmeta>
<?xpacket end="w"?>'''.encode('utf-8')


def make_pdfa(pdf, part, title, out):
    date = WHEN.strftime("D:%Y%m%d%H%M%S+00'00'")
    pdf.docinfo = pdf.make_indirect(pikepdf.Dictionary(
        Title=pikepdf.String(title), Creator=pikepdf.String('fixture'), Producer=pikepdf.String('fixture'),
        CreationDate=pikepdf.String(date), ModDate=pikepdf.String(date)))
    metadata = pikepdf.Stream(pdf, packet(part, title))
    metadata.Type = pikepdf.Name.Metadata
    metadata.Subtype = pikepdf.Name.XML
    pdf.Root.Metadata = pdf.make_indirect(metadata)
    profile = pikepdf.Stream(pdf, open(SRGB, 'rb').read())
    profile.N = 3
    intent = pikepdf.Dictionary(Type=pikepdf.Name.OutputIntent, S=pikepdf.Name.GTS_PDFA1,
                                OutputConditionIdentifier=pikepdf.String('sRGB IEC61966-2.1'),
                                Info=pikepdf.String('sRGB IEC61966-2.1'),
                                DestOutputProfile=pdf.make_indirect(profile))
    pdf.Root.OutputIntents = pikepdf.Array([pdf.make_indirect(intent)])
    pdf.save(out, object_stream_mode=pikepdf.ObjectStreamMode.disable,
             force_version='1.4' if part == 1 else '1.7', fix_metadata_version=False)


def add_interactive(pdf):
    page = pdf.pages[0]
    link = pdf.make_indirect(pikepdf.Dictionary(
        Type=pikepdf.Name.Annot, Subtype=pikepdf.Name.Link, Rect=[72, 750, 300, 775], F=4, Border=[0, 0, 0],
        A=pikepdf.Dictionary(S=pikepdf.Name.URI, URI=pikepdf.String('https://example.org/'))))
    look = pikepdf.Stream(pdf, b'0.9 g 0 0 200 20 re f')
    look.Type = pikepdf.Name.XObject
    look.Subtype = pikepdf.Name.Form
    look.BBox = [0, 0, 200, 20]
    look.Resources = pikepdf.Dictionary()
    field = pdf.make_indirect(pikepdf.Dictionary(
        Type=pikepdf.Name.Annot, Subtype=pikepdf.Name.Widget, FT=pikepdf.Name.Tx, T=pikepdf.String('name'),
        Rect=[72, 500, 272, 520], F=4, P=page.obj, AP=pikepdf.Dictionary(N=pdf.make_indirect(look))))
    page.obj.Annots = pikepdf.Array([link, field])
    pdf.Root.AcroForm = pikepdf.Dictionary(Fields=pikepdf.Array([field]))
    outlines = pdf.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.Outlines, Count=1))
    item = pdf.make_indirect(pikepdf.Dictionary(Title=pikepdf.String('The page'), Parent=outlines,
                                                Dest=pikepdf.Array([page.obj, pikepdf.Name.Fit])))
    outlines.First = item
    outlines.Last = item
    pdf.Root.Outlines = outlines
    return pdf


def text_source(path):
    pdfmetrics.registerFont(TTFont('DejaVuSans', TRUETYPE))
    page = canvas.Canvas(path, pagesize=(595, 842))
    page.setFont('DejaVuSans', 14)
    page.drawString(72, 760, 'A page drawn with an embedded TrueType subset.')
    page.setFillColorRGB(0.2, 0.4, 0.8)
    page.rect(72, 600, 200, 100, fill=1, stroke=0)
    page.showPage()
    page.save()


def standard_source(path):
    page = canvas.Canvas(path, pagesize=(595, 842))
    page.setFont('Helvetica', 14)
    page.drawString(72, 760, 'Standard fonts, embedded by the converter.')
    page.setFont('Times-Roman', 12)
    page.drawString(72, 700, 'Times as well.')
    page.setStrokeColorRGB(1, 0, 0)
    page.line(72, 650, 400, 650)
    page.showPage()
    page.save()


def ghostscript(part, definitions, source, out):
    subprocess.run(['gs', '-q', f'-dPDFA={part}', '-dBATCH', '-dNOPAUSE', '-dNOOUTERSAVE', '-dPDFACompatibilityPolicy=1',
                    '-sColorConversionStrategy=RGB', '-sDEVICE=pdfwrite', f'--permit-file-read={SRGB}',
                    '-sOutputFile=' + out, definitions, source], check=True, stdout=subprocess.DEVNULL)


def main():
    folder = sys.argv[1]
    written = []
    text = os.path.join(folder, 'text-source.pdf')
    standard = os.path.join(folder, 'standard-source.pdf')
    text_source(text)
    standard_source(standard)
    for part in (1, 2):
        name = os.path.join(folder, f'text-{part}b.pdf')
        make_pdfa(pikepdf.open(text), part, 'A TrueType page', name)
        written.append(name)
        name = os.path.join(folder, f'interactive-{part}b.pdf')
        make_pdfa(add_interactive(pikepdf.open(text)), part, 'A page with a link, a field and a bookmark', name)
        written.append(name)
        blank = pikepdf.new()
        blank.add_blank_page(page_size=(595, 842))
        name = os.path.join(folder, f'blank-{part}b.pdf')
        make_pdfa(blank, part, 'A blank page', name)
        written.append(name)
    if shutil.which('gs'):
        # Ghostscript's PDF/A definitions, pointed at the installed sRGB profile.
        found = subprocess.run(['sh', '-c', 'ls /usr/share/ghostscript/*/lib/PDFA_def.ps'], capture_output=True,
                               text=True).stdout.split()
        definitions = os.path.join(folder, 'pdfa-def.ps')
        with open(found[0]) as source, open(definitions, 'w') as out:
            for line in source:
                out.write(f'/ICCProfile ({SRGB})\n' if line.startswith('/ICCProfile ') else line)
        for part in (1, 2):
            for kind, source in (('tt', text), ('std', standard)):
                name = os.path.join(folder, f'gs-{kind}-{part}b.pdf')
                ghostscript(part, definitions, source, name)
                written.append(name)
    print(' '.join(written))


main()
