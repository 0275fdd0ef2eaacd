/*
 * Joins the kinds of both bases, so clip text matches tests for either, and visits it inside a
 * context scope.
 */
#include "GOClipText.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOClipText::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOClippingObject::ClassTypeSet(), &GOTextBase::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOClipText::GetTypeSet() const { return ClassTypeSet(); }

void GOClipText::Accept(GOVisitor& visitor) {
    GOContextScope scope(this);
    GuardedVisit(visitor, [&] { visitor.VisitClipText(this); });
}
