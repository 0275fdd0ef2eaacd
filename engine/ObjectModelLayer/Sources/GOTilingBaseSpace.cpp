/*
 * Adds its kind to those of GOUniformColorSpace, and reaches visitors through the general
 * VisitColorSpaceResource call, not one of its own.
 */
#include "GOTilingBaseSpace.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOTilingBaseSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOUniformColorSpace::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOTilingBaseSpace::GetTypeSet() const { return ClassTypeSet(); }

void GOTilingBaseSpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}
