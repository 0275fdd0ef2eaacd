#!/usr/bin/env python3
"""Writes, for each PngSuite file, what its rows hold once expanded as the
PNG reader delivers them: palettes to RGB, a transparency chunk to an alpha
channel, gray of 1, 2 and 4 bits to 8 bits, 16-bit samples big-endian.
pypng decodes; it also writes an interlaced (Adam7) copy of each file,
since the suite's subset has none.

usage: make_png_expectations.py SUITE OUT
OUT/manifest.txt: one line "file width height channels bits" per file;
OUT/<file>.raw: the expected rows."""
import os
import sys

import png


def expected(path):
    width, height, rows, info = png.Reader(filename=path).asDirect()
    bits = info["bitdepth"]
    planes = info["planes"]
    out = bytearray()
    for row in rows:
        if bits < 8:
            out += bytes(v * 255 // ((1 << bits) - 1) for v in row)
        elif bits == 16:
            for v in row:
                out += v.to_bytes(2, "big")
        else:
            out += bytes(row)
    return width, height, planes, max(bits, 8), bytes(out)


def interlaced_copy(path, target):
    width, height, rows, info = png.Reader(filename=path).read()
    keep = {k: info[k] for k in ("greyscale", "alpha", "bitdepth", "palette", "transparent")
            if k in info and info[k] is not None}
    if "palette" in keep:
        keep.pop("greyscale", None)
        keep.pop("alpha", None)
    writer = png.Writer(width, height, interlace=True, **keep)
    with open(target, "wb") as f:
        writer.write(f, rows)


def main():
    suite, out = sys.argv[1], sys.argv[2]
    lines = []
    for name in sorted(os.listdir(suite)):
        if not name.endswith(".png"):
            continue
        source = os.path.join(suite, name)
        copy = os.path.join(out, "adam7-" + name)
        interlaced_copy(source, copy)
        for label, path in ((name, source), ("adam7-" + name, copy)):
            width, height, planes, bits, data = expected(path)
            with open(os.path.join(out, label + ".raw"), "wb") as f:
                f.write(data)
            lines.append("%s %d %d %d %d" % (label, width, height, planes, bits))
    with open(os.path.join(out, "manifest.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
