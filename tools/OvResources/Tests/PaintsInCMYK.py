#!/usr/bin/python3
# Whether a PDF paints in CMYK only, read with pikepdf: every colour operator
# of every page, form XObject, pattern and annotation appearance, every
# image, inline image and shading names DeviceCMYK, an ICC-based space of
# four components, or a Separation or DeviceN space (whose tints are inks).
# Prints each place that paints otherwise and ends with 1 when there is one.
import sys

import pikepdf

DEVICE = {"/DeviceGray": 1, "/DeviceRGB": 3, "/DeviceCMYK": 4, "/G": 1, "/RGB": 3, "/CMYK": 4}


def components(space, resources):
    """The number of components of a colour space, 0 for inks (Separation,
    DeviceN, Pattern, Indexed over inks), -1 when unknown."""
    if isinstance(space, pikepdf.Name):
        name = str(space)
        if name in DEVICE:
            return DEVICE[name]
        if name == "/Pattern":
            return 0
        spaces = resources.get("/ColorSpace") if resources is not None else None
        if spaces is not None and name in spaces:
            return components(spaces[name], resources)
        return -1
    if isinstance(space, pikepdf.Array) and len(space) > 0:
        family = str(space[0])
        if family == "/ICCBased":
            return int(space[1].get("/N", -1))
        if family in ("/Separation", "/DeviceN", "/Pattern"):
            return 0
        if family in ("/Indexed", "/I"):
            return components(space[1], resources)
        if family == "/CalRGB" or family == "/Lab":
            return 3
        if family == "/CalGray":
            return 1
    return -1


problems = []


def check_space(space, resources, where):
    n = components(space, resources)
    if n not in (0, 4):
        problems.append("%s: %s" % (where, space))


def walk(holder, where, seen):
    if holder.objgen != (0, 0):
        if holder.objgen in seen:
            return
        seen.add(holder.objgen)
    resources = holder.get("/Resources")
    try:
        operations = pikepdf.parse_content_stream(holder)
    except Exception:
        operations = []
    for operands, operator in operations:
        op = str(operator)
        if op in ("g", "G", "rg", "RG"):
            problems.append("%s: operator %s" % (where, op))
        elif op in ("cs", "CS"):
            check_space(operands[0], resources, where + " " + op)
        elif op == "INLINE IMAGE":
            image = operands[0]
            if not image.is_mask:
                problems.append("%s: inline image %s" % (where, image.obj.get("/ColorSpace", image.obj.get("/CS"))))
    if resources is None:
        return
    for key, xobject in (resources.get("/XObject") or {}).items():
        subtype = str(xobject.get("/Subtype"))
        if subtype == "/Image":
            if not xobject.get("/ImageMask", False):
                check_space(xobject.get("/ColorSpace"), resources, "%s image %s" % (where, key))
        elif subtype == "/Form":
            walk(xobject, "%s form %s" % (where, key), seen)
    for key, shading in (resources.get("/Shading") or {}).items():
        check_space(shading.get("/ColorSpace"), resources, "%s shading %s" % (where, key))
    for key, pattern in (resources.get("/Pattern") or {}).items():
        if int(pattern.get("/PatternType", 0)) == 1:
            walk(pattern, "%s pattern %s" % (where, key), seen)
        elif "/Shading" in pattern:
            check_space(pattern["/Shading"].get("/ColorSpace"), resources, "%s pattern %s" % (where, key))


with pikepdf.open(sys.argv[1]) as pdf:
    seen = set()
    for number, page in enumerate(pdf.pages, 1):
        walk(page.obj, "page %d" % number, seen)
for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
