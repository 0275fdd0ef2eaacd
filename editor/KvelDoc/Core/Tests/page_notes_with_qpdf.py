#!/usr/bin/env python3
"""From qpdf's JSON of a PDF file: each page's own "UserUnit" ("U page unit")
and the "Rect" of each of its text annotations ("A page l b r t"),
references followed. Exits 1 when qpdf cannot read the file."""
import json, math, re, subprocess, sys
run = subprocess.run(["qpdf", "--json", sys.argv[1]], capture_output=True)
if run.returncode not in (0, 3):
    sys.exit(1)
data = json.loads(run.stdout)
objects = {}
for entry in data.get("qpdf", [])[1:]:
    for key, value in entry.items():
        if key.startswith("obj:") and isinstance(value, dict) and "value" in value:
            objects[key[4:]] = value["value"]
ref = re.compile(r"^\d+ \d+ R$")
def get(v, depth=0):
    while isinstance(v, str) and ref.match(v) and depth < 50:
        v = objects.get(v)
        depth += 1
    return v
for n, page in enumerate(data.get("pages", []), 1):
    d = get(page.get("object"))
    if not isinstance(d, dict):
        continue
    unit = get(d.get("/UserUnit"))
    if isinstance(unit, (int, float)) and not isinstance(unit, bool):
        print("U", n, repr(float(unit)))
    annots = get(d.get("/Annots"))
    if not isinstance(annots, list):
        continue
    for a in annots:
        a = get(a)
        if not isinstance(a, dict) or get(a.get("/Subtype")) != "/Text":
            continue
        rect = get(a.get("/Rect"))
        if not isinstance(rect, list) or len(rect) != 4:
            continue
        values = [get(v) for v in rect]
        if not all(isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v) for v in values):
            continue
        print("A", n, *[repr(float(v)) for v in values])
