"""The graphics-state parameter dictionaries that the pages of real files
reach, found walking qpdf --json, one line per file and key:

    NAME KEY COUNT

COUNT is the number of distinct ExtGState dictionaries having KEY (one of
OP op OPM HT BG BG2 UCR UCR2 TR TR2 HTP). The walk starts at the catalog's
/Pages: a /Pages node through its /Kids (each node once), a page through
its /Resources (inherited from the nearest node above it when it has
none) and /Annots, and from there everything reachable but the keys /JT,
/P and /Parent. An ExtGState dictionary is an entry of the
/ExtGState dictionary of a /Resources value, a dictionary of /Type
/ExtGState, or the /ExtGState of a shading pattern. A file qpdf refuses
gives "NAME - error".
"""
import json
import os
import subprocess
import sys

KEYS = ["OP", "op", "OPM", "HT", "BG", "BG2", "UCR", "UCR2", "TR", "TR2", "HTP"]
SKIPPED = {"/JT", "/P", "/Parent"}


def is_ref(value):
    return isinstance(value, str) and value.endswith(" R") and value[:1].isdigit()


class File:
    def __init__(self, data):
        self.objects = data["qpdf"][1]
        self.found = {}  # identity -> dict

    def resolve(self, value):
        """The value and its identity key when it is indirect."""
        if is_ref(value):
            entry = self.objects.get("obj:" + value)
            if entry is None:
                return None, value
            if "value" in entry:
                return entry["value"], value
            if "stream" in entry:
                return entry["stream"]["dict"], value
            return None, value
        return value, None

    def note(self, value):
        value, _ = self.resolve(value)
        if isinstance(value, dict):
            self.found[id(value)] = value

    def walk(self, start, as_resources):
        visited = set()
        stack = [(start, as_resources)]
        while stack:
            value, resources = stack.pop()
            value, ref = self.resolve(value)
            if ref is not None:
                if ref in visited:
                    continue
                visited.add(ref)
            if isinstance(value, list):
                for item in value:
                    stack.append((item, False))
            elif isinstance(value, dict):
                if resources:
                    states, _ = self.resolve(value.get("/ExtGState"))
                    if isinstance(states, dict):
                        for state in states.values():
                            self.note(state)
                if value.get("/Type") == "/ExtGState":
                    self.note(value)
                elif "/Shading" in value and value.get("/PatternType") == 2 and "/ExtGState" in value:
                    self.note(value["/ExtGState"])
                for key, item in value.items():
                    if key not in SKIPPED:
                        stack.append((item, key == "/Resources"))

    def pages(self):
        trailer = self.objects.get("trailer", {}).get("value", {})
        catalog, _ = self.resolve(trailer.get("/Root"))
        if not isinstance(catalog, dict):
            return
        seen = set()
        stack = [(catalog.get("/Pages"), 0, None)]
        while stack:
            node, depth, inherited = stack.pop()
            node, ref = self.resolve(node)
            if not isinstance(node, dict):
                continue
            key = ref if ref is not None else id(node)
            if key in seen:
                continue
            seen.add(key)
            # A page without resources of its own has those of the nearest
            # node above it that has some.
            own = node.get("/Resources")
            if own is not None:
                inherited = own
            if node.get("/Type") == "/Pages":
                kids, _ = self.resolve(node.get("/Kids"))
                if depth < 256 and isinstance(kids, list):
                    stack.extend((kid, depth + 1, inherited) for kid in reversed(kids))
                continue
            resources, _ = self.resolve(inherited)
            if isinstance(resources, dict):
                self.walk(inherited, True)
            annots, _ = self.resolve(node.get("/Annots"))
            if isinstance(annots, list):
                self.walk(node["/Annots"], False)


def main():
    for path in sys.argv[1:]:
        name = os.path.basename(path)
        out = subprocess.run(["qpdf", "--json=2", "--json-key=qpdf", path], capture_output=True, text=True, errors="replace",
                             timeout=600)
        if out.returncode not in (0, 3):
            print(name, "-", "error")
            continue
        try:
            pdf = File(json.loads(out.stdout))
            pdf.pages()
        except (ValueError, KeyError, IndexError, AttributeError):
            print(name, "-", "error")
            continue
        for key in KEYS:
            count = sum(1 for state in pdf.found.values() if "/" + key in state)
            print(name, key, count)


if __name__ == "__main__":
    main()
