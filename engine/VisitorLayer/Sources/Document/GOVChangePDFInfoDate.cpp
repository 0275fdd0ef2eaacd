/*
 * Repairs the CreationDate and ModDate entries of a document when their year has the five-digit
 * fault. ChangeDocument passes each entry through RepairDate, keeps the found and repaired texts
 * in members, writes back the repaired ones and logs a single hit for both. WriteRecordReport
 * works from the two flags in the stored record and not from these members.
 */
#include "GOVChangePDFInfoDate.h"

#include "GBuffer.h"
#include "GDate.h"
#include "GName.h"
#include "GUTF8Encoding.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "GrValueString.h"
#include "XAReportRecordCursor.h"

namespace {
constexpr int32_t kGOVChangePDFInfoDateName = 400439;
constexpr int32_t kGOVChangePDFInfoDateMessage = 4301009;
constexpr int32_t kGOVChangePDFInfoDateCreationWord = 4309447;
constexpr int32_t kGOVChangePDFInfoDateModificationWord = 4309448;
constexpr int32_t kGOVChangePDFInfoDateReportCreation = 301009;
constexpr int32_t kGOVChangePDFInfoDateReportModification = 301010;
constexpr uint32_t kGOVChangePDFInfoDateCategory = 0x120000u;

// Whether the date text carries a time zone ("+", "-" or "Z" after the
// year's digits), as the date parser finds it.
bool GOVChangePDFInfoDateHasZone(const GBuffer& text) {
    const char* p = text.CString();
    int32_t n = text.Length();
    // The optional "D:" is skipped so that the index below counts from the first digit of the
    // year.
    if (n >= 2 && p[0] == 'D' && p[1] == ':') {
        p += 2;
        n -= 2;
    }
    // The first sign or "Z" decides, and it is a zone only from index 4 on. In
    // "D:191000101120000+01'00'" the plus stands at index 15, so there is a zone. In "19-01" the
    // dash stands at index 2 and the answer is false.
    for (int32_t i = 0; i < n; ++i)
        if (p[i] == '+' || p[i] == '-' || p[i] == 'Z') return i >= 4;
    return false;
}

// Reads one date entry and repairs it when it has the year fault.
bool GOVChangePDFInfoDateRepairEntry(GODocument& document, const char* key, GString& found, GString& repaired) {
    // Both texts are cleared first, so values from an earlier document cannot survive when this
    // one lacks the entry. The found text is kept even if it needs no repair.
    found = GString();
    repaired = GString();
    document.GetInfoEntry(GName(key), found);
    return !found.IsEmpty() && GOVChangePDFInfoDate::RepairDate(found, repaired);
}
}  // namespace

GOVChangePDFInfoDate::GOVChangePDFInfoDate() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVChangePDFInfoDateCategory);
}

GOVChangePDFInfoDate::GOVChangePDFInfoDate(const GOVChangePDFInfoDate& other)
    : GOVDefaultChange(other),
      fFoundCreation(other.fFoundCreation),
      fRepairedCreation(other.fRepairedCreation),
      fCreationRepaired(other.fCreationRepaired),
      fFoundModification(other.fFoundModification),
      fRepairedModification(other.fRepairedModification),
      fModificationRepaired(other.fModificationRepaired) {}

void GOVChangePDFInfoDate::Register() { GOVRegistry::RegisterPrototype(new GOVChangePDFInfoDate()); }

bool GOVChangePDFInfoDate::RepairDate(const GString& text, GString& out) {
    const GBuffer bytes = text.Converted(GUTF8Encoding::Instance());
    // Parsed at a zero offset, the fields are the clock time of the text.
    GDate date;
    // Only the result 2 leads to a rewrite. Sound dates and unreadable texts both leave here,
    // before out is assigned.
    if (date.ParsePDFDate(bytes) != 2) return false;
    // The date is rebuilt from the same clock fields with the local offset added, not converted. A
    // text with the time 12:00 and no zone, on a machine one hour ahead, stays 12:00 and gains an
    // offset of plus one hour.
    if (!GOVChangePDFInfoDateHasZone(bytes)) {
        int32_t sign = 1;
        int32_t hours = 0;
        int32_t minutes = 0;
        GDate::LocalOffset(sign, hours, minutes);
        date = GDate(date.Day(), date.Month(), date.Year(), date.Hour(), date.Minute(), date.Second(), sign, hours,
                     minutes);
    }
    GBuffer written;
    date.ToPDFString(written);
    out = GString(written.CString());
    return true;
}

GOVisitorBase* GOVChangePDFInfoDate::Clone() const {
    GOVChangePDFInfoDate* clone = new GOVChangePDFInfoDate(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangePDFInfoDate::GetName(GString& out) const { GStringTable::GetString(kGOVChangePDFInfoDateName, out); }

void GOVChangePDFInfoDate::SetUpMessages() {
    SetMessage(kGOVChangePDFInfoDateMessage);
    SetRecordText(GBuffer("RequiredCreationDate"), fRepairedCreation);
    SetRecordText(GBuffer("RequiredModificationDate"), fRepairedModification);
}

bool GOVChangePDFInfoDate::WriteRecordReport(XAReportRecordCursor& record) {
    // Both flags start false, so a field that GetBool does not fill prints no line. A record can
    // give no line, one or two.
    bool creation = false;
    bool modification = false;
    record.GetBool(GOVDocumentSupport::kFieldValue1, creation);
    record.GetBool(GOVDocumentSupport::kFieldValue2, modification);
    if (creation)
        GOVDocumentSupport::WriteLine(GOVDocumentSupport::kWordFixed,
                                      GOVDocumentSupport::FormatText(kGOVChangePDFInfoDateReportCreation));
    if (modification)
        GOVDocumentSupport::WriteLine(GOVDocumentSupport::kWordFixed,
                                      GOVDocumentSupport::FormatText(kGOVChangePDFInfoDateReportModification));
    return true;
}

int32_t GOVChangePDFInfoDate::ChangeDocument(GODocument* document) {
    // The flags are reset before the null check, so a call without a document does not leave the
    // previous document's outcome behind.
    fCreationRepaired = false;
    fModificationRepaired = false;
    if (!document) return 0;
    // Both entries are read and judged before either is written, so both decisions rest on the
    // document as it was found.
    fCreationRepaired = GOVChangePDFInfoDateRepairEntry(*document, "CreationDate", fFoundCreation, fRepairedCreation);
    fModificationRepaired =
        GOVChangePDFInfoDateRepairEntry(*document, "ModDate", fFoundModification, fRepairedModification);
    if (!fCreationRepaired && !fModificationRepaired) return 0;
    GTable<int32_t> types;
    // The list holds one text number for each repaired entry. If both were repaired, the
    // modification word 4309448 comes before the creation word 4309447.
    if (fCreationRepaired && fModificationRepaired) {
        document->SetInfoEntry(GName("CreationDate"), fRepairedCreation);
        document->SetInfoEntry(GName("ModDate"), fRepairedModification);
        types.Append(kGOVChangePDFInfoDateModificationWord);
        types.Append(kGOVChangePDFInfoDateCreationWord);
    } else if (fCreationRepaired) {
        document->SetInfoEntry(GName("CreationDate"), fRepairedCreation);
        types.Append(kGOVChangePDFInfoDateCreationWord);
    } else {
        document->SetInfoEntry(GName("ModDate"), fRepairedModification);
        types.Append(kGOVChangePDFInfoDateModificationWord);
    }
    // One hit per document with the dates found and what they were.
    if (LogHitWithTextIdList(GBuffer("DateType"), types)) {
        // The old texts are logged only for repaired entries, and only if LogHitWithTextIdList
        // returned true.
        if (fCreationRepaired)
            LogValue(GName("ActualCreationDate"), GAutoPtr<GrValue>(new GrValueString(fFoundCreation)));
        if (fModificationRepaired)
            LogValue(GName("ActualModificationDate"), GAutoPtr<GrValue>(new GrValueString(fFoundModification)));
    }
    // The result does not depend on the logging, since the entries have already been rewritten by
    // now.
    return 3;
}
