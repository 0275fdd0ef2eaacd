#include "GOColorRetouchLayer.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOColorRetouchLayer::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOMarkedContainer::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOColorRetouchLayer::GetTypeSet() const { return ClassTypeSet(); }

void GOColorRetouchLayer::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.BeginMarkedContainer(this); });
    GuardedVisit(visitor, [&] { visitor.EndMarkedContainer(this); });
}
