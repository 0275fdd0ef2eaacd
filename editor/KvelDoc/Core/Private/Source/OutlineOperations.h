#pragma once
// Set operations on the compounds of content objects: the region a compound
// covers by the nonzero winding rule, and the intersection of two regions.
// Curves are flattened to the database's precision of one unit; the results
// are polygons whose outlines mean the same under either fill rule.
#include "Compound.h"

namespace KvelDoc {

// A new compound (owned by the caller); empty for a compound without area.
KvelObj::Compound* ToNonZeroRegion(const KvelObj::Compound& compound);
// A new compound: a copy of `a` without `b`; empty when the bounds do not
// overlap; a copy of the other when one is an axis-parallel rectangle
// holding the other's bounds; else the even-odd intersection.
KvelObj::Compound* IntersectOutlines(const KvelObj::Compound& a, const KvelObj::Compound* b);

}  // namespace KvelDoc
