/*
 * Logs a hit for each unknown object that the walk reports and turns stored records of such hits
 * back into report lines. LogUnknownObject does the first and also marks the check failed.
 * WriteRecordReport does the second from the record alone, using its level and page ranges, with
 * PageListText to write the pages.
 */
#include "GOVCheckUnknown.h"

#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectType.h"
#include "GRangeSet.h"
#include "GString.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVCheckUnknownName = 492885;
constexpr int32_t kGOVCheckUnknownMessage = 4308526;
constexpr int32_t kGOVCheckUnknownLine = 308526;
constexpr int32_t kGOVCheckUnknownKind = 57;
constexpr int32_t kGOVCheckUnknownErrorLevel = 14;

}  // namespace

GOVCheckUnknown::GOVCheckUnknown() {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(201453696u);
    SetSelection(new GOVSelectType(GOTypeSet(kGOVCheckUnknownKind)));
}

GOVCheckUnknown::GOVCheckUnknown(const GOVCheckUnknown& other)
    : GOVDefaultCheck(other), GOPDFXSupport::GOPartialPDFXCheck(other) {}

void GOVCheckUnknown::Register() { GOVRegistry::RegisterPrototype(new GOVCheckUnknown()); }

GOVisitorBase* GOVCheckUnknown::Clone() const { return new GOVCheckUnknown(*this); }

void GOVCheckUnknown::GetName(GString& out) const { GStringTable::GetString(kGOVCheckUnknownName, out); }

void GOVCheckUnknown::SetUpMessages() { SetMessage(kGOVCheckUnknownMessage); }

void GOVCheckUnknown::LogUnknownObject(GOUnknownObject*) {
    LogHit();
    SetFailed();
}

// An empty set gives an empty text and is not formatted at all.
GString GOVCheckUnknown::PageListText(const GRangeSet& pages) {
    GString text;
    if (pages.RangeCount() > 0) pages.Format(text, 1, GString(","), GString("-"));
    return text;
}

bool GOVCheckUnknown::WriteRecordReport(XAReportRecordCursor& record) {
    int32_t level = 0;
    record.GetLong(GOVDocumentSupport::kFieldLevel, level);
    // Only this one level is worded as an error; any other is written as a warning.
    const bool error = level == kGOVCheckUnknownErrorLevel;
    GRangeSet pages;
    // When the pages cannot be read the line is still written, with an empty page list.
    if (!record.GetPageRanges(kFieldPages, pages)) pages.Clear();
    GOVDocumentSupport::WriteLine(error ? GOVDocumentSupport::kWordError : GOVDocumentSupport::kWordWarning,
                                  GOVDocumentSupport::FormatText(kGOVCheckUnknownLine, PageListText(pages)));
    // True for a warning, false for an error.
    return !error;
}
