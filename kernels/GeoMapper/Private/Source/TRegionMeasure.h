#pragma once
// Measures of a finished region of the exact map, from which the narrow-
// region treatment decides: lengths, perimeter and area as long double
// estimates, convexity and the extreme points by exact turns and orders.
#include <cstdint>

#include "TChainWalk.h"
#include "TCutChain.h"

namespace GeoMapper {

// An exact point that is integral and fits 32 bits as an integer point
// (held in `storage`), so that turns and orders on it take the integer
// path; any other reference as it is.
TPointRef IntegralRef(const TPointRef& p, ADT::TIntPoint& storage);
// The length from p to q in floating point from the exact coordinates.
long double FloatDistance(const TPointRef& p, const TPointRef& q);

// The Euclidean distance from a reference to an exact point.
long double DistanceTo(const TPointRef& p, const ADT::TRatPoint& q);
// The sum of the chain's segment lengths, walked on side 1.
long double GetLength(const TRatCutChain& chain);
// Outer contour and every hole.
long double GetPerimeter(const TRatContour* region);
// Half the sum of x(S) y(E) - x(E) y(S) over every segment of the outer
// contour and of the holes (holes walk clockwise and subtract).
long double GetArea(const TRatContour* region);
// No vertex of the outer contour turns right; straight ones are allowed.
bool IsConvex(const TRatContour* region);

// The segment after the cursor's along its contour, across to the next
// chain on the walked side; false at the end of an open contour or when
// the step comes back to the same segment.
bool NextSegment(const TSegmentCursor& cursor, TSegmentCursor& out, TPointRef* first = nullptr,
                 TPointRef* second = nullptr);

// The eight extremes of a convex region without holes, each a point and
// the cursor of the segment that starts there.
struct TExtremes {
    enum : int32_t {
        kTopRight,
        kTopLeft,
        kLeftTop,
        kLeftBottom,
        kBottomLeft,
        kBottomRight,
        kRightBottom,
        kRightTop,
        kCount
    };
    TPointRef point[kCount];
    TSegmentCursor cursor[kCount];
};
// False (outputs untouched) for a hole node, a region with holes and one
// that is not convex. Ties keep the earlier vertex.
bool GetExtremes(const TRatContour* region, TExtremes& out);

}  // namespace GeoMapper
