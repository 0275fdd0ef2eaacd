#!/usr/bin/python3
"""Runs the shipped action list "Compress streams and objects" on every PDF
of a folder and checks each output against its input: no larger, sound by
`qpdf --check`, pages rendering pixel-identical at 50 dpi (pdftoppm), and
objects in object streams where the input had none.

    scripts/compress-corpus-check.py [--ovpreflight PATH] [--jobs N] [--no-render] FOLDER

Prints one line per file and a summary: the total size before and after and
the count of files in each outcome. Exit status 1 when any file fails a
check (a refused file is not a failure: it is listed with its message)."""
import argparse
import concurrent.futures
import filecmp
import os
import re
import shutil
import subprocess
import sys
import tempfile

ACTION = "Compress streams and objects"


def run(args, **kw):
    return subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)


def compressed_objects(path):
    """Objects stored in object streams, by qpdf's view of the xref; None
    when qpdf cannot read the file."""
    r = run(["qpdf", "--show-xref", path])
    if r.returncode not in (0, 3):
        return None
    return len(re.findall(rb"compressed; stream", r.stdout))


def render(path, folder):
    os.makedirs(folder)
    r = run(["pdftoppm", "-r", "50", path, os.path.join(folder, "p")], timeout=600)
    pages = sorted(os.listdir(folder))
    return r.returncode, pages


def check(ovpreflight, path, do_render):
    name = os.path.basename(path)
    work = tempfile.mkdtemp(prefix="compress-check-")
    try:
        out = os.path.join(work, "out.pdf")
        r = run([ovpreflight, "--fix", out, "--action-list", ACTION, "--out", work, "--quiet", path], timeout=1800)
        before = os.path.getsize(path)
        result = {"name": name, "before": before, "after": before, "problems": []}
        # Exit 1 is a run with findings (the output is written); 2 is a
        # file the tool refuses.
        if r.returncode not in (0, 1) or not os.path.exists(out):
            lines = [l for l in r.stderr.decode("utf-8", "replace").splitlines() if l.startswith("ovpreflight: ")]
            result["outcome"] = "refused"
            result["message"] = lines[-1] if lines else "exit %d without a message" % r.returncode
            if not lines:
                result["problems"].append("no clear error")
            return result
        after = os.path.getsize(out)
        result["after"] = after
        if after > before:
            result["problems"].append("larger")
        q = run(["qpdf", "--check", out])
        if q.returncode != 0:
            result["problems"].append("qpdf --check exit %d" % q.returncode)
        inn, outn = compressed_objects(path), compressed_objects(out)
        result["objstm"] = (inn, outn)
        # A file the list cannot shrink is written as it was: it keeps its
        # form, without object streams.
        if inn == 0 and not outn:
            if after == before:
                result["note"] = "left as it was"
            else:
                result["problems"].append("no object streams")
        if do_render:
            rc1, p1 = render(path, os.path.join(work, "a"))
            rc2, p2 = render(out, os.path.join(work, "b"))
            result["pages"] = len(p1)
            if rc1 != 0 and not p1:
                result["note"] = "the input renders no page"
            elif len(p1) != len(p2):
                result["problems"].append("pages %d vs %d" % (len(p1), len(p2)))
            else:
                diff = [p for p, q2 in zip(p1, p2)
                        if not filecmp.cmp(os.path.join(work, "a", p), os.path.join(work, "b", q2), shallow=False)]
                if diff:
                    result["problems"].append("%d of %d pages differ" % (len(diff), len(p1)))
        if after < before:
            result["outcome"] = "smaller"
        elif after == before:
            result["outcome"] = "same size"
        else:
            result["outcome"] = "larger"
        return result
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--ovpreflight", default=os.path.join(here, "build", "asan", "ovpreflight"))
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--no-render", action="store_true")
    parser.add_argument("folder")
    args = parser.parse_args()
    files = sorted(os.path.join(args.folder, f) for f in os.listdir(args.folder) if f.lower().endswith(".pdf"))
    results = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for res in pool.map(lambda p: check(args.ovpreflight, p, not args.no_render), files):
            results.append(res)
            extra = res.get("message", res.get("note", ""))
            print("%-60s %-9s %9d -> %9d objstm %s %s %s" % (
                res["name"], res["outcome"], res["before"], res["after"], res.get("objstm", ""),
                ",".join(res["problems"]) or "ok", extra), flush=True)
    total_before = sum(r["before"] for r in results)
    total_after = sum(r["after"] for r in results)
    outcomes = {}
    for r in results:
        outcomes[r["outcome"]] = outcomes.get(r["outcome"], 0) + 1
    packed = sum(1 for r in results if r.get("objstm") and r["objstm"][0] == 0 and r["objstm"][1])
    had = sum(1 for r in results if r.get("objstm") and r["objstm"][0])
    failing = [r for r in results if r["problems"]]
    print("files: %d; total size %d -> %d bytes (%.1f%%)" % (
        len(results), total_before, total_after, 100.0 * total_after / max(total_before, 1)))
    print("outcomes: " + ", ".join("%s %d" % kv for kv in sorted(outcomes.items())))
    left = sum(1 for r in results if r.get("note") == "left as it was")
    print("object streams: newly packed %d, had them already %d, left as they were without them %d" %
          (packed, had, left))
    print("refused: " + ("; ".join("%s (%s)" % (r["name"], r["message"]) for r in results
                                    if r["outcome"] == "refused") or "none"))
    print("failing checks: %d%s" % (len(failing), "".join("\n  %s: %s" % (r["name"], ",".join(r["problems"]))
                                                           for r in failing)))
    return 1 if failing else 0


if __name__ == "__main__":
    sys.exit(main())
