/*
 * Creates a unit-sized form in the scratch document, rewrites its stream on request and deletes it
 * at the end if it was made here.
 */
#include "GOAcrobatRenderingContents.h"

#include "GADict.h"
#include "GADoc.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOFormResource.h"
#include "GRectBase.h"

GOAcrobatRenderingContents::GOAcrobatRenderingContents() {
    try {
        fForm = new GOForm(GADoc::GetScratchDoc(), GRectBase<double>(0, 0, 1, 1));
        fOwnsForm = true;
    } catch (...) {
        // The exception stops here, so construction still succeeds; a null fForm is the only sign
        // of failure, and subclasses must test it.
        fForm = nullptr;
        fOwnsForm = false;
    }
}

GOAcrobatRenderingContents::~GOAcrobatRenderingContents() {
    if (fOwnsForm) delete fForm;
}

GAObject GOAcrobatRenderingContents::GetFormObject() const {
    GOFormResource* resource = fForm ? fForm->GetFormResource() : nullptr;
    return resource ? GAObject(resource->GetDict()) : GAObject();
}

void GOAcrobatRenderingContents::RegenerateContent() {
    if (!fForm) return;
    GOContextScope scope(GODocument::GetScratchDocument());
    fForm->WriteContent(true);
}
