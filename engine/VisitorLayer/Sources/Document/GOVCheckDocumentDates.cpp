/*
 * Tests whether a document has both a creation and a modification date and logs one hit that tells
 * which is missing. LogDocument asks IsDateSet once per date, and fReadFrom decides which source
 * is consulted. The outcome stays in fPassed until the next document. The text id logged with the
 * hit is what WriteRecordReport later turns into its line.
 */
#include "GOVCheckDocumentDates.h"

#include "GName.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {
constexpr int32_t kGOVCheckDocumentDatesName = 405080;
constexpr int32_t kGOVCheckDocumentDatesMessage = 4309411;
constexpr int32_t kGOVCheckDocumentDatesCreation = 4309412;
constexpr int32_t kGOVCheckDocumentDatesModification = 4309413;
constexpr int32_t kGOVCheckDocumentDatesBoth = 4309414;
constexpr uint32_t kGOVCheckDocumentDatesCategory = 0x120000u;
}  // namespace

GOVCheckDocumentDates::GOVCheckDocumentDates(int32_t readFrom) : fReadFrom(readFrom) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVCheckDocumentDatesCategory);
    // No selection takes part: LogDocument reaches the verdict by itself.
    SetSelection(nullptr);
}

// fPassed is left out on purpose of the list, so a copy starts with its default of true and not
// with the other check's last verdict.
GOVCheckDocumentDates::GOVCheckDocumentDates(const GOVCheckDocumentDates& other)
    : GOVDefaultCheck(other), GOPDFXSupport::GOPartialPDFXCheck(other), fReadFrom(other.fReadFrom) {}

void GOVCheckDocumentDates::Register() { GOVRegistry::RegisterPrototype(new GOVCheckDocumentDates(0)); }

bool GOVCheckDocumentDates::IsDateSet(GODocument& document, const GName& key, int32_t readFrom) {
    GString text;
    switch (readFrom) {
        case 0:
            return !document.GetInfoEntry(key, text).IsEmpty();
        case 1:
            document.GetXMPInfoText(key, text);
            return !text.IsEmpty();
        case 2:
            document.GetInfoText(key, text);
            return !text.IsEmpty();
        case 3:
            // Sources 3 and 4 are built from 1 and 2. A date found in source 1 alone fails here
            // but passes under 4.
            return IsDateSet(document, key, 1) && IsDateSet(document, key, 2);
        case 4:
            return IsDateSet(document, key, 1) || IsDateSet(document, key, 2);
        default:
            return false;
    }
}

GOVisitorBase* GOVCheckDocumentDates::Clone() const {
    GOVCheckDocumentDates* clone = new GOVCheckDocumentDates(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckDocumentDates::GetName(GString& out) const { GStringTable::GetString(kGOVCheckDocumentDatesName, out); }

void GOVCheckDocumentDates::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fReadFrom);
    // A setting of 0 is marked as version 1, which LoadParameters reads back as 0 without looking
    // at key 1. The other settings need version 2 to survive a reload.
    if (fReadFrom == 0) GOVDocumentSupport::StoreVersion(stored, 1);
}

void GOVCheckDocumentDates::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    // Any version besides 1 and 2 leaves fReadFrom as it was.
    if (version == 1)
        fReadFrom = 0;
    else if (version == 2)
        GOVDocumentSupport::LoadLong(stored, 1, fReadFrom);
    UpdateParameters();
}

void GOVCheckDocumentDates::PublishParameters() { SetParameter(GBuffer("ReadFrom"), GValue(fReadFrom)); }

void GOVCheckDocumentDates::UpdateParameters() { ReplaceParameter(GBuffer("ReadFrom"), GValue(fReadFrom)); }

void GOVCheckDocumentDates::ApplyParameters() { GOVDocumentSupport::ReadParameter(*this, "ReadFrom", fReadFrom); }

void GOVCheckDocumentDates::SetUpMessages() { SetMessage(kGOVCheckDocumentDatesMessage); }

bool GOVCheckDocumentDates::WriteRecordReport(XAReportRecordCursor& record) {
    int32_t type = 0;
    record.GetLong(GOVDocumentSupport::kFieldValue1, type);
    GString text;
    // The recorded value is itself the id of the text to print; 0 means none was recorded and
    // gives an empty line.
    if (type != 0) GStringTable::GetString(type, text);
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(word, text);
    return word == GOVDocumentSupport::kWordWarning;
}

void GOVCheckDocumentDates::LogDocument(GODocument* document) {
    // A null document leaves fPassed at the verdict of the one before.
    if (!document) return;
    const bool creation = IsDateSet(*document, GName("CreationDate"), fReadFrom);
    const bool modification = IsDateSet(*document, GName("ModDate"), fReadFrom);
    fPassed = creation && modification;
    if (fPassed) return;
    // The type names the date that is missing, not the one found: with a creation date but no
    // modification date it is 4309413, and with neither it is 4309414.
    const int32_t type = creation   ? kGOVCheckDocumentDatesModification
                         : modification ? kGOVCheckDocumentDatesCreation
                                        : kGOVCheckDocumentDatesBoth;
    LogHitWithTextId(GBuffer("DateType"), type);
    SetFailed();
}
