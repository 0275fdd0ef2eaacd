/*
 * Answers kind queries from a set composed over the special colour-space kinds, and sends visitors
 * to VisitColorSpaceResource while a context scope is alive.
 */
#include "GODeviceNSpace.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

// Built once, on first call, from this kind and the parent's set.
const GOTypeSet& GODeviceNSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOSpecialColorSpace::ClassTypeSet()});
    return set;
}

const GOTypeSet& GODeviceNSpace::GetTypeSet() const { return ClassTypeSet(); }

void GODeviceNSpace::Accept(GOVisitor& visitor) {
    GOContextScope scope(this);
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}
