/*
 * Runs a fix's change hooks on selected objects and logs the changes that ask for it. The low bit
 * of a hook's answer requests the log entry; level 1 or the lack of a current report database
 * suppresses the entry, not the change.
 */
#include "GOVChange.h"

#include "GODocument.h"
#include "GOPage.h"
#include "GrReportDatabase.h"

void GOVChange::ReportDocumentChange(GODocument* object, int32_t result) {
    if ((result & 1) != 0 && GetLevel() != 1 && GrReportDatabase::GetCurrent()) LogDocument(object);
}

void GOVChange::VisitDocument(GODocument* object) {
    if (!object || !object->IsSelected()) return;
    ReportDocumentChange(object, ChangeDocument(object));
}

void GOVChange::EndDocument(GODocument* object) {
    if (!object || !object->IsSelected()) return;
    ReportDocumentChange(object, ChangeEndDocument(object));
}

void GOVChange::BeginPage(GOPage* object) {
    if (!object || !object->IsSelected()) return;
    const int32_t result = ChangeBeginPage(object);
    if ((result & 1) != 0 && GetLevel() != 1 && GrReportDatabase::GetCurrent()) LogPage(object);
}

int32_t GOVChange::ChangeObject(GOObject*) { return 0; }

int32_t GOVChange::ChangeBeginPage(GOPage* object) { return ChangeObject(object); }

int32_t GOVChange::ChangeDocument(GODocument* object) { return ChangeObject(object); }

// Does not fall back on ChangeObject, so a fix that overrides only that hook is not run again at
// the document's end.
int32_t GOVChange::ChangeEndDocument(GODocument*) { return 0; }
