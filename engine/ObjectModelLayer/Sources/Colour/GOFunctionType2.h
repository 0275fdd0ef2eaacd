#pragma once
// An exponential interpolation function (FunctionType 2) of one input:
// C0 + (C1 - C0) * x^N for x clipped to the Domain, clipped to the Range when
// there is one. The number of outputs is that of C1, with or without Range.
//
// The entries are read once, at the first operation that needs them (Load).
// A missing or non-numeric N, C0 and C1 of different lengths, a Domain of
// fewer than two numbers or a Range shorter than the outputs throw
// GAExWrongObjectType; the object factory loads every function it makes,
// so that such a dictionary gives no function at all.
#include "GOFunction.h"

class GOFunctionType2 : public GOFunction {
public:
    explicit GOFunctionType2(const GAObject& object);
    ~GOFunctionType2() override;

    int32_t GetFunctionType() const override { return kExponentialFunction; }
    // Anything but exactly one input gives no outputs.
    void Evaluate(const GTable<double>& in, GTable<double>& out) const override;
    int32_t GetOutputCount() const override;
    int32_t GetRangeLength() const override;

    void Load() const;
    const GTable<double>& GetC0() const;
    const GTable<double>& GetC1() const;
    double GetN() const;

private:
    mutable GTable<double>* fC0;  // owned; null until loaded
    mutable GTable<double>* fC1;
    mutable double fN;
};
