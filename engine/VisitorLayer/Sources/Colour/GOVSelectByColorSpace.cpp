/*
 * Selects text, paths, images and shadings by the colour space they are painted with. There are
 * three criteria, for fill, stroke and image, each made of an on flag, a kind from 0 to 11 and a
 * component count where -1 accepts any. The criteria arrive through SetCriteria, stored values or
 * named parameters, and IsReady checks them for consistency. The select methods then pass the
 * object's space to MatchesColorSpace, which looks through Indexed and pattern spaces to the space
 * beneath.
 */
#include "GOVSelectByColorSpace.h"

#include "GException.h"
#include "GOColorSpaceFunctions.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOImageInterface.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOText.h"
#include "GOUniformColorSpace.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVSelCSName = 472610;
constexpr int32_t kGOVSelCSDescription = 472611;
constexpr int32_t kGOVSelCSNothingSelected = 472629;
constexpr int32_t kGOVSelCSBadCount = 472630;
// Nested Indexed and pattern spaces end long before this.
constexpr int32_t kGOVSelCSMaxBaseSteps = 16;

// The type of kinds 0 to 5 and 8, 0 for the others.
int32_t GOVSelCSTypeOfKind(int32_t kind) {
    // MatchesColorSpace takes a result of 0 to mean that the kind needs a test of its own, so a
    // type returned here must not be 0.
    switch (kind) {
        case 0: return GOColorSpaceResource::kDeviceGray;
        case 1: return GOColorSpaceResource::kDeviceRGB;
        case 2: return GOColorSpaceResource::kDeviceCMYK;
        case 3: return GOColorSpaceResource::kCalGray;
        case 4: return GOColorSpaceResource::kCalRGB;
        case 5: return GOColorSpaceResource::kLab;
        case 8: return GOColorSpaceResource::kSeparation;
        default: return 0;
    }
}

// The component count of a space; -2, which no criterion asks for, when it
// has none or its definition is damaged.
int32_t GOVSelCSComponents(GOColorSpaceResource* space) {
    auto* uniform = dynamic_cast<GOUniformColorSpace*>(space);
    if (!uniform) return -2;
    try {
        return uniform->GetComponentCount();
    } catch (const GException&) {
        // The value must differ from -1, which a criterion uses for any count.
        return -2;
    }
}

// Publishing, updating and applying address these names by index, so the order must stay in step
// in all three. Note that index 6 is the stroke count and 7 the fill count, the reverse of the
// fill-before-stroke order used elsewhere.
const char* const kGOVSelCSKeys[9] = {"PopupTextFill",           "PopupTextStroke",          "PopupImageFill",
                                      "CheckTextFill",           "CheckTextStroke",          "CheckImageFill",
                                      "TextStrokeNrOfComponents", "TextFillNrOfComponents", "ImageFillNrOfComponents"};

}  // namespace

GOVSelectByColorSpace::GOVSelectByColorSpace() {
    SetIdentityNumber(kIdentity);
    SetGroupingClass(kGroupAnywhere);
    SetCertifyCategory(0x1000u);
}

// Takes kinds alone and leaves every count open. For example (2, -1, 0) asks for a DeviceCMYK fill
// and a DeviceGray image and ignores the stroke.
GOVSelectByColorSpace::GOVSelectByColorSpace(int32_t fillKind, int32_t strokeKind, int32_t imageKind)
    : GOVSelectByColorSpace(fillKind, -1, strokeKind, -1, imageKind, -1) {}

GOVSelectByColorSpace::GOVSelectByColorSpace(int32_t fillKind, int32_t fillCount, int32_t strokeKind,
                                             int32_t strokeCount, int32_t imageKind, int32_t imageCount) {
    SetIdentityNumber(kIdentity);
    SetGroupingClass(kGroupAnywhere);
    SetCriteria(fillKind, fillCount, strokeKind, strokeCount, imageKind, imageCount);
    PublishParameters();
}

void GOVSelectByColorSpace::Register() { GOVRegistry::RegisterPrototype(new GOVSelectByColorSpace()); }

GOVisitorBase* GOVSelectByColorSpace::Clone() const {
    auto* clone = new GOVSelectByColorSpace(*this);
    clone->PublishParameters();
    return clone;
}

// A kind of -1 switches its criterion off. The kind field then gets a neutral value, 0 for fill
// and stroke and 1 for images, and the count is forced to -1, so a count passed with a disabled
// criterion has no effect: stroke (-1, 3) is kept as off, 0, -1.
void GOVSelectByColorSpace::SetCriteria(int32_t fillKind, int32_t fillCount, int32_t strokeKind, int32_t strokeCount,
                                        int32_t imageKind, int32_t imageCount) {
    auto set = [](int32_t kind, int32_t count, int32_t offKind, bool& on, int32_t& ownKind, int32_t& ownCount) {
        on = kind != -1;
        ownKind = on ? kind : offKind;
        ownCount = on ? count : -1;
    };
    set(fillKind, fillCount, 0, fCheckTextFill, fPopupTextFill, fTextFillNrOfComponents);
    set(strokeKind, strokeCount, 0, fCheckTextStroke, fPopupTextStroke, fTextStrokeNrOfComponents);
    set(imageKind, imageCount, 1, fCheckImageFill, fPopupImageFill, fImageFillNrOfComponents);
    SetCertifyCategory(0x1000u);
}

void GOVSelectByColorSpace::GetName(GString& out) const { GStringTable::GetString(kGOVSelCSName, out); }

void GOVSelectByColorSpace::GetDescription(GString& out) const { GStringTable::GetString(kGOVSelCSDescription, out); }

// At least one criterion must be on. The counts are then checked in the order fill, stroke, image,
// and the check stops at the first bad one, whose message is returned.
bool GOVSelectByColorSpace::IsReady(GString& message) {
    if (!fCheckTextFill && !fCheckTextStroke && !fCheckImageFill) {
        GStringTable::GetString(kGOVSelCSNothingSelected, message);
        return false;
    }
    return IsValidComponentCount(fCheckTextFill, fPopupTextFill, fTextFillNrOfComponents, message) &&
           IsValidComponentCount(fCheckTextStroke, fPopupTextStroke, fTextStrokeNrOfComponents, message) &&
           IsValidComponentCount(fCheckImageFill, fPopupImageFill, fImageFillNrOfComponents, message);
}

// A disabled criterion, a kind outside 0 to 11 and an open count pass unchecked. Otherwise the
// count must suit the kind: 3 is right for kind 1 (DeviceRGB) but 4 is not, and kind 6 (ICCBased)
// takes 1, 3 or 4.
bool GOVSelectByColorSpace::IsValidComponentCount(bool enabled, int32_t kind, int32_t count, GString& message) {
    if (!enabled || kind < 0 || kind > 11 || count == -1) return true;
    bool valid = false;
    switch (kind) {
        case 0:
        case 3:
        case 8:
        case 10: valid = count == 1; break;
        case 1:
        case 4:
        case 5: valid = count == 3; break;
        case 2: valid = count == 4; break;
        case 6: valid = count == 1 || count == 3 || count == 4; break;
        case 7:
        case 9: valid = count > 0; break;
        // Just kind 11 gets here, so a shading pattern accepts no count other than -1.
        default: valid = false; break;
    }
    if (!valid) GStringTable::GetString(kGOVSelCSBadCount, message);
    return valid;
}

// Finds the lowest format version that can hold the settings, testing the highest demands first.
// Kind 9 with a count of 4 therefore needs version 3, not 2. The on flags are not consulted, so
// the kind or count of a disabled criterion can raise the version as well.
int32_t GOVSelectByColorSpace::GetNeededVersion() const {
    for (int32_t kind : {fPopupTextFill, fPopupTextStroke, fPopupImageFill})
        if (kind == 10 || kind == 11) return 4;
    for (int32_t count : {fTextFillNrOfComponents, fTextStrokeNrOfComponents, fImageFillNrOfComponents})
        if (count != -1) return 3;
    for (int32_t kind : {fPopupTextFill, fPopupTextStroke, fPopupImageFill})
        if (kind == 9) return 2;
    return 1;
}

void GOVSelectByColorSpace::SaveParameters(GOValueDict& stored) {
    const int32_t version = GetNeededVersion();
    // Settings without counts omit keys 2 to 4; LoadParameters then leaves the counts at -1.
    if (version >= 3) {
        stored.PutLong(2, fTextFillNrOfComponents);
        stored.PutLong(3, fTextStrokeNrOfComponents);
        stored.PutLong(4, fImageFillNrOfComponents);
    }
    if (version < 4) GOVDocumentSupport::StoreVersion(stored, version);
    stored.PutLong(1, PackGroups(fCheckTextFill, fPopupTextFill, fCheckTextStroke, fPopupTextStroke, fCheckImageFill,
                                 fPopupImageFill));
}

// Packs the criteria into 15 bits: image kind in bits 0 to 3 and its flag in bit 4, stroke kind in
// 5 to 8 and its flag in 9, fill kind in 10 to 13 and its flag in 14. Fill on with kind 2, stroke
// off with kind 0 and image on with kind 1 give 16384 + 2048 + 16 + 1 = 18449. Masking with 15
// keeps a kind from spilling into its neighbours.
int32_t GOVSelectByColorSpace::PackGroups(bool fillOn, int32_t fillKind, bool strokeOn, int32_t strokeKind,
                                          bool imageOn, int32_t imageKind) {
    return (imageKind & 15) | (imageOn ? 1 << 4 : 0) | ((strokeKind & 15) << 5) | (strokeOn ? 1 << 9 : 0) |
           ((fillKind & 15) << 10) | (fillOn ? 1 << 14 : 0);
}

// The exact inverse of PackGroups for kinds 0 to 15; 18449 gives back fill on with kind 2, stroke
// off with kind 0 and image on with kind 1. Both must change together, or stored settings would be
// misread.
void GOVSelectByColorSpace::UnpackGroups(int32_t packed, bool& fillOn, int32_t& fillKind, bool& strokeOn,
                                         int32_t& strokeKind, bool& imageOn, int32_t& imageKind) {
    imageKind = packed & 15;
    imageOn = (packed >> 4) & 1;
    strokeKind = (packed >> 5) & 15;
    strokeOn = (packed >> 9) & 1;
    fillKind = (packed >> 10) & 15;
    fillOn = (packed >> 14) & 1;
}

void GOVSelectByColorSpace::LoadParameters(const GOValueDict& stored) {
    int32_t packed = 0;
    // Without key 1 everything unpacks to off and kind 0, a state that IsReady rejects.
    if (!stored.GetLong(1, packed)) packed = 0;
    UnpackGroups(packed, fCheckTextFill, fPopupTextFill, fCheckTextStroke, fPopupTextStroke, fCheckImageFill,
                 fPopupImageFill);
    // Reset first, so that counts from before the load do not survive when the stored version has
    // none.
    fTextFillNrOfComponents = fTextStrokeNrOfComponents = fImageFillNrOfComponents = -1;
    if (GetStoredVersion(stored) >= 3) {
        GOVDocumentSupport::TakeLong(stored, 2, fTextFillNrOfComponents);
        GOVDocumentSupport::TakeLong(stored, 3, fTextStrokeNrOfComponents);
        GOVDocumentSupport::TakeLong(stored, 4, fImageFillNrOfComponents);
    }
    UpdateParameters();
}

void GOVSelectByColorSpace::PublishParameters() {
    SetParameter(GBuffer(kGOVSelCSKeys[0]), GValue(fPopupTextFill));
    SetParameter(GBuffer(kGOVSelCSKeys[1]), GValue(fPopupTextStroke));
    SetParameter(GBuffer(kGOVSelCSKeys[2]), GValue(fPopupImageFill));
    SetParameter(GBuffer(kGOVSelCSKeys[3]), GValue(fCheckTextFill));
    SetParameter(GBuffer(kGOVSelCSKeys[4]), GValue(fCheckTextStroke));
    SetParameter(GBuffer(kGOVSelCSKeys[5]), GValue(fCheckImageFill));
    SetParameter(GBuffer(kGOVSelCSKeys[6]), GValue(fTextStrokeNrOfComponents));
    SetParameter(GBuffer(kGOVSelCSKeys[7]), GValue(fTextFillNrOfComponents));
    SetParameter(GBuffer(kGOVSelCSKeys[8]), GValue(fImageFillNrOfComponents));
}

// Must cover the same names and fields as PublishParameters, or the parameters would no longer
// show what LoadParameters has just set.
void GOVSelectByColorSpace::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVSelCSKeys[0]), GValue(fPopupTextFill));
    ReplaceParameter(GBuffer(kGOVSelCSKeys[1]), GValue(fPopupTextStroke));
    ReplaceParameter(GBuffer(kGOVSelCSKeys[2]), GValue(fPopupImageFill));
    ReplaceParameter(GBuffer(kGOVSelCSKeys[3]), GValue(fCheckTextFill));
    ReplaceParameter(GBuffer(kGOVSelCSKeys[4]), GValue(fCheckTextStroke));
    ReplaceParameter(GBuffer(kGOVSelCSKeys[5]), GValue(fCheckImageFill));
    ReplaceParameter(GBuffer(kGOVSelCSKeys[6]), GValue(fTextStrokeNrOfComponents));
    ReplaceParameter(GBuffer(kGOVSelCSKeys[7]), GValue(fTextFillNrOfComponents));
    ReplaceParameter(GBuffer(kGOVSelCSKeys[8]), GValue(fImageFillNrOfComponents));
}

// Takes the values as they are, without the clean-up SetCriteria does: a disabled criterion may
// keep a kind or count, which matching ignores because it looks at the flags first.
void GOVSelectByColorSpace::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, kGOVSelCSKeys[0], fPopupTextFill);
    GOVDocumentSupport::ReadParameter(*this, kGOVSelCSKeys[1], fPopupTextStroke);
    GOVDocumentSupport::ReadParameter(*this, kGOVSelCSKeys[2], fPopupImageFill);
    GOVDocumentSupport::ReadParameter(*this, kGOVSelCSKeys[3], fCheckTextFill);
    GOVDocumentSupport::ReadParameter(*this, kGOVSelCSKeys[4], fCheckTextStroke);
    GOVDocumentSupport::ReadParameter(*this, kGOVSelCSKeys[5], fCheckImageFill);
    GOVDocumentSupport::ReadParameter(*this, kGOVSelCSKeys[6], fTextStrokeNrOfComponents);
    GOVDocumentSupport::ReadParameter(*this, kGOVSelCSKeys[7], fTextFillNrOfComponents);
    GOVDocumentSupport::ReadParameter(*this, kGOVSelCSKeys[8], fImageFillNrOfComponents);
}

// Follows the base of Indexed and pattern spaces until it meets another type, so an Indexed space
// over ICCBased gives the ICCBased one. A wrapper with no base, or one that is its own base, gives
// null. The step limit also ends longer cycles: up to 16 wrappers are looked through, and with a
// 17th the result is null.
GOColorSpaceResource* GOVSelectByColorSpace::BaseSpaceOf(GOColorSpaceResource* space) {
    for (int32_t step = 0; space && step <= kGOVSelCSMaxBaseSteps; ++step) {
        const int32_t type = space->GetColorSpaceType();
        // The [/Pattern base] step of an uncoloured pattern leads on to its
        // base as the pattern itself does.
        if (type != GOColorSpaceResource::kIndexed && type != GOColorSpaceResource::kShadingPattern &&
            type != GOColorSpaceResource::kUncoloredTilingPattern && type != GOColorSpaceResource::kPatternWithBase)
            return space;
        GOColorSpaceResource* base = space->GetBaseSpace();
        if (!base || base == space) return nullptr;
        space = base;
    }
    return nullptr;
}

GOColorSpaceResource* GOVSelectByColorSpace::ImageSpaceOf(GOImageInterface* image) {
    if (!image) return nullptr;
    // An image mask is painted with a colour from outside the image data, so the space of that
    // colour is the one to test.
    if (image->IsImageMask()) return image->GetMaskColor().GetColorSpace();
    return image->GetColorSpace();
}

// Decides whether a space meets one criterion. The count matters for kinds 6, 7 and 9 alone; the
// other kinds ignore it here. Kind 6 with count 4 accepts a four-component ICCBased space and
// refuses one with three.
bool GOVSelectByColorSpace::MatchesColorSpace(GOColorSpaceResource* space, int32_t kind, int32_t count) {
    if (!space) return false;
    const int32_t own = space->GetColorSpaceType();
    // Kinds 10 and 11 look at the outer space and must come before BaseSpaceOf, which would step
    // past it. An Indexed space over DeviceCMYK thus matches kind 10 and also kind 2.
    if (kind == 10) return own == GOColorSpaceResource::kIndexed;
    if (kind == 11) return own == GOColorSpaceResource::kShadingPattern;
    GOColorSpaceResource* base = BaseSpaceOf(space);
    if (!base) return false;
    const int32_t type = base->GetColorSpaceType();
    if (const int32_t wanted = GOVSelCSTypeOfKind(kind)) return type == wanted;
    bool matches = false;
    switch (kind) {
        case 6: matches = type == GOColorSpaceResource::kICCBased; break;
        case 7: matches = type == GOColorSpaceResource::kDeviceN; break;
        // Narrower than kind 7: an NChannel space is of type DeviceN too, so it meets both kinds.
        case 9: matches = type == GOColorSpaceResource::kDeviceN && GOIsNChannelSpace(base); break;
        default: return false;
    }
    // An open count skips the component lookup, so a space whose count cannot be read still
    // matches by type; with a definite count it yields -2 and fails.
    return matches && (count == -1 || count == GOVSelCSComponents(base));
}

// Shared by paths and text. Criteria that are on must all hold: with fill and stroke both on, an
// object that is filled but not stroked is refused even if its fill matches. With both off nothing
// is selected, although the two tests below would let everything through.
template <class Painted>
bool GOVSelectByColorSpace::MatchesPaint(Painted* object) const {
    if (!object || (!fCheckTextFill && !fCheckTextStroke)) return false;
    if (fCheckTextFill && (!object->IsFilled() || !MatchesColorSpace(object->GetFillColor().GetColorSpace(),
                                                                     fPopupTextFill, fTextFillNrOfComponents)))
        return false;
    if (fCheckTextStroke && (!object->IsStroked() || !MatchesColorSpace(object->GetStrokeColor().GetColorSpace(),
                                                                        fPopupTextStroke, fTextStrokeNrOfComponents)))
        return false;
    return true;
}

bool GOVSelectByColorSpace::SelectPath(GOPath* object) { return MatchesPaint(object); }

bool GOVSelectByColorSpace::SelectText(GOText* object) { return MatchesPaint(object); }

bool GOVSelectByColorSpace::SelectImageBase(GOImageInterface* object) {
    if (!object || !fCheckImageFill) return false;
    return MatchesColorSpace(ImageSpaceOf(object), fPopupImageFill, fImageFillNrOfComponents);
}

// Shadings have no criterion of their own and follow the image one.
bool GOVSelectByColorSpace::SelectShading(GOShading* object) {
    if (!object || !fCheckImageFill) return false;
    // A shading object counts as kind 11 whatever its colour space. The comparison below would
    // test the space it is defined in, not the fact that it is a shading.
    if (fPopupImageFill == 11) return true;
    return MatchesColorSpace(object->GetColorSpace(), fPopupImageFill, fImageFillNrOfComponents);
}

// Writes the arguments in constructor order, with -1 for whatever is off. The three-value form,
// such as (2, -1, 0), is used while no enabled criterion has a count; otherwise all six appear, as
// in (6, 4, -1, -1, -1, -1) for an ICCBased fill with four components.
std::string GOVSelectByColorSpace::DescribeArguments() const {
    auto kind = [](bool on, int32_t k) { return std::to_string(on ? k : -1); };
    auto count = [](bool on, int32_t c) { return std::to_string(on ? c : -1); };
    const bool counts = (fCheckTextFill && fTextFillNrOfComponents != -1) ||
                        (fCheckTextStroke && fTextStrokeNrOfComponents != -1) ||
                        (fCheckImageFill && fImageFillNrOfComponents != -1);
    if (!counts)
        return "(" + kind(fCheckTextFill, fPopupTextFill) + ", " + kind(fCheckTextStroke, fPopupTextStroke) + ", " +
               kind(fCheckImageFill, fPopupImageFill) + ")";
    return "(" + kind(fCheckTextFill, fPopupTextFill) + ", " + count(fCheckTextFill, fTextFillNrOfComponents) + ", " +
           kind(fCheckTextStroke, fPopupTextStroke) + ", " + count(fCheckTextStroke, fTextStrokeNrOfComponents) +
           ", " + kind(fCheckImageFill, fPopupImageFill) + ", " + count(fCheckImageFill, fImageFillNrOfComponents) +
           ")";
}
