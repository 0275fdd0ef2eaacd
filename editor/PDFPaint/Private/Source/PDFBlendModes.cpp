/*
 * Mixes source ink over backdrop ink for each blend mode, once in doubles and once in 8-bit
 * integers. The separable modes share one loop: it fills in unpainted source values, asks the
 * mode's virtual function for the blended value, then weighs that by share and backdrop alpha. The
 * non-separable modes turn the process inks into additive values, move saturation and luminosity
 * between source and backdrop there, and complement back. Modes limited to the process inks pass
 * the remaining inks to a Normal mode they own. No call changes its object, so calls may come in
 * any order.
 */
#include "PDFBlendModes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>

namespace {

// Also the offset at which the remaining inks start and the size of the local work arrays, so a
// shorter input has to be turned away before those arrays are filled.
constexpr int32_t kProcessInks = 4;

// With an opaque backdrop the replacement is the backdrop itself, so Normal leaves an unpainted
// ink as it was.
double Painted(double source, double backdrop, double backdropAlpha) {
    return source < 0 ? backdropAlpha * backdrop : source;
}

// Truncates: a backdrop of 101 at alpha 0.5 gives 50.
int32_t Painted8(int32_t source, int32_t backdrop, double backdropAlpha) {
    return source < 0 ? static_cast<int32_t>(backdropAlpha * backdrop) : source;
}

// The PDF compositing rule written on ink values.
double Composite(double s, double b, double blended, double share, double backdropAlpha) {
    // Both factors being 1 reduces the rule to the blended value. Returning it directly avoids the
    // rounding that subtracting and adding s and b again would bring in.
    if (share == 1 && backdropAlpha == 1) return blended;
    // Equals (1 − share) · b + share · ((1 − backdropAlpha) · s + backdropAlpha · blended).
    // Multiply with s = 0.8 and b = 0.4 blends to 0.88; with both factors 0.5 this gives 0.4 + 0.5
    // · (0.4 + 0.5 · 0.08) = 0.62.
    return b + share * ((s - b) + backdropAlpha * (blended - s));
}

// X is the mode's own form of B − s.
int16_t Composite8(int32_t b, double x, int32_t s, double share, double backdropAlpha) {
    // The change is truncated before b is added, so it rounds towards the backdrop in both
    // directions: b = 100, s = 51, x = 0 and share 0.5 give a change of −24.5, cut to −24, hence
    // 76.
    return static_cast<int16_t>(b + static_cast<int32_t>(share * ((s - b) + backdropAlpha * x)));
}

// The exact comparison matters: any factor just below 1 takes the Mix8 route, which may round
// differently from Function8.
bool ShortPath(double share, double backdropAlpha) { return share == 1 && backdropAlpha == 1; }

// The soft-light helper of the PDF blend definitions. The exact root: the
// base library's fast root is good to a few millionths only, and ink values
// are compared to 1e-9 elsewhere in the paint model.
double SoftLightD(double x) { return x <= 0.25 ? ((16 * x - 12) * x + 4) * x : std::sqrt(x); }

double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace

void PDFBlendSeparable::Blend(int32_t count, const double* source, const double* backdrop, double* result,
                              double share, double backdropAlpha) const {
    for (int32_t i = 0; i < count; ++i) {
        const double b = backdrop[i];
        // The replacement has to come before Function, which would otherwise take the negative
        // marker for an amount of ink.
        const double s = Painted(source[i], b, backdropAlpha);
        result[i] = Composite(s, b, Function(s, b), share, backdropAlpha);
    }
}

void PDFBlendSeparable::Blend8(int32_t count, const int16_t* source, const int16_t* backdrop, int16_t* result,
                               double share, double backdropAlpha) const {
    for (int32_t i = 0; i < count; ++i) {
        const int32_t b = backdrop[i];
        const int32_t s = Painted8(source[i], b, backdropAlpha);
        // Function8 and Mix8 are separate virtual calls because their rounding can differ even at
        // share 1: Multiply of 100 over 100 is 161 by Function8, while its Mix8 formula would give
        // 160.
        result[i] = ShortPath(share, backdropAlpha) ? static_cast<int16_t>(Function8(s, b))
                                                     : Mix8(s, b, share, backdropAlpha);
    }
}

int16_t PDFBlendSeparable::Mix8(int32_t s, int32_t b, double share, double backdropAlpha) const {
    // The default for modes without their own form of B − s; it inherits the rounding of
    // Function8.
    return Composite8(b, Function8(s, b) - s, s, share, backdropAlpha);
}

void PDFBlendNormalSub::Blend(int32_t count, const double* source, const double* backdrop, double* result,
                              double share, double backdropAlpha) const {
    for (int32_t i = 0; i < count; ++i) {
        const double b = backdrop[i];
        const double s = Painted(source[i], b, backdropAlpha);
        // Backdrop alpha drops out here, because B equals s and the term backdropAlpha · (B − s)
        // is zero. It still counts in Painted.
        result[i] = share == 1 ? s : b + share * (s - b);
    }
}

void PDFBlendNormalSub::Blend8(int32_t count, const int16_t* source, const int16_t* backdrop, int16_t* result,
                               double share, double backdropAlpha) const {
    for (int32_t i = 0; i < count; ++i) {
        const int32_t b = backdrop[i];
        const int32_t s = Painted8(source[i], b, backdropAlpha);
        result[i] = static_cast<int16_t>(share == 1 ? s : b + static_cast<int32_t>(share * (s - b)));
    }
}

// More ink is darker, so Darken takes the larger ink value and Lighten the smaller.
double PDFBlendDarkenSub::Function(double s, double b) const { return std::max(s, b); }
int32_t PDFBlendDarkenSub::Function8(int32_t s, int32_t b) const { return std::max(s, b); }
int16_t PDFBlendDarkenSub::Mix8(int32_t s, int32_t b, double share, double backdropAlpha) const {
    // Here B is b, and the general rule folds into one product that vanishes over an opaque
    // backdrop. With s = 40, b = 100 and both factors 0.5 the change is 0.25 · −60 = −15, giving
    // 85. In the other case B is s, so x is 0.
    if (b >= s) return static_cast<int16_t>(b + static_cast<int32_t>(share * (1 - backdropAlpha) * (s - b)));
    return Composite8(b, 0, s, share, backdropAlpha);
}

double PDFBlendLightenSub::Function(double s, double b) const { return std::min(s, b); }
int32_t PDFBlendLightenSub::Function8(int32_t s, int32_t b) const { return std::min(s, b); }
int16_t PDFBlendLightenSub::Mix8(int32_t s, int32_t b, double share, double backdropAlpha) const {
    if (b <= s) return static_cast<int16_t>(b + static_cast<int32_t>(share * (1 - backdropAlpha) * (s - b)));
    return Composite8(b, 0, s, share, backdropAlpha);
}

// The complement of (1 − b) · (1 − s), the product of the additive values.
double PDFBlendMultiplySub::Function(double s, double b) const { return b + s - b * s; }
int32_t PDFBlendMultiplySub::Function8(int32_t s, int32_t b) const { return 255 - ((255 - b) * (255 - s)) / 255; }
int16_t PDFBlendMultiplySub::Mix8(int32_t s, int32_t b, double share, double backdropAlpha) const {
    // B − s is b · (1 − s). Dividing by 255.0 keeps the fraction until Composite8 truncates the
    // whole change.
    return Composite8(b, (255 - s) * b / 255.0, s, share, backdropAlpha);
}

// Additive Screen, complemented on both sides, comes down to the plain product of the inks.
double PDFBlendScreenSub::Function(double s, double b) const { return b * s; }
int32_t PDFBlendScreenSub::Function8(int32_t s, int32_t b) const { return (b * s) / 255; }
int16_t PDFBlendScreenSub::Mix8(int32_t s, int32_t b, double share, double backdropAlpha) const {
    // Truncated after the backdrop is added.
    const double x = s * (b - 255) / 255.0;
    // Composite8 would cut the change instead of the sum: for b = 100, s = 51, share 0.5 and
    // backdrop alpha 0 this gives 75 from 75.5, where Composite8 gives 76.
    return static_cast<int16_t>(static_cast<int32_t>(b + share * ((s - b) + backdropAlpha * x)));
}

double PDFBlendOverlaySub::Function(double s, double b) const {
    // The backdrop picks the branch; Hard Light has the same two formulas with the source picking.
    // On inks the light half, below 0.5, is the Screen side. Both branches give s at b = 0.5.
    return b < 0.5 ? 2 * s * b : 1 - 2 * (1 - s) * (1 - b);
}
int32_t PDFBlendOverlaySub::Function8(int32_t s, int32_t b) const {
    // The shift divides by 128 in place of 127.5, so results can differ slightly from the double
    // form: s = 255 over b = 127 gives 253.
    return b >= 128 ? 255 - (((255 - b) * (255 - s)) >> 7) : (s * b) >> 7;
}

double PDFBlendHardLightSub::Function(double s, double b) const {
    return s < 0.5 ? 2 * s * b : 1 - 2 * (1 - s) * (1 - b);
}
int32_t PDFBlendHardLightSub::Function8(int32_t s, int32_t b) const {
    return s >= 128 ? (2 * (255 - s) * (b - 255)) / 255 + 255 : (2 * b * s) / 255;
}
int16_t PDFBlendHardLightSub::Mix8(int32_t s, int32_t b, double share, double backdropAlpha) const {
    // B − s worked out per branch, with its own integer truncation. For s = 200 and b = 100 it is
    // 43 + 200 − 255 = −12, so B is 188 here, while Function8 gives 189.
    const int32_t x = s >= 128 ? (2 * (255 - s) * b) / 255 + s - 255 : (s * (2 * b - 255)) / 255;
    return Composite8(b, x, s, share, backdropAlpha);
}

double PDFBlendColorDodgeSub::Function(double s, double b) const {
    // A source without ink would divide by zero, so it is settled separately: full backdrop ink
    // stays full and anything less becomes no ink.
    if (s != 0) return 1 - std::min(1.0, (1 - b) / s);
    return b == 1 ? 1 : 0;
}
int32_t PDFBlendColorDodgeSub::Function8(int32_t s, int32_t b) const {
    int32_t left;
    if (s != 0)
        left = std::min(255, ((255 - b) * 255) / s);
    else
        left = b == 255 ? 0 : 255;
    return 255 - left;
}

double PDFBlendColorBurnSub::Function(double s, double b) const {
    // Full source ink is the zero divisor here. It leaves an empty backdrop empty and takes any
    // other to full ink.
    if (s != 1) return std::min(1.0, b / (1 - s));
    return b == 0 ? 0 : 1;
}
int32_t PDFBlendColorBurnSub::Function8(int32_t s, int32_t b) const {
    if (s == 255) return b != 0 ? 255 : 0;
    // The minimum caps the quotient at full ink: s = 155 over b = 40 gives 10200 / 100 = 102,
    // while b = 200 would give 510 and becomes 255.
    return std::min(255, (b * 255) / (255 - s));
}

double PDFBlendSoftLightSub::Function(double s, double b) const {
    const double cb = 1 - b;
    // Works on the additive backdrop cb. A source below 0.5 is a light one and moves cb towards
    // SoftLightD(cb); the other branch moves it towards cb squared. At s = 0.5 both leave the
    // backdrop unchanged.
    if (s < 0.5) return 1 - (SoftLightD(cb) * (1 - 2 * s) + cb * 2 * s);
    return 1 - (cb * cb + cb * 2 * (1 - s) - cb * cb * 2 * (1 - s));
}
int32_t PDFBlendSoftLightSub::Function8(int32_t s, int32_t b) const {
    const double m = (255 - b) / 255.0;
    // The same two formulas scaled to 255, with only m kept as a fraction; 510 − 2s stands for 2 ·
    // (1 − s).
    if (s >= 128) return 255 - static_cast<int32_t>(m * (510 - 2 * s) + 255 * m * m - m * m * (510 - 2 * s));
    return 255 - static_cast<int32_t>(SoftLightD(m) * (255 - 2 * s) + m * 2 * s);
}

void PDFBlendProcessOnly::Blend(int32_t count, const double* source, const double* backdrop, double* result,
                                double share, double backdropAlpha) const {
    if (count < kProcessInks) {
        fNormal.Blend(count, source, backdrop, result, share, backdropAlpha);
        return;
    }
    // The qualified call runs the base loop without dispatching back into this override, yet
    // Function inside it still resolves to the derived mode.
    PDFBlendSeparable::Blend(kProcessInks, source, backdrop, result, share, backdropAlpha);
    // The source goes on unreplaced, since Normal does its own replacement. With exactly four inks
    // the count is 0 and nothing is read.
    fNormal.Blend(count - kProcessInks, source + kProcessInks, backdrop + kProcessInks, result + kProcessInks,
                  share, backdropAlpha);
}

void PDFBlendProcessOnly::Blend8(int32_t count, const int16_t* source, const int16_t* backdrop, int16_t* result,
                                 double share, double backdropAlpha) const {
    if (count < kProcessInks) {
        fNormal.Blend8(count, source, backdrop, result, share, backdropAlpha);
        return;
    }
    PDFBlendSeparable::Blend8(kProcessInks, source, backdrop, result, share, backdropAlpha);
    fNormal.Blend8(count - kProcessInks, source + kProcessInks, backdrop + kProcessInks, result + kProcessInks,
                   share, backdropAlpha);
}

// No ink over no ink gives 1, full ink, which is why these modes are not white preserving.
double PDFBlendDifferenceSub::Function(double s, double b) const { return 1 - std::fabs(s - b); }
int32_t PDFBlendDifferenceSub::Function8(int32_t s, int32_t b) const { return 255 - std::abs(s - b); }

double PDFBlendExclusionSub::Function(double s, double b) const { return 1 - s - b + 2 * s * b; }
int32_t PDFBlendExclusionSub::Function8(int32_t s, int32_t b) const { return (s * b) / 128 - b - s + 255; }
int16_t PDFBlendExclusionSub::Mix8(int32_t s, int32_t b, double share, double backdropAlpha) const {
    // B − s with (255 − b) factored out, again dividing by 128 for the doubled product.
    return Composite8(b, (255 - b) - ((255 - b) * s) / 128, s, share, backdropAlpha);
}

namespace {

// The additive helpers of the non-separable PDF blend definitions, on
// doubles with full scale 1 or on integers with full scale 255.
template <typename T>
struct Additive;

template <>
struct Additive<double> {
    static constexpr double kFull = 1;
    static double Lum(const double* c) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; }
    static double Scaled(double v, double num, double den) { return v * num / den; }
};

template <>
struct Additive<int32_t> {
    static constexpr int32_t kFull = 255;
    // The weights add up to 100, so three equal values give back that value and full scale stays
    // 255.
    static int32_t Lum(const int32_t* c) { return (30 * c[0] + 59 * c[1] + 11 * c[2]) / 100; }
    // Multiplies before dividing, as an integer quotient taken first would lose the fraction: 50 ·
    // 75 / 150 is 25, but 50 · (75 / 150) is 0.
    static int32_t Scaled(int32_t v, int32_t num, int32_t den) { return v * num / den; }
};

template <typename T>
T Sat(const T* c) {
    return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
}

template <typename T>
void SetSat(T* c, T x) {
    // Sorts positions rather than values, so each result lands back in its own channel. For {200,
    // 50, 100} and x = 75 the outcome is {75, 0, 25}.
    int lo = 0, mid = 1, hi = 2;
    if (c[lo] > c[mid]) std::swap(lo, mid);
    if (c[mid] > c[hi]) std::swap(mid, hi);
    if (c[lo] > c[mid]) std::swap(lo, mid);
    if (c[hi] > c[lo]) {
        // The middle value must be computed first, because it needs the old extremes that the next
        // assignments overwrite. Three equal values have no spread to divide by and become 0.
        c[mid] = Additive<T>::Scaled(c[mid] - c[lo], x, c[hi] - c[lo]);
        c[hi] = x;
    } else {
        c[mid] = 0;
        c[hi] = 0;
    }
    c[lo] = 0;
}

template <typename T>
void ClipColor(T* c) {
    const T l = Additive<T>::Lum(c);
    const T n = std::min({c[0], c[1], c[2]});
    const T x = std::max({c[0], c[1], c[2]});
    // Pulls all three channels towards the luminosity until the lowest reaches 0, which keeps the
    // luminosity apart from rounding. {−30, 100, 50} has luminosity 55 and becomes {0, 84, 52}.
    // The test l != n keeps the divisor from being zero.
    if (n < 0 && l != n)
        for (int i = 0; i < 3; ++i) c[i] = l + Additive<T>::Scaled(c[i] - l, l, l - n);
    if (x > Additive<T>::kFull && x != l)
        for (int i = 0; i < 3; ++i) c[i] = l + Additive<T>::Scaled(c[i] - l, Additive<T>::kFull - l, x - l);
}

template <typename T>
void SetLum(T* c, T l) {
    const T d = l - Additive<T>::Lum(c);
    // The weights add up to one, so an equal shift of all channels moves the luminosity by d. The
    // shift can leave the range, hence the clipping afterwards.
    for (int i = 0; i < 3; ++i) c[i] += d;
    ClipColor(c);
}

}  // namespace

// Both forms share the steps; only the compositing differs, and the double
// form clamps what it reads.
template <typename T>
void PDFBlendNonSeparable::Work(const T* s, const T* b, T* t) const {
    constexpr T kFull = Additive<T>::kFull;
    T sourceRGB[3], backdropRGB[3];
    for (int i = 0; i < 3; ++i) {
        sourceRGB[i] = kFull - s[i];
        backdropRGB[i] = kFull - b[i];
    }
    for (int i = 0; i < kProcessInks; ++i) {
        // Picks whose colour is reshaped: the backdrop's for Saturation and Luminosity, the
        // source's for Hue and Color. Black is excepted for Luminosity, which keeps the source's.
        const bool fromBackdrop = fKind == kSaturation || (fKind == kLuminosity && i < 3);
        t[i] = kFull - (fromBackdrop ? b[i] : s[i]);
        // The integer form compiles this line too but must not run it, as clamping to 1 would
        // flatten values on the 255 scale.
        if (std::is_floating_point<T>::value) t[i] = Clamp01(t[i]);
    }
    switch (fKind) {
        case kHue:
            // Saturation goes first because SetSat moves the lowest channel to 0 and so disturbs
            // the luminosity, which SetLum then sets.
            SetSat(t, Sat(backdropRGB));
            SetLum(t, Additive<T>::Lum(backdropRGB));
            break;
        case kSaturation:
            SetSat(t, Sat(sourceRGB));
            SetLum(t, Additive<T>::Lum(backdropRGB));
            break;
        case kColor:
            SetLum(t, Additive<T>::Lum(backdropRGB));
            break;
        case kLuminosity:
            SetLum(t, Additive<T>::Lum(sourceRGB));
            break;
    }
    // The helpers touch three channels only, so black is settled here: it comes from the backdrop,
    // except for Luminosity.
    if (fKind != kLuminosity) t[3] = kFull - b[3];
}

void PDFBlendNonSeparable::Blend(int32_t count, const double* source, const double* backdrop, double* result,
                                 double share, double backdropAlpha) const {
    if (count < kProcessInks) {
        fNormal.Blend(count, source, backdrop, result, share, backdropAlpha);
        return;
    }
    double s[kProcessInks], b[kProcessInks], t[kProcessInks];
    for (int i = 0; i < kProcessInks; ++i) {
        b[i] = backdrop[i];
        // All four values must be replaced before Work runs, since each of the three colour
        // results depends on several inks.
        s[i] = Painted(source[i], b[i], backdropAlpha);
    }
    Work(s, b, t);
    // Work receives the unclamped values; the clamp applies to what enters the compositing.
    for (int i = 0; i < kProcessInks; ++i)
        result[i] = Composite(Clamp01(s[i]), Clamp01(b[i]), 1 - t[i], share, backdropAlpha);
    fNormal.Blend(count - kProcessInks, source + kProcessInks, backdrop + kProcessInks, result + kProcessInks,
                  share, backdropAlpha);
}

void PDFBlendNonSeparable::Blend8(int32_t count, const int16_t* source, const int16_t* backdrop, int16_t* result,
                                  double share, double backdropAlpha) const {
    if (count < kProcessInks) {
        fNormal.Blend8(count, source, backdrop, result, share, backdropAlpha);
        return;
    }
    int32_t s[kProcessInks], b[kProcessInks], t[kProcessInks];
    for (int i = 0; i < kProcessInks; ++i) {
        b[i] = backdrop[i];
        s[i] = Painted8(source[i], b[i], backdropAlpha);
    }
    Work(s, b, t);
    for (int i = 0; i < kProcessInks; ++i) {
        const int32_t blended = 255 - t[i];
        result[i] = ShortPath(share, backdropAlpha) ? static_cast<int16_t>(blended)
                                                     : Composite8(b[i], blended - s[i], s[i], share, backdropAlpha);
    }
    fNormal.Blend8(count - kProcessInks, source + kProcessInks, backdrop + kProcessInks, result + kProcessInks,
                   share, backdropAlpha);
}

void PDFBlendCompensate::Blend(int32_t count, const double* source, const double* backdrop, double* result,
                               double share, double backdropAlpha) const {
    // Share 0 would divide by zero, and share 1 makes k zero. Both copy the source without
    // clamping.
    if (share == 0 || share == 1) {
        std::copy(source, source + count, result);
        return;
    }
    const double k = backdropAlpha / share - backdropAlpha;
    // With share and backdrop alpha 0.5, k is 0.5, and a source of 0.6 over 0.2 becomes 0.8.
    for (int32_t i = 0; i < count; ++i) result[i] = Clamp01(source[i] + k * (source[i] - backdrop[i]));
}

void PDFBlendCompensate::Blend8(int32_t count, const int16_t* source, const int16_t* backdrop, int16_t* result,
                                double share, double backdropAlpha) const {
    if (share == 0 || share == 1) {
        std::copy(source, source + count, result);
        return;
    }
    const double k = backdropAlpha / share - backdropAlpha;
    for (int32_t i = 0; i < count; ++i) {
        // Computed in 32 bits and clamped before narrowing: k = 1 with 200 over 100 gives 300,
        // stored as 255.
        const int32_t v = source[i] + static_cast<int32_t>(k * (source[i] - backdrop[i]));
        result[i] = static_cast<int16_t>(v < 0 ? 0 : (v >= 256 ? 255 : v));
    }
}
