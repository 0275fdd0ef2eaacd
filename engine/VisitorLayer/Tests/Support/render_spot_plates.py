#!/usr/bin/python3
"""Compares the engine's spot plates with Ghostscript's tiffsep plates.

Arguments: the resolution in dpi, then one "file=page=colorant=plate.pgm"
per plate (a binary PGM, tint x 255, 0 no ink). Each page is separated once
(crop box, annotations hidden, no anti-aliasing); the plate of the colorant
(255 no ink) is inverted and compared: a pixel agrees when the other side's
3 x 3 neighbourhood holds one within 8/255, taken both ways, the lower
counts. Prints "file page colorant share" per plate, or "... error text"."""
import glob
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    w, h = int(fields[1]), int(fields[2])
    return np.frombuffer(data[pos:pos + w * h], dtype=np.uint8).reshape((h, w)).astype(np.int16)


def one_way(a, b):
    h, w = a.shape
    pad = np.full((h + 2, w + 2), -1000, dtype=np.int16)
    pad[1:-1, 1:-1] = b
    found = np.zeros((h, w), dtype=bool)
    for dy in (0, 1, 2):
        for dx in (0, 1, 2):
            found |= np.abs(pad[dy:dy + h, dx:dx + w] - a) <= 8
    return found.mean() if found.size else 0.0


def main():
    dpi = sys.argv[1]
    pages = {}
    for arg in sys.argv[2:]:
        pdf, page, colorant, plate = arg.split("=", 3)
        pages.setdefault((pdf, page), []).append((colorant, plate))
    with tempfile.TemporaryDirectory() as tmp:
        for (pdf, page), plates in pages.items():
            for old in glob.glob(os.path.join(tmp, "*")):
                os.remove(old)
            subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-dGraphicsAlphaBits=1",
                            "-dTextAlphaBits=1", "-dUseCropBox", "-dShowAnnots=false", "-sDEVICE=tiffsep",
                            "-r" + dpi, "-dFirstPage=" + page, "-dLastPage=" + page,
                            "-sOutputFile=" + os.path.join(tmp, "p.tif"), pdf],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            name = os.path.basename(pdf)
            for colorant, plate in plates:
                theirs = os.path.join(tmp, "p(" + colorant + ").tif")
                if not os.path.exists(theirs):
                    print(name, page, colorant.replace(" ", "_"), "error no gs plate")
                    continue
                b = 255 - np.array(Image.open(theirs)).astype(np.int16)
                a = read_pgm(plate)
                if abs(a.shape[0] - b.shape[0]) > 1 or abs(a.shape[1] - b.shape[1]) > 1:
                    print(name, page, colorant.replace(" ", "_"), "error sizes", a.shape, b.shape)
                    continue
                h, w = min(a.shape[0], b.shape[0]), min(a.shape[1], b.shape[1])
                a, b = a[:h, :w], b[:h, :w]
                print(name, page, colorant.replace(" ", "_"), "%.6f" % min(one_way(a, b), one_way(b, a)))


if __name__ == "__main__":
    main()
