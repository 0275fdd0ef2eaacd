/*
 * Gives multiple-master fonts their own type set, visitor call and clone, and leaves all other
 * behaviour to the simple font class and the header.
 */
#include "GOMMFontResource.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOMMFontResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOSimpleFontResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOMMFontResource::GetTypeSet() const { return ClassTypeSet(); }

void GOMMFontResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitMMFontResource(this); });
}

GOObject* GOMMFontResource::Clone(GOCloneStrategy& strategy) const {
    return FinishClone(new GOMMFontResource(*this), strategy);
}
