#pragma once
// The Boolean algebra of regions, shared by both shapes: box shortcuts
// first, then one sweep down the bands of both operands. A rectangle takes
// part as a region of one band and one run, viewed in place.
#include <cstddef>

#include "RessImpl.h"

namespace VOZOrivu {
namespace Private {

bool RegionsIntersect(const RessImpl& a, const RessImpl& b);
RessHandle IntersectRegion(const RessImpl& a, const RessImpl& b);
RessHandle UniteRegion(const RessImpl& a, const RessImpl& b);
RessHandle SubtractRegion(const RessImpl& a, const RessImpl& b, bool keepOnlyCommonRows);
RessHandle SymmetricDifferenceRegion(const RessImpl& a, const RessImpl& b);

}  // namespace Private
}  // namespace VOZOrivu
