#pragma once
// The tint transform of a new combination of colorants: every colorant's
// tint goes through the tint transform of the space it came from, the
// colours that result are multiplied in CIE XYZ (as inks printed over each
// other absorb light), and the product is expressed in one target space.
#include <cstdint>
#include <memory>
#include <vector>

#include "GFunction.h"
#include "GSharedObject.h"
#include "GTable.h"
#include "GOTintSpaces.h"

class GOColorSpaceResource;
class GOColorSpec;
class GOFunction;

class GCombinedTintFunction : public GFunction {
public:
    // Every entry must name a Separation or DeviceN space with a tint
    // transform and an alternate space (1112023 otherwise). The source
    // spaces and their transforms are held for the function's lifetime.
    GCombinedTintFunction(const ColorantCombination& combination, GOColorSpaceResource* target);

    // When a source colour or the product cannot be expressed through XYZ
    // (colour management off), the colours are converted into a gray, RGB
    // or CMYK target and combined there: ink amounts as inks printed over
    // each other, light multiplied. In other targets the target's initial
    // colour is the answer then. Missing profiles under colour management
    // raise the engine's errors.
    void Evaluate(const GTable<double>& in, GTable<double>& out) const override;
    int32_t GetInputCount() const override { return fInputMap.Count(); }
    int32_t GetOutputCount() const override { return fRange.Count() / 2; }
    int32_t GetDomainLength() const override { return fDomain.Count(); }
    int32_t GetRangeLength() const override { return fRange.Count(); }
    const GTable<double>& GetDomain() const override { return fDomain; }
    const GTable<double>& GetRange() const override { return fRange; }

    // The distinct tint transforms in order of first use.
    int32_t GetTintFunctionCount() const { return fTintFunctions.Count(); }

private:
    struct InputSlot {
        int32_t function;
        int32_t input;
    };

    bool CombineInTarget(const std::vector<std::unique_ptr<GOColorSpec>>& colors, GTable<double>& out) const;

    GSharedObject<GOColorSpaceResource> fTarget;
    GTable<GFunction*> fTintFunctions;
    GTable<GSharedObject<GOColorSpaceResource>> fAlternates;
    GTable<InputSlot> fInputMap;
    GTable<double> fDomain;
    GTable<double> fRange;
    // What keeps the borrowed transforms alive.
    GTable<GSharedObject<GOFunction>> fHeldFunctions;
    GTable<GSharedObject<GOColorSpaceResource>> fHeldSources;
};
