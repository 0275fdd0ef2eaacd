# Box reduction by numpy: reads width x height pixels of n 8-bit samples and
# writes, for each factor, the (sum + (f*f + 1) // 2) // (f*f) block means,
# the picture's last column and line repeated to whole blocks.
import sys

import numpy as np

src, width, height, n, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
factors = [int(f) for f in sys.argv[6:]]
pixels = np.fromfile(src, dtype=np.uint8).reshape(height, width, n).astype(np.int64)
with open(out, 'wb') as o:
    for f in factors:
        w = -(-width // f)
        h = -(-height // f)
        padded = np.pad(pixels, ((0, h * f - height), (0, w * f - width), (0, 0)), mode='edge')
        sums = padded.reshape(h, f, w, f, n).sum(axis=(1, 3))
        o.write(((sums + (f * f + 1) // 2) // (f * f)).astype(np.uint8).tobytes())
