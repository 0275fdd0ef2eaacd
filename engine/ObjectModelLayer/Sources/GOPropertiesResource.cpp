#include "GOPropertiesResource.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOPropertiesResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOPropertiesResource::GetTypeSet() const { return ClassTypeSet(); }

void GOPropertiesResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitPropertiesResource(this); });
}
