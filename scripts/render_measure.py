#!/usr/bin/python3
"""Holds the engine's page renderings against Ghostscript's and mutool's.

    render_measure.py DIR [--peers PDF...] [--ours TEST_BINARY [--shards N]]

--peers renders the given files with both peers into DIR/gs and DIR/mu
(scripts/render_peers.sh); --ours runs the render corpus test that writes
the engine's renderings into DIR/ours (OV_RENDER_MEASURE_DIR), in N
processes. Then, over the pages Ghostscript rendered, it prints how many
of the engine's images have Ghostscript's size, and, on the pages where
Ghostscript and mutool agree (same size, at least 99 % of the pixels within
16 levels on every channel), how many of the engine's agree with
Ghostscript in the same way. With -v every page is listed."""
import os
import re
import subprocess
import sys

import numpy

TOLERANCE = 16
SHARE = 0.99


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


def agree(a, b):
    if a is None or b is None or a.shape != b.shape:
        return False
    close = numpy.all(numpy.abs(a.astype(numpy.int16) - b.astype(numpy.int16)) <= TOLERANCE, axis=2)
    return close.mean() >= SHARE


def main(argv):
    verbose = "-v" in argv
    argv = [a for a in argv if a != "-v"]
    top = argv[0]
    here = os.path.dirname(os.path.abspath(__file__))
    if "--peers" in argv:
        files = [a for a in argv[argv.index("--peers") + 1:] if a.endswith(".pdf")]
        subprocess.run([os.path.join(here, "render_peers.sh"), top] + files, check=True)
    if "--ours" in argv:
        binary = argv[argv.index("--ours") + 1]
        shards = int(argv[argv.index("--shards") + 1]) if "--shards" in argv else 1
        runs = []
        for i in range(shards):
            env = dict(os.environ, OV_RENDER_MEASURE_DIR=top, OV_RENDER_MEASURE_SHARD="%d/%d" % (i, shards))
            runs.append(subprocess.Popen([binary, "--gtest_filter=*WritesEveryPageForTheMeasure*"], env=env,
                                         stdout=subprocess.DEVNULL))
        for run in runs:
            run.wait()
    pages = sorted(f[:-4] for f in os.listdir(os.path.join(top, "gs")) if f.endswith(".ppm"))
    sized = consensus = agreeing = failed = 0
    for page in pages:
        gs = read_ppm(os.path.join(top, "gs", page + ".ppm"))
        mu_path = os.path.join(top, "mu", page + ".ppm")
        mu = read_ppm(mu_path) if os.path.exists(mu_path) else None
        ours_path = os.path.join(top, "ours", page + ".ppm")
        ours = read_ppm(ours_path) if os.path.exists(ours_path) else None
        if ours is None:
            failed += 1
        same_size = ours is not None and ours.shape == gs.shape
        sized += same_size
        peers = agree(gs, mu)
        ok = peers and agree(ours, gs)
        consensus += peers
        agreeing += ok
        if verbose:
            print("%s\tgs %s\tours %s\tpeers %s\tours~gs %s" % (
                page, "x".join(map(str, gs.shape[1::-1])),
                "x".join(map(str, ours.shape[1::-1])) if ours is not None else "-",
                int(peers), int(agree(ours, gs))))
    print("pages rendered by Ghostscript: %d (engine failed on %d)" % (len(pages), failed))
    print("engine image size equal to Ghostscript's: %d" % sized)
    print("pages where Ghostscript and mutool agree: %d; engine agrees with Ghostscript on %d" % (consensus, agreeing))


if __name__ == "__main__":
    main(sys.argv[1:])
