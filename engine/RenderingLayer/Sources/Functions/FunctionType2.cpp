#include <cmath>

#include "FunctionTypes.h"
#include "VOZOrivuException.h"

namespace VOZOrivu {
namespace Private {

void FunctionType2::SetUp() {
    if (domain.empty()) throw Exception("Type 2 function data missing");
    if (c0.empty()) c0 = {0.0};
    if (c1.empty()) c1 = {1.0};
    if (domain.size() != 2 || c0.size() != c1.size()) throw Exception("Inconsistent type 2 function data");
    if (!range.empty() && range.size() != 2 * c0.size()) throw Exception("Inconsistent type 2 Range data");
    m = 1;
    n = static_cast<int32_t>(c0.size());
}

void FunctionType2::EvaluateOne(double x, double* outputs) const {
    // x to the first power is x itself, and the most common exponent: a
    // shading evaluates its function once a pixel.
    const double clipped = ClipToDomain(x, 0);
    const double t = exponent == 1.0 ? clipped : std::pow(clipped, exponent);
    for (int32_t j = 0; j < n; ++j) outputs[j] = c0[j] + t * (c1[j] - c0[j]);
    ClipOutputs(outputs);
}

void FunctionType2::Evaluate(const double* inputs, double* outputs) const { EvaluateOne(inputs[0], outputs); }

bool FunctionType2::IsLinear() const { return exponent == 1.0; }

}  // namespace Private
}  // namespace VOZOrivu
