/*
 * Types an ICCBased space as a calibrated space plus its own kind, and sends visitors to the
 * general colour-space callback.
 */
#include "GOICCSpace.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOICCSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOCalibratedColorSpace::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOICCSpace::GetTypeSet() const { return ClassTypeSet(); }

void GOICCSpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}
