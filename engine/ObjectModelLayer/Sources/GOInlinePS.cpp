/*
 * Types inline PostScript as a content object with its own kind, and passes it to visitors through
 * VisitInlinePS.
 */
#include "GOInlinePS.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOInlinePS::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContentObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOInlinePS::GetTypeSet() const { return ClassTypeSet(); }

void GOInlinePS::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitInlinePS(this); });
}
