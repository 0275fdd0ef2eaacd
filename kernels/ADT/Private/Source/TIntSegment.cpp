/*
 * Answers geometric questions about integer segments held as a start point and a difference, using
 * 128-bit or big integers for exact results and floating point for approximate ones. Cheap tests
 * on ranges and signs often settle a case before rational arithmetic is needed. The three sweep
 * comparisons share one template and differ in how they compute x at the sweep's height. The cubic
 * flattener keeps running differences between calls, so Init has to come before Next. Values that
 * do not fit the integer grid are refused with TAccessException.
 */
#include "TIntSegment.h"
#include "RQVIntSegment.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "TException.h"

namespace ADT {

namespace {

int32_t TISSign(__int128 v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

// The differences are formed in 64 bits and must fit 32, or the call throws: from x = -2000000000
// to x = 2000000000 the difference is 4000000000, above 2147483647.
TIntSegment TIntSegment::FromPoints(const TIntPoint& a, const TIntPoint& b) {
    const int64_t dx = int64_t(b.x) - a.x;
    const int64_t dy = int64_t(b.y) - a.y;
    const int64_t low = std::numeric_limits<int32_t>::min();
    const int64_t high = std::numeric_limits<int32_t>::max();
    if (dx < low || dx > high || dy < low || dy > high) ADT_THROW_ACCESS();
    TIntSegment s;
    s.x = a.x;
    s.y = a.y;
    s.dx = static_cast<int32_t>(dx);
    s.dy = static_cast<int32_t>(dy);
    return s;
}

TIntPoint TIntSegment::Start() const {
    TIntPoint p;
    p.x = x;
    p.y = y;
    return p;
}

// The end is added up in big integers, so start plus difference cannot wrap at 32 bits.
TRatSegment TIntSegment::Exact() const {
    return TRatSegment(TRatPoint(TBigInt(x), TBigInt(y), TBigInt(1)),
                       TRatPoint(TBigInt(x) + TBigInt(dx), TBigInt(y) + TBigInt(dy), TBigInt(1)));
}

std::ostream& operator<<(std::ostream& out, const TIntSegment& s) {
    return out << "(" << s.x << "," << s.y << "),(" << s.EndX() << "," << s.EndY() << ")";
}

// The sign of the cross product of the two directions: 1 when t turns counterclockwise from s with
// y pointing up, -1 when clockwise, 0 when parallel or when either has no length.
int32_t Turn(const TIntSegment& s, const TIntSegment& t) {
    return TISSign(__int128(s.dx) * t.dy - __int128(s.dy) * t.dx);
}

int32_t SideOfPoint(const TIntSegment& s, const TIntPoint& p) {
    // A coordinate difference can need 33 bits, so the two products together can pass 64 bits;
    // hence the 128-bit type. With y up, 1 is the right-hand side of the direction: for s from
    // (0,0) to (0,1), the point (1,0) gives 1 * 1 - 0 * 0 = 1.
    return TISSign(__int128(int64_t(p.x) - s.x) * s.dy - __int128(int64_t(p.y) - s.y) * s.dx);
}

int32_t Intersect(const TIntSegment& s, const TIntSegment& t, TRatPoint& out) {
    // The bounding boxes first: most pairs end here without big integers.
    const int64_t sx0 = std::min<int64_t>(s.x, s.EndX()), sx1 = std::max<int64_t>(s.x, s.EndX());
    const int64_t sy0 = std::min<int64_t>(s.y, s.EndY()), sy1 = std::max<int64_t>(s.y, s.EndY());
    const int64_t tx0 = std::min<int64_t>(t.x, t.EndX()), tx1 = std::max<int64_t>(t.x, t.EndX());
    const int64_t ty0 = std::min<int64_t>(t.y, t.EndY()), ty1 = std::max<int64_t>(t.y, t.EndY());
    // Strict comparisons let boxes that merely touch go on to the exact test, since closed
    // segments may share just an end point. A 0 from here leaves out untouched.
    if (sx1 < tx0 || tx1 < sx0 || sy1 < ty0 || ty1 < sy0) return 0;
    return TRatSegment::Intersect(s.Exact(), t.Exact(), out);
}

// Gives each end a code of the sides of the box it lies beyond (1 below, 2 above, 4 left, 8
// right), and compares corners with the segment's line only when the codes do not decide. Touching
// the border counts as meeting.
bool MeetsBox(const TIntSegment& s, const TIntBox& box) {
    auto code = [&box](int64_t x, int64_t y) {
        int32_t c = 0;
        if (y > box.yMax)
            c |= 2;
        else if (y < box.yMin)
            c |= 1;
        if (x > box.xMax)
            c |= 8;
        else if (x < box.xMin)
            c |= 4;
        return c;
    };
    const int32_t c0 = code(s.x, s.y);
    const int32_t c1 = code(s.EndX(), s.EndY());
    if (c0 == 0 || c1 == 0) return true;
    // A shared bit means both ends lie beyond the same side, so the segment cannot reach the box.
    if (c0 & c1) return false;
    // 3 is one end above and one below, both within the x range; 12 is the same from left to
    // right. Either way the segment crosses the box. Horizontal and vertical segments are all
    // settled by this point, so dx and dy are nonzero below.
    if ((c0 | c1) == 3 || (c0 | c1) == 12) return true;
    TIntPoint first;
    TIntPoint second;
    // Picks the two corners farthest from the line on either side: upper right and lower left for
    // a falling segment, upper left and lower right for a rising one.
    if ((s.dx <= 0) != (s.dy <= 0)) {
        first.x = box.xMax, first.y = box.yMax;
        second.x = box.xMin, second.y = box.yMin;
    } else {
        first.x = box.xMin, first.y = box.yMax;
        second.x = box.xMax, second.y = box.yMin;
    }
    const int32_t a = SideOfPoint(s, first);
    const int32_t b = SideOfPoint(s, second);
    // The box is missed only when both corners are strictly on one side. For dx > 0, a == 1 puts
    // even the upper corner below the line and b == -1 puts even the lower corner above it; for dx
    // < 0 the signs swap.
    return s.dx > 0 ? !(a == 1 || b == -1) : !(a == -1 || b == 1);
}

// The x of the segment's line at p's height, over the common denominator W * dy. For a start
// (0,0), difference (4,2) and a height of 1/2 (Y = 1, W = 2) this is 4/4 = 1. A horizontal segment
// has no single x there and answers p's own, which makes it tie with whatever passes through p.
TRational XAtYExact(const TIntSegment& s, const TRatPoint& p) {
    if (s.dy == 0) return p.XValue();
    if (s.dx == 0) return TRational::FromIntegers(s.x, 1);
    const TBigInt w = p.W();
    const TBigInt numerator = TBigInt(s.x) * w * TBigInt(s.dy) + (p.Y() - TBigInt(s.y) * w) * TBigInt(s.dx);
    if (numerator == TBigInt(s.x) * w * TBigInt(s.dy)) return TRational::FromIntegers(s.x, 1);
    TRational r(numerator, w * TBigInt(s.dy));
    r.ReduceIfLong();
    return r;
}

TRational XAtYInt(const TIntSegment& s, const TIntPoint& p) {
    if (s.dy == 0) return TRational::FromIntegers(p.x, 1);
    // Heights equal to the start or the end give the stored coordinate directly, without a
    // division by dy.
    if (s.dx == 0 || p.y == s.y) return TRational::FromIntegers(s.x, 1);
    if (int64_t(p.y) == s.EndY()) return TRational(TBigInt(s.x) + TBigInt(s.dx), TBigInt(1));
    return TRational(TBigInt(s.x) * TBigInt(s.dy) + TBigInt(TBigInt::Value(int64_t(p.y) - s.y)) * TBigInt(s.dx),
                     TBigInt(s.dy));
}

namespace {

int32_t TISCompare(const TRational& a, const TRational& b) { return TRational::Compare(a, b); }
int32_t TISCompare(long double a, long double b) { return a < b ? -1 : (b < a ? 1 : 0); }

long double TISXAtYWide(const TIntSegment& s, const TDoublePoint& p) {
    if (s.dy == 0) return p.x;
    if (s.dx == 0) return s.x;
    return s.x + (static_cast<long double>(p.y) - s.y) * static_cast<long double>(s.dx) / s.dy;
}

// Orders two segments from left to right at the sweep's height: -1 when s is to the left, 1 when
// to the right. Equal x values are resolved by direction, and side says whether the order just
// before (negative), at (0) or just after (positive) the sweep point is wanted.
template <class Point, class X, class XAt>
int32_t TISCompareAtSweep(const TIntSegment& s, const TIntSegment& t, const Point& sweep, const X& sweepX,
                          int32_t side, XAt xAt) {
    const int64_t sLow = std::min<int64_t>(s.x, s.EndX()), sHigh = std::max<int64_t>(s.x, s.EndX());
    const int64_t tLow = std::min<int64_t>(t.x, t.EndX()), tHigh = std::max<int64_t>(t.x, t.EndX());
    // Separate x ranges fix the order before any x is computed.
    if (tHigh < sLow) return 1;
    if (tLow > sHigh) return -1;
    const X xs = xAt(s, sweep);
    const X xt = xAt(t, sweep);
    const int32_t order = TISCompare(xs, xt);
    if (order != 0) return order;
    // The segments meet at this height; g tells whether that happens left of the sweep point, at
    // it or right of it.
    const int32_t g = TISCompare(xs, sweepX);
    if (side == 0 && g == 0) return 0;
    int32_t r = TISSign(__int128(s.dx) * t.dy - __int128(t.dx) * s.dy);
    // The cross product orders the segments above the meeting point only if both dy have the same
    // sign; with opposite signs one of them runs downwards and the result is turned round.
    if (!(s.dy != 0 && t.dy != 0 && (s.dy > 0) == (t.dy > 0))) r = -r;
    if (r == 0) return 0;
    const bool sFlat = s.dy == 0 && s.dx != 0;
    const bool tFlat = t.dy == 0 && t.dx != 0;
    // A meeting point already passed takes the order above it, one still ahead the order below it.
    // For (0,0)-(2,2) against (2,0)-(0,2) at sweep (1,1), r is 1: a positive side gives 1, a
    // negative side -1. A horizontal segment sorts last after the point and first before it.
    if (g < 0 || (side > 0 && g == 0)) return sFlat ? 1 : (tFlat ? -1 : r);
    return sFlat ? -1 : (tFlat ? 1 : -r);
}

}  // namespace

int32_t CompareAtSweep(const TIntSegment& s, const TIntSegment& t, const TRatPoint& sweep, int32_t side) {
    return TISCompareAtSweep(s, t, sweep, sweep.XValue(), side, XAtYExact);
}

int32_t CompareAtSweep(const TIntSegment& s, const TIntSegment& t, const TIntPoint& sweep, int32_t side) {
    return TISCompareAtSweep(s, t, sweep, TRational::FromIntegers(sweep.x, 1), side, XAtYInt);
}

int32_t CompareAtSweep(const TIntSegment& s, const TIntSegment& t, const TDoublePoint& sweep, int32_t side) {
    // A NaN would compare as neither smaller nor larger and so pass for a tie, hence the check up
    // front.
    if (!std::isfinite(sweep.x) || !std::isfinite(sweep.y)) ADT_THROW_ACCESS();
    return TISCompareAtSweep(s, t, sweep, static_cast<long double>(sweep.x), side, TISXAtYWide);
}

namespace {

// Halves go to the even neighbour whatever the floating-point rounding mode
// is; NaN and the infinities come out as they went in.
double TISRoundEven(double v) {
    const double low = std::floor(v);
    const double fraction = v - low;
    if (fraction < 0.5) return low;
    if (fraction > 0.5) return low + 1;
    // An exact half: 2.5 has the even floor 2 and stays there, 3.5 goes to 4, and -2.5 has the odd
    // floor -3 and goes to -2.
    return std::fmod(low, 2.0) == 0 ? low : low + 1;
}

}  // namespace

int32_t RoundToGridEven(double value) { return ToGridCoordinate(TISRoundEven(value)); }

TRoundedTriple TRoundedTriple::From(double value, const TDoublePoint& p) {
    TRoundedTriple r;
    r.value = RoundToGridEven(value);
    r.point.x = RoundToGridEven(p.x);
    r.point.y = RoundToGridEven(p.y);
    return r;
}

long double DistanceSquared(const TIntSegment& s, const TDoublePoint& p) {
    const long double px = p.x - static_cast<long double>(s.x), py = p.y - static_cast<long double>(s.y);
    const long double dx = s.dx, dy = s.dy;
    const long double length = dx * dx + dy * dy;
    if (length == 0) return px * px + py * py;
    // The parameter of the foot of the perpendicular. Beyond 0 or 1 the nearest point is an end of
    // the segment, so the distance is taken from that end.
    const long double m = (px * dx + py * dy) / length;
    if (m > 1) return (px - dx) * (px - dx) + (py - dy) * (py - dy);
    if (m < 0) return px * px + py * py;
    return (px - m * dx) * (px - m * dx) + (py - m * dy) * (py - m * dy);
}

double XAtY(const TIntSegment& s, const TDoublePoint& p) {
    if (s.dy == 0) return p.x;
    if (s.dx == 0) return s.x;
    return s.x + (p.y - s.y) * static_cast<double>(s.dx) / s.dy;
}

bool IntersectDoubles(const TDoublePoint& p0, const TDoublePoint& p1, const TDoublePoint& q0,
                      const TDoublePoint& q1, TDoublePoint& out) {
    const double dx = p1.x - p0.x, dy = p1.y - p0.y, ex = q1.x - q0.x, ey = q1.y - q0.y;
    // Solves p0 + t * d = q0 + u * e by cross products: t = g / a and u = r / a, where both must
    // lie in 0 to 1 for the segments to meet.
    const double a = dx * ey - dy * ex;
    const double wx = q0.x - p0.x, wy = q0.y - p0.y;
    const double g = wx * ey - wy * ex;
    const double r = wx * dy - wy * dx;
    if (std::fabs(a) < 1e-30) {
        if (a * g >= 0 && std::fabs(g) <= std::fabs(a) && a * r >= 0 && std::fabs(r) <= std::fabs(a)) {
            out = p0;
            return true;
        }
        return false;
    }
    const double t = g / a, u = r / a;
    if (t < 0 || t > 1 || u < 0 || u > 1) return false;
    out = {p0.x + t * dx, p0.y + t * dy};
    return true;
}

// Approximates the length without a square root, by rounds that raise the larger component and
// shrink the smaller. For (3,4) one round gives about 4.986 and the second about 5.000. Only the
// ratio q / p is squared, so large components do not overflow there; with no rounds the larger
// component is the answer.
double VectorLength(double x, double y, int32_t rounds) {
    double p = std::max(std::fabs(x), std::fabs(y));
    double q = std::min(std::fabs(x), std::fabs(y));
    if (p == 0) return q;
    for (int32_t i = 0; i < rounds; ++i) {
        const double r = (q / p) * (q / p);
        const double s = r / (4 + r);
        p = p + 2 * s * p;
        q = s * q;
    }
    return p;
}

bool IntPointsEqual(const TIntPoint& a, const TIntPoint& b) { return &a == &b || (a.x == b.x && a.y == b.y); }

bool TurnSum(const TIntSegment& a, const TIntSegment& b, const TIntSegment& c) {
    // A vote of three signs: true when left turns outnumber right turns, so one left turn and two
    // parallel pairs are enough.
    return Turn(a, b) + Turn(b, c) + Turn(c, a) > 0;
}

// A segment without length counts as parallel to every other. The zero tests come first, and the
// remaining products stay within 2^62, so 64 bits are enough.
bool IsParallel(const TIntSegment& s, const TIntSegment& t) {
    if (s.dx == 0) return t.dx == 0 || s.dy == 0;
    if (t.dx != 0 && s.dy != 0) {
        if (t.dy == 0) return false;
        return int64_t(s.dx) * t.dy == int64_t(t.dx) * s.dy;
    }
    return t.dy == 0;
}

int32_t SideOfExact(const TIntSegment& s, const TRatPoint& p) {
    if (p.W().IsZero()) return 0;
    const TBigInt side = (p.X() - p.W() * TBigInt(s.x)) * TBigInt(s.dy) - (p.Y() - p.W() * TBigInt(s.y)) * TBigInt(s.dx);
    // The expression was multiplied through by W, so a negative W has flipped its sign;
    // multiplying by W's sign restores it.
    return side.IsZero() ? 0 : side.Sign() * p.W().Sign();
}

bool IntersectOriented(const TIntSegment& s, const TIntSegment& t, TRatPoint& out) {
    // Only s lying wholly left of t is rejected here; Intersect checks the other separations.
    if (std::max<int64_t>(s.x, s.EndX()) < std::min<int64_t>(t.x, t.EndX())) return false;
    if (Turn(s, t) <= 0) return false;
    return Intersect(s, t, out) == 1;
}

int32_t RayParameter(const TIntSegment& s, const TIntSegment& t, TRational& out) {
    return s.Exact().IntersectRay(t.Exact(), out);
}

// Finds where s's line crosses t's line as a fraction of s, with neither segment's ends limiting
// it. For s from (0,0) by (4,0) and t from (1,-1) by (0,2), f is 8 and e is 2, so the parameter is
// 1/4.
int32_t LineParameter(const TIntSegment& s, const TIntSegment& t, TRational& out) {
    const __int128 f = __int128(s.dx) * t.dy - __int128(s.dy) * t.dx;
    const __int128 e = __int128(int64_t(t.x) - s.x) * t.dy - __int128(int64_t(t.y) - s.y) * t.dx;
    // Parallel directions have no single crossing: -1 if the offset between the starts is parallel
    // to t as well, 0 otherwise. Neither case writes out.
    if (f == 0) return e == 0 ? -1 : 0;
    const TBigInt ex = TBigInt(TBigInt::Value(int64_t(t.x) - s.x)) * TBigInt(t.dy) -
                       TBigInt(TBigInt::Value(int64_t(t.y) - s.y)) * TBigInt(t.dx);
    out = TRational(ex, TBigInt(s.dx, t.dy) - TBigInt(s.dy, t.dx));
    out.ReduceIfLong();
    return 1;
}

bool ContainsExact(const TIntSegment& s, const TRatPoint& p) { return s.Exact().Contains(p); }

// Reads the parameter from one coordinate, y unless the segment is horizontal, and so presumes
// that p is on the segment's line; nothing here checks it.
TRational ParameterOfExact(const TIntSegment& s, const TRatPoint& p) {
    if (s.dx == 0 && s.dy == 0) return TRational();
    if (s.dy == 0) return TRational(p.X() - p.W() * TBigInt(s.x), p.W() * TBigInt(s.dx));
    return TRational(p.Y() - p.W() * TBigInt(s.y), p.W() * TBigInt(s.dy));
}

TRational ProjectionParameter(const TIntSegment& s, const TIntPoint& p) {
    // The exact segment's parameter of an integer point, in 128-bit
    // integers (every term is below 2^65), with the terms it leaves.
    const __int128 dx = s.dx, dy = s.dy, px = int64_t(p.x) - s.x, py = int64_t(p.y) - s.y;
    auto big = [](__int128 v) { return TBigInt(TBigInt::Value(v)); };
    if (dx == 0) return dy == 0 ? TRational() : TRational(big(py), big(dy));
    if (dy == 0) return TRational(big(px), big(dx));
    // The dot product over the squared length. For the difference (3,4) and a point (7,1) from the
    // start this is 25/25 = 1, the segment's end. The value is not limited to 0 to 1.
    TRational t(big(px * dx + py * dy), big(dx * dx + dy * dy));
    t.ReduceIfLong();
    return t;
}

TRational ProjectionParameterExact(const TIntSegment& s, const TRatPoint& p) { return s.Exact().Parameter(p); }

// Keeps t's denominator as the point's W, so nothing is divided or rounded. Start (1,2),
// difference (4,6) and t = 1/2 give (6, 10, 2), which is the point (3,5).
TRatPoint PointAt(const TIntSegment& s, const TRational& t) {
    TRatPoint p;
    const TBigInt& n = t.Numerator();
    const TBigInt& d = t.Denominator();
    __int128 sn, sd;
    if (n.GetSmall(sn) && d.GetSmall(sd)) {
        // Below 2^96 each: the products of a word and a coordinate fit.
        auto big = [](__int128 v) { return TBigInt(TBigInt::Value(v)); };
        p.Set(big(s.x * sd + s.dx * sn), big(s.y * sd + s.dy * sn), d);
        return p;
    }
    p.Set(TBigInt(s.x) * d + TBigInt(s.dx) * n, TBigInt(s.y) * d + TBigInt(s.dy) * n, d);
    return p;
}

void ScaleRows(TDoubleTransform& m, double sx, double sy) {
    m.a *= sx;
    m.c *= sx;
    m.tx *= sx;
    m.b *= sy;
    m.d *= sy;
    m.ty *= sy;
}

bool IntersectDoublesOriented(const TDoublePoint& p0, const TDoublePoint& p1, const TDoublePoint& q0,
                              const TDoublePoint& q1, TDoublePoint& out) {
    const double cross = (p1.x - p0.x) * (q1.y - q0.y) - (p1.y - p0.y) * (q1.x - q0.x);
    // Requires a strictly negative cross product, while IntersectOriented wants a positive Turn.
    // Written as a negation, the test also turns away NaN.
    if (!(cross < 0)) return false;
    return IntersectDoubles(p0, p1, q0, q1, out);
}

int32_t ToGridCoordinate(double value) {
    // Checked before the cast because converting an out-of-range double to an integer is
    // undefined. The cast drops any fraction, so callers round first.
    if (!std::isfinite(value) || value < -2147483648.0 || value > 2147483647.0) ADT_THROW_ACCESS();
    return static_cast<int32_t>(value);
}

TIntPoint Interpolate(const TIntPoint& a, const TIntPoint& b, double t) {
    if (std::isnan(t)) ADT_THROW_ACCESS();
    if (t <= 0) return a;
    if (t >= 1) return b;
    TIntPoint p;
    // Halves go upwards here, not to the even neighbour: 2.5 becomes 3 and -2.5 becomes -2.
    // Converting b to double first keeps the difference from overflowing 32 bits.
    p.x = ToGridCoordinate(std::floor(a.x + t * (double(b.x) - a.x) + 0.5));
    p.y = ToGridCoordinate(std::floor(a.y + t * (double(b.y) - a.y) + 0.5));
    return p;
}

// Picks the number of equal parameter steps from the tolerance and prepares the differences by
// which Next walks the curve using additions alone. Calling it again restarts the walk.
void TCubicFlattener::Init(const TDoublePoint& p0, const TDoublePoint& p1, const TDoublePoint& p2,
                           const TDoublePoint& p3, double tolerance) {
    if (!std::isfinite(tolerance) || tolerance <= 0) ADT_THROW_ACCESS();
    for (const TDoublePoint* p : {&p0, &p1, &p2, &p3})
        if (!std::isfinite(p->x) || !std::isfinite(p->y)) ADT_THROW_ACCESS();
    const TDoublePoint a{p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y};
    const TDoublePoint b{p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y};
    // The larger squared second difference of the control points measures how far the curve bends;
    // it is 0 for evenly spaced points on a line.
    const double q = std::max(a.x * a.x + a.y * a.y, b.x * b.x + b.y * b.y);
    // Control points so far out that their differences overflow.
    if (!std::isfinite(q)) ADT_THROW_ACCESS();
    if (q < 1.77 * tolerance * tolerance) {
        fSteps = 1;
    } else {
        const double m = std::max(std::sqrt(q), 1e-6);
        // The count grows with the square root of bend over tolerance: a bend of 10 at tolerance
        // 0.25 gives 10 / 0.33325, about 30, with root 5.48, hence 6 steps.
        const double steps = 1 + std::floor(std::sqrt(m / (1.333 * tolerance)));
        // Huge curves against a fine tolerance would take forever (or an
        // infinite count): the count is bounded.
        fSteps = std::isfinite(steps) && steps < kMaxSteps ? static_cast<int32_t>(steps) : kMaxSteps;
    }
    const double h = 1.0 / fSteps;
    const TDoublePoint c{3 * (p1.x - p2.x) + p3.x - p0.x, 3 * (p1.y - p2.y) + p3.y - p0.y};
    // First, second and third forward differences of the cubic at t = 0 for step h. Control values
    // 0, 0, 0, 1 with h = 1/2 give 1/8, 3/4 and 3/4, so the walk visits 1/8 and then 1/8 + 7/8 =
    // 1.
    fFirst = {3 * h * (p1.x - p0.x) + 3 * h * h * a.x + h * h * h * c.x,
              3 * h * (p1.y - p0.y) + 3 * h * h * a.y + h * h * h * c.y};
    fSecond = {6 * h * h * a.x + 6 * h * h * h * c.x, 6 * h * h * a.y + 6 * h * h * h * c.y};
    fThird = {6 * h * h * h * c.x, 6 * h * h * h * c.y};
    for (const TDoublePoint* d : {&fFirst, &fSecond, &fThird})
        if (!std::isfinite(d->x) || !std::isfinite(d->y)) ADT_THROW_ACCESS();
    fPoint = p0;
    fEnd = p3;
    fStep = 0;
}

// Yields the points after the start, which the caller already has, and returns false once the end
// was given, leaving the outputs alone.
bool TCubicFlattener::Next(TDoublePoint& point, double& t) {
    if (fStep >= fSteps) return false;
    ++fStep;
    if (fStep == fSteps) {
        // The last point is the stored end itself, so rounding errors gathered by the additions
        // cannot leave a gap there.
        point = fEnd;
        t = 1;
        return true;
    }
    // The order matters: each value takes in the next higher difference as it stood before this
    // step, so the point moves first and the second difference last.
    fPoint.x += fFirst.x;
    fPoint.y += fFirst.y;
    fFirst.x += fSecond.x;
    fFirst.y += fSecond.y;
    fSecond.x += fThird.x;
    fSecond.y += fThird.y;
    point = fPoint;
    t = static_cast<double>(fStep) / fSteps;
    return true;
}

}  // namespace ADT

namespace RQV {

double TIntSegment::Length(const ADT::TIntSegment& s) {
    // Squared in floating point because two differences of -2^31 sum to 2^63, one more than a
    // signed 64-bit integer holds.
    const long double dx = s.dx, dy = s.dy;
    return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace RQV
