/*
 * Chains two functions: the first one's outputs pass through a local table into the second, and
 * questions about inputs go to the first, about outputs to the second.
 */
#include "GFunctionPair.h"

GFunctionPair::GFunctionPair(const GFunction& first, const GFunction& second)
    : fFirst(&first), fSecond(&second) {}

void GFunctionPair::Evaluate(const GTable<double>& in, GTable<double>& out) const {
    GTable<double> middle;
    fFirst->Evaluate(in, middle);
    // The first function must yield as many outputs as the second takes inputs.
    fSecond->Evaluate(middle, out);
}

int32_t GFunctionPair::GetInputCount() const { return fFirst->GetInputCount(); }
int32_t GFunctionPair::GetDomainLength() const { return fFirst->GetDomainLength(); }
const GTable<double>& GFunctionPair::GetDomain() const { return fFirst->GetDomain(); }
int32_t GFunctionPair::GetOutputCount() const { return fSecond->GetOutputCount(); }
int32_t GFunctionPair::GetRangeLength() const { return fSecond->GetRangeLength(); }
const GTable<double>& GFunctionPair::GetRange() const { return fSecond->GetRange(); }
