#!/usr/bin/python3
"""Areas of shapes clipped to the square of +-262139, by shapely.

Reads shapes: a line "S" starts one, then elements "M x y", "L x y",
"C x1 y1 x2 y2 x3 y3" and "Z" with coordinates in float.hex form; each shape
is one closed subpath. Curves are flattened finely (4096 pieces each, with
numpy). Writes one line per shape: the area of the shape, then the area of
its intersection with the square.
"""
import sys

import numpy as np
from shapely.geometry import Polygon, box

LIMIT = 262139.0
PIECES = 4096


def flatten(p0, p1, p2, p3):
    t = np.linspace(0.0, 1.0, PIECES + 1)[1:]
    s = 1.0 - t
    w = np.stack([s * s * s, 3 * t * s * s, 3 * t * t * s, t * t * t])
    pts = np.array([p0, p1, p2, p3])
    return (w.T @ pts).tolist()


def area_of(ring, square):
    poly = Polygon(ring)
    if not poly.is_valid:
        poly = poly.buffer(0)
    return poly.area, poly.intersection(square).area


def main():
    square = box(-LIMIT, -LIMIT, LIMIT, LIMIT)
    shapes = []
    ring = None
    for line in sys.stdin:
        f = line.split()
        if not f:
            continue
        if f[0] == "S":
            ring = []
            shapes.append(ring)
            continue
        v = [float.fromhex(x) for x in f[1:]]
        if f[0] in ("M", "L"):
            ring.append((v[0], v[1]))
        elif f[0] == "C":
            ring.extend(flatten(ring[-1], (v[0], v[1]), (v[2], v[3]), (v[4], v[5])))
    out = []
    for ring in shapes:
        whole, inside = area_of(ring, square)
        out.append("%r %r" % (whole, inside))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
