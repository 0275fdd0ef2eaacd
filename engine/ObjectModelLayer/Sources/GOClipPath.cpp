/*
 * Joins the kinds of both bases, so a clip path matches tests for either, and visits it inside a
 * context scope.
 */
#include "GOClipPath.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOClipPath::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOClippingObject::ClassTypeSet(), &GOPathBase::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOClipPath::GetTypeSet() const { return ClassTypeSet(); }

void GOClipPath::Accept(GOVisitor& visitor) {
    GOContextScope scope(this);
    GuardedVisit(visitor, [&] { visitor.VisitClipPath(this); });
}
