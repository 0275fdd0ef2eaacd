/*
 * Types a clip sequence as a clipping group, brackets it for visitors and clones it.
 */
#include "GOMarkedClipSequence.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOMarkedClipSequence::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOClippingGroup::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOMarkedClipSequence::GetTypeSet() const { return ClassTypeSet(); }

void GOMarkedClipSequence::Accept(GOVisitor& visitor) {
    // Begin and End are guarded separately, with no walk over members between them.
    GuardedVisit(visitor, [&] { visitor.BeginMarkedClipSequence(this); });
    GuardedVisit(visitor, [&] { visitor.EndMarkedClipSequence(this); });
}

// The strategy goes on to the GOClippingGroup copy.
GOObject* GOMarkedClipSequence::Clone(GOCloneStrategy& strategy) const { return new GOMarkedClipSequence(*this, strategy); }
