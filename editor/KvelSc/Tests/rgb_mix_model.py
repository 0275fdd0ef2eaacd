# Screen pixels from colourant values: white paper, each ink in table order
# covering (opaque) or multiplying (transparent) in 32-bit floats, bytes
# rounded half away from zero, the negative in mode 2; then the highlight
# colour laid over by the highlight value.
# Input lines: "inks r g b opaque ..." (4 numbers an ink), "mode M", "colour a r g b",
# then "px v... h" with one value an ink and the highlight value, "got a r g b".
import math
import sys

import numpy as np

f32 = np.float32
inks = []
mode = 0
colour = [0, 0, 0, 0]
want = None
checked = 0
bad = 0


def to_byte(v):
    x = float(v) * 255.0
    r = math.floor(x + 0.5)
    return max(0, min(255, r))


with open(sys.argv[1]) as f:
    for line in f:
        parts = line.split()
        if not parts:
            continue
        if parts[0] == "inks":
            values = [float(v) for v in parts[1:]]
            inks = [(np.array(values[i:i + 3], dtype=f32), values[i + 3] == 1.0) for i in range(0, len(values), 4)]
        elif parts[0] == "mode":
            mode = int(parts[1])
        elif parts[0] == "colour":
            colour = [int(v) for v in parts[1:]]
        elif parts[0] == "px":
            values = [f32(float(v)) for v in parts[1:-1]]
            h = f32(float(parts[-1]))
            acc = np.ones(3, dtype=f32)
            for (rgb, opaque), t in zip(inks, values):
                if opaque:
                    acc = (t * rgb + (f32(1) - t) * acc).astype(f32)
                else:
                    acc = ((f32(1) - t + t * rgb) * acc).astype(f32)
            p = [255] + [to_byte(a) for a in acc]
            if mode == 2:
                p = [255] + [255 - v for v in p[1:]]
            if h < f32(1e-5):
                pass
            elif h > f32(0.99999):
                p = list(colour)
            else:
                k = math.floor(float(h) * 255.0 + 0.5)
                p = [p[0]] + [(k * colour[j] + (255 - k) * p[j] + 127) // 255 for j in range(1, 4)]
            want = p
        elif parts[0] == "got":
            got = [int(v) for v in parts[1:]]
            checked += 1
            if got != want:
                bad += 1
                if bad < 20:
                    print("BAD", got, want)
print("checked", checked)
