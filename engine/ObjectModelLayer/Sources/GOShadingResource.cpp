#include "GOShadingResource.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOShadingResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOShadingResource::GetTypeSet() const { return ClassTypeSet(); }

void GOShadingResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitShadingResource(this); });
}
