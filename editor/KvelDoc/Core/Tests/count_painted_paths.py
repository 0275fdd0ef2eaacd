#!/usr/bin/python3
"""Counts, per page, the path-painting operators that end a path (one begun
by a move or a rectangle; a painting operator without a path paints
nothing) and the shading operators of the page content, with the paths
that only clip ("W n") apart; pages that draw a form XObject are marked.

Usage: count_painted_paths.py FILE... Prints one line per page:
<file> <index> <painted> <clip-only> <draws-form (0|1)>, nothing for a
file pikepdf cannot read. File names must not hold white space.

With --kinds first, the counts are of every kind a content reader makes,
form XObjects entered (each placement again, at most 64 deep): <file>
<index> <paths> <texts> <images> <inline images> <shadings> <forms>
<marked sequences>.
"""
import sys

import pikepdf

PAINTING = {"S", "s", "f", "F", "f*", "B", "B*", "b", "b*", "n"}
BEGINNING = {"m", "re"}


def count_page(page):
    painted = clip_only = 0
    forms = 0
    clip_pending = False
    path_pending = False
    xobjects = page.obj.get("/Resources", {}).get("/XObject", {})
    for operands, operator in pikepdf.parse_content_stream(page):
        op = str(operator)
        if op in BEGINNING:
            path_pending = True
        elif op in ("W", "W*"):
            clip_pending = True
        elif op == "sh":
            painted += 1
        elif op in PAINTING:
            if path_pending:
                if op == "n" and clip_pending:
                    clip_only += 1
                else:
                    painted += 1
            clip_pending = path_pending = False
        elif op == "Do" and operands:
            target = xobjects.get(str(operands[0])) if xobjects is not None else None
            if target is None or target.get("/Subtype") != "/Image":
                forms = 1
    return painted, clip_only, forms


TEXT_SHOWING = {"Tj", "TJ", "'", '"'}


def count_kinds(stream, resources, totals, depth):
    """Adds the objects of one content stream (and its forms) to totals."""
    if depth > 64:
        return
    xobjects = resources.get("/XObject", {}) if resources is not None else {}
    clip_pending = path_pending = False
    for operands, operator in pikepdf.parse_content_stream(stream):
        op = str(operator)
        if op in BEGINNING:
            path_pending = True
        elif op in ("W", "W*"):
            clip_pending = True
        elif op in PAINTING:
            if path_pending and not (op == "n" and clip_pending):
                totals["paths"] += 1
            clip_pending = path_pending = False
        elif op == "sh":
            totals["shadings"] += 1
        elif op in TEXT_SHOWING:
            totals["texts"] += 1
        elif op == "INLINE IMAGE":
            totals["inline"] += 1
        elif op in ("BMC", "BDC"):
            totals["marked"] += 1
        elif op == "Do" and operands:
            target = xobjects.get(str(operands[0])) if xobjects is not None else None
            if target is None:
                continue
            if target.get("/Subtype") == "/Image":
                totals["images"] += 1
            elif target.get("/Subtype") == "/Form":
                totals["forms"] += 1
                inner = target.get("/Resources", resources)
                count_kinds(target, inner, totals, depth + 1)


def main_kinds(names):
    for name in names:
        try:
            pdf = pikepdf.open(name)
        except Exception:
            continue
        for index, page in enumerate(pdf.pages):
            totals = dict.fromkeys(("paths", "texts", "images", "inline", "shadings", "forms", "marked"), 0)
            try:
                count_kinds(page, page.obj.get("/Resources", {}), totals, 0)
            except Exception:
                continue
            print(name, index, *totals.values())


def main():
    if sys.argv[1:2] == ["--kinds"]:
        main_kinds(sys.argv[2:])
        return
    for name in sys.argv[1:]:
        try:
            pdf = pikepdf.open(name)
        except Exception:
            continue
        for index, page in enumerate(pdf.pages):
            try:
                painted, clip_only, forms = count_page(page)
            except Exception:
                continue
            print(name, index, painted, clip_only, forms)


if __name__ == "__main__":
    main()
