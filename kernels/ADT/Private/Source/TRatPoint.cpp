/*
 * Exact geometry on points held as big integers (x, y, w), read as x/w and y/w, and on segments
 * between them. Points are built through Set, which may take out a common factor; orderings then
 * compare fractions, and the segment predicates decide by the signs of cross products, so rounding
 * happens only where a grid point is asked for. The GeoMapper functions at the end compare
 * references to either integer or exact points. They use machine integers when all the points
 * involved are integer and turn to the exact types otherwise.
 */
#include "TRatPoint.h"

#include <algorithm>
#include <limits>

#include "TException.h"

namespace ADT {

namespace {

int32_t TRPSign(const TBigInt& v) { return v.IsZero() ? 0 : v.Sign(); }

// The sign of both parts counts, so a negative denominator is handled too: -1 / -2 gives +1.
int32_t TRPSign(const TRational& r) {
    if (r.Numerator().IsZero()) return 0;
    return r.Numerator().Sign() * r.Denominator().Sign();
}

TRational TRPCross(const TRational& ax, const TRational& ay, const TRational& bx, const TRational& by) {
    return TRational::Subtract(TRational::Multiply(ax, by), TRational::Multiply(ay, bx));
}

// Both return a reference to one of their arguments, `a` on a tie, so the arguments must outlive
// the result. Intersect passes named locals for that reason.
const TRational& TRPMin(const TRational& a, const TRational& b) { return TRational::Compare(b, a) < 0 ? b : a; }
const TRational& TRPMax(const TRational& a, const TRational& b) { return TRational::Compare(b, a) > 0 ? b : a; }

bool TRPIsZero(const TRational& r) { return r.Numerator().IsZero(); }

// The range is tested on the big integer, before the conversion, so a value outside 32 bits throws
// instead of being cut.
int32_t TRPFit(const TBigInt& v) {
    if (TBigInt::Less(v, TBigInt(std::numeric_limits<int32_t>::min())) ||
        TBigInt::Greater(v, TBigInt(std::numeric_limits<int32_t>::max())))
        ADT_THROW_ACCESS();
    return v.ToInt32();
}

}  // namespace

void TRatPoint::Set(const TBigInt& x, const TBigInt& y, const TBigInt& w) {
    fX = x;
    fY = y;
    fW = w;
    // Reduction depends on the length of w alone, so a point may keep a common factor. Equal
    // points can thus have different triples, and comparisons must go by the fractions.
    if (fW.Length() > 1) Normalize();
}

TRatPoint TRatPoint::FromRationals(const TRational& x, const TRational& y) {
    TRatPoint p;
    if (x.Denominator() == y.Denominator())
        p.Set(x.Numerator(), y.Numerator(), x.Denominator());
    else
        p.Set(x.Numerator() * y.Denominator(), y.Numerator() * x.Denominator(), x.Denominator() * y.Denominator());
    return p;
}

void TRatPoint::Normalize() {
    TBigInt g = TBigInt::Gcd(fX, fY);
    // The second gcd is needed only if x and y share a factor. (4, 6, 10) has g = 2 and becomes
    // (2, 3, 5); for (4, 6, 9) the second gcd is 1 and nothing changes.
    if (g != TBigInt::One()) g = TBigInt::Gcd(g, fW);
    if (g == TBigInt::One()) return;
    fX = TBigInt::Quotient(fX, g);
    fY = TBigInt::Quotient(fY, g);
    fW = TBigInt::Quotient(fW, g);
}

// The coordinates compare as fractions of w, without making rationals of
// them.
int32_t TRatPoint::CompareXY(const TRatPoint& p, const TRatPoint& q) {
    // x decides and y only breaks ties; the CompareYX forms do the reverse.
    const int32_t c = CompareX(p, q);
    return c ? c : CompareY(p, q);
}

int32_t TRatPoint::CompareYX(const TRatPoint& p, const TRatPoint& q) {
    const int32_t c = CompareY(p, q);
    return c ? c : CompareX(p, q);
}

int32_t TRatPoint::CompareYX(const TRatPoint& p, const TIntPoint& q) {
    const int32_t c = CompareY(p, q.y);
    return c ? c : CompareX(p, q.x);
}

int32_t TRatPoint::CompareX(const TRatPoint& p, const TRatPoint& q) {
    return TRational::CompareFractions(p.fX, p.fW, q.fX, q.fW);
}

int32_t TRatPoint::CompareY(const TRatPoint& p, const TRatPoint& q) {
    return TRational::CompareFractions(p.fY, p.fW, q.fY, q.fW);
}

int32_t TRatPoint::CompareX(const TRatPoint& p, int32_t x) {
    // The integer takes part as the fraction x / 1.
    return TRational::CompareFractions(p.fX, p.fW, TBigInt(x), TBigInt::One());
}

int32_t TRatPoint::CompareY(const TRatPoint& p, int32_t y) {
    return TRational::CompareFractions(p.fY, p.fW, TBigInt(y), TBigInt::One());
}

TRatPoint TRatPoint::Interpolate(const TIntPoint& p, const TIntPoint& q, const TRational& t) {
    const TBigInt& n = t.Numerator();
    const TBigInt& d = t.Denominator();
    // With t = n / d the point is ((d - n) p + n q) / d, which needs no division. From (0, 0) to
    // (10, 4) at t = 1/4 this gives (10, 4, 4), the point (2.5, 1).
    const TBigInt rest = d - n;
    TRatPoint r;
    r.Set(rest * TBigInt(p.x) + n * TBigInt(q.x), rest * TBigInt(p.y) + n * TBigInt(q.y), d);
    return r;
}

int32_t TRatPoint::CompareCell(const TRatPoint& p, const TIntPoint& q) {
    const int32_t c = p.YValue().CellCompare(TBigInt(q.y));
    return c ? c : p.XValue().CellCompare(TBigInt(q.x));
}

TIntPoint TRatPoint::RoundToIntPoint() const {
    TIntPoint p;
    // Each coordinate is rounded by itself, halves upward, and one that does not fit 32 bits
    // throws through TRPFit.
    p.x = TRPFit(XValue().RoundHalfUp());
    p.y = TRPFit(YValue().RoundHalfUp());
    return p;
}

void TRatPoint::Print(std::ostream& out) const { out << "(" << fX << "," << fY << "," << fW << ")"; }

int32_t TRatSegment::Orientation(const TRatPoint& p) const {
    if (p.W().IsZero()) return 0;
    // The two products of cross(P - A, B - A), multiplied out to avoid divisions. Both carry the
    // factor w(A)^2 w(B) w(P); the square cannot change the sign, so only the signs of w(B) and
    // w(P) are applied to the comparison. A positive result means P lies right of A to B, with y
    // upward.
    const TBigInt first = (p.X() * fA.W() - fA.X() * p.W()) * (fB.Y() * fA.W() - fA.Y() * fB.W());
    const TBigInt second = (p.Y() * fA.W() - fA.Y() * p.W()) * (fB.X() * fA.W() - fA.X() * fB.W());
    return TBigInt::Compare(first, second) * TRPSign(fB.W()) * TRPSign(p.W());
}

int32_t TRatSegment::Intersect(const TRatSegment& s1, const TRatSegment& s2, TRatPoint& out) {
    const TRational x0 = s1.X0(), y0 = s1.Y0(), x1 = s1.X1(), y1 = s1.Y1();
    const TRational x2 = s2.X0(), y2 = s2.Y0(), x3 = s2.X1(), y3 = s2.Y1();
    // Boxes that are strictly apart end the test early. Touching boxes go on, since segments may
    // meet in an end point.
    if (TRational::Compare(TRPMax(x0, x1), TRPMin(x2, x3)) < 0 ||
        TRational::Compare(TRPMax(x2, x3), TRPMin(x0, x1)) < 0)
        return 0;
    if (TRational::Compare(TRPMax(y0, y1), TRPMin(y2, y3)) < 0 ||
        TRational::Compare(TRPMax(y2, y3), TRPMin(y0, y1)) < 0)
        return 0;
    const TRational dx1 = TRational::Subtract(x1, x0), dy1 = TRational::Subtract(y1, y0);
    const TRational dx2 = TRational::Subtract(x3, x2), dy2 = TRational::Subtract(y3, y2);
    // A segment of no length meets the other where it lies on it.
    const bool point1 = TRPIsZero(dx1) && TRPIsZero(dy1);
    const bool point2 = TRPIsZero(dx2) && TRPIsZero(dy2);
    if (point1 || point2) {
        // If both have no length, s1 serves as the line and Contains falls back to comparing the
        // points.
        const TRatSegment& line = point2 ? s1 : s2;
        const TRatPoint& p = point2 ? s2.A() : s1.A();
        if (!line.Contains(p)) return 0;
        out = p;
        return 1;
    }
    const TRational ex = TRational::Subtract(x2, x0), ey = TRational::Subtract(y2, y0);
    // With E = s2.A - s1.A, the lines meet at e / f along s1 and g / f along s2. For (0,0)-(4,4)
    // and (0,4)-(4,0), f = -32 and e = g = -16, so s = 1/2 and the point is (2, 2).
    const TRational f = TRPCross(dx1, dy1, dx2, dy2);
    const TRational e = TRPCross(ex, ey, dx2, dy2);
    const int32_t fs = TRPSign(f);
    if (fs != 0) {
        const TRational g = TRPCross(ex, ey, dx1, dy1);
        // Tests 0 <= v / f <= 1 without dividing; a negative f turns both comparisons round. The
        // ends count as inside.
        auto within = [fs, &f](const TRational& v) {
            return fs > 0 ? TRPSign(v) >= 0 && TRational::Compare(v, f) <= 0
                          : TRPSign(v) <= 0 && TRational::Compare(v, f) >= 0;
        };
        if (!within(e) || !within(g)) return 0;
        const TRational s = TRational::Divide(e, f);
        out = TRatPoint::FromRationals(TRational::Add(x0, TRational::Multiply(s, dx1)),
                            TRational::Add(y0, TRational::Multiply(s, dy1)));
        return 1;
    }
    // Parallel lines with e not zero are distinct and cannot meet.
    if (!TRPIsZero(e)) return 0;
    // Collinear, extents overlapping: along the line's own axis the two
    // segments share one point or a stretch.
    const bool alongX = !TRPIsZero(dx1);
    const TRational& a0 = alongX ? x0 : y0;
    const TRational& a1 = alongX ? x1 : y1;
    const TRational& b0 = alongX ? x2 : y2;
    const TRational& b1 = alongX ? x3 : y3;
    const TRational& lo = TRPMax(TRPMin(a0, a1), TRPMin(b0, b1));
    const TRational& hi = TRPMin(TRPMax(a0, a1), TRPMax(b0, b1));
    const int32_t c = TRational::Compare(lo, hi);
    // A stretch has no single meeting point, so `out` is left as it was.
    if (c < 0) return -1;
    if (c > 0) return 0;
    // Two segments of some length that share just one point touch at their ends, so the point is
    // an end of s1 and is copied rather than computed.
    out = TRational::Compare(a0, lo) == 0 ? s1.A() : s1.B();
    return 1;
}

int32_t TRatSegment::IntersectRay(const TRatSegment& ray, TRational& t) const {
    const TRational ex = TRational::Subtract(ray.X0(), X0()), ey = TRational::Subtract(ray.Y0(), Y0());
    const TRational dx1 = Dx(), dy1 = Dy();
    const TRational dx2 = ray.Dx(), dy2 = ray.Dy();
    const TRational f = TRPCross(dx1, dy1, dx2, dy2);
    const TRational e = TRPCross(ex, ey, dx2, dy2);
    const TRational g = TRPCross(ex, ey, dx1, dy1);
    const int32_t fs = TRPSign(f);
    if (fs == 0) return TRPIsZero(e) ? -1 : 0;
    // The closed segment needs 0 <= e / f <= 1, while g / f must be strictly positive, so a ray
    // that starts on the segment does not hit it there. For (0,0)-(4,0) and a ray from (1,-1)
    // along (0,2), f = 8, e = 2 and g = 4: a hit at t = 1/4.
    const bool crossing = fs > 0 ? TRPSign(e) >= 0 && TRational::Compare(e, f) <= 0 && TRPSign(g) > 0
                                 : TRPSign(e) <= 0 && TRational::Compare(e, f) >= 0 && TRPSign(g) < 0;
    if (!crossing) return 0;
    t = TRational::Divide(e, f);
    return 1;
}

bool TRatSegment::Contains(const TRatPoint& p) const {
    // Once P is known to be on the line, one coordinate is enough to place it: x for a horizontal
    // segment, y for the others. A segment of no length contains only its own point.
    if (Orientation(p) != 0) return false;
    const TRational dx = Dx(), dy = Dy();
    TRational t;
    if (!TRPIsZero(dx) && TRPIsZero(dy))
        t = TRational::Divide(TRational::Subtract(p.XValue(), X0()), dx);
    else if (!TRPIsZero(dy))
        t = TRational::Divide(TRational::Subtract(p.YValue(), Y0()), dy);
    else
        return p == fA;
    return TRPSign(t) >= 0 && TRational::Compare(t, TRational::FromIntegers(1, 1)) <= 0;
}

TRational TRatSegment::Parameter(const TRatPoint& p) const {
    const TRational dx = Dx(), dy = Dy();
    const TRational px = TRational::Subtract(p.XValue(), X0()), py = TRational::Subtract(p.YValue(), Y0());
    // For axis-parallel segments the projection reduces to a single quotient. The general case is
    // dot(P - A, D) / dot(D, D): for (0,0)-(4,2) and P = (1,3) that is 10 / 20. The result is not
    // clamped to 0..1.
    if (TRPIsZero(dx)) return TRPIsZero(dy) ? TRational() : TRational::Divide(py, dy);
    if (TRPIsZero(dy)) return TRational::Divide(px, dx);
    return TRational::Divide(TRational::Add(TRational::Multiply(px, dx), TRational::Multiply(py, dy)),
                             TRational::Add(TRational::Multiply(dx, dx), TRational::Multiply(dy, dy)));
}

TRatPoint TRatSegment::PointAt(const TRational& t) const {
    // At the ends the stored points are returned as they are, without arithmetic.
    if (t.Numerator().IsZero()) return fA;
    if (t.Numerator() == t.Denominator()) return fB;
    return TRatPoint::FromRationals(TRational::Add(X0(), TRational::Multiply(t, Dx())),
                                    TRational::Add(Y0(), TRational::Multiply(t, Dy())));
}

void UniteBox(TIntBox& a, const TIntBox& b) {
    // A box whose maximum is below its minimum is empty. An empty `b` adds nothing and an empty
    // `a` is replaced, so its bounds never enter the minima and maxima.
    if (b.xMax < b.xMin || b.yMax < b.yMin) return;
    if (a.xMax < a.xMin || a.yMax < a.yMin) {
        a = b;
        return;
    }
    a.xMin = std::min(a.xMin, b.xMin);
    a.xMax = std::max(a.xMax, b.xMax);
    a.yMin = std::min(a.yMin, b.yMin);
    a.yMax = std::max(a.yMax, b.yMax);
}

std::ostream& operator<<(std::ostream& out, const TIntPoint& p) { return out << "(" << p.x << "," << p.y << ")"; }

// Twice the floor of 2y, plus one if 2y is not whole: even codes are rows at multiples of one
// half, odd codes the gaps between them. y = 3/2 gives 6 and y = 5/4 gives 5.
int32_t TRatPoint::HalfRowCode() const {
    // The rounding sweep asks this of every exact point it queues, mostly
    // of coordinates that fit a word: those are divided in 128 bits.
    __int128 y, w;
    if (fY.GetSmall(y) && fW.GetSmall(w) && w != 0) {
        const __int128 twice = 2 * y;
        __int128 q = twice / w;
        const __int128 r = twice % w;
        // Division truncates towards zero, so a negative quotient with a remainder is lowered to
        // the floor. For y = -1/4, twice / w is -2 / 4, q goes from 0 to -1 and the code is -1.
        if (r != 0 && (twice < 0) != (w < 0)) q -= 1;
        const __int128 code = 2 * q + (r != 0 ? 1 : 0);
        // The least significant word with the sign applied, as of the big
        // integer.
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned __int128>(code)));
    }
    // The same code in big integers, for values the short path does not take.
    const TRational twice(fY * TBigInt(2), fW);
    const TBigInt q = twice.Floor();
    const TBigInt code = q * TBigInt(2);
    const bool integral = TRational::Compare(twice, TRational(q, TBigInt(1))) == 0;
    return (integral ? code : code + TBigInt(1)).ToInt32();
}

}  // namespace ADT

namespace GeoMapper {

namespace {

const ADT::TIntPoint kOrigin;

// An integer point takes precedence over an exact one, and a reference with neither stands for the
// origin. The other helpers follow the same order.
ADT::TRatPoint Exact(const TPointRef& p) {
    if (p.integer) return ADT::TRatPoint(*p.integer);
    if (p.exact) return *p.exact;
    return ADT::TRatPoint();
}

// The exact point itself, else the integer point (or the origin) made exact
// in `scratch`: the comparisons need no copy of an exact point.
const ADT::TRatPoint& ExactRef(const TPointRef& p, ADT::TRatPoint& scratch) {
    // The result may refer to `scratch`, which must therefore outlive it; two points compared
    // together need a scratch each.
    if (p.integer) return scratch = ADT::TRatPoint(*p.integer);
    if (p.exact) return *p.exact;
    return scratch;
}

}  // namespace

ADT::TRatPoint AsRatPoint(const TPointRef& p) { return Exact(p); }

int32_t CompareYX(const TPointRef& p, const TPointRef& q) {
    const bool pInt = p.integer || !p.exact;
    const bool qInt = q.integer || !q.exact;
    if (pInt && qInt) {
        const ADT::TIntPoint& a = p.integer ? *p.integer : kOrigin;
        const ADT::TIntPoint& b = q.integer ? *q.integer : kOrigin;
        if (a.y != b.y) return a.y < b.y ? -1 : 1;
        return a.x < b.x ? -1 : (a.x > b.x ? 1 : 0);
    }
    ADT::TRatPoint ps, qs;
    return ADT::TRatPoint::CompareYX(ExactRef(p, ps), ExactRef(q, qs));
}

namespace {

// Compares instead of subtracting, as the difference of two 32-bit values can overflow.
int32_t Order(int32_t a, int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

bool IsInteger(const TPointRef& p) { return p.integer || !p.exact; }

const ADT::TIntPoint& IntegerOf(const TPointRef& p) { return p.integer ? *p.integer : kOrigin; }

}  // namespace

int32_t CompareX(const TPointRef& p, const TPointRef& q) {
    if (IsInteger(p) && IsInteger(q)) return Order(IntegerOf(p).x, IntegerOf(q).x);
    ADT::TRatPoint ps, qs;
    return ADT::TRatPoint::CompareX(ExactRef(p, ps), ExactRef(q, qs));
}

int32_t CompareY(const TPointRef& p, const TPointRef& q) {
    if (IsInteger(p) && IsInteger(q)) return Order(IntegerOf(p).y, IntegerOf(q).y);
    ADT::TRatPoint ps, qs;
    return ADT::TRatPoint::CompareY(ExactRef(p, ps), ExactRef(q, qs));
}

int32_t CompareX(const TPointRef& p, int32_t x) {
    // When IsInteger is false, `exact` is set, so it can be dereferenced here.
    return IsInteger(p) ? Order(IntegerOf(p).x, x) : ADT::TRatPoint::CompareX(*p.exact, x);
}

int32_t CompareY(const TPointRef& p, int32_t y) {
    return IsInteger(p) ? Order(IntegerOf(p).y, y) : ADT::TRatPoint::CompareY(*p.exact, y);
}

// The sign of cross(p2 - p4, p3 - p1). With p1 = p4 = (0,0), p2 = (1,0) and p3 = (0,1) it is +1.
int32_t Turn(const TPointRef& p1, const TPointRef& p2, const TPointRef& p3, const TPointRef& p4) {
    const TPointRef* all[] = {&p1, &p2, &p3, &p4};
    bool integers = true;
    for (const TPointRef* p : all) integers = integers && (p->integer || !p->exact);
    if (integers) {
        auto at = [](const TPointRef& p) -> const ADT::TIntPoint& { return p.integer ? *p.integer : kOrigin; };
        // Differences of up to 2^32 and their products in 128 bits.
        const __int128 ux = int64_t(at(p2).x) - at(p4).x, uy = int64_t(at(p2).y) - at(p4).y;
        const __int128 vx = int64_t(at(p3).x) - at(p1).x, vy = int64_t(at(p3).y) - at(p1).y;
        const __int128 cross = ux * vy - uy * vx;
        return cross > 0 ? 1 : (cross < 0 ? -1 : 0);
    }
    const ADT::TRatPoint a = Exact(p1), b = Exact(p2), c = Exact(p3), d = Exact(p4);
    const ADT::TRational ux = ADT::TRational::Subtract(b.XValue(), d.XValue());
    const ADT::TRational uy = ADT::TRational::Subtract(b.YValue(), d.YValue());
    const ADT::TRational vx = ADT::TRational::Subtract(c.XValue(), a.XValue());
    const ADT::TRational vy = ADT::TRational::Subtract(c.YValue(), a.YValue());
    // Comparing the two products gives the sign of their difference, as in the integer branch.
    return ADT::TRational::Compare(ADT::TRational::Multiply(ux, vy), ADT::TRational::Multiply(uy, vx));
}

}  // namespace GeoMapper
