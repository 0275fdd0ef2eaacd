/*
 * Composes its kinds from those of GOPatternResource, yet reaches visitors through
 * VisitColorSpaceResource, so they meet it as a colour space and not as a pattern.
 */
#include "GOTilingColorSpace.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOTilingColorSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOPatternResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOTilingColorSpace::GetTypeSet() const { return ClassTypeSet(); }

void GOTilingColorSpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}

void GOTilingColorSpace::GetPatternMatrix(GMatrixBase<double>&) const {}
