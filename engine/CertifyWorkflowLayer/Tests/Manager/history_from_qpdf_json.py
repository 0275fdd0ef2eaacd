"""The format-1 history of a file as qpdf --json (version 2) shows it.

Prints the history dictionary's "Version" as a real, the number of entries
of its "Sessions" array and how many of them are streams.
"""
import json
import sys


def main(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    objects = data["qpdf"][1]

    def resolve(value):
        # Indirect references are strings "n g R", objects "obj:n g R".
        while isinstance(value, str) and value.endswith(" R"):
            value = objects["obj:" + value]["value"]
        return value

    root = resolve(objects["trailer"]["value"]["/Root"])
    history = resolve(resolve(root["/ZQRN:Palvenne"])["/VarnetWF"])
    sessions = resolve(history["/Sessions"])
    streams = 0
    for entry in sessions:
        item = objects["obj:" + entry] if isinstance(entry, str) else {}
        if "stream" in item:
            streams += 1
    print("version %.1f" % float(resolve(history["/Version"])))
    print("sessions %d" % len(sessions))
    print("streams %d" % streams)


if __name__ == "__main__":
    main(sys.argv[1])
