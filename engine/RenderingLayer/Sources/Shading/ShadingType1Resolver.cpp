/*
 * Colours a row of samples by evaluating the shading's functions at each sample's position in
 * shading space. The constructor folds the shading matrix into the inherited fInverse, so resolve
 * takes one matrix step from device to shading space, clamps the point to the domain and writes
 * finished colour components. Shading::setFunctionBased builds the resolver on the device matrix
 * the implementation holds at that moment, so that matrix has to be set first.
 */
#include "ShadingType1Resolver.h"

#include <algorithm>

#include "GMatrixBase.h"

namespace VOZOrivu {
namespace Private {

namespace {

// Functions with up to this many outputs are evaluated without a heap
// buffer of their own.
constexpr size_t kFixedOutputs = 64;

// NaN fails both comparisons and comes back as it is.
double HoldWithin(double v, double low, double high) {
    if (v < low) return low;
    if (v > high) return high;
    return v;
}

}  // namespace

ShadingType1Resolver::ShadingType1Resolver(const double deviceMatrix[6], const double matrix[6],
                                           const double domain[4],
                                           const std::vector<std::shared_ptr<Function>>& functions)
    : ShadingResolver(deviceMatrix), fFunctions(functions) {
    std::copy(matrix, matrix + 6, fMatrix);
    std::copy(domain, domain + 4, fDomain);
    // Device to user space comes first, user to shading space second; swapping the two would in
    // general give another matrix.
    GMatrixBase<double> toShading(fInverse[0], fInverse[1], fInverse[2], fInverse[3], fInverse[4], fInverse[5]);
    GMatrixBase<double> shadingInverse(matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5]);
    shadingInverse.Invert();
    toShading.Concat(shadingInverse);
    fInverse[0] = toShading.a;
    fInverse[1] = toShading.b;
    fInverse[2] = toShading.c;
    fInverse[3] = toShading.d;
    fInverse[4] = toShading.e;
    fInverse[5] = toShading.f;
}

ShadingType1Resolver::~ShadingType1Resolver() = default;

// The sample count comes from the float range, not from endX; floats left over after the last
// whole sample are not written.
void ShadingType1Resolver::resolve(int32_t y, int32_t firstX, int32_t, int32_t step, float* first, float* end,
                                   int32_t componentsPerSample) {
    const size_t per = static_cast<size_t>(std::max(componentsPerSample, 1));
    const size_t n = static_cast<size_t>(end - first) / per;
    // Room for the inputs and outputs of every function, so that one that
    // wants more than the two coordinates reads zeros, never beyond.
    size_t inputs = 2;
    size_t outputs = kFixedOutputs;
    for (const std::shared_ptr<Function>& f : fFunctions) {
        inputs = std::max(inputs, static_cast<size_t>(std::max(f->m, 0)));
        outputs = std::max(outputs, static_cast<size_t>(std::max(f->n, 0)));
    }
    std::vector<double> in(inputs, 0.0);
    std::vector<double> out(outputs, 0.0);
    // Kept across samples, so components that no function supplies stay 0: one three-output
    // function with four components per sample leaves the fourth at 0.
    std::vector<float> scratch(per, 0.0f);
    const double* m = fInverse;
    for (size_t k = 0; k < n; ++k) {
        const double x = static_cast<double>(firstX) + static_cast<double>(k) * step;
        in[0] = HoldWithin(m[0] * x + m[2] * y + m[4], fDomain[0], fDomain[2]);
        in[1] = HoldWithin(m[1] * x + m[3] * y + m[5], fDomain[1], fDomain[3]);
        // A single function supplies all components at once; otherwise function c supplies
        // component c from its first output, and an empty list gives zeros.
        if (fFunctions.size() == 1) {
            const Function& f = *fFunctions[0];
            f.Evaluate(in.data(), out.data());
            const size_t count = std::min(per, static_cast<size_t>(std::max(f.n, 0)));
            for (size_t c = 0; c < count; ++c) scratch[c] = static_cast<float>(out[c]);
        } else {
            const size_t count = std::min(per, fFunctions.size());
            for (size_t c = 0; c < count; ++c) {
                fFunctions[c]->Evaluate(in.data(), out.data());
                scratch[c] = static_cast<float>(out[0]);
            }
        }
        std::copy(scratch.begin(), scratch.end(), first + k * per);
    }
}

}  // namespace Private

void Shading::setFunctionBased(const double matrix[6], const double domain[4],
                               const std::vector<std::shared_ptr<Function>>& functions) {
    fImpl->setResolver(std::unique_ptr<Private::ShadingResolver>(
        new Private::ShadingType1Resolver(fImpl->deviceMatrix(), matrix, domain, functions)));
}

}  // namespace VOZOrivu
