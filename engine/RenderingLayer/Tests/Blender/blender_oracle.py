#!/usr/bin/python3
# Compares the blender's renderings with Ghostscript's. Arguments: the
# resolution in dpi, then for each page "name=file.pdf=ours.ppm". Each PDF is
# rendered with Ghostscript (no anti-aliasing, CropBox, annotations hidden)
# as a binary PPM; a pixel agrees when the other side's 3 x 3 neighbourhood
# holds one within 8/255 on every channel. The share is taken both ways and
# the lower counts. Prints "name share width height" per page, or
# "name error text" when a side is missing or the sizes differ.
import subprocess
import sys

import numpy as np


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            while data[pos:pos + 1] not in (b"\n", b""):
                pos += 1
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not a binary PPM")
    w, h = int(fields[1]), int(fields[2])
    pixels = np.frombuffer(data[pos:pos + w * h * 3], dtype=np.uint8)
    return pixels.reshape((h, w, 3)).astype(np.int16)


def share(a, b):
    # Channel by channel on planes: a pixel is near when every channel is,
    # which a reduction over the three interleaved channels finds far slower.
    h, w, _ = a.shape
    pad = np.full((3, h + 2, w + 2), -1000, dtype=np.int16)
    pad[:, 1:-1, 1:-1] = np.moveaxis(b, 2, 0)
    planes = np.ascontiguousarray(np.moveaxis(a, 2, 0))
    found = np.zeros((h, w), dtype=bool)
    diff = np.empty((h, w), dtype=np.int16)
    for dy in (0, 1, 2):
        for dx in (0, 1, 2):
            near = np.ones((h, w), dtype=bool)
            for c in range(3):
                np.subtract(pad[c, dy:dy + h, dx:dx + w], planes[c], out=diff)
                np.abs(diff, out=diff)
                near &= diff <= 8
            found |= near
    return found.mean() if found.size else 0.0


def main():
    dpi = sys.argv[1]
    for item in sys.argv[2:]:
        name, pdf, ours = item.split("=")
        gs_out = ours + ".gs.ppm"
        run = subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=ppmraw", "-r" + dpi,
                              "-dGraphicsAlphaBits=1", "-dTextAlphaBits=1", "-dUseCropBox",
                              "-dShowAnnots=false", "-dFirstPage=1", "-dLastPage=1",
                              "-sOutputFile=" + gs_out, pdf], capture_output=True)
        try:
            theirs = read_ppm(gs_out)
            mine = read_ppm(ours)
        except Exception as error:  # a side that did not render
            print(name, "error", str(error).replace(" ", "_"), run.returncode)
            continue
        if theirs.shape != mine.shape:
            print(name, "error", "sizes_%dx%d_%dx%d" % (mine.shape[1], mine.shape[0], theirs.shape[1],
                                                         theirs.shape[0]))
            continue
        s = min(share(mine, theirs), share(theirs, mine))
        print(name, "%.6f" % s, mine.shape[1], mine.shape[0])


if __name__ == "__main__":
    main()
