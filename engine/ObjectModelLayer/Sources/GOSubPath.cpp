#include "GOSubPath.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOSubPath::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContentObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOSubPath::GetTypeSet() const { return ClassTypeSet(); }

void GOSubPath::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitSubPath(this); });
}
