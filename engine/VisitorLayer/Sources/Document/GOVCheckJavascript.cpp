/*
 * Logs a hit and marks the PDF/X result failed for the pages and annotations that its selection
 * finds to hold scripts. The check has no settings of its own; saving, loading and publishing are
 * passed on to the GOVSelectJavascript made in the constructor, and do nothing if there is no
 * selection.
 */
#include "GOVCheckJavascript.h"

#include "GOAnnotation.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectJavascript.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {
constexpr int32_t kGOVCheckJSName = 405110;
constexpr int32_t kGOVCheckJSMessage = 4310206;
constexpr uint32_t kGOVCheckJSCategory = 3825074176u;
}  // namespace

GOVCheckJavascript::GOVCheckJavascript() {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    GetStrategy().AddTypes(GOTypeSet(2));
    GetStrategy().AddTypes(GOTypeSet(GOAnnotation::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVCheckJSCategory);
    SetSelection(new GOVSelectJavascript());
}

void GOVCheckJavascript::Register() { GOVRegistry::RegisterPrototype(new GOVCheckJavascript()); }

GOVisitorBase* GOVCheckJavascript::Clone() const {
    GOVCheckJavascript* clone = new GOVCheckJavascript(*this);
    // Publishing goes through the clone's selection, so it has to come after the copy is made.
    clone->PublishParameters();
    return clone;
}

void GOVCheckJavascript::GetName(GString& out) const { GStringTable::GetString(kGOVCheckJSName, out); }

void GOVCheckJavascript::SaveParameters(GOValueDict& stored) {
    if (GetSelection()) GetSelection()->SaveParameters(stored);
}

void GOVCheckJavascript::LoadParameters(const GOValueDict& stored) {
    if (GetSelection()) GetSelection()->LoadParameters(stored);
}

void GOVCheckJavascript::PublishParameters() {
    if (GetSelection()) GetSelection()->PublishParameters();
}

void GOVCheckJavascript::SetUpMessages() { SetMessage(kGOVCheckJSMessage); }

bool GOVCheckJavascript::WriteRecordReport(XAReportRecordCursor& record) {
    return GOVDocumentSupport::WriteCheckObjectLine(record, kGOVCheckJSMessage);
}

// The result is marked failed whatever LogHit returns, so a hit that is not logged still counts.
// LogAnnotation keeps to the same rule.
void GOVCheckJavascript::LogPage(GOPage* object) {
    if (!object) return;
    LogHit();
    SetFailed();
}

void GOVCheckJavascript::LogAnnotation(GOAnnotation* object) {
    if (!object) return;
    LogHit();
    SetFailed();
}
