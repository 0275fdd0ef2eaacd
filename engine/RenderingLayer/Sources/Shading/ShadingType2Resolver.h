#pragma once
// Axial shadings: the parameter of a point is its position along the axis
// from the start point (0) to the end point (1), beyond the ends the end's
// own. The extend flags only widen the area painted, never the values.
#include <cstdint>

#include "Shading.h"

namespace VOZOrivu {
namespace Private {

// t0 below s = 0 (and for no number), t1 above s = 1, linear between.
inline double ShadingParameterValue(double s, double t0, double t1) {
    if (!(s >= 0)) return t0;
    if (s > 1) return t1;
    return t0 + s * (t1 - t0);
}

class ShadingType2Resolver : public ShadingResolver {
public:
    ShadingType2Resolver(const double deviceMatrix[6], double x0, double y0, double x1, double y1, double t0,
                         double t1);
    ~ShadingType2Resolver() override;

    // One parameter per sample at the device point (firstX + k step, y); an
    // axis of no length gives t1 everywhere.
    void resolve(int32_t y, int32_t firstX, int32_t endX, int32_t step, float* first, float* end,
                 int32_t componentsPerSample) override;

private:
    double AxisPosition(double deviceX, double deviceY) const;

    double fX0;
    double fY0;
    double fX1;
    double fY1;
    double fT0;
    double fT1;
    double fInverseSquaredLength;
};

}  // namespace Private
}  // namespace VOZOrivu
