/*
 * Tests an element's overprint flags first and its overprint mode second. Paths and text share
 * SelectPainted, which honours the chosen sides, while images and shadings look at the fill flag
 * alone; all of them end in ModeMatches. The four settings are kept in fields and mirrored as
 * named parameters, which are refreshed after a load and read back by ApplyParameters. Stored
 * records come in three versions, and the version decides which keys are read.
 */
#include "GOVSelectOPM.h"

#include "GBuffer.h"
#include "GOElement.h"
#include "GOImageInterface.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOText.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVSelectOPMName = 492954;
constexpr int32_t kGOVSelectOPMEqual = 492955;
constexpr int32_t kGOVSelectOPMNotEqual = 492956;
// Base of the two mode texts: mode 0 reads 492952 and mode 1 reads 492953.
constexpr int32_t kGOVSelectOPMModeTexts = 492952;

}  // namespace

GOVSelectOPM::GOVSelectOPM(bool selectFill, bool selectStroke, int32_t opmState, bool selectIfNotEqual)
    : fSelectFill(selectFill), fSelectStroke(selectStroke), fOPMState(opmState), fSelectIfNotEqual(selectIfNotEqual) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0x1f000u);
    SetGroupingClass(kGroupAnywhere);
}

void GOVSelectOPM::Register() { GOVRegistry::RegisterPrototype(new GOVSelectOPM(true, true, 0, false)); }

GOVisitorBase* GOVSelectOPM::Clone() const {
    auto* clone = new GOVSelectOPM(*this);
    clone->PublishParameters();
    return clone;
}

void GOVSelectOPM::GetName(GString& out) const { GStringTable::GetString(kGOVSelectOPMName, out); }

void GOVSelectOPM::GetDescription(GString& out) const {
    // Modes other than 0 and 1 have no text of their own.
    const GString mode =
        fOPMState == 0 || fOPMState == 1 ? GStringTable::GetString(kGOVSelectOPMModeTexts + fOPMState) : GString();
    out = GOVDocumentSupport::FormatText(fSelectIfNotEqual ? kGOVSelectOPMNotEqual : kGOVSelectOPMEqual, mode);
}

void GOVSelectOPM::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fOPMState);
    stored.PutBool(2, fSelectIfNotEqual);
    stored.PutBool(3, fSelectFill);
    stored.PutBool(4, fSelectStroke);
    // All four keys are written in any case; the version tells LoadParameters how many to read.
    // Both sides with equality give 1, both sides with inequality give 2, and with a side switched
    // off no lower version is set here.
    if (fSelectFill && fSelectStroke) GOVDocumentSupport::StoreVersion(stored, fSelectIfNotEqual ? 2 : 1);
}

void GOVSelectOPM::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    // A version outside 1 to 3 leaves fields and parameters untouched.
    if (version < 1 || version > 3) return;
    stored.GetLong(1, fOPMState);
    // Set outright because this instance may hold true from before, and a version 1 record stands
    // for equality.
    if (version == 1) fSelectIfNotEqual = false;
    if (version >= 2) stored.GetBool(2, fSelectIfNotEqual);
    if (version == 3) {
        stored.GetBool(3, fSelectFill);
        stored.GetBool(4, fSelectStroke);
    } else {
        // Records before version 3 stand for both sides, so any earlier choice is overwritten.
        fSelectFill = fSelectStroke = true;
    }
    UpdateParameters();
}

void GOVSelectOPM::PublishParameters() {
    SetParameter(GBuffer("OPMState"), GValue(fOPMState));
    SetParameter(GBuffer("SelectIfNotEqual"), GValue(fSelectIfNotEqual));
    SetParameter(GBuffer("SelectFill"), GValue(fSelectFill));
    SetParameter(GBuffer("SelectStroke"), GValue(fSelectStroke));
}

void GOVSelectOPM::UpdateParameters() {
    ReplaceParameter(GBuffer("OPMState"), GValue(fOPMState));
    ReplaceParameter(GBuffer("SelectIfNotEqual"), GValue(fSelectIfNotEqual));
    ReplaceParameter(GBuffer("SelectFill"), GValue(fSelectFill));
    ReplaceParameter(GBuffer("SelectStroke"), GValue(fSelectStroke));
}

void GOVSelectOPM::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "OPMState", fOPMState);
    GOVDocumentSupport::ReadParameter(*this, "SelectIfNotEqual", fSelectIfNotEqual);
    GOVDocumentSupport::ReadParameter(*this, "SelectFill", fSelectFill);
    GOVDocumentSupport::ReadParameter(*this, "SelectStroke", fSelectStroke);
}

bool GOVSelectOPM::ModeMatches(const GOElement& element) const {
    // Compares two truth values, so one line serves both senses. With mode 1 on the element and 0
    // chosen, the modes differ: selected if inequality is asked, passed over if not.
    return (element.GetOverprintMode() != fOPMState) == fSelectIfNotEqual;
}

bool GOVSelectOPM::SelectPainted(const GOElement& element) const {
    // One overprinting side that is also chosen is enough. With neither side chosen, no path or
    // text is selected.
    const bool candidate =
        (fSelectFill && element.GetFillOverprint()) || (fSelectStroke && element.GetStrokeOverprint());
    return candidate && ModeMatches(element);
}

bool GOVSelectOPM::SelectPath(GOPath* object) { return object && SelectPainted(*object); }

bool GOVSelectOPM::SelectText(GOText* object) { return object && SelectPainted(*object); }

bool GOVSelectOPM::SelectImageBase(GOImageInterface* object) {
    // The overprint state sits on the element behind the image interface; an image without one is
    // not selected. The chosen sides are not consulted here.
    GOElement* element = object ? object->GetElement() : nullptr;
    return element && element->GetFillOverprint() && ModeMatches(*element);
}

bool GOVSelectOPM::SelectShading(GOShading* object) {
    return object && object->GetFillOverprint() && ModeMatches(*object);
}
