"""Checks an annotated report against the file it was made of, one verdict
per line ("ok <what>" or "FAIL <what>"); the exit status is 1 when any
check failed.

  annotated_check.py ORIGINAL REPORT LISTING [options]

Always: qpdf --check passes (or warns only where the original warns);
pdftoppm -r 60 draws every page; "EditDocumentLength" is a whole number;
the stamp's first 16 numbers are the MD5 digest of the report without the
stamp's 95 bytes and the last eight its length, low byte first; the
categories of the bookmark tree count the listing's items.

  --cut      the report cut at "EditDocumentLength" is the original
  --annots   each hole of an annotation item's highlight is the Rect of an
             annotation of its page grown by 5, and each annotation's is one
  --images   each hole of an image item's highlight is the box of an image
             of its page (pdfminer) grown by 5
  --render   with the first item's group switched on, the page of its
             highlight draws as the original inside its holes and tinted
             outside them (and the notes)
"""
import hashlib
import os
import re
import subprocess
import sys
import tempfile

import pikepdf

TOLERANCE = 0.02
failures = 0


def verdict(ok, text):
    global failures
    if not ok:
        failures += 1
    print(('ok ' if ok else 'FAIL ') + text)


def grown(box, d=5.0):
    return (box[0] - d, box[1] - d, box[2] + d, box[3] + d)


def same_box(a, b):
    return all(abs(x - y) <= TOLERANCE for x, y in zip(a, b))


def rect_of(array):
    v = [float(x) for x in array]
    return (min(v[0], v[2]), min(v[1], v[3]), max(v[0], v[2]), max(v[1], v[3]))


def listing_counts(path):
    counts = {}
    with open(path, encoding='utf-8') as f:
        lines = f.read().splitlines()
    for line in lines[2:]:
        fields = line.split('\t')
        if len(fields) == 5:
            counts[fields[0]] = counts.get(fields[0], 0) + 1
    return counts


KINDS = [('critical failure', 'failures'), ('non-critical failure', 'failures'), ('error', 'error'),
         ('warning', 'warning'), ('fix', 'fix')]


def outline_items(pdf):
    """(title, group, children) of the report's bookmarks, depth first."""
    out = []

    def walk(item, depth, parent):
        while item is not None:
            title = str(item.get('/Title', ''))
            action = item.get('/A')
            group = None
            if action is not None and action.get('/Next') is not None:
                nxt = action.Next
                if str(nxt.get('/S')) == '/SetOCGState':
                    group = nxt.State[1].objgen
            out.append((depth, title, group, parent))
            first = item.get('/First')
            if first is not None:
                walk(first, depth + 1, title)
            item = item.get('/Next')

    outlines = pdf.Root.get('/Outlines')
    if outlines is not None and outlines.get('/First') is not None:
        walk(outlines.First, 0, None)
    return out


def check_bookmarks(pdf, listing):
    items = outline_items(pdf)
    counted = {}
    for depth, title, group, parent in items:
        if depth != 1:
            continue
        m = re.match(r'^(\d+) (critical failure|non-critical failure|error|warning|fix)(s|es)?$', title)
        if not m:
            continue
        kind = dict(KINDS)[m.group(2)]
        counted[kind] = counted.get(kind, 0) + int(m.group(1))
        children = sum(1 for d, t, g, p in items if d == 2 and p == title)
        verdict(children == int(m.group(1)), 'bookmark node "%s" has %d items' % (title, children))
    listed = listing_counts(listing)
    want = {'error': listed.get('error', 0), 'warning': listed.get('warning', 0) + listed.get('sign-off', 0),
            'fix': listed.get('fix', 0),
            'failures': listed.get('failure', 0) + listed.get('anticipated failure', 0)}
    for kind in ('error', 'warning', 'fix', 'failures'):
        verdict(counted.get(kind, 0) == want[kind],
                'bookmarks count %d %s, the listing %d' % (counted.get(kind, 0), kind, want[kind]))


def item_groups(pdf):
    """group objgen -> the item bookmark's title."""
    groups = {}
    for depth, title, group, parent in outline_items(pdf):
        if group is not None and depth == 2:
            groups[group] = title
    return groups


def subpaths(stream_bytes):
    """The subpaths of a content stream as lists of points."""
    paths, current, numbers = [], [], []
    for token in re.findall(rb'[-+]?\d*\.?\d+|[A-Za-z*]+', stream_bytes):
        if re.match(rb'^[-+]?\d*\.?\d+$', token):
            numbers.append(float(token))
            continue
        op = token.decode()
        if op == 're' and len(numbers) >= 4:
            x, y, w, h = numbers[-4:]
            paths.append([(x, y), (x + w, y), (x + w, y + h), (x, y + h)])
        elif op == 'm' and len(numbers) >= 2:
            if current:
                paths.append(current)
            current = [tuple(numbers[-2:])]
        elif op == 'l' and len(numbers) >= 2:
            current.append(tuple(numbers[-2:]))
        elif op in ('h', 'f', 'f*', 'W', 'n', 'B', 'b', 'S') and current:
            paths.append(current)
            current = []
        numbers = []
    if current:
        paths.append(current)
    return paths


def box_of(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return (min(xs), min(ys), max(xs), max(ys))


def highlights(pdf):
    """(page index, group objgen, holes) of each item highlight."""
    out = []
    groups = item_groups(pdf)
    for index, page in enumerate(pdf.pages):
        for annot in page.get('/Annots', []):
            if str(annot.get('/Subtype')) != '/ZQRN:AnnotatedReport':
                continue
            oc = annot.get('/OC')
            if oc is None or oc.objgen not in groups:
                continue
            rect = rect_of(annot.Rect)
            data = annot.AP.N.read_bytes()
            holes = []
            for path in subpaths(data):
                box = box_of(path)
                if same_box(box, rect):
                    continue
                if not any(same_box(box, h) for h in holes):
                    holes.append(box)
            out.append((index, oc.objgen, holes, groups[oc.objgen]))
    return out


def check_annotation_holes(pdf, original):
    found = 0
    for index, group, holes, title in highlights(pdf):
        if 'annotation' not in title.lower():
            continue
        page = original.pages[index]
        boxes = [grown(rect_of(a.Rect)) for a in page.get('/Annots', []) if a.get('/Rect') is not None]
        for hole in holes:
            found += 1
            verdict(any(same_box(hole, b) for b in boxes),
                    'page %d: hole %s of "%s" is an annotation Rect grown by 5' % (index + 1, fmt(hole), title))
    # The kinds of annotation the run reports ("Document contains Line
    # annotation(s)"); form fields, for one, are not among them.
    reported = set()
    for depth, title, group, parent in outline_items(pdf):
        m = re.match(r'^Document contains (\w+) annotation', title)
        if m and depth == 2:
            reported.add('/' + m.group(1))
    verdict(found > 0 or not reported, 'annotation items have %d holes' % found)
    all_holes = [h for i, g, hs, t in highlights(pdf) for h in hs]
    for index, page in enumerate(original.pages):
        for a in page.get('/Annots', []):
            if a.get('/Rect') is None or str(a.get('/Subtype')) not in reported:
                continue
            box = grown(rect_of(a.Rect))
            verdict(any(same_box(box, h) for h in all_holes),
                    'page %d: the %s annotation has its hole %s' % (index + 1, a.get('/Subtype'), fmt(box)))


def image_boxes(path):
    from pdfminer.high_level import extract_pages
    from pdfminer.layout import LTFigure, LTImage
    boxes = {}

    def walk(item, out):
        if isinstance(item, LTImage):
            out.append((item.x0, item.y0, item.x1, item.y1))
        if hasattr(item, '__iter__'):
            for child in item:
                walk(child, out)

    for index, layout in enumerate(extract_pages(path)):
        found = []
        walk(layout, found)
        boxes[index] = found
    return boxes


def check_image_holes(pdf, original_path):
    boxes = image_boxes(original_path)
    found = 0
    for index, group, holes, title in highlights(pdf):
        if 'image' not in title.lower():
            continue
        for hole in holes:
            found += 1
            ok = any(all(abs(x - y) <= 0.05 for x, y in zip(hole, grown(b))) for b in boxes.get(index, []))
            verdict(ok, 'page %d: hole %s of "%s" is an image box grown by 5 (images %s)' %
                    (index + 1, fmt(hole), title, [fmt(b) for b in boxes.get(index, [])]))
    verdict(found > 0, 'image items have %d holes' % found)


def fmt(box):
    return '[%s]' % ' '.join('%.2f' % v for v in box)


def draw(path, page, folder, name):
    base = os.path.join(folder, name)
    subprocess.run(['pdftoppm', '-r', '60', '-f', str(page + 1), '-l', str(page + 1), '-singlefile', path, base],
                   check=True, capture_output=True)
    with open(base + '.ppm', 'rb') as f:
        data = f.read()
    parts = data.split(maxsplit=4)
    width, height = int(parts[1]), int(parts[2])
    pixels = parts[4]
    return width, height, pixels


def check_render(pdf, report_path, original_path, folder):
    found = [h for h in highlights(pdf) if h[2]]
    if not found:
        verdict(False, 'an item highlight with holes to draw')
        return
    index, group, holes, title = found[0]
    config = pdf.Root.OCProperties.D
    groups = list(pdf.Root.OCProperties.OCGs)
    config.ON = pikepdf.Array([g for g in groups if g.objgen == group])
    config.OFF = pikepdf.Array([g for g in groups if g.objgen != group])
    switched = os.path.join(folder, 'switched.pdf')
    pdf.save(switched)
    w, h, shown = draw(switched, index, folder, 'switched')
    w2, h2, plain = draw(original_path, index, folder, 'plain')
    verdict((w, h) == (w2, h2), 'page %d draws at the size of the original' % (index + 1))
    page = pdf.pages[index]
    box = [float(v) for v in page.MediaBox]
    scale = 60.0 / 72.0
    notes = [rect_of(a.Rect) for a in page.get('/Annots', []) if str(a.get('/Subtype')) in ('/Text', '/Popup')]

    def pixel(data, x, y):
        px = int((x - box[0]) * scale)
        py = int((box[3] - y) * scale)
        if not (0 <= px < w and 0 <= py < h):
            return None
        at = 3 * (py * w + px)
        return data[at:at + 3]

    def inside(b, x, y, margin):
        return b[0] + margin <= x <= b[2] - margin and b[1] + margin <= y <= b[3] - margin

    same_in = differ_out = total_in = total_out = 0
    step = 4.0
    y = box[1] + 2
    while y < box[3] - 2:
        x = box[0] + 2
        while x < box[2] - 2:
            a, b = pixel(shown, x, y), pixel(plain, x, y)
            if a is not None:
                if any(inside(hb, x, y, 3) for hb in holes):
                    total_in += 1
                    same_in += a == b
                elif not any(inside(hb, x, y, -3) for hb in holes) and not any(inside(n, x, y, -3) for n in notes):
                    total_out += 1
                    differ_out += a != b
            x += step
        y += step
    verdict(total_in > 0 and same_in == total_in,
            'page %d, "%s": %d of %d pixels inside the holes draw as the original' %
            (index + 1, title, same_in, total_in))
    verdict(total_out > 0 and differ_out == total_out,
            'page %d: %d of %d pixels outside the holes are tinted' % (index + 1, differ_out, total_out))


def main():
    original_path, report_path, listing = sys.argv[1:4]
    options = set(sys.argv[4:])
    with tempfile.TemporaryDirectory() as folder:
        check = subprocess.run(['qpdf', '--check', report_path], capture_output=True, text=True)
        before = subprocess.run(['qpdf', '--check', original_path], capture_output=True, text=True)
        verdict(check.returncode == 0 or (check.returncode == 3 and before.returncode == 3),
                'qpdf --check gives %d (the original %d)' % (check.returncode, before.returncode))
        pdf = pikepdf.open(report_path)
        drawn = subprocess.run(['pdftoppm', '-r', '60', report_path, os.path.join(folder, 'page')],
                               capture_output=True)
        pages = len([n for n in os.listdir(folder) if n.startswith('page')])
        verdict(drawn.returncode == 0 and pages == len(pdf.pages),
                'pdftoppm -r 60 draws %d of %d pages' % (pages, len(pdf.pages)))
        for n in os.listdir(folder):
            os.unlink(os.path.join(folder, n))
        data = open(report_path, 'rb').read()
        record = pdf.Root['/ZQRN:Palvenne'].AnnotatedReport
        length = record.EditDocumentLength
        verdict(float(length) == int(length) and 0 < int(length) < len(data),
                'EditDocumentLength %s is a byte count inside the report' % length)
        if '--cut' in options:
            verdict(data[:int(length)] == open(original_path, 'rb').read(),
                    'the report cut at %d bytes is the original' % int(length))
        stamp = [int(v) for v in record.AnnotatedReportStamp]
        text = ' '.join('%3d' % v for v in stamp).encode()
        at = data.rfind(text)
        verdict(len(stamp) == 24 and len(text) == 95 and at > 0, 'the stamp text is in the file at %d' % at)
        if at > 0:
            digest = hashlib.md5(data[:at] + data[at + 95:]).digest()
            verdict(list(digest) == stamp[:16], 'the stamp holds the MD5 digest of the report without it')
            verdict(list(len(data).to_bytes(8, 'little')) == stamp[16:], 'the stamp ends with the length')
        check_bookmarks(pdf, listing)
        original = pikepdf.open(original_path)
        if '--annots' in options:
            check_annotation_holes(pdf, original)
        if '--images' in options:
            check_image_holes(pdf, original_path)
        if '--render' in options:
            check_render(pdf, report_path, original_path, folder)
    sys.exit(1 if failures else 0)


if __name__ == '__main__':
    main()
