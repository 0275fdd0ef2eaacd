/*
 * Passes on the selection state of objects, but answers false inside a selected form when the mode
 * is 1. A stack of open forms and a count of the deselecting ones must stay in step, so begin and
 * end calls have to be paired.
 */
#include "GOVSelectContentsFromForm.h"

#include "GODocument.h"
#include "GOForm.h"
#include "GOObject.h"
#include "GOPage.h"
#include "GOValueDict.h"

GOVSelectContentsFromForm::GOVSelectContentsFromForm(int32_t mode) : fMode(mode) { SetIdentityNumber(-1); }

GOVSelectContentsFromForm::GOVSelectContentsFromForm(const GOVSelectContentsFromForm& other)
    : GOVDefaultSelect(other), fMode(other.fMode) {}

void GOVSelectContentsFromForm::SaveParameters(GOValueDict& stored) { stored.PutLong(0, fMode); }

void GOVSelectContentsFromForm::LoadParameters(const GOValueDict& stored) { stored.GetLong(0, fMode); }

bool GOVSelectContentsFromForm::SelectObject(GOObject* object) {
    return object && fSelectedOpen == 0 && object->IsSelected();
}

bool GOVSelectContentsFromForm::SelectBeginForm(GOForm* object) {
    // Asked before the count rises, so the form keeps its own state. With selected form B inside
    // selected form A, A pushes true and the count is 1; B is then deselected and pushes false, so
    // ending B leaves the count at 1.
    const bool selected = SelectObject(object);
    const bool deselectsInside = fMode == 1 && selected;
    fOpenForms.Append(deselectsInside);
    if (deselectsInside) ++fSelectedOpen;
    return selected;
}

bool GOVSelectContentsFromForm::SelectEndForm(GOForm*) {
    if (!fOpenForms.IsEmpty()) {
        if (fOpenForms[fOpenForms.Count() - 1]) --fSelectedOpen;
        fOpenForms.RemoveAt(fOpenForms.Count() - 1);
    }
    return false;
}

bool GOVSelectContentsFromForm::SelectBeginPage(GOPage* object) {
    // A walk that failed inside a form may have left it open.
    fOpenForms.RemoveAll();
    fSelectedOpen = 0;
    return SelectObject(object);
}

bool GOVSelectContentsFromForm::SelectEndPage(GOPage*) {
    fOpenForms.RemoveAll();
    fSelectedOpen = 0;
    return false;
}

bool GOVSelectContentsFromForm::SelectEndDocument(GODocument* object) { return object && object->IsSelected(); }
