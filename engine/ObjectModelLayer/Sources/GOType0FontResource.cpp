/*
 * Adds its kind to those of GOFontResource, and hands itself to VisitType0FontResource in one
 * guarded call, with no walk to other fonts.
 */
#include "GOType0FontResource.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOType0FontResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOFontResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOType0FontResource::GetTypeSet() const { return ClassTypeSet(); }

void GOType0FontResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitType0FontResource(this); });
}
