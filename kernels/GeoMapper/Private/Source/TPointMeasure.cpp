/*
 * Reads a point reference, which holds an integer point or an exact rational one, as coordinates,
 * rounded integers, distances and a turn vote. Integer points take short paths without rational
 * arithmetic, and so does the rounding of exact points with small terms; the rest goes through XOf
 * and YOf. Results meant for 32 bits are range-checked before they are narrowed.
 */
#include "TPointMeasure.h"

#include "TException.h"
#include "TIntSegment.h"

namespace GeoMapper {

namespace {

// A reference with neither point counts as an integer one and reads as the default point, so
// p.exact is dereferenced only when it is set.
bool PMIsInteger(const TPointRef& p) { return p.integer || !p.exact; }

ADT::TIntPoint PMInteger(const TPointRef& p) { return p.integer ? *p.integer : ADT::TIntPoint(); }

ADT::TRational PMSquare(const ADT::TRational& r) { return ADT::TRational::Multiply(r, r); }

ADT::TRational PMSquaredDistance(const ADT::TRational& x1, const ADT::TRational& y1, const ADT::TRational& x2,
                                 const ADT::TRational& y2) {
    return ADT::TRational::Add(PMSquare(ADT::TRational::Subtract(y1, y2)),
                               PMSquare(ADT::TRational::Subtract(x1, x2)));
}

}  // namespace

bool SmallInteger(const ADT::TBigInt& v, __int128& out) {
    const auto& b = v.GetValue().backend();
    if (b.size() != 1) return false;
    const unsigned long long m = b.limbs()[0];
    // Magnitudes from 2^62 up are refused. The product of two accepted values stays below 2^124,
    // which leaves a 128-bit caller room for a few sums.
    if (m >> 62) return false;
    out = b.sign() ? -__int128(m) : __int128(m);
    return true;
}

int32_t ToInt32Checked(const ADT::TBigInt& value) {
    if (ADT::TBigInt::Compare(value, ADT::TBigInt(INT32_MIN)) < 0 ||
        ADT::TBigInt::Compare(value, ADT::TBigInt(INT32_MAX)) > 0)
        ADT_THROW_ACCESS();
    return value.ToInt32();
}

ADT::TRational XOf(const TPointRef& p) {
    if (PMIsInteger(p)) return ADT::TRational(ADT::TBigInt(PMInteger(p).x), ADT::TBigInt(1));
    return p.exact->XValue();
}

ADT::TRational YOf(const TPointRef& p) {
    if (PMIsInteger(p)) return ADT::TRational(ADT::TBigInt(PMInteger(p).y), ADT::TBigInt(1));
    return p.exact->YValue();
}

// The range test falls on the rounded result: for x = 2147483647.5 the floor fits, but the ceiling
// is 2^31 and throws.
int32_t FloorX(const TPointRef& p) { return PMIsInteger(p) ? PMInteger(p).x : ToInt32Checked(XOf(p).Floor()); }
int32_t CeilingX(const TPointRef& p) { return PMIsInteger(p) ? PMInteger(p).x : ToInt32Checked(XOf(p).Ceiling()); }
int32_t FloorY(const TPointRef& p) { return PMIsInteger(p) ? PMInteger(p).y : ToInt32Checked(YOf(p).Floor()); }
int32_t CeilingY(const TPointRef& p) { return PMIsInteger(p) ? PMInteger(p).y : ToInt32Checked(YOf(p).Ceiling()); }
namespace {

// The nearest integer to c / w, halves up, for small terms and w > 0:
// floor((2c + w) / 2w), as the rational rounding gives it.
bool PMRoundSmall(const ADT::TBigInt& c, const ADT::TBigInt& w, int32_t& out) {
    __int128 n, d;
    if (!SmallInteger(c, n) || !SmallInteger(w, d) || d <= 0) return false;
    // For -5/2, top = -8 and bottom = 4 give -2, the half going upward. For -7/4, top = -10 and
    // bottom = 8 truncate to -1 with a remainder, and the step down gives -2.
    const __int128 top = 2 * n + d, bottom = 2 * d;
    __int128 q = top / bottom;
    if (top % bottom != 0 && top < 0) --q;
    if (q < INT32_MIN || q > INT32_MAX) ADT_THROW_ACCESS();
    out = int32_t(q);
    return true;
}

}  // namespace

// Map points are mostly of small terms: their rounding needs no rationals.
int32_t RoundX(const TPointRef& p) {
    if (PMIsInteger(p)) return PMInteger(p).x;
    int32_t r;
    if (PMRoundSmall(p.exact->X(), p.exact->W(), r)) return r;
    return ToInt32Checked(XOf(p).RoundHalfUp());
}

int32_t RoundY(const TPointRef& p) {
    if (PMIsInteger(p)) return PMInteger(p).y;
    int32_t r;
    if (PMRoundSmall(p.exact->Y(), p.exact->W(), r)) return r;
    return ToInt32Checked(YOf(p).RoundHalfUp());
}

ADT::TIntPoint RoundToIntPoint(const TPointRef& p) {
    ADT::TIntPoint r;
    r.x = RoundX(p);
    r.y = RoundY(p);
    return r;
}

ADT::TRational SquaredDistance(const TPointRef& p, const TPointRef& q) {
    if (PMIsInteger(p) && PMIsInteger(q)) {
        const ADT::TIntPoint a = PMInteger(p), b = PMInteger(q);
        // Differences of up to 2^32 and the sum of their squares, exactly.
        const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
        // The first factor is widened before multiplying, since a difference near 2^32 squares to
        // nearly 2^64, more than int64_t holds.
        const ADT::TBigInt::Value v = ADT::TBigInt::Value(dx) * dx + ADT::TBigInt::Value(dy) * dy;
        return ADT::TRational(ADT::TBigInt(v), ADT::TBigInt(1));
    }
    return PMSquaredDistance(XOf(p), YOf(p), XOf(q), YOf(q));
}

ADT::TRational SquaredDistance(const TPointRef& p, const ADT::TRatPoint& q) {
    return PMSquaredDistance(XOf(p), YOf(p), q.XValue(), q.YValue());
}

long double Distance(const TPointRef& p, const TPointRef& q) {
    // Subtracting exactly and converting afterwards keeps the small difference of two close points
    // with large coordinates.
    const double dx = ADT::TRational::Subtract(XOf(p), XOf(q)).ToDouble();
    const double dy = ADT::TRational::Subtract(YOf(p), YOf(q)).ToDouble();
    return ADT::VectorLength(dx, dy, 4);
}

bool MajorityLeft(const TPointRef& a, const TPointRef& p, const TPointRef& x, const TPointRef& b) {
    int left = 0;
    if (Turn(a, p, p, x) > 0) ++left;
    if (Turn(a, x, x, b) > 0) ++left;
    if (left == 2) return true;
    // The third turn matters only when exactly one of the first two was to the left. A straight
    // line gives no vote.
    if (Turn(a, b, b, p) > 0) ++left;
    return left >= 2;
}

}  // namespace GeoMapper
