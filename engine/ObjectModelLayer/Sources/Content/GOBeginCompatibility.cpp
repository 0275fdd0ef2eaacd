/*
 * Gives the BX marker its type set, a clone built afresh without reading the source object, and a
 * visit that is a single guarded call with no context scope.
 */
#include "GOBeginCompatibility.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOBeginCompatibility::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContentObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOBeginCompatibility::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOBeginCompatibility::Clone(GOCloneStrategy&) const { return new GOBeginCompatibility(); }

void GOBeginCompatibility::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitBeginCompatibility(this); });
}
