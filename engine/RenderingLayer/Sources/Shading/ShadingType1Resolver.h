#pragma once
// Function-based shadings: the colour of a point is the shading's function
// of its position in shading space, the position held within the domain.
#include <cstdint>
#include <memory>
#include <vector>

#include "Shading.h"

namespace VOZOrivu {
namespace Private {

class ShadingType1Resolver : public ShadingResolver {
public:
    // matrix: shading space to user space; domain: xmin, ymin, xmax, ymax.
    // The device-to-shading matrix is kept; a singular matrix inverts to the
    // identity.
    ShadingType1Resolver(const double deviceMatrix[6], const double matrix[6], const double domain[4],
                         const std::vector<std::shared_ptr<Function>>& functions);
    ~ShadingType1Resolver() override;

    // Sample k lies at the device point (firstX + k step, y).
    void resolve(int32_t y, int32_t firstX, int32_t endX, int32_t step, float* first, float* end,
                 int32_t componentsPerSample) override;

    const double* ToShadingSpace() const { return fInverse; }

private:
    double fMatrix[6];
    double fDomain[4];
    std::vector<std::shared_ptr<Function>> fFunctions;
};

}  // namespace Private
}  // namespace VOZOrivu
