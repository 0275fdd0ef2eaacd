"""The plates Ghostscript's tiffsep device writes for every page of files.

One tab-separated line per page: "NAME PAGE WRITTEN INKED", PAGE from 0, WRITTEN the
plates it writes a separation for and INKED those with some ink on them,
each a "|"-joined list ("-" for none); process plates are left out. A file
Ghostscript refuses gives "NAME - error". Annotations are not drawn.
"""
import concurrent.futures
import glob
import os
import re
import subprocess
import sys
import tempfile

PROCESS = {"Cyan", "Magenta", "Yellow", "Black"}


def plates(path):
    from PIL import Image

    name = os.path.splitext(os.path.basename(path))[0]
    lines = []
    with tempfile.TemporaryDirectory() as tmp:
        try:
            out = subprocess.run(
                ["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=tiffsep", "-r18", "-dShowAnnots=false",
                 "-o", os.path.join(tmp, "p%d.tif"), path],
                capture_output=True, timeout=300)
        except subprocess.TimeoutExpired:
            return [name + "\t-\terror"]
        pages = {}
        for file in glob.glob(os.path.join(tmp, "p*.tif")):
            base = os.path.basename(file)
            match = re.match(r"p(\d+)(?:\((.*)\))?\.tif$", base)
            if not match:
                continue
            page = int(match.group(1)) - 1
            written, inked = pages.setdefault(page, (set(), set()))
            plate = match.group(2)
            if plate is None or plate in PROCESS:
                continue
            written.add(plate)
            # A separation is 255 where it takes no ink.
            if Image.open(file).getextrema()[0] < 255:
                inked.add(plate)
        if out.returncode != 0 and not pages:
            return [name + "\t-\terror"]
        for page in sorted(pages):
            written, inked = pages[page]
            lines.append("%s\t%d\t%s\t%s" % (name, page, "|".join(sorted(written)) or "-",
                                          "|".join(sorted(inked)) or "-"))
    return lines


def main():
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        for lines in pool.map(plates, sys.argv[1:]):
            for line in lines:
                print(line)


if __name__ == "__main__":
    main()
