#pragma once
// Radial shadings: the circles centre (x0 + s dx, y0 + s dy), radius
// r0 + s (r1 - r0); the parameter of a point is the s of the circle through
// it, the larger one where two pass through it and the extension allows.
#include <cstdint>

#include "Shading.h"

namespace VOZOrivu {
namespace Private {

// The real roots of a s^2 + b s + c = 0, a taken as 0 below 0.00001 in
// magnitude: 0, 1 or 2 of them in roots, in no particular order.
int32_t ShadingQuadraticRoots(double a, double b, double c, double roots[2]);

class ShadingType3Resolver : public ShadingResolver {
public:
    ShadingType3Resolver(const double deviceMatrix[6], double x0, double y0, double x1, double y1, double r0,
                         double r1, double t0, double t1, bool extendEnd);
    ~ShadingType3Resolver() override;

    // One parameter per sample at the centre of the pixel at (firstX + k
    // step, y).
    void resolve(int32_t y, int32_t firstX, int32_t endX, int32_t step, float* first, float* end,
                 int32_t componentsPerSample) override;

private:
    double fX0;
    double fY0;
    double fDx;
    double fDy;
    double fR0;
    double fR1;
    double fT0;
    double fT1;
    uint8_t fExtendEnd;
};

}  // namespace Private
}  // namespace VOZOrivu
