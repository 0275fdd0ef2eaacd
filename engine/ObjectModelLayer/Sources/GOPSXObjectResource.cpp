/*
 * Types a PostScript resource as an XObject resource plus its own kind; visitors get it through
 * the general VisitXObjectResource, unlike image resources.
 */
#include "GOPSXObjectResource.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOPSXObjectResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOXObjectResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOPSXObjectResource::GetTypeSet() const { return ClassTypeSet(); }

void GOPSXObjectResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitXObjectResource(this); });
}
