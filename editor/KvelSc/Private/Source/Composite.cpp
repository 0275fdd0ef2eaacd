/*
 * Blends a span of source pixels into the colour, alpha and shape of a group's current line. A
 * request is routed once by blend mode and then by variant, so the pixel loops are compiled
 * separately for each combination. For each pixel, or once for a uniform span, the alphas and
 * shapes are turned into weights; every component is then blended with its backdrop and mixed by
 * those weights. Colours are amounts of colourant, with 0 meaning none, so formulas that need
 * light work on complements. Group alpha and shape are stored only after the weights have been
 * derived from their old values.
 */
#include "Composite.h"

#include <cmath>

#include "Thresholds.h"

namespace KvelSc {

namespace {

// The uniform variants derive one set of weights for the whole span, the others one per pixel.
// Knockout variants blend with the group's initial backdrop instead of what the group has painted
// so far.
enum class Variant { KnockoutUniform, KnockoutPerPixel, OpaqueUniform, TranslucentUniform, PerPixel };

constexpr bool IsKnockout(Variant v) { return v == Variant::KnockoutUniform || v == Variant::KnockoutPerPixel; }
constexpr bool IsUniform(Variant v) { return v != Variant::KnockoutPerPixel && v != Variant::PerPixel; }

// Combined coverage of two independent layers: 0.5 and 0.5 give 0.75, and 1 with anything gives 1.
inline float Union(float a, float b) { return a + b - a * b; }

// Modes 10 to 15 mean nothing to a spot colourant: it is painted normally.
constexpr bool SpotsPaintNormally(int mode) { return mode >= 10 && mode <= 15; }
constexpr bool IsNonSeparable(int mode) { return mode >= 12 && mode <= 15; }
// An index outside 0 to 3 marks a spot colourant.
inline bool IsProcess(int32_t index) { return index >= 0 && index <= 3; }

// Weights for one pixel: kb or kp scales the colour already in the group, k0 the initial backdrop,
// ks the plain source and kB the blended value. A variant fills only the fields that its own Mix
// and Unpainted branches read; the rest stay 0.
struct Coefficients {
    float kb = 0, ks = 0, kB = 0, k0 = 0, kp = 0;
    float ratio = 0, u = 0, alphaB = 0, alphaP = 0, fs = 0;
    float groupAlpha = 0, groupShape = 0;
};

// The weights kb, ks and kB add up to 1. With as 0.5, a0 0 and ag 0.5, alphaB is 0.5 and the total
// 0.75, so the ratio is 2/3 and each weight is 1/3.
Coefficients NonKnockout(float as, float fs, float a0, float ag, float fg) {
    Coefficients k;
    k.alphaB = Union(a0, ag);
    k.groupAlpha = Union(as, ag);
    k.groupShape = Union(fs, fg);
    const float total = Union(a0, k.groupAlpha);
    k.ratio = total >= kZero ? as / total : 0.0f;
    k.kb = 1.0f - k.ratio;
    k.ks = k.ratio * (1.0f - k.alphaB);
    k.kB = k.ratio * k.alphaB;
    return k;
}

// Earlier group painting survives only where the new shape leaves room, by 1 - fs. With as 0.5, fs
// 1 and a0 1, k0 and kB are 0.5 while ks and kp are 0: half initial backdrop, half blend, and
// nothing of what the group painted before.
Coefficients Knockout(float as, float fs, float a0, float ag, float fg) {
    Coefficients k;
    k.fs = fs;
    k.groupAlpha = as + (1.0f - fs) * ag;
    k.groupShape = Union(fs, fg);
    k.alphaP = Union(a0, ag);
    const float total = Union(a0, k.groupAlpha);
    // Dividing by the total is impossible here, so the weights are set directly.
    if (total < kZero) {
        k.k0 = fs - as;
        k.ks = 1.0f;
        k.kB = 0.0f;
        k.kp = fs > kOne ? k.alphaP : 1.0f - fs;
    } else {
        const float m = 1.0f / total;
        k.k0 = m * (fs - as) * a0;
        k.ks = m * as * (1.0f - a0);
        k.kB = m * as * a0;
        k.kp = m * (1.0f - fs) * k.alphaP;
    }
    return k;
}

template <Variant V>
Coefficients Compute(float as, float fs, float a0, float ag, float fg) {
    if (IsKnockout(V)) return Knockout(as, fs, a0, ag, fg);
    // An opaque source makes the ratio 1, which removes the old colour from the mix; only the
    // backdrop's coverage u is still needed, to weigh blend against source.
    if (V == Variant::OpaqueUniform) {
        Coefficients k;
        k.u = Union(ag, a0);
        k.groupAlpha = 1.0f;
        k.groupShape = 1.0f;
        return k;
    }
    return NonKnockout(as, fs, a0, ag, fg);
}

// Both arguments are colourant amounts, so mode 1 multiplies the complements, as light would
// multiply, and mode 8 darkens by taking the larger amount. Mode 0 falls through to the source.
template <int Mode>
inline float Blend(float cb, float cs) {
    switch (Mode) {
        case 1: return 1.0f - (1.0f - cs) * (1.0f - cb);
        case 2: return cs * cb;
        case 3: return cb > 0.5f ? 1.0f - 2.0f * (1.0f - cs) * (1.0f - cb) : 2.0f * cb * cs;
        case 4: {
            const float b = 1.0f - cb;
            if (cs < 0.5f) {
                const float d = b > 0.25f ? std::sqrt(b) : ((16.0f * b - 12.0f) * b + 4.0f) * b;
                return 1.0f - (d * (1.0f - 2.0f * cs) + b * 2.0f * cs);
            }
            const float t = 2.0f * (1.0f - cs);
            return 1.0f - (b * t + b * b - t * b * b);
        }
        case 5: return cs > 0.5f ? 1.0f - 2.0f * (1.0f - cs) * (1.0f - cb) : 2.0f * cs * cb;
        // The test also guards the division: cs exceeds 1 - cb, so it is above 0 for values within
        // 0 to 1. Mode 7 guards its divisor the same way.
        case 6: return cs > 1.0f - cb ? 1.0f - (1.0f - cb) / cs : (cb > kOne ? 1.0f : 0.0f);
        case 7: return 1.0f - cs > cb ? cb / (1.0f - cs) : (cb < kZero ? 0.0f : 1.0f);
        case 8: return cb > cs ? cb : cs;
        case 9: return cb < cs ? cb : cs;
        case 10: return 1.0f - std::fabs(cs - cb);
        case 11: return (1.0f - cs) * (1.0f - cb) + cs * cb;
        default: return cs;
    }
}

// The source value of a component the source leaves unpainted: what the
// colourant shows as over the paper.
template <Variant V>
inline float Unpainted(const Coefficients& k, float c, float c0) {
    // The paper counts as 0, so a colour is scaled by the coverage behind it: 0.8 at a coverage of
    // 0.5 counts as 0.4. In a knockout, the initial backdrop and the group's colour share the
    // pixel by shape.
    if (IsKnockout(V)) return k.alphaP * k.fs * c0 + (1.0f - k.fs) * c;
    if (V == Variant::OpaqueUniform) return k.u * c;
    return k.alphaB * c;
}

// For a normal component b equals cs, so once the old colour has no noticeable weight the sum
// collapses to cs and can be returned directly.
template <Variant V>
inline float Mix(const Coefficients& k, float c, float c0, float cs, float b, bool normal) {
    switch (V) {
        case Variant::TranslucentUniform:
            if (k.ratio > kOne) return normal ? cs : k.ks * cs + k.kB * b;
            return k.kb * c + k.ks * cs + k.kB * b;
        case Variant::PerPixel:
            if (normal && k.ratio > kOne) return cs;
            return k.kb * c + k.ks * cs + k.kB * b;
        case Variant::OpaqueUniform:
            if (normal) return cs;
            return k.u > kOne ? b : k.u * b + (1.0f - k.u) * cs;
        default: return k.kp * c + k.k0 * c0 + k.ks * cs + k.kB * b;
    }
}

struct Pixel {
    float* c;
    const float* c0;
    const float* cs;
};

template <int Mode, Variant V, bool WithUnpainted>
inline void CompositePixel(const Coefficients& k, const Pixel& p, int32_t components, const int32_t* processIndex,
                           const int32_t* unpainted) {
    auto source = [&](int32_t j) {
        // WithUnpainted is tested first, so a null unpainted array is never read when all
        // components are painted.
        return WithUnpainted && unpainted[j] ? Unpainted<V>(k, p.c[j], p.c0[j]) : p.cs[j];
    };
    auto backdropValue = [&](int32_t j) { return IsKnockout(V) ? p.c0[j] : p.c[j]; };
    if (!IsNonSeparable(Mode)) {
        for (int32_t j = 0; j < components; ++j) {
            const bool normal = Mode == 0 || (SpotsPaintNormally(Mode) && !IsProcess(processIndex[j]));
            const float cs = source(j);
            const float b = normal ? cs : Blend<Mode>(backdropValue(j), cs);
            p.c[j] = Mix<V>(k, p.c[j], p.c0[j], cs, b, normal);
        }
        return;
    }
    // Non-separable modes need the process components together, so they are gathered by process
    // index, whatever their order in the pixel; an index no component maps to stays 0. Spots are
    // mixed straight away as normal paint.
    float s4[4] = {0, 0, 0, 0};
    float b4[4] = {0, 0, 0, 0};
    for (int32_t j = 0; j < components; ++j) {
        const float cs = source(j);
        if (!IsProcess(processIndex[j])) {
            p.c[j] = Mix<V>(k, p.c[j], p.c0[j], cs, cs, true);
        } else {
            s4[processIndex[j]] = cs;
            b4[processIndex[j]] = backdropValue(j);
        }
    }
    // The hue, saturation and luminosity steps work on light, so the first three are complemented
    // here and turned back in r4. Black takes no part in them: it comes from the backdrop, except
    // in mode 15, which takes luminosity and black from the source.
    float s[3] = {1.0f - s4[0], 1.0f - s4[1], 1.0f - s4[2]};
    float b[3] = {1.0f - b4[0], 1.0f - b4[1], 1.0f - b4[2]};
    float r[3];
    float black;
    switch (Mode) {
        case 12:
            r[0] = s[0], r[1] = s[1], r[2] = s[2];
            SetSat(r, Sat(b));
            SetLum(r, Lum(b));
            black = b4[3];
            break;
        case 13:
            r[0] = b[0], r[1] = b[1], r[2] = b[2];
            SetSat(r, Sat(s));
            SetLum(r, Lum(b));
            black = b4[3];
            break;
        case 14:
            r[0] = s[0], r[1] = s[1], r[2] = s[2];
            SetLum(r, Lum(b));
            black = b4[3];
            break;
        default:
            r[0] = b[0], r[1] = b[1], r[2] = b[2];
            SetLum(r, Lum(s));
            black = s4[3];
            break;
    }
    const float r4[4] = {1.0f - r[0], 1.0f - r[1], 1.0f - r[2], black};
    for (int32_t j = 0; j < components; ++j) {
        const int32_t index = processIndex[j];
        if (IsProcess(index)) p.c[j] = Mix<V>(k, p.c[j], p.c0[j], s4[index], r4[index], false);
    }
}

template <int Mode, Variant V, bool WithUnpainted>
void CompositeVariant(const CompositeRequest& r) {
    const RenderTarget& t = *r.target;
    const int32_t x0 = r.span->x;
    const int32_t n = r.span->count;
    const int32_t components = t.components;
    const ptrdiff_t stride = t.stride;
    float* colour = t.line->lineColour;
    float* alpha = t.line->lineAlpha;
    float* shape = t.line->lineShape;
    const float* colour0 = t.backdrop->colour;
    const float* alpha0 = t.backdrop->alpha;
    const int32_t* processIndex = t.settings->processIndex.data();
    auto pixel = [&](int32_t i) {
        // Line and backdrop buffers are indexed by absolute x, the source arrays from the start of
        // the span.
        const ptrdiff_t x = x0 + i;
        return Pixel{colour + x * stride, colour0 + x * stride, r.sourceColour + i * stride};
    };
    if (IsUniform(V)) {
        const float as = r.opacity * r.sourceAlpha[0];
        if (as < kZero) return;
        const float fs = r.shapeFactor * r.sourceShape[0];
        // The first pixel stands for all of them, so a uniform span must have constant source
        // alpha and shape as well as constant backdrop and group alpha and shape. Colours may
        // still vary.
        const Coefficients k = Compute<V>(as, fs, alpha0[x0], alpha[x0], shape[x0]);
        for (int32_t i = 0; i < n; ++i)
            CompositePixel<Mode, V, WithUnpainted>(k, pixel(i), components, processIndex, r.unpainted);
        for (int32_t i = 0; i < n; ++i) {
            alpha[x0 + i] = k.groupAlpha;
            shape[x0 + i] = k.groupShape;
        }
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        const float as = r.opacity * r.sourceAlpha[i];
        // A skipped pixel keeps its colour, alpha and shape. In a knockout it goes on, since its
        // shape can displace earlier painting even without alpha.
        if (V == Variant::PerPixel && as < kZero) continue;
        const float fs = r.shapeFactor * r.sourceShape[i];
        const int32_t x = x0 + i;
        const Coefficients k = Compute<V>(as, fs, alpha0[x], alpha[x], shape[x]);
        CompositePixel<Mode, V, WithUnpainted>(k, pixel(i), components, processIndex, r.unpainted);
        alpha[x] = k.groupAlpha;
        shape[x] = k.groupShape;
    }
}

template <int Mode, bool WithUnpainted>
void RunMode(const CompositeRequest& r) {
    const bool uniform = r.uniform;
    if (r.target->settings->IsKnockout()) {
        if (uniform)
            CompositeVariant<Mode, Variant::KnockoutUniform, WithUnpainted>(r);
        else
            CompositeVariant<Mode, Variant::KnockoutPerPixel, WithUnpainted>(r);
    } else if (uniform && r.opacity > kOne && r.sourceAlpha[0] > kOne) {
        CompositeVariant<Mode, Variant::OpaqueUniform, WithUnpainted>(r);
    } else if (uniform) {
        CompositeVariant<Mode, Variant::TranslucentUniform, WithUnpainted>(r);
    } else {
        CompositeVariant<Mode, Variant::PerPixel, WithUnpainted>(r);
    }
}

template <bool WithUnpainted>
void Dispatch(const CompositeRequest& r) {
    // An empty span must stop here, because the variant choice and the uniform path read the first
    // source alpha.
    if (r.span->count <= 0) return;
    switch (r.blendMode) {
        case 1: return RunMode<1, WithUnpainted>(r);
        case 2: return RunMode<2, WithUnpainted>(r);
        case 3: return RunMode<3, WithUnpainted>(r);
        case 4: return RunMode<4, WithUnpainted>(r);
        case 5: return RunMode<5, WithUnpainted>(r);
        case 6: return RunMode<6, WithUnpainted>(r);
        case 7: return RunMode<7, WithUnpainted>(r);
        case 8: return RunMode<8, WithUnpainted>(r);
        case 9: return RunMode<9, WithUnpainted>(r);
        case 10:
        // Mode 16 shares the code of mode 10, including its normal painting of spots. Numbers
        // without a case paint normally.
        case 16: return RunMode<10, WithUnpainted>(r);
        case 11: return RunMode<11, WithUnpainted>(r);
        case 12: return RunMode<12, WithUnpainted>(r);
        case 13: return RunMode<13, WithUnpainted>(r);
        case 14: return RunMode<14, WithUnpainted>(r);
        case 15: return RunMode<15, WithUnpainted>(r);
        default: return RunMode<0, WithUnpainted>(r);
    }
}

}  // namespace

float Lum(const float c[3]) { return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2]; }

float Sat(const float c[3]) {
    const float hi = std::fmax(c[0], std::fmax(c[1], c[2]));
    const float lo = std::fmin(c[0], std::fmin(c[1], c[2]));
    return hi - lo;
}

// Stretches the components so that the smallest becomes 0 and the largest s, keeping their order:
// (0.2, 0.6, 1) with s 0.4 becomes (0, 0.2, 0.4). The middle one is computed first because it
// needs the old extremes. Equal components have no hue to stretch and all become 0.
void SetSat(float c[3], float s) {
    float *max, *mid, *min;
    if (c[0] >= c[1]) {
        if (c[1] >= c[2]) max = &c[0], mid = &c[1], min = &c[2];
        else if (c[0] >= c[2]) max = &c[0], mid = &c[2], min = &c[1];
        else max = &c[2], mid = &c[0], min = &c[1];
    } else {
        if (c[0] >= c[2]) max = &c[1], mid = &c[0], min = &c[2];
        else if (c[1] >= c[2]) max = &c[1], mid = &c[2], min = &c[0];
        else max = &c[2], mid = &c[1], min = &c[0];
    }
    if (*max - *min > kZero) {
        *mid = (*mid - *min) * s / (*max - *min);
        *max = s;
    } else {
        *mid = 0.0f;
        *max = 0.0f;
    }
    *min = 0.0f;
}

// Pulls components back into 0 to 1 by scaling their distance from the luminosity l, which keeps l
// itself: the lowest one lands on l - l = 0. If l equals the extreme, the divisor would be 0, so a
// clamped grey is used.
void ClipColor(float c[3]) {
    const float l = Lum(c);
    const float n = std::fmin(c[0], std::fmin(c[1], c[2]));
    const float x = std::fmax(c[0], std::fmax(c[1], c[2]));
    auto flat = [&]() {
        const float v = l < 0.0f ? 0.0f : (l > 1.0f ? 1.0f : l);
        c[0] = c[1] = c[2] = v;
    };
    if (n < 0.0f) {
        if (l != n)
            for (int i = 0; i < 3; ++i) c[i] = l + (c[i] - l) * l / (l - n);
        else
            flat();
    }
    if (x > 1.0f) {
        if (l != x)
            for (int i = 0; i < 3; ++i) c[i] = l + (c[i] - l) * (1.0f - l) / (x - l);
        else
            flat();
    }
}

// The luminosity weights add up to 1, so shifting every component by d moves the luminosity by
// exactly d; clipping then restores the range.
void SetLum(float c[3], float l) {
    const float d = l - Lum(c);
    for (int i = 0; i < 3; ++i) c[i] += d;
    ClipColor(c);
}

void CompositeWithUnpainted(const CompositeRequest& request) { Dispatch<true>(request); }

void CompositeAllPainted(const CompositeRequest& request) { Dispatch<false>(request); }

void CompositeSpan(RenderTarget& target, const Span& span, const float* sourceColour, const float* sourceAlpha,
                   const float* sourceShape, const SourceTransparency& transparency, bool second, bool uniform,
                   const int32_t* unpainted) {
    const float opacity = second ? transparency.secondOpacity : transparency.firstOpacity;
    // With knockoutShape the opacity scales the shape too, so at 0.5 a full shape displaces only
    // half of the earlier painting in a knockout group; otherwise it displaces all of it.
    const CompositeRequest request{&target,     &span,   sourceColour, sourceAlpha, sourceShape, opacity,
                                   transparency.knockoutShape ? opacity : 1.0f, transparency.blendMode, uniform,
                                   unpainted};
    if (unpainted)
        CompositeWithUnpainted(request);
    else
        CompositeAllPainted(request);
}

}  // namespace KvelSc
