#!/usr/bin/python3
"""Our screen rows against Ghostscript's separation plates mixed to screen
colours.

  gs_rgb_compare.py DPI PDF OURS.ppm INKS_FILE

INKS_FILE holds one line "NAME r g b opaque" per ink in the converter's
table order, then "highlight r g b" and lines "trap x0 y0 x1 y1" of
rectangles in pixels whose pixel centres are highlighted. Ghostscript
renders the page with -sDEVICE=tiffsep at DPI without anti-aliasing; its
plates are mixed as the screen rows mix inks: white paper, each ink in
table order covering (opaque) or multiplying (transparent) in 32-bit floats,
bytes rounded half away from zero; highlighted pixels take the highlight
colour. A pixel counts as away from an outline when every plate, the
highlight and every channel of ours are constant over its 3 x 3
neighbourhood. Prints
"rgb interior_max_difference share_within_4 interior_share"."""
import sys

import numpy as np

sys.path.insert(0, __import__("os").path.dirname(__import__("os").path.abspath(__file__)))
from gs_plates_compare import flat, plates_of_ghostscript, read_pnm  # noqa: E402

f32 = np.float32


def main():
    dpi, pdf, ours_path, inks_path = sys.argv[1:5]
    ours = read_pnm(ours_path, 3)
    h, w = ours.shape[:2]
    inks, traps, colour = [], np.zeros((h, w), dtype=np.int16), np.zeros(3, np.int16)
    ys, xs = np.mgrid[0:h, 0:w]
    with open(inks_path) as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            if parts[0] == "highlight":
                colour = np.array([int(v) for v in parts[1:4]], np.int16)
            elif parts[0] == "trap":
                x0, y0, x1, y1 = (float(v) for v in parts[1:5])
                inside = (xs + 0.5 >= x0) & (xs + 0.5 < x1) & (ys + 0.5 >= y0) & (ys + 0.5 < y1)
                traps[inside] = 255
            else:
                inks.append((parts[0], np.array([float(v) for v in parts[1:4]], f32), float(parts[4]) == 1.0))
    theirs = plates_of_ghostscript(dpi, pdf, [name for name, _, _ in inks], (h, w))
    acc = np.ones((h, w, 3), dtype=f32)
    for name, rgb, opaque in inks:
        t = ((f32(255) - theirs[name].astype(f32)) / f32(255))[:, :, None]
        if opaque:
            acc = (t * rgb + (f32(1) - t) * acc).astype(f32)
        else:
            acc = ((f32(1) - t + t * rgb) * acc).astype(f32)
    want = np.clip(np.floor(acc.astype(np.float64) * 255.0 + 0.5), 0, 255).astype(np.int16)
    want[traps == 255] = colour
    interior = flat(traps)
    for name in theirs:
        interior &= flat(theirs[name])
    for channel in range(3):
        interior &= flat(ours[:, :, channel])
    d = np.abs(want - ours).max(axis=2)
    inner = int(d[interior].max()) if interior.any() else 0
    print("rgb", inner, float((d <= 4).mean()), float(interior.mean()))


main()
