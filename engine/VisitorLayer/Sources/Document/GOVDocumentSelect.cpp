/*
 * Stores the answer of Decide for a document; later objects simply repeat it.
 */
#include "GOVDocumentSelect.h"

#include "GODocument.h"
#include "GOObject.h"

bool GOVDocumentSelect::SelectDocument(GODocument* document) {
    fSelected = document && Decide(*document);
    return fSelected;
}

bool GOVDocumentSelect::SelectObject(GOObject*) { return fSelected; }
