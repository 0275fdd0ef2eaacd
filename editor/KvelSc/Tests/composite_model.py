#!/usr/bin/python3
"""A model of the line compositing, in 32-bit floats, from the formulas of
ISO 32000-1: the blend functions of 11.3.5 on additive values, applied to the
complements of colourant amounts (B = 1 - Bpdf(1 - cb, 1 - cs)); the basic
compositing with shape and opacity of 11.3; the group and knockout forms of
11.4.8. Where the compositor departs from those formulas the model departs
the same way, each named DEVIATION below.

Reads the cases the test wrote (inputs and the compositor's results) and
prints one BAD line per value that differs by more than 1e-6, then
"checked N"."""
import sys

import numpy as np

f = np.float32
ZERO = f(1e-5)
ONE = f(0.99999)
F0, F1 = f(0), f(1)
TOLERANCE = 1e-6


def union(a, b):
    return a + b - a * b


# ---- 11.3.5 blend functions on additive values (backdrop b, source s)

def pdf_multiply(b, s):
    return b * s


def pdf_screen(b, s):
    return b + s - b * s


def pdf_hard_light(b, s):
    if s <= 0.5:
        return pdf_multiply(b, 2 * s)
    return pdf_screen(b, 2 * s - 1)


def pdf_soft_light(b, s):
    if s <= 0.5:
        return b - (1 - 2 * s) * b * (1 - b)
    d = ((16 * b - 12) * b + 4) * b if b <= 0.25 else np.sqrt(b)
    return b + (2 * s - 1) * (d - b)


def pdf_color_dodge(b, s, cb):
    if b >= 1 - s:
        # ISO: min(1, b / (1 - s)) is 1 here, and 0 for b = 0.
        # DEVIATION (ColorDodge threshold): b = 0 is taken as cb > 0.99999.
        return 0.0 if cb > ONE else 1.0
    return b / (1 - s)


def pdf_color_burn(b, s, cb):
    if 1 - b >= s:
        # ISO: 1 - min(1, (1 - b) / s) is 0 here, and 1 for b = 1.
        # DEVIATION (ColorBurn threshold): b = 1 is taken as cb < 1e-5.
        return 1.0 if cb < ZERO else 0.0
    return 1 - (1 - b) / s


def separable(mode, cb, cs):
    """B(cb, cs) in colourant terms. The complements and the blend are taken
    in 64-bit reals, where 1 - (1 - cb) is cb again."""
    b, s = 1.0 - float(cb), 1.0 - float(cs)
    if mode == 1:
        r = pdf_multiply(b, s)
    elif mode == 2:
        r = pdf_screen(b, s)
    elif mode == 3:
        r = pdf_hard_light(s, b)  # Overlay is HardLight with the operands exchanged
    elif mode == 4:
        r = pdf_soft_light(b, s)
    elif mode == 5:
        r = pdf_hard_light(b, s)
    elif mode == 6:
        r = pdf_color_dodge(b, s, cb)
    elif mode == 7:
        r = pdf_color_burn(b, s, cb)
    elif mode == 8:
        r = min(b, s)  # Darken
    elif mode == 9:
        r = max(b, s)  # Lighten
    elif mode == 10:
        r = abs(b - s)
    elif mode == 11:
        r = b + s - 2 * b * s
    else:
        r = s
    return f(1.0 - r)


# ---- 11.3.5.3 non-separable functions on additive (r, g, b)

def lum(c):
    return f(0.3) * c[0] + f(0.59) * c[1] + f(0.11) * c[2]


def sat(c):
    return max(c) - min(c)


def clip_color(c):
    l = lum(c)
    n, x = min(c), max(c)
    if n < 0:
        # DEVIATION (ClipColor): a colour whose luminosity equals its minimum
        # is flattened to the luminosity, clamped.
        c = [l + (v - l) * l / (l - n) for v in c] if l != n else [f(min(max(l, F0), F1))] * 3
    if x > 1:
        c = [l + (v - l) * (F1 - l) / (x - l) for v in c] if l != x else [f(min(max(l, F0), F1))] * 3
    return c


def set_lum(c, l):
    d = l - lum(c)
    return clip_color([v + d for v in c])


def set_sat(c, s):
    order = sorted(range(3), key=lambda i: c[i])
    lo, mid, hi = order
    out = [F0, F0, F0]
    # DEVIATION (SetSat): ISO's Cmax > Cmin is taken as more than 1e-5 apart.
    if c[hi] - c[lo] > ZERO:
        out[mid] = (c[mid] - c[lo]) * s / (c[hi] - c[lo])
        out[hi] = s
    return out


def non_separable(mode, b4, s4):
    b = [F1 - v for v in b4[:3]]
    s = [F1 - v for v in s4[:3]]
    if mode == 12:
        r = set_lum(set_sat(s, sat(b)), lum(b))
    elif mode == 13:
        r = set_lum(set_sat(b, sat(s)), lum(b))
    elif mode == 14:
        r = set_lum(s, lum(b))
    else:
        r = set_lum(b, lum(s))
    # DEVIATION (black under 12-15): black is taken from the backdrop for
    # Hue, Saturation and Color, from the source for Luminosity.
    black = s4[3] if mode == 15 else b4[3]
    return [F1 - v for v in r] + [black]


def effective_mode(mode):
    if mode == 16:
        return 10
    return mode if 0 <= mode <= 15 else 0


def normal_for(mode, process_index):
    # DEVIATION (spot components): Difference, Exclusion and the four
    # non-separable modes paint a component of process index -1 as Normal.
    return mode == 0 or (10 <= mode <= 15 and not 0 <= process_index <= 3)


def composite(case):
    mode = effective_mode(case["mode"])
    n, stride = case["components"], case["stride"]
    x0, count = case["x"], case["count"]
    C = list(case["C"])
    ag, fg = list(case["ag"]), list(case["fg"])
    C0, a0 = case["C0"], case["a0"]
    pi, unp = case["pi"], case["unp"] if case["unpainted"] else [0] * n
    opacity, shape_factor = f(case["opacity"]), f(case["shapeFactor"])
    knockout, uniform = case["knockout"], case["uniform"]
    if count <= 0:
        return C, ag, fg
    if knockout:
        variant = "KnockoutUniform" if uniform else "KnockoutPerPixel"
    elif uniform and opacity > ONE and case["sa"][0] > ONE:
        variant = "OpaqueUniform"
    else:
        variant = "TranslucentUniform" if uniform else "PerPixel"

    for i in range(count):
        x = x0 + i
        # The uniform variants take alpha and shape from the span's first pixel.
        k = 0 if uniform else i
        kx = x0 if uniform else x
        as_ = opacity * f(case["sa"][k])
        fs = shape_factor * f(case["ss"][k])
        if as_ < ZERO and variant != "KnockoutPerPixel":
            if uniform:
                return C, ag, fg
            continue  # the source does not reach this pixel
        a_0, a_g, f_g = f(a0[kx]), f(ag[kx]), f(fg[kx])
        cur = [f(C[x * stride + j]) for j in range(n)]
        back = [f(C0[x * stride + j]) for j in range(n)]
        src = [f(case["cs"][i * stride + j]) for j in range(n)]
        if knockout:
            res, alpha, shape = knockout_pixel(mode, cur, back, src, pi, unp, as_, fs, a_0, a_g, f_g)
        elif variant == "OpaqueUniform":
            res, alpha, shape = opaque_pixel(mode, cur, src, pi, unp, a_0, a_g)
        else:
            res, alpha, shape = group_pixel(mode, cur, src, pi, unp, as_, fs, a_0, a_g, f_g, variant)
        for j in range(n):
            C[x * stride + j] = res[j]
        if not uniform:
            ag[x], fg[x] = alpha, shape
        else:
            last = (alpha, shape)
    if uniform:
        for i in range(count):
            ag[x0 + i], fg[x0 + i] = last
    return C, ag, fg


def blended(mode, cb, cs, pi):
    """The blend result per component, B(cb, cs), with the non-separable
    modes taken over the process components together."""
    n = len(cs)
    if 12 <= mode <= 15:
        b4, s4 = [F0] * 4, [F0] * 4
        for j in range(n):
            if 0 <= pi[j] <= 3:
                s4[pi[j]], b4[pi[j]] = cs[j], cb[j]
        r4 = non_separable(mode, b4, s4)
        srcs = [s4[pi[j]] if 0 <= pi[j] <= 3 else cs[j] for j in range(n)]
        return [cs[j] if normal_for(mode, pi[j]) else r4[pi[j]] for j in range(n)], srcs
    return [cs[j] if normal_for(mode, pi[j]) else separable(mode, cb[j], cs[j]) for j in range(n)], list(cs)


def group_pixel(mode, cur, src, pi, unp, as_, fs, a0, ag, fg, variant):
    """11.4.8, non-knockout: C_i = (1 - as/a_i) C + as/a_i ((1 - ab) Cs + ab B(C, Cs))."""
    ab = union(a0, ag)
    group_alpha = union(ag, as_)
    total = union(a0, group_alpha)
    # DEVIATION (empty result): with a total alpha below 1e-5 the source has
    # no weight instead of an undefined quotient.
    ratio = as_ / total if total >= ZERO else F0
    # An unpainted component shows what the colourant already is over paper.
    src = [ab * cur[j] if unp[j] else src[j] for j in range(len(cur))]
    b, src = blended(mode, cur, src, pi)
    out = []
    for j in range(len(cur)):
        normal = normal_for(mode, pi[j])
        mixed = (F1 - ab) * src[j] + ab * b[j]
        # DEVIATION (full weight): a ratio above 0.99999 drops the backdrop
        # term; in PerPixel only for components painted Normal, which then
        # take the source value itself.
        if ratio > ONE and (variant == "TranslucentUniform" or normal):
            out.append(src[j] if normal else ratio * mixed)
        else:
            out.append((F1 - ratio) * cur[j] + ratio * mixed)
    return out, group_alpha, union(fg, fs)


def opaque_pixel(mode, cur, src, pi, unp, a0, ag):
    """11.3 with an opaque source: C = (1 - ab) Cs + ab B(C, Cs)."""
    u = union(ag, a0)
    src = [u * cur[j] if unp[j] else src[j] for j in range(len(cur))]
    b, src = blended(mode, cur, src, pi)
    out = []
    for j in range(len(cur)):
        if normal_for(mode, pi[j]):
            out.append(src[j])
        elif u > ONE:
            # DEVIATION (opaque destination): above 0.99999 the blend alone.
            out.append(b[j])
        else:
            out.append((F1 - u) * src[j] + u * b[j])
    return out, F1, F1


def knockout_pixel(mode, cur, back, src, pi, unp, as_, fs, a0, ag, fg):
    """11.4.8, knockout: a_i C_i = (1 - fs) a_(i-1) C + (fs - as) a0 C0
    + as ((1 - a0) Cs + a0 B(C0, Cs))."""
    group_alpha = (F1 - fs) * ag + as_
    ap = union(a0, ag)
    total = union(a0, group_alpha)
    src = [ap * fs * back[j] + (F1 - fs) * cur[j] if unp[j] else src[j] for j in range(len(cur))]
    b, src = blended(mode, back, src, pi)
    out = []
    for j in range(len(cur)):
        if total < ZERO:
            # DEVIATION (knockout, total alpha below 1e-5): the weights of
            # the undefined quotient are taken as k0 = fs - as, ks = 1, kB = 0,
            # kp = ap for a full shape, else 1 - fs.
            kp = ap if fs > ONE else F1 - fs
            out.append(kp * cur[j] + (fs - as_) * back[j] + src[j])
        else:
            num = (F1 - fs) * ap * cur[j] + (fs - as_) * a0 * back[j] + as_ * ((F1 - a0) * src[j] + a0 * b[j])
            out.append(num / total)
    return out, group_alpha, union(fg, fs)


def blend_with_backdrop(case):
    """The scan line shown over its backdrop: a C + (1 - a) G (11.3.7's
    result colour over an opaque backdrop); a zero backdrop gives a C."""
    C = list(case["C"])
    n, alpha, g = case["components"], case["alpha"], case["G"]
    for x in range(case["width"]):
        a = f(alpha[x])
        if a > ONE:
            continue
        for k in range(n if case["zero"] else 4):
            c = f(C[x * n + k])
            if a < ZERO:
                C[x * n + k] = F0 if case["zero"] else f(g[k])
            else:
                C[x * n + k] = a * c if case["zero"] else a * c + (F1 - a) * f(g[k])
    return C


def remove_backdrop(case):
    """11.4.8: C = Cn + (Cn - C0) (a0 / agn - a0)."""
    C = list(case["C"])
    n = case["components"]
    if case["constant"]:
        return C
    for x in range(case["width"]):
        a0, ag = f(case["a0"][x]), f(case["ag"][x])
        if a0 < ZERO or ag < ZERO or ag > ONE:
            continue
        for j in range(n):
            c, c0 = f(C[x * n + j]), f(case["C0"][x * n + j])
            C[x * n + j] = c + (c - c0) * (a0 / ag - a0)
    return C


def differs(got, want, relative):
    if np.isnan(want):
        return not np.isnan(got)
    scale = max(1.0, abs(float(want))) if relative else 1.0
    return not abs(float(got) - float(want)) <= TOLERANCE * scale


def main():
    cases, case = [], None
    ints = {"mode", "knockout", "uniform", "unpainted", "components", "stride", "x", "count", "width", "zero",
            "constant", "id"}
    for line in open(sys.argv[1]):
        words = line.split()
        if not words:
            continue
        if words[0] == "case":
            case = {"id": int(words[1]), "kind": words[2]}
            cases.append(case)
        elif words[0] in ints:
            case[words[0]] = int(words[1])
        elif words[0] in ("pi", "unp"):
            case[words[0]] = [int(w) for w in words[1:]]
        elif words[0] in ("opacity", "shapeFactor"):
            case[words[0]] = float(words[1])
        else:
            case[words[0]] = [float(w) for w in words[1:]]
    checked = 0
    for case in cases:
        if case["kind"] == "composite":
            C, ag, fg = composite(case)
            pairs = [("C", C, case["outC"], [x * case["stride"] + j for x in range(case["width"])
                                             for j in range(case["components"])]),
                     ("alpha", ag, case["outA"], range(case["width"])),
                     ("shape", fg, case["outS"], range(case["width"]))]
        elif case["kind"] == "blend":
            pairs = [("C", blend_with_backdrop(case), case["outC"], range(len(case["C"])))]
        else:
            pairs = [("C", remove_backdrop(case), case["outC"], range(len(case["C"])))]
        for name, want, got, indices in pairs:
            for i in indices:
                checked += 1
                # Removing a backdrop divides by the group alpha: there the
                # tolerance is taken relative to values above 1.
                if differs(got[i], want[i], case["kind"] == "remove"):
                    print("BAD case %d %s[%d] got %.9g want %.9g" % (case["id"], name, i, got[i], want[i]))
    print("checked %d" % checked)


if __name__ == "__main__":
    main()
