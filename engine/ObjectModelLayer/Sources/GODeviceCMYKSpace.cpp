/*
 * Composes the space's kind set from its own kind and its base's on first use, and visits it under
 * a guard as a general colour space.
 */
#include "GODeviceCMYKSpace.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GODeviceCMYKSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GODeviceColorSpace::ClassTypeSet()});
    return set;
}

const GOTypeSet& GODeviceCMYKSpace::GetTypeSet() const { return ClassTypeSet(); }

void GODeviceCMYKSpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}
