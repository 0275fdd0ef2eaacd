#include "GOSoftMaskContent.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOSoftMaskContent::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContent::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOSoftMaskContent::GetTypeSet() const { return ClassTypeSet(); }

void GOSoftMaskContent::Accept(GOVisitor& visitor) {
    GOContextScope scope(this);
    GuardedVisit(visitor, [&] { visitor.BeginContent(this); });
    WalkItems(visitor);
    GuardedVisit(visitor, [&] { visitor.EndContent(this); });
}
