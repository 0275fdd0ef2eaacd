# The anti-aliasing filter: each output pixel is the 1-2-1 by 1-2-1 weighted
# mean (weights / 16) of the 3 x 3 block of samples at rows 2j .. 2j + 2 and
# columns 2p .. 2p + 2 of a plain render at (2w + 1) x (2h + 1), per value.
# Input: "case ID w h", then 2h + 1 lines "s v...", then h lines "a v...".
import sys

import numpy as np

weights = np.array([1.0, 2.0, 1.0])
kernel = np.outer(weights, weights) / 16.0
cases = []
with open(sys.argv[1]) as f:
    for line in f:
        parts = line.split()
        if not parts:
            continue
        if parts[0] == "case":
            cases.append({"name": parts[1], "w": int(parts[2]), "h": int(parts[3]), "s": [], "a": []})
        else:
            cases[-1][parts[0]].append([float(v) for v in parts[1:]])

painted = False
bad = 0
for case in cases:
    w, h = case["w"], case["h"]
    samples = np.array(case["s"])
    got = np.array(case["a"])
    channels = samples.shape[1] // (2 * w + 1)
    s = samples.reshape(2 * h + 1, 2 * w + 1, channels)
    want = np.zeros((h, w, channels))
    for j in range(h):
        for p in range(w):
            block = s[2 * j:2 * j + 3, 2 * p:2 * p + 3, :]
            want[j, p, :] = np.tensordot(kernel, block, axes=([0, 1], [0, 1]))
    g = got.reshape(h, w, channels)
    if np.any(want != 0):
        painted = True
    diff = np.max(np.abs(g - want))
    if diff > 1e-6:
        bad += 1
        print("BAD", case["name"], diff)
print("checked", len(cases))
print("painted", "yes" if painted else "no")
