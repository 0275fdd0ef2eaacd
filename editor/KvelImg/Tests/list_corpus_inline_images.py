# One line per inline image that pdfimages lists in the corpus:
# file page width height color comp bpc, in drawing order.
import os
import subprocess
import sys

folder = sys.argv[1]
for name in sorted(os.listdir(folder)):
    if not name.endswith('.pdf'):
        continue
    try:
        listing = subprocess.run(['pdfimages', '-list', os.path.join(folder, name)], capture_output=True,
                                 text=True, timeout=60).stdout
    except (subprocess.TimeoutExpired, UnicodeDecodeError):
        continue
    for row in listing.splitlines()[2:]:
        f = row.split()
        if len(f) >= 11 and f[10] == '[inline]':
            print(name, f[0], f[3], f[4], f[5], f[6], f[7])
