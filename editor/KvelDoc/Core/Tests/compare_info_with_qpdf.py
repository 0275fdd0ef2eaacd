#!/usr/bin/env python3
"""Compares converted Info dictionaries with what `qpdf --json` shows.

Input: a JSON file mapping PDF paths to our conversion, written by the test:
dictionaries as objects, lists as arrays, {"i": n} integers, {"r": x}
reals, {"s": hex} string bytes, booleans as themselves. qpdf's view is
resolved the same way: references followed, a reference back to a container
being converted left out, nulls and streams left out, names as their bytes.
Prints one line per difference and a last line "compared N".
"""
import json
import subprocess
import sys

import pikepdf  # noqa: F401  (registers the "pdfdoc" codec)


def name_bytes(text):
    if text.startswith("n:"):
        raw = text[2:].encode("utf-8", "surrogateescape")
        out, i = bytearray(), 1
        while i < len(raw):
            if raw[i] == ord("#") and i + 2 < len(raw):
                out.append(int(raw[i + 1:i + 3], 16))
                i += 3
            else:
                out.append(raw[i])
                i += 1
        return bytes(out)
    return text[1:].encode("utf-8", "surrogateescape")


def text_of(data):
    if data.startswith(b"\xfe\xff"):
        return data[2:].decode("utf-16-be", errors="replace")
    if data.startswith(b"\xef\xbb\xbf"):
        return data[3:].decode("utf-8", errors="replace")
    return data.decode("pdfdoc", errors="replace")


class Qpdf:
    def __init__(self, objects):
        self.objects = objects

    def resolve(self, value, open_refs):
        ref = None
        if isinstance(value, str) and value.endswith(" R"):
            ref = value
            entry = self.objects.get("obj:" + value)
            if entry is None:
                return None, None
            if "stream" in entry:
                return None, None
            value = entry.get("value")
        return value, ref

    def convert(self, value, open_refs):
        value, ref = self.resolve(value, open_refs)
        if value is None:
            return None
        if isinstance(value, bool):
            return value
        if isinstance(value, (int, float)):
            return {"i": value} if isinstance(value, int) else {"r": value}
        if isinstance(value, str):
            if value.startswith("u:"):
                return {"u": value[2:]}
            if value.startswith("b:"):
                return {"s": value[2:].lower()}
            if value.startswith("/") or value.startswith("n:"):
                return {"s": name_bytes(value).hex()}
            return None
        if ref is not None and ref in open_refs:
            return "cycle"
        inner = open_refs | ({ref} if ref else set())
        if isinstance(value, list):
            out = []
            for item in value:
                converted = self.convert(item, inner)
                if converted is not None and converted != "cycle":
                    out.append(converted)
            return out
        if isinstance(value, dict):
            out = {}
            for key, item in value.items():
                converted = self.convert(item, inner)
                if converted is not None and converted != "cycle":
                    out[name_bytes(key).hex()] = converted
            return out
        return None


def same(ours, theirs, where, diffs):
    if isinstance(theirs, dict) and "u" in theirs:
        if not (isinstance(ours, dict) and "s" in ours) or text_of(bytes.fromhex(ours["s"])) != theirs["u"]:
            diffs.append(f"{where}: {ours!r} != text {theirs['u']!r}")
        return
    if isinstance(theirs, dict) and ("i" in theirs or "r" in theirs):
        expected = theirs.get("i", theirs.get("r"))
        got = None
        if isinstance(ours, dict):
            got = ours.get("i", ours.get("r"))
        if got is None or abs(got - expected) > 1e-6 * max(1.0, abs(expected)):
            diffs.append(f"{where}: {ours!r} != {theirs!r}")
        elif "i" in theirs and "i" not in ours and -2**31 <= expected < 2**31:
            diffs.append(f"{where}: integer {expected} read as a real")
        return
    if isinstance(theirs, dict) and list(theirs.keys()) == ["s"]:
        if ours != theirs:
            diffs.append(f"{where}: {ours!r} != bytes {theirs!r}")
        return
    if isinstance(theirs, bool):
        if ours is not theirs:
            diffs.append(f"{where}: {ours!r} != {theirs!r}")
        return
    if isinstance(theirs, list):
        if not isinstance(ours, list) or len(ours) != len(theirs):
            diffs.append(f"{where}: list {ours!r} != {theirs!r}")
            return
        for n, (a, b) in enumerate(zip(ours, theirs)):
            same(a, b, f"{where}[{n}]", diffs)
        return
    if isinstance(theirs, dict):
        # A converted dictionary: keys are hex bytes.
        if not isinstance(ours, dict) or any(k in ours for k in ("s", "i", "r")):
            diffs.append(f"{where}: {ours!r} != dictionary")
            return
        if sorted(ours.keys()) != sorted(theirs.keys()):
            diffs.append(f"{where}: keys {sorted(ours.keys())} != {sorted(theirs.keys())}")
            return
        for key in theirs:
            same(ours[key], theirs[key], f"{where}/{bytes.fromhex(key)!r}", diffs)
        return
    diffs.append(f"{where}: unexpected {theirs!r}")


def main():
    with open(sys.argv[1]) as f:
        ours = json.load(f)
    compared = 0
    for path, info in sorted(ours.items()):
        try:
            compared += compare_file(path, info)
        except Exception as error:  # a fault of the comparer shows as a difference
            print(f"{path}: comparer failed: {error!r}")
    print(f"compared {compared}")


def compare_file(path, info):
    run = subprocess.run(["qpdf", "--json=2", "--json-key=qpdf", path], capture_output=True)
    # A file qpdf had to repair may resolve differently from ours.
    if run.returncode != 0 or not run.stdout:
        return 0
    document = json.loads(run.stdout.decode("utf-8", "surrogateescape"))["qpdf"][1]
    qpdf = Qpdf(document)
    trailer = document.get("trailer", {}).get("value", {})
    if "/Info" not in trailer:
        return 0
    theirs = qpdf.convert(trailer["/Info"], set())
    if not isinstance(theirs, dict):
        return 0
    diffs = []
    same(info, theirs, "Info", diffs)
    for d in diffs:
        print(f"{path}: {d}")
    return 1


if __name__ == "__main__":
    main()
