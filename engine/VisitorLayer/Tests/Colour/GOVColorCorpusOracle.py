"""Independent answers about the colours of real files, one line each.

images FILE...  "NAME PAGE COLOR" for every image pdfimages lists (type
                image; masks, soft masks and stencils left out), PAGE from 0.
plates FILE...  "NAME PAGE PLATE,PLATE" for the plates Ghostscript's tiffsep
                device writes with some ink on them ("-" for none), page
                content alone: annotations are not drawn (Ghostscript makes
                up appearances for those that have none).
spots FILE...   "NAME COLORANT FAMILY" for every colorant of a Separation or
                DeviceN space found walking the objects of qpdf --json that
                the trailer reaches, FAMILY the alternate space's family ("?"
                undecidable); a space name has its blanks written "#20".
spotkinds FILE...
                "NAME COLORANT KIND SOLIDITY" for the same colorants, KIND the
                alternate's kind as the spot colour checks choose it (0
                DeviceCMYK, 1 DeviceGray, 2 DeviceRGB, 3 to 6 ICC-based over
                gray, RGB, CMYK, Lab, 7 CalGray, 8 CalRGB, 9 Lab, "-" none)
                and SOLIDITY the DeviceN mixing hints' solidity ("-" none).
A file a tool refuses gives "NAME - error".
"""
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

PROCESS = {"Cyan", "Magenta", "Yellow", "Black"}


def images(path, name):
    out = subprocess.run(["pdfimages", "-list", path], capture_output=True, text=True, timeout=300)
    if out.returncode != 0:
        print(name, "-", "error")
        return
    for line in out.stdout.splitlines()[2:]:
        cols = line.split()
        if len(cols) > 5 and cols[2] == "image":
            print(name, int(cols[0]) - 1, cols[5])


def plates(path, name):
    from PIL import Image

    with tempfile.TemporaryDirectory() as tmp:
        out = subprocess.run(
            ["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=tiffsep", "-r36", "-dShowAnnots=false",
             "-o", os.path.join(tmp, "p%d.tif"), path],
            capture_output=True, text=True, timeout=600)
        if out.returncode != 0:
            print(name, "-", "error")
            return
        pages = {}
        for file in glob.glob(os.path.join(tmp, "p*(*).tif")):
            match = re.match(r"p(\d+)\((.*)\)\.tif$", os.path.basename(file))
            if not match:
                continue
            page = int(match.group(1)) - 1
            inked = pages.setdefault(page, [])
            # A separation is 255 where it takes no ink.
            if Image.open(file).getextrema()[0] < 255:
                inked.append(match.group(2))
        for page in sorted(pages):
            print(name, page, ",".join(sorted(pages[page])) or "-")


def spots(path, name, kinds=False):
    out = subprocess.run(["qpdf", "--json", "--json-key=qpdf", path], capture_output=True, text=True,
                         timeout=300)
    if out.returncode not in (0, 3):
        print(name, "-", "error")
        return
    objects = {}
    trailer = None
    for key, value in json.loads(out.stdout)["qpdf"][1].items():
        if key.startswith("obj:"):
            objects[key[4:]] = value.get("value", value.get("stream", {}).get("dict"))
        elif key == "trailer":
            trailer = value.get("value")

    def resolve(value, depth=0):
        while isinstance(value, str) and value.endswith(" R") and depth < 50:
            value = objects.get(value)
            depth += 1
        return value

    def family(space):
        space = resolve(space)
        if isinstance(space, list) and space:
            space = resolve(space[0])
        return space[1:] if isinstance(space, str) and space.startswith("/") else "?"

    plain = {"DeviceCMYK": "0", "DeviceGray": "1", "DeviceRGB": "2", "CalGray": "7", "CalRGB": "8", "Lab": "9"}
    tagged = {"DeviceGray": "3", "DeviceRGB": "4", "DeviceCMYK": "5", "Lab": "6"}

    def kind(space):
        named = family(space)
        if named in plain:
            return plain[named]
        if named != "ICCBased":
            return "-"
        stream = resolve(resolve(space)[1]) if isinstance(resolve(space), list) and len(resolve(space)) > 1 else None
        if not isinstance(stream, dict):
            return "-"
        if "/Alternate" in stream:
            return tagged.get(family(stream["/Alternate"]), "-")
        return {1: "3", 3: "4", 4: "5"}.get(resolve(stream.get("/N")), "-")

    def solidity(attributes, colorant):
        attributes = resolve(attributes)
        hints = resolve(attributes.get("/MixingHints")) if isinstance(attributes, dict) else None
        table = resolve(hints.get("/Solidities")) if isinstance(hints, dict) else None
        value = resolve(table.get("/" + colorant, table.get("/Default"))) if isinstance(table, dict) else None
        return "%g" % value if isinstance(value, (int, float)) and not isinstance(value, bool) else "-"

    found = set()
    seen = set()

    def walk(value, depth=0):
        if depth > 200:
            return
        if isinstance(value, str) and value.endswith(" R"):
            if value not in seen:
                seen.add(value)
                walk(objects.get(value), depth + 1)
        elif isinstance(value, list):
            head = resolve(value[0]) if value else None
            if head == "/Separation" and len(value) >= 3:
                colorant = resolve(value[1])
                if isinstance(colorant, str) and colorant.startswith("/"):
                    found.add((colorant[1:], kind(value[2]) + " -" if kinds else family(value[2])))
            elif head == "/DeviceN" and len(value) >= 3:
                colorants = resolve(value[1])
                if isinstance(colorants, list):
                    for colorant in colorants:
                        colorant = resolve(colorant)
                        if isinstance(colorant, str) and colorant.startswith("/"):
                            if kinds:
                                attributes = value[4] if len(value) > 4 else None
                                found.add((colorant[1:], kind(value[2]) + " " + solidity(attributes, colorant[1:])))
                            else:
                                found.add((colorant[1:], family(value[2])))
            for item in value:
                walk(item, depth + 1)
        elif isinstance(value, dict):
            for item in value.values():
                walk(item, depth + 1)

    walk(trailer)
    for colorant, alternate in sorted(found):
        print(name, colorant.replace(" ", "#20"), alternate)


def main():
    mode, files = sys.argv[1], sys.argv[2:]
    for path in files:
        name = os.path.basename(path)
        try:
            {"images": images, "plates": plates, "spots": spots,
             "spotkinds": lambda p, n: spots(p, n, True)}[mode](path, name)
        except Exception:
            print(name, "-", "error")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
