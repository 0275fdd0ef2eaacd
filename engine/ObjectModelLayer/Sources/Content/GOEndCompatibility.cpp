/*
 * A marker object in the content: a clone takes nothing from the original, whatever the strategy,
 * and a walk makes a single guarded VisitEndCompatibility call for it.
 */
#include "GOEndCompatibility.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOEndCompatibility::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContentObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOEndCompatibility::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOEndCompatibility::Clone(GOCloneStrategy&) const { return new GOEndCompatibility(); }

void GOEndCompatibility::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitEndCompatibility(this); });
}
