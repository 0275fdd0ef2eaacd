/*
 * Adds the class's own kind to those of calibrated colour spaces and hands the space to visitors
 * through VisitColorSpaceResource, without a context scope.
 */
#include "GOCalibratedGraySpace.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOCalibratedGraySpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOCalibratedColorSpace::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOCalibratedGraySpace::GetTypeSet() const { return ClassTypeSet(); }

void GOCalibratedGraySpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}
