#!/usr/bin/env python3
"""Reads text report section files back as the composition reads them.

Each argument is a section file already converted to UTF-8 by iconv. The
output is one JSON object: file name -> list of lines, where a line is a
string when it holds no cells (language, title, layout, empty lines), a list
of the unescaped cell texts when it is a row of cells, or {"broken": text}
when a quote that is not escaped ends a cell before its tab.
"""
import json
import sys

ESCAPES = {"t": "\t", "n": "\n", '"': '"', "\\": "\\"}


def read_cells(line):
    cells = []
    i = 0
    while i < len(line):
        if line[i] != '"':
            return None
        i += 1
        text = []
        while True:
            if i >= len(line):
                return None
            c = line[i]
            if c == "\\" and i + 1 < len(line) and line[i + 1] in ESCAPES:
                text.append(ESCAPES[line[i + 1]])
                i += 2
                continue
            if c == '"':
                i += 1
                break
            text.append(c)
            i += 1
        if i >= len(line) or line[i] != "\t":
            return None
        i += 1
        cells.append("".join(text))
    return cells


def read_file(path):
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    if text.startswith("\ufeff"):
        text = text[1:]
    lines = text.split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    out = []
    for line in lines:
        if line.startswith('"'):
            cells = read_cells(line)
            out.append(cells if cells is not None else {"broken": line})
        else:
            out.append(line)
    return out


def main():
    result = {}
    for path in sys.argv[1:]:
        result[path] = read_file(path)
    json.dump(result, sys.stdout)


if __name__ == "__main__":
    main()
