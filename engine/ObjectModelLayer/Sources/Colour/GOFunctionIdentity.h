#pragma once
// The function named "Identity" (transfer functions and soft-mask
// transfers): outputs equal to the inputs, however many there are. It has no
// Domain and no Range and clips nothing.
#include "GOFunction.h"

class GOFunctionIdentity : public GOFunction {
public:
    explicit GOFunctionIdentity(const GAObject& object) : GOFunction(object) {}

    int32_t GetFunctionType() const override { return kIdentityFunction; }
    void Evaluate(const GTable<double>& in, GTable<double>& out) const override;
};
