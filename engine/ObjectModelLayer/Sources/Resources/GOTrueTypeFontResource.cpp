/*
 * Gives a TrueType font its kind, its visitor call and its copy; the type set is composed once
 * from its own kind and those of simple fonts, then shared by all instances.
 */
#include "GOTrueTypeFontResource.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOTrueTypeFontResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOSimpleFontResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOTrueTypeFontResource::GetTypeSet() const { return ClassTypeSet(); }

void GOTrueTypeFontResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitTrueTypeFontResource(this); });
}

GOObject* GOTrueTypeFontResource::Clone(GOCloneStrategy& strategy) const {
    return FinishClone(new GOTrueTypeFontResource(*this), strategy);
}
