#include "TSweep2Order.h"

#include <algorithm>
#include <ostream>

#include "TChainWalk.h"
#include "TException.h"
#include "TPointMeasure.h"

namespace GeoMapper {

namespace {

using ADT::TBigInt;
using ADT::TRational;

TRational S2Int(int64_t v) { return TRational(TBigInt{TBigInt::Value(v)}, TBigInt(1)); }
TRational S2Twice(const TRational& r) { return TRational(r.Numerator() * TBigInt(2), r.Denominator()); }
int32_t S2Cmp(const TRational& a, const TRational& b) { return TRational::Compare(a, b); }
bool S2IsZero(const TRational& r) { return r.Numerator().IsZero(); }
TRational S2Min(const TRational& a, const TRational& b) { return S2Cmp(a, b) <= 0 ? a : b; }
TRational S2Max(const TRational& a, const TRational& b) { return S2Cmp(a, b) >= 0 ? a : b; }

// A segment for the orders: its ends' x, its crossing with the sweep line
// and its direction, all on one scale (doubled on the integer path).
struct S2Item {
    TRational x0, x1, crossing, dx, dy;
    bool Horizontal() const { return S2IsZero(dy); }
};

// -1, 0, +1: dx/dy of a against b; horizontals (dy = 0) are equal to each
// other and differ from every other direction.
int32_t S2CompareDirections(const S2Item& a, const S2Item& b) {
    if (a.Horizontal() || b.Horizontal()) return a.Horizontal() && b.Horizontal() ? 0 : (a.Horizontal() ? 1 : -1);
    return S2Cmp(TRational::Divide(a.dx, a.dy), TRational::Divide(b.dx, b.dy));
}

bool S2Support(const TSegment2& item, ADT::TIntPoint& p0, ADT::TIntPoint& p1) {
    const TRatCutChain* c = item.chain;
    if (!c || !c->vertices || (c->flags & TCutChain::kNoArray)) return false;
    const ADT::TIntPoint* a = c->Support(item.k);
    const ADT::TIntPoint* b = c->Support(item.k + 1);
    if (!a || !b) return false;
    p0 = *a;
    p1 = *b;
    return true;
}

// The grid point a vertex stands on, when it is one: an exact vertex of
// small terms whose w divides x and y.
bool S2GridPoint(const TPointRef& v, ADT::TIntPoint& p) {
    if (v.integer) {
        p = *v.integer;
        return true;
    }
    __int128 x, y, w;
    if (!v.exact || !SmallInteger(v.exact->X(), x) || !SmallInteger(v.exact->Y(), y) ||
        !SmallInteger(v.exact->W(), w) || w == 0 || x % w != 0 || y % w != 0)
        return false;
    const __int128 gx = x / w, gy = y / w;
    if (gx < INT32_MIN || gx > INT32_MAX || gy < INT32_MIN || gy > INT32_MAX) return false;
    p = ADT::TIntPoint{int32_t(gx), int32_t(gy)};
    return true;
}

// The ends of an item without integer support, when both are grid points:
// the integer orders then decide as the exact ones would on these ends,
// without making the exact segment.
bool S2GridEnds(const TSegment2& item, ADT::TIntPoint& p0, ADT::TIntPoint& p1) {
    TPointRef a, b;
    if (!TSegmentCursor(item.chain, item.k, true).BothPoints(a, b)) return false;
    return S2GridPoint(a, p0) && S2GridPoint(b, p1);
}

ADT::TRatSegment S2Exact(const TSegment2& item) {
    ADT::TRatSegment s;
    if (!TSegmentCursor(item.chain, item.k, true).AsExactSegment(s)) ADT_THROW_ACCESS();
    return s;
}

}  // namespace

// First sweep.

bool TSegment::IsParallel(const TSegment& other) const {
    const int64_t ax = int64_t(End().x) - Start().x, ay = int64_t(End().y) - Start().y;
    const int64_t bx = int64_t(other.End().x) - other.Start().x, by = int64_t(other.End().y) - other.Start().y;
    if ((ax == 0 && ay == 0) || (bx == 0 && by == 0)) return true;
    if (ax == 0 || bx == 0) return ax == 0 && bx == 0;
    if (ay == 0 || by == 0) return ay == 0 && by == 0;
    return static_cast<__int128>(ax) * by == static_cast<__int128>(bx) * ay;
}

std::ostream& operator<<(std::ostream& out, const TSegment& s) {
    return out << "(" << s.Start().x << "," << s.Start().y << ")" << "-" << "(" << s.End().x << "," << s.End().y
               << ")" << '\n';
}

// Items.

TSegment2 TSegment2::Segment(TRatCutChain* chain, int32_t k) {
    TSegment2 s;
    s.kind = 0;
    s.chain = chain;
    s.k = k;
    return s;
}

TSegment2 TSegment2::Probe(int32_t d, int32_t e) {
    TSegment2 s;
    s.kind = 1;
    s.d = d;
    s.e = e;
    return s;
}

namespace {

// The side of a vertex against the line x = d - 1/2: 1 right, -1 left, 0
// on it (an exact vertex can be), 2 when only rationals can tell.
int32_t S2SideOfColumn(const TPointRef& v, int32_t d) {
    if (v.integer) return v.integer->x >= d ? 1 : -1;
    if (!v.exact) return 2;
    __int128 x, w;
    if (!SmallInteger(v.exact->X(), x) || !SmallInteger(v.exact->W(), w) || w == 0) return 2;
    const __int128 t = 2 * x - (2 * __int128(d) - 1) * w;
    const int32_t side = t > 0 ? 1 : (t < 0 ? -1 : 0);
    return w > 0 ? side : -side;
}

// Where the support p0-p1 (not vertical) meets the probe's line, and its
// direction reversed; n is twice the crossing's height above the corner
// times -dx. Every term is below 2^67 inside the frame: 128-bit integers
// give them exactly.
void S2SupportCrossing(const TSegment2& probe, const ADT::TIntPoint& p0, const ADT::TIntPoint& p1,
                       ADT::TRatPoint& crossing, ADT::TRatPoint& direction) {
    const __int128 dx = int64_t(p1.x) - p0.x, dy = int64_t(p1.y) - p0.y;
    const __int128 twoD1 = 2 * __int128(probe.d) - 1, twoE1 = 2 * __int128(probe.e) - 1;
    const __int128 n = 2 * dy * (__int128(p0.x) - probe.d) - 2 * dx * (__int128(p0.y) - probe.e) + (dy - dx);
    auto big = [](__int128 v) { return TBigInt{TBigInt::Value(v)}; };
    crossing = ADT::TRatPoint(big(-twoD1 * dx), big(-twoE1 * dx + n), big(-2 * dx));
    direction = ADT::TRatPoint(big(-dx), big(-dy), big(dx));
}

}  // namespace

bool TSegment2::CrossProbe(const TSegment2& other, ADT::TRatPoint& first, ADT::TRatPoint& second,
                           int32_t& code) const {
    if (IsProbe() == other.IsProbe()) return false;
    const TSegment2& probe = IsProbe() ? *this : other;
    const TSegment2& segment = IsProbe() ? other : *this;
    ADT::TIntPoint p0, p1;
    const bool supported = S2Support(segment, p0, p1);
    if (supported) {
        // A vertical segment never crosses the probe's line.
        if (p0.x == p1.x) return false;
        const int32_t side0 = S2SideOfColumn(segment.chain->Vertex(segment.k), probe.d);
        const int32_t side1 = S2SideOfColumn(segment.chain->Vertex(segment.k + 1), probe.d);
        if (side0 != 2 && side1 != 2) {
            // Ends of small terms: the side and corner tests in integers
            // (the crossing's height above the corner is N / (-2 dx)).
            const bool toLeft = side0 >= 0 && side1 < 0, toRight = side0 < 0 && side1 >= 0;
            if (IsProbe() ? !toLeft : !toRight) return false;
            const __int128 dx = int64_t(p1.x) - p0.x, dy = int64_t(p1.y) - p0.y;
            const __int128 n = 2 * dy * (int64_t(p0.x) - probe.d) - 2 * dx * (int64_t(p0.y) - probe.e) + (dy - dx);
            if (n != 0 && (n > 0) == (dx > 0)) return false;
            S2SupportCrossing(probe, p0, p1, first, second);
            code = IsProbe() ? 1 : -1;
            return true;
        }
    }
    const ADT::TRatSegment exact = S2Exact(segment);
    // The ends against the probe's line x = d - 1/2 itself: an exact end
    // may lie between the line and d.
    const TRational line(TBigInt{TBigInt::Value(2 * int64_t(probe.d) - 1)}, TBigInt(2));
    const int32_t side0 = S2Cmp(exact.X0(), line), side1 = S2Cmp(exact.X1(), line);
    const bool leftward = side0 >= 0 && side1 < 0;
    const bool rightward = side0 < 0 && side1 >= 0;
    if (IsProbe() ? !leftward : !rightward) return false;
    const TBigInt twoE1{TBigInt::Value(2 * int64_t(probe.e) - 1)};
    const TRational corner(twoE1, TBigInt(2));
    ADT::TRatPoint crossing, direction;
    if (supported) {
        S2SupportCrossing(probe, p0, p1, crossing, direction);
    } else {
        const TRational dx = exact.Dx(), dy = exact.Dy();
        if (S2IsZero(dx)) return false;
        const TRational y = TRational::Add(
            exact.Y0(), TRational::Multiply(TRational::Subtract(line, exact.X0()), TRational::Divide(dy, dx)));
        crossing = ADT::TRatPoint::FromRationals(line, y);
        direction = ADT::TRatPoint::FromRationals(S2Int(-1), TRational::Divide(dy, dx).MultiplyInt(-1));
    }
    if (S2Cmp(crossing.YValue(), corner) < 0) return false;
    first = crossing;
    second = direction;
    code = IsProbe() ? 1 : -1;
    return true;
}

// The position.

void TSweep2Position::Set(const TPointRef& eventPoint, const ADT::TRatPoint* auxiliaryPoint, int32_t phaseCode) {
    event = eventPoint;
    auxiliary = auxiliaryPoint;
    integer = (eventPoint.integer || !eventPoint.exact) ? 1 : 0;
    phase = phaseCode;
    if (phase == -9 || phase == 9) {
        const int64_t r = RoundY(event);
        const int64_t h = phase == -9 ? 2 * r - 1 : 2 * r + 1;
        if (h < INT32_MIN || h > INT32_MAX) ADT_THROW_ACCESS();
        halfLine = int32_t(h);
    }
}

ADT::TRational TSweep2Position::DoubledEventX() const { return S2Twice(XOf(event)); }

ADT::TRational TSweep2Position::XAt(const ADT::TRatSegment& s) const {
    const TRational x0 = s.X0(), y0 = s.Y0(), dx = s.Dx(), dy = s.Dy();
    if (S2IsZero(dx)) return x0;
    if (phase == -9 || phase == 9) {
        if (S2IsZero(dy)) return x0;
        const TRational line(TBigInt(halfLine), TBigInt(2));
        return TRational::Add(x0, TRational::Multiply(TRational::Subtract(line, y0), TRational::Divide(dx, dy)));
    }
    const TRational ey = YOf(event);
    if (S2IsZero(dy)) return XOf(event);
    if (S2Cmp(y0, ey) == 0) return x0;
    if (S2Cmp(s.Y1(), ey) == 0) return s.X1();
    return TRational::Add(x0, TRational::Multiply(TRational::Subtract(ey, y0), TRational::Divide(dx, dy)));
}

ADT::TRational TSweep2Position::DoubledXAt(const ADT::TIntPoint& p0, const ADT::TIntPoint& p1) const {
    // Products reach 2^60 inside the frame: every one is exact.
    const TBigInt x0(p0.x), y0(p0.y), x1(p1.x), y1(p1.y);
    const TBigInt dx = x1 - x0, dy = y1 - y0, two(2);
    if (p0.x == p1.x) return TRational(two * x0, TBigInt(1));
    if (phase == -9 || phase == 9) {
        if (dy.IsZero()) return TRational(two * x0, TBigInt(1));
        return TRational(two * x0 * dy + (TBigInt(halfLine) - two * y0) * dx, dy);
    }
    if (integer) {
        const ADT::TIntPoint e = event.integer ? *event.integer : ADT::TIntPoint();
        if (dy.IsZero()) return TRational(two * TBigInt(e.x), TBigInt(1));
        if (p0.y == e.y) return TRational(two * x0, TBigInt(1));
        if (p1.y == e.y) return TRational(two * x1, TBigInt(1));
        return TRational(two * x0 * dy + two * (TBigInt(e.y) - y0) * dx, dy);
    }
    const ADT::TRatPoint& e = *event.exact;
    if (dy.IsZero()) return TRational(two * e.X(), e.W());
    return TRational(two * x0 * dy * e.W() + two * (e.Y() - y0 * e.W()) * dx, e.W() * dy);
}

namespace {

// The order of two segments whose crossings with the sweep line are known
// on one scale with the event's x.
int32_t S2Order(const TSweep2Position& at, const S2Item& a, const S2Item& b, const TRational& eventX) {
    if (S2Cmp(S2Max(a.x0, a.x1), S2Min(b.x0, b.x1)) < 0) return -1;
    if (S2Cmp(S2Max(b.x0, b.x1), S2Min(a.x0, a.x1)) < 0) return 1;
    const int32_t byX = S2Cmp(a.crossing, b.crossing);
    if (byX) return byX;
    const int32_t c = S2CompareDirections(a, b);
    if (c == 0) return 0;
    bool above;
    if (at.phase == -9 || at.phase == 9) {
        above = false;
    } else if (!at.integer && at.auxiliary && !at.auxiliary->Y().IsZero()) {
        above = at.auxiliary->Y().Sign() * at.auxiliary->W().Sign() > 0;
    } else {
        const int32_t side = S2Cmp(a.crossing, eventX);
        if (side == 0 && at.phase == 0) return 0;
        above = side < 0 || (side == 0 && at.phase > 0);
    }
    if (above) {
        if (a.Horizontal()) return 1;
        if (b.Horizontal()) return -1;
        return c;
    }
    if (a.Horizontal()) return -1;
    if (b.Horizontal()) return 1;
    return -c;
}

S2Item S2IntegerItem(const TSweep2Position& at, const ADT::TIntPoint& p0, const ADT::TIntPoint& p1) {
    S2Item item;
    item.x0 = S2Int(2 * int64_t(p0.x));
    item.x1 = S2Int(2 * int64_t(p1.x));
    item.crossing = at.DoubledXAt(p0, p1);
    item.dx = S2Int(int64_t(p1.x) - p0.x);
    item.dy = S2Int(int64_t(p1.y) - p0.y);
    return item;
}

S2Item S2ExactItem(const TSweep2Position& at, const ADT::TRatSegment& s) {
    S2Item item;
    item.x0 = S2Twice(s.X0());
    item.x1 = S2Twice(s.X1());
    item.crossing = S2Twice(at.XAt(s));
    item.dx = s.Dx();
    item.dy = s.Dy();
    return item;
}

// The probe's line 2d - 1 (doubled) against a segment item on the
// doubled scale.
int32_t S2ProbeOrder(const TSweep2Position& at, const TSegment2& probe, const S2Item& s, const TRational& eventX2) {
    // Both ends strictly on one side of the line decide (for integer ends
    // the same as against d; an exact end may lie between the line and d).
    const TRational line = S2Int(2 * int64_t(probe.d) - 1);
    if (S2Cmp(s.x0, line) > 0 && S2Cmp(s.x1, line) > 0) return -1;
    if (S2Cmp(s.x0, line) < 0 && S2Cmp(s.x1, line) < 0) return 1;
    const int32_t byX = S2Cmp(line, s.crossing);
    if (byX) return byX;
    const bool rightward = S2Cmp(s.x0, s.x1) < 0, leftward = S2Cmp(s.x1, s.x0) < 0;
    if (at.phase == -9) return -1;
    if (at.phase == 9) return S2Cmp(s.x0, s.x1) <= 0 ? 1 : -1;
    const TRational minusOne = S2Int(-1);
    TRational h = S2Int(0);
    if (!at.integer && at.auxiliary && !s.Horizontal())
        h = TRational::Multiply(at.auxiliary->YValue(), TRational::Divide(s.dx, s.dy));
    const int32_t byH = S2Cmp(minusOne, h);
    if (byH) return byH < 0 ? -1 : 1;
    const int32_t byEvent = S2Cmp(line, eventX2);
    if (byEvent < 0) return rightward ? -1 : 1;
    if (byEvent > 0) return leftward ? -1 : 1;
    const TRational w = at.auxiliary ? at.auxiliary->XValue() : S2Int(0);
    const int32_t byW = S2Cmp(minusOne, w);
    if (byW < 0) return rightward ? -1 : 1;
    if (byW > 0) return leftward ? -1 : 1;
    if (at.phase == 2) return rightward ? -1 : 1;
    if (at.phase == -2) return leftward ? -1 : 1;
    return -1;
}

}  // namespace

namespace {

// Twice the x where an integer segment meets the sweep line, as n / d
// with d > 0, for an integer event or a half line: every value fits 128
// bits inside the frame.
struct S2Doubled {
    __int128 n;
    __int128 d;
};

S2Doubled S2DoubledInt(const TSweep2Position& at, const ADT::TIntPoint& p0, const ADT::TIntPoint& p1) {
    const __int128 x0 = p0.x, y0 = p0.y, dx = int64_t(p1.x) - p0.x, dy = int64_t(p1.y) - p0.y;
    if (dx == 0) return {2 * x0, 1};
    if (at.phase == -9 || at.phase == 9) {
        if (dy == 0) return {2 * x0, 1};
        return {2 * x0 * dy + (__int128(at.halfLine) - 2 * y0) * dx, dy};
    }
    const ADT::TIntPoint& e = *at.event.integer;
    if (dy == 0) return {2 * __int128(e.x), 1};
    if (p0.y == e.y) return {2 * x0, 1};
    if (p1.y == e.y) return {2 * __int128(p1.x), 1};
    return {2 * x0 * dy + 2 * (__int128(e.y) - y0) * dx, dy};
}

int32_t S2CompareDoubled(const S2Doubled& a, const S2Doubled& b) {
    // |n| < 2^96 and d < 2^32 here: the products fit.
    const __int128 l = a.n * b.d, r = b.n * a.d;
    return l < r ? -1 : (l > r ? 1 : 0);
}

// Whether the position allows the integer paths: an integer event or a
// half line.
bool S2IntegerPosition(const TSweep2Position& at) {
    return at.phase == -9 || at.phase == 9 || (at.integer && at.event.integer && !at.auxiliary);
}

// The segment order on integer supports at an integer position, as the
// rational path decides it.
int32_t S2OrderInt(const TSweep2Position& at, const ADT::TIntPoint& a0, const ADT::TIntPoint& a1,
                   const ADT::TIntPoint& b0, const ADT::TIntPoint& b1) {
    const S2Doubled xa = S2DoubledInt(at, a0, a1), xb = S2DoubledInt(at, b0, b1);
    if (const int32_t byX = S2CompareDoubled(xa, xb)) return byX;
    const __int128 dxa = int64_t(a1.x) - a0.x, dya = int64_t(a1.y) - a0.y;
    const __int128 dxb = int64_t(b1.x) - b0.x, dyb = int64_t(b1.y) - b0.y;
    const bool ha = dya == 0, hb = dyb == 0;
    int32_t c;
    if (ha || hb) {
        c = ha && hb ? 0 : (ha ? 1 : -1);
    } else {
        // dx / dy against dx / dy, both dy of one sign.
        __int128 l = dxa * dyb, r = dxb * dya;
        if ((dya < 0) != (dyb < 0)) std::swap(l, r);
        c = l < r ? -1 : (l > r ? 1 : 0);
    }
    if (c == 0) return 0;
    bool above = false;
    if (at.phase != -9 && at.phase != 9) {
        const int32_t side = S2CompareDoubled(xa, S2Doubled{2 * __int128(at.event.integer->x), 1});
        if (side == 0 && at.phase == 0) return 0;
        above = side < 0 || (side == 0 && at.phase > 0);
    }
    if (above) {
        if (ha) return 1;
        if (hb) return -1;
        return c;
    }
    if (ha) return -1;
    if (hb) return 1;
    return -c;
}

// The probe order on an integer support at an integer position, past the
// range test.
int32_t S2ProbeOrderInt(const TSweep2Position& at, const TSegment2& probe, const ADT::TIntPoint& p0,
                        const ADT::TIntPoint& p1) {
    const S2Doubled x = S2DoubledInt(at, p0, p1);
    if (const int32_t byX = S2CompareDoubled(S2Doubled{2 * __int128(probe.d) - 1, 1}, x)) return byX;
    if (at.phase == -9) return -1;
    if (at.phase == 9) return p0.x <= p1.x ? 1 : -1;
    // No auxiliary point: the probe comes first.
    return -1;
}

}  // namespace

int32_t TSweep2Position::CompareExact(const ADT::TRatSegment& a, const ADT::TRatSegment& b) const {
    // Apart x ranges decide as in S2Order, before the crossings with the
    // sweep line, whose divisions cost the most.
    const TRational ax0 = a.X0(), ax1 = a.X1(), bx0 = b.X0(), bx1 = b.X1();
    if (S2Cmp(S2Max(ax0, ax1), S2Min(bx0, bx1)) < 0) return -1;
    if (S2Cmp(S2Max(bx0, bx1), S2Min(ax0, ax1)) < 0) return 1;
    return S2Order(*this, S2ExactItem(*this, a), S2ExactItem(*this, b), DoubledEventX());
}

int32_t TSweep2Position::CompareProbeExact(const TSegment2& probe, const ADT::TRatSegment& s) const {
    // Both ends on one side of the probe's line decide as in S2ProbeOrder,
    // before the crossing.
    const TRational line(TBigInt{TBigInt::Value(2 * int64_t(probe.d) - 1)}, TBigInt(2));
    const int32_t side0 = S2Cmp(s.X0(), line), side1 = S2Cmp(s.X1(), line);
    if (side0 > 0 && side1 > 0) return -1;
    if (side0 < 0 && side1 < 0) return 1;
    return S2ProbeOrder(*this, probe, S2ExactItem(*this, s), DoubledEventX());
}

int32_t TSweep2Position::CompareProbe(const TSegment2& probe, const TSegment2& segment) const {
    ADT::TIntPoint p0, p1;
    if (!S2Support(segment, p0, p1) && !S2GridEnds(segment, p0, p1))
        return CompareProbeExact(probe, S2Exact(segment));
    // Integer ends on one side of x = d - 1/2 decide without rationals.
    if (p0.x >= probe.d && p1.x >= probe.d) return -1;
    if (p0.x < probe.d && p1.x < probe.d) return 1;
    if (S2IntegerPosition(*this)) return S2ProbeOrderInt(*this, probe, p0, p1);
    return S2ProbeOrder(*this, probe, S2IntegerItem(*this, p0, p1), DoubledEventX());
}

int32_t TSweep2Position::Compare(const TSegment2& a, const TSegment2& b) const {
    if (a.IsProbe() && b.IsProbe()) return a.d < b.d ? -1 : (a.d > b.d ? 1 : 0);
    if (a.IsProbe()) return CompareProbe(a, b);
    if (b.IsProbe()) return -CompareProbe(b, a);
    ADT::TIntPoint a0, a1, b0, b1;
    if ((S2Support(a, a0, a1) && S2Support(b, b0, b1)) || (S2GridEnds(a, a0, a1) && S2GridEnds(b, b0, b1))) {
        if (std::max(a0.x, a1.x) < std::min(b0.x, b1.x)) return -1;
        if (std::max(b0.x, b1.x) < std::min(a0.x, a1.x)) return 1;
        if (S2IntegerPosition(*this)) return S2OrderInt(*this, a0, a1, b0, b1);
        return S2Order(*this, S2IntegerItem(*this, a0, a1), S2IntegerItem(*this, b0, b1), DoubledEventX());
    }
    return CompareExact(S2Exact(a), S2Exact(b));
}

ADT::TRational TSweep2Position::TraceValue(const TSegment2& item) const {
    if (item.IsProbe()) return TRational(TBigInt{TBigInt::Value(2 * int64_t(item.d) - 1)}, TBigInt(2));
    return XAt(S2Exact(item));
}

}  // namespace GeoMapper
