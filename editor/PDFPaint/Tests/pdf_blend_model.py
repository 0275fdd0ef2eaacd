#!/usr/bin/env python3
"""A model of the PDF blend modes (ISO 32000-2, 11.3.5) applied to ink values.

The blend functions are those of the standard, on additive values. An ink
value x stands for the additive value 1 - x: the model complements the
inputs, blends, and complements the result. The compositing rule is the
standard's, Cr = (1 - r) Cb + r ((1 - ab) Cs + ab B(Cb, Cs)), with r the
source's share of the result alpha and ab the backdrop alpha; a source ink
below 0 is not painted and stands for ab * Cb. For CMYK the non-separable
modes take black from the backdrop (Hue, Saturation, Color) or the source
(Luminosity); inks after the four process inks are blended as Normal.

Usage:
  pdf_blend_model.py double IN OUT
      IN: one line per case, "mode share ab s0 .. s(n-1) b0 .. b(n-1)";
      OUT: one line per case, the n results.
  pdf_blend_model.py grid8 OUT share ab
      OUT: little-endian doubles [mode][s][b] for the separable modes in
      SEPARABLE order: 255 times the model's result for one ink with the
      source s / 255 over the backdrop b / 255.
"""
import sys

import numpy as np

SEPARABLE = ["Normal", "Darken", "Lighten", "Multiply", "Screen", "Overlay", "ColorDodge", "ColorBurn",
             "HardLight", "SoftLight", "Difference", "Exclusion"]
NON_SEPARABLE = ["Hue", "Saturation", "Color", "Luminosity"]


def soft_light_d(x):
    return np.where(x <= 0.25, ((16 * x - 12) * x + 4) * x, np.sqrt(np.maximum(x, 0)))


def multiply(cb, cs):
    return cb * cs


def screen(cb, cs):
    return cb + cs - cb * cs


def hard_light(cb, cs):
    return np.where(cs <= 0.5, multiply(cb, 2 * cs), screen(cb, 2 * cs - 1))


def separable(mode, cb, cs):
    """B(cb, cs) of the standard, additive values."""
    with np.errstate(divide="ignore", invalid="ignore"):
        if mode == "Normal":
            return cs
        if mode == "Multiply":
            return multiply(cb, cs)
        if mode == "Screen":
            return screen(cb, cs)
        if mode == "Overlay":
            return hard_light(cs, cb)
        if mode == "Darken":
            return np.minimum(cb, cs)
        if mode == "Lighten":
            return np.maximum(cb, cs)
        if mode == "ColorDodge":
            return np.where(cb == 0, 0.0, np.where(cb >= 1 - cs, 1.0, cb / (1 - cs)))
        if mode == "ColorBurn":
            return np.where(cb == 1, 1.0, np.where(1 - cb >= cs, 0.0, 1 - (1 - cb) / cs))
        if mode == "HardLight":
            return hard_light(cb, cs)
        if mode == "SoftLight":
            return np.where(cs <= 0.5, cb - (1 - 2 * cs) * cb * (1 - cb),
                            cb + (2 * cs - 1) * (soft_light_d(cb) - cb))
        if mode == "Difference":
            return np.abs(cb - cs)
        if mode == "Exclusion":
            return cb + cs - 2 * cb * cs
    raise ValueError(mode)


def lum(c):
    return 0.3 * c[..., 0] + 0.59 * c[..., 1] + 0.11 * c[..., 2]


def clip_color(c):
    c = c.copy()
    l = lum(c)[..., None]
    n = c.min(axis=-1, keepdims=True)
    x = c.max(axis=-1, keepdims=True)
    with np.errstate(divide="ignore", invalid="ignore"):
        low = np.where(n < 0, l + (c - l) * l / (l - n), c)
        c = np.where((n < 0) & (l != n), low, c)
        high = l + (c - l) * (1 - l) / (x - l)
        c = np.where((x > 1) & (x != l), high, c)
    return c


def set_lum(c, l):
    return clip_color(c + (l - lum(c))[..., None])


def sat(c):
    return c.max(axis=-1) - c.min(axis=-1)


def set_sat(c, s):
    out = np.zeros_like(c)
    order = np.argsort(c, axis=-1, kind="stable")
    rows = np.arange(c.shape[0])
    lo, mid, hi = order[:, 0], order[:, 1], order[:, 2]
    cmin, cmid, cmax = c[rows, lo], c[rows, mid], c[rows, hi]
    with np.errstate(divide="ignore", invalid="ignore"):
        spread = cmax > cmin
        out[rows, mid] = np.where(spread, (cmid - cmin) * s / (cmax - cmin), 0.0)
        out[rows, hi] = np.where(spread, s, 0.0)
    return out


def non_separable(mode, cb, cs):
    """B(cb, cs) on additive RGB rows."""
    if mode == "Hue":
        return set_lum(set_sat(cs, sat(cb)), lum(cb))
    if mode == "Saturation":
        return set_lum(set_sat(cb, sat(cs)), lum(cb))
    if mode == "Color":
        return set_lum(cs, lum(cb))
    if mode == "Luminosity":
        return set_lum(cb, lum(cs))
    raise ValueError(mode)


def composite(ink_b, ink_s, ink_blend, share, ab):
    return (1 - share) * ink_b + share * ((1 - ab) * ink_s + ab * ink_blend)


def blend_rows(mode, share, ab, s, b):
    """Ink results of rows of cases that share one mode."""
    share = share[:, None]
    ab = ab[:, None]
    s = np.where(s < 0, ab * b, s)
    if mode in SEPARABLE:
        ink_blend = 1 - separable(mode, 1 - b, 1 - s)
        if mode in ("Difference", "Exclusion"):
            ink_blend[:, 4:] = s[:, 4:]
        return composite(b, s, ink_blend, share, ab)
    s = np.clip(s, 0, 1)
    b = np.clip(b, 0, 1)
    ink_blend = s.copy()
    ink_blend[:, :3] = 1 - non_separable(mode, 1 - b[:, :3], 1 - s[:, :3])
    ink_blend[:, 3] = s[:, 3] if mode == "Luminosity" else b[:, 3]
    return composite(b, s, ink_blend, share, ab)


def run_double(inp, out):
    rows = [line.split() for line in open(inp) if line.strip()]
    results = [None] * len(rows)
    by_mode = {}
    for index, row in enumerate(rows):
        by_mode.setdefault(row[0], []).append(index)
    for mode, indices in by_mode.items():
        data = np.array([[float(v) for v in rows[i][1:]] for i in indices])
        n = (data.shape[1] - 2) // 2
        values = blend_rows(mode, data[:, 0], data[:, 1], data[:, 2:2 + n], data[:, 2 + n:])
        for i, v in zip(indices, values):
            results[i] = v
    with open(out, "w") as f:
        for v in results:
            f.write(" ".join(repr(float(x)) for x in v) + "\n")


def run_grid8(out, share, ab):
    level = np.arange(256, dtype=np.float64) / 255
    s, b = np.meshgrid(level, level, indexing="ij")
    planes = []
    for mode in SEPARABLE:
        s_ink = s.reshape(-1, 1)
        b_ink = b.reshape(-1, 1)
        ink_blend = 1 - separable(mode, 1 - b_ink, 1 - s_ink)
        planes.append(255 * composite(b_ink, s_ink, ink_blend, share, ab).reshape(256, 256))
    np.array(planes, dtype="<f8").tofile(out)


def main(argv):
    if len(argv) == 4 and argv[1] == "double":
        run_double(argv[2], argv[3])
    elif len(argv) == 5 and argv[1] == "grid8":
        run_grid8(argv[2], float(argv[3]), float(argv[4]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
