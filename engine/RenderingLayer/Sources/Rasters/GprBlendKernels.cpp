#include "GprBlendKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using Kernel = GprBlendKernels::Kernel;

// The separable blend functions on additive values. The comparisons are the
// exact ones of the transparency model; 0 and 1 are tested for equality.
template <int Mode>
inline double Blend(double cb, double cs) {
    switch (Mode) {
        case GprBlendKernels::kMultiply:
            return cb * cs;
        case GprBlendKernels::kScreen:
            return cb + cs - cb * cs;
        case GprBlendKernels::kOverlay: {
            if (cb <= 0.5) return 2 * cs * cb;
            const double t = 2 * cb - 1;
            return cs + t - cs * t;
        }
        case GprBlendKernels::kDarken:
            return std::min(cb, cs);
        case GprBlendKernels::kLighten:
            return std::max(cb, cs);
        case GprBlendKernels::kColorDodge:
            if (cb == 0) return 0;
            if (cb >= 1 - cs) return 1;
            return cb / (1 - cs);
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
            const double d = cb <= 0.25 ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
            return cb + (2 * cs - 1) * (d - cb);
        }
        case GprBlendKernels::kDifference:
            return std::fabs(cb - cs);
        case GprBlendKernels::kExclusion:
            return cb + cs - 2 * cb * cs;
        default:
            return cs;
    }
}

// Count 0: as many components as the paint has; otherwise a fixed count, so
// that the loop unrolls.
template <int Count>
inline int32_t Components(int32_t count) {
    return Count > 0 ? Count : count;
}

template <int Mode, int Count>
void SeparableAdditive(const GprBlendKernels&, const double* cb, const double* cs, double* r, int32_t count) {
    const int32_t n = Components<Count>(count);
    for (int32_t i = 0; i < n; ++i) r[i] = Blend<Mode>(cb[i], cs[i]);
}

// Subtractive values (CMYK, spots): the function of the complements, complemented.
template <int Mode, int Count>
void SeparableSubtractive(const GprBlendKernels&, const double* cb, const double* cs, double* r, int32_t count) {
    const int32_t n = Components<Count>(count);
    for (int32_t i = 0; i < n; ++i) r[i] = 1 - Blend<Mode>(1 - cb[i], 1 - cs[i]);
}

void NormalKernel(const GprBlendKernels&, const double*, const double* cs, double* r, int32_t count) {
    if (count > 0) std::memcpy(r, cs, static_cast<size_t>(count) * sizeof(double));
}

void KeepBackdrop(const GprBlendKernels&, const double* cb, const double*, double* r, int32_t count) {
    if (count > 0) std::memcpy(r, cb, static_cast<size_t>(count) * sizeof(double));
}

// A channel the painted flags do not mention is not painted.
inline bool Painted(const GTable<uint8_t>& flags, int32_t i) { return i < flags.Count() && flags[i] != 0; }

void OverprintProcessFlags(const GprBlendKernels& k, const double* cb, const double* cs, double* r, int32_t count) {
    const GTable<uint8_t>& flags = k.Overprint()->processPainted;
    for (int32_t i = 0; i < count; ++i) r[i] = Painted(flags, i) ? cs[i] : cb[i];
}

void OverprintSpotFlags(const GprBlendKernels& k, const double* cb, const double* cs, double* r, int32_t count) {
    const GTable<uint8_t>& flags = k.Overprint()->spotPainted;
    for (int32_t i = 0; i < count; ++i) r[i] = Painted(flags, i) ? cs[i] : cb[i];
}

void OverprintNonZero(const GprBlendKernels&, const double* cb, const double* cs, double* r, int32_t count) {
    for (int32_t i = 0; i < count; ++i) r[i] = cs[i] != 0 ? cs[i] : cb[i];
}

// The auxiliary functions of the non-separable modes, on R, G, B.
struct RGB {
    double c[3];
};

inline double Lum(const RGB& x) { return 0.3 * x.c[0] + 0.59 * x.c[1] + 0.11 * x.c[2]; }

inline double Sat(const RGB& x) {
    return std::max({x.c[0], x.c[1], x.c[2]}) - std::min({x.c[0], x.c[1], x.c[2]});
}

// Each step is skipped when the components all equal the luminosity (the
// division would be 0 by 0 and the colour needs no clipping).
inline RGB ClipColor(RGB x) {
    const double l = Lum(x);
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

inline RGB SetLum(RGB x, double l) {
    const double d = l - Lum(x);
    for (double& c : x.c) c += d;
    return ClipColor(x);
}

inline RGB SetSat(RGB x, double s) {
    double& r = x.c[0];
    double& g = x.c[1];
    double& b = x.c[2];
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
inline RGB NonSeparable(const RGB& cb, const RGB& cs) {
    switch (Mode) {
        case GprBlendKernels::kHue:
            return SetLum(SetSat(cs, Sat(cb)), Lum(cb));
        case GprBlendKernels::kSaturation:
            return SetLum(SetSat(cb, Sat(cs)), Lum(cb));
        case GprBlendKernels::kColor:
            return SetLum(cs, Lum(cb));
        default:
            return SetLum(cb, Lum(cs));
    }
}

template <int Mode>
void NonSeparableRGB(const GprBlendKernels&, const double* cb, const double* cs, double* r, int32_t) {
    const RGB x = NonSeparable<Mode>(RGB{{cb[0], cb[1], cb[2]}}, RGB{{cs[0], cs[1], cs[2]}});
    r[0] = x.c[0];
    r[1] = x.c[1];
    r[2] = x.c[2];
}

// C, M, Y through their complements R, G, B; K from the backdrop, or from
// the source for Luminosity.
template <int Mode>
void NonSeparableCMYK(const GprBlendKernels&, const double* cb, const double* cs, double* r, int32_t) {
    const RGB x = NonSeparable<Mode>(RGB{{1 - cb[0], 1 - cb[1], 1 - cb[2]}}, RGB{{1 - cs[0], 1 - cs[1], 1 - cs[2]}});
    r[0] = 1 - x.c[0];
    r[1] = 1 - x.c[1];
    r[2] = 1 - x.c[2];
    r[3] = Mode == GprBlendKernels::kLuminosity ? cs[3] : cb[3];
}

template <int Count>
Kernel AdditiveKernel(int32_t mode) {
    switch (mode) {
        case GprBlendKernels::kMultiply: return SeparableAdditive<GprBlendKernels::kMultiply, Count>;
        case GprBlendKernels::kScreen: return SeparableAdditive<GprBlendKernels::kScreen, Count>;
        case GprBlendKernels::kOverlay: return SeparableAdditive<GprBlendKernels::kOverlay, Count>;
        case GprBlendKernels::kDarken: return SeparableAdditive<GprBlendKernels::kDarken, Count>;
        case GprBlendKernels::kLighten: return SeparableAdditive<GprBlendKernels::kLighten, Count>;
        case GprBlendKernels::kColorDodge: return SeparableAdditive<GprBlendKernels::kColorDodge, Count>;
        case GprBlendKernels::kColorBurn: return SeparableAdditive<GprBlendKernels::kColorBurn, Count>;
        case GprBlendKernels::kHardLight: return SeparableAdditive<GprBlendKernels::kHardLight, Count>;
        case GprBlendKernels::kSoftLight: return SeparableAdditive<GprBlendKernels::kSoftLight, Count>;
        case GprBlendKernels::kDifference: return SeparableAdditive<GprBlendKernels::kDifference, Count>;
        case GprBlendKernels::kExclusion: return SeparableAdditive<GprBlendKernels::kExclusion, Count>;
        default: return NormalKernel;
    }
}

// Spot channels blend up to SoftLight; Difference, Exclusion and the
// non-separable modes leave them Normal, as stored documents have always
// rendered.
template <int Count>
Kernel SubtractiveKernel(int32_t mode, bool toExclusion) {
    switch (mode) {
        case GprBlendKernels::kMultiply: return SeparableSubtractive<GprBlendKernels::kMultiply, Count>;
        case GprBlendKernels::kScreen: return SeparableSubtractive<GprBlendKernels::kScreen, Count>;
        case GprBlendKernels::kOverlay: return SeparableSubtractive<GprBlendKernels::kOverlay, Count>;
        case GprBlendKernels::kDarken: return SeparableSubtractive<GprBlendKernels::kDarken, Count>;
        case GprBlendKernels::kLighten: return SeparableSubtractive<GprBlendKernels::kLighten, Count>;
        case GprBlendKernels::kColorDodge: return SeparableSubtractive<GprBlendKernels::kColorDodge, Count>;
        case GprBlendKernels::kColorBurn: return SeparableSubtractive<GprBlendKernels::kColorBurn, Count>;
        case GprBlendKernels::kHardLight: return SeparableSubtractive<GprBlendKernels::kHardLight, Count>;
        case GprBlendKernels::kSoftLight: return SeparableSubtractive<GprBlendKernels::kSoftLight, Count>;
        case GprBlendKernels::kDifference:
            return toExclusion ? SeparableSubtractive<GprBlendKernels::kDifference, Count> : NormalKernel;
        case GprBlendKernels::kExclusion:
            return toExclusion ? SeparableSubtractive<GprBlendKernels::kExclusion, Count> : NormalKernel;
        default: return NormalKernel;
    }
}

Kernel NonSeparableKernel(int32_t mode, bool cmyk) {
    switch (mode) {
        case GprBlendKernels::kHue: return cmyk ? NonSeparableCMYK<GprBlendKernels::kHue> : NonSeparableRGB<GprBlendKernels::kHue>;
        case GprBlendKernels::kSaturation:
            return cmyk ? NonSeparableCMYK<GprBlendKernels::kSaturation> : NonSeparableRGB<GprBlendKernels::kSaturation>;
        case GprBlendKernels::kColor: return cmyk ? NonSeparableCMYK<GprBlendKernels::kColor> : NonSeparableRGB<GprBlendKernels::kColor>;
        default: return cmyk ? NonSeparableCMYK<GprBlendKernels::kLuminosity> : NonSeparableRGB<GprBlendKernels::kLuminosity>;
    }
}

// The process kernel of a blend mode (no overprint).
Kernel ProcessKernel(int32_t mode, int32_t model, int32_t count) {
    const bool nonSeparable = mode >= GprBlendKernels::kHue && mode <= GprBlendKernels::kLuminosity;
    if (model == kGprRGBModel && count == 3) {
        return nonSeparable ? NonSeparableKernel(mode, false) : AdditiveKernel<3>(mode);
    }
    if (model == kGprCMYKModel && count == 4) {
        return nonSeparable ? NonSeparableKernel(mode, true) : SubtractiveKernel<4>(mode, true);
    }
    if (nonSeparable) return NormalKernel;
    return count == 1 ? AdditiveKernel<1>(mode) : AdditiveKernel<0>(mode);
}

int32_t ModelCount(int32_t model) { return model == kGprRGBModel ? 3 : model == kGprCMYKModel ? 4 : 1; }

}  // namespace

void GprBlendKernels::Select(int32_t blendMode, const GprOverprintInfo* overprint, int32_t colorModel,
                             int32_t processCount) {
    if (blendMode < kNormal || blendMode > kLuminosity) {
        blendMode = kNormal;
        overprint = nullptr;
    }
    if (colorModel != kGprRGBModel && colorModel != kGprCMYKModel) colorModel = kGprGrayModel;
    fOverprint = overprint;
    fBlendMode = blendMode;
    fProcessCount = processCount >= 0 ? processCount : ModelCount(colorModel);
    if (blendMode == kNormal && overprint && overprint->mode != GprOverprintInfo::kNone) {
        const bool nonZero = overprint->mode == GprOverprintInfo::kNonZero;
        fProcess = nonZero && colorModel == kGprCMYKModel ? OverprintNonZero : OverprintProcessFlags;
        fSpot = nonZero ? KeepBackdrop : OverprintSpotFlags;
        return;
    }
    fProcess = ProcessKernel(blendMode, colorModel, fProcessCount);
    fSpot = SubtractiveKernel<0>(blendMode, false);
}

void GprBlendKernels::Blend(const GprPixel& b, const GprPixel& s, GprPixel& r) const {
    r.process.Resize(fProcessCount);
    r.spots.Resize(b.spots.Count());
    fProcess(*this, b.process.Data(), s.process.Data(), r.process.Data(), fProcessCount);
    fSpot(*this, b.spots.Data(), s.spots.Data(), r.spots.Data(), b.spots.Count());
}

namespace {

// value = (1 − t) × cb + t × (1 − αb) × cs + t × αb × B, over the backdrop's
// components; B is already in r.
inline void Mix(const GprComponentVector& cb, const GprComponentVector& cs, GprComponentVector& r, int32_t n,
                double t, double alphaB) {
    const double wb = 1 - t, ws = t * (1 - alphaB), wx = t * alphaB;
    const double* pb = cb.Data();
    const double* ps = cs.Data();
    double* pr = r.Data();
    for (int32_t i = 0; i < n; ++i) pr[i] = wb * pb[i] + ws * ps[i] + wx * pr[i];
}

inline void CopyColours(const GprPixel& from, GprPixel& to) {
    to.process.Assign(from.process);
    to.spots.Assign(from.spots);
}

inline void Zero(GprPixel& r, int32_t processCount, int32_t spotCount) {
    r.process.Fill(processCount, 0);
    r.spots.Fill(spotCount, 0);
}

}  // namespace

void GprBlendKernels::CompositeIsolated(const GprPixel& b, const GprPixel& s, GprPixel& r) const {
    r.shape = Union(b.shape, s.shape);
    r.alpha = Union(b.alpha, s.alpha);
    if (s.alpha == 0) {
        CopyColours(b, r);
        return;
    }
    Blend(b, s, r);
    const double t = s.alpha / r.alpha;
    Mix(b.process, s.process, r.process, fProcessCount, t, b.alpha);
    Mix(b.spots, s.spots, r.spots, b.spots.Count(), t, b.alpha);
}

void GprBlendKernels::CompositeNonIsolated(double alpha0, const GprPixel& b, const GprPixel& s, GprPixel& r) const {
    r.shape = Union(b.shape, s.shape);
    r.alpha = Union(b.alpha, s.alpha);
    if (s.alpha == 0) {
        CopyColours(b, r);
        return;
    }
    Blend(b, s, r);
    const double t = s.alpha / Union(r.alpha, alpha0);
    const double alphaB = Union(b.alpha, alpha0);
    Mix(b.process, s.process, r.process, fProcessCount, t, alphaB);
    Mix(b.spots, s.spots, r.spots, b.spots.Count(), t, alphaB);
}

void GprBlendKernels::CompositeKnockoutIsolated(const GprPixel& b, const GprPixel& s, GprPixel& r) const {
    r.shape = s.shape + (1 - s.shape) * b.shape;
    r.alpha = s.alpha + (1 - s.shape) * b.alpha;
    const int32_t m = b.spots.Count();
    if (r.alpha == 0) {
        Zero(r, fProcessCount, m);
        return;
    }
    r.process.Resize(fProcessCount);
    r.spots.Resize(m);
    const double wb = b.alpha * (1 - s.shape) / r.alpha, ws = s.alpha / r.alpha;
    for (int32_t k = 0; k < fProcessCount; ++k) r.process[k] = wb * b.process[k] + ws * s.process[k];
    for (int32_t k = 0; k < m; ++k) r.spots[k] = wb * b.spots[k] + ws * s.spots[k];
}

void GprBlendKernels::CompositeKnockoutNonIsolated(const GprPixel& i, const GprPixel& b, const GprPixel& s,
                                                   GprPixel& r) const {
    r.shape = s.shape + (1 - s.shape) * b.shape;
    r.alpha = s.alpha + (1 - s.shape) * b.alpha;
    const int32_t m = b.spots.Count();
    const double w = Union(r.alpha, i.alpha);
    if (w == 0) {
        Zero(r, fProcessCount, m);
        return;
    }
    r.process.Resize(fProcessCount);
    r.spots.Resize(m);
    fProcess(*this, i.process.Data(), s.process.Data(), r.process.Data(), fProcessCount);
    fSpot(*this, i.spots.Data(), s.spots.Data(), r.spots.Data(), m);
    const double wb = Union(i.alpha, b.alpha) * (1 - s.shape) / w;
    const double ws = s.alpha * (1 - i.alpha) / w;
    const double wi = i.alpha * (s.shape - s.alpha) / w;
    const double wx = i.alpha * s.alpha / w;
    for (int32_t k = 0; k < fProcessCount; ++k) {
        r.process[k] = wb * b.process[k] + ws * s.process[k] + wi * i.process[k] + wx * r.process[k];
    }
    for (int32_t k = 0; k < m; ++k) {
        r.spots[k] = wb * b.spots[k] + ws * s.spots[k] + wi * i.spots[k] + wx * r.spots[k];
    }
}
