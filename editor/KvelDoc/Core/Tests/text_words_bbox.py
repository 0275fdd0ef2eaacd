#!/usr/bin/python3
# The words pdftotext finds on the first pages of PDF files, one a line:
# "file page xMin yMin xMax yMax rotate" in the page's default user space (the crop box
# offset added back, y upwards, the page rotation undone).
import re
import subprocess
import sys

import pikepdf


def words_of(path, pages):
    try:
        pdf = pikepdf.open(path)
    except Exception:
        return 0
    count = min(pages, len(pdf.pages))
    if count == 0:
        return 0
    try:
        html = subprocess.run(["pdftotext", "-q", "-bbox", "-f", "1", "-l", str(count), path, "-"],
                              capture_output=True, timeout=60).stdout.decode("utf-8", "replace")
    except Exception:
        return 0
    boxes = []
    for p in range(count):
        page = pdf.pages[p]
        try:
            crop = [float(v) for v in page.obj.get("/CropBox", page.mediabox)]
            media = [float(v) for v in page.mediabox]
        except Exception:
            crop = media = [0, 0, 612, 792]
        # Poppler intersects the crop box with the media box.
        box = [max(min(crop[0], crop[2]), min(media[0], media[2])), max(min(crop[1], crop[3]), min(media[1], media[3])),
               min(max(crop[0], crop[2]), max(media[0], media[2])), min(max(crop[1], crop[3]), max(media[1], media[3]))]
        rotate = int(page.obj.get("/Rotate", 0)) % 360
        boxes.append((box, rotate))
    page_index = -1
    for line in html.splitlines():
        if "<page " in line:
            page_index += 1
            continue
        m = re.search(r'<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">', line)
        if not m or page_index < 0 or page_index >= count:
            continue
        x0, y0, x1, y1 = (float(v) for v in m.groups())
        (left, bottom, right, top), rotate = boxes[page_index]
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
        print(path, page_index, xs[0], ys[0], xs[1], ys[1], rotate)
    return 0


def main():
    pages = int(sys.argv[1])
    for path in sys.argv[2:]:
        words_of(path, pages)
    return 0


if __name__ == "__main__":
    sys.exit(main())
