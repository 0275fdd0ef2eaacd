#!/usr/bin/python3
"""The whole-corpus render table: runs the corpus render comparison of
VisitorLayer_tests over every page, at 72 and 150 dpi, in RGB and CMYK,
and keeps its table.

  render_corpus_table.py VISITORLAYER_TESTS CORPUS_DIR OUT.tsv

OUT.tsv gets one line per rendering: page, what it paints ("i" images,
"s" soft masks, "t" Type 3 text, "-" none of them), dpi, mode, the
agreement of Ghostscript with the third peer, the engine's agreement with
Ghostscript (percent; "-" when not measured or not rendered) and the
engine error. Printed: per mode, for the pages without images, soft masks
and Type 3 text and for the others, the consensus pages (the peers agree
at 99.9 % or more), how many of them reach 99.9 % and 99 %, the consensus
pages below 99 % and the renderings that end in an engine error. Exits
with the test's status."""
import os
import subprocess
import sys


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    program, corpus, out = sys.argv[1:]
    env = dict(os.environ, OV_CORPUS_DIR=corpus, OV_RENDER_CORPUS_ALL="1")
    run = subprocess.run([program, "--gtest_filter=GprRenderCorpusTest.ConsensusPagesAgreeWithGhostscript"],
                         env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    rows = []
    for line in run.stdout.splitlines():
        cols = line.split("\t")
        if len(cols) == 6 and cols[1].isdigit():
            cols.insert(1, "-")  # a table of the plain pages only
        if len(cols) == 7 and cols[2].isdigit():
            rows.append(cols)
    with open(out, "w") as f:
        f.write("page\tkinds\tdpi\tmode\tgs~mutool\tours~gs\terror\n")
        for cols in rows:
            f.write("\t".join(cols) + "\n")
    modes = {}
    below, errors = [], []
    for page, kinds, dpi, mode, peers, ours, error in rows:
        key = dpi + " " + mode + ("" if kinds == "-" else " with images, soft masks or Type 3")
        count = modes.setdefault(key, [0, 0, 0, 0])
        count[3] += 1
        if error != "0":
            errors.append("%s %s: error %s" % (page, key, error))
        if peers == "-" or float(peers) < 99.9:
            continue
        count[0] += 1
        value = -1.0 if ours == "-" else float(ours)
        if value >= 99.9:
            count[1] += 1
        if value >= 99.0:
            count[2] += 1
        else:
            below.append("%s %s: %s" % (page, key, ours))
    for key in sorted(modes):
        consensus, high, good, total = modes[key]
        print("%s: %d renderings, %d consensus, %d at 99.9 %% (%.1f %%), %d at 99 %%" %
              (key, total, consensus, high, 100.0 * high / consensus if consensus else 0, good))
    print("consensus renderings below 99 %%: %d" % len(below))
    for line in below:
        print("  " + line)
    print("renderings ending in an engine error: %d" % len(errors))
    for line in errors:
        print("  " + line)
    return run.returncode


if __name__ == "__main__":
    sys.exit(main())
