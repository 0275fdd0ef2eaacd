/*
 * Adds kind 63 to those of calibrated colour spaces and hands the space to visitors through
 * VisitColorSpaceResource, without opening a context scope.
 */
#include "GOCalibratedRGBSpace.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOCalibratedRGBSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOCalibratedColorSpace::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOCalibratedRGBSpace::GetTypeSet() const { return ClassTypeSet(); }

void GOCalibratedRGBSpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}
