#!/usr/bin/python3
"""Pixel-rule oracle for the scan converter's tests.

  scan_oracle.py check FILE
      FILE holds shapes and the regions the converter made for them:
        S kind tolerance        a shape; kind 0-3 fills, 5 pixel centres
        M x y | L x y | C x1 y1 x2 y2 x3 y3 | Z
        R y x0 x1 [x0 x1 ...]   the region's runs of row y
        E                       end of the shape
      For fills every pixel whose centre lies inside the shape (shrunk by
      the tolerance) must be in the region, and every pixel of the region
      must meet the closed shape (grown by the tolerance). For kind 5 the
      region must be the pixels whose centres lie inside, centres within
      the tolerance of the boundary aside. Prints one line per failing
      shape and "N passed, M failed" last; exits 1 on a failure.

  scan_oracle.py glyphs PDF COUNT OUT
      Writes the outlines of COUNT glyphs of the embedded TrueType fonts
      of PDF, in device pixels at 8 to 200 pixels per em, as shapes of
      kind 0 without regions.
"""
import io
import math
import random
import sys

import numpy as np
from shapely import vectorized
from shapely.geometry import LineString, MultiLineString, Point, Polygon, box
from shapely.ops import polygonize, unary_union
from shapely.prepared import prep


def flatten(elements, pieces=64):
    """Rings of points: curves cut into many chords."""
    rings, ring, current, start = [], [], (0.0, 0.0), (0.0, 0.0)
    for e in elements:
        if e[0] == "M":
            if len(ring) > 1:
                rings.append(ring)
            current = start = (e[1], e[2])
            ring = [current]
        elif e[0] == "L":
            current = (e[1], e[2])
            ring.append(current)
        elif e[0] == "C":
            p0 = np.array(current)
            c1, c2, p3 = np.array(e[1:3]), np.array(e[3:5]), np.array(e[5:7])
            t = np.linspace(0, 1, pieces + 1)[1:, None]
            pts = ((1 - t) ** 3) * p0 + 3 * ((1 - t) ** 2) * t * c1 + 3 * (1 - t) * t * t * c2 + t ** 3 * p3
            ring.extend(map(tuple, pts))
            current = tuple(p3)
        elif e[0] == "Z":
            if len(ring) > 1:
                rings.append(ring)
            ring = [start]
            current = start
    if len(ring) > 1:
        rings.append(ring)
    return rings


def winding(rings, xs, ys):
    """Winding numbers of the points (arrays) around the closed rings."""
    w = np.zeros(len(xs), dtype=np.int64)
    for ring in rings:
        pts = np.array(ring + [ring[0]])
        for (x0, y0), (x1, y1) in zip(pts[:-1], pts[1:]):
            if y0 == y1:
                continue
            up = (y0 <= ys) & (ys < y1)
            down = (y1 <= ys) & (ys < y0)
            cross = (x1 - x0) * (ys - y0) - (xs - x0) * (y1 - y0)
            w += np.where(up & (cross > 0), 1, 0)
            w -= np.where(down & (cross < 0), 1, 0)
    return w


def inside_rule(w, kind):
    return (w % 2 == 1) if kind in (1, 3) else (w != 0)


def filled_shape(rings, kind):
    lines = [LineString(r + [r[0]]) for r in rings if len(r) > 1]
    noded = unary_union(lines)
    faces = list(polygonize(noded))
    if not faces:
        return Polygon()
    reps = [f.representative_point() for f in faces]
    w = winding(rings, np.array([p.x for p in reps]), np.array([p.y for p in reps]))
    keep = [f for f, inside in zip(faces, inside_rule(w, kind)) if inside]
    return unary_union(keep) if keep else Polygon()


def check_shape(kind, tol, elements, rows):
    rings = flatten(elements)
    allx = [p[0] for r in rings for p in r]
    ally = [p[1] for r in rings for p in r]
    if not allx:
        return "no points" if rows else None
    bx0, bx1 = math.floor(min(allx)) - 2, math.ceil(max(allx)) + 2
    by0, by1 = math.floor(min(ally)) - 2, math.ceil(max(ally)) + 2
    grid = np.zeros((by1 - by0, bx1 - bx0), dtype=bool)
    for y, runs in rows.items():
        for x0, x1 in zip(runs[0::2], runs[1::2]):
            if x1 <= x0:
                return "run [%d,%d) of row %d is empty" % (x0, x1, y)
            if not (by0 <= y < by1 and bx0 <= x0 and x1 <= bx1):
                return "run [%d,%d) of row %d lies far from the shape" % (x0, x1, y)
            grid[y - by0, x0 - bx0:x1 - bx0] = True
    gx, gy = np.meshgrid(np.arange(bx0, bx1), np.arange(by0, by1))
    gx, gy = gx.ravel(), gy.ravel()
    cx, cy = gx + 0.5, gy + 0.5
    member = grid.ravel()
    shape = filled_shape(rings, kind)
    if kind == 5:
        inside = inside_rule(winding(rings, cx, cy), 0)
        wrong = np.nonzero(inside != member)[0]
        if len(wrong):
            boundary = MultiLineString([r + [r[0]] for r in rings])
            far = [i for i in wrong if boundary.distance(Point(cx[i], cy[i])) > tol]
            if len(far):
                i = far[0]
                return "pixel (%d,%d) centre %s, region %s (%d such)" % (
                    gx[i], gy[i], "inside" if inside[i] else "outside", "has it" if member[i] else "lacks it",
                    len(far))
        return None
    shrunk = shape.buffer(-tol) if not shape.is_empty else shape
    need = vectorized.contains(shrunk, cx, cy) if not shrunk.is_empty else np.zeros(len(cx), dtype=bool)
    missing = np.nonzero(need & ~member)[0]
    if len(missing):
        i = missing[0]
        return "pixel (%d,%d) has its centre inside but is not in the region (%d such)" % (gx[i], gy[i], len(missing))
    grown = prep(shape.buffer(tol))
    inside = vectorized.contains(shape, cx, cy) if not shape.is_empty else np.zeros(len(cx), dtype=bool)
    extra = np.nonzero(member & ~inside)[0]
    if len(extra):
        bad = [i for i in extra if not grown.intersects(box(gx[i], gy[i], gx[i] + 1, gy[i] + 1))]
        if len(bad):
            i = bad[0]
            return "pixel (%d,%d) of the region does not meet the shape (%d such)" % (gx[i], gy[i], len(bad))
    return None


def check(path):
    passed = failed = 0
    with open(path) as f:
        kind = tol = None
        elements, rows = [], {}
        for line in f:
            t = line.split()
            if not t:
                continue
            if t[0] == "S":
                kind, tol, elements, rows = int(t[1]), float(t[2]), [], {}
            elif t[0] in "MLC":
                elements.append([t[0]] + [float(v) for v in t[1:]])
            elif t[0] == "Z":
                elements.append(["Z"])
            elif t[0] == "R":
                rows[int(t[1])] = [int(v) for v in t[2:]]
            elif t[0] == "E":
                problem = check_shape(kind, tol, elements, rows)
                if problem:
                    failed += 1
                    print("shape %d (kind %d): %s" % (passed + failed, kind, problem))
                else:
                    passed += 1
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


def glyphs(pdf_path, count, out_path):
    import pikepdf
    from fontTools.pens.basePen import BasePen
    from fontTools.ttLib import TTFont

    fonts = []
    with pikepdf.open(pdf_path) as pdf:
        for obj in pdf.objects:
            if isinstance(obj, pikepdf.Dictionary) and obj.get("/Type") == "/FontDescriptor" and "/FontFile2" in obj:
                fonts.append(TTFont(io.BytesIO(obj["/FontFile2"].read_bytes())))
    glyph_list = []
    for font in fonts:
        glyph_set = font.getGlyphSet()
        glyph_list += [(glyph_set, font["head"].unitsPerEm, n) for n in font.getGlyphOrder() if n in glyph_set]
    rng = random.Random(20261229)

    class Pen(BasePen):
        def __init__(self, glyph_set, transform):
            super().__init__(glyph_set)
            self.t, self.out = transform, []

        def _moveTo(self, p):
            self.out.append("M %.9g %.9g" % self.t(p))

        def _lineTo(self, p):
            self.out.append("L %.9g %.9g" % self.t(p))

        def _curveToOne(self, p1, p2, p3):
            self.out.append("C %.9g %.9g %.9g %.9g %.9g %.9g" % (self.t(p1) + self.t(p2) + self.t(p3)))

        def _qCurveToOne(self, p1, p2):
            p0 = self._getCurrentPoint()
            c1 = (p0[0] + 2 / 3 * (p1[0] - p0[0]), p0[1] + 2 / 3 * (p1[1] - p0[1]))
            c2 = (p2[0] + 2 / 3 * (p1[0] - p2[0]), p2[1] + 2 / 3 * (p1[1] - p2[1]))
            self._curveToOne(c1, c2, p2)

        def _closePath(self):
            self.out.append("Z")

    written = 0
    with open(out_path, "w") as out:
        for glyph_set, upem, name in glyph_list:
            if written == count:
                break
            ppem = 8 * (25 ** (written / max(count - 1, 1)))  # 8 to 200
            scale = ppem / upem
            ox, oy = rng.uniform(10, 11), rng.uniform(10, 11) + ppem
            pen = Pen(glyph_set, lambda p: (ox + p[0] * scale, oy - p[1] * scale))
            glyph_set[name].draw(pen)
            if not pen.out:
                continue
            out.write("S 0 0.2\n" + "\n".join(pen.out) + "\nE\n")
            written += 1
    print("%d glyphs written" % written)
    return 0 if written == count else 1


if __name__ == "__main__":
    if sys.argv[1] == "check":
        sys.exit(check(sys.argv[2]))
    if sys.argv[1] == "glyphs":
        sys.exit(glyphs(sys.argv[2], int(sys.argv[3]), sys.argv[4]))
    sys.exit(2)
