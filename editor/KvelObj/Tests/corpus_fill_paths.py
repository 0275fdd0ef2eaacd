"""The filled paths of the first pages of PDF files, for the compound set
operation tests: each path's subpaths in page space, in thousandths of a
point, curves flattened to within one unit.

Usage: corpus_fill_paths.py PAGES MAXPATHS FILE...
Writes, for each page taken (at most PAGES, each with two filled paths or
more): "page NAME", then per path "path" and one "ring x y x y ..." line
per subpath of three points or more, and "end" after the page's last path.
"""
import math
import sys

import pikepdf

LIMIT = 9000000


def mul(m, n):
    a, b, c, d, e, f = m
    A, B, C, D, E, F = n
    return (a * A + b * C, a * B + b * D, c * A + d * C, c * B + d * D, e * A + f * C + E, e * B + f * D + F)


def apply(m, x, y):
    return (m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5])


def flatten(p0, p1, p2, p3):
    # A cubic's points at a step count that keeps the chords within a
    # quarter unit of the curve (in thousandths of a point).
    spread = max(math.hypot(p0[0] - 2 * p1[0] + p2[0], p0[1] - 2 * p1[1] + p2[1]),
                 math.hypot(p1[0] - 2 * p2[0] + p3[0], p1[1] - 2 * p2[1] + p3[1]))
    n = max(1, min(512, int(math.ceil(math.sqrt(spread * 1000 * 0.75 / 0.25)))))
    out = []
    for i in range(1, n + 1):
        t = i / n
        u = 1 - t
        out.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]))
    return out


def page_paths(page, max_paths):
    paths = []
    ctm = (1, 0, 0, 1, 0, 0)
    stack = []
    subpaths = []
    current = None
    for operands, op in pikepdf.parse_content_stream(page):
        op = str(op)
        try:
            v = [float(x) for x in operands]
        except (TypeError, ValueError):
            v = []
        if op == "q":
            stack.append(ctm)
        elif op == "Q":
            ctm = stack.pop() if stack else ctm
        elif op == "cm" and len(v) == 6:
            ctm = mul(tuple(v), ctm)
        elif op == "m" and len(v) == 2:
            current = [apply(ctm, *v)]
            subpaths.append(current)
        elif op == "l" and len(v) == 2 and current is not None:
            current.append(apply(ctm, *v))
        elif op in ("c", "v", "y") and current is not None:
            p0 = current[-1]
            if op == "c" and len(v) == 6:
                p1, p2, p3 = apply(ctm, v[0], v[1]), apply(ctm, v[2], v[3]), apply(ctm, v[4], v[5])
            elif op == "v" and len(v) == 4:
                p1, p2, p3 = p0, apply(ctm, v[0], v[1]), apply(ctm, v[2], v[3])
            elif op == "y" and len(v) == 4:
                p1, p2, p3 = apply(ctm, v[0], v[1]), apply(ctm, v[2], v[3]), apply(ctm, v[2], v[3])
            else:
                continue
            current.extend(flatten(p0, p1, p2, p3))
        elif op == "re" and len(v) == 4:
            x, y, w, h = v
            current = [apply(ctm, x, y), apply(ctm, x + w, y), apply(ctm, x + w, y + h), apply(ctm, x, y + h)]
            subpaths.append(current)
        elif op in ("f", "F", "f*", "B", "B*", "b", "b*", "S", "s", "n"):
            if op not in ("S", "s", "n"):
                rings = []
                for s in subpaths:
                    ring = [(int(round(x * 1000)), int(round(y * 1000))) for x, y in s]
                    if len(ring) >= 3 and all(abs(x) < LIMIT and abs(y) < LIMIT for x, y in ring):
                        rings.append(ring)
                if rings and len(paths) < max_paths:
                    paths.append(rings)
            subpaths = []
            current = None
    return paths


def main():
    pages, max_paths = int(sys.argv[1]), int(sys.argv[2])
    taken = 0
    for name in sys.argv[3:]:
        if taken >= pages:
            break
        try:
            with pikepdf.open(name) as pdf:
                if len(pdf.pages) == 0:
                    continue
                paths = page_paths(pdf.pages[0], max_paths)
        except Exception:
            continue
        if len(paths) < 2:
            continue
        taken += 1
        print("page", name)
        for rings in paths:
            print("path")
            for ring in rings:
                print("ring", " ".join("%d %d" % p for p in ring))
        print("end")


if __name__ == "__main__":
    main()
