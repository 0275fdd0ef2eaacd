#pragma once
// Turns a colour into the tint of one spot colour. Gray mode takes a gray
// level (tint = 1 - gray); Lab mode takes L*, a*, b* and compares the
// lightness with that of the full-strength spot colour.
#include <cstdint>

#include "GFunction.h"
#include "GTable.h"

class GOTintCreatorFunction : public GFunction {
public:
    // Reference lightness 100; one input, a gray level in [0, 1].
    explicit GOTintCreatorFunction(int32_t labMode);
    // Three inputs L*, a*, b*.
    GOTintCreatorFunction(int32_t labMode, double referenceLightness);

    // Lab mode: min(1, (100 - L*) / (100 - reference)), 0 when the
    // reference is white (100).
    void Evaluate(const GTable<double>& in, GTable<double>& out) const override;
    int32_t GetInputCount() const override { return fDomain.Count() / 2; }
    int32_t GetOutputCount() const override { return 1; }
    int32_t GetDomainLength() const override { return fDomain.Count(); }
    int32_t GetRangeLength() const override { return fRange.Count(); }
    const GTable<double>& GetDomain() const override { return fDomain; }
    const GTable<double>& GetRange() const override { return fRange; }

private:
    int32_t fLabMode;
    double fReferenceLightness;
    GTable<double> fRange;
    GTable<double> fDomain;
};
