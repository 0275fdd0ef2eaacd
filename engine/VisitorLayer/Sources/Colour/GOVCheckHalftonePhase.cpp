/*
 * Reports what a GOVSelectHalftonePhase lets through, either single elements or the end of the
 * document, and fails the document at each hit. The settings live in the selection alone, and the
 * parameter methods here hand every call on to it. WriteRecordReport later turns a stored record
 * into a line of the report.
 */
#include "GOVCheckHalftonePhase.h"

#include "GODBInterpreter.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectHalftonePhase.h"
#include "GString.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVPhaseName = 405330;
constexpr int32_t kGOVPhaseMessage = 4308458;
constexpr int32_t kGOVPhaseLine = 308458;

}  // namespace

GOVCheckHalftonePhase::GOVCheckHalftonePhase() {
    // Must come before PublishParameters, which passes the call on to the selection and would do
    // nothing without one.
    SetSelection(new GOVSelectHalftonePhase(GOVSelectHalftonePhase::kEveryElement));
    SetIdentityNumber(kIdentity);
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    PublishParameters();
    SetCertifyCategory(0x1f000u);
    SetGroupingClass(kGroupAnywhere);
}

void GOVCheckHalftonePhase::Register() { GOVRegistry::RegisterPrototype(new GOVCheckHalftonePhase()); }

// Copies the check and then publishes the parameters again, this time through the clone, so that
// they go to the clone's own GetSelection().
GOVisitorBase* GOVCheckHalftonePhase::Clone() const {
    auto* clone = new GOVCheckHalftonePhase(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckHalftonePhase::GetName(GString& out) const { GStringTable::GetString(kGOVPhaseName, out); }

void GOVCheckHalftonePhase::GetDescription(GString& out) const { GetName(out); }

// Null without a selection or with one of another class; the forwarding methods then do nothing,
// and FindParameter gives null.
GOVSelectHalftonePhase* GOVCheckHalftonePhase::GetPhaseSelection() const {
    return dynamic_cast<GOVSelectHalftonePhase*>(GetSelection());
}

void GOVCheckHalftonePhase::SaveParameters(GOValueDict& stored) {
    if (GOVSelectHalftonePhase* selection = GetPhaseSelection()) selection->SaveParameters(stored);
}
void GOVCheckHalftonePhase::LoadParameters(const GOValueDict& stored) {
    if (GOVSelectHalftonePhase* selection = GetPhaseSelection()) selection->LoadParameters(stored);
}
// Set, find and replace reach the selection's parameters and not the check's own, so all three
// must keep the same target.
void GOVCheckHalftonePhase::SetParameter(const GBuffer& name, const GValue& value) {
    if (GOVSelectHalftonePhase* selection = GetPhaseSelection()) selection->SetParameter(name, value);
}
GValue* GOVCheckHalftonePhase::FindParameter(const GBuffer& name) {
    GOVSelectHalftonePhase* selection = GetPhaseSelection();
    return selection ? selection->FindParameter(name) : nullptr;
}
void GOVCheckHalftonePhase::ReplaceParameter(const GBuffer& name, const GValue& value) {
    if (GOVSelectHalftonePhase* selection = GetPhaseSelection()) selection->ReplaceParameter(name, value);
}
void GOVCheckHalftonePhase::PublishParameters() {
    if (GOVSelectHalftonePhase* selection = GetPhaseSelection()) selection->PublishParameters();
}
void GOVCheckHalftonePhase::UpdateParameters() {
    if (GOVSelectHalftonePhase* selection = GetPhaseSelection()) selection->UpdateParameters();
}
void GOVCheckHalftonePhase::ApplyParameters() {
    if (GOVSelectHalftonePhase* selection = GetPhaseSelection()) selection->ApplyParameters();
}

void GOVCheckHalftonePhase::SetUpMessages() { SetMessage(kGOVPhaseMessage); }

// Writes one line with the object count, page and box read from the record. Without a current
// interpreter nothing is written, but the result is still worked out: true only if the record's
// word is the warning word.
bool GOVCheckHalftonePhase::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    if (GODBInterpreter* interpreter = GODBInterpreter::Current()) {
        const GOVDocumentSupport::RecordObject object = GOVDocumentSupport::ReadRecordObject(record);
        interpreter->WriteCountedObjectLine(word, GStringTable::GetString(kGOVPhaseLine), object.count, 1, object.page,
                                            object.box, 0);
    }
    return word == GOVDocumentSupport::kWordWarning;
}

// The flag is set whatever LogHit returns.
void GOVCheckHalftonePhase::Hit() {
    LogHit();
    SetFailed();
}

void GOVCheckHalftonePhase::LogElement(GOElement* object) {
    if (object) Hit();
}

// No object comes with this call, so there is nothing to test and each call counts as a hit.
void GOVCheckHalftonePhase::LogDocumentEnd() { Hit(); }
