/*
 * Adds or removes the ASCII encoding of a document's streams by handing the work to a
 * GOVCompressStreams built for the purpose at hand. The purpose comes from the constructor, from
 * stored settings or from the Purpose parameter, and fPurposeMissing records that stored settings
 * lacked it. While that flag is set, IsReady refuses with a message and ChangeEndDocument does
 * nothing.
 */
#include "GOVChangeDocumentEncoding.h"

#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVCompressStreams.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

GOVChangeDocumentEncoding::GOVChangeDocumentEncoding(int32_t purpose) : fPurpose(purpose) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0x2u);
}

void GOVChangeDocumentEncoding::Register() { GOVRegistry::RegisterPrototype(new GOVChangeDocumentEncoding()); }

GOVisitorBase* GOVChangeDocumentEncoding::Clone() const {
    GOVChangeDocumentEncoding* clone = new GOVChangeDocumentEncoding(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeDocumentEncoding::GetName(GString& out) const { GStringTable::GetString(405200, out); }

bool GOVChangeDocumentEncoding::IsReady(GString& message) {
    if (!fPurposeMissing) return true;
    GStringTable::GetString(14710, message);
    return false;
}

void GOVChangeDocumentEncoding::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fPurpose); }

void GOVChangeDocumentEncoding::LoadParameters(const GOValueDict& stored) {
    // Key 1 whatever the stored version.
    fPurposeMissing = !GOVDocumentSupport::LoadLong(stored, 1, fPurpose);
    UpdateParameters();
}

void GOVChangeDocumentEncoding::PublishParameters() { SetParameter(GBuffer("Purpose"), GValue(fPurpose)); }
void GOVChangeDocumentEncoding::UpdateParameters() { ReplaceParameter(GBuffer("Purpose"), GValue(fPurpose)); }

void GOVChangeDocumentEncoding::ApplyParameters() {
    const GValue* value = FindParameter(GBuffer("Purpose"));
    // A parameter that is absent or not an int32 leaves both the purpose and the missing flag as
    // they were.
    if (!value || value->GetType() != GValueTypeOf<int32_t>::kType) return;
    value->GetValue(fPurpose);
    fPurposeMissing = false;
}

void GOVChangeDocumentEncoding::SetUpMessages() {
    if (fPurpose == kApplyASCII) SetMessage(4308431);
    if (fPurpose == kRemoveASCII) SetMessage(4308432);
}

bool GOVChangeDocumentEncoding::WriteRecordReport(XAReportRecordCursor& record) {
    // The purpose in the record takes precedence over the current one; a number other than 111 or
    // 112 writes a line with empty text.
    int32_t purpose = fPurpose;
    record.GetLong(GOVDocumentSupport::kFieldValue1, purpose);
    GString text;
    if (purpose == kApplyASCII) GStringTable::GetString(308431, text);
    if (purpose == kRemoveASCII) GStringTable::GetString(308432, text);
    GOVDocumentSupport::WriteLine(GOVDocumentSupport::kWordFixed, text);
    return true;
}

int32_t GOVChangeDocumentEncoding::ChangeEndDocument(GODocument* document) {
    // The flag is tested here as well as in IsReady, so the refusal does not depend on the caller
    // having asked first.
    if (fPurposeMissing || !document) return 0;
    // Purpose 112 builds the optimiser with four false arguments, 111 with true, true, false,
    // false.
    const bool ascii = fPurpose != kRemoveASCII;
    GOVCompressStreams optimiser(ascii, ascii, false, false);
    // The optimiser is a local helper, so the hit is logged on this fix, and just when the helper
    // returns 3 for a change.
    if (optimiser.ChangeEndDocument(document) != 3) return 0;
    LogHit();
    return 3;
}
