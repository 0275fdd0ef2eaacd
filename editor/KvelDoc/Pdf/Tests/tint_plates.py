#!/usr/bin/python3
# The process plates Ghostscript's separation device makes of each page of a
# PDF, spot inks converted through their tint transforms: one line per page
# with the ink of the Cyan, Magenta, Yellow and Black plates at the page's
# centre (0 to 255, 255 full ink).
import glob
import os
import subprocess
import sys
import tempfile

from PIL import Image

pdf = sys.argv[1]
with tempfile.TemporaryDirectory() as folder:
    subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=tiffsep", "-dMaxSpots=0", "-r72",
                    "-sOutputFile=" + os.path.join(folder, "p%03d.tif"), pdf],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pages = sorted(p for p in glob.glob(os.path.join(folder, "p[0-9][0-9][0-9].tif")))
    for page in pages:
        stem = page[:-4]
        values = []
        for plate in ("Cyan", "Magenta", "Yellow", "Black"):
            image = Image.open("%s(%s).tif" % (stem, plate))
            width, height = image.size
            values.append(str(255 - image.getpixel((width // 2, height // 2))))
        print(" ".join(values))
