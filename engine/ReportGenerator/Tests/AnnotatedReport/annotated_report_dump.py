"""What an annotated report holds, one fact per line, read by pikepdf.

  OCGs <names>            the catalog's optional-content groups in order
  ON <names> / OFF <names>
  RB <names>              one line per radio-button group
  P<n> <what>             per page (from 1), per annotation of the report
                          ("ZQRN:AnnotatedReport" subtype): "item <group>",
                          "ocmd <groups>", "group <group>", "none"
  B<depth> <title> | F=<flags> C=<colour> Count=<n> M=<marker> A=<action>
                          the outline, depth first

Actions: "goto <page> /XYZ <left> <top> <zoom> next show <on-group>" or "show <group>" or
"uri <address>". Group names are shortened: "ZQRN:AnnotatedReport_" is
left out, so the empty group reads "EmptyOCG".
"""
import sys

import pikepdf

PREFIX = 'ZQRN:AnnotatedReport_'


def name(group):
    text = str(group.get('/Name', '?'))
    return text[len(PREFIX):] if text.startswith(PREFIX) else text


def names(array):
    return ' '.join(name(g) for g in array)


def number(value):
    try:
        return '%g' % float(value)
    except (TypeError, ValueError):
        return 'null'


def action_text(pdf, action):
    if action is None:
        return '-'
    kind = str(action.S)
    if kind == '/GoTo':
        dest = action.D
        page = [p.objgen for p in pdf.pages].index(dest[0].objgen) + 1
        text = 'goto %d %s' % (page, ' '.join([str(dest[1])] + [number(v) for v in list(dest)[2:]]))
        nxt = action.get('/Next')
        if nxt is not None:
            text += ' next ' + ('show ' + name(nxt.State[1]) if str(nxt.S) == '/SetOCGState' else str(nxt.S))
        return text
    if kind == '/SetOCGState':
        return 'show %s %s' % (str(action.State[0]), name(action.State[1]))
    if kind == '/URI':
        return 'uri ' + str(action.URI)
    return kind


def outline(pdf, item, depth, out):
    while item is not None:
        colour = item.get('/C')
        fields = [
            'F=%s' % (int(item.F) if '/F' in item else '-'),
            'C=%s' % (' '.join('%g' % float(c) for c in colour) if colour is not None else '-'),
            'Count=%s' % (int(item.Count) if '/Count' in item else '-'),
            'M=%s' % (str(item.get('/ZQRN:AnnotatedReport', '-'))),
            'A=%s' % action_text(pdf, item.get('/A')),
        ]
        out.append('B%d %s | %s' % (depth, str(item.Title), ' '.join(fields)))
        outline(pdf, item.get('/First'), depth + 1, out)
        item = item.get('/Next')


def main():
    out = []
    with pikepdf.open(sys.argv[1]) as pdf:
        props = pdf.Root.get('/OCProperties')
        if props is not None:
            out.append('OCGs ' + names(props.OCGs))
            d = props.D
            out.append('ON ' + names(d.get('/ON', [])))
            out.append('OFF ' + names(d.get('/OFF', [])))
            for group in d.get('/RBGroups', []):
                out.append('RB ' + names(group))
        for n, page in enumerate(pdf.pages, 1):
            for annot in page.get('/Annots', []):
                if str(annot.get('/Subtype')) != '/ZQRN:AnnotatedReport':
                    continue
                oc = annot.get('/OC')
                if oc is None:
                    what = 'none'
                elif str(oc.Type) == '/OCMD':
                    what = 'ocmd ' + names(oc.OCGs)
                else:
                    what = 'group ' + name(oc)
                out.append('P%d %s' % (n, what))
        root = pdf.Root.get('/Outlines')
        if root is not None:
            out.append('Outlines Count=%s' % (int(root.Count) if '/Count' in root else '-'))
            outline(pdf, root.get('/First'), 0, out)
    print('\n'.join(out))


main()
