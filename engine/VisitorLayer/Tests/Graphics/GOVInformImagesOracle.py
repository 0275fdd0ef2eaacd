#!/usr/bin/env python3
# What the independent tools say about every PDF file of a folder, in one
# pass: the image and stencil rows of `pdfimages -list` and the filters of
# the streams that `qpdf --json` lists as reachable from the catalog and the
# document information without passing a "Metadata" key.
#
# pdfimages does not list the images of tiling patterns, of Type 3 glyphs and
# of annotation appearances: those are listed apart, by size ("type3" when
# the file has Type 3 fonts, whose glyphs draw their stencils inline).
#
# Output, per file: "F <name>", then "I <type> <width> <height> <colour> <bpc>"
# per row, "E <width>x<height>" per image of the kinds pdfimages leaves out,
# then "K <filter names, blank-separated>", or "X" when a tool failed.
import json
import os
import subprocess
import sys

FULL = {"AHx": "ASCIIHexDecode", "A85": "ASCII85Decode", "CCF": "CCITTFaxDecode", "DCT": "DCTDecode",
        "Fl": "FlateDecode", "LZW": "LZWDecode", "RL": "RunLengthDecode"}


def reachable_filters(objects, trailer):
    seen_refs = set()
    found = set()
    stack = [trailer.get("/Root"), trailer.get("/Info")]
    while stack:
        value = stack.pop()
        if isinstance(value, str) and value.endswith(" R"):
            if value in seen_refs:
                continue
            seen_refs.add(value)
            stack.append(objects.get("obj:" + value))
        elif isinstance(value, list):
            stack.extend(value)
        elif isinstance(value, dict):
            if "value" in value and len(value) == 1:
                stack.append(value["value"])
                continue
            if "stream" in value and len(value) == 1:
                sdict = value["stream"].get("dict", {})
                filters = sdict.get("/Filter")
                if isinstance(filters, str):
                    filters = [filters]
                for name in filters if isinstance(filters, list) else []:
                    if isinstance(name, str) and name.startswith("/"):
                        found.add(FULL.get(name[1:], name[1:]))
                stack.append(sdict)
                continue
            for key, item in value.items():
                if key != "/Metadata":
                    stack.append(item)
    return found


def resolve(objects, value):
    for _ in range(64):
        if isinstance(value, str) and value.endswith(" R"):
            value = objects.get("obj:" + value)
        elif isinstance(value, dict) and len(value) == 1 and "value" in value:
            value = value["value"]
        else:
            return value
    return None


def unlisted_images(objects):
    # Everything reachable from pattern resources, Type 3 fonts and
    # appearance dictionaries; their images by size.
    roots = []
    sizes = []
    for key, obj in objects.items():
        obj = resolve(objects, obj)
        sdict = obj["stream"].get("dict", {}) if isinstance(obj, dict) and "stream" in obj else obj
        if not isinstance(sdict, dict):
            continue
        if sdict.get("/PatternType") == 1 or sdict.get("/Subtype") == "/Type3":
            roots.append(obj)
        if sdict.get("/Subtype") == "/Type3":
            # Glyphs draw their stencils inline: any stencil may be one.
            sizes.append("type3")
        if "/AP" in sdict:
            roots.append(sdict["/AP"])
    seen = set()
    stack = roots
    while stack:
        value = stack.pop()
        if isinstance(value, str) and value.endswith(" R"):
            if value in seen:
                continue
            seen.add(value)
            stack.append(objects.get("obj:" + value))
        elif isinstance(value, list):
            stack.extend(value)
        elif isinstance(value, dict):
            if "stream" in value and len(value) == 1:
                sdict = value["stream"].get("dict", {})
                if sdict.get("/Subtype") == "/Image":
                    sizes.append("%sx%s" % (resolve(objects, sdict.get("/Width")), resolve(objects, sdict.get("/Height"))))
                stack.append(sdict)
            else:
                stack.extend(item for key, item in value.items() if key not in ("/Parent", "/P"))
    return sizes


def main(folder):
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".pdf"):
            continue
        path = os.path.join(folder, name)
        print("F", name)
        try:
            listing = subprocess.run(["pdfimages", "-list", path], capture_output=True, timeout=60).stdout
            for line in listing.decode("latin-1").splitlines()[2:]:
                cols = line.split()
                if len(cols) >= 8 and cols[2] in ("image", "stencil"):
                    print("I", cols[2], cols[3], cols[4], cols[5], cols[7])
            data = subprocess.run(["qpdf", "--json=2", "--json-key=qpdf", "--json-stream-data=none", path],
                                  capture_output=True, timeout=60)
            if data.returncode not in (0, 3):
                print("X")
                continue
            parsed = json.loads(data.stdout)["qpdf"][1]
            trailer = parsed.get("trailer", {}).get("value", {})
            for size in unlisted_images(parsed):
                print("E", size)
            print("K", " ".join(sorted(reachable_filters(parsed, trailer))))
        except Exception:  # noqa: BLE001 - a file a tool cannot read is left out
            print("X")


if __name__ == "__main__":
    main(sys.argv[1])
