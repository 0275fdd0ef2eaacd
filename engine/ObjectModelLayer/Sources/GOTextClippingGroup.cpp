/*
 * Visits its members between a begin and an end call; each of the two has its own guard, and the
 * walk runs outside both.
 */
#include "GOTextClippingGroup.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOTextClippingGroup::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOClippingGroup::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOTextClippingGroup::GetTypeSet() const { return ClassTypeSet(); }

void GOTextClippingGroup::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.BeginTextClippingGroup(this); });
    WalkMembers(visitor);
    GuardedVisit(visitor, [&] { visitor.EndTextClippingGroup(this); });
}

// A null clip counts as included; otherwise the group matches just itself, not its members.
bool GOTextClippingGroup::IncludesClip(const GOClippingObject* other) const { return !other || other == this; }

GOObject* GOTextClippingGroup::Clone(GOCloneStrategy& strategy) const { return new GOTextClippingGroup(*this, strategy); }
