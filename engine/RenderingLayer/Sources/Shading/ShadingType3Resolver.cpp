/*
 * Gives each sample the parameter of a circle passing through its pixel centre. resolve steps the
 * point and the coefficient b along the row, solves a quadratic in s per sample with
 * ShadingQuadraticRoots, picks one root and maps it through ShadingParameterValue. Circles with a
 * common centre skip the quadratic and use the distance from that centre. Only the first float of
 * each sample is written.
 */
#include "ShadingType3Resolver.h"

#include <algorithm>
#include <cmath>

#include "NumericUtilities.h"
#include "ShadingType2Resolver.h"

namespace VOZOrivu {
namespace Private {

int32_t ShadingQuadraticRoots(double a, double b, double c, double roots[2]) {
    // Dividing by a nearly zero a would blow up, so the equation is solved as linear; with b also
    // 0 there is no root to give.
    if (std::fabs(a) < 0.00001) {
        if (b == 0) return 0;
        roots[0] = -c / b;
        return 1;
    }
    const double disc = b * b - 4 * a * c;
    if (!(disc >= 0)) return 0;
    const double root = std::sqrt(disc);
    // Adding values of the same sign avoids losing digits to cancellation: a = 1, b = -3, c = 2
    // gives q = 2, then the roots 2 / 1 and 2 / 2.
    const double q = b >= 0 ? -0.5 * (b + root) : -0.5 * (b - root);
    roots[0] = q / a;
    // q is 0 only when b and the discriminant both are; 0 is then the double root, and c / q would
    // divide by zero.
    if (q == 0) return 1;
    roots[1] = c / q;
    return 2;
}

ShadingType3Resolver::ShadingType3Resolver(const double deviceMatrix[6], double x0, double y0, double x1, double y1,
                                           double r0, double r1, double t0, double t1, bool extendEnd)
    : ShadingResolver(deviceMatrix),
      fX0(x0),
      fY0(y0),
      fDx(x1 - x0),
      fDy(y1 - y0),
      fR0(r0),
      fR1(r1),
      fT0(t0),
      fT1(t1),
      fExtendEnd(extendEnd ? 1 : 0) {}

ShadingType3Resolver::~ShadingType3Resolver() = default;

void ShadingType3Resolver::resolve(int32_t y, int32_t firstX, int32_t endX, int32_t, float* first, float* end,
                                   int32_t componentsPerSample) {
    const size_t per = static_cast<size_t>(std::max(componentsPerSample, 1));
    const size_t n = static_cast<size_t>(end - first) / per;
    if (n == 0) return;
    // Samples lie at pixel centres. The coverage holds the pixels whose
    // centres lie inside the shape, and just outside it no circle passes
    // (the value drops to t0): a pixel's corner would give the pixels along
    // the far edges the start colour.
    const double* m = fInverse;
    const double x0 = firstX + 0.5, x1 = endX + 0.5, row = y + 0.5;
    double p = m[0] * x0 + m[2] * row + m[4] - fX0;
    double q = m[1] * x0 + m[3] * row + m[5] - fY0;
    const double dp = (m[0] * x1 + m[2] * row + m[4] - fX0 - p) / static_cast<double>(n);
    const double dq = (m[1] * x1 + m[3] * row + m[5] - fY0 - q) / static_cast<double>(n);

    if (fDx == 0 && fDy == 0) {
        for (size_t k = 0; k < n; ++k, p += dp, q += dq) {
            const double distance = ApproxLength(p, q);
            double value;
            if (fR0 == fR1) {
                value = distance < fR0 ? fT0 : fT1;
            } else {
                // s follows from the radius alone: r0 = 10, r1 = 30 and a distance of 15 give
                // 0.25.
                value = ShadingParameterValue((distance - fR0) / (fR1 - fR0), fT0, fT1);
            }
            first[k * per] = static_cast<float>(value);
        }
        return;
    }

    const double dr = fR1 - fR0;
    // From |point - s d|^2 = (r0 + s dr)^2: a holds for the whole shading, b is affine in x and
    // can be stepped, c is quadratic in x and is worked out per sample.
    const double a = fDx * fDx + fDy * fDy - dr * dr;
    double b = -2 * (p * fDx + q * fDy + fR0 * dr);
    const double bStep = -2 * (dp * fDx + dq * fDy);
    for (size_t k = 0; k < n; ++k, p += dp, q += dq, b += bStep) {
        const double c = p * p + q * q - fR0 * fR0;
        double roots[2];
        const int32_t count = ShadingQuadraticRoots(a, b, c, roots);
        // Stays 0 when no circle passes through the point, which gives t0.
        double s = 0;
        if (count == 1) {
            s = roots[0];
        } else if (count == 2) {
            const double low = std::min(roots[0], roots[1]);
            const double high = std::max(roots[0], roots[1]);
            if (low > 1) {
                s = low;
            } else if (high <= 1) {
                s = high;
            } else {
                // Only the larger root lies past the end circle: with 0.3 and 1.4, an extended
                // shading takes 1.4, held to t1, any other takes 0.3.
                s = fExtendEnd ? high : low;
            }
        }
        first[k * per] = static_cast<float>(ShadingParameterValue(s, fT0, fT1));
    }
}

}  // namespace Private

void Shading::setRadial(double x0, double y0, double x1, double y1, double r0, double r1, double t0, double t1,
                        bool extendEnd) {
    fImpl->setResolver(std::unique_ptr<Private::ShadingResolver>(
        new Private::ShadingType3Resolver(fImpl->deviceMatrix(), x0, y0, x1, y1, r0, r1, t0, t1, extendEnd)));
}

}  // namespace VOZOrivu
