#!/usr/bin/python3
"""Shading fixtures and their comparison with Ghostscript.

  shading_oracle.py build SPEC DIR    writes DIR/<name>.pdf for every fixture
  shading_oracle.py compare SPEC DIR  renders them with gs and compares them
                                      with the painted images in DIR

SPEC is a JSON list of fixtures: name, type (1, 2, 3), space, coords or
matrix and domain, extend, functions, width and height in points. The
painted images are DIR/<name>-<dpi>.mask (PGM, 255 where the region is) and
DIR/<name>-<dpi>.pnm (the colours in the shading's own space: PGM, PPM or a
four-channel PAM); function-based fixtures add DIR/<name>-150.samples, lines
"x y c..." of painted pixels.

A pixel agrees when the other image's 3 x 3 neighbourhood holds a pixel
within the tolerance on every channel; the share is taken both ways and the
lower counts. Prints one line per check and ends with "N failures".
"""
import json
import math
import os
import subprocess
import sys

import numpy as np
import pikepdf
from PIL import Image

DPIS = (72, 150)
CHANNELS = {"DeviceGray": 1, "DeviceRGB": 3, "DeviceCMYK": 4}
DEVICES = {"DeviceGray": "pgmraw", "DeviceRGB": "ppmraw", "DeviceCMYK": "pamcmyk32"}


def make_function(pdf, f):
    if f["type"] == 2:
        return pikepdf.Dictionary(FunctionType=2, Domain=[0, 1], C0=f["c0"], C1=f["c1"], N=f["n"])
    stream = pikepdf.Stream(pdf, f["program"].encode())
    stream.FunctionType = 4
    stream.Domain = f["domain"]
    stream.Range = f["range"]
    return pdf.make_indirect(stream)


def build(spec, folder):
    for fx in spec:
        pdf = pikepdf.new()
        shading = pikepdf.Dictionary(ShadingType=fx["type"], ColorSpace=pikepdf.Name("/" + fx["space"]))
        functions = [make_function(pdf, f) for f in fx["functions"]]
        shading.Function = functions[0] if len(functions) == 1 else pikepdf.Array(functions)
        if fx["type"] == 1:
            shading.Matrix = fx["matrix"]
            shading.Domain = fx["domain"]
        else:
            shading.Coords = fx["coords"]
            shading.Domain = fx["domain"]
            shading.Extend = [bool(e) for e in fx["extend"]]
        page = pdf.add_blank_page(page_size=(fx["width"], fx["height"]))
        page.Resources = pikepdf.Dictionary(Shading=pikepdf.Dictionary(Sh0=pdf.make_indirect(shading)))
        page.Contents = pdf.make_stream(b"/Sh0 sh\n")
        pdf.save(os.path.join(folder, fx["name"] + ".pdf"))


def read_pnm(path):
    with open(path, "rb") as f:
        data = f.read()
    if data.startswith(b"P7"):
        header, _, body = data.partition(b"ENDHDR\n")
        fields = dict(line.split(b" ", 1) for line in header.split(b"\n")[1:] if b" " in line)
        w, h, d = int(fields[b"WIDTH"]), int(fields[b"HEIGHT"]), int(fields[b"DEPTH"])
        return np.frombuffer(body, np.uint8)[: w * h * d].reshape(h, w, d)
    tokens = []
    pos = 0
    while len(tokens) < 4:
        while data[pos : pos + 1].isspace():
            pos += 1
        if data[pos : pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end : end + 1].isspace():
            end += 1
        tokens.append(data[pos:end])
        pos = end
    pos += 1
    w, h = int(tokens[1]), int(tokens[2])
    d = 3 if tokens[0] == b"P6" else 1
    return np.frombuffer(data[pos:], np.uint8)[: w * h * d].reshape(h, w, d)


def read_png_alpha(path):
    return np.asarray(Image.open(path).convert("RGBA"))[:, :, 3]


def neighbour_share(a, b, valid_a, valid_b, tolerance):
    """Share of the valid pixels of a with a pixel within the tolerance (every
    channel) among the valid pixels of b's 3 x 3 neighbourhood."""
    h, w = a.shape[:2]
    a = a.astype(np.int32).reshape(h, w, -1)
    b = b.astype(np.int32).reshape(h, w, -1)
    found = np.zeros((h, w), bool)
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            shifted = np.full_like(b, -10000)
            ok = np.zeros((h, w), bool)
            ys = slice(max(dy, 0), h + min(dy, 0))
            yd = slice(max(-dy, 0), h + min(-dy, 0))
            xs = slice(max(dx, 0), w + min(dx, 0))
            xd = slice(max(-dx, 0), w + min(-dx, 0))
            shifted[yd, xd] = b[ys, xs]
            ok[yd, xd] = valid_b[ys, xs]
            found |= ok & np.all(np.abs(a - shifted) <= tolerance, axis=2)
    count = int(valid_a.sum())
    return 1.0 if count == 0 else float((found & valid_a).sum()) / count


def gs_render(gs, device, dpi, pdfs, pattern):
    subprocess.run(
        [gs, "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dGraphicsAlphaBits=1", "-dTextAlphaBits=1",
         "-sDEVICE=" + device, "-r%d" % dpi, "-o", pattern] + pdfs,
        check=True, stdout=subprocess.DEVNULL)


def calculator(gs, folder, jobs):
    """Evaluates (program, x, y) with Ghostscript; lists of outputs."""
    script = os.path.join(folder, "calculator.ps")
    with open(script, "w") as f:
        for program, x, y in jobs:
            f.write("mark %.17g %.17g %s exec counttomark array astore exch pop { == } forall (@@) =\n"
                    % (x, y, program))
        f.write("quit\n")
    out = subprocess.run([gs, "-q", "-dNODISPLAY", "-dNOPAUSE", "-dBATCH", script], check=True,
                         capture_output=True, text=True).stdout
    answers = [[]]
    for line in out.splitlines():
        if line == "@@":
            answers.append([])
        else:
            answers[-1].append(float(line))
    return answers[:-1]


def compare(spec, folder):
    gs = "gs"
    failures = 0
    pdfs = {fx["name"]: os.path.join(folder, fx["name"] + ".pdf") for fx in spec}
    order = [fx["name"] for fx in spec]
    for dpi in DPIS:
        gs_render(gs, "pngalpha", dpi, [pdfs[n] for n in order], os.path.join(folder, "gs-%d-%%03d.png" % dpi))
        for space, device in DEVICES.items():
            names = [fx["name"] for fx in spec if fx["space"] == space and fx["type"] != 1]
            if names:
                gs_render(gs, device, dpi, [pdfs[n] for n in names],
                          os.path.join(folder, "gs-%s-%d-%%03d.pnm" % (space, dpi)))
    for dpi in DPIS:
        counters = {}
        for index, fx in enumerate(spec):
            name = fx["name"]
            ours_mask = read_pnm(os.path.join(folder, "%s-%d.mask" % (name, dpi)))[:, :, 0] > 0
            alpha = read_png_alpha(os.path.join(folder, "gs-%d-%03d.png" % (dpi, index + 1))) > 0
            if alpha.shape != ours_mask.shape:
                print("%s at %d dpi: size %s, gs %s" % (name, dpi, ours_mask.shape, alpha.shape))
                failures += 1
                continue
            everywhere = np.ones(alpha.shape, bool)
            region = min(neighbour_share(ours_mask, alpha, everywhere, everywhere, 0),
                         neighbour_share(alpha, ours_mask, everywhere, everywhere, 0))
            line = "%s at %d dpi: region %.4f" % (name, dpi, region)
            bad = region < 0.999
            if fx["type"] != 1:
                space = fx["space"]
                k = counters.get(space, 0) + 1
                counters[space] = k
                theirs = read_pnm(os.path.join(folder, "gs-%s-%d-%03d.pnm" % (space, dpi, k)))
                ours = read_pnm(os.path.join(folder, "%s-%d.pnm" % (name, dpi)))
                both = ours_mask & alpha
                colour = min(neighbour_share(ours, theirs, both, both, 8),
                             neighbour_share(theirs, ours, both, both, 8))
                line += ", colours %.4f" % colour
                bad = bad or colour < 0.995
            print(line + (" FAILED" if bad else ""))
            failures += bad
    # Function-based: the painted colour of sampled pixels against the
    # function evaluated where the pixel's sample lies.
    for fx in spec:
        if fx["type"] != 1:
            continue
        path = os.path.join(folder, "%s-150.samples" % fx["name"])
        rows = [list(map(float, line.split())) for line in open(path)]
        scale = 150 / 72.0
        m = fx["matrix"]
        det = m[0] * m[3] - m[1] * m[2]
        jobs = []
        for row in rows:
            x, y = row[0], row[1]
            u, v = x / scale, (fx["height"] * scale - y) / scale
            u, v = u - m[4], v - m[5]
            s = (m[3] * u - m[2] * v) / det
            t = (-m[1] * u + m[0] * v) / det
            d = fx["domain"]
            s = min(max(s, d[0]), d[1])
            t = min(max(t, d[2]), d[3])
            jobs.append((fx["functions"][0]["program"], s, t))
        answers = calculator(gs, folder, jobs)
        rng = fx["functions"][0]["range"]
        worst = 0.0
        for row, out in zip(rows, answers):
            for c, value in enumerate(out):
                expected = min(max(value, rng[2 * c], 0.0), rng[2 * c + 1], 1.0)
                worst = max(worst, abs(row[2 + c] - expected))
        bad = len(answers) != len(rows) or len(rows) < 10000 or worst > 1 / 255.0
        print("%s: %d samples, largest difference %.6f%s" % (fx["name"], len(rows), worst, " FAILED" if bad else ""))
        failures += bad
    print("%d failures" % failures)


def main():
    command, spec_path, folder = sys.argv[1:4]
    with open(spec_path) as f:
        spec = json.load(f)
    if command == "build":
        build(spec, folder)
    else:
        compare(spec, folder)


if __name__ == "__main__":
    main()
