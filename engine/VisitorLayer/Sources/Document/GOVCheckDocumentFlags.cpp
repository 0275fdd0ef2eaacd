/*
 * Serves two document flags with one check class, told apart only by the identity number. The
 * constructor turns the flag argument into an identity, and the name, messages and selection are
 * later chosen from that identity, so the flag itself is not stored. The wanted state is handed to
 * a selection object when that is built, so each path that changes it calls MakeSelection
 * afterwards.
 */
#include "GOVCheckDocumentFlags.h"

#include "GOTypeSet.h"
#include "GOVDocumentSelections.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

GOVCheckDocumentFlags::GOVCheckDocumentFlags(int32_t flag, bool state) : fState(state) {
    GetStrategy().AddTypes(GOTypeSet(2));
    // The identity has to be set before MakeSelection runs, because that method reads it back to
    // decide which flag to select by.
    if (flag == 1) SetIdentityNumber(kRepairIdentity);
    if (flag == 2) SetIdentityNumber(kWebViewIdentity);
    PublishParameters();
    SetCertifyCategory(0);
    MakeSelection();
}

void GOVCheckDocumentFlags::Register() {
    GOVRegistry::RegisterPrototype(new GOVCheckDocumentFlags(1, false));
    GOVRegistry::RegisterPrototype(new GOVCheckDocumentFlags(2, true));
}

void GOVCheckDocumentFlags::MakeSelection() {
    if (GetIdentityCode() == kRepairIdentity) SetSelection(new GOVSelectDocumentFlags(1, fState));
    if (GetIdentityCode() == kWebViewIdentity) SetSelection(new GOVSelectDocumentFlags(2, fState));
}

GOVisitorBase* GOVCheckDocumentFlags::Clone() const {
    GOVCheckDocumentFlags* clone = new GOVCheckDocumentFlags(*this);
    // The parameters are published again on the copy, from its own fState.
    clone->PublishParameters();
    return clone;
}

void GOVCheckDocumentFlags::GetName(GString& out) const {
    const bool repair = GetIdentityCode() == kRepairIdentity;
    GStringTable::GetString(repair ? (fState ? 410420 : 410423) : (fState ? 410421 : 410424), out);
}

void GOVCheckDocumentFlags::SaveParameters(GOValueDict& stored) {
    stored.PutBool(1, fState);
    GOVDocumentSupport::StoreVersion(stored, 2);
}

void GOVCheckDocumentFlags::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    // With any other stored version fState keeps its present value, which is then republished and
    // used for the selection below.
    if (version == 1 || version == 2) GOVDocumentSupport::LoadBool(stored, 1, fState);
    UpdateParameters();
    MakeSelection();
}

void GOVCheckDocumentFlags::PublishParameters() { SetParameter(GBuffer("State"), GValue(fState)); }
void GOVCheckDocumentFlags::UpdateParameters() { ReplaceParameter(GBuffer("State"), GValue(fState)); }
void GOVCheckDocumentFlags::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "State", fState);
    MakeSelection();
}

void GOVCheckDocumentFlags::SetUpMessages() {
    const bool repair = GetIdentityCode() == kRepairIdentity;
    SetMessage(repair ? (fState ? 4301015 : 4310000) : (fState ? 4301014 : 4310001));
}

bool GOVCheckDocumentFlags::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t severity = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(
        severity, GOVDocumentSupport::FormatText(GetIdentityCode() == kRepairIdentity ? 301015 : 301014));
    // True only for the warning severity; other severities still get their line written.
    return severity == GOVDocumentSupport::kWordWarning;
}
