#include "GOVCheck.h"

#include "GODocument.h"
#include "GrReportDatabase.h"

GOVCheck::GOVCheck(const GOVCheck& other) : GOVisitorBase(other) {
    if (other.fSelection) fSelection = other.fSelection->Clone();
}

GOVCheck::~GOVCheck() { delete fSelection; }

void GOVCheck::VisitDocument(GODocument* object) {
    if (object && object->IsSelected() && GetLevel() != 1 && GrReportDatabase::GetCurrent()) LogDocument(object);
}

void GOVCheck::EndDocument(GODocument* object) {
    if (object && object->IsSelected() && GetLevel() != 1 && GrReportDatabase::GetCurrent()) LogDocumentEnd();
}

void GOVDefaultCheck::SetSelection(GOVisitorBase* selection) {
    if (selection == fSelection) return;
    delete fSelection;
    fSelection = selection;
    if (fSelection)
        if (GOVisitorExHandler* handler = dynamic_cast<GOVisitorExHandler*>(fSelection->GetExceptionHandler()))
            handler->SetVisitor(this);
}
