#pragma once
// Presents a shading's list of functions as one function: every function
// sees the same input and their outputs follow one another in list order.
#include "GFunction.h"
#include "GSmartPtr.h"

class GShadingFunctionAdapter : public GFunction {
public:
    // Every entry must hold a function (GSimpleException 2450 otherwise).
    explicit GShadingFunctionAdapter(const GTable<GSmartPtr<GFunction>>& functions);

    void Evaluate(const GTable<double>& in, GTable<double>& out) const override;
    // Inputs and domain are the first function's (none without functions).
    int32_t GetInputCount() const override;
    int32_t GetDomainLength() const override;
    const GTable<double>& GetDomain() const override;
    // The single function's outputs, or one per function when there are several.
    int32_t GetOutputCount() const override;
    int32_t GetRangeLength() const override;
    // The single function's range. Over several functions there is no range:
    // the table is empty and callers derive what they need from the functions.
    const GTable<double>& GetRange() const override;

private:
    GTable<GSmartPtr<GFunction>> fFunctions;
    GTable<double> fDomain;
    const GTable<double>* fRange;
    GTable<double> fNoRange;
};
