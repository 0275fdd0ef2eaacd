#!/usr/bin/python3
# Image XObjects that two or more pages of a corpus file list among their
# images, as qpdf --json gives them: one line per image, "file object
# generation first-page second-page" (pages counted from 1).
import json
import os
import subprocess
import sys

folder = sys.argv[1]
for name in sorted(os.listdir(folder)):
    if not name.endswith(".pdf"):
        continue
    run = subprocess.run(["qpdf", "--json", "--json-key=pages", os.path.join(folder, name)],
                         capture_output=True, text=True)
    if run.returncode not in (0, 3):
        continue
    try:
        pages = json.loads(run.stdout)["pages"]
    except (ValueError, KeyError):
        continue
    seen = {}
    for index, page in enumerate(pages):
        for image in page.get("images", []):
            ref = image.get("object", "")
            if ref.endswith(" R") and ref not in seen:
                seen[ref] = [index + 1]
            elif ref in seen and index + 1 not in seen[ref]:
                seen[ref].append(index + 1)
    for ref, where in seen.items():
        if len(where) >= 2:
            number, generation, _ = ref.split()
            print(name, number, generation, where[0], where[1])
