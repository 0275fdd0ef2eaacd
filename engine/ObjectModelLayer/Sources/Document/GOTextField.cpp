/*
 * Builds the text field's type set once, joining kind 80 with the form field's kinds, and sends
 * visitors to the general VisitObject.
 */
#include "GOTextField.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOTextField::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOInteractiveFormField::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOTextField::GetTypeSet() const { return ClassTypeSet(); }

void GOTextField::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitObject(this); });
}
