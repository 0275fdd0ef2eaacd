/*
 * Walks the items inside a marked container between a Begin and an End callback.
 */
#include "GOMarkedContainerContent.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOMarkedContainerContent::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContent::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOMarkedContainerContent::GetTypeSet() const { return ClassTypeSet(); }

void GOMarkedContainerContent::Accept(GOVisitor& visitor) {
    // Declared first, so the scope covers both callbacks and the walk and ends after them.
    GOContextScope scope(this);
    GuardedVisit(visitor, [&] { visitor.BeginMarkedContainerContent(this); });
    WalkItems(visitor);
    GuardedVisit(visitor, [&] { visitor.EndMarkedContainerContent(this); });
}
