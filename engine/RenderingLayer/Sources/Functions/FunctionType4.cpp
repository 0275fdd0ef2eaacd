#include <algorithm>

#include "FunctionTypes.h"
#include "GOFunctionType4.h"
#include "GTable.h"
#include "VOZOrivuException.h"

namespace VOZOrivu {
namespace Private {

FunctionType4::FunctionType4() = default;

FunctionType4::~FunctionType4() = default;

void FunctionType4::SetUp() {
    if (!calculator) throw Exception("Type 4 function not set up");
    const GTable<double>& d = calculator->GetDomain();
    const GTable<double>& r = calculator->GetRange();
    domain.assign(d.Data(), d.Data() + d.Count());
    range.assign(r.Data(), r.Data() + r.Count());
    m = static_cast<int32_t>(domain.size() / 2);
    n = static_cast<int32_t>(range.size() / 2);
}

// The calculator's answer for the inputs in fIn: its first n values to
// outputs, and 0 for any it did not give.
void FunctionType4::Calculate(double* outputs) const {
    calculator->Evaluate(fIn, fOut);
    const int32_t given = std::min(n, fOut.Count());
    std::copy(fOut.Data(), fOut.Data() + given, outputs);
    std::fill(outputs + given, outputs + n, 0.0);
}

void FunctionType4::Evaluate(const double* inputs, double* outputs) const {
    fIn.SetCount(m);
    std::copy(inputs, inputs + m, fIn.Data());
    Calculate(outputs);
}

void FunctionType4::EvaluateOne(double x, double* outputs) const {
    // One input whatever m is: a calculator of more inputs refuses it.
    fIn.SetCount(1);
    fIn[0] = x;
    Calculate(outputs);
}

bool FunctionType4::IsLinear() const { return false; }

}  // namespace Private
}  // namespace VOZOrivu
