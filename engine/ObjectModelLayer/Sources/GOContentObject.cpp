/*
 * Gives content objects their kind set and passes a change up to the parent, if there is one.
 */
#include "GOContentObject.h"

#include "GOContent.h"

const GOTypeSet& GOContentObject::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOContentObject::GetTypeSet() const { return ClassTypeSet(); }

GOContentObject::~GOContentObject() = default;

void GOContentObject::NotifyChange() {
    if (fParent) fParent->MarkModified();
}
