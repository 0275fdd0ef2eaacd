/*
 * Logs a hit for every path, text, image and shading that reaches it, without looking at the
 * object's overprint settings. The judging is left to the GOVSelectOPM installed as the check's
 * selection, which is built from the two side flags and the mode. The members and the selection
 * must therefore stay in step: the constructor, LoadParameters and ApplyParameters each call
 * InstallSelection once the members are set. Every hit goes through Hit, which also records the
 * failure.
 */
#include "GOVCheckOverprintMode.h"

#include "GBuffer.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectOPM.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVCheckOPMName = 433245;
constexpr int32_t kGOVCheckOPMDescription = 433246;
constexpr int32_t kGOVCheckOPMMessage = 4310345;
constexpr int32_t kGOVCheckOPMStandard = 4310346;
constexpr int32_t kGOVCheckOPMIllustrator = 4310347;

}  // namespace

GOVCheckOverprintMode::GOVCheckOverprintMode(int32_t checkFill, int32_t checkStroke, int32_t opmState)
    : fCheckFill(checkFill != 0), fCheckStroke(checkStroke != 0), fOPMState(opmState) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    InstallSelection();
    SetCertifyCategory(0x1f000u);
    SetGroupingClass(kGroupAnywhere);
}

void GOVCheckOverprintMode::Register() { GOVRegistry::RegisterPrototype(new GOVCheckOverprintMode(1, 1, 0)); }

GOVisitorBase* GOVCheckOverprintMode::Clone() const {
    auto* clone = new GOVCheckOverprintMode(*this);
    clone->PublishParameters();
    return clone;
}

// The selection receives the settings as constructor arguments, so changing the members alone
// would leave the check filtering by the old values.
void GOVCheckOverprintMode::InstallSelection() {
    SetSelection(new GOVSelectOPM(fCheckFill, fCheckStroke, fOPMState, true));
}

// Gives null when the installed selection is not a GOVSelectOPM, so callers have to test the
// result.
const GOVSelectOPM* GOVCheckOverprintMode::GetModeSelection() const {
    return dynamic_cast<const GOVSelectOPM*>(GetSelection());
}

void GOVCheckOverprintMode::GetName(GString& out) const { GStringTable::GetString(kGOVCheckOPMName, out); }

void GOVCheckOverprintMode::GetDescription(GString& out) const {
    GStringTable::GetString(kGOVCheckOPMDescription, out);
}

void GOVCheckOverprintMode::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fOPMState);
    stored.PutBool(2, fCheckFill);
    stored.PutBool(3, fCheckStroke);
    // Version 1 stands for both sides checked. LoadParameters then sets both flags itself and
    // ignores keys 2 and 3, although they are written here in any case.
    if (fCheckFill && fCheckStroke) GOVDocumentSupport::StoreVersion(stored, 1);
}

// A version other than 1 or 2 changes no setting, yet the selection and the parameters are still
// renewed from the members.
void GOVCheckOverprintMode::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    if (version == 1) {
        stored.GetLong(1, fOPMState);
        fCheckFill = fCheckStroke = true;
    } else if (version == 2) {
        stored.GetLong(1, fOPMState);
        stored.GetBool(2, fCheckFill);
        stored.GetBool(3, fCheckStroke);
    }
    InstallSelection();
    UpdateParameters();
}

void GOVCheckOverprintMode::PublishParameters() {
    SetParameter(GBuffer("OPMState"), GValue(fOPMState));
    SetParameter(GBuffer("CheckFill"), GValue(fCheckFill));
    SetParameter(GBuffer("CheckStroke"), GValue(fCheckStroke));
}

void GOVCheckOverprintMode::UpdateParameters() {
    ReplaceParameter(GBuffer("OPMState"), GValue(fOPMState));
    ReplaceParameter(GBuffer("CheckFill"), GValue(fCheckFill));
    ReplaceParameter(GBuffer("CheckStroke"), GValue(fCheckStroke));
}

// An edited check must judge by its new settings, so the selection follows
// them here as it does when stored values are read.
void GOVCheckOverprintMode::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "OPMState", fOPMState);
    GOVDocumentSupport::ReadParameter(*this, "CheckFill", fCheckFill);
    GOVDocumentSupport::ReadParameter(*this, "CheckStroke", fCheckStroke);
    InstallSelection();
}

void GOVCheckOverprintMode::SetUpMessages() {
    SetMessage(kGOVCheckOPMMessage);
    // Only mode 0 gets the standard wording; any other value is reported with the Illustrator one.
    SetRecordValue(GBuffer("OPMState"), fOPMState == 0 ? kGOVCheckOPMStandard : kGOVCheckOPMIllustrator);
}

// The log methods share this step so that no hit is logged without the failure being marked as
// well.
void GOVCheckOverprintMode::Hit() {
    LogHit();
    SetFailed();
}

void GOVCheckOverprintMode::LogPath(GOPath* object) {
    if (object) Hit();
}

void GOVCheckOverprintMode::LogText(GOText* object) {
    if (object) Hit();
}

void GOVCheckOverprintMode::LogImageInterface(GOImageInterface* object) {
    if (object) Hit();
}

void GOVCheckOverprintMode::LogShading(GOShading* object) {
    if (object) Hit();
}

std::string GOVCheckOverprintMode::DescribeArguments() const {
    return "(" + std::to_string(fCheckFill ? 1 : 0) + ", " + std::to_string(fCheckStroke ? 1 : 0) + ", " +
           std::to_string(fOPMState) + ")";
}
