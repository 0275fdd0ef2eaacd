#!/usr/bin/python3
"""Counts, per page, the path-painting operators that end a path (one begun
by a move or a rectangle; a painting operator without a path paints
nothing) and the shading operators of the page content, with the paths
that only clip ("W n") apart; pages that draw a form XObject are marked.

Usage: count_painted_paths.py FILE... Prints one line per page:
<file> <index> <painted> <clip-only> <draws-form (0|1)>, nothing for a
file pikepdf cannot read. File names must not hold white space.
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


def main():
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
