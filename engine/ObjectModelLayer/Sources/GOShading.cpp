#include "GOShading.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOShading::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOElement::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOShading::GetTypeSet() const { return ClassTypeSet(); }

void GOShading::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitShading(this); });
}
