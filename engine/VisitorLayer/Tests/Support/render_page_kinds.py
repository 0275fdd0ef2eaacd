#!/usr/bin/python3
"""What each page of the given PDF files paints that the render comparison
leaves to later work: images (XObjects or inline), soft masks (of a
graphics state or a group), Type 3 text; and whether it has annotations.

One tab-separated line per page: path, page number from 1, then 0/1 for
images, soft masks, Type 3 fonts and annotations. A file that does not
open gives no line."""
import sys

import pikepdf


def walk(resources, seen, found):
    if not isinstance(resources, pikepdf.Dictionary):
        return
    key = resources.objgen if resources.is_indirect else id(resources)
    if key in seen:
        return
    seen.add(key)
    for name, font in (resources.get("/Font") or {}).items():
        if isinstance(font, pikepdf.Dictionary) and font.get("/Subtype") == "/Type3":
            found["type3"] = True
    # pikepdf dictionaries give their entries by items(), not values().
    for _, gs in (resources.get("/ExtGState") or {}).items():
        if isinstance(gs, pikepdf.Dictionary):
            mask = gs.get("/SMask")
            if mask is not None and not (isinstance(mask, pikepdf.Name) and mask == pikepdf.Name("/None")):
                found["smask"] = True
    for _, pattern in (resources.get("/Pattern") or {}).items():
        # Tiling patterns are streams, shading patterns dictionaries.
        if isinstance(pattern, (pikepdf.Dictionary, pikepdf.Stream)):
            walk(pattern.get("/Resources"), seen, found)
            if "/PatternType" in pattern and int(pattern.get("/PatternType")) == 1:
                content(pattern, found)
    for _, xobject in (resources.get("/XObject") or {}).items():
        if not isinstance(xobject, pikepdf.Stream):
            continue
        subtype = xobject.get("/Subtype")
        if subtype == "/Image":
            found["images"] = True
        elif subtype == "/Form":
            group = xobject.get("/Group")
            if isinstance(group, pikepdf.Dictionary) and "/SMask" in group:
                found["smask"] = True
            walk(xobject.get("/Resources"), seen, found)
            content(xobject, found)


def content(stream, found):
    try:
        for operands, operator in pikepdf.parse_content_stream(stream):
            if str(operator) == "INLINE IMAGE":
                found["images"] = True
                return
    except Exception:
        pass


def main():
    for path in sys.argv[1:]:
        try:
            pdf = pikepdf.open(path)
        except Exception:
            continue
        with pdf:
            for number, page in enumerate(pdf.pages, 1):
                found = {"images": False, "smask": False, "type3": False}
                try:
                    walk(page.obj.get("/Resources"), set(), found)
                    content(page, found)
                    annots = page.obj.get("/Annots")
                    has_annots = isinstance(annots, pikepdf.Array) and len(annots) > 0
                except Exception:
                    continue
                print("\t".join([path, str(number)] + ["1" if found[k] else "0" for k in ("images", "smask", "type3")]
                                + ["1" if has_annots else "0"]))


if __name__ == "__main__":
    main()
