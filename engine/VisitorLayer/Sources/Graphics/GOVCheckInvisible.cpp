/*
 * Finds texts and paths that paint nothing and turns them into logged hits and report lines. The
 * constructor installs a selection that narrows the content, and the Log methods put the same
 * question to fJudge, a second instance held by value. An object that passes is logged and then
 * marks the check failed. WriteRecordReport works later, from the stored record alone.
 */
#include "GOVCheckInvisible.h"

#include "GOPath.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVCheckInvisibleMessage = 4308312;
constexpr int32_t kGOVCheckInvisibleReportText = 308312;

}  // namespace

GOVCheckInvisible::GOVCheckInvisible() {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetIdentityNumber(kIdentity);
    SetSelection(new GOVSelectInvisible());
}

void GOVCheckInvisible::Register() { GOVRegistry::RegisterPrototype(new GOVCheckInvisible()); }

void GOVCheckInvisible::SetUpMessages() { SetMessage(kGOVCheckInvisibleMessage); }

bool GOVCheckInvisible::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(word, GStringTable::GetString(kGOVCheckInvisibleReportText));
    // True tells the caller that this record was a warning; the line is written whatever the word
    // is.
    return word == GOVDocumentSupport::kWordWarning;
}

void GOVCheckInvisible::LogText(GOText* object) {
    if (!fJudge.SelectText(object)) return;
    LogHit();
    SetFailed();
}

void GOVCheckInvisible::LogPath(GOPath* object) {
    if (!fJudge.SelectPath(object)) return;
    LogHit();
    SetFailed();
}

void GOVCheckInvisible::GetName(GString& out) const { GStringTable::GetString(472766, out); }
