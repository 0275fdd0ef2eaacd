#!/usr/bin/python3
"""Spot plates of the engine against Ghostscript's separations.

  spot_plates.py fixture OUT.pdf
      Writes a page of spot colours: a Separation, a DeviceN of a spot and
      a process colorant, tints, overprint of spot over process and process
      over spot, and a spot stroke and text.
  spot_plates.py DPI PDF=PAGE=NAME=OURS.pgm ...

Each OURS.pgm is the engine's plate of spot colorant NAME on page PAGE
(from 1) of PDF, 255 where there is no ink. Ghostscript renders the page
with -sDEVICE=tiffsep (no anti-aliasing, CropBox, annotations hidden) and
the plate of the same name is read. A pixel agrees when the other plate's
3 x 3 neighbourhood holds one within 8/255; the share is taken both ways
and the lower counts. Prints "PDF PAGE NAME share" per plate, or
"PDF PAGE NAME error text" when a plate is missing or the sizes differ."""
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


def near(a, b):
    h, w = a.shape
    padded = np.pad(b, 1, constant_values=-1000)
    ok = np.zeros((h, w), dtype=bool)
    for dy in range(3):
        for dx in range(3):
            ok |= np.abs(a - padded[dy:dy + h, dx:dx + w]) <= 8
    return ok.mean()


def fixture(out):
    import pikepdf
    pdf = pikepdf.new()
    pdf.add_blank_page(page_size=(216, 216))
    page = pdf.pages[0]
    tint = pdf.make_stream(b"{0 exch 0.5 mul 0 0}", FunctionType=4, Domain=[0, 1], Range=[0, 1, 0, 1, 0, 1, 0, 1])
    tint2 = pdf.make_stream(b"{exch pop 0 exch 0 0}", FunctionType=4, Domain=[0, 1, 0, 1],
                            Range=[0, 1, 0, 1, 0, 1, 0, 1])
    page.Resources = pikepdf.Dictionary(
        ColorSpace=pikepdf.Dictionary(
            CS1=pikepdf.Array([pikepdf.Name.Separation, pikepdf.Name("/PANTONE 167 CV"), pikepdf.Name.DeviceCMYK,
                               tint]),
            CS2=pikepdf.Array([pikepdf.Name.DeviceN, pikepdf.Array([pikepdf.Name("/Gold"), pikepdf.Name.Cyan]),
                               pikepdf.Name.DeviceCMYK, tint2])),
        ExtGState=pikepdf.Dictionary(OP=pikepdf.Dictionary(OP=True, op=True, OPM=1)),
        Font=pikepdf.Dictionary(F1=pikepdf.Dictionary(Type=pikepdf.Name.Font, Subtype=pikepdf.Name.Type1,
                                                      BaseFont=pikepdf.Name.Helvetica)))
    page.Contents = pdf.make_stream(
        b"0.5 0 0 0 k 10 10 90 90 re f /CS1 cs 1 scn 20 120 80 80 re f 0.4 scn 60 60 80 80 re f "
        b"/OP gs 0 0.7 0 0 k 120 120 80 80 re f /CS2 cs 0.8 0 scn 110 20 90 60 re f 0.3 0.6 scn 150 40 50 120 re f "
        b"/CS1 CS 0.9 SCN 3 w 20 210 m 200 110 l S /CS1 cs 1 scn BT /F1 18 Tf 20 90 Td (Spot text) Tj ET")
    pdf.save(out)


def main():
    if sys.argv[1] == "fixture":
        fixture(sys.argv[2])
        return
    dpi = sys.argv[1]
    pages = {}
    for arg in sys.argv[2:]:
        pdf, page, name, ours = arg.split("=", 3)
        pages.setdefault((pdf, page), []).append((name, ours))
    with tempfile.TemporaryDirectory() as scratch:
        for (pdf, page), plates in pages.items():
            prefix = os.path.join(scratch, "sep%s" % page)
            subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-dGraphicsAlphaBits=1",
                            "-dTextAlphaBits=1", "-dUseCropBox", "-dShowAnnots=false", "-sDEVICE=tiffsep",
                            "-r" + dpi, "-dFirstPage=" + page, "-dLastPage=" + page,
                            "-sOutputFile=" + prefix + ".tif", pdf],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            label = os.path.basename(pdf)
            for name, ours in plates:
                plate = "%s(%s).tif" % (prefix, name)
                if not os.path.exists(plate):
                    print("%s %s %s error no plate" % (label, page, name.replace(" ", "_")))
                    continue
                theirs = np.asarray(Image.open(plate).convert("L"), dtype=np.int16)
                mine = read_pgm(ours)
                if abs(theirs.shape[0] - mine.shape[0]) > 1 or abs(theirs.shape[1] - mine.shape[1]) > 1:
                    print("%s %s %s error sizes %s %s" % (label, page, name.replace(" ", "_"), theirs.shape,
                                                           mine.shape))
                    continue
                h = min(theirs.shape[0], mine.shape[0])
                w = min(theirs.shape[1], mine.shape[1])
                a, b = mine[:h, :w], theirs[:h, :w]
                print("%s %s %s %.6f" % (label, page, name.replace(" ", "_"), min(near(a, b), near(b, a))))


if __name__ == "__main__":
    main()
