/*
 * Answers kind queries from a set composed over the device colour-space kinds, and sends visitors
 * to VisitColorSpaceResource without opening a context scope.
 */
#include "GODeviceRGBSpace.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GODeviceRGBSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GODeviceColorSpace::ClassTypeSet()});
    return set;
}

const GOTypeSet& GODeviceRGBSpace::GetTypeSet() const { return ClassTypeSet(); }

void GODeviceRGBSpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}
