#!/usr/bin/python3
# The words pdftotext finds on a range of pages of PDF files, one a line:
# "word file page xMin yMin xMax yMax rotate" in the page's default user space (the
# media box offset added back, y upwards, the page rotation undone), the file
# by its place among the files named (from 0), the page counted from 0. The
# arguments are the first page and the last (counted from 1; a last page of
# 0 is the file's last), then the files.
#
# pdftotext also reads the appearances of annotations and form fields, which
# are not page content: a word whose middle lies in the rectangle of an
# annotation whose normal appearance shows text (its own text operators or
# those of the forms it draws), or of a text or choice field without an
# appearance or in a form whose fields need new appearances (the reader
# makes them from the fields' values), or of a free text annotation without
# an appearance (made from its contents), is printed as
# "appearance file page xMin yMin xMax yMax rotate" instead.
import re
import subprocess
import sys

import pikepdf


TEXT_OPERATORS = {"Tj", "TJ", "'", '"'}


def shows_text(stream, depth=0):
    """Whether a content stream, or a form it draws, shows text."""
    if depth > 8:
        return False
    try:
        instructions = pikepdf.parse_content_stream(stream)
    except Exception:
        return False
    resources = stream.get("/Resources") if isinstance(stream, pikepdf.Stream) else None
    for operands, operator in instructions:
        name = str(operator)
        if name in TEXT_OPERATORS:
            return True
        if name == "Do" and resources is not None and operands:
            try:
                form = resources.XObject[operands[0]]
                if form.get("/Subtype") == "/Form" and shows_text(form, depth + 1):
                    return True
            except Exception:
                pass
    return False


def inherited(node, key):
    """A page attribute, from the page or the nearest page tree node above it."""
    depth = 0
    while node is not None and depth < 32:
        if key in node:
            return node[key]
        node = node.get("/Parent")
        depth += 1
    return None


def field_type(annotation):
    node, depth = annotation, 0
    while node is not None and depth < 32:
        if "/FT" in node:
            return str(node.FT)
        node = node.get("/Parent")
        depth += 1
    return None


def appearance_rects(pdf, page):
    """The rectangles of the page's annotations whose appearance holds text."""
    rects = []
    # With NeedAppearances the reader makes the fields' appearances anew.
    try:
        remade = bool(pdf.Root.AcroForm.get("/NeedAppearances", False))
    except Exception:
        remade = False
    try:
        annotations = list(page.obj.get("/Annots", []))
    except Exception:
        return rects
    for annotation in annotations:
        try:
            r = [float(v) for v in annotation.Rect]
        except Exception:
            continue
        holds_text = False
        try:
            normal = annotation.get("/AP", {}).get("/N")
            if remade and annotation.get("/Subtype") == "/Widget" and field_type(annotation) in ("/Tx", "/Ch"):
                holds_text = True
            elif isinstance(normal, pikepdf.Stream):
                holds_text = shows_text(normal)
            elif normal is not None:
                state = annotation.get("/AS")
                if state is not None and state in normal:
                    holds_text = shows_text(normal[state])
            elif annotation.get("/Subtype") == "/Widget" and field_type(annotation) in ("/Tx", "/Ch"):
                holds_text = True
            elif annotation.get("/Subtype") == "/FreeText" and annotation.get("/Contents") is not None:
                holds_text = True
        except Exception:
            pass
        if holds_text:
            rects.append((min(r[0], r[2]), min(r[1], r[3]), max(r[0], r[2]), max(r[1], r[3])))
    return rects


def words_of(path, number, first, last):
    try:
        pdf = pikepdf.open(path)
    except Exception:
        return 0
    count = len(pdf.pages) if last == 0 else min(last, len(pdf.pages))
    if count < first:
        return 0
    try:
        html = subprocess.run(["pdftotext", "-q", "-bbox", "-f", str(first), "-l", str(count), path, "-"],
                              capture_output=True, timeout=60).stdout.decode("utf-8", "replace")
    except Exception:
        return 0
    boxes = []
    for p in range(first - 1, count):
        page = pdf.pages[p]
        # Without -cropbox pdftotext lays words out on the media box.
        try:
            media = [float(v) for v in page.mediabox]
        except Exception:
            media = [0, 0, 612, 792]
        box = [min(media[0], media[2]), min(media[1], media[3]), max(media[0], media[2]), max(media[1], media[3])]
        # A media box without area is taken as a letter page.
        if box[2] - box[0] <= 0 or box[3] - box[1] <= 0:
            box = [0, 0, 612, 792]
        try:
            rotate = int(inherited(page.obj, "/Rotate") or 0) % 360
        except Exception:
            rotate = 0
        boxes.append((box, rotate, appearance_rects(pdf, page)))
    page_index = -1
    for line in html.splitlines():
        if "<page " in line:
            page_index += 1
            continue
        m = re.search(r'<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">', line)
        if not m or page_index < 0 or page_index >= len(boxes):
            continue
        x0, y0, x1, y1 = (float(v) for v in m.groups())
        (left, bottom, right, top), rotate, appearances = boxes[page_index]
        w, h = right - left, top - bottom
        corners = []
        for (x, y) in ((x0, y0), (x1, y1)):
            # Displayed (y down) to unrotated default user space.
            if rotate == 0:
                ux, uy = x, h - y
            elif rotate == 90:
                ux, uy = y, x
            elif rotate == 180:
                ux, uy = w - x, y
            else:
                ux, uy = w - y, h - x
            corners.append((ux + left, uy + bottom))
        xs = sorted(c[0] for c in corners)
        ys = sorted(c[1] for c in corners)
        cx, cy = (xs[0] + xs[1]) / 2, (ys[0] + ys[1]) / 2
        inside = any(a[0] - 1 <= cx <= a[2] + 1 and a[1] - 1 <= cy <= a[3] + 1 for a in appearances)
        print("appearance" if inside else "word", number, first - 1 + page_index, xs[0], ys[0], xs[1], ys[1], rotate)
    return 0


def main():
    first, last = int(sys.argv[1]), int(sys.argv[2])
    for number, path in enumerate(sys.argv[3:]):
        words_of(path, number, max(first, 1), last)
    return 0


if __name__ == "__main__":
    sys.exit(main())
