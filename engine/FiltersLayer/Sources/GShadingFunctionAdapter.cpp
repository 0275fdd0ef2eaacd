/*
 * Evaluates a list of functions on one input and joins their results. The constructor rejects null
 * entries, so the other methods use the pointers unchecked, and an empty list gives zero counts
 * and empty tables.
 */
#include "GShadingFunctionAdapter.h"

#include "GException.h"

GShadingFunctionAdapter::GShadingFunctionAdapter(const GTable<GSmartPtr<GFunction>>& functions)
    : fFunctions(functions), fRange(nullptr) {
    for (int32_t i = 0; i < fFunctions.Count(); ++i) {
        if (!fFunctions[i]) throw GSimpleException(2450);
    }
    if (!fFunctions.IsEmpty()) fDomain = fFunctions[0]->GetDomain();
    // Points into the function's own table, so a range set later on a GSampledFunction shows
    // through, while fDomain stays as copied here.
    if (fFunctions.Count() == 1) fRange = &fFunctions[0]->GetRange();
}

void GShadingFunctionAdapter::Evaluate(const GTable<double>& in, GTable<double>& out) const {
    if (&in == &out) {
        // Emptying out must not take the input with it.
        const GTable<double> input(in);
        Evaluate(input, out);
        return;
    }
    out.RemoveAll();
    GTable<double> part;
    for (int32_t i = 0; i < fFunctions.Count(); ++i) {
        fFunctions[i]->Evaluate(in, part);
        // If a later function throws, out keeps the values of those before it.
        out.AppendRange(part.Data(), part.Count());
    }
}

int32_t GShadingFunctionAdapter::GetInputCount() const {
    return fFunctions.IsEmpty() ? 0 : fFunctions[0]->GetInputCount();
}

int32_t GShadingFunctionAdapter::GetDomainLength() const {
    return fFunctions.IsEmpty() ? 0 : fFunctions[0]->GetDomainLength();
}

const GTable<double>& GShadingFunctionAdapter::GetDomain() const { return fDomain; }

int32_t GShadingFunctionAdapter::GetOutputCount() const {
    return fFunctions.Count() == 1 ? fFunctions[0]->GetOutputCount() : fFunctions.Count();
}

// Follows the output count even when GetRange is empty: three functions give 6 with no pairs
// behind it.
int32_t GShadingFunctionAdapter::GetRangeLength() const { return 2 * GetOutputCount(); }

const GTable<double>& GShadingFunctionAdapter::GetRange() const { return fRange ? *fRange : fNoRange; }
