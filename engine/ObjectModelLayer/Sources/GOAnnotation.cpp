/*
 * Gives annotations kind 51 on top of the object kinds and hands them to a visitor's
 * VisitAnnotation.
 */
#include "GOAnnotation.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOAnnotation::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOAnnotation::GetTypeSet() const { return ClassTypeSet(); }

void GOAnnotation::Accept(GOVisitor& visitor) {
    // Opened before the guarded visit, so the scope spans the whole callback.
    GOContextScope scope(this);
    GuardedVisit(visitor, [&] { visitor.VisitAnnotation(this); });
}

void GOAnnotation::GetRect(GRectBase<double>& out) const { out = GRectBase<double>(); }
