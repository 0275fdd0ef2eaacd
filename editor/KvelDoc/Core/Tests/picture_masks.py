#!/usr/bin/env python3
"""Seeded pictures and the masks numpy finds in them, for the tracer tests.

Usage: picture_masks.py FOLDER SEED

Writes FOLDER/cases.txt, one case a line:
  alpha NAME W H CHANNELS CHANNEL INVERT THRESHOLD
  color NAME W H COLORS ALPHA INVERTED TOLERANCE TINT...
and beside it NAME.raw (the pixels, channels interleaved, one byte a sample)
and NAME.mask (one byte a pixel, 1 where the pixel matches).

An alpha case matches where the channel's byte (255 - byte when inverted)
is greater than the threshold. A colour case matches where, for any colour
channel c, |round(tint_c * 255) - a * byte_c| > round(tolerance * 255), a
being the alpha byte / 255 (1 - that when inverted, 1 without alpha);
halves round away from zero.
"""
import math
import os
import sys

import numpy as np


def blobs(rng, w, h, count, holes):
    yy, xx = np.mgrid[0:h, 0:w]
    mask = np.zeros((h, w), dtype=bool)
    for _ in range(count):
        cx, cy = rng.uniform(0, w), rng.uniform(0, h)
        r = rng.uniform(2, max(3, min(w, h) / 4))
        disk = (xx + 0.5 - cx) ** 2 + (yy + 0.5 - cy) ** 2 < r * r
        if holes:
            disk &= (xx + 0.5 - cx) ** 2 + (yy + 0.5 - cy) ** 2 >= (r / 2) ** 2
        mask |= disk
    return mask


def pattern(rng, kind, w, h):
    if kind == "blobs":
        return blobs(rng, w, h, 6, False)
    if kind == "holes":
        return blobs(rng, w, h, 3, True)
    if kind == "checker":
        yy, xx = np.mgrid[0:h, 0:w]
        return (xx + yy) % 2 == 1
    if kind == "columns":
        yy, xx = np.mgrid[0:h, 0:w]
        return xx % 2 == 0
    raise ValueError(kind)


def half_up(v):
    return int(math.floor(v + 0.5))


def main():
    folder, seed = sys.argv[1], int(sys.argv[2])
    rng = np.random.default_rng(seed)
    lines = []
    n = 0
    # Alternating pixels stay within ten lines here: past that so many
    # regions a line stop the alpha trace on purpose.
    shapes = [("blobs", 61, 47), ("holes", 73, 58), ("checker", 33, 9), ("columns", 40, 10), ("blobs", 1, 30),
              ("blobs", 30, 1)]
    for kind, w, h in shapes:
        for channels in (1, 2, 3, 4):
            region = pattern(rng, kind, w, h)
            pixels = rng.integers(0, 256, size=(h, w, channels), dtype=np.uint8)
            channel = int(rng.integers(0, channels))
            invert = int(rng.integers(0, 2))
            threshold = int(rng.integers(0, 200))
            # Inside the region the channel passes the test, outside it does
            # not, with random values on both sides of the threshold.
            inside = rng.integers(threshold + 1, 256, size=(h, w))
            outside = rng.integers(0, threshold + 1, size=(h, w))
            wanted = np.where(region, inside, outside).astype(np.uint8)
            pixels[:, :, channel] = 255 - wanted if invert else wanted
            value = pixels[:, :, channel].astype(np.int32)
            if invert:
                value = 255 - value
            mask = value > threshold
            name = "alpha%d" % n
            n += 1
            pixels.tofile(os.path.join(folder, name + ".raw"))
            mask.astype(np.uint8).tofile(os.path.join(folder, name + ".mask"))
            lines.append("alpha %s %d %d %d %d %d %d" % (name, w, h, channels, channel, invert, threshold))
    color_shapes = [("blobs", 64, 40), ("holes", 50, 50), ("checker", 41, 37), ("columns", 36, 20)]
    for kind, w, h in color_shapes:
        for colors in (1, 2, 3, 4):
            for alpha in (0, 1):
                region = pattern(rng, kind, w, h)
                tints = [float(np.float32(rng.integers(0, 101) / 100.0)) for _ in range(colors)]
                tolerance = float(rng.choice([0.0, 0.05, 0.1, 0.25]))
                inverted = int(rng.integers(0, 2)) if alpha else 0
                reference = np.array([half_up(np.float64(np.float32(t)) * 255.0) for t in tints], dtype=np.float64)
                noise = rng.integers(-3, 4, size=(h, w, colors))
                base = np.clip(reference[None, None, :] + noise, 0, 255)
                far = rng.integers(0, 256, size=(h, w, colors))
                pixels = np.where(region[:, :, None], far, base).astype(np.uint8)
                if alpha:
                    a = rng.choice([0, 128, 255], size=(h, w)).astype(np.uint8)
                    pixels = np.concatenate([pixels, a[:, :, None]], axis=2)
                    factor = pixels[:, :, colors].astype(np.float64) / 255.0
                    if inverted:
                        factor = 1.0 - factor
                else:
                    factor = np.ones((h, w))
                tol = half_up(tolerance * 255.0)
                diff = np.abs(reference[None, None, :] - factor[:, :, None] * pixels[:, :, :colors].astype(np.float64))
                mask = np.any(diff > tol, axis=2)
                name = "color%d" % n
                n += 1
                pixels.tofile(os.path.join(folder, name + ".raw"))
                mask.astype(np.uint8).tofile(os.path.join(folder, name + ".mask"))
                lines.append("color %s %d %d %d %d %d %.17g %s" % (name, w, h, colors, alpha, inverted, tolerance,
                                                                    " ".join("%.9g" % t for t in tints)))
    with open(os.path.join(folder, "cases.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
