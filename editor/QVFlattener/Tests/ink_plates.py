#!/usr/bin/env python3
"""The ink values Ghostscript renders at points of page 1 of a PDF file.

  ink_plates.py PDF DIR X,Y ...

Renders the page at 72 dpi twice into DIR: with -sDEVICE=tiffsep (a plate
per ink: Cyan, Magenta, Yellow, Black and each spot ink) and with
-sDEVICE=tiff32nc (CMYK, spot inks through their tint transforms). For each
point (pixels from the top left) prints one line per plate,
"X,Y sep NAME value" and "X,Y cmyk CHANNEL value", values 0 (no ink) to
255 (full ink).
"""
import glob
import os
import re
import subprocess
import sys

import numpy as np
from PIL import Image


def render(pdf, device, out):
    subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-r72", "-dFirstPage=1", "-dLastPage=1",
                    "-dGraphicsAlphaBits=1", "-dTextAlphaBits=1", "-sDEVICE=" + device, "-o", out, pdf],
                   check=True)


def main(pdf, folder, points):
    render(pdf, "tiffsep", os.path.join(folder, "p.tif"))
    plates = {}
    for path in glob.glob(os.path.join(folder, "p(*).tif")):
        name = re.search(r"p\((.*)\)\.tif$", os.path.basename(path)).group(1)
        # A plate holds 255 where there is no ink.
        plates[name] = 255 - np.array(Image.open(path).convert("L"), dtype=np.int32)
    render(pdf, "tiff32nc", os.path.join(folder, "c.tif"))
    cmyk = np.array(Image.open(os.path.join(folder, "c.tif")), dtype=np.int32)
    for point in points:
        x, y = (int(v) for v in point.split(","))
        for name in sorted(plates):
            print(point, "sep", name, plates[name][y, x])
        for channel, label in enumerate("CMYK"):
            print(point, "cmyk", label, cmyk[y, x, channel])


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
