/*
 * Types a form field directly under GOObject; visitors get it through the general VisitObject, not
 * a callback for fields.
 */
#include "GOInteractiveFormField.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOInteractiveFormField::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOInteractiveFormField::GetTypeSet() const { return ClassTypeSet(); }

void GOInteractiveFormField::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitObject(this); });
}
