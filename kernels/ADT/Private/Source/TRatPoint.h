#pragma once
// Exact points and segments: homogeneous points (x/w, y/w) of big integers
// (w non-zero, of either sign) and segments between them, with the exact
// orderings, rounding to the integer grid, orientation, intersection, ray
// crossing, containment and parameters. No floating point enters any
// predicate. A point made from two rationals is normalised when its w is
// longer than one word.
#include <cstdint>
#include <ostream>

#include "TBigInt.h"
#include "TIntGeometry.h"
#include "TRational.h"

namespace ADT {

class TRatPoint {
public:
    // (0, 0, 1).
    TRatPoint() : fW(1) {}
    TRatPoint(const TBigInt& x, const TBigInt& y, const TBigInt& w) : fX(x), fY(y), fW(w) {}
    explicit TRatPoint(const TIntPoint& p) : fX(p.x), fY(p.y), fW(1) {}

    // From three big integers, normalised when w is longer than one word.
    void Set(const TBigInt& x, const TBigInt& y, const TBigInt& w);
    // (X.n, Y.n, X.d) over a common denominator, else cross products.
    static TRatPoint FromRationals(const TRational& x, const TRational& y);
    void SetFromRationals(const TRational& x, const TRational& y) { *this = FromRationals(x, y); }
    // Divides x, y and w by their greatest common divisor.
    void Normalize();

    const TBigInt& X() const { return fX; }
    const TBigInt& Y() const { return fY; }
    const TBigInt& W() const { return fW; }
    TRational XValue() const { return TRational(fX, fW); }
    TRational YValue() const { return TRational(fY, fW); }
    double XDouble() const { return TBigInt::RatioToDouble(fX, fW); }
    double YDouble() const { return TBigInt::RatioToDouble(fY, fW); }

    // x first, then y; and y first, then x.
    static int32_t CompareXY(const TRatPoint& p, const TRatPoint& q);
    static int32_t CompareYX(const TRatPoint& p, const TRatPoint& q);
    static int32_t CompareYX(const TRatPoint& p, const TIntPoint& q);
    static int32_t CompareX(const TRatPoint& p, const TRatPoint& q);
    static int32_t CompareY(const TRatPoint& p, const TRatPoint& q);
    static int32_t CompareX(const TRatPoint& p, int32_t x);
    static int32_t CompareY(const TRatPoint& p, int32_t y);
    // ((d - n) P + n Q) / d for t = n / d: P at t = 0, Q at t = 1.
    static TRatPoint Interpolate(const TIntPoint& p, const TIntPoint& q, const TRational& t);
    // 0 when the point rounds to q; else on which side of q's unit cell it
    // lies, y before x.
    static int32_t CompareCell(const TRatPoint& p, const TIntPoint& q);
    // The nearest grid point, halves toward plus infinity; TAccessException
    // when a coordinate does not fit 32 bits.
    TIntPoint RoundToIntPoint() const;
    friend bool operator==(const TRatPoint& p, const TRatPoint& q) { return &p == &q || CompareXY(p, q) == 0; }

    // "(x,y,w)".
    void Print(std::ostream& out) const;
    // The half-row of y: with q = floor(2Y/W), 2q when 2Y/W is an integer
    // and 2q + 1 otherwise; even codes are the lines y = code / 4, odd ones
    // the open bands between them.
    int32_t HalfRowCode() const;

private:
    TBigInt fX;
    TBigInt fY;
    TBigInt fW;
};

class TRatSegment {
public:
    TRatSegment() = default;
    TRatSegment(const TRatPoint& a, const TRatPoint& b) : fA(a), fB(b) {}

    const TRatPoint& A() const { return fA; }
    const TRatPoint& B() const { return fB; }
    TRational X0() const { return fA.XValue(); }
    TRational Y0() const { return fA.YValue(); }
    TRational X1() const { return fB.XValue(); }
    TRational Y1() const { return fB.YValue(); }
    TRational Dx() const { return TRational::Subtract(X1(), X0()); }
    TRational Dy() const { return TRational::Subtract(Y1(), Y0()); }

    // The sign of (P - A) x (B - A): +1 right of A to B (y upward), -1
    // left, 0 on the line; 0 for a point with w = 0.
    int32_t Orientation(const TRatPoint& p) const;
    // 1 and the one shared point, 0 when apart, -1 when they share a
    // stretch. Collinear segments touching end to end share one point, and
    // so does a zero-length segment lying on the other.
    static int32_t Intersect(const TRatSegment& s1, const TRatSegment& s2, TRatPoint& out);
    // The closed segment against the open ray from the other's A through
    // its B: 1 and the parameter along this segment, 0, or -1 when the ray
    // lies on this segment's line.
    int32_t IntersectRay(const TRatSegment& ray, TRational& t) const;
    bool Contains(const TRatPoint& p) const;
    // The parameter of P's projection onto the line.
    TRational Parameter(const TRatPoint& p) const;
    // Exact copies of the ends at t = 0 and t = 1.
    TRatPoint PointAt(const TRational& t) const;

private:
    TRatPoint fA;
    TRatPoint fB;
};

}  // namespace ADT

namespace ADT {

// A grows to take in B; an empty box (a maximum below its minimum) adds
// nothing, and an empty A becomes B.
void UniteBox(TIntBox& a, const TIntBox& b);
// "(x,y)" and "(x,y),(x + dx,y + dy)".
std::ostream& operator<<(std::ostream& out, const TIntPoint& p);

}  // namespace ADT

namespace GeoMapper {

// A point held either as an integer point or as an exact one: the integer
// point when it is set, else the exact one; both null stand for the origin.
struct TPointRef {
    const ADT::TIntPoint* integer = nullptr;
    const ADT::TRatPoint* exact = nullptr;
};

// (x, y, 1) of an integer point, a copy of an exact one, (0, 0, 1) for
// neither.
ADT::TRatPoint AsRatPoint(const TPointRef& p);
// y first, then x; two integer points compare as integers.
int32_t CompareYX(const TPointRef& p, const TPointRef& q);
int32_t CompareX(const TPointRef& p, const TPointRef& q);
int32_t CompareY(const TPointRef& p, const TPointRef& q);
int32_t CompareX(const TPointRef& p, int32_t x);
int32_t CompareY(const TPointRef& p, int32_t y);
// The sign of (P2 - P4) x (P3 - P1); as (A, M, M, C) the turn at M on the
// way A, M, C (+1 counter-clockwise with y upward).
int32_t Turn(const TPointRef& p1, const TPointRef& p2, const TPointRef& p3, const TPointRef& p4);

}  // namespace GeoMapper
