/*
 * Gives a PostScript XObject its type set, cloning and walk; a walk processes the resource before
 * it calls the visitor, and the bounding box is all zero whatever the object's matrix.
 */
#include "GOPSXObject.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOPSXObject::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOXObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOPSXObject::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOPSXObject::Clone(GOCloneStrategy& strategy) const { return new GOPSXObject(*this, strategy); }

void GOPSXObject::Accept(GOVisitor& visitor) {
    ProcessResource(visitor);
    GuardedVisit(visitor, [&] { visitor.VisitPSXObject(this); });
}

void GOPSXObject::GetBoundingBox(GRectBase<double>& out) const { out = GRectBase<double>(0, 0, 0, 0); }
