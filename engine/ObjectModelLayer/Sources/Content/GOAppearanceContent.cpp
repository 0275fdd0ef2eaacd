/*
 * Gives an annotation appearance's content its type set, its plain copy and its walk, in which the
 * visitor's begin call, the items and the end call run in that order inside one context scope.
 */
#include "GOAppearanceContent.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOAppearanceContent::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContent::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOAppearanceContent::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOAppearanceContent::Clone(GOCloneStrategy&) const { return new GOAppearanceContent(*this); }

void GOAppearanceContent::Accept(GOVisitor& visitor) {
    GOContextScope scope(this);
    GuardedVisit(visitor, [&] { visitor.BeginContent(this); });
    WalkItems(visitor);
    GuardedVisit(visitor, [&] { visitor.EndContent(this); });
}
