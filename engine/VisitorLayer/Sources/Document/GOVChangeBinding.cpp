/*
 * Sets the binding of a document from one value, fBinding, where 2 is one side and any other
 * number is treated as 1. The same value feeds the description, the message, the stored settings
 * and the Binding parameter, so a change to it must be followed by UpdateParameters, as in
 * LoadParameters. ChangeDocument does the work, and logs a hit and returns 3 when SetBinding
 * succeeds.
 */
#include "GOVChangeBinding.h"

#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {
constexpr uint32_t kGOVChangeBindingCategory = 0xe3fe0000u;
}  // namespace

GOVChangeBinding::GOVChangeBinding(int32_t binding) : fBinding(binding) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVChangeBindingCategory);
}

void GOVChangeBinding::Register() { GOVRegistry::RegisterPrototype(new GOVChangeBinding(1)); }

GOVisitorBase* GOVChangeBinding::Clone() const {
    GOVChangeBinding* clone = new GOVChangeBinding(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeBinding::GetName(GString& out) const { GStringTable::GetString(472150, out); }

void GOVChangeBinding::GetDescription(GString& out) const {
    out = GOVDocumentSupport::FormatText(472151, GStringTable::GetString(fBinding == 2 ? 472156 : 472155));
}

void GOVChangeBinding::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fBinding == 2 ? 1 : 0); }

void GOVChangeBinding::LoadParameters(const GOValueDict& stored) {
    int32_t value = 0;
    GOVDocumentSupport::LoadLong(stored, 1, value);
    // Stored numbers are one lower than fBinding: 0 gives 1 and 1 gives 2. As value starts at 0, a
    // load that writes nothing ends as 1, while any other nonzero number becomes 2.
    fBinding = value == 0 ? 1 : 2;
    UpdateParameters();
}

void GOVChangeBinding::PublishParameters() { SetParameter(GBuffer("Binding"), GValue(fBinding)); }
void GOVChangeBinding::UpdateParameters() { ReplaceParameter(GBuffer("Binding"), GValue(fBinding)); }
void GOVChangeBinding::ApplyParameters() { GOVDocumentSupport::ReadParameter(*this, "Binding", fBinding); }

void GOVChangeBinding::SetUpMessages() {
    SetMessage(4308150);
    SetRecordValue(GBuffer("Binding"), fBinding == 2 ? 4309410 : 4309409);
}

bool GOVChangeBinding::WriteRecordReport(XAReportRecordCursor& record) {
    // The setting of this fix is the fallback; a number read from the record replaces it, so the
    // line can differ from the current setting.
    int32_t binding = fBinding;
    record.GetLong(GOVDocumentSupport::kFieldValue1, binding);
    GOVDocumentSupport::WriteLine(GOVDocumentSupport::kWordFixed,
                                  GOVDocumentSupport::FormatText(308150, GStringTable::GetString(binding == 2 ? 472156 : 472155)));
    return true;
}

int32_t GOVChangeBinding::ChangeDocument(GODocument* document) {
    if (!document || !document->SetBinding(fBinding == 2 ? 2 : 1)) return 0;
    LogHit();
    return 3;
}
