#pragma once
// A document function seen as a plain GFunction that its holder may delete:
// it holds a reference to the function and forwards every call, so that
// code taking ownership of GFunction objects can be handed shared document
// functions.
#include "GFunction.h"
#include "GOFunction.h"
#include "GSharedObject.h"

class GOFunctionRef : public GFunction {
public:
    explicit GOFunctionRef(GOFunction* function) : fFunction(function) {}

    void Evaluate(const GTable<double>& in, GTable<double>& out) const override;
    int32_t GetInputCount() const override { return fFunction->GetInputCount(); }
    int32_t GetOutputCount() const override { return fFunction->GetOutputCount(); }
    int32_t GetDomainLength() const override { return fFunction->GetDomainLength(); }
    int32_t GetRangeLength() const override { return fFunction->GetRangeLength(); }
    const GTable<double>& GetDomain() const override { return fFunction->GetDomain(); }
    const GTable<double>& GetRange() const override { return fFunction->GetRange(); }

    GOFunction* GetFunction() const { return fFunction.Get(); }

private:
    GSharedObject<GOFunction> fFunction;
};
