/*
 * Holds up to two wanted colours and a state, and tests painted objects against them. The path and
 * text hooks pass their paint flags and colours to SelectPainted, which picks by state what must
 * fit and leaves the comparison to Matches; the stencil mask hook calls Matches directly. A colour
 * takes part only while its has-flag is on, and the cached separation flags tell Matches when a
 * looser test is possible. The same members are mirrored in named parameters and saved to a
 * dictionary, with placeholders standing in for colours that lack a space.
 */
#include "GOVSelectColorUI.h"

#include <string>

#include "GBuffer.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpecValue.h"
#include "GOImageInterface.h"
#include "GOObjectFactory.h"
#include "GOPath.h"
#include "GOText.h"
#include "GOTintValue.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

// String table ids: the first serves GetName, the others the state texts of GetDescription.
constexpr int32_t kGOVColorUIName = 410260;
constexpr int32_t kGOVColorUIFill = 410261;
constexpr int32_t kGOVColorUIStroke = 410262;
constexpr int32_t kGOVColorUIBoth = 410263;
constexpr int32_t kGOVColorUINothing = 410264;

// PublishParameters, UpdateParameters and ApplyParameters find the values by these names, so the
// three must keep using the same set.
const char* const kGOVColorUIKeyState = "State";
const char* const kGOVColorUIKeyFill = "FillColor";
const char* const kGOVColorUIKeyHasFill = "HasFillColor";
const char* const kGOVColorUIKeyStroke = "StrokeColor";
const char* const kGOVColorUIKeyHasStroke = "HasStrokeColor";

// A colour without a space counts as not being a Separation.
bool GOVColorUIIsSeparation(const GOColorSpec& color) {
    GOColorSpaceResource* space = color.GetColorSpace();
    return space && space->GetColorSpaceType() == GOColorSpaceResource::kSeparation;
}

// Without a factory instance the result still has a null space, so a caller cannot take a usable
// colour for granted.
GOColorSpec GOVColorUIPlaceholder() {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    return GOColorSpec(factory ? factory->GetDeviceGraySpace() : nullptr, new GOTintValue(0));
}

}  // namespace

GOVSelectColorUI::GOVSelectColorUI(int32_t state) : fState(state) { Init(); }

// The has-flags are taken from the colours' spaces, so a colour without a space is simply not
// given and does not make IsReady fail.
GOVSelectColorUI::GOVSelectColorUI(int32_t state, const GOColorSpec& fill, const GOColorSpec& stroke, bool exactTint)
    : fFillColor(fill),
      fHasFillColor(fill.HasColorSpace()),
      fStrokeColor(stroke),
      fHasStrokeColor(stroke.HasColorSpace()),
      fState(state),
      fFillIsSeparation(GOVColorUIIsSeparation(fill)),
      fStrokeIsSeparation(GOVColorUIIsSeparation(stroke)),
      fExactTint(exactTint) {
    // Runs after the members are set, because it publishes their values as parameters.
    Init();
}

// Every data member must be listed here, since a member left out would fall back to its default in
// each clone.
GOVSelectColorUI::GOVSelectColorUI(const GOVSelectColorUI& other)
    : GOVDefaultSelect(other),
      fFillColor(other.fFillColor),
      fHasFillColor(other.fHasFillColor),
      fStrokeColor(other.fStrokeColor),
      fHasStrokeColor(other.fHasStrokeColor),
      fState(other.fState),
      fFillIsSeparation(other.fFillIsSeparation),
      fStrokeIsSeparation(other.fStrokeIsSeparation),
      fExtraValue2(other.fExtraValue2),
      fExtraValue3(other.fExtraValue3),
      fExactTint(other.fExactTint) {
    PublishParameters();
}

// Shared by the two constructors that start a new object; the copy constructor only publishes.
void GOVSelectColorUI::Init() {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1000u);
    SetGroupingClass(kGroupAnywhere);
    PublishParameters();
}

// The prototype asks for a fill colour but has none, so it selects nothing until a colour is
// supplied.
void GOVSelectColorUI::Register() { GOVRegistry::RegisterPrototype(new GOVSelectColorUI(2)); }

GOVisitorBase* GOVSelectColorUI::Clone() const { return new GOVSelectColorUI(*this); }

void GOVSelectColorUI::GetName(GString& out) const { GStringTable::GetString(kGOVColorUIName, out); }

void GOVSelectColorUI::GetDescription(GString& out) const {
    // Cleared first so that a state outside 1 to 4 gives an empty text and not what the caller had
    // in the buffer.
    out.Clear();
    switch (fState) {
        case 1: GStringTable::GetString(kGOVColorUINothing, out); break;
        case 2: GStringTable::GetString(kGOVColorUIFill, out); break;
        case 3: GStringTable::GetString(kGOVColorUIStroke, out); break;
        case 4: GStringTable::GetString(kGOVColorUIBoth, out); break;
        default: break;
    }
}

bool GOVSelectColorUI::IsReady(GString& message) {
    if (!GOVDefaultSelect::IsReady(message)) return false;
    // A colour that is not given does not block, even when the state needs it: state 2 without a
    // fill colour is ready but selects nothing.
    return !(fHasFillColor && !fFillColor.HasColorSpace()) && !(fHasStrokeColor && !fStrokeColor.HasColorSpace());
}

// Leaves colours that are not given, and given colours that have a space, as they are.
void GOVSelectColorUI::FillPlaceholders() {
    if (fHasFillColor && !fFillColor.HasColorSpace()) fFillColor = GOVColorUIPlaceholder();
    if (fHasStrokeColor && !fStrokeColor.HasColorSpace()) fStrokeColor = GOVColorUIPlaceholder();
}

void GOVSelectColorUI::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fState);
    stored.PutLong(2, fExtraValue2);
    stored.PutLong(3, fExtraValue3);
    // With exact tint on, keys 1 to 3 are written with version 1; with it off, key 4 is added and
    // the version becomes 2. LoadParameters reads key 4 only above version 1, so the key and the
    // version must change together.
    if (!fExactTint) stored.PutBool(4, false);
    GOContainerFile* container = GetValueContainer();
    // Colours can be written only with a container. Without one the numbers are still saved, and
    // the colour keys in the dictionary are neither written nor removed.
    if (container) {
        // A colour given without a space is kept as DeviceGray 0, so that
        // reading gives back a usable colour.
        const GOColorSpec fill = fHasFillColor && !fFillColor.HasColorSpace() ? GOVColorUIPlaceholder() : fFillColor;
        const GOColorSpec stroke =
            fHasStrokeColor && !fStrokeColor.HasColorSpace() ? GOVColorUIPlaceholder() : fStrokeColor;
        // A colour no longer given must not come back from a name written
        // before.
        if (!fHasFillColor) stored.Remove(kKeyFillColor);
        if (!fHasStrokeColor) stored.Remove(kKeyStrokeColor);
        int32_t key = GetReservedKeyBase();
        SaveFillStrokeColors(stored, container, key, GBuffer(std::to_string(kIdentity).c_str()), fill, fHasFillColor,
                             stroke, fHasStrokeColor);
    }
    GOVDocumentSupport::StoreVersion(stored, fExactTint ? 1 : 2);
}

// Reads the plain values first, then the colours, and derives the separation flags and parameters
// last, since both depend on the final colours.
void GOVSelectColorUI::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeLong(stored, 1, fState);
    // Goes back to the member's default before reading, so that the value of an earlier load is
    // not the starting point.
    fExtraValue2 = 1;
    GOVDocumentSupport::TakeLong(stored, 2, fExtraValue2);
    fExtraValue3 = 1;
    GOVDocumentSupport::TakeLong(stored, 3, fExtraValue3);
    // Version 1 has no key 4 and means exact tint, so this must be set before the version is
    // tested.
    fExactTint = true;
    if (GetStoredVersion(stored) > 1) GOVDocumentSupport::TakeBool(stored, 4, fExactTint);
    // Covers colours that counted as given before this load, so that they have a space when they
    // are handed to LoadFillStrokeColors.
    FillPlaceholders();
    GOContainerFile* container = GetValueContainer();
    if (container) {
        int32_t key = GetReservedKeyBase();
        LoadFillStrokeColors(stored, container, key, fFillColor, fHasFillColor, fStrokeColor, fHasStrokeColor);
    } else {
        // Without a container only the presence of a colour can be learned from its key, not its
        // value. A colour already held stays; one without a space becomes a placeholder in the
        // next step.
        fHasFillColor = stored.Has(kKeyFillColor);
        fHasStrokeColor = stored.Has(kKeyStrokeColor);
    }
    // Needed a second time because the has-flags may just have been turned on for colours that
    // have no space.
    FillPlaceholders();
    // Derived from the final colour, placeholder included. The flag of a colour that is not given
    // keeps its old value, which has no effect while the has-flag is off.
    if (fHasFillColor) fFillIsSeparation = GOVColorUIIsSeparation(fFillColor);
    if (fHasStrokeColor) fStrokeIsSeparation = GOVColorUIIsSeparation(fStrokeColor);
    UpdateParameters();
}

// Exact tint, the two extra values and the separation flags are not published, so they cannot be
// changed through parameters.
void GOVSelectColorUI::PublishParameters() {
    SetParameter(GBuffer(kGOVColorUIKeyState), GValue(fState));
    SetParameter(GBuffer(kGOVColorUIKeyFill), GValue(fFillColor));
    SetParameter(GBuffer(kGOVColorUIKeyHasFill), GValue(fHasFillColor));
    SetParameter(GBuffer(kGOVColorUIKeyStroke), GValue(fStrokeColor));
    SetParameter(GBuffer(kGOVColorUIKeyHasStroke), GValue(fHasStrokeColor));
}

// Replaces the parameters that the constructors have already set; a new member to be published has
// to be added here, in PublishParameters and in ApplyParameters.
void GOVSelectColorUI::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVColorUIKeyState), GValue(fState));
    ReplaceParameter(GBuffer(kGOVColorUIKeyFill), GValue(fFillColor));
    ReplaceParameter(GBuffer(kGOVColorUIKeyHasFill), GValue(fHasFillColor));
    ReplaceParameter(GBuffer(kGOVColorUIKeyStroke), GValue(fStrokeColor));
    ReplaceParameter(GBuffer(kGOVColorUIKeyHasStroke), GValue(fHasStrokeColor));
}

// A has-flag and its colour are read separately, so a flag can end up on for a colour without a
// space. IsReady refuses that state and SaveParameters writes a placeholder for it.
void GOVSelectColorUI::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, kGOVColorUIKeyState, fState);
    GOVDocumentSupport::ReadParameter(*this, kGOVColorUIKeyFill, fFillColor);
    GOVDocumentSupport::ReadParameter(*this, kGOVColorUIKeyHasFill, fHasFillColor);
    GOVDocumentSupport::ReadParameter(*this, kGOVColorUIKeyStroke, fStrokeColor);
    GOVDocumentSupport::ReadParameter(*this, kGOVColorUIKeyHasStroke, fHasStrokeColor);
}

// With exact tint off, a wanted Separation at tint 1.0 matches the same Separation at 0.4, because
// only the spaces are compared. With exact tint on, the same pair goes to the full comparison and
// fails on the tint.
bool GOVSelectColorUI::Matches(const GOColorSpec& wanted, bool wantedIsSeparation, const GOColorSpec& color) const {
    GOColorSpaceResource* space = color.GetColorSpace();
    if (wantedIsSeparation && !fExactTint && space && space->GetColorSpaceType() == GOColorSpaceResource::kSeparation) {
        GOColorSpaceResource* want = wanted.GetColorSpace();
        // Comparing the pointers first avoids the deeper IsEqual when both colours share one space
        // object.
        return want && (want == space || want->IsEqual(space));
    }
    // Also reached when the wanted colour is a Separation but the object's colour is not.
    return wanted == color;
}

// The object must really paint the part that is asked for: a path that is only stroked fails state
// 2 even if its current fill colour is the wanted one.
bool GOVSelectColorUI::SelectPainted(bool filled, bool stroked, const GOColorSpec& fill,
                                     const GOColorSpec& stroke) const {
    switch (fState) {
        case 2: return filled && fHasFillColor && Matches(fFillColor, fFillIsSeparation, fill);
        case 3: return stroked && fHasStrokeColor && Matches(fStrokeColor, fStrokeIsSeparation, stroke);
        case 4:
            // Both parts are required, so a path that is only filled is not selected, however well
            // its fill matches.
            if (!filled || !stroked || !fHasFillColor || !fHasStrokeColor) return false;
            if (!Matches(fFillColor, fFillIsSeparation, fill)) return false;
            return Matches(fStrokeColor, fStrokeIsSeparation, stroke);
        default: return false;
    }
}

// The null test comes first and guards the calls made for the arguments.
bool GOVSelectColorUI::SelectPath(GOPath* object) {
    return object &&
           SelectPainted(object->IsFilled(), object->IsStroked(), object->GetFillColor(), object->GetStrokeColor());
}

bool GOVSelectColorUI::SelectText(GOText* object) {
    return object &&
           SelectPainted(object->IsFilled(), object->IsStroked(), object->GetFillColor(), object->GetStrokeColor());
}

bool GOVSelectColorUI::SelectImageBase(GOImageInterface* object) {
    // Only a stencil mask is painted with the current fill colour; other images carry their own
    // colours. State 3 is refused because a mask has no stroke.
    if (!object || !object->IsImageMask() || !(fState == 2 || fState == 4) || !fHasFillColor) return false;
    // In state 4 the fill colour alone decides for a mask, and the wanted stroke colour is not
    // looked at.
    return Matches(fFillColor, fFillIsSeparation, object->GetMaskColor());
}
