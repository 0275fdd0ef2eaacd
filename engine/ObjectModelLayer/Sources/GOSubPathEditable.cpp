#include "GOSubPathEditable.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOSubPathEditable::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOSubPath::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOSubPathEditable::GetTypeSet() const { return ClassTypeSet(); }

void GOSubPathEditable::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitSubPath(this); });
}
