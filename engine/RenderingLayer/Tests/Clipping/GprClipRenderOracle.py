"""Ghostscript's pixels of pages, for the clip tests.

Arguments: an output folder, then PDF files. Each file is rendered at 72
and 150 dpi without anti-aliasing into "<folder>/<name>-<dpi>.pgm" (the
file's name without its folder and extension). A file Ghostscript refuses
is left out.
"""
import concurrent.futures
import os
import subprocess
import sys


def render(job):
    folder, path, dpi = job
    name = os.path.splitext(os.path.basename(path))[0]
    out = os.path.join(folder, "%s-%d.pgm" % (name, dpi))
    subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pgmraw", "-dGraphicsAlphaBits=1",
                    "-dTextAlphaBits=1", "-r%d" % dpi, "-o", out, path],
                   capture_output=True, timeout=120)


def main():
    folder = sys.argv[1]
    jobs = [(folder, path, dpi) for path in sys.argv[2:] for dpi in (72, 150)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        list(pool.map(render, jobs))


if __name__ == "__main__":
    main()
