/*
 * Sets up a check on a document's binding and leaves the matching to a GOVSelectByBinding object.
 * fBinding is the one setting, and the published parameter, the selection, the description and the
 * record value are derived from it. Code that changes fBinding therefore has to call MakeSelection
 * again, as LoadParameters and ApplyParameters do.
 */
#include "GOVCheckBinding.h"

#include "GOTypeSet.h"
#include "GOVDocumentSelections.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {
constexpr uint32_t kGOVCheckBindingCategory = 0xe3fe0000u;
}  // namespace

GOVCheckBinding::GOVCheckBinding(int32_t binding) : fBinding(binding) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVCheckBindingCategory);
    MakeSelection();
}

void GOVCheckBinding::Register() { GOVRegistry::RegisterPrototype(new GOVCheckBinding(1)); }

// The selection receives the value at this moment and is not told of later changes to fBinding.
void GOVCheckBinding::MakeSelection() { SetSelection(new GOVSelectByBinding(fBinding)); }

GOVisitorBase* GOVCheckBinding::Clone() const {
    GOVCheckBinding* clone = new GOVCheckBinding(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckBinding::GetName(GString& out) const { GStringTable::GetString(405100, out); }

void GOVCheckBinding::GetDescription(GString& out) const {
    out = GOVDocumentSupport::FormatText(405101, GStringTable::GetString(fBinding == 2 ? 405093 : 405092));
}

// Narrows the setting to the two stored values: 2 stays 2, and anything else, such as 0 or 3, is
// written as 1.
void GOVCheckBinding::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fBinding == 2 ? 2 : 1); }

void GOVCheckBinding::LoadParameters(const GOValueDict& stored) {
    // Starting from 0 means that a load which sets nothing ends up as 1 below.
    int32_t value = 0;
    GOVDocumentSupport::LoadLong(stored, 1, value);
    fBinding = value == 2 ? 2 : 1;
    UpdateParameters();
    MakeSelection();
}

void GOVCheckBinding::PublishParameters() { SetParameter(GBuffer("Binding"), GValue(fBinding)); }
void GOVCheckBinding::UpdateParameters() { ReplaceParameter(GBuffer("Binding"), GValue(fBinding)); }
void GOVCheckBinding::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "Binding", fBinding);
    MakeSelection();
}

void GOVCheckBinding::SetUpMessages() {
    SetMessage(4309408);
    SetRecordValue(GBuffer("DocumentBinding"), fBinding == 2 ? 4300531 : 4300530);
}

bool GOVCheckBinding::WriteRecordReport(XAReportRecordCursor& record) {
    int32_t binding = 0;
    record.GetLong(GOVDocumentSupport::kFieldOldValue1, binding);
    GString word;
    // A recorded value other than 1 or 2 leaves the word empty, and the line is still written.
    if (binding == 1 || binding == 2) word = GStringTable::GetString(binding == 2 ? 405093 : 405092);
    const int32_t severity = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(severity, GOVDocumentSupport::FormatText(405103, word));
    return severity == GOVDocumentSupport::kWordWarning;
}
