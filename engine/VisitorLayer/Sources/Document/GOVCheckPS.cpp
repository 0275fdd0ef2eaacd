/*
 * Reports PostScript that is drawn as page content. MakeSelection builds a selection of two object
 * kinds, inline PostScript and PostScript XObjects, and LogInlinePS and LogPSXObject answer each
 * non-null object with a hit and a failed mark. The content types added to the strategy are what
 * lead the walk to such objects.
 */
#include "GOVCheckPS.h"

#include "GOInlinePS.h"
#include "GOPSXObject.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectType.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {
constexpr int32_t kGOVCheckPSName = 405111;
constexpr int32_t kGOVCheckPSMessage = 4310207;
constexpr uint32_t kGOVCheckPSCategory = 126976u;
}  // namespace

GOVCheckPS::GOVCheckPS() {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVCheckPSCategory);
    MakeSelection();
}

void GOVCheckPS::Register() { GOVRegistry::RegisterPrototype(new GOVCheckPS()); }

GOVisitorBase* GOVCheckPS::Clone() const { return new GOVCheckPS(*this); }

void GOVCheckPS::MakeSelection() {
    GOTypeSet kinds(GOPSXObject::kKind);
    kinds |= GOTypeSet(GOInlinePS::kKind);
    SetSelection(new GOVSelectType(kinds));
}

void GOVCheckPS::GetName(GString& out) const { GStringTable::GetString(kGOVCheckPSName, out); }

// The check has no settings, so the stored dictionary is not read. The selection is still rebuilt,
// so that a loaded check covers both kinds again.
void GOVCheckPS::LoadParameters(const GOValueDict&) { MakeSelection(); }

void GOVCheckPS::SetUpMessages() { SetMessage(kGOVCheckPSMessage); }

bool GOVCheckPS::WriteRecordReport(XAReportRecordCursor& record) {
    return GOVDocumentSupport::WriteCheckObjectLine(record, kGOVCheckPSMessage);
}

void GOVCheckPS::LogInlinePS(GOInlinePS* object) {
    if (!object) return;
    LogHit();
    SetFailed();
}

void GOVCheckPS::LogPSXObject(GOPSXObject* object) {
    if (!object) return;
    LogHit();
    SetFailed();
}
