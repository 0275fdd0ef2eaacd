/*
 * Types a marked sequence as both container and mark, and announces it to visitors as a Begin and
 * End pair.
 */
#include "GOMarkedContainer.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOMarkedContainer::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContainer::ClassTypeSet(), &GOMark::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOMarkedContainer::GetTypeSet() const { return ClassTypeSet(); }

void GOMarkedContainer::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.BeginMarkedContainer(this); });
    GuardedVisit(visitor, [&] { visitor.EndMarkedContainer(this); });
}

// Writes nothing, so the state the caller passed in stands.
void GOMarkedContainer::GetInitialGraphicsState(GOGraphicsState&) {}
