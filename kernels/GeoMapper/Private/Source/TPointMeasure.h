#pragma once
// Exact measures on point references: coordinates as rationals, their
// floors, ceilings and nearest integers (halves upward), squared distances
// and the majority turn test. Only floor, ceiling, rounding and the double
// length leave exact arithmetic; the map uses them for boxes, windows and
// estimates, never for incidence or order.
#include <cstdint>

#include "TIntGeometry.h"
#include "TRatPoint.h"
#include "TRational.h"

namespace GeoMapper {

// (x, 1) and (y, 1) of an integer point, (X, W) and (Y, W) of an exact one,
// (0, 1) for neither.
ADT::TRational XOf(const TPointRef& p);
ADT::TRational YOf(const TPointRef& p);

// The coordinate itself for an integer point, 0 for neither; an exact
// value that does not fit 32 bits is refused (TAccessException), never
// wrapped.
int32_t FloorX(const TPointRef& p);
int32_t CeilingX(const TPointRef& p);
int32_t FloorY(const TPointRef& p);
int32_t CeilingY(const TPointRef& p);
// Nearest integers, halves upward.
int32_t RoundX(const TPointRef& p);
int32_t RoundY(const TPointRef& p);
ADT::TIntPoint RoundToIntPoint(const TPointRef& p);

// Exact squared distances; two integer points without rational arithmetic.
ADT::TRational SquaredDistance(const TPointRef& p, const TPointRef& q);
ADT::TRational SquaredDistance(const TPointRef& p, const ADT::TRatPoint& q);
// The Euclidean length between two references by the hypotenuse routine.
long double Distance(const TPointRef& p, const TPointRef& q);

// Whether at least two of the turns A -> P -> X, A -> X -> B and
// A -> B -> P are strictly to the left (counter-clockwise).
bool MajorityLeft(const TPointRef& a, const TPointRef& p, const TPointRef& x, const TPointRef& b);

// A big integer of one limb below 2^62 (|v| < 2^62) as a 128-bit one, for
// the fast paths of exact tests on small terms; false otherwise.
bool SmallInteger(const ADT::TBigInt& v, __int128& out);

// A big integer known to fit 32 bits; TAccessException otherwise.
int32_t ToInt32Checked(const ADT::TBigInt& value);

}  // namespace GeoMapper
