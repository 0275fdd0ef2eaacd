/*
 * Copies form resources, optionally into another document, and passes visitors to
 * VisitFormResource.
 */
#include "GOFormResource.h"

#include "GOCloneStrategy.h"
#include "GOContextScope.h"
#include "GOObjectFactory.h"
#include "GOVisitor.h"

const GOTypeSet& GOFormResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOXObjectResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOFormResource::GetTypeSet() const { return ClassTypeSet(); }

// Without a PDF strategy the clone is built over the source's own object; with one, that object is
// first cloned into the target document. The clone is registered only when a factory exists.
GOObject* GOFormResource::Clone(GOCloneStrategy& strategy) const {
    GAObject copy(GetObject());
    if (GACloneStrategy* pdf = strategy.GetPDFStrategy()) copy.Clone(*pdf, strategy.GetTargetDocument());
    GOFormResource* clone = new GOFormResource(*this, copy);
    if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->RegisterResource(clone);
    return clone;
}

void GOFormResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitFormResource(this); });
}
