/*
 * Turns a row of device samples into shading parameters by projecting them onto the axis. resolve
 * maps only the row's two ends through AxisPosition, steps evenly between them and lets
 * ShadingParameterValue hold each result between t0 and t1. Only the first float of each sample is
 * written; the others keep what the caller left there.
 */
#include "ShadingType2Resolver.h"

#include <algorithm>
#include <limits>

namespace VOZOrivu {
namespace Private {

ShadingType2Resolver::ShadingType2Resolver(const double deviceMatrix[6], double x0, double y0, double x1, double y1,
                                           double t0, double t1)
    : ShadingResolver(deviceMatrix), fX0(x0), fY0(y0), fX1(x1), fY1(y1), fT0(t0), fT1(t1) {
    const double squared = (x0 - x1) * (x0 - x1) + (y0 - y1) * (y0 - y1);
    // The largest double marks an axis of no length; resolve tests for it before projecting
    // anything.
    fInverseSquaredLength = squared == 0 ? std::numeric_limits<double>::max() : 1.0 / squared;
}

ShadingType2Resolver::~ShadingType2Resolver() = default;

// Dot product with the axis over its squared length: an axis from (0, 0) to (10, 0) puts (5, 3) at
// 50 / 100 = 0.5.
double ShadingType2Resolver::AxisPosition(double deviceX, double deviceY) const {
    const double* m = fInverse;
    const double u = m[0] * deviceX + m[2] * deviceY + m[4];
    const double v = m[1] * deviceX + m[3] * deviceY + m[5];
    return ((u - fX0) * (fX1 - fX0) + (v - fY0) * (fY1 - fY0)) * fInverseSquaredLength;
}

void ShadingType2Resolver::resolve(int32_t y, int32_t firstX, int32_t endX, int32_t, float* first, float* end,
                                   int32_t componentsPerSample) {
    const size_t per = static_cast<size_t>(std::max(componentsPerSample, 1));
    const size_t n = static_cast<size_t>(end - first) / per;
    if (n == 0) return;
    if (fInverseSquaredLength == std::numeric_limits<double>::max()) {
        for (size_t k = 0; k < n; ++k) first[k * per] = static_cast<float>(fT1);
        return;
    }
    // The position is affine in x: a ramp from the first sample to endX.
    const double from = AxisPosition(firstX, y);
    // endX lies one step past the last sample, hence n and not n - 1: 0.2 to 0.6 over four samples
    // gives 0.2, 0.3, 0.4, 0.5.
    const double increment = (AxisPosition(endX, y) - from) / static_cast<double>(n);
    for (size_t k = 0; k < n; ++k)
        first[k * per] = static_cast<float>(ShadingParameterValue(from + static_cast<double>(k) * increment, fT0, fT1));
}

}  // namespace Private

void Shading::setAxial(double x0, double y0, double x1, double y1, double t0, double t1) {
    fImpl->setResolver(std::unique_ptr<Private::ShadingResolver>(
        new Private::ShadingType2Resolver(fImpl->deviceMatrix(), x0, y0, x1, y1, t0, t1)));
}

}  // namespace VOZOrivu
