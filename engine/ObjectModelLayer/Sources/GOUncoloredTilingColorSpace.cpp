/*
 * Composes its kinds from those of GOPatternResource, yet visitors get it through
 * VisitColorSpaceResource, the call that serves colour spaces.
 */
#include "GOUncoloredTilingColorSpace.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOUncoloredTilingColorSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOPatternResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOUncoloredTilingColorSpace::GetTypeSet() const { return ClassTypeSet(); }

void GOUncoloredTilingColorSpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}
