/*
 * Reports a page once its end is reached, on the verdict of a GOVSelectEmptyPageObj. Install
 * builds that selection from fIgnore and fBox, so it must run again after either field changes, as
 * it does on load and on apply. fIgnore also decides which message is set up and whether a hit
 * carries the name of the box, and these two choices have to agree.
 */
#include "GOVCheckEmptyPages.h"

#include "GBuffer.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVPageGeometryVisitors.h"
#include "GOVRegistry.h"
#include "GOVSelectEmptyPageObj.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVEmptyPagesName = 410496;
constexpr int32_t kGOVEmptyPagesDescription = 410497;
constexpr int32_t kGOVEmptyPagesMessage = 4301021;
constexpr int32_t kGOVEmptyPagesInsideMessage = 4301128;
constexpr int32_t kGOVEmptyPagesLine = 301021;

// Codes outside 1 to 5 fall back to the media box. The selection and the published parameter both
// use this result, while fBox can still hold the raw code, which is what gets stored.
GOPage::PageBoxType GOVEmptyPagesBox(int32_t box) {
    return box >= 1 && box <= 5 ? static_cast<GOPage::PageBoxType>(box) : GOPage::kMediaBox;
}

}  // namespace

GOVCheckEmptyPages::GOVCheckEmptyPages(int32_t ignoreObjectsOutsidePageBox, int32_t box)
    : fIgnore(ignoreObjectsOutsidePageBox != 0), fBox(box) {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    Install();
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(127008);
    PublishParameters();
}

GOVCheckEmptyPages::GOVCheckEmptyPages(const GOVCheckEmptyPages& other)
    : GOVDefaultCheck(other), fIgnore(other.fIgnore), fBox(other.fBox) {
    PublishParameters();
}

void GOVCheckEmptyPages::Register() { GOVRegistry::RegisterPrototype(new GOVCheckEmptyPages(0, 1)); }

void GOVCheckEmptyPages::Install() { SetSelection(new GOVSelectEmptyPageObj(fIgnore, GOVEmptyPagesBox(fBox))); }

void GOVCheckEmptyPages::GetName(GString& out) const { GStringTable::GetString(kGOVEmptyPagesName, out); }

void GOVCheckEmptyPages::GetDescription(GString& out) const {
    GStringTable::GetString(kGOVEmptyPagesDescription, out);
}

void GOVCheckEmptyPages::SaveParameters(GOValueDict& stored) {
    stored.PutBool(1, fIgnore);
    stored.PutLong(2, fBox);
}

void GOVCheckEmptyPages::LoadParameters(const GOValueDict& stored) {
    bool ignore = false;
    int32_t box = 1;
    // The values read here are thrown away; only the presence of the keys matters. With key 1
    // missing, the second read is skipped and the result is already false.
    const bool both = stored.GetBool(1, ignore) && stored.GetLong(2, box);
    // A dictionary of another version holding only key 1 goes to the defaults, and its flag is not
    // used. With version 2 the same dictionary has its flag read.
    if (GetStoredVersion(stored) == 2 || both) {
        // The fields are reset first, so that settings held before the load do not survive in
        // place of a missing key.
        fIgnore = false;
        fBox = 1;
        GOVDocumentSupport::TakeBool(stored, 1, fIgnore);
        GOVDocumentSupport::TakeLong(stored, 2, fBox);
    } else {
        fIgnore = false;
        fBox = 1;
    }
    Install();
    UpdateParameters();
}

void GOVCheckEmptyPages::PublishParameters() {
    SetParameter(GBuffer("IgnoreObjectsOutsidePageBox"), GValue(fIgnore));
    SetParameter(GBuffer("PageBox"), GValue(GOVEmptyPagesBox(fBox)));
}

void GOVCheckEmptyPages::UpdateParameters() {
    ReplaceParameter(GBuffer("IgnoreObjectsOutsidePageBox"), GValue(fIgnore));
    ReplaceParameter(GBuffer("PageBox"), GValue(GOVEmptyPagesBox(fBox)));
}

void GOVCheckEmptyPages::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "IgnoreObjectsOutsidePageBox", fIgnore);
    // The parameter is published as a PageBoxType, so it is read back through a variable of that
    // type. An fBox outside 1 to 5 is replaced by the media box on this path.
    GOPage::PageBoxType box = GOVEmptyPagesBox(fBox);
    GOVDocumentSupport::ReadParameter(*this, "PageBox", box);
    fBox = box;
    Install();
}

void GOVCheckEmptyPages::SetUpMessages() { SetMessage(fIgnore ? kGOVEmptyPagesInsideMessage : kGOVEmptyPagesMessage); }

void GOVCheckEmptyPages::EndPage(GOPage* page) {
    // The base class goes first, since the selection reaches its verdict only at the end of the
    // page and ShouldReport depends on it.
    GOVDefaultCheck::EndPage(page);
    if (!ShouldReport(page)) return;
    // This is the same condition as in SetUpMessages: only the message for the inside case is
    // paired with a PageBox value.
    if (fIgnore)
        LogHitWithTextId(GBuffer("PageBox"), GOVPageGeometryVisitors::LowerCaseBoxWord(fBox));
    else
        LogHit();
}

bool GOVCheckEmptyPages::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    const GOVDocumentSupport::RecordObject object = GOVDocumentSupport::ReadRecordObject(record);
    // The page number comes from the record, not from a page object, so a line can be written
    // after the pages have been visited.
    GOVDocumentSupport::WriteLine(word, GOVDocumentSupport::FormatText(kGOVEmptyPagesLine, GString(object.page)));
    return word == GOVDocumentSupport::kWordWarning;
}

std::string GOVCheckEmptyPages::DescribeArguments() const {
    return "(" + std::to_string(fIgnore ? 1 : 0) + ", " + std::to_string(fBox) + ")";
}
