#!/usr/bin/python3
"""Widths and stated metrics of the fonts of the PDF files of a folder, as
`qpdf --json` shows the files' objects. One line per fact:

  <file> <object> simple <code> <width>      Widths of a simple font
  <file> <object> cid <cid> <width>          W of an Identity-H or -V font
                                             (its codes are its CIDs)
  <file> <object> ascent <value>             the descendant's descriptor
  <file> <object> descent <value>            (composite fonts only)

Widths that are no numbers and CIDs that W gives twice are left out; at
most LIMIT widths per font.
"""
import json
import os
import re
import subprocess
import sys

REF = re.compile(r"^(\d+) (\d+) R$")


def main(folder, limit):
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".pdf"):
            continue
        try:
            out = subprocess.run(["qpdf", "--json", "--json-key=qpdf", os.path.join(folder, name)],
                                 capture_output=True, timeout=120).stdout
            objects = json.loads(out)["qpdf"][1]
        except Exception:
            continue

        def resolve(value, depth=0):
            if isinstance(value, str) and depth < 20:
                m = REF.match(value)
                if m:
                    entry = objects.get("obj:%s %s R" % (m.group(1), m.group(2)), {})
                    if "value" in entry:
                        return resolve(entry["value"], depth + 1)
                    if "stream" in entry:
                        return entry["stream"]["dict"]
                    return None
            return value

        def number(value):
            value = resolve(value)
            return value if isinstance(value, (int, float)) and not isinstance(value, bool) else None

        for key, entry in objects.items():
            if not key.startswith("obj:") or "value" not in entry:
                continue
            font = entry["value"]
            if not isinstance(font, dict) or font.get("/Type") != "/Font":
                continue
            number_of_object = key[4:].split()[0]
            prefix = "%s %s" % (name, number_of_object)
            subtype = font.get("/Subtype")
            if subtype in ("/Type1", "/TrueType", "/MMType1"):
                first = number(font.get("/FirstChar"))
                widths = resolve(font.get("/Widths"))
                if first is None or not isinstance(widths, list) or first != int(first):
                    continue
                for i, w in enumerate(widths[:limit]):
                    w = number(w)
                    if w is not None and 0 <= int(first) + i < 256:
                        print(prefix, "simple", int(first) + i, repr(float(w)))
            elif subtype == "/Type0":
                descendants = resolve(font.get("/DescendantFonts"))
                if not isinstance(descendants, list) or not descendants:
                    continue
                cid = resolve(descendants[0])
                if not isinstance(cid, dict):
                    continue
                descriptor = resolve(cid.get("/FontDescriptor"))
                if isinstance(descriptor, dict):
                    for fact in ("ascent", "descent"):
                        value = number(descriptor.get("/" + fact.capitalize()))
                        if value is not None:
                            print(prefix, fact, repr(float(value)))
                if font.get("/Encoding") not in ("/Identity-H", "/Identity-V"):
                    continue
                w = resolve(cid.get("/W"))
                if not isinstance(w, list):
                    continue
                facts, i = [], 0
                while i + 1 < len(w) and len(facts) < limit:
                    start = number(w[i])
                    following = resolve(w[i + 1])
                    if start is None:
                        break
                    if isinstance(following, list):
                        for j, value in enumerate(following):
                            value = number(value)
                            if value is not None:
                                facts.append((int(start) + j, value))
                        i += 2
                    else:
                        end = number(following)
                        value = number(w[i + 2]) if i + 2 < len(w) else None
                        if end is None or value is None:
                            break
                        for c in range(int(start), min(int(end), int(start) + limit) + 1):
                            facts.append((c, value))
                        i += 3
                counts = {}
                for c, _ in facts:
                    counts[c] = counts.get(c, 0) + 1
                for c, value in facts[:limit]:
                    # A CID given twice has no one width to compare.
                    if counts[c] == 1 and 0 <= c < 65536:
                        print(prefix, "cid", c, repr(float(value)))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
