/*
 * Builds Separation and DeviceN spaces out of colorants gathered from other spaces. AddColorants
 * collects them into a combination without repeated names, MakeSampledCombinedTint samples their
 * joint tint transform into a function of the document, and MakeCombinedTintSpace writes the space
 * array around it. A remap first replaces the source's colorants through the table and then takes
 * that same path, either directly or through RemappedSpaceCache, which reuses a space made before
 * for the same key. Colorants that cannot form a space and grids that are too large end in a
 * GOSimpleException.
 */
#include "GOTintSpaces.h"

#include <memory>
#include <vector>

#include "GAArray.h"
#include "GAObject.h"
#include "GACloneUtilities.h"
#include "GADoc.h"
#include "GAName.h"
#include "GCombinedTintFunction.h"
#include "ChannelMap.h"
#include "GOColorConversion.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOFunction.h"
#include "GOFunctionType0.h"
#include "GOObjectFactory.h"
#include "GOSimpleException.h"
#include "GOSpecialColorSpace.h"
#include "GOUniformColorSpace.h"
#include "GSampledFunction.h"

namespace {

constexpr int32_t kGOTSGridTooLarge = 1121016;

}  // namespace

void GetColorantNamesOf(GOColorSpaceResource* space, GTable<GBuffer>& out) {
    out.RemoveAll();
    if (!space) return;
    const int32_t type = space->GetColorSpaceType();
    if (type != GOColorSpaceResource::kSeparation && type != GOColorSpaceResource::kDeviceN) return;
    static_cast<GOSpecialColorSpace*>(space)->GetColorantNames(out);
}

void GetComponentRangePairs(GOColorSpaceResource* space, GTable<double>& out) {
    out.RemoveAll();
    if (!space || !space->IsUniform()) return;
    GTable<GORange> ranges;
    static_cast<GOUniformColorSpace*>(space)->GetRanges(ranges);
    for (int32_t i = 0; i < ranges.Count(); ++i) {
        out.Append(ranges[i].min);
        out.Append(ranges[i].max);
    }
}

void ScreenTint(GTable<double>& out, double value, int32_t index) {
    if (index < 0) return;
    while (out.Count() < index) out.Append(0.0);
    if (index == out.Count()) {
        out.Append(value);
    } else {
        // Padding zeros are neutral for a later tint: 0.3 screened over 0 stays 0.3, while 0.5
        // over 0.5 gives 0.75.
        out[index] = ScreenedTint(out[index], value);
    }
}

void AddColorants(ColorantCombination& combination, GOColorSpaceResource* space, int32_t component,
                  bool moveExistingToEnd) {
    GTable<GBuffer> names;
    GetColorantNamesOf(space, names);
    for (int32_t c = 0; c < names.Count(); ++c) {
        // -1 lets every colorant through; an index outside the space's names matches none, and
        // nothing is added.
        if (component != -1 && component != c) continue;
        int32_t found = -1;
        for (int32_t i = 0; i < combination.Count() && found < 0; ++i)
            if (combination[i].name == names[c]) found = i;
        if (found >= 0) {
            if (!moveExistingToEnd) continue;
            // Copied out before RemoveAt takes the entry away. It keeps the space and component it
            // came with; those passed in are not used.
            const ColorantRef moved = combination[found];
            combination.RemoveAt(found);
            combination.Append(moved);
            continue;
        }
        ColorantRef entry;
        entry.space = space;
        entry.component = c;
        entry.name = names[c];
        combination.Append(entry);
    }
}

// The counts fall as inputs rise to keep the grid small: up to six inputs it has at most 4096
// points, as with 64 x 64, 16 cubed or 8 to the fourth, and seven inputs take 2 to the seventh,
// 128.
int32_t CombinedTintSamplesPerInput(int32_t inputs) {
    switch (inputs) {
        case 1: return 256;
        case 2: return 64;
        case 3: return 16;
        case 4: return 8;
        case 5: return 5;
        case 6: return 4;
        default: return 2;
    }
}

void CheckCombinedTintGrid(int32_t inputs, int32_t outputs) {
    CheckSampledTintGrid(inputs, outputs, CombinedTintSamplesPerInput(inputs));
}

void CheckSampledTintGrid(int32_t inputs, int32_t outputs, int32_t samplesPerInput) {
    const int64_t perInput = samplesPerInput;
    int64_t values = outputs > 0 ? outputs : 1;
    for (int32_t i = 0; i < inputs; ++i) {
        values *= perInput;
        // Tested after every factor, so the 64-bit product stops long before it could overflow.
        // With 4 outputs and 2 samples per input, 18 inputs reach exactly 2 to the 20th and pass;
        // 19 throw.
        if (values > kMaxCombinedTintValues) throw GOSimpleException(kGOTSGridTooLarge);
    }
}

GSharedObject<GOFunction> MakeSampledCombinedTint(const GADoc& document, const ColorantCombination& combination,
                                                  GOColorSpaceResource* alternate) {
    const GCombinedTintFunction combined(combination, alternate);
    const int32_t inputs = combined.GetInputCount();
    CheckCombinedTintGrid(inputs, combined.GetOutputCount());
    GTable<int32_t> sizes;
    for (int32_t i = 0; i < inputs; ++i) sizes.Append(CombinedTintSamplesPerInput(inputs));
    const GSampledFunction sampled(combined, sizes);
    return GSharedObject<GOFunction>(GOObjectFactory::GetInstance()->CreateSampledFunction(document, sampled));
}

GSharedObject<GOColorSpaceResource> MakeCombinedTintSpace(const GADoc& document,
                                                          const ColorantCombination& combination,
                                                          GOColorSpaceResource* alternate, bool forceDeviceN) {
    // The names come from the spaces: an entry's own name may be stale.
    GTable<GBuffer> colorants;
    for (int32_t i = 0; i < combination.Count(); ++i) {
        GTable<GBuffer> names;
        GetColorantNamesOf(combination[i].space.Get(), names);
        const int32_t c = combination[i].component;
        // Also stops an entry whose component is still -1 and one without a space, before the
        // document gets any new object.
        if (c < 0 || c >= names.Count()) throw GOSimpleException(1112023);
        colorants.Append(names[c]);
    }
    const GSharedObject<GOFunction> tint = MakeSampledCombinedTint(document, combination, alternate);
    GAObject alternateObject = alternate->GetObject();
    GAAdoptObject(alternateObject, document, false);
    GAArray array(document, kGAIndirect);
    // Separation holds one name directly where DeviceN holds an array of names, even for a single
    // colorant under forceDeviceN. Alternate space and tint transform follow in both.
    if (combination.Count() > 1 || forceDeviceN) {
        array.Append(GAName(document, GBuffer("DeviceN"), kGADirect));
        GAArray names(document, kGADirect);
        for (int32_t i = 0; i < colorants.Count(); ++i) names.Append(GAName(document, colorants[i], kGADirect));
        array.Append(names);
    } else {
        array.Append(GAName(document, GBuffer("Separation"), kGADirect));
        array.Append(GAName(document, colorants[0], kGADirect));
    }
    array.Append(alternateObject);
    array.Append(tint->GetObject());
    return GSharedObject<GOColorSpaceResource>(GOObjectFactory::GetInstance()->CreateColorSpace(array, false));
}

namespace {

// The colorants of `source` with those the table names replaced, and the
// source's alternate.
ColorantCombination GOTSRemappedCombination(GOColorSpaceResource* source, const ColorantRemapTable& remap,
                                            GOColorSpaceResource*& alternate) {
    ColorantCombination combination;
    GTable<GBuffer> names;
    GetColorantNamesOf(source, names);
    for (int32_t i = 0; i < names.Count(); ++i) {
        // A repeated table colorant keeps its place, while a repeat from the source moves the
        // entry to the end. For colorants A, B, C with A going to C of another space X, the list
        // grows from C of X, to C of X and B, and ends as B and C of X.
        if (const ColorantRef* entry = remap.Lookup(names[i]))
            AddColorants(combination, entry->space.Get(), entry->component, false);
        else
            AddColorants(combination, source, i, true);
    }
    // An empty list covers a null source and one that is neither Separation nor DeviceN, so the
    // cast below is sound.
    if (combination.IsEmpty()) throw GOSimpleException(1112023);
    alternate = static_cast<GOSpecialColorSpace*>(source)->GetAlternateSpace();
    if (!alternate) throw GOSimpleException(1112023);
    return combination;
}

}  // namespace

GSharedObject<GOColorSpaceResource> MakeRemappedDeviceNSpace(const GADoc& document, GOColorSpaceResource* source,
                                                             const ColorantRemapTable& remap, bool forceDeviceN) {
    GOColorSpaceResource* alternate = nullptr;
    const ColorantCombination combination = GOTSRemappedCombination(source, remap, alternate);
    return MakeCombinedTintSpace(document, combination, alternate, forceDeviceN);
}

GSharedObject<GOColorSpaceResource> RemappedSpaceCache::Make(const GADoc& document, GOColorSpaceResource* source,
                                                             const ColorantRemapTable& remap, bool forceDeviceN) {
    GOColorSpaceResource* alternate = nullptr;
    const ColorantCombination combination = GOTSRemappedCombination(source, remap, alternate);
    // The key holds the document, the flag, the alternate's identity and then a space and
    // component per colorant, in order. The source itself is not in it: two sources whose
    // colorants all go to component 0 of one space P, both over DeviceCMYK, give equal keys and
    // share the result.
    std::vector<uintptr_t> key;
    key.push_back(reinterpret_cast<uintptr_t>(document.GetDocImp()));
    key.push_back(forceDeviceN ? 1 : 0);
    // A device family is the same alternate under whatever resource; other
    // alternates are the same when they are one object of the file.
    const int32_t type = alternate->GetColorSpaceType();
    const GAObject alternateObject = alternate->GetObject();
    key.push_back(static_cast<uintptr_t>(static_cast<uint32_t>(type)));
    if (type == GOColorSpaceResource::kDeviceGray || type == GOColorSpaceResource::kDeviceRGB ||
        type == GOColorSpaceResource::kDeviceCMYK) {
        key.push_back(0);
    } else if (alternateObject.IsValid() && alternateObject.IsIndirect()) {
        key.push_back(1);
        key.push_back(alternateObject.GetObjectNumber());
    } else {
        key.push_back(2);
        key.push_back(reinterpret_cast<uintptr_t>(alternate));
    }
    for (int32_t i = 0; i < combination.Count(); ++i) {
        key.push_back(reinterpret_cast<uintptr_t>(combination[i].space.Get()));
        key.push_back(static_cast<uintptr_t>(static_cast<uint32_t>(combination[i].component)));
    }
    const auto found = fMade.find(key);
    if (found != fMade.end()) return found->second;
    GSharedObject<GOColorSpaceResource> made = MakeCombinedTintSpace(document, combination, alternate, forceDeviceN);
    // Entered only once the space is made, so a failure above leaves no entry behind.
    fMade[key] = made;
    fHeld.push_back(GSharedObject<GOColorSpaceResource>(alternate));
    for (int32_t i = 0; i < combination.Count(); ++i) fHeld.push_back(combination[i].space);
    return made;
}

void RemappedSpaceCache::Clear() {
    // Both go together: the addresses in the keys hold good only while fHeld keeps their spaces
    // alive.
    fMade.clear();
    fHeld.clear();
}

GOConversionResult ConvertChannelValues(GOColorSpaceResource* source, const ColorantRemapTable& remap,
                                        const GOColorValue& value, GOColorSpaceResource* target, int32_t flag) {
    const ChannelMap map(source, remap, target, flag);
    std::unique_ptr<GOColorNValue> moved = map.Apply(value);
    // release() hands the value on to the colour spec, so it is not freed here.
    return GOConversionResult(new GOColorSpec(target, moved.release()), true);
}
