"""Exact Liang-Barsky clipping of segments to closed rectangles.

Each input line is "x y w h ax ay bx by" (integers). Each output line is
"0" for a segment that misses the closed rectangle, or "1 far ax ay bx by"
with the clipped ends as exact fractions "n/d" and far = 1 when the clipped
stretch lies on the right edge (x = x + w) or on the top edge (y = y + h)
alone, where a half-open rectangle may see nothing.
"""
import sys
from fractions import Fraction


def clip(x, y, w, h, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t0, t1 = Fraction(0), Fraction(1)
    for p, q in ((-dx, ax - x), (dx, x + w - ax), (-dy, ay - y), (dy, y + h - ay)):
        if p == 0:
            if q < 0:
                return None
            continue
        t = Fraction(q, p)
        if p < 0:
            if t > t1:
                return None
            t0 = max(t0, t)
        else:
            if t < t0:
                return None
            t1 = min(t1, t)
    return (ax + t0 * dx, ay + t0 * dy, ax + t1 * dx, ay + t1 * dy)


def main():
    out = []
    with open(sys.argv[1]) as cases:
        for line in cases:
            x, y, w, h, ax, ay, bx, by = map(int, line.split())
            r = clip(x, y, w, h, ax, ay, bx, by)
            if r is None:
                out.append("0")
                continue
            far = (r[0] == x + w and r[2] == x + w) or (r[1] == y + h and r[3] == y + h)
            out.append("1 %d %s" % (1 if far else 0, " ".join(str(v) for v in r)))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
