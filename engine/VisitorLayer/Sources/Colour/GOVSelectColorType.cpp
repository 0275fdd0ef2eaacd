/*
 * Selects objects by a class of colour, fColorType, among the objects that fElementType names: 0
 * paths and texts, 1 images, 2 both of these and shadings, 3 the group spaces of pages and forms.
 * The callbacks check the element type before MatchesColorType judges the colour's space; gray and
 * black (types 13 and 14) go on to IsSpecialGrayOrBlack, which reads the component values.
 * Shadings, and images that are not masks, are judged as a colour made from their space alone. The
 * fields drive the judging; the parameters and the versioned stored form are filled from them and
 * read back into them.
 */
#include "GOVSelectColorType.h"

#include <memory>

#include "GNumerics.h"
#include "GOColorSpaceFunctions.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOForm.h"
#include "GOICCSpace.h"
#include "GOImageInterface.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSeparationSpace.h"
#include "GOShading.h"
#include "GOSpecialColorSpace.h"
#include "GOText.h"
#include "GOVDocumentSupport.h"
#include "GOValueDict.h"
#include "GValue.h"

namespace {

constexpr double kGOVColorTypeTolerance = 0.01;

bool GOVColorTypeEqual(double a, double b) {
    return GIsEqualDouble(a, b, kGOVColorTypeTolerance, GGetEngineTolerance().relative);
}

bool GOVRGBTest(int32_t mode, const GTable<double>& c) {
    if (c.Count() < 3) return false;
    // Near equality is not transitive, so all three pairs are compared: with 0.500, 0.492 and
    // 0.508 the first is within 0.01 of both others, which are 0.016 apart.
    const bool gray = GOVColorTypeEqual(c[0], c[1]) && GOVColorTypeEqual(c[0], c[2]) && GOVColorTypeEqual(c[2], c[1]);
    // Mode 0 takes any neutral value, black and white included; the other mode wants black, so
    // 0.5, 0.5, 0.5 passes in mode 0 only.
    return mode == 0 ? gray : gray && GOVColorTypeEqual(c[0], 0.0);
}

bool GOVCMYKTest(int32_t mode, const GTable<double>& c) {
    if (c.Count() < 4) return false;
    // Gray mode looks for a gray mixed from equal, non-zero C, M and Y and ignores K: 0.3, 0.3,
    // 0.3, 0 passes, while 0, 0, 0, 0.5 does not.
    if (mode == 0)
        return GOVColorTypeEqual(c[0], c[1]) && GOVColorTypeEqual(c[0], c[2]) && GOVColorTypeEqual(c[1], c[2]) &&
               !GOVColorTypeEqual(c[0], 0.0);
    // Black mode accepts full C, M and Y whatever K is; otherwise K has to be full.
    if (GOVColorTypeEqual(c[0], 1.0) && GOVColorTypeEqual(c[1], 1.0) && GOVColorTypeEqual(c[2], 1.0)) return true;
    if (!GOVColorTypeEqual(c[3], 1.0)) return false;
    // The sum of C, M and Y in percent. With full K, 0.01, 0, 0 gives 1 and passes, 0.2, 0.2, 0.2
    // gives 60 and fails, 0.3, 0.3, 0.2 gives 80 and passes; K alone gives 0 and fails.
    const double s = (c[0] + c[1] + c[2]) * 100;
    return (s > 0.03 && s < 2) || s > 70;
}

// The space one step down; an uncoloured pattern's [/Pattern base] step is
// passed to reach its underlying space.
GOColorSpaceResource* GOVOneStepDown(GOColorSpaceResource* space) {
    GOColorSpaceResource* under = space->GetBaseSpace();
    // An uncoloured pattern over [/Pattern DeviceCMYK] thus yields DeviceCMYK and not the step
    // between. A space that is its own base comes back as it is.
    if (under && under != space && under->GetColorSpaceType() == GOColorSpaceResource::kPatternWithBase)
        under = under->GetBaseSpace();
    return under;
}

}  // namespace

GOVSelectColorType::GOVSelectColorType(int32_t elementType, int32_t colorType, bool extraFlag,
                                       bool ignoreDeviceNProcessColors)
    : fElementType(elementType),
      fColorType(colorType),
      fExtraFlag(extraFlag),
      fIgnoreDeviceNProcessColors(ignoreDeviceNProcessColors) {
    SetCertifyCategory(0x1000u);
    SetGroupingClass(kGroupAnywhere);
    PublishParameters();
}

GOVisitorBase* GOVSelectColorType::Clone() const {
    auto* clone = new GOVSelectColorType(*this);
    clone->PublishParameters();
    return clone;
}

// The order matters: the ICC flag is stored and read in version 5 only, so it is tested first.
// With the flag on and element type 3, testing the type first would give 4 and lose the flag.
int32_t GOVSelectColorType::GetNeededVersion() const {
    if (fSpecialColorRangeIncludesICC) return 5;
    if (fElementType == 3) return 4;
    if (fColorType == 15) return 3;
    return 2;
}

void GOVSelectColorType::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fElementType);
    stored.PutLong(2, fColorType);
    stored.PutBool(3, fExtraFlag);
    stored.PutBool(4, fIgnoreDeviceNProcessColors);
    const int32_t version = GetNeededVersion();
    if (version == 5) stored.PutBool(5, fSpecialColorRangeIncludesICC);
    GOVDocumentSupport::StoreVersion(stored, version);
}

void GOVSelectColorType::LoadParameters(const GOValueDict& stored) {
    // Both flags go back to fixed values first, because not every stored version has them read
    // below; otherwise the settings held before the load would survive. When key 1 or 2 is absent,
    // its present value does stay.
    fIgnoreDeviceNProcessColors = true;
    fSpecialColorRangeIncludesICC = false;
    int32_t number = 0;
    if (stored.GetLong(1, number)) fElementType = number;
    if (stored.GetLong(2, number)) fColorType = number;
    stored.GetBool(3, fExtraFlag);
    const int32_t version = GetStoredVersion(stored);
    if (version == 5) stored.GetBool(5, fSpecialColorRangeIncludesICC);
    if (version >= 2 && version <= 5) stored.GetBool(4, fIgnoreDeviceNProcessColors);
    UpdateParameters();
}

void GOVSelectColorType::PublishParameters() {
    SetParameter(GBuffer("ColorType"), GValue(fColorType));
    SetParameter(GBuffer("ElementType"), GValue(fElementType));
    SetParameter(GBuffer("IgnoreDeviceNProcessColors"), GValue(fIgnoreDeviceNProcessColors));
    SetParameter(GBuffer("SpecialColorRangeIncludesICC"), GValue(fSpecialColorRangeIncludesICC));
}

void GOVSelectColorType::UpdateParameters() {
    ReplaceParameter(GBuffer("ColorType"), GValue(fColorType));
    ReplaceParameter(GBuffer("ElementType"), GValue(fElementType));
    ReplaceParameter(GBuffer("IgnoreDeviceNProcessColors"), GValue(fIgnoreDeviceNProcessColors));
    ReplaceParameter(GBuffer("SpecialColorRangeIncludesICC"), GValue(fSpecialColorRangeIncludesICC));
}

void GOVSelectColorType::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "ColorType", fColorType);
    GOVDocumentSupport::ReadParameter(*this, "ElementType", fElementType);
    GOVDocumentSupport::ReadParameter(*this, "IgnoreDeviceNProcessColors", fIgnoreDeviceNProcessColors);
    GOVDocumentSupport::ReadParameter(*this, "SpecialColorRangeIncludesICC", fSpecialColorRangeIncludesICC);
}

bool GOVSelectColorType::MatchesColorType(const GOColorSpec& color) const {
    GOColorSpaceResource* own = color.GetColorSpace();
    if (!own) return false;
    // Three views of the space: a is its own type, b the type one step down, r the type of the
    // underlying space. An uncoloured pattern over Indexed over DeviceRGB has the pattern type in
    // a, Indexed in b and DeviceRGB in r, so it matches colour types 11, 2 and 0.
    const int32_t a = own->GetColorSpaceType();
    int32_t b = 0;
    if (a != GOColorSpaceResource::kTilingPattern)
        if (GOColorSpaceResource* under = GOVOneStepDown(own)) b = under->GetColorSpaceType();
    GOColorSpaceResource* resolved = GOGetUnderlyingSpace(own);
    const int32_t r = resolved ? resolved->GetColorSpaceType() : 0;
    switch (fColorType) {
        case 0: return r == GOColorSpaceResource::kDeviceRGB;
        case 1: return r == GOColorSpaceResource::kDeviceCMYK;
        case 2: return a == GOColorSpaceResource::kIndexed || b == GOColorSpaceResource::kIndexed;
        case 3:
            return r == GOColorSpaceResource::kDeviceRGB || r == GOColorSpaceResource::kDeviceCMYK ||
                   r == GOColorSpaceResource::kDeviceGray;
        case 4:
            return r == GOColorSpaceResource::kCalRGB || r == GOColorSpaceResource::kLab ||
                   r == GOColorSpaceResource::kCalGray || r == GOColorSpaceResource::kICCBased;
        case 6: return r == GOColorSpaceResource::kDeviceGray;
        case 7: return r == GOColorSpaceResource::kCalGray;
        case 8: return r == GOColorSpaceResource::kCalRGB;
        case 9: return r == GOColorSpaceResource::kLab;
        case 10: return r == GOColorSpaceResource::kICCBased;
        case 11:
            return a == GOColorSpaceResource::kShadingPattern || a == GOColorSpaceResource::kTilingPattern ||
                   a == GOColorSpaceResource::kUncoloredTilingPattern;
        case 12: {
            if (r == GOColorSpaceResource::kSeparation) {
                auto* separation = dynamic_cast<GOSeparationSpace*>(resolved);
                return separation && GOIsSpotSeparation(separation);
            }
            if (r != GOColorSpaceResource::kDeviceN) return false;
            auto* deviceN = dynamic_cast<GOSpecialColorSpace*>(resolved);
            if (!deviceN) return false;
            // With the flag on, a DeviceN space needs a spot colorant to match; with it off, a
            // process colorant is enough as well.
            return fIgnoreDeviceNProcessColors ? GOHasSpotColorant(deviceN) : !GOHasNoProcessOrSpotColorant(deviceN);
        }
        case 13:
        case 14:
            return color.GetValue() && IsSpecialGrayOrBlack(fColorType - 13, color, fSpecialColorRangeIncludesICC);
        case 15: return resolved && r == GOColorSpaceResource::kDeviceN && GOIsNChannelSpace(resolved);
        default: return false;
    }
}

bool GOVSelectColorType::IsSpecialGrayOrBlack(int32_t mode, const GOColorSpec& color, bool includeICC) {
    if (!color.GetValue()) return false;
    std::unique_ptr<GOColorSpec> resolved(color.ResolveBaseColor());
    // An uncoloured pattern's value belongs to the space under its
    // [/Pattern base] step.
    if (resolved && resolved->HasColorSpace() && resolved->GetValue() &&
        resolved->GetColorSpace()->GetColorSpaceType() == GOColorSpaceResource::kPatternWithBase)
        resolved.reset(new GOColorSpec(resolved->GetColorSpace()->GetBaseSpace(), resolved->GetValue()->Clone()));
    // The step above can end without a space, so this check has to come after it.
    if (!resolved || !resolved->HasColorSpace() || !resolved->GetValue()) return false;
    GOColorSpaceResource* space = resolved->GetColorSpace();
    GTable<double> components;
    resolved->GetValue()->AppendComponents(components);
    switch (space->GetColorSpaceType()) {
        case GOColorSpaceResource::kDeviceRGB: return GOVRGBTest(mode, components);
        case GOColorSpaceResource::kDeviceCMYK: return GOVCMYKTest(mode, components);
        case GOColorSpaceResource::kICCBased: {
            if (!includeICC) return false;
            auto* icc = dynamic_cast<GOICCSpace*>(space);
            // The alternate space only tells whether the components read as RGB or CMYK; the
            // values are tested as they are, without conversion. An ICC space without such an
            // alternate does not match.
            GOColorSpaceResource* alternate = icc ? icc->GetAlternateSpace() : nullptr;
            const int32_t type = alternate ? alternate->GetColorSpaceType() : 0;
            if (type == GOColorSpaceResource::kDeviceRGB) return GOVRGBTest(mode, components);
            if (type == GOColorSpaceResource::kDeviceCMYK) return GOVCMYKTest(mode, components);
            return false;
        }
        // DeviceGray and Separation colours end here: they do not count as gray or black in this
        // test, whatever their value.
        default: return false;
    }
}

template <class Object>
bool GOVSelectColorType::MatchesPaint(Object* object) const {
    if (!object || fElementType == 1 || fElementType == 3) return false;
    if (object->IsFilled() && MatchesColorType(object->GetFillColor())) return true;
    return object->IsStroked() && MatchesColorType(object->GetStrokeColor());
}

bool GOVSelectColorType::SelectPath(GOPath* object) { return MatchesPaint(object); }

bool GOVSelectColorType::SelectText(GOText* object) { return MatchesPaint(object); }

bool GOVSelectColorType::SelectImageBase(GOImageInterface* object) {
    if (!object || fElementType == 0 || fElementType == 3) return false;
    if (object->IsImageMask()) {
        // Works on a copy, since a missing value is filled in from the one the image keeps
        // separately; cloning leaves that one with the image.
        GOColorSpec mask(object->GetMaskColor());
        if (!mask.GetValue() && object->GetMaskColorValue()) mask.SetValue(object->GetMaskColorValue()->Clone());
        return MatchesColorType(mask);
    }
    return MatchesColorType(GOColorSpec(object->GetColorSpace()));
}

bool GOVSelectColorType::SelectShading(GOShading* object) {
    if (!object || fElementType != 2) return false;
    // A shading's own space is not a pattern, so MatchesColorType could not answer yes for type
    // 11; the shading itself is counted as a pattern here.
    if (fColorType == 11) return true;
    return MatchesColorType(GOColorSpec(object->GetColorSpace()));
}

bool GOVSelectColorType::SelectBeginPage(GOPage* object) {
    if (!object || fElementType != 3 || !object->IsTransparencyGroup()) return false;
    GOColorSpaceResource* space = object->GetGroupColorSpace();
    return space && MatchesColorType(GOColorSpec(space));
}

bool GOVSelectColorType::SelectBeginForm(GOForm* object) {
    if (!object || fElementType != 3 || !object->IsTransparencyGroup()) return false;
    GOColorSpaceResource* space = object->GetGroupColorSpace();
    return space && MatchesColorType(GOColorSpec(space));
}
