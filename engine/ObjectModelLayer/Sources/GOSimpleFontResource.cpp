#include "GOSimpleFontResource.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOSimpleFontResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOFontResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOSimpleFontResource::GetTypeSet() const { return ClassTypeSet(); }

void GOSimpleFontResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitFontResource(this); });
}
