/*
 * Gives a page's content its type set, cloning and walk; the walk keeps a context scope open while
 * the begin call, the items and the end call follow in that order.
 */
#include "GOPageContent.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOPageContent::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContent::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOPageContent::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOPageContent::Clone(GOCloneStrategy& strategy) const { return new GOPageContent(*this, strategy); }

void GOPageContent::Accept(GOVisitor& visitor) {
    GOContextScope scope(this);
    GuardedVisit(visitor, [&] { visitor.BeginPageContent(this); });
    WalkItems(visitor);
    GuardedVisit(visitor, [&] { visitor.EndPageContent(this); });
}
