#!/usr/bin/python3
"""Exact values of cubic Bezier operations, for comparison with the
floating-point ones.

Reads lines of twelve hexadecimal floats (float.hex form): the four control
points x0 y0 .. x3 y3, a parameter t and blossom arguments a b c. Writes, per
line, the values below rounded to the nearest double, in float.hex form:
B(t) (2), the blossom at (a, b, c) (2), the control points of the curve
restricted to [a, b] (8), and those of the two halves at 1/2 (16).
Everything is worked out in exact rational arithmetic.
"""
import sys
from fractions import Fraction


def lerp(p, q, t):
    return ((1 - t) * p[0] + t * q[0], (1 - t) * p[1] + t * q[1])


def blossom(pts, a, b, c):
    q = [lerp(pts[i], pts[i + 1], a) for i in range(3)]
    r = [lerp(q[i], q[i + 1], b) for i in range(2)]
    return lerp(r[0], r[1], c)


def point_at(pts, t):
    s = 1 - t
    w = (s * s * s, 3 * t * s * s, 3 * t * t * s, t * t * t)
    return (sum(w[i] * pts[i][0] for i in range(4)), sum(w[i] * pts[i][1] for i in range(4)))


def main():
    out = []
    half = Fraction(1, 2)
    for line in sys.stdin:
        fields = line.split()
        if len(fields) != 12:
            continue
        v = [Fraction(float.fromhex(f)) for f in fields]
        pts = [(v[0], v[1]), (v[2], v[3]), (v[4], v[5]), (v[6], v[7])]
        t, a, b, c = v[8], v[9], v[10], v[11]
        values = []
        values += point_at(pts, t)
        values += blossom(pts, a, b, c)
        for p in (point_at(pts, a), blossom(pts, a, a, b), blossom(pts, a, b, b), point_at(pts, b)):
            values += p
        for lo, hi in ((Fraction(0), half), (half, Fraction(1))):
            for p in (point_at(pts, lo), blossom(pts, lo, lo, hi), blossom(pts, lo, hi, hi), point_at(pts, hi)):
                values += p
        out.append(" ".join(float(x).hex() for x in values))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
