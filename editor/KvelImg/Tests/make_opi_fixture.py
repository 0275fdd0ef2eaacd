#!/usr/bin/python3
"""Writes a page drawing two forms with OPI 1.3 dictionaries, or (--show)
lists the forms' OPI entries as qpdf's JSON gives them."""
import json
import subprocess
import sys

if sys.argv[1] == "--show":
    data = json.loads(subprocess.run(["qpdf", "--json", sys.argv[2]], check=True, capture_output=True).stdout)
    objects = data["qpdf"][1] if "qpdf" in data else data["objects"]

    def value(v):
        if isinstance(v, str) and v.endswith(" R"):
            key = "obj:" + v if "obj:" + v in objects else v
            entry = objects[key]
            return entry.get("value", entry.get("stream", {}).get("dict", entry))
        return v

    def text(v):
        v = value(v)
        return v[2:] if isinstance(v, str) and v.startswith("u:") else v

    def numbers(v):
        return "[" + " ".join("%g" % float(n) for n in value(v)) + "]"

    rows = []
    for key, entry in objects.items():
        stream = entry.get("stream") if isinstance(entry, dict) else None
        if not stream or "/OPI" not in stream["dict"]:
            continue
        v13 = value(value(stream["dict"]["/OPI"])["/1.3"])
        name = "Fm0" if "/Fm0Mark" in stream["dict"] else "Fm1"
        rows.append(" ".join([name, text(v13["/F"]), numbers(v13["/Size"]), numbers(v13["/CropRect"]),
                              numbers(v13["/Position"]), text(v13["/ID"]) if "/ID" in v13 else "-"]))
    print("\n".join(sorted(rows)))
    sys.exit(0)

import pikepdf

out, photo = sys.argv[1], sys.argv[2]
pdf = pikepdf.new()
page = pdf.add_blank_page(page_size=(144, 144))


def form(mark, opi13):
    f = pikepdf.Stream(pdf, b"0 0 m 1 1 l S")
    f.Type = pikepdf.Name.XObject
    f.Subtype = pikepdf.Name.Form
    f.BBox = [0, 0, 1, 1]
    f[mark] = True
    f.OPI = pikepdf.Dictionary({"/1.3": pdf.make_indirect(pikepdf.Dictionary(opi13))})
    return pdf.make_indirect(f)


position = [10, 20, 10, 70, 110, 70, 110, 20]
fm0 = form("/Fm0Mark", {"/Type": pikepdf.Name.OPI, "/Version": 1.3, "/F": pikepdf.String(photo),
                        "/Size": [100.7, 50.2], "/CropRect": [0, 0, 100, 50], "/Position": position,
                        "/ID": pikepdf.String("image-0")})
fm1 = form("/Fm1Mark", {"/Type": pikepdf.Name.OPI, "/Version": 1.3,
                        "/F": pikepdf.Dictionary({"/Type": pikepdf.Name.Filespec, "/F": pikepdf.String(photo),
                                                  "/Unix": pikepdf.String("/nowhere/other.tif")}),
                        "/Size": [2400, 3000], "/CropRect": [0, 0, 2400, 3000], "/Position": position})
page.Resources = pikepdf.Dictionary({"/XObject": pikepdf.Dictionary({"/Fm0": fm0, "/Fm1": fm1})})
page.Contents = pdf.make_stream(b"/Fm0 Do /Fm1 Do")
pdf.save(out)
