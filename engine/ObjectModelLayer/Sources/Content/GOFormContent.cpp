/*
 * Leads a visitor through a form's content between a begin and an end call, and passes tracked
 * changes on to the form that owns the content.
 */
#include "GOFormContent.h"

#include "GOContextScope.h"
#include "GOForm.h"
#include "GOVisitor.h"

const GOTypeSet& GOFormContent::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContent::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOFormContent::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOFormContent::Clone(GOCloneStrategy& strategy) const { return new GOFormContent(*this, strategy); }

void GOFormContent::Accept(GOVisitor& visitor) {
    GOContextScope scope(this);
    GuardedVisit(visitor, [&] { visitor.BeginFormContent(this); });
    WalkItems(visitor);
    GuardedVisit(visitor, [&] { visitor.EndFormContent(this); });
}

void GOFormContent::MarkModified() {
    if (!IsTracking()) return;
    GOContent::MarkModified();
    // The cast gives null when the owner is null or not a GOForm, and the change then stops here.
    if (GOForm* form = dynamic_cast<GOForm*>(GetOwner())) form->GOContentObject::NotifyChange();
}

void GOFormContent::SetOwner(GOForm* form) { GOContent::SetOwner(form); }
