/*
 * Joins kind 52 to the object kinds and sends a bookmark to visitors through VisitObject, without
 * opening a context scope.
 */
#include "GOBookmark.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOBookmark::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOBookmark::GetTypeSet() const { return ClassTypeSet(); }

void GOBookmark::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitObject(this); });
}
