/*
 * Types an Indexed space as a uniform colour space plus its own kind; visitors receive it through
 * the callback shared by colour spaces.
 */
#include "GOIndexedSpace.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOIndexedSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOUniformColorSpace::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOIndexedSpace::GetTypeSet() const { return ClassTypeSet(); }

void GOIndexedSpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
}
