"""Offset oracle: for each case, the symmetric-difference area between the
engine's raw outline (resolved by the non-zero rule) and Shapely's buffer of
the input polygon, measured on a fine sample grid.

Input lines: "case <mode> <distance> <tolerance>", "in <n> x y ...", then
"out <k>" and k lines "c <n> x y ...". Output: one line per case,
"<symmetric difference area> <grid cell area>".
"""
import sys

import numpy as np
from shapely.geometry import Polygon


def winding(rings, xs, ys):
    w = np.zeros(xs.shape, dtype=np.int64)
    for ring in rings:
        r = np.asarray(ring, dtype=float)
        a = r
        b = np.roll(r, -1, axis=0)
        for (ax, ay), (bx, by) in zip(a, b):
            cross = (ax - xs) * (by - ys) - (ay - ys) * (bx - xs)
            up = (ay <= ys) & (by > ys) & (cross > 0)
            down = (ay > ys) & (by <= ys) & (cross < 0)
            w += up.astype(np.int64) - down.astype(np.int64)
    return w


def rings_of(geom):
    polys = [geom] if geom.geom_type == "Polygon" else list(getattr(geom, "geoms", []))
    rings = []
    for p in polys:
        if p.is_empty:
            continue
        rings.append(list(p.exterior.coords)[:-1])
        rings.extend(list(i.coords)[:-1] for i in p.interiors)
    return rings


def main():
    lines = open(sys.argv[1]).read().split("\n")
    i = 0
    out = []
    while i < len(lines):
        if not lines[i].startswith("case"):
            i += 1
            continue
        _, mode, d, t = lines[i].split()
        mode, d, t = int(mode), float(d), float(t)
        v = [float(x) for x in lines[i + 1].split()[2:]]
        poly = list(zip(v[0::2], v[1::2]))
        k = int(lines[i + 2].split()[1])
        contours = []
        for j in range(k):
            c = [float(x) for x in lines[i + 3 + j].split()[2:]]
            contours.append(list(zip(c[0::2], c[1::2])))
        i += 3 + k
        shape = Polygon(poly)
        grow = shape.buffer(d, resolution=64)
        shrink = shape.buffer(-d, resolution=64)
        expected = {3: grow, 4: shrink, 0: grow.difference(shrink)}[mode]
        minx, miny, maxx, maxy = grow.bounds
        n = 300
        xs, ys = np.meshgrid(np.linspace(minx - 1, maxx + 1, n), np.linspace(miny - 1, maxy + 1, n))
        cell = ((maxx - minx + 2) / (n - 1)) * ((maxy - miny + 2) / (n - 1))
        mine = winding(contours, xs, ys) != 0
        theirs = (winding(rings_of(expected), xs, ys) % 2) != 0
        out.append("%.6f %.6f" % (np.count_nonzero(mine != theirs) * cell, cell))
    print("\n".join(out))


main()
