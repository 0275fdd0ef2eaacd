#!/usr/bin/python3
"""Holds the engine's page renderings against Ghostscript's and mutool's.

    render_measure.py DIR [--peers PDF...] [--ours TEST_BINARY [--shards N]] [-v]

--peers renders the given files with both peers into DIR/gs and DIR/mu
(scripts/render_peers.sh); --ours runs the render corpus test that writes
the engine's renderings into DIR/ours (OV_RENDER_MEASURE_DIR), in N
processes, a failed page as <page>.error holding the engine's message id;
a page with neither (past the 60 a file the test renders, or of a file the
engine cannot open) is left out of the table.

Then, over the pages Ghostscript rendered, it prints the agreement table:
how many pages the engine rendered, how many of its images have
Ghostscript's size, and, on the pages where Ghostscript and mutool agree
(sides at most a pixel apart, since mutool rounds a side up where
Ghostscript rounds it to the nearest; at least 99 % of the pixels both
have within 16 levels on every channel), how many of the engine's agree
with Ghostscript in the same way, as a share to hold against the 99 % the
render oracle test asks. Below it, one line each: the consensus pages the
engine misses (its share with Ghostscript), and the pages both peers ink
that the engine fails on (its message id) or leaves blank. With -v every
page is listed first."""
import os
import subprocess
import sys

import numpy

TOLERANCE = 16
SHARE = 0.99
LEAST_AGREEING = 0.99


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    width, height = int(fields[1]), int(fields[2])
    pixels = numpy.frombuffer(data, dtype=numpy.uint8, count=width * height * 3, offset=pos)
    return pixels.reshape(height, width, 3)


def read_if_there(path):
    return read_ppm(path) if os.path.exists(path) else None


def share(a, b):
    """The share of the pixels both images have that lie within TOLERANCE on
    every channel; 0 when a side differs by more than a pixel."""
    if a is None or b is None:
        return 0.0
    if abs(a.shape[0] - b.shape[0]) > 1 or abs(a.shape[1] - b.shape[1]) > 1:
        return 0.0
    h, w = min(a.shape[0], b.shape[0]), min(a.shape[1], b.shape[1])
    if h == 0 or w == 0:
        return 0.0
    diff = numpy.abs(a[:h, :w].astype(numpy.int16) - b[:h, :w].astype(numpy.int16))
    return float(numpy.all(diff <= TOLERANCE, axis=2).mean())


def inked(image):
    return image is not None and bool((image < 255 - TOLERANCE).any())


def size(image):
    return "x".join(map(str, image.shape[1::-1])) if image is not None else "-"


def render_ours(top, binary, shards):
    runs = []
    for i in range(shards):
        env = dict(os.environ, OV_RENDER_MEASURE_DIR=top, OV_RENDER_MEASURE_SHARD="%d/%d" % (i, shards))
        runs.append(subprocess.Popen([binary, "--gtest_filter=*WritesEveryPageForTheMeasure*"], env=env,
                                     stdout=subprocess.DEVNULL))
    for run in runs:
        run.wait()


def main(argv):
    verbose = "-v" in argv
    argv = [a for a in argv if a != "-v"]
    if not argv:
        sys.exit(__doc__)
    top = argv[0]
    here = os.path.dirname(os.path.abspath(__file__))
    if "--peers" in argv:
        files = [a for a in argv[argv.index("--peers") + 1:] if a.endswith(".pdf")]
        subprocess.run([os.path.join(here, "render_peers.sh"), top] + files, check=True)
    if "--ours" in argv:
        shards = int(argv[argv.index("--shards") + 1]) if "--shards" in argv else 1
        render_ours(top, argv[argv.index("--ours") + 1], shards)
    pages = sorted(f[:-4] for f in os.listdir(os.path.join(top, "gs")) if f.endswith(".ppm"))
    rendered = sized = consensus = agreeing = unmeasured = 0
    misses, failures = [], []
    for page in pages:
        gs = read_ppm(os.path.join(top, "gs", page + ".ppm"))
        mu = read_if_there(os.path.join(top, "mu", page + ".ppm"))
        ours = read_if_there(os.path.join(top, "ours", page + ".ppm"))
        error_path = os.path.join(top, "ours", page + ".error")
        if ours is None and not os.path.exists(error_path):
            # Past the pages a file has measured (at most 60), or a file the
            # engine could not open: not the rasteriser's to answer for.
            unmeasured += 1
            continue
        error = open(error_path).read().strip() if ours is None else ""
        rendered += ours is not None
        sized += ours is not None and ours.shape == gs.shape
        peers = share(gs, mu)
        with_gs = share(ours, gs)
        if peers >= SHARE:
            consensus += 1
            if with_gs >= SHARE:
                agreeing += 1
            else:
                misses.append((page, with_gs, "engine error " + error if ours is None else ""))
        if inked(gs) and inked(mu) and not inked(ours):
            failures.append((page, "engine error " + error if ours is None else "blank"))
        if verbose:
            print("%s\tgs %s\tmutool %s\tours %s\tpeers %.3f\tours~gs %.3f" % (
                page, size(gs), size(mu), size(ours), 100 * peers, 100 * with_gs))
    print("pages rendered by Ghostscript: %d, of them measured: %d; rendered by the engine: %d" % (
        len(pages), len(pages) - unmeasured, rendered))
    print("engine images of Ghostscript's size: %d" % sized)
    print("pages where Ghostscript and mutool agree: %d; the engine agrees with Ghostscript on %d" % (
        consensus, agreeing))
    if consensus:
        verdict = "holds" if agreeing >= LEAST_AGREEING * consensus else "falls short of"
        print("agreement where the peers agree: %.1f %% (%s the %.0f %% asked)" % (
            100.0 * agreeing / consensus, verdict, 100 * LEAST_AGREEING))
    for page, value, note in misses:
        print("miss\t%s\t%.3f %%\t%s" % (page, 100 * value, note))
    for page, what in failures:
        print("no ink\t%s\t%s where both peers ink the page" % (page, what))


if __name__ == "__main__":
    main(sys.argv[1:])
