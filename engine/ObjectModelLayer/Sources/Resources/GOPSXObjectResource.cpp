/*
 * Gives PostScript XObjects their kinds, clone and visit; everything else comes from the general
 * XObject resource.
 */
#include "GOPSXObjectResource.h"

#include "GOCloneStrategy.h"
#include "GOContextScope.h"
#include "GOObjectFactory.h"
#include "GOVisitor.h"

const GOTypeSet& GOPSXObjectResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOXObjectResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOPSXObjectResource::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOPSXObjectResource::Clone(GOCloneStrategy& strategy) const {
    GAObject copy(GetObject());
    // Without a PDF strategy the object is not cloned into the target document.
    if (GACloneStrategy* pdf = strategy.GetPDFStrategy()) copy.Clone(*pdf, strategy.GetTargetDocument());
    GOPSXObjectResource* clone = new GOPSXObjectResource(*this, copy);
    if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->RegisterResource(clone);
    return clone;
}

void GOPSXObjectResource::Accept(GOVisitor& visitor) {
    // Visitors get the general XObject call, so they must test the kinds to tell PostScript apart.
    GuardedVisit(visitor, [&] { visitor.VisitXObjectResource(this); });
}
