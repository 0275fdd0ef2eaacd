#include "GOSignatureField.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOSignatureField::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOInteractiveFormField::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOSignatureField::GetTypeSet() const { return ClassTypeSet(); }

void GOSignatureField::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitObject(this); });
}
