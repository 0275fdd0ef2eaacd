"""Checks that a spot colour's ink moved onto one process plate.

GmPlateMove.py BEFORE AFTER SPOT PLATE

BEFORE and AFTER are folders in which Ghostscript's tiffsep device wrote
one page as "p.tif" with a "p(NAME).tif" per plate. Where the spot plate
of BEFORE carries ink, the PLATE of AFTER must carry the same ink; elsewhere
PLATE keeps its own ink, and the other process plates stay as they were.

Prints "moved=D others=D spot=N plate=N": the largest difference of a
sample (0 to 255) on PLATE and on the other process plates, and the
number of pixels inked on the spot plate before and on PLATE after.
Prints "error WHY" when a plate is missing or the sizes differ.
"""
import os
import sys

from PIL import Image

PROCESS = ["Cyan", "Magenta", "Yellow", "Black"]


def plate(folder, name):
    path = os.path.join(folder, "p(%s).tif" % name)
    if not os.path.exists(path):
        return None
    # tiffsep writes 255 for no ink; these are ink amounts.
    return [255 - value for value in Image.open(path).convert("L").getdata()]


def main():
    before, after, spot, target = sys.argv[1:5]
    spot_ink = plate(before, spot)
    if spot_ink is None:
        print("error no plate", spot)
        return
    moved = 0
    others = 0
    for name in PROCESS:
        old = plate(before, name)
        new = plate(after, name)
        if old is None or new is None or len(old) != len(spot_ink) or len(new) != len(old):
            print("error plate", name)
            return
        if name == target:
            expected = [s if s > 0 else o for s, o in zip(spot_ink, old)]
            moved = max(abs(a - b) for a, b in zip(new, expected))
            inked = sum(1 for value in new if value > 0)
        else:
            others = max(others, max(abs(a - b) for a, b in zip(new, old)))
    print("moved=%d others=%d spot=%d plate=%d" % (moved, others, sum(1 for v in spot_ink if v > 0), inked))


main()
