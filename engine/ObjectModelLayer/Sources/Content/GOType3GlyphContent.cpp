/*
 * Gives glyph content its type set, built once on first use, and its walk: a begin call, the
 * items, then an end call, within one context scope.
 */
#include "GOType3GlyphContent.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOType3GlyphContent::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContent::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOType3GlyphContent::GetTypeSet() const { return ClassTypeSet(); }

void GOType3GlyphContent::Accept(GOVisitor& visitor) {
    GOContextScope scope(this);
    GuardedVisit(visitor, [&] { visitor.BeginType3GlyphContent(this); });
    WalkItems(visitor);
    GuardedVisit(visitor, [&] { visitor.EndType3GlyphContent(this); });
}
