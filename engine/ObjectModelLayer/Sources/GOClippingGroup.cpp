#include "GOClippingGroup.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOClippingGroup::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOClippingObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOClippingGroup::GetTypeSet() const { return ClassTypeSet(); }

void GOClippingGroup::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.BeginClippingGroup(this); });
    GuardedVisit(visitor, [&] { visitor.EndClippingGroup(this); });
}
