"""Independent answers about real files for the colour rules, one line each.

groups FILE...    "NAME PAGE FAMILY" for each page: the family of the
                  colour space its /Group names under /CS (an Indexed space
                  by its base), "none" without one.
defaults FILE...  "NAME PAGE GRAY RGB CMYK" for each page: 1 where the page's
                  resources name DefaultGray, DefaultRGB, DefaultCMYK.
intents FILE...   "NAME INTENT" for each rendering intent name the file can
                  set: /RI of graphics-state dictionaries, /Intent of images
                  and the operands of "ri" in page and form content.
cmyk FILE...      "NAME PAGE PERCENT" for each DeviceCMYK image drawn on a
                  page (8 bits, no Decode, at most 10^6 pixels): the highest total ink coverage of its blocks
                  of 2 x 2 pixels, from the samples pdfimages writes (a
                  raster of one column or row is judged with a blank one).
A file a tool refuses gives "NAME - error".
"""
import glob
import os
import subprocess
import sys
import tempfile

import pikepdf

FAMILIES = {"/DeviceRGB": "DeviceRGB", "/DeviceCMYK": "DeviceCMYK", "/DeviceGray": "DeviceGray",
            "/RGB": "DeviceRGB", "/CMYK": "DeviceCMYK", "/G": "DeviceGray"}


def family(space):
    for _ in range(8):
        if isinstance(space, pikepdf.Name):
            return FAMILIES.get(str(space), str(space)[1:])
        if isinstance(space, pikepdf.Array) and len(space) > 0:
            head = str(space[0])
            if head in ("/Indexed", "/I") and len(space) > 1:
                space = space[1]
                continue
            return head[1:]
        return "?"
    return "?"


def name(path):
    return os.path.splitext(os.path.basename(path))[0]


def groups(path):
    with pikepdf.open(path) as pdf:
        for index, page in enumerate(pdf.pages):
            group = page.obj.get("/Group")
            space = group.get("/CS") if isinstance(group, pikepdf.Dictionary) else None
            print(name(path), index, "none" if space is None else family(space))


def defaults(path):
    with pikepdf.open(path) as pdf:
        for index, page in enumerate(pdf.pages):
            resources = page.obj.get("/Resources")
            node = page.obj
            while resources is None and "/Parent" in node:
                node = node.Parent
                resources = node.get("/Resources")
            spaces = resources.get("/ColorSpace") if isinstance(resources, pikepdf.Dictionary) else None
            has = [int(isinstance(spaces, pikepdf.Dictionary) and key in spaces)
                   for key in ("/DefaultGray", "/DefaultRGB", "/DefaultCMYK")]
            print(name(path), index, *has)


def intents(path):
    found = set()
    with pikepdf.open(path) as pdf:
        for obj in pdf.objects:
            dictionary = obj if isinstance(obj, pikepdf.Dictionary) else (
                obj.stream_dict if isinstance(obj, pikepdf.Stream) else None)
            if dictionary is None:
                continue
            ri = dictionary.get("/RI")
            if isinstance(ri, pikepdf.Name):
                found.add(str(ri)[1:])
            if dictionary.get("/Subtype") == "/Image" and isinstance(dictionary.get("/Intent"), pikepdf.Name):
                found.add(str(dictionary.Intent)[1:])
        contents = [page for page in pdf.pages]
        for obj in pdf.objects:
            if isinstance(obj, pikepdf.Stream) and obj.stream_dict.get("/Subtype") == "/Form":
                contents.append(obj)
        for content in contents:
            try:
                for operands, operator in pikepdf.parse_content_stream(content):
                    if str(operator) == "ri" and operands and isinstance(operands[0], pikepdf.Name):
                        found.add(str(operands[0])[1:])
                    if str(operator) == "INLINE IMAGE":
                        pass
            except Exception:
                pass
    for intent in sorted(found):
        print(name(path), intent)


def block_maximum(data, width, height):
    def ink(x, y):
        if x >= width or y >= height:
            return 0
        at = (y * width + x) * 4
        return data[at] + data[at + 1] + data[at + 2] + data[at + 3]
    columns = max(width, 2)
    rows = max(height, 2)
    best = 0
    for y in range(rows - 1):
        for x in range(columns - 1):
            total = ink(x, y) + ink(x + 1, y) + ink(x, y + 1) + ink(x + 1, y + 1)
            best = max(best, int(100.0 * (total / 255.0) / 4.0 + 0.0005))
    return best


def cmyk(path):
    from PIL import Image
    listed = subprocess.run(["pdfimages", "-list", path], capture_output=True, text=True)
    if listed.returncode != 0:
        print(name(path), "-", "error")
        return
    rows = [line.split() for line in listed.stdout.splitlines()[2:]]
    rows = [fields for fields in rows if len(fields) >= 14]
    with pikepdf.open(path) as pdf, tempfile.TemporaryDirectory() as folder:
        for page in sorted({int(fields[0]) for fields in rows}):
            on_page = [fields for fields in rows if int(fields[0]) == page]
            wanted = []
            for order, fields in enumerate(on_page):
                if fields[2] != "image" or fields[5] != "cmyk" or fields[7] != "8" or fields[10] == "0":
                    continue
                if int(fields[3]) * int(fields[4]) > 1000000:
                    continue
                if "/Decode" in pdf.get_object(int(fields[10]), int(fields[11])).stream_dict:
                    continue
                wanted.append(order)
            if not wanted:
                continue
            prefix = os.path.join(folder, "p%d" % page)
            subprocess.run(["pdfimages", "-tiff", "-f", str(page), "-l", str(page), path, prefix],
                           capture_output=True)
            written = sorted(glob.glob(prefix + "-*.tif"))
            for order in wanted:
                if order >= len(written):
                    continue
                with Image.open(written[order]) as image:
                    if image.mode == "CMYK":
                        print(name(path), page - 1, block_maximum(image.tobytes(), image.width, image.height))


def main():
    command = {"groups": groups, "defaults": defaults, "intents": intents, "cmyk": cmyk}[sys.argv[1]]
    for path in sys.argv[2:]:
        try:
            command(path)
        except Exception:
            print(name(path), "-", "error")


if __name__ == "__main__":
    main()
