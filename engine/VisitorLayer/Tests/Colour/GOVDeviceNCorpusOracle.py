"""Independent facts about the DeviceN spaces and ICC profiles of real files.

FILE...  for every indirect DeviceN array that qpdf --json lists:
         "NAME devicen N NCHANNEL BITS" with NCHANNEL 1 when the array has
         five elements and its attributes' /Subtype is /NChannel, and BITS the
         OR of 1 /Colorants, 2 /Process, 4 /MixingHints (dictionaries of the
         attributes) and 8 /Solidities, 16 /PrintingOrder (an array), 32
         /DotGain (inside the mixing hints);
         for every stream that an indirect [/ICCBased n 0 R] array refers to:
         "NAME icc N VERSION" with VERSION the profile version exiftool reads
         from the extracted profile ("-" when it reads none).
A file qpdf refuses gives "NAME - error".
"""
import json
import os
import subprocess
import sys
import tempfile


def resolve(objects, value):
    seen = set()
    while isinstance(value, str) and value.endswith(" R") and value not in seen:
        seen.add(value)
        entry = objects.get("obj:" + value, {})
        value = entry.get("value", entry.get("stream", {}).get("dict"))
    return value


def is_dict(value):
    return isinstance(value, dict)


def devicen_facts(objects, array):
    attributes = resolve(objects, array[4]) if len(array) >= 5 else None
    nchannel = 1 if len(array) == 5 and is_dict(attributes) and attributes.get("/Subtype") == "/NChannel" else 0
    bits = 0
    if is_dict(attributes):
        for bit, key in ((1, "/Colorants"), (2, "/Process"), (4, "/MixingHints")):
            if is_dict(resolve(objects, attributes.get(key))):
                bits |= bit
        hints = resolve(objects, attributes.get("/MixingHints"))
        if is_dict(hints):
            if is_dict(resolve(objects, hints.get("/Solidities"))):
                bits |= 8
            if isinstance(resolve(objects, hints.get("/PrintingOrder")), list):
                bits |= 16
            if is_dict(resolve(objects, hints.get("/DotGain"))):
                bits |= 32
    return nchannel, bits


def profile_version(path, number):
    data = subprocess.run(["qpdf", "--show-object=%d" % number, "--filtered-stream-data", path],
                          capture_output=True).stdout
    with tempfile.NamedTemporaryFile(suffix=".icc") as handle:
        handle.write(data)
        handle.flush()
        out = subprocess.run(["exiftool", "-s3", "-ProfileVersion", handle.name], capture_output=True,
                             text=True).stdout.strip()
    return out or "-"


def main():
    for path in sys.argv[1:]:
        name = os.path.splitext(os.path.basename(path))[0]
        run = subprocess.run(["qpdf", "--json", "--json-key=qpdf", path], capture_output=True)
        try:
            objects = json.loads(run.stdout)["qpdf"][1]
        except (ValueError, KeyError, IndexError):
            print(name, "-", "error")
            continue
        profiles = set()
        for key in sorted(objects, key=lambda k: int(k.split()[0][4:]) if k.startswith("obj:") else -1):
            if not key.startswith("obj:"):
                continue
            value = objects[key].get("value")
            if not isinstance(value, list) or not value:
                continue
            number = int(key[4:].split()[0])
            if value[0] == "/DeviceN" and len(value) >= 4:
                nchannel, bits = devicen_facts(objects, value)
                print(name, "devicen", number, nchannel, bits)
            elif value[0] == "/ICCBased" and len(value) == 2 and isinstance(value[1], str) and value[1].endswith(" R"):
                stream = int(value[1].split()[0])
                if stream not in profiles:
                    profiles.add(stream)
                    print(name, "icc", stream, profile_version(path, stream))


if __name__ == "__main__":
    main()
