/*
 * Makes the unknown operator a leaf of the walk: Accept makes one guarded visit, and Clone copies
 * the keyword without asking the strategy.
 */
#include "GOUnknownObject.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOUnknownObject::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContentObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOUnknownObject::GetTypeSet() const { return ClassTypeSet(); }

void GOUnknownObject::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitUnknownObject(this); });
}

GOObject* GOUnknownObject::Clone(GOCloneStrategy&) const { return new GOUnknownObject(*this); }
