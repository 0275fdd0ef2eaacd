#pragma once
// The composition second(first(x)). Neither function is owned: both must
// outlive the pair.
#include "GFunction.h"

class GFunctionPair : public GFunction {
public:
    GFunctionPair(const GFunction& first, const GFunction& second);

    void Evaluate(const GTable<double>& in, GTable<double>& out) const override;
    // Inputs and domain are the first function's.
    int32_t GetInputCount() const override;
    int32_t GetDomainLength() const override;
    const GTable<double>& GetDomain() const override;
    // Outputs and range are the second function's.
    int32_t GetOutputCount() const override;
    int32_t GetRangeLength() const override;
    const GTable<double>& GetRange() const override;

private:
    const GFunction* fFirst;
    const GFunction* fSecond;
};
