#!/usr/bin/env python3
# For every PDF file named on the command line, what qpdf --json and
# pdfinfo -box say about its pages, one line each:
#   FILE <path>
#   QPDF <page count>                                 (or QPDF - when qpdf fails)
#   PAGE <index> <rotate> <box>=<l b r t>|- ...       (boxes in the order
#        ArtBox BleedBox CropBox MediaBox TrimBox; "-" for a box the page
#        dictionary does not hold; media and crop box and rotation looked
#        up through the page tree as the format inherits them)
#   INFO <page count> <rotate of every page, comma separated> (or INFO -)
import json
import re
import subprocess
import sys

BOXES = ["ArtBox", "BleedBox", "CropBox", "MediaBox", "TrimBox"]
INHERITED = {"MediaBox", "CropBox", "Rotate"}


def run(args):
    try:
        done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=60)
    except (OSError, subprocess.TimeoutExpired):
        return None
    return done.stdout.decode("latin-1") if done.returncode in (0, 3) else None


def qpdf_pages(path):
    text = run(["qpdf", "--json", "--json-key=pages", "--json-key=qpdf", path])
    if text is None:
        return None
    data = json.loads(text)
    objects = data["qpdf"][1]

    def resolve(value):
        for _ in range(32):
            if isinstance(value, str) and re.fullmatch(r"\d+ \d+ R", value):
                entry = objects.get("obj:" + value)
                if entry is None:
                    return None
                value = entry.get("value", entry.get("stream", {}).get("dict"))
            else:
                return value
        return None

    out = []
    for page in data["pages"]:
        node = resolve(page["object"])
        facts = {}
        first = True
        seen = 0
        while isinstance(node, dict) and seen < 64:
            for key in BOXES + ["Rotate"]:
                if key in facts or (not first and key not in INHERITED):
                    continue
                if "/" + key in node:
                    facts[key] = resolve(node["/" + key])
            node = resolve(node.get("/Parent"))
            first = False
            seen += 1
        out.append(facts)
    return out


# A number as text; "nan" for an element that is no number (a reference),
# which the comparison leaves out.
def number(value):
    return "%.6g" % value if isinstance(value, (int, float)) else "nan"


def main():
    for path in sys.argv[1:]:
        print("FILE " + path)
        try:
            pages = qpdf_pages(path)
        except (ValueError, KeyError):
            pages = None
        if pages is None:
            print("QPDF -")
        else:
            print("QPDF %d" % len(pages))
            for index, facts in enumerate(pages):
                rotate = facts.get("Rotate")
                fields = ["PAGE", str(index), str(int(rotate)) if isinstance(rotate, (int, float)) else "0"]
                for key in BOXES:
                    box = facts.get(key)
                    if isinstance(box, list) and len(box) >= 4:
                        fields.append(key + "=" + " ".join(number(v) for v in box[:4]))
                    else:
                        fields.append(key + "=-")
                print("\t".join(fields))
        info = run(["pdfinfo", "-box", "-f", "1", "-l", "100000", path])
        if info is None:
            print("INFO -")
            continue
        count = re.search(r"^Pages:\s+(\d+)", info, re.M)
        rotations = re.findall(r"^Page\s+\d+ rot:\s+(-?\d+)", info, re.M)
        print("INFO %s %s" % (count.group(1) if count else "-", ",".join(rotations)))


if __name__ == "__main__":
    main()
