"""Independent facts about the ICC profiles of real files, one line each.

FILE...  for every stream that an [/ICCBased n 0 R] array of the objects qpdf
         lists refers to:
         "NAME profile N ID ALTERNATE DESCRIPTION" with ID the profile
         identifier exiftool reads from the extracted profile (when the header
         holds none, the MD5 of the profile with its flags, rendering intent
         and identifier zeroed, as the ICC specification computes it; "-" when
         exiftool reads no profile), ALTERNATE the stream's /Alternate name as
         qpdf shows it, else the space exiftool's data colour space names,
         else the one /N implies ("-" when none), and DESCRIPTION exiftool's
         profile description ("-" for none);
         "NAME same N M 0|1" for every pair of those streams, 1 when cmp
         finds their decoded data equal.
A file qpdf refuses gives "NAME - error".
"""
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile

SPACES = {"RGB": "DeviceRGB", "CMYK": "DeviceCMYK", "GRAY": "DeviceGray", "Lab": "Lab"}
BY_N = {"1": "DeviceGray", "3": "DeviceRGB", "4": "DeviceCMYK"}


def refs(value, out):
    if isinstance(value, list):
        if len(value) >= 2 and value[0] == "/ICCBased" and isinstance(value[1], str) and value[1].endswith(" R"):
            out.add(int(value[1].split()[0]))
        for item in value:
            refs(item, out)
    elif isinstance(value, dict):
        for item in value.values():
            refs(item, out)


def profile_id(data, shown):
    if shown is not None and str(shown) not in ("", "0"):
        return re.sub(r"[^0-9a-fA-F]", "", str(shown)).upper()
    if len(data) < 128:
        return "-"
    copy = bytearray(data)
    for start, end in ((44, 48), (64, 68), (84, 100)):
        copy[start:end] = bytes(end - start)
    return hashlib.md5(bytes(copy)).hexdigest().upper()


def one(path, folder):
    name = os.path.splitext(os.path.basename(path))[0]
    out = subprocess.run(["qpdf", "--json=2", "--json-key=qpdf", path], capture_output=True, timeout=120)
    try:
        found = set()
        refs(json.loads(out.stdout).get("qpdf"), found)
    except ValueError:
        print(name, "-", "error")
        return
    files = {}
    for number in sorted(found):
        data = subprocess.run(["qpdf", "--show-object=%d" % number, "--filtered-stream-data", path],
                              capture_output=True, timeout=120).stdout
        target = os.path.join(folder, "%s-%d.icc" % (name, number))
        with open(target, "wb") as f:
            f.write(data)
        files[number] = target
        shown = subprocess.run(["qpdf", "--show-object=%d" % number, path], capture_output=True, text=True,
                               timeout=120).stdout
        facts = subprocess.run(["exiftool", "-j", "-ProfileID", "-ProfileDescription", "-ColorSpaceData", target],
                               capture_output=True, text=True, timeout=120).stdout
        try:
            facts = json.loads(facts)[0]
        except (ValueError, IndexError):
            facts = {}
        alternate = re.search(r"/Alternate\s*/(\w+)", shown)
        n = re.search(r"/N\s+(\d+)", shown)
        if alternate:
            alt = alternate.group(1)
        elif str(facts.get("ColorSpaceData", "")).strip() in SPACES:
            alt = SPACES[str(facts["ColorSpaceData"]).strip()]
        else:
            alt = BY_N.get(n.group(1) if n else "", "-")
        ident = profile_id(data, facts.get("ProfileID")) if "ProfileDescription" in facts or "ProfileID" in facts else "-"
        description = str(facts.get("ProfileDescription", "-")) or "-"
        print(name, "profile", number, ident, alt, description)
    numbers = sorted(files)
    for i, a in enumerate(numbers):
        for b in numbers[i + 1:]:
            same = subprocess.run(["cmp", "-s", files[a], files[b]]).returncode == 0
            print(name, "same", a, b, 1 if same else 0)


def main():
    with tempfile.TemporaryDirectory() as folder:
        for path in sys.argv[1:]:
            one(path, folder)


if __name__ == "__main__":
    main()
