/*
 * Types a placed PostScript XObject as an XObject with its own kind, and passes it to visitors
 * through VisitPSXObject.
 */
#include "GOPSXObject.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOPSXObject::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOXObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOPSXObject::GetTypeSet() const { return ClassTypeSet(); }

void GOPSXObject::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitPSXObject(this); });
}
