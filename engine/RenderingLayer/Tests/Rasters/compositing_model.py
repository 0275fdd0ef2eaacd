#!/usr/bin/env python3
"""A model of the PDF transparency model (ISO 32000-2, 11.3 and 11.4) for
the compositing test: the blend functions, the complement rule for
subtractive spaces and spot colorants, compatible overprinting under the
Normal blend mode, and isolated, non-isolated and knockout group
compositing with shape.

The random pixels come from a counter-based generator that the test
computes too (splitmix64 of a counter), so only results cross the pipe.

Output (stdout): one text line per case,
    case INDEX SPACE OPERATION OVERPRINT MODE DIFFERS RULE
where DIFFERS counts the pixels at which the system's own rule (RULE, or
"-" for none) gives another result than the standard; then the line
"DATA", then, case after case, pixel after pixel, the expected process
components, spot components, shape and alpha as little-endian doubles.
"""
import sys

import numpy as np

PIXELS = int(sys.argv[1]) if len(sys.argv) > 1 else 10000
SPOTS = 2
SPACES = [("gray", 1), ("rgb", 3), ("cmyk", 4)]
OPERATIONS = ["isolated", "nonisolated", "knockout", "knockoutnonisolated"]
OVERPRINTS = [-1, 0, 1]
SPECIALS = np.array([0.0, 0.5, 1.0, 0.25])
MASK64 = np.uint64(0xFFFFFFFFFFFFFFFF)


def splitmix64(x):
    with np.errstate(over="ignore"):
        z = (x + np.uint64(0x9E3779B97F4A7C15)) & MASK64
        z = ((z ^ (z >> np.uint64(30))) * np.uint64(0xBF58476D1CE4E5B9)) & MASK64
        z = ((z ^ (z >> np.uint64(27))) * np.uint64(0x94D049BB133111EB)) & MASK64
        return z ^ (z >> np.uint64(31))


def draws(case, slot):
    """The value of `slot` for every pixel of `case`, in [0, 1]; one in eight
    is one of the exact values the formulas test for."""
    counters = (np.uint64(case) << np.uint64(40)) + (np.arange(PIXELS, dtype=np.uint64) << np.uint64(6)) + np.uint64(slot)
    z = splitmix64(counters)
    uniform = (z >> np.uint64(11)).astype(np.float64) * (1.0 / 9007199254740992.0)
    special = SPECIALS[((z >> np.uint64(3)) & np.uint64(3)).astype(np.int64)]
    return np.where((z & np.uint64(7)) == 0, special, uniform), z


def pixel(case, base, n):
    process = np.stack([draws(case, base + k)[0] for k in range(n)], axis=1)
    spots = np.stack([draws(case, base + 4 + k)[0] for k in range(SPOTS)], axis=1)
    shape = draws(case, base + 6)[0]
    alpha = shape * draws(case, base + 7)[0]
    return process, spots, shape, alpha


def flags(case, n):
    z = draws(case, 24)[1]
    process = np.stack([((z >> np.uint64(8 + k)) & np.uint64(1)) == 1 for k in range(n)], axis=1)
    spots = np.stack([((z >> np.uint64(12 + k)) & np.uint64(1)) == 1 for k in range(SPOTS)], axis=1)
    return process, spots


def div(a, b):
    with np.errstate(divide="ignore", invalid="ignore"):
        return np.where(b != 0, a / np.where(b != 0, b, 1), 0.0)


# --- 11.3.5.2, separable blend modes, on additive values


def multiply(cb, cs):
    return cb * cs


def screen(cb, cs):
    return cb + cs - cb * cs


def hard_light(cb, cs):
    return np.where(cs <= 0.5, multiply(cb, 2 * cs), screen(cb, 2 * cs - 1))


def color_dodge(cb, cs):
    return np.where(cb == 0, 0.0, np.where(cs == 1, 1.0, np.minimum(1.0, div(cb, 1 - cs))))


def color_burn(cb, cs):
    return np.where(cb == 1, 1.0, np.where(cs == 0, 0.0, 1 - np.minimum(1.0, div(1 - cb, cs))))


def soft_light(cb, cs):
    d = np.where(cb <= 0.25, ((16 * cb - 12) * cb + 4) * cb, np.sqrt(cb))
    return np.where(cs <= 0.5, cb - (1 - 2 * cs) * cb * (1 - cb), cb + (2 * cs - 1) * (d - cb))


SEPARABLE = {
    0: lambda cb, cs: cs,
    1: multiply,
    2: screen,
    3: lambda cb, cs: hard_light(cs, cb),
    4: np.minimum,
    5: np.maximum,
    6: color_dodge,
    7: color_burn,
    8: hard_light,
    9: soft_light,
    10: lambda cb, cs: np.abs(cb - cs),
    11: lambda cb, cs: cb + cs - 2 * cb * cs,
}

# --- 11.3.5.3, non-separable blend modes, on (N, 3) arrays of R, G, B


def lum(c):
    return 0.3 * c[:, 0] + 0.59 * c[:, 1] + 0.11 * c[:, 2]


def clip_color(c):
    l = lum(c)[:, None]
    n = c.min(axis=1)[:, None]
    x = c.max(axis=1)[:, None]
    c = np.where(n < 0, l + div((c - l) * l, l - n), c)
    return np.where(x > 1, l + div((c - l) * (1 - l), x - l), c)


def set_lum(c, l):
    return clip_color(c + (l - lum(c))[:, None])


def sat(c):
    return c.max(axis=1) - c.min(axis=1)


def set_sat(c, s):
    order = np.argsort(c, axis=1, kind="stable")
    rows = np.arange(c.shape[0])
    cmin, cmid, cmax = (c[rows, order[:, k]] for k in range(3))
    spread = cmax > cmin
    mid = np.where(spread, div((cmid - cmin) * s, cmax - cmin), 0.0)
    top = np.where(spread, s, 0.0)
    out = np.zeros_like(c)
    out[rows, order[:, 1]] = mid
    out[rows, order[:, 2]] = top
    return out


NONSEPARABLE = {
    12: lambda cb, cs: set_lum(set_sat(cs, sat(cb)), lum(cb)),
    13: lambda cb, cs: set_lum(set_sat(cb, sat(cs)), lum(cb)),
    14: lambda cb, cs: set_lum(cs, lum(cb)),
    15: lambda cb, cs: set_lum(cb, lum(cs)),
}


def process_blend(space, mode, cb, cs):
    """B for the process components, by the blending space."""
    if mode in SEPARABLE:
        f = SEPARABLE[mode]
        if space == "cmyk":  # 11.3.3: subtractive values through their complements
            return 1 - f(1 - cb, 1 - cs)
        return f(cb, cs)
    g = NONSEPARABLE[mode]
    if space == "rgb":
        return g(cb, cs)
    if space == "cmyk":
        rgb = 1 - g(1 - cb[:, :3], 1 - cs[:, :3])
        k = cs[:, 3:4] if mode == 15 else cb[:, 3:4]
        return np.concatenate([rgb, k], axis=1)
    # A one-component space read as R = G = B.
    rgb = g(np.repeat(cb, 3, axis=1), np.repeat(cs, 3, axis=1))
    return rgb[:, :1]


def spot_blend(mode, cb, cs, rule):
    """Spot colorants are subtractive; the non-separable modes leave them
    Normal. With the system's rule Difference and Exclusion do too."""
    if mode >= 12 or (rule and mode in (10, 11)):
        return cs
    return 1 - SEPARABLE[mode](1 - cb, 1 - cs)


def blend(space, mode, overprint, painted, cb, cs, sb, ss, rule):
    """B of the process and the spot components."""
    if mode == 0 and overprint != -1:
        # Compatible overprinting: a colorant the source does not paint
        # keeps the backdrop's value; with overprint mode 1 a DeviceCMYK
        # source paints only its nonzero components and no spot colorant.
        process_painted, spot_painted = painted
        if overprint == 1 and space == "cmyk":
            process_painted = cs != 0
        if overprint == 1:
            spot_painted = np.zeros_like(spot_painted)
        return np.where(process_painted, cs, cb), np.where(spot_painted, ss, sb)
    return process_blend(space, mode, cb, cs), spot_blend(mode, sb, ss, rule)


def union(a, b):
    return a + b - a * b


def composite(space, operation, mode, overprint, painted, b, s, i, rule):
    bp, bs, bf, ba = b
    sp, ss, sf, sa = s
    ip, ispots, _, ia = i
    if operation in ("isolated", "nonisolated"):
        # 11.3.6 and 11.4.8: the backdrop's alpha includes the group's
        # initial backdrop in a non-isolated group; the group keeps its own.
        a0 = ia if operation == "nonisolated" else np.zeros_like(ia)
        prev = union(ba, a0)
        total = union(prev, sa)
        t = div(sa, total)[:, None]
        bx, bxs = blend(space, mode, overprint, painted, bp, sp, bs, ss, rule)
        cp = (1 - t) * bp + t * ((1 - prev)[:, None] * sp + prev[:, None] * bx)
        cs = (1 - t) * bs + t * ((1 - prev)[:, None] * ss + prev[:, None] * bxs)
        keep = (sa == 0)[:, None]
        return np.where(keep, bp, cp), np.where(keep, bs, cs), union(bf, sf), union(ba, sa)
    # Knockout: the source with opacity q = alpha / shape is composited with
    # the group's initial backdrop (none for an isolated group), and the
    # result replaces the group's contents in proportion to the shape.
    a0 = ia if operation == "knockoutnonisolated" else np.zeros_like(ia)
    q = div(sa, sf)
    at = union(a0, q)
    tt = div(q, at)[:, None]
    bx, bxs = blend(space, mode, overprint, painted, ip, sp, ispots, ss, rule)
    tp = (1 - tt) * ip + tt * ((1 - a0)[:, None] * sp + a0[:, None] * bx)
    tsp = (1 - tt) * ispots + tt * ((1 - a0)[:, None] * ss + a0[:, None] * bxs)
    group = (1 - sf) * ba + sf * q
    total = union(group, a0)
    prev = union(ba, a0)
    wb = div((1 - sf) * prev, total)[:, None]
    wt = div(sf * at, total)[:, None]
    return wb * bp + wt * tp, wb * bs + wt * tsp, sf + (1 - sf) * bf, group


def main():
    out = sys.stdout
    chunks = []
    case = 0
    for space, n in SPACES:
        for operation in OPERATIONS:
            for overprint in OVERPRINTS:
                for mode in range(16):
                    b = pixel(case, 0, n)
                    s = pixel(case, 8, n)
                    i = pixel(case, 16, n)
                    painted = flags(case, n)
                    standard = composite(space, operation, mode, overprint, painted, b, s, i, False)
                    ours = composite(space, operation, mode, overprint, painted, b, s, i, True)
                    rules = []
                    if mode in (10, 11):
                        rules.append("spot-difference-exclusion-normal")
                    if space == "gray" and mode >= 12:
                        # The system blends a one-component space's
                        # non-separable modes as Normal (no overprint then).
                        rules.append("gray-nonseparable-normal")
                        ours = (composite(space, operation, 0, -1, painted, b, s, i, True)[0],) + ours[1:]
                    flat = np.concatenate([ours[0], ours[1], ours[2][:, None], ours[3][:, None]], axis=1)
                    std = np.concatenate([standard[0], standard[1], standard[2][:, None], standard[3][:, None]], axis=1)
                    differs = int(np.count_nonzero(np.any(np.abs(flat - std) > 1e-12, axis=1)))
                    out.write("case %d %s %s %d %d %d %s\n" % (case, space, operation, overprint, mode, differs,
                                                               ",".join(rules) or "-"))
                    chunks.append(np.ascontiguousarray(flat, dtype="<f8"))
                    case += 1
    out.write("DATA\n")
    out.flush()
    for chunk in chunks:
        sys.stdout.buffer.write(chunk.tobytes())
    sys.stdout.buffer.flush()


if __name__ == "__main__":
    main()
