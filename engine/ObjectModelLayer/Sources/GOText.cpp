/*
 * Joins the kinds of both bases into one set, and hands a visitor the text through one guarded
 * VisitText call.
 */
#include "GOText.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOText::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOElement::ClassTypeSet(), &GOTextBase::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOText::GetTypeSet() const { return ClassTypeSet(); }

void GOText::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitText(this); });
}
