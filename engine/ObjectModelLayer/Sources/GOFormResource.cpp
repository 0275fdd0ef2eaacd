#include "GOFormResource.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOFormResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOXObjectResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOFormResource::GetTypeSet() const { return ClassTypeSet(); }

void GOFormResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitFormResource(this); });
}
