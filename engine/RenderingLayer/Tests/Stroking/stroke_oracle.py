"""Checks stroke regions against the exact stroke (shapely).

Input: a file of JSON lines, one stroke each: the line width w (device
pixels, identity matrix), cap, join, miter limit, dash array and phase, the
subpaths (start point, segments "L" x y / "C" x1 y1 x2 y2 x3 y3, closed flag)
and the region made for it as spans [y, x0, x1). For every stroke: each
pixel whose centre lies in the exact stroke shrunk by 0.35 pixel must be in
the region, and each region pixel must meet the exact stroke grown by 0.35
(0.7 for strokes with curves, see TOL_CURVE_OUTSIDE).

The exact stroke, as the union of its pieces: a rectangle per segment of
every dash (or of the whole subpath), round joins between the chords of a
curve, the caps, and at each corner a bevel and the join the line join
asks for:
the miter wedge for miter joins whose miter ratio
stays within the limit (the ratio test uses |cos| of the turn, as the
stroker does). Curves are cut into 64 chords each. Rows further than the
pen reach beyond the path's rows are cut.
Undashed, a closed subpath of a single line keeps its caps and has no
joins, as the stroker draws it. Prints "ok N" or one line per failing stroke.
"""
import json
import math
import sys

import numpy as np
from shapely import vectorized
from shapely.geometry import LineString, Point, Polygon, box
from shapely.ops import unary_union

CHORDS = 64
TOL = 0.35
# Around curves the stroker strokes the chords of the curve flattened to 0.2
# pixel, and draws a curve's end chords as plain quads unless they are
# shorter than half the pen: the corners of wide pens reach somewhat further
# out than the exact stroke. Nothing of the exact stroke may be missing.
TOL_CURVE_OUTSIDE = 0.7


def bezier(p0, p1, p2, p3, n):
    out = []
    for i in range(1, n + 1):
        t = i / n
        u = 1 - t
        out.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]))
    return out


def flatten(sub, closed):
    """Points of a subpath, whether each is a corner (not inside a curve),
    and the directions in and out of each corner that a curve meets (its
    own tangents, None elsewhere)."""
    pts = [tuple(sub["start"])]
    corner = [True]
    tin, tout = [None], [None]
    curved = False
    for seg in sub["segs"]:
        if seg[0] == "L":
            pts.append((seg[1], seg[2]))
            corner.append(True)
            tin.append(None)
            tout.append(None)
        else:
            curved = True
            p0, p1, p2, p3 = pts[-1], (seg[1], seg[2]), (seg[3], seg[4]), (seg[5], seg[6])
            start = p1 if p1 != p0 else p2
            tout[-1] = (start[0] - p0[0], start[1] - p0[1])
            c = bezier(p0, p1, p2, p3, CHORDS)
            pts += c
            corner += [False] * (len(c) - 1) + [True]
            tin += [None] * len(c)
            tout += [None] * len(c)
            end = p2 if p2 != p3 else p1
            tin[-1] = (p3[0] - end[0], p3[1] - end[1])
    if closed and pts[-1] != pts[0]:
        pts.append(pts[0])
        corner.append(True)
        tin.append(None)
        tout.append(None)
    if closed:
        # The start is a corner between the last segment and the first.
        tout[-1] = tout[0]
        tin[0] = tin[-1]
    return pts, corner, curved, tin, tout


def cut(pts, corner, a, b):
    """The piece of the polyline between arc lengths a and b."""
    out, flags = [], []
    s = 0.0
    for i in range(len(pts) - 1):
        p, q = pts[i], pts[i + 1]
        L = math.hypot(q[0] - p[0], q[1] - p[1])
        if L == 0:
            continue
        t0, t1 = s, s + L
        if t1 >= a and t0 <= b:
            u0 = max(0.0, (a - t0) / L)
            u1 = min(1.0, (b - t0) / L)
            start = (p[0] + (q[0] - p[0]) * u0, p[1] + (q[1] - p[1]) * u0)
            end = (p[0] + (q[0] - p[0]) * u1, p[1] + (q[1] - p[1]) * u1)
            if not out:
                out.append(start)
                flags.append(False)
            if u1 >= 1.0 and t1 < b:
                out.append(q)
                flags.append(corner[i + 1])
            elif end != out[-1]:
                out.append(end)
                flags.append(False)
        s = t1
    return out, flags


def length(pts):
    return sum(math.hypot(pts[i + 1][0] - pts[i][0], pts[i + 1][1] - pts[i][1]) for i in range(len(pts) - 1))


def dash_intervals(total, dash, phase):
    """On intervals of the pattern along [0, total]."""
    e = list(dash)
    if len(e) % 2:
        e = e + e
    period = sum(e)
    pos = -(phase % period)
    i, on = 0, True
    out = []
    while pos < total:
        end = pos + e[i]
        if on and end > 0:
            out.append((max(0.0, pos), min(total, end)))
        pos = end
        i = (i + 1) % len(e)
        on = not on
    return out


def round_wedge(v, da, db, w):
    """A round join: the wedge of the disc between the two offsets on the
    outer side of the turn from direction da to db."""
    la, lb = math.hypot(*da), math.hypot(*db)
    side = 1 if da[0] * db[1] - da[1] * db[0] < 0 else -1
    a0 = math.atan2(da[0] * side, -da[1] * side)
    sweep = math.atan2(db[0] * side, -db[1] * side) - a0
    sweep = (sweep + math.pi) % (2 * math.pi) - math.pi
    arc = [(v[0] + w * math.cos(a0 + sweep * i / 64), v[1] + w * math.sin(a0 + sweep * i / 64)) for i in range(65)]
    return Polygon([v] + arc)


def join_pieces(piece, flags, w, join, ml, closed_ring, tin=None, tout=None):
    """The join shapes at the corners of one piece."""
    shapes = []
    n = len(piece)
    idx = list(range(1, n - 1))
    if closed_ring:
        idx.append(0)
    for k in idx:
        v = piece[k]
        a = piece[k - 1] if k > 0 else piece[n - 2]
        b = piece[k + 1]
        if not (flags[k] or closed_ring and k == 0):
            continue
        da = tin[k] if tin and tin[k] else (v[0] - a[0], v[1] - a[1])
        db = tout[k] if tout and tout[k] else (b[0] - v[0], b[1] - v[1])
        la, lb = math.hypot(*da), math.hypot(*db)
        if la == 0 or lb == 0:
            continue
        cross = da[0] * db[1] - da[1] * db[0]
        side = 1 if cross < 0 else -1
        oa = (-da[1] / la * w * side, da[0] / la * w * side)
        ob = (-db[1] / lb * w * side, db[0] / lb * w * side)
        pa = (v[0] + oa[0], v[1] + oa[1])
        pb = (v[0] + ob[0], v[1] + ob[1])
        if abs(cross) > 1e-12 * la * lb:
            shapes.append(Polygon([v, pa, pb]))
        if join == 1:
            if abs(cross) > 1e-12 * la * lb:
                shapes.append(round_wedge(v, da, db, w))
            else:
                shapes.append(Point(v).buffer(w, resolution=32))
        elif join == 0 and abs(cross) > 1e-12 * la * lb:
            q = 1 - abs((da[0] * db[0] + da[1] * db[1]) / (la * lb))
            if q >= 2e-6 and ml * ml > 2 / q:
                u = ((ob[0] - oa[0]) * db[1] - (ob[1] - oa[1]) * db[0]) / cross
                m = (v[0] + oa[0] + da[0] * u, v[1] + oa[1] + da[1] * u)
                shapes.append(Polygon([v, pa, m, pb]))
    return shapes


def piece_shapes(piece, flags, w, cap):
    """The rectangles of the segments of one piece, round joins where the
    chords of a curve turn, and its caps (none for a ring)."""
    out = []
    n = len(piece)
    dirs = []
    for k in range(n - 1):
        p, q = piece[k], piece[k + 1]
        L = math.hypot(q[0] - p[0], q[1] - p[1])
        if L == 0:
            dirs.append(None)
            continue
        ox, oy = -(q[1] - p[1]) / L * w, (q[0] - p[0]) / L * w
        out.append(Polygon([(p[0] + ox, p[1] + oy), (p[0] - ox, p[1] - oy), (q[0] - ox, q[1] - oy),
                            (q[0] + ox, q[1] + oy)]))
        dirs.append(((q[0] - p[0]) / L, (q[1] - p[1]) / L))
    for k in range(1, n - 1):
        a, b = dirs[k - 1], dirs[k]
        if flags[k] or a is None or b is None:
            continue
        if a[0] * b[0] + a[1] * b[1] < math.cos(0.15) and abs(a[0] * b[1] - a[1] * b[0]) > 1e-12:
            out.append(round_wedge(piece[k], a, b, w))
    if cap and n >= 2:
        ends = [(piece[0], next((d for d in dirs if d), None), -1), (piece[-1], next((d for d in reversed(dirs) if d), None), 1)]
        for p, d, sign in ends:
            if d is None:
                continue
            ux, uy = d[0] * w * sign, d[1] * w * sign
            ox, oy = -d[1] * w, d[0] * w
            square = Polygon([(p[0] + ox, p[1] + oy), (p[0] - ox, p[1] - oy), (p[0] - ox + ux, p[1] - oy + uy),
                              (p[0] + ox + ux, p[1] + oy + uy)])
            # A round cap is the half disc beyond the end.
            out.append(square.intersection(Point(p).buffer(w, resolution=32)) if cap == 1 else square)
    return out


def exact_stroke(case):
    """The exact stroke and the rows of the path the stroker is given (the
    dashes when dashed)."""
    w = case["w"] / 2
    shapes = []
    ys = []
    for sub in case["subpaths"]:
        closed = sub["closed"]
        # Undashed, a closed subpath of one line is stroked as the open
        # line, caps and all.
        if closed and not case["dash"] and len(sub["segs"]) == 1 and sub["segs"][0][0] == "L":
            closed = False
        pts, corner, curved, tin, tout = flatten(sub, closed)
        total = length(pts)
        if total == 0:
            continue
        if case["dash"]:
            ivs = dash_intervals(total, case["dash"], case["phase"])
            pieces = [cut(pts, corner, max(0.0, a), min(total, b)) for a, b in ivs if b > a]
            # A dash that runs into the start of a closed subpath runs on a
            # tenth into the first dash's first segment, so that the corner
            # gets its join; the first dash keeps its own start cap.
            first_on = ivs and ivs[0][0] <= 0 and ivs[0][1] > 0
            if closed and pieces and first_on and ivs[-1][1] >= total - 1e-9:
                a0, a1 = pieces[0][0][0], pieces[0][0][1]
                carry = (a0[0] + (a1[0] - a0[0]) / 10, a0[1] + (a1[1] - a0[1]) / 10)
                last = pieces.pop() if len(pieces) > 1 else (list(pieces[0][0]), list(pieces[0][1]))
                pieces.append((last[0] + [carry], last[1][:-1] + [True, False]))
            rings = [False] * len(pieces)
            tangents = [(None, None)] * len(pieces)
            ys += [p[1] for piece, _ in pieces for p in piece]
        else:
            pieces = [(pts, corner)]
            rings = [closed]
            tangents = [(tin, tout)]
            ys += [sub["start"][1]] + [v for seg in sub["segs"] for v in seg[2::2]]
        for (piece, flags), ring, (ti, to) in zip(pieces, rings, tangents):
            if len(piece) < 2 or length(piece) == 0:
                continue
            shapes += piece_shapes(piece, flags, w, None if ring else case["cap"])
            shapes += join_pieces(piece, flags, w, case["join"], case["ml"], ring, ti, to)
    return (unary_union(shapes) if shapes else Polygon()), ys


def band_of(case, ys):
    """Rows further than the pen reach beyond the path's rows are cut."""
    w = case["w"] / 2
    m = min(case["ml"], 2.0)
    if case["cap"] == 2:
        m = max(m, math.sqrt(2))
    f = w * m
    if not ys:
        return Polygon()
    return box(-1e6, min(ys) - f + 1, 1e6, max(ys) + f - 1)


def check(case):
    ours = set()
    for y, x0, x1 in case["spans"]:
        for x in range(x0, x1):
            ours.add((x, y))
    exact, ys = exact_stroke(case)
    must = exact.intersection(band_of(case, ys)).buffer(-TOL)
    curved = any(seg[0] == "C" for sub in case["subpaths"] for seg in sub["segs"])
    grown = exact.buffer(TOL_CURVE_OUTSIDE if curved else TOL)
    problems = []
    if not must.is_empty:
        bx0, by0, bx1, by1 = must.bounds
        xs = np.arange(math.floor(bx0), math.ceil(bx1) + 1)
        yv = np.arange(math.floor(by0), math.ceil(by1) + 1)
        gx, gy = np.meshgrid(xs, yv)
        inside = vectorized.contains(must, gx + 0.5, gy + 0.5)
        for x, y in zip(gx[inside], gy[inside]):
            if (int(x), int(y)) not in ours:
                problems.append("missing %d %d" % (x, y))
                break
    if ours:
        near = grown.buffer(0.5)
        px = np.array([p[0] for p in ours], dtype=float)
        py = np.array([p[1] for p in ours], dtype=float)
        ok = vectorized.contains(near, px + 0.5, py + 0.5)
        for x, y, good in zip(px, py, ok):
            if not good and not box(x, y, x + 1, y + 1).intersects(grown):
                problems.append("extra %d %d" % (x, y))
                break
    return problems


def main():
    bad = 0
    n = 0
    for line in open(sys.argv[1]):
        case = json.loads(line)
        n += 1
        problems = check(case)
        if problems:
            bad += 1
            print("case %d: %s" % (case["id"], "; ".join(problems)))
    print("ok %d" % n if bad == 0 else "failed %d of %d" % (bad, n))


main()
