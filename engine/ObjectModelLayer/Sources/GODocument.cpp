#include "GODocument.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GODocument::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GODocument::GetTypeSet() const { return ClassTypeSet(); }

void GODocument::Accept(GOVisitor& visitor) {
    GOContextScope scope(this);
    GuardedVisit(visitor, [&] { visitor.VisitDocument(this); });
}
