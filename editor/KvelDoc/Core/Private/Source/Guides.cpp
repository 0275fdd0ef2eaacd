/*
 * Posts guide-list changes to the owning document, if there is one.
 */
#include "Guides.h"

#include "Document.h"

namespace KvelDoc {

void GuideList::Changed() {
    if (fDocument != nullptr) fDocument->PostDocumentChange(0x2000);
}

void GuideList::Clear() {
    fGuides.clear();
    Changed();
}

}  // namespace KvelDoc
