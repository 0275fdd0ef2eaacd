#!/usr/bin/python3
"""Our separation rows against Ghostscript's separation plates.

  gs_plates_compare.py DPI PDF OURS_PREFIX INK...

OURS_PREFIX.INK.pgm holds our plate of each ink (255 where there is no
ink). Ghostscript renders the first page of PDF with -sDEVICE=tiffsep at
DPI without anti-aliasing and uncompressed plates; the plate of the same
name is read (an ink without a plate is nowhere on the page). Ghostscript fills every pixel a shape touches while we sample
pixel centres, so a pixel counts as away from an outline when every plate
of both renders is constant over its 3 x 3 neighbourhood. Prints, per ink,
"INK interior_max_difference share_within_2" (differences in 1/255), or
"INK error text".

  gs_plates_compare.py --mutool DPI PDF OURS_PREFIX INK...

The same plates of an anti-aliased render against `mutool draw -A 8 -c
cmyk` of the page (process inks only): prints "INK mean_difference" in
1/255."""
import os
import struct
import subprocess
import sys
import tempfile

import numpy as np


def read_pnm(path, depth):
    """An 8-bit binary PGM (depth 1) or PPM (depth 3) as rows of pixels."""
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
    return np.frombuffer(data[pos:pos + w * h * depth], dtype=np.uint8).reshape((h, w, depth)).astype(np.int16)


def read_pgm(path):
    return read_pnm(path, 1)[:, :, 0]


def read_tiff(path):
    """An uncompressed 8-bit grey TIFF."""
    with open(path, "rb") as f:
        data = f.read()
    order = "<" if data[:2] == b"II" else ">"
    (ifd,) = struct.unpack(order + "I", data[4:8])
    (count,) = struct.unpack(order + "H", data[ifd:ifd + 2])
    tags = {}
    sizes = {3: 2, 4: 4}
    for i in range(count):
        entry = data[ifd + 2 + 12 * i:ifd + 14 + 12 * i]
        tag, kind, n = struct.unpack(order + "HHI", entry[:8])
        size = sizes.get(kind, 1)
        raw = entry[8:12] if n * size <= 4 else data[struct.unpack(order + "I", entry[8:12])[0]:][:n * size]
        code = "H" if kind == 3 else "I" if kind == 4 else "B"
        tags[tag] = list(struct.unpack(order + code * n, raw[:n * size]))
    if tags.get(259, [1])[0] != 1:
        raise ValueError("compressed plate")
    w, h = tags[256][0], tags[257][0]
    strips = b"".join(data[o:o + c] for o, c in zip(tags[273], tags[279]))
    return np.frombuffer(strips[:w * h], dtype=np.uint8).reshape((h, w)).astype(np.int16)


def flat(plate):
    h, w = plate.shape
    padded = np.pad(plate, 1, mode="edge")
    same = np.ones((h, w), dtype=bool)
    for dy in range(3):
        for dx in range(3):
            same &= np.abs(padded[dy:dy + h, dx:dx + w] - plate) <= 2
    return same


def read_pam(path):
    with open(path, "rb") as f:
        data = f.read()
    end = data.index(b"ENDHDR\n") + 7
    header = dict(line.split(b" ", 1) for line in data[:end].split(b"\n")[1:-2])
    w, h, depth = int(header[b"WIDTH"]), int(header[b"HEIGHT"]), int(header[b"DEPTH"])
    return np.frombuffer(data[end:end + w * h * depth], dtype=np.uint8).reshape((h, w, depth)).astype(np.int16)


def mutool(dpi, pdf, prefix, inks):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "p.pam")
        subprocess.run(["mutool", "draw", "-q", "-A", "8", "-c", "cmyk", "-r", dpi, "-F", "pam", "-o", out, pdf, "1"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        theirs = read_pam(out)
        for i, ink in enumerate(inks):
            ours = 255 - read_pgm("%s.%s.pgm" % (prefix, ink))
            if ours.shape != theirs.shape[:2]:
                print(ink, "error sizes", theirs.shape, ours.shape)
                continue
            print(ink, float(np.abs(ours - theirs[:, :, i]).mean()))


def plates_of_ghostscript(dpi, pdf, inks, shape):
    """Ghostscript's plates of the inks at DPI, a dict by ink; an ink
    without a plate is blank over `shape`."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "p.tif")
        subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=tiffsep", "-dGraphicsAlphaBits=1",
                        "-dTextAlphaBits=1", "-sCompression=none", "-r" + dpi, "-dFirstPage=1", "-dLastPage=1",
                        "-sOutputFile=" + out, pdf], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        theirs = {}
        for ink in inks:
            path = os.path.join(tmp, "p(%s).tif" % ink)
            # Ghostscript makes plates only of the spot inks the page uses.
            theirs[ink] = read_tiff(path) if os.path.exists(path) else np.full(shape, 255, np.int16)
        return theirs


def ghostscript_plates(dpi, pdf, prefix, inks):
    """Ghostscript's plates of the inks at DPI and ours: two dicts by ink."""
    ours = {ink: read_pgm("%s.%s.pgm" % (prefix, ink)) for ink in inks}
    return plates_of_ghostscript(dpi, pdf, inks, ours[inks[0]].shape), ours


def main():
    if sys.argv[1] == "--mutool":
        mutool(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:])
        return
    dpi, pdf, prefix, inks = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    theirs, ours = ghostscript_plates(dpi, pdf, prefix, inks)
    if not theirs:
        return
    interior = None
    for ink in theirs:
        if theirs[ink].shape != ours[ink].shape:
            print(ink, "error sizes", theirs[ink].shape, ours[ink].shape)
            return
        both = flat(theirs[ink]) & flat(ours[ink])
        interior = both if interior is None else interior & both
    for ink in theirs:
        d = np.abs(theirs[ink] - ours[ink])
        inner = int(d[interior].max()) if interior.any() else 0
        print(ink, inner, float((d <= 2).mean()), float(interior.mean()))


if __name__ == "__main__":
    main()
