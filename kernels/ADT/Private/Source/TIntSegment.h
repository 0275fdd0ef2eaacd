#pragma once
// Integer segments (an origin and a direction, 32-bit each) with their
// exact predicates, and the few floating-point routines beside them:
// interpolation between grid points, the cubic Bezier flattener, and the
// checked conversion of doubles to grid coordinates. A double that is no
// finite number or lies outside the 32-bit range is refused with
// TAccessException, never wrapped.
#include <cstdint>

#include "TIntGeometry.h"
#include "TRatPoint.h"

namespace ADT {

struct TIntSegment {
    int32_t x = 0;
    int32_t y = 0;
    int32_t dx = 0;
    int32_t dy = 0;

    // From a to b; TAccessException when b - a does not fit 32 bits.
    static TIntSegment FromPoints(const TIntPoint& a, const TIntPoint& b);
    TIntPoint Start() const;
    // The end point (x + dx, y + dy), computed wide.
    int64_t EndX() const { return int64_t(x) + dx; }
    int64_t EndY() const { return int64_t(y) + dy; }
    TRatSegment Exact() const;
};

std::ostream& operator<<(std::ostream& out, const TIntSegment& s);

// The sign of cross(S direction, T direction).
int32_t Turn(const TIntSegment& s, const TIntSegment& t);
// The sign of (P.x - S.x) S.dy - (P.y - S.y) S.dx: +1 right of the
// direction (y upward), -1 left, 0 on the line.
int32_t SideOfPoint(const TIntSegment& s, const TIntPoint& p);
// 1 and the meeting point, 0 when apart, -1 when collinear and sharing a
// stretch (as TRatSegment::Intersect).
int32_t Intersect(const TIntSegment& s, const TIntSegment& t, TRatPoint& out);
// Whether the closed segment meets the closed box.
bool MeetsBox(const TIntSegment& s, const TIntBox& box);
// Turn(A, B) + Turn(B, C) + Turn(C, A) > 0.
bool TurnSum(const TIntSegment& a, const TIntSegment& b, const TIntSegment& c);
bool IsParallel(const TIntSegment& s, const TIntSegment& t);
// The side of an exact point; 0 for w = 0.
int32_t SideOfExact(const TIntSegment& s, const TRatPoint& p);
// Intersect, only when S's largest x is not below T's smallest x and
// cross(S, T) is positive.
bool IntersectOriented(const TIntSegment& s, const TIntSegment& t, TRatPoint& out);
// The open ray from T's origin along its direction against the closed S:
// 1 and t along S, 0, or -1 when the lines coincide.
int32_t RayParameter(const TIntSegment& s, const TIntSegment& t, TRational& out);
// Where S's line meets T's line, along S: 1, 0 for parallel lines, -1 for
// one line.
int32_t LineParameter(const TIntSegment& s, const TIntSegment& t, TRational& out);
bool ContainsExact(const TIntSegment& s, const TRatPoint& p);
// From x along a horizontal S, else from y; 0 for a zero-length S.
TRational ParameterOfExact(const TIntSegment& s, const TRatPoint& p);
// The projection's parameter; 0 for a zero-length S.
TRational ProjectionParameter(const TIntSegment& s, const TIntPoint& p);
TRational ProjectionParameterExact(const TIntSegment& s, const TRatPoint& p);
// (x d + dx n, y d + dy n, d) for t = n / d.
TRatPoint PointAt(const TIntSegment& s, const TRational& t);

// S's x at the height of P, exact: P's x for a horizontal S, S's x for a
// vertical one or at its start height.
TRational XAtYExact(const TIntSegment& s, const TRatPoint& p);
TRational XAtYInt(const TIntSegment& s, const TIntPoint& p);
// The order of two segments on the horizontal line through the sweep point
// (-1: S first, +1: T first, 0: a tie); at a common crossing, by their
// inverse slopes (horizontal ones last left of the point, first from it
// on); `side` > 0 counts the sweep point itself as left of it.
int32_t CompareAtSweep(const TIntSegment& s, const TIntSegment& t, const TRatPoint& sweep, int32_t side);
int32_t CompareAtSweep(const TIntSegment& s, const TIntSegment& t, const TIntPoint& sweep, int32_t side);
struct TDoublePoint;
// With a double sweep point the crossings are taken in extended precision;
// TAccessException for a sweep point that is no finite point.
int32_t CompareAtSweep(const TIntSegment& s, const TIntSegment& t, const TDoublePoint& sweep, int32_t side);

// A 32-bit grid coordinate of a double: TAccessException for NaN, the
// infinities and values outside the 32-bit range.
int32_t ToGridCoordinate(double value);
// The nearest grid coordinate, ties to even; refused as ToGridCoordinate.
int32_t RoundToGridEven(double value);
// a at t <= 0, b at t >= 1, else floor(a + t (b - a) + 0.5) per coordinate
// (halves go up whatever the sign).
TIntPoint Interpolate(const TIntPoint& a, const TIntPoint& b, double t);

struct TDoublePoint {
    double x = 0;
    double y = 0;
};

// A double value and a double point rounded to the nearest integers, ties
// to even; TAccessException for NaN, infinities and values outside 32 bits.
struct TRoundedTriple {
    int32_t value = 0;
    TIntPoint point;
    static TRoundedTriple From(double value, const TDoublePoint& p);
};

// The squared distance from P to the closed segment, in extended precision.
long double DistanceSquared(const TIntSegment& s, const TDoublePoint& p);
// The x of the segment's line at P's height (P's x for a horizontal one).
double XAtY(const TIntSegment& s, const TDoublePoint& p);
// Where the double segments p0 to p1 and q0 to q1 meet; parallel ones
// (|cross| < 1e-30) give p0 when they overlap.
bool IntersectDoubles(const TDoublePoint& p0, const TDoublePoint& p1, const TDoublePoint& q0,
                      const TDoublePoint& q1, TDoublePoint& out);
struct TDoubleTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};
// a, c and tx times sx; b, d and ty times sy.
void ScaleRows(TDoubleTransform& transform, double sx, double sy);
// IntersectDoubles, only when cross(p1 - p0, q1 - q0) is negative.
bool IntersectDoublesOriented(const TDoublePoint& p0, const TDoublePoint& p1, const TDoublePoint& q0,
                              const TDoublePoint& q1, TDoublePoint& out);

// The Moler-Morrison iteration for sqrt(x^2 + y^2), without overflow.
double VectorLength(double x, double y, int32_t rounds = 4);
bool IntPointsEqual(const TIntPoint& a, const TIntPoint& b);

// A cubic Bezier curve as points by forward differences: one step when it
// is flat within the tolerance, else enough for the tolerance, at most
// kMaxSteps. A tolerance that is not a positive finite number, and a
// control point that is not finite, are refused with TAccessException.
class TCubicFlattener {
public:
    static constexpr int32_t kMaxSteps = 1 << 16;

    void Init(const TDoublePoint& p0, const TDoublePoint& p1, const TDoublePoint& p2, const TDoublePoint& p3,
              double tolerance);
    // The next point and its parameter; the last is P3 with t = 1; false
    // after it.
    bool Next(TDoublePoint& point, double& t);
    int32_t Steps() const { return fSteps; }

private:
    int32_t fStep = 0;
    int32_t fSteps = 0;
    TDoublePoint fPoint;
    TDoublePoint fFirst;
    TDoublePoint fSecond;
    TDoublePoint fThird;
    TDoublePoint fEnd;
};

}  // namespace ADT
