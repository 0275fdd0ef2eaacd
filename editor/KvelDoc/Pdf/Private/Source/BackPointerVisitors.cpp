/*
 * Unbinds editable objects from their engine elements during a walk. Both visitors share the
 * skip-first rule, whose flag clears at the first object, so one visitor skips once in its
 * lifetime. The deleting visitor works in two phases: the walk gathers elements in a list sorted
 * by address, then DeleteCollectedElements thins that list and deletes what remains. The order
 * matters, because deleting during the walk would leave later bindings pointing at destroyed
 * elements.
 */
#include "BackPointerVisitors.h"

#include <algorithm>
#include <functional>

#include "ContentClasses.h"
#include "DuplicateRemover.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "PdfBindings.h"

namespace KvelDoc {

bool ClearBackPointerVisitor::VisitContentObject(ContentObject& object) {
    if (fSkipFirst) {
        fSkipFirst = false;
        return true;
    }
    if (const auto binding = GetPdfContentObject(object)) binding->Unbind();
    return true;
}

bool DeleteBackPointerVisitor::VisitContentObject(ContentObject& object) {
    if (fSkipFirst) {
        fSkipFirst = false;
        return true;
    }
    const auto binding = GetPdfContentObject(object);
    if (!binding) return true;
    for (GOObject* engine : {static_cast<GOObject*>(binding->GetEngineObject()), binding->GetAuxiliaryObject()}) {
        if (engine == nullptr) continue;
        // std::less orders unrelated pointers reliably, which a plain < does not promise; the
        // clean-up depends on this order.
        fCollected.insert(std::upper_bound(fCollected.begin(), fCollected.end(), engine, std::less<GOObject*>()),
                          engine);
    }
    binding->Unbind();
    return true;
}

void DeleteBackPointerVisitor::DeleteCollectedElements() {
    // Sorting has made repeats adjacent, so unique finds them all; a repeat left here would be
    // deleted twice.
    fCollected.erase(std::unique(fCollected.begin(), fCollected.end()), fCollected.end());
    // Drops what lies inside each entry; the entry itself stays, and the
    // walk goes on after it wherever the removals moved it.
    for (size_t index = 0; index < fCollected.size(); ++index) {
        GOObject* entry = fCollected[index];
        FindChildrenInListVisitor finder(entry, &fCollected);
        entry->Accept(finder);
        const std::vector<GOObject*>& inside = finder.GetFound();
        if (inside.empty()) continue;
        fCollected.erase(std::remove_if(fCollected.begin(), fCollected.end(),
                                        [&](GOObject* listed) {
                                            return listed != entry &&
                                                   std::find(inside.begin(), inside.end(), listed) != inside.end();
                                        }),
                         fCollected.end());
        // With A, B, C, D listed and C at index 2 holding A, the removal leaves B, C, D: the index
        // becomes 1 and the loop goes on to D instead of stepping past it.
        index = static_cast<size_t>(std::lower_bound(fCollected.begin(), fCollected.end(), entry,
                                                     std::less<GOObject*>()) -
                                    fCollected.begin());
    }
    for (GOObject* entry : fCollected) {
        auto* element = dynamic_cast<GOContentObject*>(entry);
        if (element == nullptr) continue;
        if (GOContent* parent = element->GetParent()) parent->Delete(element);
    }
    fCollected.clear();
}

}  // namespace KvelDoc
