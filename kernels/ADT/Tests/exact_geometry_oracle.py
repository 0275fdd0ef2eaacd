"""Exact answers for the kernel's segment predicates, with fractions.

Reads lines "op args..." (integers) and prints one answer line each:
  orient ax ay bx by px py          -> sign of (P - A) x (B - A)
  intersect ax ay bx by cx cy dx dy -> "0", "-1" or "1 x y" (x, y reduced)
  contains ax ay bx by px py        -> 0 or 1
  param ax ay bx by px py           -> the projection parameter "n/d"
  ray ax ay bx by cx cy dx dy       -> "0", "-1" or "1 t" (t reduced)
  box ax ay bx by x0 x1 y0 y1       -> 0 or 1
  turn x1 y1 x2 y2 x3 y3 x4 y4      -> sign of (P2 - P4) x (P3 - P1)
  sweep sx sy sdx sdy tx ty tdx tdy px py side
                                    -> order of S and T on the line y = py
"""
import sys
from fractions import Fraction as F


def sign(v):
    return (v > 0) - (v < 0)


def cross(ux, uy, vx, vy):
    return ux * vy - uy * vx


def on_segment(ax, ay, bx, by, px, py):
    if cross(px - ax, py - ay, bx - ax, by - ay) != 0:
        return False
    return min(ax, bx) <= px <= max(ax, bx) and min(ay, by) <= py <= max(ay, by)


def intersect(ax, ay, bx, by, cx, cy, dx, dy):
    # The set of common points of the two closed segments.
    if (ax, ay) == (bx, by):
        return '1 %s %s' % (F(ax), F(ay)) if on_segment(cx, cy, dx, dy, ax, ay) else '0'
    if (cx, cy) == (dx, dy):
        return '1 %s %s' % (F(cx), F(cy)) if on_segment(ax, ay, bx, by, cx, cy) else '0'
    f = cross(bx - ax, by - ay, dx - cx, dy - cy)
    if f != 0:
        s = F(cross(cx - ax, cy - ay, dx - cx, dy - cy), f)
        u = F(cross(cx - ax, cy - ay, bx - ax, by - ay), f)
        if 0 <= s <= 1 and 0 <= u <= 1:
            return '1 %s %s' % (ax + s * (bx - ax), ay + s * (by - ay))
        return '0'
    if cross(cx - ax, cy - ay, bx - ax, by - ay) != 0:
        return '0'
    # Collinear: the overlap along the line's parameter.
    def t(px, py):
        den = (bx - ax) ** 2 + (by - ay) ** 2
        return F((px - ax) * (bx - ax) + (py - ay) * (by - ay), den)
    lo = max(0, min(t(cx, cy), t(dx, dy)))
    hi = min(1, max(t(cx, cy), t(dx, dy)))
    if lo > hi:
        return '0'
    if lo < hi:
        return '-1'
    return '1 %s %s' % (ax + lo * (bx - ax), ay + lo * (by - ay))


def ray(ax, ay, bx, by, cx, cy, dx, dy):
    d1x, d1y, d2x, d2y = bx - ax, by - ay, dx - cx, dy - cy
    f = cross(d1x, d1y, d2x, d2y)
    e = cross(cx - ax, cy - ay, d2x, d2y)
    if f == 0:
        return '-1' if e == 0 else '0'
    t = F(e, f)
    u = F(cross(cx - ax, cy - ay, d1x, d1y), f)
    return '1 %s' % t if 0 <= t <= 1 and u > 0 else '0'


def box(ax, ay, bx, by, x0, x1, y0, y1):
    # Liang-Barsky with exact fractions.
    lo, hi = F(0), F(1)
    for p, q in ((-(bx - ax), ax - x0), (bx - ax, x1 - ax), (-(by - ay), ay - y0), (by - ay, y1 - ay)):
        if p == 0:
            if q < 0:
                return 0
            continue
        r = F(q, p)
        if p < 0:
            lo = max(lo, r)
        else:
            hi = min(hi, r)
    return 1 if lo <= hi else 0


def sweep(sx, sy, sdx, sdy, tx, ty, tdx, tdy, px, py, side):
    # Apart in x: the one to the left comes first.
    if max(tx, tx + tdx) < min(sx, sx + sdx):
        return 1
    if min(tx, tx + tdx) > max(sx, sx + sdx):
        return -1

    def x_at(x, y, dx, dy):
        if dy == 0:
            return F(px)
        if dx == 0:
            return F(x)
        return x + F((py - y) * dx, dy)
    xs, xt = x_at(sx, sy, sdx, sdy), x_at(tx, ty, tdx, tdy)
    if xs != xt:
        return -1 if xs < xt else 1
    g = sign(xs - px)
    if side == 0 and g == 0:
        return 0
    # Inverse slopes dx/dy; a horizontal segment has none.
    s_flat, t_flat = sdy == 0 and sdx != 0, tdy == 0 and tdx != 0
    r = sign(sdx * tdy - tdx * sdy)
    if not (sdy != 0 and tdy != 0 and (sdy > 0) == (tdy > 0)):
        r = -r
    if r == 0:
        return 0
    if g < 0 or (side > 0 and g == 0):
        return 1 if s_flat else (-1 if t_flat else r)
    return -1 if s_flat else (1 if t_flat else -r)


def main():
    out = []
    for line in open(sys.argv[1]):
        op, *a = line.split()
        a = [int(v) for v in a]
        if op == 'orient':
            ax, ay, bx, by, px, py = a
            out.append(str(sign(cross(px - ax, py - ay, bx - ax, by - ay))))
        elif op == 'intersect':
            out.append(intersect(*a))
        elif op == 'contains':
            out.append(str(int(on_segment(*a))))
        elif op == 'param':
            ax, ay, bx, by, px, py = a
            dx, dy = bx - ax, by - ay
            if dx == 0 and dy == 0:
                out.append('0')
            else:
                out.append(str(F((px - ax) * dx + (py - ay) * dy, dx * dx + dy * dy)))
        elif op == 'ray':
            out.append(ray(*a))
        elif op == 'box':
            out.append(str(box(*a)))
        elif op == 'turn':
            x1, y1, x2, y2, x3, y3, x4, y4 = a
            out.append(str(sign(cross(x2 - x4, y2 - y4, x3 - x1, y3 - y1))))
        elif op == 'sweep':
            out.append(str(sweep(*a)))
    print('\n'.join(out))


main()
