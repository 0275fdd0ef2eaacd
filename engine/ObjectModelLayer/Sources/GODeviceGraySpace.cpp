/*
 * Adds its kind to the device spaces' set on first use; visitors receive it through the call for
 * colour spaces in general.
 */
#include "GODeviceGraySpace.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GODeviceGraySpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GODeviceColorSpace::ClassTypeSet()});
    return set;
}

const GOTypeSet& GODeviceGraySpace::GetTypeSet() const { return ClassTypeSet(); }

void GODeviceGraySpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}
