#include "GOVSelectPrepareForOCMove.h"

#include "GOContainer.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GODocument.h"
#include "GOPage.h"

bool GOVSelectPrepareForOCMove::HoldsSelected(GOContent* content, int32_t depth) {
    if (!content || depth > kMaxDepth) return false;
    for (int32_t i = 0; i < content->GetCount(); ++i) {
        GOContentObject* child = content->GetAt(i);
        if (!child) continue;
        if (child->IsSelected()) return true;
        if (GOContainer* container = dynamic_cast<GOContainer*>(child))
            if (HoldsSelected(container->GetContent(), depth + 1)) return true;
    }
    return false;
}

bool GOVSelectPrepareForOCMove::SelectObject(GOObject* object) {
    if (!object) return false;
    if (object->IsSelected()) return true;
    GOContainer* container = dynamic_cast<GOContainer*>(object);
    return container && dynamic_cast<GOContentObject*>(object) && HoldsSelected(container->GetContent());
}

bool GOVSelectPrepareForOCMove::SelectDocument(GODocument* object) { return object && object->IsSelected(); }
bool GOVSelectPrepareForOCMove::SelectBeginPage(GOPage* object) { return object && object->IsSelected(); }
