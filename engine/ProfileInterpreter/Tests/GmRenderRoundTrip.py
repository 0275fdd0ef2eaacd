"""Compares two renderings of one page against the profiles' round trip.

GmRenderRoundTrip.py BEFORE AFTER RGB_PROFILE CMYK_PROFILE SLACK [X0,Y0,X1,Y1]

BEFORE and AFTER are RGB images of the same size (the page before and
after its colours were converted to CMYK). The round trip sends every
pixel of BEFORE through RGB_PROFILE -> CMYK_PROFILE (relative
colorimetric, as the conversion does) and back to RGB_PROFILE (relative
colorimetric with black point compensation, as pdftoppm shows CMYK):
what a colour converted to CMYK and shown again through the same
profiles comes back as. Pixels inside the optional rectangle (X1 and Y1
excluded) are left out.

Prints one line of the largest differences of a sample (0 to 255):
"trip=T moved=M roundtrip=R excess=E beyond=B pixels=N", where T compares
AFTER with the round trip, M compares AFTER with BEFORE, R the round trip
with BEFORE, E is the most by which a pixel's difference between AFTER
and BEFORE exceeds that pixel's own round-trip difference, and B counts
the pixels where it does so by more than SLACK. Prints "error WHY" when
the images do not fit together.
"""
import sys

from PIL import Image, ImageChops, ImageCms


def largest(one, two):
    return max(high for _, high in ImageChops.difference(one, two).getextrema())


def main():
    before_path, after_path, rgb_path, cmyk_path, slack = sys.argv[1:6]
    slack = int(slack)
    left_out = [int(v) for v in sys.argv[6].split(",")] if len(sys.argv) > 6 else None
    before = Image.open(before_path).convert("RGB")
    after = Image.open(after_path).convert("RGB")
    if before.size != after.size:
        print("error size", before.size, after.size)
        return
    rgb = ImageCms.getOpenProfile(rgb_path)
    cmyk = ImageCms.getOpenProfile(cmyk_path)
    intent = ImageCms.Intent.RELATIVE_COLORIMETRIC
    there = ImageCms.buildTransform(rgb, cmyk, "RGB", "CMYK", intent)
    back = ImageCms.buildTransform(cmyk, rgb, "CMYK", "RGB", intent, flags=ImageCms.FLAGS["BLACKPOINTCOMPENSATION"])
    trip = ImageCms.applyTransform(ImageCms.applyTransform(before, there), back)
    if left_out:
        # The same pixels in all three, so that they differ nowhere.
        box = tuple(left_out)
        trip.paste(before.crop(box), box)
        after = after.copy()
        after.paste(before.crop(box), box)

    moved = ImageChops.difference(after, before)
    allowed = ImageChops.difference(trip, before)
    beyond = 0
    excess = 0
    for m, a in zip(moved.getdata(), allowed.getdata()):
        over = max(m) - max(a)
        excess = max(excess, over)
        if over > slack:
            beyond += 1
    print("trip=%d moved=%d roundtrip=%d excess=%d beyond=%d pixels=%d" %
          (largest(after, trip), largest(after, before), largest(trip, before), excess, beyond,
           before.size[0] * before.size[1]))


main()
