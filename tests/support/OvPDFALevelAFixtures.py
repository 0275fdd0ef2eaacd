#!/usr/bin/python3
# Writes tagged PDF/A-1a and PDF/A-2a files, and files that each break one
# rule of the "a" levels, into the folder named on the command line. Each
# starts from the TrueType page of OvPDFAFixtures.py (text-1b, text-2b, with
# its link, field and bookmark), says conformance A in its metadata and is
# tagged with pikepdf: the page's content is marked content 0 of a P element
# under a Document and a custom Chapter type that the role map maps to Sect,
# with /Lang en-US in the catalog, a link whose Contents describes it and a
# bookmark. NAME-1a.pdf and NAME-2a.pdf for each NAME:
#   tagged        the well-tagged file
#   unmarked      no MarkInfo
#   marked-false  MarkInfo with Marked false
#   no-tree       MarkInfo but no structure tree
#   unmapped      the Chapter type without a role-map entry
#   circular      Chapter maps to Segment, which maps back to Chapter
#   rows          a table whose rows sit in a TBody: a standard type of PDF
#                 1.5 and later, none of PDF 1.4
#   element-lang  no /Lang anywhere: the P element's text has no language
#   annot-lang    /Lang on the Document element only: the link's Contents
#                 has no language
#   outline-lang  the same, with the bookmark's title
#   bad-lang      the catalog's /Lang is "en_US", no language tag
#   region-lang   the catalog's /Lang is "es-419", whose digits RFC 3066
#                 allows and RFC 1766 does not
#   empty-lang    an empty /Lang on the P element: unknown for ISO 32000-1
#   no-unicode    the TrueType font without its ToUnicode map
#   private-use   the ToUnicode map gives "A" a private use character, which
#                 PDF/A-2a wants covered by an ActualText
#   private-actual  the same, the P element's ActualText giving the text
# The last line printed names the files written.
import os
import sys

import pikepdf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import OvPDFAFixtures as base  # noqa: E402

KINDS = ('tagged', 'unmarked', 'marked-false', 'no-tree', 'unmapped', 'circular', 'rows', 'element-lang',
         'annot-lang', 'outline-lang', 'bad-lang', 'region-lang', 'empty-lang', 'no-unicode', 'private-use',
         'private-actual')


def element(pdf, kind, parent, **more):
    node = pdf.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.StructElem, S=pikepdf.Name('/' + kind), P=parent))
    for key, value in more.items():
        node[pikepdf.Name('/' + key)] = value
    return node


def tag(pdf, kind):
    page = pdf.pages[0]
    content = page.obj.Contents.read_bytes()
    page.obj.Contents = pdf.make_indirect(pikepdf.Stream(pdf, b'/P <</MCID 0>> BDC\n' + content + b'\nEMC\n'))
    page.obj.StructParents = 0
    root = pdf.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.StructTreeRoot))
    document = element(pdf, 'Document', root)
    chapter = element(pdf, 'Chapter', document)
    paragraph = element(pdf, 'P', chapter, Pg=page.obj, K=0)
    chapter.K = pikepdf.Array([paragraph])
    document.K = pikepdf.Array([chapter])
    root.K = document
    root.RoleMap = pikepdf.Dictionary(Chapter=pikepdf.Name.Sect)
    root.ParentTree = pdf.make_indirect(pikepdf.Dictionary(Nums=pikepdf.Array([0, pikepdf.Array([paragraph])])))
    root.ParentTreeNextKey = 1
    pdf.Root.StructTreeRoot = root
    pdf.Root.MarkInfo = pikepdf.Dictionary(Marked=True)
    pdf.Root.Lang = pikepdf.String('en-US')
    link = page.obj.Annots[0]
    link.Contents = pikepdf.String('A link to the example site')
    if kind == 'unmarked':
        del pdf.Root['/MarkInfo']
    elif kind == 'marked-false':
        pdf.Root.MarkInfo.Marked = False
    elif kind == 'no-tree':
        del pdf.Root['/StructTreeRoot']
        del page.obj['/StructParents']
    elif kind == 'unmapped':
        del root['/RoleMap']
    elif kind == 'circular':
        root.RoleMap = pikepdf.Dictionary(Chapter=pikepdf.Name('/Segment'))
        root.RoleMap[pikepdf.Name('/Segment')] = pikepdf.Name.Chapter
    elif kind == 'rows':
        table = element(pdf, 'Table', chapter)
        body = element(pdf, 'TBody', table)
        row = element(pdf, 'TR', body)
        cell = element(pdf, 'TD', row, Alt=pikepdf.String('An empty cell'))
        row.K = pikepdf.Array([cell])
        body.K = pikepdf.Array([row])
        table.K = pikepdf.Array([body])
        chapter.K = pikepdf.Array([paragraph, table])
    elif kind == 'element-lang':
        del pdf.Root['/Lang']
    elif kind in ('annot-lang', 'outline-lang'):
        del pdf.Root['/Lang']
        document.Lang = pikepdf.String('en-US')
        if kind == 'annot-lang':
            del pdf.Root['/Outlines']
        else:
            del link['/Contents']
    elif kind == 'bad-lang':
        pdf.Root.Lang = pikepdf.String('en_US')
    elif kind == 'region-lang':
        pdf.Root.Lang = pikepdf.String('es-419')
    elif kind == 'empty-lang':
        paragraph.Lang = pikepdf.String('')
    elif kind == 'no-unicode':
        for font in page.obj.Resources.Font.as_dict().values():
            if '/ToUnicode' in font:
                del font['/ToUnicode']
    elif kind in ('private-use', 'private-actual'):
        for font in page.obj.Resources.Font.as_dict().values():
            if '/ToUnicode' in font:
                cmap = font.ToUnicode.read_bytes().replace(b'<41> <0041>', b'<41> <E000>')
                font.ToUnicode = pdf.make_indirect(pikepdf.Stream(pdf, cmap))
        if kind == 'private-actual':
            paragraph.ActualText = pikepdf.String('A page drawn with an embedded TrueType subset.')
    return pdf


def conformance_a(path):
    # The shared packet says conformance B; a level-A file says A.
    pdf = pikepdf.open(path, allow_overwriting_input=True)
    packet = pdf.Root.Metadata.read_bytes().replace(b'<pdfaid:conformance>B<', b'<pdfaid:conformance>A<')
    pdf.Root.Metadata.write(packet)
    version = pdf.pdf_version
    pdf.save(path, object_stream_mode=pikepdf.ObjectStreamMode.disable, force_version=version,
             fix_metadata_version=False)


def main():
    folder = sys.argv[1]
    text = os.path.join(folder, 'level-a-source.pdf')
    base.text_source(text)
    written = []
    for version in (1, 2):
        for kind in KINDS:
            name = os.path.join(folder, f'{kind}-{version}a.pdf')
            pdf = tag(base.add_interactive(pikepdf.open(text)), kind)
            base.make_pdfa(pdf, version, 'A tagged TrueType page', name)
            conformance_a(name)
            written.append(name)
    print(' '.join(written))


if __name__ == '__main__':
    main()
