/*
 * Builds its kinds on those of GOSimpleFontResource, and reports itself by a begin and an end
 * call, each guarded separately, with nothing visited between them.
 */
#include "GOType3FontResource.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOType3FontResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOSimpleFontResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOType3FontResource::GetTypeSet() const { return ClassTypeSet(); }

void GOType3FontResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.BeginType3FontResource(this); });
    GuardedVisit(visitor, [&] { visitor.EndType3FontResource(this); });
}
