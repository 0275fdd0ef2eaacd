#!/usr/bin/env python3
"""A model of ISO 32000-2's group compositing (11.3.7, 11.4.8) on ink values.

Each object of a group has a colour (one value per ink, below 0 for an ink it
does not paint), a shape f and an alpha a (shape and opacity together). The
result of compositing an object over the group's current backdrop Cb, alpha
ab is the standard's
    ar = ab + a - ab a,   Cr = (1 - a/ar) Cb + (a/ar) ((1 - ab) Cs + ab B(Cb, Cs))
with the blend function B of pdf_blend_model.py (ar = 0 leaves Cb). The
group's own values accumulate as
    shape       f_i = f_(i-1) + f - f_(i-1) f
    group alpha non-knockout: g_i = g_(i-1) + a - g_(i-1) a
                knockout:     g_i = min(1, (1 - f) g_(i-1) + a)
    alpha       a_i = g_i + a0 - g_i a0     (a0 the initial backdrop's alpha)
and the result of a non-isolated group, the initial backdrop C0 removed, is
    C = Cn + (Cn - C0) (a0 / gn - a0), clamped to [0, 1].

Usage: pdf_group_model.py IN OUT
  IN, one case per line:
    mix MODE KNOCKOUT N S(N) B(N) a f g ab fb gb a0
        one object over a backdrop that holds shape fb, alpha ab, group
        alpha gb; out: N colours, shape, alpha, group alpha.
    stack N a0 C0(N) K  then K times: MODE a f S(N)
        a non-knockout group over the initial backdrop C0 of alpha a0 (0 for
        an isolated group); out: N colours, shape, alpha, group alpha, then N
        colours with the backdrop removed (the group's colours when a0 = 0).
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pdf_blend_model import NON_SEPARABLE, SEPARABLE, blend_rows  # noqa: E402

MODES = {0: "Normal", 1: "Normal", 2: "Darken", 3: "Lighten", 4: "Multiply", 5: "Screen", 6: "Overlay",
         7: "ColorDodge", 8: "ColorBurn", 9: "HardLight", 10: "SoftLight", 11: "Difference", 12: "Exclusion",
         13: "Hue", 14: "Saturation", 15: "Color", 16: "Luminosity"}
assert set(MODES.values()) == set(SEPARABLE) | set(NON_SEPARABLE)


def union(x, y):
    return x + y - x * y


def composite(mode, s, b, a, ab):
    ar = union(a, ab)
    if ar <= 0:
        return b.copy()
    return blend_rows(MODES[mode], np.array([a / ar]), np.array([ab]), s[None, :], b[None, :])[0]


def mix(fields):
    mode, knockout, n = int(fields[0]), int(fields[1]), int(fields[2])
    s = np.array(fields[3:3 + n], dtype=float)
    b = np.array(fields[3 + n:3 + 2 * n], dtype=float)
    a, f, g, ab, fb, gb, a0 = (float(v) for v in fields[3 + 2 * n:10 + 2 * n])
    del g  # the object's own group alpha takes no part
    colour = composite(mode, s, b, a, ab)
    group = min(1.0, (1 - f) * gb + a) if knockout else union(gb, a)
    return list(colour) + [union(f, fb), union(group, a0), group]


def stack(fields):
    n = int(fields[0])
    a0 = float(fields[1])
    c0 = np.array(fields[2:2 + n], dtype=float)
    k = int(fields[2 + n])
    colour, shape, group, alpha = c0.copy(), 0.0, 0.0, a0
    at = 3 + n
    for _ in range(k):
        mode, a, f = int(fields[at]), float(fields[at + 1]), float(fields[at + 2])
        s = np.array(fields[at + 3:at + 3 + n], dtype=float)
        at += 3 + n
        colour = composite(mode, s, colour, a, alpha)
        shape, group = union(shape, f), union(group, a)
        alpha = union(group, a0)
    removed = colour if a0 == 0 or group >= 1 else np.clip(colour + (colour - c0) * (a0 / group - a0), 0, 1)
    return list(colour) + [shape, alpha, group] + list(removed)


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    with open(argv[1]) as inp, open(argv[2], "w") as out:
        for line in inp:
            fields = line.split()
            if not fields:
                continue
            values = mix(fields[1:]) if fields[0] == "mix" else stack(fields[1:])
            out.write(" ".join(repr(float(v)) for v in values) + "\n")


if __name__ == "__main__":
    main(sys.argv)
