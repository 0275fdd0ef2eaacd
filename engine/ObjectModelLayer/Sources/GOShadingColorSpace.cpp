#include "GOShadingColorSpace.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOShadingColorSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOPatternResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOShadingColorSpace::GetTypeSet() const { return ClassTypeSet(); }

void GOShadingColorSpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}
