/*
 * Types image resources as XObject resources with one more kind, and gives them a visitor callback
 * of their own, VisitImageResource.
 */
#include "GOImageResource.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOImageResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOXObjectResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOImageResource::GetTypeSet() const { return ClassTypeSet(); }

void GOImageResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitImageResource(this); });
}
