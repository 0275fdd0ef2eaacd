# The mixing rule of flat colours in RGB mode, in 32-bit floats: each ink
# covers what lies below it in proportion to its tint when it is opaque, or
# multiplies the paper left uncovered otherwise.
# Input lines: "case ID", "ink c m y k opaque tint", "got v0 v1 v2 v3".
import sys

import numpy as np

f32 = np.float32
checked = 0
bad = 0
acc = None
with open(sys.argv[1]) as cases:
    for line in cases:
        parts = line.split()
        if not parts:
            continue
        if parts[0] == "case":
            name = parts[1]
            acc = np.ones(4, dtype=f32)
        elif parts[0] == "ink":
            r = np.array([float(v) for v in parts[1:5]], dtype=f32)
            opaque = parts[5] == "1"
            v = f32(float(parts[6]))
            if opaque:
                acc = (acc + ((f32(1) - r) - acc) * v).astype(f32)
            else:
                acc = (acc * (f32(1) - r * v)).astype(f32)
        elif parts[0] == "got":
            got = np.array([float(v) for v in parts[1:5]], dtype=f32)
            want = (f32(1) - acc).astype(f32)
            checked += 1
            if np.max(np.abs(got - want)) > 1e-6:
                bad += 1
                if bad < 20:
                    print("BAD", name, got.tolist(), want.tolist())
print("checked", checked)
