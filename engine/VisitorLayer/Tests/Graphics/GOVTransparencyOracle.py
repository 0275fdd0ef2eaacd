# What pikepdf reads of transparency in PDF files, one line per page:
#   "<file> <page> reach=<0|1> painted=<0|1>"
# reach: anything the page reaches (its Group, its annotations' CA, the
# ExtGStates, images and forms of its resources, of its forms' and
# patterns' resources and of its annotations' appearances) has ca or CA
# below 1, a BM other than Normal or Compatible, a soft mask, an image soft
# mask or SMaskInData above 0, or a transparency group.
# painted: the same of what the page's content (and the forms it places)
# actually paints under: the ExtGStates named by "gs", the XObjects named by
# "Do", the page's Group and its annotations' CA.
import sys

import pikepdf

N = pikepdf.Name
STANDARD = {"/Normal", "/Compatible"}


def values(d):
    return [d[k] for k in d.keys()] if isinstance(d, pikepdf.Dictionary) else []


def number(value, default=1.0):
    try:
        return float(value)
    except (TypeError, ValueError):
        return default


def transparent_gs(gs):
    if not isinstance(gs, pikepdf.Dictionary):
        return False
    if number(gs.get("/ca", 1)) < 1 or number(gs.get("/CA", 1)) < 1:
        return True
    bm = gs.get("/BM")
    if bm is not None:
        names = list(bm) if isinstance(bm, pikepdf.Array) else [bm]
        first = next((str(n) for n in names if isinstance(n, pikepdf.Name)), "/Normal")
        if first not in STANDARD:
            return True
    mask = gs.get("/SMask")
    return isinstance(mask, pikepdf.Dictionary)


def is_group(xobject):
    group = xobject.get("/Group")
    return isinstance(group, pikepdf.Dictionary) and group.get("/S") == N.Transparency


def transparent_xobject(xobject):
    if not isinstance(xobject, pikepdf.Stream):
        return False
    if xobject.get("/Subtype") == N.Image:
        return isinstance(xobject.get("/SMask"), pikepdf.Stream) or number(xobject.get("/SMaskInData", 0), 0) > 0
    return xobject.get("/Subtype") == N.Form and is_group(xobject)


def reach(resources, seen):
    if not isinstance(resources, pikepdf.Dictionary) or resources.objgen in seen and resources.objgen != (0, 0):
        return False
    seen.add(resources.objgen)
    for gs in values(resources.get("/ExtGState")):
        if transparent_gs(gs):
            return True
    for xobject in values(resources.get("/XObject")):
        if transparent_xobject(xobject):
            return True
        if isinstance(xobject, pikepdf.Stream) and reach(xobject.get("/Resources"), seen):
            return True
    for pattern in values(resources.get("/Pattern")):
        if isinstance(pattern, (pikepdf.Stream, pikepdf.Dictionary)):
            if reach(pattern.get("/Resources"), seen) or transparent_gs(pattern.get("/ExtGState")):
                return True
    for font in values(resources.get("/Font")):
        if isinstance(font, pikepdf.Dictionary) and reach(font.get("/Resources"), seen):
            return True
    return False


def annotation_streams(page):
    for annot in page.obj.get("/Annots") or []:
        if not isinstance(annot, pikepdf.Dictionary):
            continue
        ap = annot.get("/AP")
        if not isinstance(ap, pikepdf.Dictionary):
            continue
        for entry in values(ap):
            if isinstance(entry, pikepdf.Stream):
                yield entry
            elif isinstance(entry, pikepdf.Dictionary):
                for state in values(entry):
                    if isinstance(state, pikepdf.Stream):
                        yield state


def annotations_transparent(page):
    return any(isinstance(a, pikepdf.Dictionary) and number(a.get("/CA", 1)) < 1
               for a in page.obj.get("/Annots") or [])


def painted(content, resources, depth, seen):
    if depth > 20 or not isinstance(resources, pikepdf.Dictionary):
        return False
    try:
        instructions = pikepdf.parse_content_stream(content)
    except Exception:
        return False
    states = resources.get("/ExtGState") or {}
    xobjects = resources.get("/XObject") or {}
    for operands, operator in instructions:
        op = str(operator)
        if op == "gs" and operands and transparent_gs(states.get(str(operands[0]))):
            return True
        if op == "Do" and operands:
            xobject = xobjects.get(str(operands[0]))
            if transparent_xobject(xobject):
                return True
            if isinstance(xobject, pikepdf.Stream) and xobject.get("/Subtype") == N.Form:
                key = xobject.objgen
                if key not in seen:
                    seen.add(key)
                    if painted(xobject, xobject.get("/Resources", resources), depth + 1, seen):
                        return True
    return False


for path in sys.argv[1:]:
    with pikepdf.open(path) as pdf:
        for number_, page in enumerate(pdf.pages):
            resources = page.obj.get("/Resources")
            top = is_group(page.obj) or annotations_transparent(page)
            seen = set()
            reached = top or reach(resources, seen) or any(
                transparent_xobject(s) or reach(s.get("/Resources"), seen) for s in annotation_streams(page))
            try:
                paints = top or painted(page, resources, 0, set())
            except Exception:
                paints = True
            print("%s %d reach=%d painted=%d" % (path, number_, int(reached), int(paints)))
