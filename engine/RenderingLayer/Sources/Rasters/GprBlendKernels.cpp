/*
 * Chooses the functions that blend process and spot colours for a blend mode, colour model and
 * overprint setting, and composites pixels with them. Select stores one kernel for the process
 * components and one for the spots; Blend runs both and leaves the blended colours in the result.
 * The composite methods compute shape and alpha, then weigh backdrop, source and, except for
 * isolated knockout, the blended colour. Where they blend, the result serves as scratch space
 * while the inputs are still needed, so it must be a different pixel from them. The overprint
 * kernels read their flags through the pointer given to Select, so that object must live as long
 * as the kernels are used.
 */
#include "GprBlendKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using BlendKernelFn = GprBlendKernels::Kernel;

// The separable blend functions on additive values. The comparisons are the
// exact ones of the transparency model; 0 and 1 are tested for equality.
template <int Mode>
inline double BlendOf(double cb, double cs) {
    switch (Mode) {
        case GprBlendKernels::kMultiply: return cb * cs;
        case GprBlendKernels::kScreen: return cb + cs - cb * cs;
        // Overlay is HardLight with backdrop and source exchanged: here the backdrop decides
        // between multiply and screen.
        case GprBlendKernels::kOverlay: {
            if (cb <= 0.5) return 2 * cs * cb;
            const double t = 2 * cb - 1;
            return cs + t - cs * t;
        }
        case GprBlendKernels::kDarken: return std::min(cb, cs);
        case GprBlendKernels::kLighten: return std::max(cb, cs);
        // A backdrop of 0 stays 0 even under a source of 1. The second test catches cs = 1 before
        // the division; cb 0.2 with cs 0.5 passes both and gives 0.2 / 0.5 = 0.4.
        case GprBlendKernels::kColorDodge:
            if (cb == 0) return 0;
            if (cb >= 1 - cs) return 1;
            return cb / (1 - cs);
        // A backdrop of 1 stays 1 even under a source of 0. For any lower backdrop cs = 0 meets
        // the second test, so the division never sees it; cb 0.8 with cs 0.5 gives 1 - 0.2 / 0.5 =
        // 0.6.
        case GprBlendKernels::kColorBurn:
            if (cb == 1) return 1;
            if (cs <= 1 - cb) return 0;
            return 1 - (1 - cb) / cs;
        case GprBlendKernels::kHardLight: {
            if (cs <= 0.5) return 2 * cs * cb;
            const double t = 2 * cs - 1;
            return cb + t - cb * t;
        }
        case GprBlendKernels::kSoftLight: {
            if (cs <= 0.5) return cb - (1 - 2 * cs) * cb * (1 - cb);
            // The polynomial and the square root meet at cb = 0.25, where both give 0.5, so the
            // curve has no jump there.
            const double d = cb <= 0.25 ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
            return cb + (2 * cs - 1) * (d - cb);
        }
        case GprBlendKernels::kDifference: return std::fabs(cb - cs);
        case GprBlendKernels::kExclusion: return cb + cs - 2 * cb * cs;
        default: return cs;
    }
}

// Count 0: as many components as the paint has; otherwise a fixed count, so
// that the loop unrolls.
template <int Count>
inline int32_t BlendComponents(int32_t count) {
    return Count > 0 ? Count : count;
}

// Mode and Count are template arguments, so the switch in BlendOf is settled at compile time and
// not for each component.
template <int Mode, int Count>
void BlendSeparableAdditive(const GprBlendKernels&, const double* cb, const double* cs, double* r, int32_t count) {
    const int32_t n = BlendComponents<Count>(count);
    for (int32_t i = 0; i < n; ++i) r[i] = BlendOf<Mode>(cb[i], cs[i]);
}

// Subtractive values (CMYK, spots): the function of the complements, complemented.
template <int Mode, int Count>
void BlendSeparableSubtractive(const GprBlendKernels&, const double* cb, const double* cs, double* r, int32_t count) {
    const int32_t n = BlendComponents<Count>(count);
    // Multiply with inks 0.2 and 0.5 works on 0.8 and 0.5 and gives 1 - 0.4 = 0.6, darker than
    // either ink.
    for (int32_t i = 0; i < n; ++i) r[i] = 1 - BlendOf<Mode>(1 - cb[i], 1 - cs[i]);
}

// The count is tested because memcpy must not be given a null pointer even for 0 bytes, and an
// empty component vector may have no storage. IsPlainNormal recognises this function by its
// address.
void BlendNormal(const GprBlendKernels&, const double*, const double* cs, double* r, int32_t count) {
    if (count > 0) std::memcpy(r, cs, static_cast<size_t>(count) * sizeof(double));
}

// Used for the spots under non-zero overprint, where the paint leaves them as they were.
void BlendKeepBackdrop(const GprBlendKernels&, const double* cb, const double*, double* r, int32_t count) {
    if (count > 0) std::memcpy(r, cb, static_cast<size_t>(count) * sizeof(double));
}

// A channel the painted flags do not mention is not painted.
inline bool BlendPainted(const GTable<uint8_t>& flags, int32_t i) { return i < flags.Count() && flags[i] != 0; }

void BlendOverprintProcessFlags(const GprBlendKernels& k, const double* cb, const double* cs, double* r,
                                int32_t count) {
    // Overprint() is not null here, since Select installs this kernel only when it was given
    // overprint information.
    const GTable<uint8_t>& flags = k.Overprint()->processPainted;
    for (int32_t i = 0; i < count; ++i) r[i] = BlendPainted(flags, i) ? cs[i] : cb[i];
}

void BlendOverprintSpotFlags(const GprBlendKernels& k, const double* cb, const double* cs, double* r, int32_t count) {
    const GTable<uint8_t>& flags = k.Overprint()->spotPainted;
    for (int32_t i = 0; i < count; ++i) r[i] = BlendPainted(flags, i) ? cs[i] : cb[i];
}

void BlendOverprintNonZero(const GprBlendKernels&, const double* cb, const double* cs, double* r, int32_t count) {
    // A source component of 0 means not painted: (0, 0.5, 0, 0) over (0.3, 0.2, 0, 0.1) gives
    // (0.3, 0.5, 0, 0.1).
    for (int32_t i = 0; i < count; ++i) r[i] = cs[i] != 0 ? cs[i] : cb[i];
}

// The auxiliary functions of the non-separable modes, on R, G, B.
struct BlendRGB {
    double c[3];
};

// The weights add up to 1, so adding d to every component changes the luminosity by d; BlendSetLum
// relies on this.
inline double BlendLum(const BlendRGB& x) { return 0.3 * x.c[0] + 0.59 * x.c[1] + 0.11 * x.c[2]; }

inline double BlendSat(const BlendRGB& x) {
    return std::max({x.c[0], x.c[1], x.c[2]}) - std::min({x.c[0], x.c[1], x.c[2]});
}

// Each step is skipped when the components all equal the luminosity (the
// division would be 0 by 0 and the colour needs no clipping).
inline BlendRGB BlendClipColor(BlendRGB x) {
    // Components out of range are drawn toward the luminosity l, which keeps l and the order of
    // the components. For (1.2, 0.5, 0.5) l is 0.71 and the distances shrink by 0.29 / 0.49,
    // giving about (1, 0.586, 0.586), still of luminosity 0.71.
    const double l = BlendLum(x);
    const double low = std::min({x.c[0], x.c[1], x.c[2]});
    const double high = std::max({x.c[0], x.c[1], x.c[2]});
    if (low < 0 && l - low != 0) {
        for (double& c : x.c) c = l + (c - l) * l / (l - low);
    }
    if (high > 1 && high - l != 0) {
        for (double& c : x.c) c = l + (c - l) * (1 - l) / (high - l);
    }
    return x;
}

inline BlendRGB BlendSetLum(BlendRGB x, double l) {
    // The shift alone can push components below 0 or above 1, hence the clipping at the end.
    const double d = l - BlendLum(x);
    for (double& c : x.c) c += d;
    return BlendClipColor(x);
}

// Stretches the components so that the smallest becomes 0 and the largest s, with the middle one
// in proportion. For (0.2, 0.6, 0.4) and s = 0.8 the result is (0, 0.8, 0.4). x is a copy, and the
// pointers below sort its components without moving them.
inline BlendRGB BlendSetSat(BlendRGB x, double s) {
    double& r = x.c[0];
    double& g = x.c[1];
    double& b = x.c[2];
    // Both selections use the same comparison, so the two pointers differ even when r equals b.
    double* lowRB = r <= b ? &r : &b;
    double* highRB = r <= b ? &b : &r;
    double *min, *mid, *max;
    if (*lowRB > g) {
        min = &g;
        mid = lowRB;
        max = highRB;
    } else {
        min = lowRB;
        if (g > *highRB) {
            mid = highRB;
            max = &g;
        } else {
            mid = &g;
            max = highRB;
        }
    }
    // The middle value is written first because it needs the old minimum and maximum. Equal
    // components have no spread to scale and all become 0, which also avoids a division by 0.
    if (*min < *max) {
        *mid = (*mid - *min) * s / (*max - *min);
        *max = s;
    } else {
        *mid = 0;
        *max = 0;
    }
    *min = 0;
    return x;
}

template <int Mode>
inline BlendRGB BlendNonSeparable(const BlendRGB& cb, const BlendRGB& cs) {
    // Saturation is set before luminosity, because BlendSetSat moves the components and with them
    // the luminosity.
    switch (Mode) {
        case GprBlendKernels::kHue: return BlendSetLum(BlendSetSat(cs, BlendSat(cb)), BlendLum(cb));
        case GprBlendKernels::kSaturation: return BlendSetLum(BlendSetSat(cb, BlendSat(cs)), BlendLum(cb));
        case GprBlendKernels::kColor: return BlendSetLum(cs, BlendLum(cb));
        default: return BlendSetLum(cb, BlendLum(cs));
    }
}

// Reads and writes three components whatever the count says; BlendProcessKernel picks it only for
// an RGB model with a count of 3.
template <int Mode>
void BlendNonSeparableRGB(const GprBlendKernels&, const double* cb, const double* cs, double* r, int32_t) {
    const BlendRGB x = BlendNonSeparable<Mode>(BlendRGB{{cb[0], cb[1], cb[2]}}, BlendRGB{{cs[0], cs[1], cs[2]}});
    r[0] = x.c[0];
    r[1] = x.c[1];
    r[2] = x.c[2];
}

// C, M, Y through their complements R, G, B; K from the backdrop, or from
// the source for Luminosity.
template <int Mode>
void BlendNonSeparableCMYK(const GprBlendKernels&, const double* cb, const double* cs, double* r, int32_t) {
    // Four components are touched regardless of the count, so BlendProcessKernel requires a CMYK
    // model with a count of 4.
    const BlendRGB x = BlendNonSeparable<Mode>(BlendRGB{{1 - cb[0], 1 - cb[1], 1 - cb[2]}},
                                               BlendRGB{{1 - cs[0], 1 - cs[1], 1 - cs[2]}});
    r[0] = 1 - x.c[0];
    r[1] = 1 - x.c[1];
    r[2] = 1 - x.c[2];
    r[3] = Mode == GprBlendKernels::kLuminosity ? cs[3] : cb[3];
}

// Turns the run-time mode into a template instance. Normal, and any mode without a case here, gets
// BlendNormal.
template <int Count>
BlendKernelFn BlendAdditiveKernel(int32_t mode) {
    switch (mode) {
        case GprBlendKernels::kMultiply: return BlendSeparableAdditive<GprBlendKernels::kMultiply, Count>;
        case GprBlendKernels::kScreen: return BlendSeparableAdditive<GprBlendKernels::kScreen, Count>;
        case GprBlendKernels::kOverlay: return BlendSeparableAdditive<GprBlendKernels::kOverlay, Count>;
        case GprBlendKernels::kDarken: return BlendSeparableAdditive<GprBlendKernels::kDarken, Count>;
        case GprBlendKernels::kLighten: return BlendSeparableAdditive<GprBlendKernels::kLighten, Count>;
        case GprBlendKernels::kColorDodge: return BlendSeparableAdditive<GprBlendKernels::kColorDodge, Count>;
        case GprBlendKernels::kColorBurn: return BlendSeparableAdditive<GprBlendKernels::kColorBurn, Count>;
        case GprBlendKernels::kHardLight: return BlendSeparableAdditive<GprBlendKernels::kHardLight, Count>;
        case GprBlendKernels::kSoftLight: return BlendSeparableAdditive<GprBlendKernels::kSoftLight, Count>;
        case GprBlendKernels::kDifference: return BlendSeparableAdditive<GprBlendKernels::kDifference, Count>;
        case GprBlendKernels::kExclusion: return BlendSeparableAdditive<GprBlendKernels::kExclusion, Count>;
        default: return BlendNormal;
    }
}

// Spot channels blend up to SoftLight; Difference, Exclusion and the
// non-separable modes leave them Normal, as stored documents have always
// rendered.
template <int Count>
BlendKernelFn BlendSubtractiveKernel(int32_t mode, bool withDifference) {
    switch (mode) {
        case GprBlendKernels::kMultiply: return BlendSeparableSubtractive<GprBlendKernels::kMultiply, Count>;
        case GprBlendKernels::kScreen: return BlendSeparableSubtractive<GprBlendKernels::kScreen, Count>;
        case GprBlendKernels::kOverlay: return BlendSeparableSubtractive<GprBlendKernels::kOverlay, Count>;
        case GprBlendKernels::kDarken: return BlendSeparableSubtractive<GprBlendKernels::kDarken, Count>;
        case GprBlendKernels::kLighten: return BlendSeparableSubtractive<GprBlendKernels::kLighten, Count>;
        case GprBlendKernels::kColorDodge: return BlendSeparableSubtractive<GprBlendKernels::kColorDodge, Count>;
        case GprBlendKernels::kColorBurn: return BlendSeparableSubtractive<GprBlendKernels::kColorBurn, Count>;
        case GprBlendKernels::kHardLight: return BlendSeparableSubtractive<GprBlendKernels::kHardLight, Count>;
        case GprBlendKernels::kSoftLight: return BlendSeparableSubtractive<GprBlendKernels::kSoftLight, Count>;
        // withDifference is true for the CMYK process kernel and false for the spot kernel that
        // Select asks for.
        case GprBlendKernels::kDifference:
            return withDifference ? BlendSeparableSubtractive<GprBlendKernels::kDifference, Count> : BlendNormal;
        case GprBlendKernels::kExclusion:
            return withDifference ? BlendSeparableSubtractive<GprBlendKernels::kExclusion, Count> : BlendNormal;
        default: return BlendNormal;
    }
}

BlendKernelFn BlendNonSeparableKernel(int32_t mode, bool cmyk) {
    switch (mode) {
        case GprBlendKernels::kHue:
            return cmyk ? BlendNonSeparableCMYK<GprBlendKernels::kHue> : BlendNonSeparableRGB<GprBlendKernels::kHue>;
        case GprBlendKernels::kSaturation:
            return cmyk ? BlendNonSeparableCMYK<GprBlendKernels::kSaturation>
                        : BlendNonSeparableRGB<GprBlendKernels::kSaturation>;
        case GprBlendKernels::kColor:
            return cmyk ? BlendNonSeparableCMYK<GprBlendKernels::kColor>
                        : BlendNonSeparableRGB<GprBlendKernels::kColor>;
        // The caller passes only the four non-separable modes, so what is left here is Luminosity.
        default:
            return cmyk ? BlendNonSeparableCMYK<GprBlendKernels::kLuminosity>
                        : BlendNonSeparableRGB<GprBlendKernels::kLuminosity>;
    }
}

// The process kernel of a blend mode (no overprint).
BlendKernelFn BlendProcessKernel(int32_t mode, int32_t model, int32_t count) {
    // This range test needs the four non-separable modes to stay consecutive in the enumeration,
    // from kHue to kLuminosity.
    const bool nonSeparable = mode >= GprBlendKernels::kHue && mode <= GprBlendKernels::kLuminosity;
    // Both the model and the count must fit before a kernel of fixed size is chosen, as such a
    // kernel ignores the count it is called with.
    if (model == kGprRGBModel && count == 3) {
        return nonSeparable ? BlendNonSeparableKernel(mode, false) : BlendAdditiveKernel<3>(mode);
    }
    if (model == kGprCMYKModel && count == 4) {
        return nonSeparable ? BlendNonSeparableKernel(mode, true) : BlendSubtractiveKernel<4>(mode, true);
    }
    // Without three colour components to take hue and saturation from, these modes paint as
    // Normal.
    if (nonSeparable) return BlendNormal;
    return count == 1 ? BlendAdditiveKernel<1>(mode) : BlendAdditiveKernel<0>(mode);
}

int32_t BlendModelCount(int32_t model) { return model == kGprRGBModel ? 3 : model == kGprCMYKModel ? 4 : 1; }

}  // namespace

bool GprBlendKernels::IsPlainNormal() const {
    // The mode alone is not enough: under overprint it is also kNormal, but the kernels differ.
    // Overprint information whose mode is kNone still counts as plain.
    return fBlendMode == kNormal && fProcess == BlendNormal && fSpot == BlendNormal;
}

void GprBlendKernels::Select(int32_t blendMode, const GprOverprintInfo* overprint, int32_t colorModel,
                             int32_t processCount) {
    // An unknown mode paints as Normal and drops the overprint information as well.
    if (blendMode < kNormal || blendMode > kLuminosity) {
        blendMode = kNormal;
        overprint = nullptr;
    }
    if (colorModel != kGprRGBModel && colorModel != kGprCMYKModel) colorModel = kGprGrayModel;
    fOverprint = overprint;
    fBlendMode = blendMode;
    // A negative count asks for the model's own number of components; 0 is taken literally and
    // leaves no process components.
    fProcessCount = processCount >= 0 ? processCount : BlendModelCount(colorModel);
    // Overprint replaces the kernels only in Normal mode; the other blend modes go on to the
    // ordinary choice below.
    if (blendMode == kNormal && overprint && overprint->mode != GprOverprintInfo::kNone) {
        const bool nonZero = overprint->mode == GprOverprintInfo::kNonZero;
        // The non-zero rule applies to process colours only in CMYK. In the other models the
        // process flags decide, although the spots still follow the non-zero rule and keep the
        // backdrop.
        fProcess = nonZero && colorModel == kGprCMYKModel ? BlendOverprintNonZero : BlendOverprintProcessFlags;
        fSpot = nonZero ? BlendKeepBackdrop : BlendOverprintSpotFlags;
        return;
    }
    fProcess = BlendProcessKernel(blendMode, colorModel, fProcessCount);
    // Spots are subtractive in every colour model, and their count is known only per pixel, hence
    // the Count of 0.
    fSpot = BlendSubtractiveKernel<0>(blendMode, false);
}

// The backdrop decides how many spots the result has, so the source needs at least as many, and
// both need fProcessCount process components. The resizing comes before the Data() calls because
// it may move the storage.
void GprBlendKernels::Blend(const GprPixel& b, const GprPixel& s, GprPixel& r) const {
    r.process.Resize(fProcessCount);
    r.spots.Resize(b.spots.Count());
    fProcess(*this, b.process.Data(), s.process.Data(), r.process.Data(), fProcessCount);
    fSpot(*this, b.spots.Data(), s.spots.Data(), r.spots.Data(), b.spots.Count());
}

namespace {

// value = (1 − t) × cb + t × (1 − αb) × cs + t × αb × B, over the backdrop's
// components; B is already in r.
inline void BlendMix(const GprComponentVector& cb, const GprComponentVector& cs, GprComponentVector& r, int32_t n,
                     double t, double alphaB) {
    // With cb 0.2, cs 0.6, B 0.12, t 0.5 and a backdrop alpha of 1 the result is 0.1 + 0 + 0.06 =
    // 0.16.
    GprBlendKernels::Mix(cb.Data(), cs.Data(), r.Data(), n, t, alphaB);
}

// Copies colours only; the caller has already set shape and alpha.
inline void BlendCopyColours(const GprPixel& from, GprPixel& to) {
    to.process.Assign(from.process);
    to.spots.Assign(from.spots);
}

inline void BlendZero(GprPixel& r, int32_t processCount, int32_t spotCount) {
    r.process.Fill(processCount, 0);
    r.spots.Fill(spotCount, 0);
}

}  // namespace

void GprBlendKernels::CompositeIsolated(const GprPixel& b, const GprPixel& s, GprPixel& r) const {
    r.shape = Union(b.shape, s.shape);
    r.alpha = Union(b.alpha, s.alpha);
    // A source of alpha 0 leaves the colours alone, though its shape has been counted above. The
    // early return also keeps the division below from being 0 by 0 when both alphas are 0.
    if (s.alpha == 0) {
        BlendCopyColours(b, r);
        return;
    }
    Blend(b, s, r);
    // The source's share of the result alpha. With both alphas 0.5 the union is 0.75 and t is 2/3.
    const double t = s.alpha / r.alpha;
    BlendMix(b.process, s.process, r.process, fProcessCount, t, b.alpha);
    BlendMix(b.spots, s.spots, r.spots, b.spots.Count(), t, b.alpha);
}

// Works like CompositeIsolated, but the group's initial backdrop, of alpha alpha0, takes part in
// the colour weights. The alpha stored in r leaves alpha0 out, so it remains the group's own; with
// alpha0 = 0 both methods agree.
void GprBlendKernels::CompositeNonIsolated(double alpha0, const GprPixel& b, const GprPixel& s, GprPixel& r) const {
    r.shape = Union(b.shape, s.shape);
    r.alpha = Union(b.alpha, s.alpha);
    if (s.alpha == 0) {
        BlendCopyColours(b, r);
        return;
    }
    Blend(b, s, r);
    const double t = s.alpha / Union(r.alpha, alpha0);
    // The source blends with whatever lies under it, be it earlier elements of the group or the
    // initial backdrop, so both alphas count.
    const double alphaB = Union(b.alpha, alpha0);
    BlendMix(b.process, s.process, r.process, fProcessCount, t, alphaB);
    BlendMix(b.spots, s.spots, r.spots, b.spots.Count(), t, alphaB);
}

// Within its shape the source replaces what the group had painted instead of covering it. The
// blend kernels are not called, since the initial backdrop of an isolated group is transparent and
// there is nothing to blend with.
void GprBlendKernels::CompositeKnockoutIsolated(const GprPixel& b, const GprPixel& s, GprPixel& r) const {
    r.shape = s.shape + (1 - s.shape) * b.shape;
    // The source alpha already includes its shape. With shape 0.5, alpha 0.25 and a backdrop alpha
    // of 0.8 the result is 0.25 + 0.4 = 0.65.
    r.alpha = s.alpha + (1 - s.shape) * b.alpha;
    const int32_t m = b.spots.Count();
    // A fully transparent result has no defined colour; zeros avoid dividing by its alpha.
    if (r.alpha == 0) {
        BlendZero(r, fProcessCount, m);
        return;
    }
    r.process.Resize(fProcessCount);
    r.spots.Resize(m);
    // The two weights add up to 1: in the example above they are 0.4 / 0.65 and 0.25 / 0.65.
    const double wb = b.alpha * (1 - s.shape) / r.alpha, ws = s.alpha / r.alpha;
    for (int32_t k = 0; k < fProcessCount; ++k) r.process[k] = wb * b.process[k] + ws * s.process[k];
    for (int32_t k = 0; k < m; ++k) r.spots[k] = wb * b.spots[k] + ws * s.spots[k];
}

// Here i is the initial backdrop of the group, b the result so far and s the new element.
void GprBlendKernels::CompositeKnockoutNonIsolated(const GprPixel& i, const GprPixel& b, const GprPixel& s,
                                                   GprPixel& r) const {
    r.shape = s.shape + (1 - s.shape) * b.shape;
    r.alpha = s.alpha + (1 - s.shape) * b.alpha;
    const int32_t m = b.spots.Count();
    // The colours include the initial backdrop, so they are divided by the union with its alpha,
    // while r.alpha leaves it out.
    const double w = Union(r.alpha, i.alpha);
    if (w == 0) {
        BlendZero(r, fProcessCount, m);
        return;
    }
    r.process.Resize(fProcessCount);
    r.spots.Resize(m);
    // The source blends with the initial backdrop and not with b, so earlier elements of the group
    // do not show through it.
    fProcess(*this, i.process.Data(), s.process.Data(), r.process.Data(), fProcessCount);
    fSpot(*this, i.spots.Data(), s.spots.Data(), r.spots.Data(), m);
    // The four weights add up to 1: the earlier result outside the source's shape, the plain
    // source where the initial backdrop is transparent, the initial backdrop seen through the
    // source, and the blended colour. With i.alpha 1, shape 1 and source alpha 0.4 they are 0, 0,
    // 0.6 and 0.4.
    const double wb = Union(i.alpha, b.alpha) * (1 - s.shape) / w;
    const double ws = s.alpha * (1 - i.alpha) / w;
    const double wi = i.alpha * (s.shape - s.alpha) / w;
    const double wx = i.alpha * s.alpha / w;
    for (int32_t k = 0; k < fProcessCount; ++k) {
        // r still holds the blended component on the right-hand side and is overwritten with the
        // weighted sum.
        r.process[k] = wb * b.process[k] + ws * s.process[k] + wi * i.process[k] + wx * r.process[k];
    }
    for (int32_t k = 0; k < m; ++k) {
        r.spots[k] = wb * b.spots[k] + ws * s.spots[k] + wi * i.spots[k] + wx * r.spots[k];
    }
}
