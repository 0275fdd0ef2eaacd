/*
 * Collects the selected content objects and annotations during the page walk and deletes them only
 * in EndPage, so this step does not change a content list while it is being walked. BeginPage and
 * EndPage both empty the two lists, because their raw pointers mean something for one page only.
 * An object nested in another collected object is skipped, since deleting the outer one takes it
 * along.
 */
#include "GOVDefaultRemove.h"

#include <algorithm>
#include <set>

#include "GOAnnotation.h"
#include "GOContainer.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GOPage.h"
#include "GOTypeSet.h"

namespace {

// Whether an enclosing object of the object is removed too.
bool GOVDefaultRemoveInsideRemoved(GOContentObject* object, const std::set<GOContentObject*>& removed) {
    // Ends the climb after 1024 levels, so that a looping parent chain cannot hang it.
    int32_t guard = 0;
    for (GOContent* parent = object->GetParent(); parent && guard < 1024; ++guard) {
        GOContentObject* owner = dynamic_cast<GOContentObject*>(parent->GetOwner());
        if (!owner) return false;
        if (removed.count(owner)) return true;
        parent = owner->GetParent();
    }
    return false;
}

}  // namespace

GOVDefaultRemove::GOVDefaultRemove(int32_t what) : fWhat(what), fHandler(this) {
    fStrategy.AddTypes(GOTypeSet(3));
    fStrategy.AddTypes(GOTypeSet(12));
    fStrategy.AddTypes(GOTypeSet(51));
    fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
}

// The handler points back at its visitor, so a copy builds its own; lists and count start empty.
GOVDefaultRemove::GOVDefaultRemove(const GOVDefaultRemove& other)
    : GOVisitorBase(other), fWhat(other.fWhat), fStrategy(other.fStrategy), fHandler(this) {}

void GOVDefaultRemove::BeginPage(GOPage*) {
    fObjects.clear();
    fAnnotations.clear();
}

void GOVDefaultRemove::VisitContentObject(GOContentObject* object) {
    if (object && object->IsSelected() && object->GetParent()) fObjects.push_back(object);
}

void GOVDefaultRemove::VisitAnnotation(GOAnnotation* object) {
    if (object && object->IsSelected()) fAnnotations.push_back(object);
}

void GOVDefaultRemove::EndPage(GOPage* page) {
    const std::set<GOContentObject*> removed(fObjects.begin(), fObjects.end());
    for (GOContentObject* object : fObjects) {
        if (GOVDefaultRemoveInsideRemoved(object, removed)) continue;
        if (GOContent* parent = object->GetParent()) {
            parent->Delete(object);
            ++fRemoved;
        }
    }
    if (page)
        for (GOAnnotation* annotation : fAnnotations)
            if (page->RemoveAnnotation(annotation)) ++fRemoved;
    fObjects.clear();
    fAnnotations.clear();
}
