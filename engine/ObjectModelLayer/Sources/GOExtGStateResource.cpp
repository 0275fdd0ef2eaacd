/*
 * Composes its kinds over the general resource kinds and passes visitors to
 * VisitExtGStateResource, with no context scope around the visit.
 */
#include "GOExtGStateResource.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOExtGStateResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOExtGStateResource::GetTypeSet() const { return ClassTypeSet(); }

void GOExtGStateResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitExtGStateResource(this); });
}
