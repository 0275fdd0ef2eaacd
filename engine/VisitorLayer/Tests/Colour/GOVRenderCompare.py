"""Compares Ghostscript's renderings of two PDF files, page by page.

GOVRenderCompare.py DEVICE RESOLUTION BEFORE AFTER [SWITCH...]

DEVICE is png16m (one RGB image a page) or tiffsep (one gray image a plate
and page, and the composite). Prints one line "PAGES MAXDIFF" with the
number of images compared and the largest difference of a sample between
the two renderings (0 to 255), or "error WHY" when Ghostscript fails or the
renderings differ in images, plates or sizes. SWITCHes go to Ghostscript
(-dFILTERTEXT leaves text out).
"""
import glob
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops


def render(device, resolution, pdf, folder, switches):
    pattern = os.path.join(folder, "p%d.png" if device == "png16m" else "p%d.tif")
    done = subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=" + device,
                           "-r" + resolution] + switches + ["-o", pattern, pdf], capture_output=True, timeout=600)
    if done.returncode != 0:
        return None
    return {os.path.basename(path): path for path in glob.glob(os.path.join(folder, "p*"))}


def main():
    device, resolution, before, after = sys.argv[1:5]
    switches = sys.argv[5:]
    with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
        first = render(device, resolution, before, a, switches)
        second = render(device, resolution, after, b, switches)
        if first is None or second is None:
            print("error ghostscript")
            return
        if sorted(first) != sorted(second):
            print("error images", " ".join(sorted(set(first) ^ set(second))))
            return
        largest = 0
        for name in sorted(first):
            one = Image.open(first[name])
            two = Image.open(second[name])
            if one.size != two.size or one.mode != two.mode:
                print("error size", name)
                return
            # The composite tiffsep writes is CMYK; the plates are gray.
            for low, high in ImageChops.difference(one, two).getextrema() if one.mode in ("RGB", "CMYK") else \
                    [ImageChops.difference(one, two).getextrema()]:
                largest = max(largest, high)
        print(len(first), largest)


main()
