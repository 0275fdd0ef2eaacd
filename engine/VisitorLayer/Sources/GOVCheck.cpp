#include "GOVCheck.h"

#include "GODocument.h"
#include "GOPDFXSupport.h"
#include "GrReportDatabase.h"

GOVCheck::GOVCheck(const GOVCheck& other) : GOVisitorBase(other) {
    if (other.fSelection) fSelection = other.fSelection->Clone();
}

GOVCheck::~GOVCheck() { delete fSelection; }

void GOVCheck::VisitDocument(GODocument* object) {
    if (!object) return;
    bool selected = object->IsSelected();
    if (fSelection) {
        // What the chain makes of a check with a selection program: a copy
        // of the selection so far, the program's verdict ANDed into it, the
        // check on the result, and the selection as it was afterwards.
        object->PushCopy();
        fSelection->VisitDocument(object);
        object->PopAnd();
        selected = object->IsSelected();
        object->Pop();
    }
    if (selected && GetLevel() != 1 && GrReportDatabase::GetCurrent()) LogDocument(object);
}

void GOVCheck::EndDocument(GODocument* object) {
    if (object && object->IsSelected() && GetLevel() != 1 && GrReportDatabase::GetCurrent()) LogDocumentEnd();
}

void GOVCheck::LogDocument(GODocument*) {
    LogHit();
    if (auto* partial = dynamic_cast<GOPDFXSupport::GOPartialPDFXCheck*>(this)) partial->SetFailed();
}

void GOVDefaultCheck::SetSelection(GOVisitorBase* selection) {
    if (selection == fSelection) return;
    delete fSelection;
    fSelection = selection;
    if (fSelection)
        if (GOVisitorExHandler* handler = dynamic_cast<GOVisitorExHandler*>(fSelection->GetExceptionHandler()))
            handler->SetVisitor(this);
}
