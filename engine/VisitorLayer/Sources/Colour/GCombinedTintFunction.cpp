/*
 * Evaluates a tint transform composed of the transforms of several source spaces. The constructor
 * checks the entries, gathers the distinct transforms and records for every input which transform
 * and which of its inputs it feeds. Evaluate distributes the tints by that record, runs each
 * transform that has ink and multiplies the resulting colours in XYZ. If that route fails it
 * combines them in the target space, and as a last resort answers the target's initial colour.
 */
#include "GCombinedTintFunction.h"

#include <memory>
#include <vector>

#include "GOColorConversion.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOFunction.h"
#include "GOSimpleException.h"
#include "GOSpecialColorSpace.h"
#include "GOUniformColorSpace.h"

namespace {

constexpr int32_t kGCTWrongColorSpace = 1112023;

GOSpecialColorSpace* GCTSpecialSpace(GOColorSpaceResource* space) {
    if (!space) return nullptr;
    const int32_t type = space->GetColorSpaceType();
    if (type != GOColorSpaceResource::kSeparation && type != GOColorSpaceResource::kDeviceN) return nullptr;
    return static_cast<GOSpecialColorSpace*>(space);
}

}  // namespace

GCombinedTintFunction::GCombinedTintFunction(const ColorantCombination& combination, GOColorSpaceResource* target)
    : fTarget(target) {
    for (int32_t e = 0; e < combination.Count(); ++e) {
        const ColorantRef& entry = combination[e];
        GOSpecialColorSpace* space = GCTSpecialSpace(entry.space.Get());
        if (!space) throw GOSimpleException(kGCTWrongColorSpace);
        GOFunction* transform = space->GetTintTransform();
        GOColorSpaceResource* alternate = space->GetAlternateSpace();
        // A component of -1, which stands for a whole colour in a remap table, is refused here
        // too, since every input must feed one definite input of a transform.
        if (!transform || !alternate || entry.component < 0 || entry.component >= transform->GetInputCount())
            throw GOSimpleException(kGCTWrongColorSpace);
        // Colorants from one DeviceN space share a single transform slot, so their tints are
        // evaluated together. Entries for components 0 and 2 of the same transform become the
        // slots {0, 0} and {0, 2}. fTintFunctions and fAlternates grow together and must keep the
        // same indices.
        int32_t k = fTintFunctions.Find(transform);
        if (k < 0) {
            k = fTintFunctions.Count();
            fTintFunctions.Append(transform);
            fAlternates.Append(GSharedObject<GOColorSpaceResource>(alternate));
            fHeldFunctions.Append(GSharedObject<GOFunction>(transform));
        }
        fHeldSources.Append(entry.space);
        fInputMap.Append(InputSlot{k, entry.component});
        fDomain.Append(0.0);
        fDomain.Append(1.0);
    }
    GetComponentRangePairs(target, fRange);
}

void GCombinedTintFunction::Evaluate(const GTable<double>& in, GTable<double>& out) const {
    GTable<GTable<double>> split;
    split.SetCount(fTintFunctions.Count());
    for (int32_t j = 0; j < fTintFunctions.Count(); ++j) split[j].SetCount(fTintFunctions[j]->GetInputCount());
    const int32_t inputs = in.Count() < fInputMap.Count() ? in.Count() : fInputMap.Count();
    // Inputs of a transform that no entry names get no tint from here, and surplus values in the
    // input are ignored.
    for (int32_t i = 0; i < inputs; ++i) split[fInputMap[i].function][fInputMap[i].input] = in[i];

    double product[3] = {1.0, 1.0, 1.0};
    GTable<double> results;
    std::vector<std::unique_ptr<GOColorSpec>> colors;
    bool allInXYZ = true;
    for (int32_t j = 0; j < split.Count(); ++j) {
        bool inked = false;
        for (int32_t i = 0; i < split[j].Count(); ++i) inked = inked || split[j][i] != 0.0;
        // A transform whose tints are all zero is skipped and so adds no colour to the product or
        // to the fallback.
        if (!inked) continue;
        fTintFunctions[j]->Evaluate(split[j], results);
        colors.emplace_back(new GOColorSpec(fAlternates[j].Get(), new GOColorNValue(results)));
        // Once one colour misses XYZ the product is not used.
        double xyz[3];
        // The loop still runs to its end after a miss, because CombineInTarget needs the colours
        // of all inked transforms.
        if (!allInXYZ) continue;
        if (!ConvertToXYZ(*colors.back(), xyz)) {
            allInXYZ = false;
            continue;
        }
        for (int32_t c = 0; c < 3; ++c) product[c] *= xyz[c];
    }

    const int32_t count = GetOutputCount();
    out.RemoveAll();
    if (allInXYZ) {
        // With no ink at all the product is still (1, 1, 1) and is converted like any other. A
        // result with the wrong number of components is rejected, so that the output count holds.
        GOConversionResult converted = ConvertFromXYZ(product, fTarget.Get());
        if (converted.color && converted.color->GetValue() &&
            converted.color->GetValue()->GetComponentCount() == count) {
            converted.color->GetValue()->AppendComponents(out);
            return;
        }
    }
    // Without colour management the device formulas reach no XYZ: the inks
    // are then printed over each other in the target's own components, so
    // that the transform does not answer the target's initial colour (black
    // in CMYK) for every tint, paper white included.
    if (CombineInTarget(colors, out)) return;
    if (!fTarget) return;
    std::unique_ptr<GOColorValue> initial(fTarget->CreateDefaultValue());
    if (initial) initial->AppendComponents(out);
}

// Leaves `out` untouched when it returns false, so the caller can go on to the initial colour.
bool GCombinedTintFunction::CombineInTarget(const std::vector<std::unique_ptr<GOColorSpec>>& colors,
                                            GTable<double>& out) const {
    if (!fTarget) return false;
    const int32_t count = GetOutputCount();
    const int32_t type = fTarget->GetColorSpaceType();
    const bool icc = type == GOColorSpaceResource::kICCBased;
    const bool subtractive = type == GOColorSpaceResource::kDeviceCMYK || (icc && count == 4);
    const bool additive = type == GOColorSpaceResource::kDeviceGray || type == GOColorSpaceResource::kDeviceRGB ||
                          (icc && (count == 1 || count == 3));
    if (!subtractive && !additive) return false;
    // Ink amounts add up as 1 - (1 - a)(1 - b); light is multiplied.
    GTable<double> combined;
    // The start value is the neutral one for each rule, no ink or full light, so an empty list of
    // colours gives 0 0 0 0 in CMYK and 1 1 1 in RGB.
    for (int32_t i = 0; i < count; ++i) combined.Append(subtractive ? 0.0 : 1.0);
    GOConversionSettings settings;
    settings.category = 1;
    GTable<double> values;
    for (const std::unique_ptr<GOColorSpec>& color : colors) {
        const GOConversionResult converted = ConvertColor(*color, fTarget.Get(), settings);
        const GOColorValue* value = converted.color ? converted.color->GetValue() : nullptr;
        if (!value || value->GetComponentCount() != count) return false;
        values.RemoveAll();
        value->AppendComponents(values);
        // Amounts of 0.5 and 0.4 in one channel give 1 - 0.5 * 0.6 = 0.7 as ink and 0.5 * 0.4 =
        // 0.2 as light.
        for (int32_t i = 0; i < count; ++i)
            combined[i] = subtractive ? 1.0 - (1.0 - combined[i]) * (1.0 - values[i]) : combined[i] * values[i];
    }
    out = combined;
    return true;
}
