#!/usr/bin/python3
"""Our separation plates of smooth paints against Ghostscript's.

  smooth_plates_compare.py DPI PDF OURS_PREFIX INK...

OURS_PREFIX.INK.pgm holds our plate of each ink (255 where there is no
ink). Ghostscript renders the first page of PDF with -sDEVICE=tiffsep at
DPI without anti-aliasing, uncompressed. Shadings and pictures change by a
few levels from pixel to pixel; outlines change by many. A pixel counts as
next to an outline when some plate of either render spans more than 24
levels over its 3 x 3 neighbourhood; those pixels are left out. Prints, per
ink, "INK max_difference share_within_3 kept_share", or "INK error text"."""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gs_plates_compare import ghostscript_plates  # noqa: E402


def steep(plate):
    h, w = plate.shape
    padded = np.pad(plate, 1, mode="edge")
    lo, hi = plate.copy(), plate.copy()
    for dy in range(3):
        for dx in range(3):
            lo = np.minimum(lo, padded[dy:dy + h, dx:dx + w])
            hi = np.maximum(hi, padded[dy:dy + h, dx:dx + w])
    return hi - lo > 24


def main():
    dpi, pdf, prefix, inks = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    theirs, ours = ghostscript_plates(dpi, pdf, prefix, inks)
    edges = None
    for ink in inks:
        if theirs[ink].shape != ours[ink].shape:
            print(ink, "error sizes", theirs[ink].shape, ours[ink].shape)
            return
        e = steep(theirs[ink]) | steep(ours[ink])
        edges = e if edges is None else edges | e
    kept = ~edges
    for ink in inks:
        d = np.abs(theirs[ink] - ours[ink])[kept]
        if d.size == 0:
            print(ink, 0, 1.0, 0.0)
            continue
        print(ink, int(d.max()), float((d <= 3).mean()), float(kept.mean()))


main()
