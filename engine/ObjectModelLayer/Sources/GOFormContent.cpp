/*
 * Walks a form's content for a visitor: BeginFormContent, then the items, then EndFormContent, all
 * within one context scope that ends after the last call.
 */
#include "GOFormContent.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOFormContent::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContent::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOFormContent::GetTypeSet() const { return ClassTypeSet(); }

void GOFormContent::Accept(GOVisitor& visitor) {
    GOContextScope scope(this);
    GuardedVisit(visitor, [&] { visitor.BeginFormContent(this); });
    WalkItems(visitor);
    GuardedVisit(visitor, [&] { visitor.EndFormContent(this); });
}
