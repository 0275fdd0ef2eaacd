/*
 * Stamps a document with the time of the run when its creation date or modification date is
 * missing. ChangeDocument clears the results of the previous run, takes the time once, tests each
 * date and then logs one hit whose type tells which dates were added. The ids logged there are the
 * ones WriteRecordReport compares with, so the three type constants have to stay in step on both
 * sides. The date text and the two flags remain in the object after the run and are what the
 * getters return.
 */
#include "GOVChangeDocumentDates.h"

#include "GASaveStamp.h"
#include "GBuffer.h"
#include "GDate.h"
#include "GName.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "GrValueString.h"
#include "XAReportRecordCursor.h"

namespace {
constexpr int32_t kGOVChangeDocumentDatesName = 405085;
constexpr int32_t kGOVChangeDocumentDatesMessage = 4309750;
constexpr int32_t kGOVChangeDocumentDatesCreation = 4309412;
constexpr int32_t kGOVChangeDocumentDatesModification = 4309413;
constexpr int32_t kGOVChangeDocumentDatesBoth = 4309414;
constexpr uint32_t kGOVChangeDocumentDatesCategory = 0x120000u;

// Whether the information dictionary or the XMP metadata lacks the date.
bool GOVChangeDocumentDatesMissing(GODocument& document, const GName& key) {
    // Both places are read because one empty text is enough: a date found in the information
    // dictionary alone still counts as missing.
    GString info;
    GString xmp;
    document.GetInfoText(key, info);
    document.GetXMPInfoText(key, xmp);
    return info.IsEmpty() || xmp.IsEmpty();
}
}  // namespace

GOVChangeDocumentDates::GOVChangeDocumentDates() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVChangeDocumentDatesCategory);
}

GOVChangeDocumentDates::GOVChangeDocumentDates(const GOVChangeDocumentDates& other)
    : GOVDefaultChange(other),
      fDate(other.fDate),
      fCreationAdded(other.fCreationAdded),
      fModificationAdded(other.fModificationAdded) {}

void GOVChangeDocumentDates::Register() { GOVRegistry::RegisterPrototype(new GOVChangeDocumentDates()); }

GOVisitorBase* GOVChangeDocumentDates::Clone() const {
    GOVChangeDocumentDates* clone = new GOVChangeDocumentDates(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeDocumentDates::GetName(GString& out) const { GStringTable::GetString(kGOVChangeDocumentDatesName, out); }

void GOVChangeDocumentDates::SetUpMessages() { SetMessage(kGOVChangeDocumentDatesMessage); }

bool GOVChangeDocumentDates::WriteRecordReport(XAReportRecordCursor& record) {
    // Starting from 0, which matches none of the three types, makes a record without a known type
    // produce a line with empty text.
    int32_t type = 0;
    record.GetLong(GOVDocumentSupport::kFieldValue1, type);
    GString text;
    if (type == kGOVChangeDocumentDatesBoth)
        GStringTable::GetString(405088, text);
    else if (type == kGOVChangeDocumentDatesCreation)
        GStringTable::GetString(405086, text);
    else if (type == kGOVChangeDocumentDatesModification)
        GStringTable::GetString(405087, text);
    GOVDocumentSupport::WriteLine(GOVDocumentSupport::kWordFixed, text);
    return true;
}

int32_t GOVChangeDocumentDates::ChangeDocument(GODocument* document) {
    // Cleared before the null test, so that a call without a document does not leave the flags of
    // the previous document behind.
    fCreationAdded = false;
    fModificationAdded = false;
    if (!document) return 0;
    GBuffer now;
    GASaveStampNow().ToPDFString(now);
    // Taken once for both entries; when both dates are missing they get the identical text, and
    // the logged ChangedDate holds for either.
    fDate = GString(now.CString());
    const GName creation("CreationDate");
    const GName modification("ModDate");
    if (GOVChangeDocumentDatesMissing(*document, creation)) {
        document->SetInfoEntry(creation, fDate);
        fCreationAdded = true;
    }
    if (GOVChangeDocumentDatesMissing(*document, modification)) {
        document->SetInfoEntry(modification, fDate);
        fModificationAdded = true;
    }
    if (!fCreationAdded && !fModificationAdded) return 0;
    // At least one flag is set here, so the last branch means the modification date alone.
    // Creation alone gives 4309412, both together give 4309414.
    const int32_t type = fCreationAdded && fModificationAdded ? kGOVChangeDocumentDatesBoth
                         : fCreationAdded                     ? kGOVChangeDocumentDatesCreation
                                                              : kGOVChangeDocumentDatesModification;
    // One hit per document, carrying both values.
    if (LogHitWithTextId(GBuffer("DateType"), type) && UsesVariable(GName("ChangedDate")))
        LogValue(GName("ChangedDate"), GAutoPtr<GrValue>(new GrValueString(fDate)));
    return 3;
}
