/*
 * Reports the pages picked by GOVSelectSeparatedPage and marks the linked check as failed for each
 * one. The constructor installs the selection, which must stay in place because saving and loading
 * are passed straight to it without a null test.
 */
#include "GOVCheckSeparatedPage.h"

#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVPageGeometryVisitors.h"
#include "GOVRegistry.h"
#include "GOVSelectSeparatedPage.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVSeparatedPageName = 410498;
constexpr int32_t kGOVSeparatedPageMessage = 4301035;
constexpr int32_t kGOVSeparatedPageLine = 301035;

}  // namespace

GOVCheckSeparatedPage::GOVCheckSeparatedPage() {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetSelection(new GOVSelectSeparatedPage());
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x0C01FFE0u);
}

void GOVCheckSeparatedPage::Register() { GOVRegistry::RegisterPrototype(new GOVCheckSeparatedPage()); }

void GOVCheckSeparatedPage::GetName(GString& out) const { GStringTable::GetString(kGOVSeparatedPageName, out); }

void GOVCheckSeparatedPage::SetUpMessages() { SetMessage(kGOVSeparatedPageMessage); }

bool GOVCheckSeparatedPage::WriteRecordReport(XAReportRecordCursor& record) {
    return GOVPageGeometryVisitors::WriteCheckLine(record, kGOVSeparatedPageLine);
}

void GOVCheckSeparatedPage::LogPage(GOPage* page) {
    // A null page neither counts as a hit nor fails the linked check.
    if (!page) return;
    LogHit();
    SetFailed();
}
