/*
 * Gives tiling pattern content its type set, its copy and its walk: within one context scope,
 * Accept calls the visitor's begin, walks the items and calls its end, while Clone carries the
 * coloured flag along.
 */
#include "GOTilingPatternContent.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOTilingPatternContent::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContent::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOTilingPatternContent::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOTilingPatternContent::Clone(GOCloneStrategy& strategy) const {
    return new GOTilingPatternContent(*this, strategy);
}

void GOTilingPatternContent::Accept(GOVisitor& visitor) {
    GOContextScope scope(this);
    GuardedVisit(visitor, [&] { visitor.BeginTilingPatternContent(this); });
    WalkItems(visitor);
    GuardedVisit(visitor, [&] { visitor.EndTilingPatternContent(this); });
}
