/*
 * Adds its kind to those of GOResource, and hands itself to a visitor in one guarded
 * VisitXObjectResource call.
 */
#include "GOXObjectResource.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOXObjectResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOXObjectResource::GetTypeSet() const { return ClassTypeSet(); }

void GOXObjectResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitXObjectResource(this); });
}
