/*
 * Records page facts in a report through two inform steps: one writes the page count and the
 * existing pages of a range once per document, the other writes the page boxes and rotation at the
 * start of each page. The range lives in `fPageRange` and is mirrored in the "PageRange"
 * parameter: loading changes the field and then the parameter, applying goes the other way. The
 * facts for the document come from the field, so a changed parameter counts only after
 * ApplyParameters. WriteRecordReport later turns a stored record back into report lines.
 */
#include "GOVInformPages.h"

#include "GBuffer.h"
#include "GException.h"
#include "GName.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GrValueNumber.h"
#include "GrValueRect.h"
#include "GrValueString.h"
#include "GrValueWithUnit.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVInformPagesName = 410555;
constexpr int32_t kGOVInformPagesMessage = 4309912;
constexpr int32_t kGOVInformPageBoxesName = 433190;
constexpr int32_t kGOVInformPageBoxesMessage = 4309915;
constexpr int32_t kGOVInformPagesLabelCount = 302010;
constexpr int32_t kGOVInformPagesLabelRange = 302011;
constexpr int32_t kGOVInformPagesKeyFirst = 1;
constexpr int32_t kGOVInformPagesKeyLast = 2;
constexpr int32_t kGOVInformPagesKeyRange = 3;
// Pages are visited; their contents are not parsed.
constexpr int32_t kGOVInformPagesDocumentKind = 2;

const char* const kGOVInformPagesParameter = "PageRange";

// Ranges hold 0-based indexes, so the value 1 makes the prototype's range the second page.
void GOVInformPagesRegister() {
    GRangeSet second;
    second.AddValue(1);
    GOVRegistry::RegisterPrototype(new GOVInformPages(second));
    GOVRegistry::RegisterPrototype(new GOVInformPageBoxes());
}

// The boxes in the order of the message, with their keys.
struct GOVInformPageBox {
    int32_t type;
    const char* key;
};
// InformBeginPage names these entries one by one and loops to a fixed 5, so a box added or removed
// here needs both changed as well.
const GOVInformPageBox kGOVInformPageBoxes[] = {{GOPage::kArtBox, "ArtBox"},
                                                {GOPage::kBleedBox, "BleedBox"},
                                                {GOPage::kCropBox, "CropBox"},
                                                {GOPage::kMediaBox, "MediaBox"},
                                                {GOPage::kTrimBox, "TrimBox"}};

}  // namespace

// `fPageRange` is set in the initialiser list, before PublishParameters reads it. Called from a
// constructor, PublishParameters is this class's own version, even for a derived class.
GOVInformPages::GOVInformPages(const GRangeSet& pageRange) : fPageRange(pageRange) {
    GetStrategy().AddTypes(GOTypeSet(kGOVInformPagesDocumentKind));
    SetIdentityNumber(kIdentity);
    PublishParameters();
}

// Publishes again from the copied field, so that the parameter of a clone shows the clone's own
// range.
GOVInformPages::GOVInformPages(const GOVInformPages& other) : GOVDefaultInform(other), fPageRange(other.fPageRange) {
    PublishParameters();
}

void GOVInformPages::GetName(GString& out) const { GStringTable::GetString(kGOVInformPagesName, out); }

void GOVInformPages::SaveParameters(GOValueDict& stored) {
    stored.PutRange(kGOVInformPagesKeyRange, fPageRange);
    int32_t start = 0, length = 0;
    if (fPageRange.GetRange(0, start, length)) {
        stored.PutLong(kGOVInformPagesKeyFirst, start);
        // The last index is inclusive: start 2 and length 5 give 6. Subtracting 1 before adding
        // matters for very long intervals: start 1 and length 2147483647 give 2147483647, while
        // start + length would overflow.
        stored.PutLong(kGOVInformPagesKeyLast, length > 0 ? start + (length - 1) : start);
    }
    // Keys 1 and 2 describe a single bounded interval completely, so only then is version 1
    // claimed. For 0-2 and 5-6 they hold just 0 and 2, and a version 1 reader would lose the
    // second interval.
    if (fPageRange.RangeCount() == 1 && !fPageRange.IsAll()) {
        GTable<int32_t> versions;
        versions.Append(1);
        stored.PutLongTable(kKeyVersions, versions);
    }
}

void GOVInformPages::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    // Nothing is taken from a newer stored form.
    if (version < 0) return;
    // Cleared before reading, so a version 2 form without a readable key 3 ends with an empty
    // range and not with the earlier one.
    fPageRange.Clear();
    if (version > 1) {
        GRangeSet range;
        if (stored.GetRange(kGOVInformPagesKeyRange, range)) fPageRange = range;
    } else {
        // With both keys missing this gives 0 to 0, the first page alone.
        int32_t first = 0, last = 0;
        if (!stored.GetLong(kGOVInformPagesKeyFirst, first)) first = 0;
        if (!stored.GetLong(kGOVInformPagesKeyLast, last)) last = 0;
        fPageRange.AddRange(first, last);
    }
    UpdateParameters();
}

void GOVInformPages::PublishParameters() { SetParameter(GBuffer(kGOVInformPagesParameter), GValue(fPageRange)); }

void GOVInformPages::UpdateParameters() { ReplaceParameter(GBuffer(kGOVInformPagesParameter), GValue(fPageRange)); }

void GOVInformPages::ApplyParameters() {
    // PeekValue is tested for null, so a parameter that holds no range leaves `fPageRange` as it
    // is.
    if (GValue* value = FindParameter(GBuffer(kGOVInformPagesParameter)))
        if (const GRangeSet* range = value->PeekValue<GRangeSet>()) fPageRange = *range;
}

void GOVInformPages::SetUpMessages() { SetMessageID(kGOVInformPagesMessage); }

void GOVInformPages::InformDocument(GODocument* document) {
    if (!BeginFacts()) return;
    int32_t count = document->GetPageCount();
    // The count comes from the page tree's own counts, which a damaged file
    // can overstate (a one-page file claiming billions); asking for the last
    // page makes the document count the pages it really holds when there is
    // no such page.
    if (count > 0) {
        try {
            // Called only for its effect on the count; the page itself is not used. An exception
            // other than GException passes on to the caller.
            document->GetPage(count - 1);
        } catch (const GException&) {
            count = document->GetPageCount();
        }
    }
    static const GName numberOfPages("NumberOfPages");
    static const GName pageRange("PageRange");
    LogFact(numberOfPages, [&] { return new GrValueNumber(count); });
    // With 7 pages and the range 2,5-9, the existing indexes are 0-6, the intersection is 2,5-6
    // and the text is "3,6-7". A document without pages, or a range wholly past its end, gives the
    // empty text.
    LogFact(pageRange, [&] {
        GRangeSet existing, pages;
        if (count > 0) existing.AddRange(0, count - 1);
        fPageRange.Intersect(existing, pages);
        // Shown as page numbers, which count from 1.
        GString text;
        if (pages.RangeCount() > 0) pages.Format(text, 1, GString(","), GString("-"));
        return new GrValueString(text);
    });
}

// Returns true even without an interpreter, when nothing is written. A record without a count is
// reported with 0.
bool GOVInformPages::WriteRecordReport(XAReportRecordCursor& record) {
    GODBInterpreter* interpreter = GODBInterpreter::Current();
    if (!interpreter) return true;
    int32_t count = 0;
    record.GetLong(kFieldCount, count);
    interpreter->AddNumberFact(GStringTable::GetString(kGOVInformPagesLabelCount), count);
    GRangeSet pages;
    // The first and last page are used only when the range cannot be read, and only if both are
    // there; otherwise the line is written with no pages. The Clear drops whatever a failed read
    // may have left.
    if (!record.GetPageRanges(kFieldPages, pages)) {
        pages.Clear();
        int32_t first = 0, last = 0;
        if (record.GetLong(kFieldFirstPage, first) && record.GetLong(kFieldLastPage, last)) pages.AddRange(first, last);
    }
    interpreter->AddPageRanges(GStringTable::GetString(kGOVInformPagesLabelRange), pages);
    return true;
}

GOVRegistrationBlock* GOVInformPages::MakeRegistration() {
    return new GOVRegistrationBlock(GOVInformPagesRegister, nullptr);
}

GOVInformPageBoxes::GOVInformPageBoxes() {
    GetStrategy().AddTypes(GOTypeSet(kGOVInformPagesDocumentKind));
    SetIdentityNumber(kIdentity);
}

void GOVInformPageBoxes::GetName(GString& out) const { GStringTable::GetString(kGOVInformPageBoxesName, out); }

void GOVInformPageBoxes::SetUpMessages() { SetMessageID(kGOVInformPageBoxesMessage); }

void GOVInformPageBoxes::InformBeginPage(GOPage* page) {
    if (!BeginFacts()) return;
    static const GName keys[] = {GName(kGOVInformPageBoxes[0].key), GName(kGOVInformPageBoxes[1].key),
                                 GName(kGOVInformPageBoxes[2].key), GName(kGOVInformPageBoxes[3].key),
                                 GName(kGOVInformPageBoxes[4].key)};
    for (int32_t i = 0; i < 5; ++i) {
        const GOVInformPageBox& box = kGOVInformPageBoxes[i];
        // The return type is spelled out because the two branches return pointers to different
        // classes, from which the compiler could not deduce one type.
        LogFact(keys[i], [&]() -> GrValue* {
            if (!page->HasBox(box.type)) return new GrValueString();
            return new GrValueWithUnit(true, new GrValueRect(page->GetBox(box.type, false)));
        });
    }
    static const GName rotate("Rotate");
    LogFact(rotate, [&] { return new GrValueNumber(page->GetRotate()); });
}
