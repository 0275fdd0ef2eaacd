#pragma once
// The arithmetic of every paint and every group composite: a source pixel
// combined with a backdrop pixel under a blend mode and an overprint
// setting, after the PDF transparency model (ISO 32000-2, 11.3 and 11.4).
//
// Kernels are chosen once per paint by Select; then each pixel costs two
// indirect calls (process and spot components) and the weighted sums.
#include <cstdint>

#include "GTable.h"
#include "GprPixel.h"

// Which channels a paint writes when it overprints. The kernels only read it.
struct GprOverprintInfo {
    enum Mode : int32_t { kNone = -1, kPaintedFlags = 0, kNonZero = 1 };
    int32_t mode = kNone;
    // One byte per process component and per spot channel, nonzero when the
    // source paints it. A channel without a byte counts as not painted.
    GTable<uint8_t> processPainted;
    GTable<uint8_t> spotPainted;
};

// The colour models of blending spaces, by component count.
enum GprColorModel : int32_t { kGprGrayModel = 0, kGprRGBModel = 1, kGprCMYKModel = 2 };

class GprBlendKernels {
public:
    // Computes B(cb, cs) for `count` components into `result`.
    using Kernel = void (*)(const GprBlendKernels& kernels, const double* cb, const double* cs, double* result,
                            int32_t count);

    enum BlendMode : int32_t {
        kNormal = 0,
        kMultiply,
        kScreen,
        kOverlay,
        kDarken,
        kLighten,
        kColorDodge,
        kColorBurn,
        kHardLight,
        kSoftLight,
        kDifference,
        kExclusion,
        kHue,
        kSaturation,
        kColor,
        kLuminosity
    };

    // Chooses the kernels. `overprint` may be null (no overprint) and must
    // outlive the compositing. `processCount` is the blending space's
    // component count; a negative one is that of the model (1, 3 or 4). A space
    // of 2 or of 5 and more components has the gray model: the separable
    // modes apply to each of its components, the non-separable ones are
    // Normal.
    void Select(int32_t blendMode, const GprOverprintInfo* overprint, int32_t colorModel, int32_t processCount = -1);

    void CompositeIsolated(const GprPixel& b, const GprPixel& s, GprPixel& r) const;
    // `alpha0`: the alpha of the group's backdrop at the pixel.
    void CompositeNonIsolated(double alpha0, const GprPixel& b, const GprPixel& s, GprPixel& r) const;
    void CompositeKnockoutIsolated(const GprPixel& b, const GprPixel& s, GprPixel& r) const;
    // `i`: the group's initial backdrop at the pixel.
    void CompositeKnockoutNonIsolated(const GprPixel& i, const GprPixel& b, const GprPixel& s, GprPixel& r) const;

    int32_t ProcessCount() const { return fProcessCount; }
    const GprOverprintInfo* Overprint() const { return fOverprint; }

    static double Union(double a, double b) { return a + b - a * b; }

    // value = (1 − t) × cb + t × (1 − αb) × cs + t × αb × B for n
    // components, B already in r (r may be cs).
    static void Mix(const double* cb, const double* cs, double* r, int32_t n, double t, double alphaB) {
        const double wb = 1 - t, ws = t * (1 - alphaB), wx = t * alphaB;
        for (int32_t i = 0; i < n; ++i) r[i] = wb * cb[i] + ws * cs[i] + wx * r[i];
    }
    // Whether the kernels are Normal's without overprint: the blend of each
    // component is the source's value.
    bool IsPlainNormal() const;

private:
    // Sizes r's vectors and computes B(b, s) into them.
    void Blend(const GprPixel& b, const GprPixel& s, GprPixel& r) const;

    const GprOverprintInfo* fOverprint = nullptr;
    Kernel fProcess = nullptr;
    Kernel fSpot = nullptr;
    int32_t fBlendMode = kNormal;
    int32_t fProcessCount = 1;
};
