#pragma once
// Set operations and offsets of compounds through the planar map. Every
// input compound becomes one element of a map input; the map cuts the
// plane into regions that know which inputs cover them, a selector keeps
// the regions of the result, and the outline of the kept area becomes a new
// compound. Inputs are filled even-odd: a compound whose outlines nest in
// the same direction gets a hole.
//
// The one exception: uniting a single compound is a plain copy of it, so it
// keeps any self-overlap that every other case resolves even-odd.
//
// Results are new compounds owned by the caller; the inputs are never
// changed. Exceptions of the engines pass through after everything made on
// the way is released.
#include <cstdint>
#include <vector>

#include "Compound.h"
#include "Geometry.h"
#include "TAttribute.h"

namespace GeoMapper {

// An element attribute carrying one number: the place of an input in its
// sequence. Never opaque, so every region's fill lists all the inputs that
// cover it.
class TNumericalAttribute : public TSimpleElementAttribute {
public:
    explicit TNumericalAttribute(int32_t value, bool isOpaque = false)
        : TSimpleElementAttribute(isOpaque), number(value) {}
    // True when the other is a numerical attribute with the same number.
    virtual bool Equals(const TElementAttribute* other) const;

    int32_t number;
};

}  // namespace GeoMapper

namespace KvelObj {

// Each null for an empty sequence. Unite: covered by any; intersect: by
// all; exclude: by some but not all; first (last) minus the others: by the
// first (last) alone.
Compound* UniteCompounds(const std::vector<Compound*>& compounds);
Compound* IntersectCompounds(const std::vector<Compound*>& compounds);
Compound* ExcludeCompounds(const std::vector<Compound*>& compounds);
Compound* LastMinusOthers(const std::vector<Compound*>& compounds);
Compound* FirstMinusOthers(const std::vector<Compound*>& compounds);

// The compound grown (distance >= 0) or shrunk by the distance in the
// editor's unit. Join types: 0 round, 1 bevel, 2 miter, any other round.
// A null or non-positive join limit keeps the offset engine's own.
Compound* OffsetCompound(const Compound& compound, CoordinateBase<PelmoraCoordinateSystem> distance,
                         int32_t joinType, const double* joinLimit);

// The offset engine's join kind for a join type, and the side mode and
// fill-rule code the offset uses for a distance (the code given whether
// the first map's outside was covered).
int32_t OffsetJoinKind(int32_t joinType);
uint32_t OffsetSideMode(double distance);
int32_t OffsetFillRule(double distance, bool outsideCovered);

}  // namespace KvelObj

namespace KvelSetop {

// The area the compound paints under the rule (1 non-zero winding, 0
// even-odd) as non-overlapping outlines; none when nothing is painted.
// std::invalid_argument for another rule.
KvelObj::Compound* ResolveOverlaps(const KvelObj::Compound& compound, int32_t rule);

}  // namespace KvelSetop
