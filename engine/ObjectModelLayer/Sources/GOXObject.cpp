/*
 * Adds its kind to those of GOElement, and hands itself to a visitor in one guarded VisitXObject
 * call.
 */
#include "GOXObject.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOXObject::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOElement::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOXObject::GetTypeSet() const { return ClassTypeSet(); }

void GOXObject::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitXObject(this); });
}
