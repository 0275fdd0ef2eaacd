/*
 * Types a marked-content point as a content object with its own kind, and passes it to visitors
 * through VisitMark.
 */
#include "GOMark.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOMark::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContentObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOMark::GetTypeSet() const { return ClassTypeSet(); }

void GOMark::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitMark(this); });
}
