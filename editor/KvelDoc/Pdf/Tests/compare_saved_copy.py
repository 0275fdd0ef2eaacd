#!/usr/bin/python3
# A saved copy of a PDF against its original, with independent tools: one
# line per check, "name original saved", then one line per compared page,
# "page N same|close|differs COUNT" (COUNT the pixels off by more than the
# tolerance, away from edges).
#   compare_saved_copy.py ORIGINAL SAVED RESOLUTION PAGES TOLERANCE
import os
import subprocess
import sys
import tempfile

import numpy

original, saved, resolution, pages, tolerance = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])


def run(args):
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return done.returncode, done.stdout.decode("latin-1")


def check(path):
    # qpdf: 0 clean, 3 warnings, 2 errors; ranked so that larger is worse.
    code, _ = run(["qpdf", "--check", path])
    return {0: 0, 3: 1}.get(code, 2)


def page_count(path):
    code, out = run(["qpdf", "--show-npages", path])
    return int(out.strip()) if code == 0 and out.strip().isdigit() else -1


def image_count(path):
    code, out = run(["pdfimages", "-list", path])
    return max(0, len(out.splitlines()) - 2) if code == 0 else -1


def has_optional_content(path):
    code, out = run(["mutool", "show", path, "trailer/Root/OCProperties"])
    return 1 if code == 0 and out.strip() and "null" not in out.split()[:1] else 0


def render(path, folder, stem, last):
    subprocess.run(["pdftoppm", "-r", resolution, "-f", "1", "-l", str(last), path, os.path.join(folder, stem)],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    out = {}
    for name in os.listdir(folder):
        if name.startswith(stem + "-") and name.endswith(".ppm"):
            out[int(name[len(stem) + 1:-4])] = os.path.join(folder, name)
    return out


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    width, height = int(fields[1]), int(fields[2])
    return numpy.frombuffer(data[at + 1:at + 1 + width * height * 3], dtype=numpy.uint8).reshape(height, width, 3)


def off_pixels(a, b):
    if a.shape != b.shape:
        return -1
    diff = numpy.abs(a.astype(numpy.int16) - b.astype(numpy.int16)).max(axis=2)
    # Edges: where the original changes by more than a little within one
    # pixel, rounding of a rewritten coordinate may move it.
    g = a.astype(numpy.int16).max(axis=2)
    edge = numpy.zeros(g.shape, dtype=bool)
    dx = numpy.abs(numpy.diff(g, axis=1)) > 8
    dy = numpy.abs(numpy.diff(g, axis=0)) > 8
    edge[:, 1:] |= dx
    edge[:, :-1] |= dx
    edge[1:, :] |= dy
    edge[:-1, :] |= dy
    grown = edge.copy()
    grown[1:, :] |= edge[:-1, :]
    grown[:-1, :] |= edge[1:, :]
    grown[:, 1:] |= edge[:, :-1]
    grown[:, :-1] |= edge[:, 1:]
    return int(((diff > tolerance) & ~grown).sum())


print("check", check(original), check(saved))
count = page_count(original)
print("pages", count, page_count(saved))
print("images", image_count(original), image_count(saved))
print("ocproperties", has_optional_content(original), has_optional_content(saved))
last = min(pages, count)
if last > 0:
    with tempfile.TemporaryDirectory() as folder:
        before = render(original, folder, "a", last)
        after = render(saved, folder, "b", last)
        for number in sorted(before):
            if number not in after:
                print("page", number, "differs", -1)
                continue
            a, b = read_ppm(before[number]), read_ppm(after[number])
            if a.shape == b.shape and numpy.array_equal(a, b):
                print("page", number, "same", 0)
                continue
            off = off_pixels(a, b)
            print("page", number, "close" if off == 0 else "differs", off)
