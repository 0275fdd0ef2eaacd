/*
 * Provides the neutral behaviour shared by font resources: kinds, visiting, and defaults for fonts
 * that override nothing.
 */
#include "GOFontResource.h"

#include "GString.h"

const GOTypeSet& GOFontResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOResource::ClassTypeSet()});
    return set;
}

GOFontResource::GOFontResource(const GAObject& object) : GOResource(object) {}

GOFontResource::GOFontResource(const GOFontResource& other) = default;

GOFontResource::~GOFontResource() = default;

const GOTypeSet& GOFontResource::GetTypeSet() const { return ClassTypeSet(); }

void GOFontResource::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitFontResource(this); });
}

// The base holds no font data, so there is nothing to release.
void GOFontResource::ReleaseFontData() {}

// Ignores the flags and clears whatever `out` held.
void GOFontResource::GetFontName(GString& out, int32_t) const { out = GString(); }
