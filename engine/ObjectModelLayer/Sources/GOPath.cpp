#include "GOPath.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOPath::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOElement::ClassTypeSet(), &GOPathBase::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOPath::GetTypeSet() const { return ClassTypeSet(); }

void GOPath::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitPath(this); });
}
