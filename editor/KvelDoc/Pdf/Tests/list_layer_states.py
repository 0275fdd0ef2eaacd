#!/usr/bin/python3
"""For each PDF file given, one line per optional-content group of the
document's default configuration, from qpdf's JSON of the file:

    FILE OBJECT HIDDEN PRINTED LOCKED

HIDDEN is 1 when the group's /Usage /View /ViewState says /OFF, or when it has
none and /D /OFF lists the group; PRINTED is 1 unless /Usage /Print
/PrintState says /OFF, or when it has none unless the group is hidden; LOCKED
is 1 when /D /Locked lists it. Files without /OCProperties give no line."""
import json
import subprocess
import sys


def resolve(objects, value):
    seen = 0
    while isinstance(value, str) and value.endswith(" R") and seen < 64:
        entry = objects.get("obj:" + value, {})
        value = entry.get("value", entry.get("stream", {}).get("dict"))
        seen += 1
    return value


def numbers(objects, value):
    out = set()
    value = resolve(objects, value)
    if isinstance(value, list):
        for item in value:
            if isinstance(item, str) and item.endswith(" R"):
                out.add(int(item.split()[0]))
    return out


def state(objects, group, kind, key):
    usage = resolve(objects, group.get("/Usage"))
    if not isinstance(usage, dict):
        return None
    entry = resolve(objects, usage.get(kind))
    if not isinstance(entry, dict):
        return None
    value = resolve(objects, entry.get(key))
    return value if isinstance(value, str) else None


def main():
    for path in sys.argv[1:]:
        try:
            text = subprocess.run(["qpdf", "--json=2", "--json-key=qpdf", path], capture_output=True,
                                  check=False).stdout
            objects = json.loads(text)["qpdf"][1]
        except (ValueError, KeyError, IndexError, OSError):
            continue
        catalog = None
        for entry in objects.values():
            value = entry.get("value")
            if isinstance(value, dict) and value.get("/Type") == "/Catalog":
                catalog = value
                break
        if catalog is None:
            continue
        properties = resolve(objects, catalog.get("/OCProperties"))
        if not isinstance(properties, dict):
            continue
        defaults = resolve(objects, properties.get("/D"))
        if not isinstance(defaults, dict):
            continue
        off = numbers(objects, defaults.get("/OFF"))
        locked = numbers(objects, defaults.get("/Locked"))
        for number in sorted(numbers(objects, properties.get("/OCGs"))):
            group = resolve(objects, "%d 0 R" % number)
            if not isinstance(group, dict):
                continue
            visible = number not in off
            view = state(objects, group, "/View", "/ViewState")
            if view is not None:
                visible = view != "/OFF"
            printed = visible
            print_state = state(objects, group, "/Print", "/PrintState")
            if print_state is not None:
                printed = print_state != "/OFF"
            print(path, number, int(not visible), int(printed), int(number in locked))


if __name__ == "__main__":
    main()
