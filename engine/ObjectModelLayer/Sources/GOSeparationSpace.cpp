#include "GOSeparationSpace.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOSeparationSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOSpecialColorSpace::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOSeparationSpace::GetTypeSet() const { return ClassTypeSet(); }

void GOSeparationSpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}
