/*
 * Decides whether one colour of an element falls under the source side of a remap rule.
 * RuleMatches sets the comparison tolerance and branches on the rule's source kind. Specific
 * colours and colour ranges are judged by building a temporary selection visitor and sending the
 * element through it, while the other kinds look at the colour or its space directly. The space
 * and channel branches first resolve derived spaces to the underlying one and then ask the name
 * helpers, which are also callable on their own.
 */
#include "GOVColorRemapMatching.h"

#include "GNumerics.h"
#include "GOColorSpaceFunctions.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOContentObject.h"
#include "GOSeparationSpace.h"
#include "GOSpecialColorSpace.h"
#include "GOVChangeColorManagement.h"
#include "GOVColorRemapData.h"
#include "GOVSelectColorRange.h"
#include "GOVSelectColorType.h"
#include "GOVSelectColorUI.h"
#include "GTable.h"

namespace {

// Range bounds are scaled down to the 0 to 1 scale, where this is one percentage point.
constexpr double kGOVRemapTolerance = 0.01;

// The index is the rule's channel number, so 0 asks for Cyan and 3 for Black.
const char* const kGOVRemapPlateNames[4] = {"Cyan", "Magenta", "Yellow", "Black"};

// Lets the element meet the selection and reads the answer off its
// selection stack.
bool GOVRemapSelected(GOContentObject* element, GOVisitorBase& selection) {
    // A missing element matches nothing. The answer must be read before Pop takes it off the
    // stack, and without the Pop the entry would stay there for whoever uses the element next.
    if (!element) return false;
    element->Accept(selection);
    const bool selected = element->IsSelected();
    element->Pop();
    return selected;
}

// The rule's type must equal the colour's own type, and both must lie in 1 to 5, before a
// selection is built. Bounds are divided by 100, so a range of 0 to 100 becomes 0 to 1.
bool GOVRemapRangeMatches(const GOVColorRemapData& rule, GOContentObject* element, int32_t type, bool fill) {
    if (rule.GetRangeColorType() != type || type < 1 || type > 5) return false;
    const int32_t mode = fill ? 1 : 2;
    auto bound = [&rule](int32_t index) { return rule.GetRange(index) / 100; };
    // Types 1 and 4 use two bounds, types 2 and 5 use six. The guard above leaves only type 3 for
    // the default branch, which uses eight.
    switch (type) {
        case 1:
        case 4: {
            GOVSelectColorRange range(bound(0), bound(1), mode, ColorTypeToSpaceKinds(type));
            return GOVRemapSelected(element, range);
        }
        case 2:
        case 5: {
            GOVSelectColorRange range(bound(0), bound(1), bound(2), bound(3), bound(4), bound(5), mode,
                                      ColorTypeToSpaceKinds(type));
            return GOVRemapSelected(element, range);
        }
        default: {
            GOVSelectColorRange range(bound(0), bound(1), bound(2), bound(3), bound(4), bound(5), bound(6), bound(7),
                                      mode, false);
            return GOVRemapSelected(element, range);
        }
    }
}

bool GOVRemapSpecificMatches(const GOVColorRemapData& rule, GOContentObject* element, bool fill) {
    const GOColorSpec none;
    // The rule's colour fills the slot of the side being judged and an empty colour the other. The
    // first argument is 2 for fill and 3 for stroke, unlike the 1 and 2 of the range selection.
    GOVSelectColorUI selection(fill ? 2 : 3, fill ? rule.GetSourceColor() : none, fill ? none : rule.GetSourceColor(),
                               true);
    return GOVRemapSelected(element, selection);
}

// Types up to 7 are compared as they are, and 8 and 9 both answer to a rule asking for 8 if their
// names are allowed. Types 10 and 11 are judged by their underlying space: one of type 10 over a
// base of type 3 matches a rule asking for 3, not one asking for 10.
bool GOVRemapSpaceMatches(const GOVColorRemapData& rule, GOColorSpaceResource* space, int32_t type) {
    if (type < 1 || type > 11) return false;
    const int32_t wanted = rule.GetSourceColorSpace();
    if (type <= 7) return wanted == type;
    if (type == 8 || type == 9) return wanted == 8 && SpotNamesAllowed(rule, space);
    GOColorSpaceResource* base = GOGetUnderlyingSpace(space);
    const int32_t baseType = RemapColorTypeOf(base);
    if (baseType == 8 || baseType == 9) return wanted == 8 && SpotNamesAllowed(rule, base);
    return wanted == baseType;
}

// Works on the underlying space, so an indexed space over DeviceCMYK has the four process
// channels. A channel number outside these cases matches nothing.
bool GOVRemapChannelMatches(const GOVColorRemapData& rule, GOColorSpaceResource* space) {
    GOColorSpaceResource* base = space ? GOGetUnderlyingSpace(space) : nullptr;
    if (!base) return false;
    const int32_t channel = rule.GetChannel();
    if (channel >= 0 && channel < 4) return HasProcessColorant(base, GBuffer(kGOVRemapPlateNames[channel]));
    if (channel == GOVColorRemapData::kChannelSpot) return HasRuleSpot(base, rule.SourceSeparation());
    return false;
}

}  // namespace

int32_t RemapColorTypeOf(GOColorSpaceResource* space) {
    if (!space) return 0;
    const int32_t kind = space->GetColorSpaceType();
    return kind == GOColorSpaceResource::kPatternWithBase ? 11 : ColorTypeOfSpaceKind(kind);
}

bool RuleMatches(const GOVColorRemapData& rule, GOContentObject* element, const GOColorSpec& colour, bool fill) {
    // Has to stay alive until the function returns, because the comparisons run inside the switch
    // below.
    GEngineToleranceScope tolerance(GEngineTolerance{kGOVRemapTolerance, false});
    GOColorSpaceResource* space = colour.GetColorSpace();
    switch (rule.GetSourceKind()) {
        case GOVColorRemapData::kSourceColorSpace: return GOVRemapSpaceMatches(rule, space, RemapColorTypeOf(space));
        case GOVColorRemapData::kSourceSpecificColor: return GOVRemapSpecificMatches(rule, element, fill);
        case GOVColorRemapData::kSourceColorRange:
            return GOVRemapRangeMatches(rule, element, RemapColorTypeOf(space), fill);
        case GOVColorRemapData::kSourceSpecialRange:
            return IsRGBOrCMYKGrayOrBlack(rule.GetSpecialRange() == GOVColorRemapData::kRangeBlack, colour,
                                          rule.GetSpecialRangeIncludesICC());
        // Takes the colour without looking at it, even one that has no space.
        case GOVColorRemapData::kSourceAllOther: return true;
        case GOVColorRemapData::kSourceChannel: return GOVRemapChannelMatches(rule, space);
        default: return false;
    }
}

bool SpotNamesAllowed(const GOVColorRemapData& rule, GOColorSpaceResource* space) {
    auto* special = dynamic_cast<GOSpecialColorSpace*>(space);
    if (!special || GOHasSpotColorant(special)) return true;
    GTable<GBuffer> names;
    special->GetColorantNames(names);
    // One refused name refuses the whole space: a DeviceN space with Cyan and None needs both the
    // process and the None allowance.
    for (int32_t i = 0; i < names.Count(); ++i) {
        switch (GOGetColorantKind(names[i])) {
            case kGOColorantNone:
                if (!rule.GetIncludeNone()) return false;
                break;
            case kGOColorantAll:
                if (!rule.GetIncludeAll()) return false;
                break;
            case kGOColorantProcess:
                if (!rule.GetIncludeProcess()) return false;
                break;
            default: break;
        }
    }
    return true;
}

bool HasProcessColorant(GOColorSpaceResource* space, const GBuffer& name) {
    if (!space) return false;
    // Spaces with named colorants are settled by an exact byte comparison alone; the name plays no
    // part for the others.
    if (auto* special = dynamic_cast<GOSpecialColorSpace*>(space)) {
        GTable<GBuffer> names;
        special->GetColorantNames(names);
        for (int32_t i = 0; i < names.Count(); ++i)
            if (names[i] == name) return true;
        return false;
    }
    return space->GetColorSpaceType() == GOColorSpaceResource::kDeviceCMYK;
}

bool HasRuleSpot(GOColorSpaceResource* space, GOColorSpaceResource* separation) {
    auto* wanted = dynamic_cast<GOSeparationSpace*>(separation);
    if (!space || !wanted) return false;
    const int32_t kind = space->GetColorSpaceType();
    // A Separation has to be the same object or compare equal, so sharing the name is not enough.
    // For a DeviceN space further down, the name alone decides.
    if (kind == GOColorSpaceResource::kSeparation) return space == separation || space->IsEqual(separation);
    if (kind != GOColorSpaceResource::kDeviceN) return false;
    auto* special = dynamic_cast<GOSpecialColorSpace*>(space);
    if (!special) return false;
    GBuffer name;
    wanted->GetColorantName(name);
    GTable<GBuffer> names;
    special->GetColorantNames(names);
    for (int32_t i = 0; i < names.Count(); ++i)
        if (names[i] == name) return true;
    return false;
}

bool IsRGBOrCMYKGrayOrBlack(bool black, const GOColorSpec& colour, bool includeICCBased) {
    return GOVSelectColorType::IsSpecialGrayOrBlack(black ? 1 : 0, colour, includeICCBased);
}
