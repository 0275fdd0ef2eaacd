# Compares, page by page, the varnish separation that Ghostscript's tiffsep
# device wrote with the process separations: a pixel counts as inked when
# its plate holds more than a quarter of full ink. Prints per page the
# inked pixels of the process plates, of the varnish plate, and the number
# of pixels where the two disagree.
# Arguments: the stem of the files ("<stem><page>(<plate>).tif") and the
# number of pages.
import sys

from PIL import Image

PROCESS = ["Cyan", "Magenta", "Yellow", "Black"]
THRESHOLD = 64


def inked(path):
    image = Image.open(path).convert("L")
    # tiffsep writes 255 for no ink.
    return [255 - value > THRESHOLD for value in image.getdata()]


stem, pages = sys.argv[1], int(sys.argv[2])
for page in range(1, pages + 1):
    plates = [inked("%s%d(%s).tif" % (stem, page, name)) for name in PROCESS]
    process = [any(values) for values in zip(*plates)]
    varnish = inked("%s%d(Varnish).tif" % (stem, page))
    differ = sum(1 for a, b in zip(process, varnish) if a != b)
    print("page=%d process=%d varnish=%d differ=%d" % (page, sum(process), sum(varnish), differ))
