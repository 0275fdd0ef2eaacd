#pragma once
// A stitching function (FunctionType 3) of one input: the Domain is cut at
// the Bounds into one subdomain per sub-function, and x, clipped to the
// Domain, is mapped through the Encode pair of its subdomain into the input
// of that sub-function. An x on an inner bound belongs to the subdomain that
// starts there; the Domain's end belongs to the last one.
//
// The entries and the sub-functions are read once (Load), the sub-functions
// from the object factory. What cannot be evaluated is refused there with
// GAExWrongObjectType, so that the factory, which loads every stitching
// function it makes, gives no function for it: a Domain of fewer
// than two numbers; missing, empty or unmade "Functions"; Bounds that are
// not one fewer than the functions or that decrease; Encode shorter than two
// numbers per function; a sub-function with more outputs than the Range
// has pairs; stitching nested deeper than kMaxNesting. A function that lists
// itself, directly or through others, is never made (the factory refuses
// a function while it is making it).
#include "GOFunction.h"
#include "GSharedObject.h"

class GOFunctionType3 : public GOFunction {
public:
    static constexpr int32_t kMaxNesting = 32;

    explicit GOFunctionType3(const GAObject& object);
    ~GOFunctionType3() override;

    int32_t GetFunctionType() const override { return kStitchingFunction; }
    // Further inputs than the first are ignored; none gives no outputs.
    void Evaluate(const GTable<double>& in, GTable<double>& out) const override;
    // Those of the first sub-function.
    int32_t GetOutputCount() const override;
    int32_t GetRangeLength() const override;

    void Load() const;
    // Domain start, the Bounds, Domain end.
    const GTable<double>& GetBounds() const;
    const GTable<double>& GetEncode() const;
    int32_t GetFunctionCount() const;
    GOFunction* GetFunction(int32_t index) const;
    // 1 for a stitching function of other functions, one more for each
    // level of stitching functions below it.
    int32_t GetNesting() const;

private:
    mutable bool fLoaded;
    mutable GTable<double> fBounds;
    mutable GTable<double> fEncode;
    mutable GTable<GSharedObject<GOFunction>> fFunctions;
    mutable int32_t fNesting;
    mutable GTable<double> fSubInput;
    mutable GTable<double> fSubOutput;
};
