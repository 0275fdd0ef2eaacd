#!/usr/bin/env python3
"""Describes a PDF as qpdf reads it, for the classic report tests.

Prints one JSON object: the catalog's page mode and private keys, the
document information, the outline items (title and destination), and per
page its media box, its annotations (every reference resolved, strings as
text) and what its decoded content draws: for each text its font's base
name, text matrix, fill colour and shown bytes, and the line segments.
"""
import json
import re
import subprocess
import sys

pdf = sys.argv[1]
doc = json.loads(subprocess.run(["qpdf", "--json", "--json-stream-data=none", pdf], check=True,
                                capture_output=True, text=True).stdout)
objects = doc["qpdf"][1]


def value(ref):
    entry = objects.get("obj:" + ref)
    if entry is None:
        return None
    return entry.get("value", entry.get("stream", {}).get("dict"))


def resolve(v, depth=0):
    if depth > 12:
        return v
    if isinstance(v, str) and re.fullmatch(r"\d+ \d+ R", v):
        return resolve(value(v), depth + 1)
    if isinstance(v, dict):
        return {k: resolve(x, depth + 1) for k, x in v.items()}
    if isinstance(v, list):
        return [resolve(x, depth + 1) for x in v]
    if isinstance(v, str) and v.startswith("u:"):
        return v[2:]
    return v


trailer = objects["trailer"]["value"]
catalog = value(trailer["/Root"])
out = {"pagemode": catalog.get("/PageMode"), "info": resolve(trailer.get("/Info")) or {}}
private = resolve(catalog.get("/ZQRN:Palvenne")) or {}
out["private"] = {k: (sorted(v.keys()) if isinstance(v, dict) else v) for k, v in private.items()}

page_refs = [p["object"] for p in doc["pages"]]
outlines = []
root = value(catalog["/Outlines"]) if "/Outlines" in catalog else None
item = root.get("/First") if root else None
while item and len(outlines) < 10000:
    d = value(item)
    dest = d.get("/A", {})
    dest = value(dest) if isinstance(dest, str) else dest
    target = dest.get("/D", [])
    outlines.append({"title": resolve(d.get("/Title")), "page": page_refs.index(target[0]) if target else -1,
                     "dest": target[1:]})
    item = d.get("/Next")
out["outlines"] = outlines

TOKEN = re.compile(rb"\((?:\\.|[^\\)])*\)|<[0-9A-Fa-f\s]*>|/[^\s/\[\]()<>]+|\[|\]|[^\s/\[\]()<>]+")


def unescape(s):
    body = s[1:-1]
    return re.sub(rb"\\(.)", lambda m: {b"n": b"\n", b"t": b"\t", b"r": b"\r"}.get(m.group(1), m.group(1)), body)


pages = []
for number, p in enumerate(doc["pages"]):
    page = value(p["object"])
    fonts = resolve(page.get("/Resources", {})).get("/Font", {})
    data = b""
    for c in p["contents"]:
        data += subprocess.run(["qpdf", pdf, "--show-object=" + c.split()[0], "--filtered-stream-data"],
                               check=True, capture_output=True).stdout + b"\n"
    texts, lines, stack = [], [], []
    font, matrix, fill, point = None, None, [0, 0, 0], None
    for tok in TOKEN.findall(data):
        if tok == b"Tf":
            font = fonts.get(stack[-2].decode(), {}).get("/BaseFont")
        elif tok == b"Tm":
            matrix = [float(x) for x in stack[-6:]]
        elif tok == b"rg":
            fill = [float(x) for x in stack[-3:]]
        elif tok == b"m":
            point = [float(x) for x in stack[-2:]]
        elif tok == b"l":
            lines.append(point + [float(x) for x in stack[-2:]])
        elif tok in (b"Tj", b"TJ"):
            shown = b"".join(unescape(s) for s in stack if s.startswith(b"("))
            texts.append({"font": font, "m": matrix, "fill": fill, "text": shown.decode("latin-1")})
        elif tok in (b"BT", b"ET", b"q", b"Q"):
            if tok == b"Q":
                fill = [0, 0, 0]
        if re.fullmatch(rb"[A-Za-z*'\"]+", tok) and tok not in (b"true", b"false", b"null"):
            stack = []
        else:
            stack.append(tok)
    pages.append({"mediabox": resolve(page.get("/MediaBox")), "annots": resolve(page.get("/Annots", [])),
                  "texts": texts, "lines": lines})
out["pages"] = pages
json.dump(out, sys.stdout)
