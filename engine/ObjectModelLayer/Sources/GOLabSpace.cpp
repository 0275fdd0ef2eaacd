/*
 * Types a Lab space as a calibrated space plus its own kind, and visits it as a general
 * colour-space resource.
 */
#include "GOLabSpace.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOLabSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOCalibratedColorSpace::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOLabSpace::GetTypeSet() const { return ClassTypeSet(); }

void GOLabSpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}
