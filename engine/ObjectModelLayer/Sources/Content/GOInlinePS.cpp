/*
 * Carries a run of PostScript text as a content object: a clone is built from the same text, and
 * Accept passes it to the visitor.
 */
#include "GOInlinePS.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOInlinePS::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContentObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOInlinePS::GetTypeSet() const { return ClassTypeSet(); }

GOInlinePS* GOInlinePS::Clone(GOCloneStrategy&) const { return new GOInlinePS(fText); }

void GOInlinePS::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitInlinePS(this); });
}
