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
#   rich-1b.pdf, rich-2b.pdf    the TrueType page with the metadata that
#                               office and imaging programs write: creators,
#                               description, keywords, rights, history
#   cmyk-1b.pdf, cmyk-2b.pdf    a page painted in DeviceCMYK under a CMYK
#                               output intent
#   alpha-2b.pdf                a half-transparent fill (PDF/A-2 allows it)
#   linearized-1b.pdf           the TrueType page linearized by qpdf, the
#                               identifier in both trailers
#   streams-2b.pdf              the rich page with object and
#                               cross-reference streams (PDF/A-2 allows them)
#   gs-tt-1b.pdf, gs-tt-2b.pdf  the TrueType page converted by Ghostscript's
#                               PDF/A writer
#   gs-std-1b.pdf, gs-std-2b.pdf  a page of two standard fonts, embedded by
#                               Ghostscript as Type 1 subsets
#   office-1a.pdf, office-2b.pdf  a short text exported by LibreOffice as
#                               PDF/A-1a (tagged) and PDF/A-2b
#   ocr-2b.pdf                  a scanned page made searchable by OCRmyPDF:
#                               its recognised text is invisible (3 Tr)
# The files of a program that is missing are left out. The last line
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
CMYK = '/usr/share/color/icc/ghostscript/default_cmyk.icc'
TRUETYPE = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'
WHEN = datetime.datetime(2026, 1, 2, 3, 4, 5)


RICH = '''
<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/">
<dc:creator><rdf:Seq><rdf:li>Ann Writer</rdf:li></rdf:Seq></dc:creator>
<dc:description><rdf:Alt><rdf:li xml:lang="x-default">What the page shows</rdf:li></rdf:Alt></dc:description>
<dc:subject><rdf:Bag><rdf:li>fixture</rdf:li><rdf:li>metadata</rdf:li></rdf:Bag></dc:subject>
<dc:rights><rdf:Alt><rdf:li xml:lang="x-default">Free to use</rdf:li></rdf:Alt></dc:rights>
<dc:language><rdf:Bag><rdf:li>en</rdf:li></rdf:Bag></dc:language>
</rdf:Description>
<rdf:Description rdf:about="" xmlns:pdf="http://ns.adobe.com/pdf/1.3/">
<pdf:Keywords>fixture, metadata</pdf:Keywords>
</rdf:Description>
<rdf:Description rdf:about="" xmlns:xmpRights="http://ns.adobe.com/xap/1.0/rights/">
<xmpRights:Marked>True</xmpRights:Marked>
<xmpRights:Owner><rdf:Bag><rdf:li>Ann Writer</rdf:li></rdf:Bag></xmpRights:Owner>
</rdf:Description>
<rdf:Description rdf:about="" xmlns:xmpMM="http://ns.adobe.com/xap/1.0/mm/"
  xmlns:stEvt="http://ns.adobe.com/xap/1.0/sType/ResourceEvent#">
<xmpMM:DocumentID>uuid:6b1f6f0e-1c1e-4d6a-9a59-2f1d0c1b7a01</xmpMM:DocumentID>
<xmpMM:InstanceID>uuid:0d7e3f7c-5b0a-4a3e-8a65-9b8e1f4a2c02</xmpMM:InstanceID>
<xmpMM:VersionID>1</xmpMM:VersionID>
<xmpMM:History><rdf:Seq><rdf:li rdf:parseType="Resource"><stEvt:action>created</stEvt:action>
<stEvt:instanceID>uuid:0d7e3f7c-5b0a-4a3e-8a65-9b8e1f4a2c02</stEvt:instanceID>
<stEvt:when>2026-01-02T03:04:05+00:00</stEvt:when><stEvt:softwareAgent>fixture</stEvt:softwareAgent>
</rdf:li></rdf:Seq></xmpMM:History>
</rdf:Description>'''


def packet(part, title, rich=False):
    when = WHEN.strftime('%Y-%m-%dT%H:%M:%S+00:00')
    more = RICH if rich else ''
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
</rdf:Description>{more}
</rdf:RDF>
</x:xmpmeta>
<?xpacket end="w"?>'''.encode('utf-8')


def make_pdfa(pdf, part, title, out, rich=False, profile_file=SRGB, components=3):
    date = WHEN.strftime("D:%Y%m%d%H%M%S+00'00'")
    info = pikepdf.Dictionary(
        Title=pikepdf.String(title), Creator=pikepdf.String('fixture'), Producer=pikepdf.String('fixture'),
        CreationDate=pikepdf.String(date), ModDate=pikepdf.String(date))
    if rich:
        info.Author = pikepdf.String('Ann Writer')
        info.Subject = pikepdf.String('What the page shows')
        info.Keywords = pikepdf.String('fixture, metadata')
    pdf.docinfo = pdf.make_indirect(info)
    metadata = pikepdf.Stream(pdf, packet(part, title, rich))
    metadata.Type = pikepdf.Name.Metadata
    metadata.Subtype = pikepdf.Name.XML
    pdf.Root.Metadata = pdf.make_indirect(metadata)
    profile = pikepdf.Stream(pdf, open(profile_file, 'rb').read())
    profile.N = components
    condition = 'sRGB IEC61966-2.1' if components == 3 else 'A CMYK printing condition'
    intent = pikepdf.Dictionary(Type=pikepdf.Name.OutputIntent, S=pikepdf.Name.GTS_PDFA1,
                                OutputConditionIdentifier=pikepdf.String(condition),
                                Info=pikepdf.String(condition),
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


def painted(content, resources=None):
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(595, 842))
    page = pdf.pages[0]
    page.obj.Contents = pdf.make_indirect(pikepdf.Stream(pdf, content))
    if resources is not None:
        page.obj.Resources = resources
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
        name = os.path.join(folder, f'rich-{part}b.pdf')
        make_pdfa(pikepdf.open(text), part, 'A page with rich metadata', name, rich=True)
        written.append(name)
        name = os.path.join(folder, f'cmyk-{part}b.pdf')
        make_pdfa(painted(b'0.1 0.8 0.3 0 k 72 600 200 100 re f 0 0 0 1 K 2 w 72 550 m 400 550 l S'), part,
                  'A page in CMYK', name, profile_file=CMYK, components=4)
        written.append(name)
        if part == 2:
            name = os.path.join(folder, 'alpha-2b.pdf')
            half = pikepdf.Dictionary(ExtGState=pikepdf.Dictionary(GS1=pikepdf.Dictionary(
                Type=pikepdf.Name.ExtGState, ca=0.5, CA=0.5)))
            make_pdfa(painted(b'1 0 0 rg 72 600 200 100 re f /GS1 gs 0 0 1 rg 150 650 200 100 re f', half), part,
                      'A half-transparent fill', name)
            written.append(name)
        blank = pikepdf.new()
        blank.add_blank_page(page_size=(595, 842))
        name = os.path.join(folder, f'blank-{part}b.pdf')
        make_pdfa(blank, part, 'A blank page', name)
        written.append(name)
    if shutil.which('qpdf'):
        # PDF/A wants an end of line before every endstream, which qpdf
        # writes only when asked.
        name = os.path.join(folder, 'linearized-1b.pdf')
        subprocess.run(['qpdf', '--linearize', '--newline-before-endstream', os.path.join(folder, 'text-1b.pdf'),
                        name], check=True)
        written.append(name)
        name = os.path.join(folder, 'streams-2b.pdf')
        subprocess.run(['qpdf', '--object-streams=generate', '--newline-before-endstream',
                        os.path.join(folder, 'rich-2b.pdf'), name], check=True)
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
    if shutil.which('soffice'):
        text = os.path.join(folder, 'office.txt')
        with open(text, 'w') as out:
            out.write('A short text\n\nWith a second paragraph, an ellipsis \u2026 and a euro sign \u20ac.\n')
        for value, name in (('1', 'office-1a.pdf'), ('2', 'office-2b.pdf')):
            made = os.path.join(folder, 'office' + value)
            export = 'pdf:writer_pdf_Export:{"SelectPdfVersion":{"type":"long","value":"' + value + '"}}'
            subprocess.run(['soffice', '-env:UserInstallation=file://' + os.path.join(folder, 'office-profile'),
                            '--headless', '--convert-to', export, '--outdir', made, text], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
            os.rename(os.path.join(made, 'office.pdf'), os.path.join(folder, name))
            written.append(os.path.join(folder, name))
    if shutil.which('ocrmypdf') and shutil.which('tesseract'):
        from PIL import Image, ImageDraw, ImageFont
        scan = Image.new('L', (1240, 1754), 255)
        draw = ImageDraw.Draw(scan)
        font = ImageFont.truetype(TRUETYPE, 48)
        for line, words in enumerate(('A scanned page of text', 'made searchable', 'by recognition')):
            draw.text((100, 150 + line * 90), words, font=font, fill=0)
        image = os.path.join(folder, 'scan.pdf')
        scan.save(image, resolution=150)
        name = os.path.join(folder, 'ocr-2b.pdf')
        subprocess.run(['ocrmypdf', '-q', '--output-type', 'pdfa-2', image, name], check=True, timeout=300)
        written.append(name)
    print(' '.join(written))


if __name__ == '__main__':
    main()
