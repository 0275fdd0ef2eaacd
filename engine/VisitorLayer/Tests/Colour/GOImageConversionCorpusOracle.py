# The independent side of the image conversion corpus test. Given a file
# before and after its images were converted, it extracts the samples with
# pdfimages -tiff (pikepdf for images pdfimages does not list, and for
# palettes), converts the samples from before with tificc under the same
# profiles (relative colorimetric, no precalculated tables) and compares
# them with the samples after. One line per image:
#   image NUM COLOUR BPC ENC MAXDIFF MEANDIFF   samples (0..255 levels)
#   palette NUM COLOUR BPC ENC MAXDIFF          an Indexed image's palette
#   same NUM 0|1                                the index samples unchanged
#   skip NUM COLOUR                             no tificc conversion exists
#   mask MIN MAX ...                            the colour key after
# and "render MEANDIFF" for the pages rendered by pdftoppm before and after.
import io, os, subprocess, sys
import numpy as np
import pikepdf
from PIL import Image

before, after, work, rgb, cmyk, gray, out_profile = sys.argv[1:8]
FAMILY = {"/DeviceRGB": rgb, "/DeviceCMYK": cmyk, "/DeviceGray": gray}
MODE = {"/DeviceRGB": "RGB", "/DeviceCMYK": "CMYK", "/DeviceGray": "L"}


def listing(path):
    lines = subprocess.run(["pdfimages", "-list", path], capture_output=True, text=True, check=True).stdout
    rows = []
    for line in lines.splitlines()[2:]:
        f = line.split()
        if len(f) > 10 and f[2] == "image":
            rows.append(dict(num=int(f[1]), color=f[5], bpc=f[7], enc=f[8], obj=int(f[10])))
    return rows


def name_of(space):
    for name in FAMILY:
        if space == pikepdf.Name(name):
            return name
    return None


# The profile file and image mode of a space; none for spaces tificc has no
# profile for (calibrated spaces, DeviceN).
def profile_for(space, tag):
    if isinstance(space, pikepdf.Array):
        if space[0] == pikepdf.Name("/ICCBased"):
            path = os.path.join(work, tag + ".icc")
            with open(path, "wb") as f:
                f.write(space[1].read_bytes())
            return path, {1: "L", 3: "RGB", 4: "CMYK"}[int(space[1].N)]
        return None, None
    name = name_of(space)
    return FAMILY.get(name), MODE.get(name)


def tificc(source, target, profile):
    subprocess.run(["tificc", "-c0", "-t1", "-i" + profile, "-o" + out_profile, source, target], check=True)


def pixels(path):
    return np.asarray(Image.open(path)).astype(np.int32)


def diff(a, b):
    d = np.abs(a.astype(np.int32) - b.astype(np.int32))
    return int(d.max()), float(d.mean())


def palette_bytes(space):
    lookup = space[3]
    return bytes(lookup.read_bytes() if isinstance(lookup, pikepdf.Stream) else bytes(lookup))


old, new = pikepdf.open(before), pikepdf.open(after)
rows_before, rows_after = listing(before), listing(after)
if rows_before:
    subprocess.run(["pdfimages", "-tiff", before, os.path.join(work, "b")], check=True)
    subprocess.run(["pdfimages", "-tiff", after, os.path.join(work, "a")], check=True)
for row in rows_before:
    num = row["num"]
    later = next(r for r in rows_after if r["num"] == num)
    space = old.get_object(row["obj"], 0).ColorSpace
    if isinstance(space, pikepdf.Array) and space[0] == pikepdf.Name("/Indexed"):
        base, mode = profile_for(space[1], "p%d" % num)
        entries = int(space[2]) + 1
        width = {"L": 1, "RGB": 3, "CMYK": 4}[mode]
        src = os.path.join(work, "pal%d.tif" % num)
        Image.frombytes(mode, (entries, 1), palette_bytes(space)[: entries * width]).save(src)
        tificc(src, os.path.join(work, "palo%d.tif" % num), base)
        expected = pixels(os.path.join(work, "palo%d.tif" % num)).reshape(-1)
        got_space = new.get_object(later["obj"], 0).ColorSpace
        got = np.frombuffer(palette_bytes(got_space), dtype=np.uint8)[: expected.size]
        print("palette", num, later["color"], later["bpc"], later["enc"], diff(expected, got)[0])
        same = np.array_equal(pixels(os.path.join(work, "b-%03d.tif" % num)), pixels(os.path.join(work, "a-%03d.tif" % num)))
        print("same", num, int(same))
        continue
    profile, mode = profile_for(space, "i%d" % num)
    if profile is None:
        print("skip", num, row["color"])
        continue
    source = os.path.join(work, "b-%03d.tif" % num)
    if isinstance(space, pikepdf.Array):
        # pdfimages hands ICC-based samples over in its own RGB; tificc
        # needs the samples as stored.
        image = old.get_object(row["obj"], 0)
        if row["enc"] == "jpeg":
            raw = Image.open(io.BytesIO(image.read_raw_bytes()))
        else:
            raw = Image.frombytes(mode, (int(image.Width), int(image.Height)), image.read_bytes())
        source = os.path.join(work, "s-%03d.tif" % num)
        raw.save(source)
    tificc(source, os.path.join(work, "o-%03d.tif" % num), profile)
    m, mean = diff(pixels(os.path.join(work, "o-%03d.tif" % num)), pixels(os.path.join(work, "a-%03d.tif" % num)))
    print("image", num, later["color"], later["bpc"], later["enc"], m, "%.4f" % mean)

if not rows_before:
    # Images pdfimages does not reach (inside patterns): their decoded
    # samples straight from the streams.
    def images(pdf):
        return [o for o in pdf.objects if isinstance(o, pikepdf.Stream) and o.get("/Subtype") == "/Image"
                and "/SMask" not in str(o.get("/Type", "")) and o.get("/ImageMask") is not True]
    for num, (a, b) in enumerate(zip(images(old), images(new))):
        profile, mode = profile_for(a.ColorSpace, "i%d" % num)
        size = (int(a.Width), int(a.Height))
        src = os.path.join(work, "r%d.tif" % num)
        Image.frombytes(mode, size, a.read_bytes()).save(src)
        tificc(src, os.path.join(work, "ro%d.tif" % num), profile)
        expected = pixels(os.path.join(work, "ro%d.tif" % num)).reshape(-1)
        got = np.frombuffer(b.read_bytes(), dtype=np.uint8)
        m, mean = diff(expected, got[: expected.size]) if got.size >= expected.size else (999, 999.0)
        print("image", num, (name_of(b.ColorSpace) or "-").lstrip("/").lower(), int(b.BitsPerComponent), "-", m,
              "%.4f" % mean)
        if "/Mask" in b and isinstance(b.Mask, pikepdf.Array):
            print("mask", " ".join(str(int(v)) for v in b.Mask))

for tag, path in (("rb", before), ("ra", after)):
    subprocess.run(["pdftoppm", "-r", "36", "-f", "1", "-l", "1", "-png", path, os.path.join(work, tag)], check=True)
rendered = sorted(f for f in os.listdir(work) if f.endswith(".png"))
rb = [f for f in rendered if f.startswith("rb")][0]
ra = [f for f in rendered if f.startswith("ra")][0]
a, b = pixels(os.path.join(work, rb)), pixels(os.path.join(work, ra))
print("render", "%.3f" % (diff(a, b)[1] if a.shape == b.shape else 999.0))
