/*
 * Gives overprinting elements the overprint mode held in fState. The field is mirrored in the
 * "State" parameter: the constructor, Clone and LoadParameters write it there, and ApplyParameters
 * reads it back. ChangeElement does the work and logs a hit, SetUpMessages attaches the required
 * mode to the message, and WriteRecordReport turns a stored record into a log entry.
 */
#include "GOVChangeOPM.h"

#include "GODBInterpreter.h"
#include "GOElement.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {
constexpr int32_t kGOVChangeOPMName = 492950;
constexpr int32_t kGOVChangeOPMDescription = 492951;
constexpr int32_t kGOVChangeOPMMessage = 4308533;
constexpr int32_t kGOVChangeOPMReport = 308533;
constexpr int32_t kGOVChangeOPMStateField = 16;
constexpr uint32_t kGOVChangeOPMCategory = 0x1F000u;
constexpr int32_t kGOVChangeOPMEveryContent = 85;
}  // namespace

GOVChangeOPM::GOVChangeOPM(int32_t state) : fState(state) {
    GetStrategy().AddTypes(GOTypeSet(kGOVChangeOPMEveryContent));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVChangeOPMCategory);
}

void GOVChangeOPM::Register() { GOVRegistry::RegisterPrototype(new GOVChangeOPM(0)); }

GOVisitorBase* GOVChangeOPM::Clone() const {
    GOVChangeOPM* clone = new GOVChangeOPM(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeOPM::GetName(GString& out) const { GStringTable::GetString(kGOVChangeOPMName, out); }

void GOVChangeOPM::GetDescription(GString& out) const {
    GStringTable::GetString(kGOVChangeOPMDescription, out);
    out.Substitute(GString(fState));
}

void GOVChangeOPM::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fState); }

void GOVChangeOPM::LoadParameters(const GOValueDict& stored) {
    int32_t value = 0;
    // A store without the key keeps the present mode.
    if (stored.GetLong(1, value)) fState = value;
    UpdateParameters();
}

void GOVChangeOPM::PublishParameters() { SetParameter(GBuffer("State"), GValue(fState)); }
void GOVChangeOPM::UpdateParameters() { ReplaceParameter(GBuffer("State"), GValue(fState)); }
void GOVChangeOPM::ApplyParameters() { GOVDocumentSupport::ReadParameter(*this, "State", fState); }

void GOVChangeOPM::SetUpMessages() {
    SetMessage(kGOVChangeOPMMessage);
    SetRecordNumber(GBuffer("RequiredOPMState"), fState);
}

bool GOVChangeOPM::WriteRecordReport(XAReportRecordCursor& record) {
    GODBInterpreter* interpreter = GODBInterpreter::Current();
    // With no interpreter there is nowhere to log, and the record counts as handled.
    if (!interpreter) return true;
    const GOVDocumentSupport::RecordObject object = GOVDocumentSupport::ReadRecordObject(record);
    // Preset from the setting, so there is a mode to report if the record holds none.
    int32_t state = fState;
    record.GetLong(kGOVChangeOPMStateField, state);
    interpreter->LogObjectMessageWithNumber(GODBInterpreter::kSeverityFixed, kGOVChangeOPMReport, state, object.count, 1,
                                            object.page, object.box, 0);
    return true;
}

int32_t GOVChangeOPM::ChangeElement(GOElement* element) {
    // One overprinting side is enough, because the mode belongs to the whole element and not to a
    // side.
    if (!element || (!element->GetStrokeOverprint() && !element->GetFillOverprint())) return 0;
    // With fState 1, an element in mode 0 is set and returns 3; visited again, it returns 0 and
    // logs nothing.
    if (element->GetOverprintMode() == fState) return 0;
    element->SetOverprintMode(fState);
    LogHit();
    return 3;
}
