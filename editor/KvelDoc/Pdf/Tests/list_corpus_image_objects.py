#!/usr/bin/python3
# The image XObjects of the PDF files of a folder as pdfimages -list sees
# them, each once: one line "file object generation".
import os
import subprocess
import sys

folder = sys.argv[1]
for name in sorted(os.listdir(folder)):
    if not name.endswith(".pdf"):
        continue
    run = subprocess.run(["pdfimages", "-list", os.path.join(folder, name)], capture_output=True, text=True)
    seen = set()
    for line in run.stdout.splitlines()[2:]:
        words = line.split()
        if len(words) < 12 or words[2] not in ("image", "smask", "stencil", "mask"):
            continue
        if words[2] != "image" and words[2] != "stencil":
            continue
        key = (words[10], words[11])
        if key in seen or not words[10].isdigit():
            continue
        seen.add(key)
        print(name, words[10], words[11])
