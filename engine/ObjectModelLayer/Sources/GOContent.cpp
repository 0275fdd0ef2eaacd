/*
 * Keeps child objects in order and owns them: Append takes over the pointer and ignores null, and
 * the destructor deletes the children.
 */
#include "GOContent.h"

#include "GOContentObject.h"

const GOTypeSet& GOContent::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOContent::GetTypeSet() const { return ClassTypeSet(); }

GOContentObject* GOContent::GetCurrent() const { return nullptr; }

GOContent::~GOContent() {
    for (GOContentObject* child : fChildren) delete child;
}

void GOContent::Append(GOContentObject* child) {
    if (child) fChildren.push_back(child);
}
