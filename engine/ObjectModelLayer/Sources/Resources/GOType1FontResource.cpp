/*
 * Ties a Type 1 font into the object model: its type set adds its own kind to the simple font's,
 * visitors reach it through a guarded visit, and copies go through FinishClone.
 */
#include "GOType1FontResource.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOType1FontResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOSimpleFontResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOType1FontResource::GetTypeSet() const { return ClassTypeSet(); }

void GOType1FontResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitType1FontResource(this); });
}

GOObject* GOType1FontResource::Clone(GOCloneStrategy& strategy) const {
    return FinishClone(new GOType1FontResource(*this), strategy);
}
