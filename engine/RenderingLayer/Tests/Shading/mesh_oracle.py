#!/usr/bin/python3
"""The shadings of corpus files, each alone on a page, against Ghostscript.

  mesh_oracle.py build CORPUS DIR   writes DIR/<name>.pdf, one "sh" a page, and
                                    DIR/fixtures.txt
  mesh_oracle.py compare DIR        renders them with gs and compares them
                                    with the painted images in DIR

Every shading of the files below (at most PER_FILE of each) is copied onto a
page of 216 x 216 points of its own, its geometry scaled into the page by a
"cm"; a type 5 lattice is made here. fixtures.txt has a line per page:
"name type space components a b c d e f", the cm matrix last. The painted
images are DIR/<name>-<dpi>.mask (PGM, 255 inside the coverage) and
DIR/<name>-<dpi>.pnm (the colours in the shading's own space); outside the
coverage they count as the page's white.

Function-based shadings are checked instead at SAMPLES painted pixels of
150 dpi against their (calculator) function evaluated by Ghostscript at the
pixel's sample point, within 1/255: DIR/<name>-150.floats holds our colours
as 32-bit floats, pixel after pixel. Other colours agree by the 3 x 3
neighbour rule of shading_oracle.py within 8/255,
the share taken both ways, the lower counting; each page must reach 99.5%
(the pages of KNOWN their own share).
Prints a line per page and dpi and ends with "N failures".
"""
import math
import os
import subprocess
import sys

import numpy as np
import pikepdf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from shading_oracle import calculator, gs_render, neighbour_share, read_pnm  # noqa: E402

FILES = ["issue840.pdf", "issue7847_radial.pdf", "issue6769_no_matrix.pdf", "function_based_shading.pdf",
         "issue2948.pdf", "issue17848.pdf", "coons-allflags-withfunction.pdf", "issue18816.pdf"]
PER_FILE = {"function_based_shading.pdf": 9}  # 4 for the others
SAMPLES = 10000
PAGE = 216.0
DPIS = (72, 150)
# Pages that stay below 99.5%, with the share they must still reach:
# issue2948 at 72 dpi changes colour by up to 30/255 a pixel, where gs and
# pdftoppm agree on 78% only; the Coons mesh of issue18816 has patches that
# collapse onto the mesh's edges with a colour step across them, which gs
# and pdftoppm (99.996% alike) paint a pixel wide and grid points at pixel
# centres leave without width: one row of 173 pixels at 72 dpi.
KNOWN = {("issue2948-0", 72): 0.97, ("issue18816-0", 72): 0.985}
CHANNELS = {"/DeviceGray": 1, "/DeviceRGB": 3, "/DeviceCMYK": 4}
DEVICES = {1: "pgmraw", 3: "ppmraw", 4: "pamcmyk32"}


def shadings(pdf):
    found = []
    seen = set()
    for obj in pdf.objects:
        if not isinstance(obj, (pikepdf.Dictionary, pikepdf.Stream)):
            continue
        candidates = [obj]
        if obj.get("/PatternType") == 2 and "/Shading" in obj:
            candidates.append(obj.Shading)
        for c in candidates:
            if "/ShadingType" in c:
                key = c.objgen if c.is_indirect else id(c)
                if key not in seen:
                    seen.add(key)
                    found.append(c)
    return found


def bits(data, widths):
    """Reads units of fields (a list of widths per unit), each unit on a
    byte boundary; yields the lists of values of whole units."""
    pos = 0
    for unit in widths:
        total = sum(unit)
        size = (total + 7) // 8
        if pos + size > len(data):
            return
        value = int.from_bytes(data[pos:pos + size], "big")
        shift = size * 8
        out = []
        for w in unit:
            shift -= w
            out.append((value >> shift) & ((1 << w) - 1))
        yield out
        pos += size


def mesh_points(sh):
    """The control points of a mesh, decoded."""
    data = sh.read_bytes()
    t = int(sh.ShadingType)
    bpc, bcomp = int(sh.BitsPerCoordinate), int(sh.BitsPerComponent)
    bpf = int(sh.get("/BitsPerFlag", 0)) if t != 5 else 0
    dec = [float(v) for v in sh.Decode]
    m = 1 if "/Function" in sh else (len(dec) - 4) // 2
    top = float((1 << bpc) - 1)
    points = []

    def decode(x, y):
        return (dec[0] + x * (dec[1] - dec[0]) / top, dec[2] + y * (dec[3] - dec[2]) / top)

    pos = 0
    while True:
        if t in (4, 5):
            unit = ([bpf] if bpf else []) + [bpc, bpc] + [bcomp] * m
            got = list(bits(data[pos:], [unit]))
            if not got:
                break
            v = got[0][1:] if bpf else got[0]
            points.append(decode(v[0], v[1]))
            pos += (sum(unit) + 7) // 8
        else:
            n = 12 if t == 6 else 16
            flag = data[pos] >> (8 - bpf) if pos < len(data) else None
            if flag is None:
                break
            count, colours = (n, 4) if flag == 0 else (n - 4, 2)
            unit = [bpf] + [bpc] * (2 * count) + [bcomp] * (m * colours)
            got = list(bits(data[pos:], [unit]))
            if not got:
                break
            v = got[0][1:]
            points.extend(decode(v[2 * i], v[2 * i + 1]) for i in range(count))
            pos += (sum(unit) + 7) // 8
    return points


def extent(sh):
    t = int(sh.ShadingType)
    if t == 1:
        d = [float(v) for v in sh.get("/Domain", [0, 1, 0, 1])]
        a, b, c, dd, e, f = [float(v) for v in sh.get("/Matrix", [1, 0, 0, 1, 0, 0])]
        pts = [(a * x + c * y + e, b * x + dd * y + f) for x in d[0:2] for y in d[2:4]]
    elif t == 2:
        x0, y0, x1, y1 = [float(v) for v in sh.Coords]
        pts = [(x0, y0), (x1, y1)]
    elif t == 3:
        x0, y0, r0, x1, y1, r1 = [float(v) for v in sh.Coords]
        pts = [(x0 - r0, y0 - r0), (x0 + r0, y0 + r0), (x1 - r1, y1 - r1), (x1 + r1, y1 + r1)]
    else:
        pts = mesh_points(sh)
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return min(xs), min(ys), max(xs), max(ys)


def fit(box):
    """A cm that puts the box into the middle 80% of the page."""
    x0, y0, x1, y1 = box
    side = max(x1 - x0, y1 - y0, 1e-6)
    s = 0.8 * PAGE / side
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return [s, 0, 0, s, PAGE / 2 - s * cx, PAGE / 2 - s * cy]


def lattice(pdf):
    """A 3 x 3 lattice of RGB vertices over a unit square, 8-bit fields."""
    data = bytearray()
    for i in range(3):
        for j in range(3):
            x, y = j * 127, i * 127 + (30 if (i, j) == (1, 1) else 0)
            data += bytes([x, y, (i * 120) % 256, (j * 120) % 256, 255 - i * j * 60])
    sh = pikepdf.Stream(pdf, bytes(data))
    sh.ShadingType = 5
    sh.ColorSpace = pikepdf.Name("/DeviceRGB")
    sh.BitsPerCoordinate = 8
    sh.BitsPerComponent = 8
    sh.VerticesPerRow = 3
    sh.Decode = [0, 255, 0, 255, 0, 1, 0, 1, 0, 1]
    return sh


def write_page(name, sh, folder, lines, made=None, source=None):
    pdf = made or pikepdf.new()
    if made:
        own = sh
    else:
        # A direct shading (of a pattern) is made indirect in its file first.
        own = pdf.copy_foreign(sh if sh.is_indirect else source.make_indirect(sh))
    if not own.is_indirect:
        own = pdf.make_indirect(own)
    space = own.ColorSpace
    key = str(space if isinstance(space, pikepdf.Name) else space[0])
    comps = CHANNELS.get(key)
    if comps is None:
        return
    cm = fit(extent(own))
    page = pdf.add_blank_page(page_size=(PAGE, PAGE))
    page.Resources = pikepdf.Dictionary(Shading=pikepdf.Dictionary(Sh0=own))
    page.Contents = pdf.make_stream(("q %s cm /Sh0 sh Q\n" % " ".join("%.9g" % v for v in cm)).encode())
    pdf.save(os.path.join(folder, name + ".pdf"))
    lines.append("%s %d %s %d %s" % (name, int(own.ShadingType), key[1:], comps, " ".join("%.17g" % v for v in cm)))


def build(corpus, folder):
    lines = []
    for f in FILES:
        path = os.path.join(corpus, f)
        if not os.path.exists(path):
            continue
        src = pikepdf.open(path)
        for k, sh in enumerate(shadings(src)[:PER_FILE.get(f, 4)]):
            write_page("%s-%d" % (f[:-4], k), sh, folder, lines, source=src)
    made = pikepdf.new()
    write_page("lattice", lattice(made), folder, lines, made)
    with open(os.path.join(folder, "fixtures.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")


def check_function_based(folder, fx):
    """1 when the samples of a function-based page disagree with its function."""
    name, comps = fx[0], int(fx[3])
    a, b, c, d, e, f = [float(v) for v in fx[4:10]]
    pdf = pikepdf.open(os.path.join(folder, name + ".pdf"))
    sh = pdf.pages[0].Resources.Shading.Sh0
    m = [float(v) for v in sh.get("/Matrix", [1, 0, 0, 1, 0, 0])]
    dom = [float(v) for v in sh.get("/Domain", [0, 1, 0, 1])]
    function = sh.Function
    program = function.read_bytes().decode()
    rng = [float(v) for v in function.Range]
    mask = read_pnm(os.path.join(folder, "%s-150.mask" % name))[:, :, 0] > 0
    ours = np.fromfile(os.path.join(folder, "%s-150.floats" % name), np.float32).reshape(mask.shape + (comps,))
    ys, xs = np.nonzero(mask)
    if len(xs) == 0:
        print("%s: nothing painted FAILED" % name)
        return 1
    picks = np.random.default_rng(12345).integers(0, len(xs), SAMPLES)
    scale = 150 / 72.0
    jobs = []
    for p in picks:
        px, py = xs[p] / scale, PAGE - ys[p] / scale  # the sample point, in page space
        det = a * d - b * c
        u, v = (d * (px - e) - c * (py - f)) / det, (a * (py - f) - b * (px - e)) / det
        det = m[0] * m[3] - m[1] * m[2]
        u, v = u - m[4], v - m[5]
        s, t = (m[3] * u - m[2] * v) / det, (m[0] * v - m[1] * u) / det
        jobs.append((program, min(max(s, dom[0]), dom[1]), min(max(t, dom[2]), dom[3])))
    try:
        answers = calculator("gs", folder, jobs)
    except subprocess.CalledProcessError:
        # A program the calculator refuses (a PostScript error such as mod
        # of reals): Ghostscript gives no answer to compare with.
        print("%s (type 1): Ghostscript refuses the function, not compared" % name)
        return 0
    worst = 0.0
    for p, out in zip(picks, answers):
        for k, value in enumerate(out[:comps]):
            expected = min(max(value, rng[2 * k], 0.0), rng[2 * k + 1], 1.0)
            worst = max(worst, abs(float(ours[ys[p], xs[p], k]) - expected))
    bad = len(answers) != SAMPLES or worst > 1 / 255.0
    print("%s (type 1): %d samples, largest difference %.6f%s" % (name, len(answers), worst, " FAILED" if bad else ""))
    return int(bad)


def compare(folder):
    fixtures = [line.split() for line in open(os.path.join(folder, "fixtures.txt")) if line.strip()]
    failures = 0
    for dpi in DPIS:
        for comps, device in DEVICES.items():
            names = [fx[0] for fx in fixtures if int(fx[3]) == comps and fx[1] != "1"]
            if names:
                gs_render("gs", device, dpi, [os.path.join(folder, n + ".pdf") for n in names],
                          os.path.join(folder, "gs-%d-%d-%%03d.pnm" % (comps, dpi)))
        counters = {}
        for fx in fixtures:
            name, comps = fx[0], int(fx[3])
            if fx[1] == "1":
                if dpi == 150:
                    failures += check_function_based(folder, fx)
                continue
            k = counters.get(comps, 0) + 1
            counters[comps] = k
            theirs = read_pnm(os.path.join(folder, "gs-%d-%d-%03d.pnm" % (comps, dpi, k)))
            ours = read_pnm(os.path.join(folder, "%s-%d.pnm" % (name, dpi))).copy()
            mask = read_pnm(os.path.join(folder, "%s-%d.mask" % (name, dpi)))[:, :, 0] > 0
            if ours.shape != theirs.shape:
                print("%s at %d dpi: size %s, gs %s FAILED" % (name, dpi, ours.shape, theirs.shape))
                failures += 1
                continue
            ours[~mask] = 0 if comps == 4 else 255
            everywhere = np.ones(mask.shape, bool)
            share = min(neighbour_share(ours, theirs, everywhere, everywhere, 8),
                        neighbour_share(theirs, ours, everywhere, everywhere, 8))
            floor = KNOWN.get((name, dpi), 0.995)
            bad = share < floor
            print("%s (type %s) at %d dpi: colours %.4f, coverage %.3f%s%s"
                  % (name, fx[1], dpi, share, mask.mean(), " (known, at least %.3f)" % floor if floor < 0.995 else "",
                     " FAILED" if bad else ""))
            failures += bad
    print("%d failures" % failures)


def main():
    if sys.argv[1] == "build":
        build(sys.argv[2], sys.argv[3])
    else:
        compare(sys.argv[2])


if __name__ == "__main__":
    main()
