/*
 * Evaluates a function of one input by handing it to one of several sub-functions, chosen by the
 * interval of the Domain that holds the input. SetUp must run first: it checks the tables, readies
 * the sub-functions and trims empty end intervals, and EvaluateOne indexes the tables without
 * further checks.
 */
#include "FunctionTypes.h"
#include "NumericUtilities.h"
#include "VOZOrivuException.h"

namespace VOZOrivu {
namespace Private {

void FunctionType3::SetUp() {
    if (domain.empty() || encode.empty() || functions.empty()) throw Exception("Type 3 function data missing");
    for (const std::shared_ptr<Function>& f : functions) {
        if (!f) throw Exception("Inconsistent sub function array in type 3 function");
        // Sub-functions go first, since their m and n are compared below.
        f->SetUp();
    }
    const size_t k = functions.size();
    // A Domain of no width would divide by zero in the mapping of x.
    if (domain.size() != 2 || encode.size() != 2 * k || k != bounds.size() + 1 || !(domain[1] != domain[0]))
        throw Exception("Inconsistent type 3 function data");
    if (!bounds.empty()) {
        bool ordered = bounds.front() >= domain[0] && bounds.back() <= domain[1];
        for (size_t i = 1; ordered && i < bounds.size(); ++i) ordered = bounds[i] >= bounds[i - 1];
        if (!ordered) throw Exception("Invalid Bounds array in type 3 function");
    }
    // Intervals of no width at either end hold no point of the Domain.
    while (!bounds.empty() && NearlyEqual(bounds.front(), domain[0])) {
        // Function, bound and encode pair leave together, so functions stays one longer than
        // bounds and is never emptied.
        functions.erase(functions.begin());
        bounds.erase(bounds.begin());
        encode.erase(encode.begin(), encode.begin() + 2);
    }
    while (!bounds.empty() && NearlyEqual(bounds.back(), domain[1])) {
        functions.pop_back();
        bounds.pop_back();
        encode.resize(encode.size() - 2);
    }
    m = 1;
    n = functions.front()->n;
    for (const std::shared_ptr<Function>& f : functions) {
        if (f->m != 1 || f->n != n) throw Exception("Inconsistent sub function array in type 3 function");
    }
}

void FunctionType3::EvaluateOne(double x, double* outputs) const {
    x = ClipToDomain(x, 0);
    const size_t k = functions.size();
    // A point on a bound belongs to the interval above it; repeated inner bounds are stepped over,
    // so hi - lo is not zero.
    size_t i = 0;
    while (i < bounds.size() && !(x < bounds[i])) ++i;
    const double lo = i == 0 ? domain[0] : bounds[i - 1];
    const double hi = i == k - 1 ? domain[1] : bounds[i];
    const double e0 = encode[2 * i];
    const double e1 = encode[2 * i + 1];
    // With Domain 0 to 1, bound 0.5 and encode 0 1 1 0, x = 0.75 gives 1 - 2 * 0.25 = 0.5.
    functions[i]->EvaluateOne(e0 + (e1 - e0) / (hi - lo) * (x - lo), outputs);
    ClipOutputs(outputs);
}

void FunctionType3::Evaluate(const double* inputs, double* outputs) const { EvaluateOne(inputs[0], outputs); }

bool FunctionType3::IsLinear() const { return false; }

}  // namespace Private
}  // namespace VOZOrivu
