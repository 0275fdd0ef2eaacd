#!/usr/bin/env python3
"""Compares the painting operators of pages of PDF files, read with pikepdf.

Argument: a list file, one pair a line: ORIGINAL<TAB>SAVED. Every page of
each saved file is compared with the page of the same number of its
original: the operators of the page's own content streams (not those of the
forms or patterns it places) that paint are counted, by what they paint:
  S      strokes: S, and s (which closes the path first)
  f      fills: f and its synonym F
  f*     even-odd fills
  B      fills and strokes: B, and b (which closes the path first)
  B*     even-odd fills and strokes: B*, b*
  sh     shadings
  Do     XObjects
  BI     inline images
  text   bytes of the strings that Tj, TJ, ' and " show (a writer may join
         or split the strings of a text, but shows each byte once)
"n" paints nothing, and neither does a path-painting operator with no path
before it (since the last painting operator no "m" or "re").

Output, one record a line, fields separated by tabs:
  differ FILE PAGE ORIGINAL SAVED   counts that differ ("f=3 Tj=2")
  unreadable FILE PAGE WHAT         a content pikepdf cannot parse in the
                                    saved file although it can in the
                                    original (WHAT: the message)
  pages FILE PAGE ORIGINAL SAVED    page counts that differ (PAGE is "-")
  error FILE WHAT                   a saved file that does not open
  compared N                        the pages compared, last
FILE is the original's base name, PAGE counts from 1.
Exit status 77 with a "missing:" line when pikepdf is not installed.
"""
import collections
import os
import sys

try:
    import pikepdf
except ImportError:
    print("missing: pikepdf")
    sys.exit(77)

PAINTING = {"S": "S", "s": "S", "f": "f", "F": "f", "f*": "f*", "B": "B", "b": "B", "B*": "B*", "b*": "B*",
            "sh": "sh", "Do": "Do"}
SHOWING = {"Tj", "TJ", "'", '"'}


def shown(operands):
    total = 0
    for operand in operands:
        if isinstance(operand, pikepdf.String):
            total += len(bytes(operand))
        elif isinstance(operand, pikepdf.Array):
            total += shown(operand)
    return total


def counts(page):
    found = collections.Counter()
    path = False  # whether a path is being built
    for item in pikepdf.parse_content_stream(page):
        if isinstance(item, pikepdf.ContentStreamInlineImage):
            found["BI"] += 1
            continue
        operator = str(item.operator)
        if operator in ("m", "re"):
            path = True
        elif operator == "n":
            path = False
        elif operator in PAINTING:
            if operator in ("sh", "Do") or path:
                found[PAINTING[operator]] += 1
            if operator not in ("sh", "Do"):
                path = False
        elif operator in SHOWING:
            found["text"] += shown(item.operands)
    return +found  # without the zero counts


def text(found):
    return " ".join("%s=%d" % (key, found[key]) for key in sorted(found)) or "none"


def main():
    compared = 0
    with open(sys.argv[1], encoding="utf-8") as pairs:
        for line in pairs:
            original, saved = line.rstrip("\n").split("\t")
            name = os.path.basename(original)
            try:
                before = pikepdf.open(original)
            except Exception:
                continue  # what pikepdf cannot open it cannot compare
            try:
                after = pikepdf.open(saved)
            except Exception as error:
                print("error\t%s\t%s" % (name, str(error).replace("\n", " ")))
                continue
            if len(before.pages) != len(after.pages):
                print("pages\t%s\t-\t%d\t%d" % (name, len(before.pages), len(after.pages)))
            for index in range(min(len(before.pages), len(after.pages))):
                try:
                    was = counts(before.pages[index])
                except Exception:
                    continue
                try:
                    now = counts(after.pages[index])
                except Exception as error:
                    print("unreadable\t%s\t%d\t%s" % (name, index + 1, str(error).replace("\n", " ")))
                    continue
                compared += 1
                if was != now:
                    print("differ\t%s\t%d\t%s\t%s" % (name, index + 1, text(was), text(now)))
    print("compared %d" % compared)


main()
