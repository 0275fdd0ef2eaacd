"""Checks the navigation of an annotated report through qpdf's JSON.

For every report bookmark (marker /Bookmark) whose action goes to a page:
the destination is [page /XYZ left top null] with the page's MediaBox
left and top; its /Next is SetOCGState [/ON g] with g listed in OCGs, in
OFF and in the report's radio group (the last of RBGroups); the page has
an overlay annotation bound to g; every page without such an overlay has
one whose OCMD lists g. Prints "checked <n> bookmarks <m> groups" or the
first fault (exit 1).

Usage: annotated_report_qpdf_check.py FILE
"""
import json
import subprocess
import sys


def main():
    data = json.loads(subprocess.run(['qpdf', '--json=2', sys.argv[1]], check=True,
                                     capture_output=True).stdout)
    objects = data['qpdf'][1]

    def get(value):
        if isinstance(value, str) and value.endswith(' R'):
            entry = objects.get('obj:' + value, {})
            return entry.get('value', entry.get('stream', {}).get('dict'))
        return value

    def ref_of(value):
        return value if isinstance(value, str) and value.endswith(' R') else None

    def fail(text):
        print(text)
        sys.exit(1)

    trailer = objects['trailer']['value']
    catalog = get(trailer['/Root'])
    pages = [p['object'] for p in data['pages']]
    d = get(get(catalog['/OCProperties'])['/D'])
    ocgs = get(get(catalog['/OCProperties'])['/OCGs'])
    off = get(d['/OFF'])
    radio = get(get(d['/RBGroups'])[-1])

    # Per page: the groups its overlays are bound to, and the groups its
    # overlays' memberships list.
    bound = []
    listed = []
    for page in pages:
        b, l = set(), set()
        for annot in get(get(page).get('/Annots', [])) or []:
            annot = get(annot)
            if annot.get('/Subtype') != '/ZQRN:AnnotatedReport':
                continue
            oc = annot.get('/OC')
            if oc is None:
                continue
            target = get(oc)
            if target.get('/Type') == '/OCMD':
                l.update(get(target['/OCGs']))
            else:
                b.add(oc)
        bound.append(b)
        listed.append(l)

    count = 0
    groups = set()

    def walk(ref):
        nonlocal count
        while ref is not None:
            item = get(ref)
            action = get(item.get('/A')) if '/A' in item else None
            if item.get('/ZQRN:AnnotatedReport') == '/Bookmark' and action and action.get('/S') == '/GoTo':
                dest = get(action['/D'])
                if len(dest) != 5 or dest[1] != '/XYZ' or dest[4] is not None:
                    fail('destination %r' % dest)
                if dest[0] not in pages:
                    fail('destination page %r' % dest[0])
                index = pages.index(dest[0])
                media = get(get(dest[0]).get('/MediaBox'))
                if media is not None and (dest[2] != media[0] or dest[3] != media[3]):
                    fail('corner %r of %r' % (dest, media))
                nxt = get(action['/Next'])
                state = get(nxt['/State'])
                if nxt.get('/S') != '/SetOCGState' or len(state) != 2 or state[0] != '/ON':
                    fail('next %r' % nxt)
                g = state[1]
                if g not in ocgs or g not in off or g not in radio:
                    fail('group %s not listed' % g)
                if g not in bound[index]:
                    fail('no highlight of %s on page %d' % (g, index + 1))
                for other in range(len(pages)):
                    if g not in bound[other] and g not in listed[other]:
                        fail('page %d does not dim for %s' % (other + 1, g))
                count += 1
                groups.add(g)
            walk(item.get('/First'))
            ref = item.get('/Next')

    walk(get(catalog['/Outlines']).get('/First'))
    print('checked %d bookmarks %d groups' % (count, len(groups)))


main()
