/*
 * Merges the kinds of both bases, container and XObject, so a form answers to either. This base
 * visits no content between BeginForm and EndForm, and its WriteContent reports that nothing was
 * written.
 */
#include "GOForm.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOForm::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContainer::ClassTypeSet(), &GOXObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOForm::GetTypeSet() const { return ClassTypeSet(); }

void GOForm::Accept(GOVisitor& visitor) {
    GOContextScope scope(this);
    GuardedVisit(visitor, [&] { visitor.BeginForm(this); });
    GuardedVisit(visitor, [&] { visitor.EndForm(this); });
}

void GOForm::GetFormMatrix(GMatrixBase<double>& out) const { out = GMatrixBase<double>(); }

bool GOForm::WriteContent(bool) { return false; }
