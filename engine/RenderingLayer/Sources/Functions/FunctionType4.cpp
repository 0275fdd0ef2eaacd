#include <algorithm>

#include "FunctionTypes.h"
#include "GOFunctionType4.h"
#include "GTable.h"
#include "VOZOrivuException.h"

namespace VOZOrivu {
namespace Private {

namespace {

// The calculator's answer for the inputs, its first n values to outputs;
// any it did not give are 0.
void Calculate(const GOFunctionType4& calculator, const GTable<double>& in, int32_t n, double* outputs) {
    GTable<double> out;
    calculator.Evaluate(in, out);
    const int32_t given = std::min(n, out.Count());
    std::copy(out.Data(), out.Data() + given, outputs);
    std::fill(outputs + given, outputs + n, 0.0);
}

}  // namespace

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

void FunctionType4::Evaluate(const double* inputs, double* outputs) const {
    GTable<double> in;
    in.AppendRange(inputs, m);
    Calculate(*calculator, in, n, outputs);
}

void FunctionType4::EvaluateOne(double x, double* outputs) const {
    // One input whatever m is: a calculator of more inputs refuses it.
    GTable<double> in;
    in.Append(x);
    Calculate(*calculator, in, n, outputs);
}

bool FunctionType4::IsLinear() const { return false; }

}  // namespace Private
}  // namespace VOZOrivu
