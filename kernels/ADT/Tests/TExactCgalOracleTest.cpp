// The exact predicates beside CGAL's exact kernel (exact predicates and
// exact constructions) on seeded random, collinear, coincident, zero-length,
// huge (+-(2^29 - 1), +-2^31) and one-unit inputs. The oracle decides every
// answer with CGAL's own predicates and constructions; ties of the sweep
// order are decided by where the two lines lie one unit above or below the
// sweep line, not by our formula.
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/intersections.h>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <string>

#include "TIntSegment.h"
#include "TRatPoint.h"

// A named namespace: the test sources are built as one unit.
namespace TExactCgalOracle {

using K = CGAL::Exact_predicates_exact_constructions_kernel;
using FT = K::FT;
using ET = CGAL::Exact_predicates_exact_constructions_kernel::FT::ET;
using CPoint = K::Point_2;
using CSegment = K::Segment_2;
using ADT::TBigInt;
using ADT::TIntPoint;
using ADT::TIntSegment;
using ADT::TRational;
using ADT::TRatPoint;
using ADT::TRatSegment;

constexpr int64_t kHuge29 = (int64_t(1) << 29) - 1;
constexpr int64_t kTwo31 = int64_t(1) << 31;

FT ToFT(const TBigInt& v) {
    std::ostringstream out;
    out << v;
    return FT(ET(out.str()));
}

FT ToFT(const TRational& r) { return ToFT(r.Numerator()) / ToFT(r.Denominator()); }

CPoint ToCgal(const TRatPoint& p) { return CPoint(ToFT(p.X()) / ToFT(p.W()), ToFT(p.Y()) / ToFT(p.W())); }

CPoint C(int64_t x, int64_t y) { return CPoint(FT(double(x)), FT(double(y))); }

TRatPoint R(int64_t x, int64_t y) {
    return TRatPoint(TBigInt(TBigInt::Value(x)), TBigInt(TBigInt::Value(y)), TBigInt(1));
}

int32_t Sign(CGAL::Sign s) { return s == CGAL::POSITIVE ? 1 : (s == CGAL::NEGATIVE ? -1 : 0); }

// The common points of two closed segments, either of which may be a point:
// 0 none, 1 and the point, -1 a stretch.
int32_t OracleIntersect(const CSegment& a, const CSegment& b, CPoint& out) {
    if (a.is_degenerate() || b.is_degenerate()) {
        const CSegment& point = a.is_degenerate() ? a : b;
        const CSegment& other = a.is_degenerate() ? b : a;
        out = point.source();
        return other.is_degenerate() ? (other.source() == out ? 1 : 0) : (other.has_on(out) ? 1 : 0);
    }
    const auto result = CGAL::intersection(a, b);
    if (!result) return 0;
    if (const CPoint* p = boost::get<CPoint>(&*result)) {
        out = *p;
        return 1;
    }
    return -1;
}

// Where a point lies along the segment: (p - a).(b - a) / |b - a|^2.
FT OracleParameter(const CSegment& s, const CPoint& p) {
    if (s.is_degenerate()) return FT(0);
    return ((p - s.source()) * s.to_vector()) / s.squared_length();
}

// Our answer and point against CGAL's; the outcome is counted.
testing::AssertionResult MeetsAsCgal(int32_t result, const TRatPoint& point, const CSegment& s, const CSegment& t,
                                     std::map<std::string, int32_t>& outcomes) {
    CPoint meet;
    const int32_t expected = OracleIntersect(s, t, meet);
    ++outcomes["intersect " + std::to_string(expected)];
    if (result != expected) return testing::AssertionFailure() << result << " for " << expected;
    if (expected == 1 && ToCgal(point) != meet) return testing::AssertionFailure() << "another point";
    return testing::AssertionSuccess();
}

struct TSweepCase {
    TIntSegment s, t;
    CPoint at;
    int32_t side = 0;
};

CSegment ToCgal(const TIntSegment& s) { return CSegment(C(s.x, s.y), C(s.EndX(), s.EndY())); }

// The x of the segment at the sweep height: the sweep point's x on a
// horizontal one, as the sweep takes a horizontal segment to be where the
// sweep stands.
FT OracleXAt(const CSegment& s, const CPoint& at) {
    if (s.is_horizontal()) return at.x();
    return s.supporting_line().x_at_y(at.y());
}

// Where the segment's line lies `dy` above the sweep line: +-infinity for a
// horizontal segment (it runs along the line, ahead of every crossing above
// it and behind every one below), none for a point.
int32_t OracleTieOrder(const CSegment& s, const CSegment& t, const CPoint& at, int32_t dy) {
    if (s.is_degenerate() || t.is_degenerate()) return 0;
    const bool sFlat = s.is_horizontal(), tFlat = t.is_horizontal();
    if (sFlat && tFlat) return 0;
    // A horizontal segment is +infinity above the line and -infinity below.
    if (sFlat) return dy;
    if (tFlat) return -dy;
    const FT y = at.y() + FT(dy);
    return Sign(CGAL::compare(s.supporting_line().x_at_y(y), t.supporting_line().x_at_y(y)));
}

int32_t OracleSweep(const TSweepCase& c) {
    const CSegment s = ToCgal(c.s), t = ToCgal(c.t);
    if (CGAL::max(s.source().x(), s.target().x()) < CGAL::min(t.source().x(), t.target().x())) return -1;
    if (CGAL::max(t.source().x(), t.target().x()) < CGAL::min(s.source().x(), s.target().x())) return 1;
    const FT xs = OracleXAt(s, c.at), xt = OracleXAt(t, c.at);
    if (xs != xt) return xs < xt ? -1 : 1;
    const int32_t g = Sign(CGAL::compare(xs, c.at.x()));
    if (g == 0 && c.side == 0) return 0;
    // Left of the sweep point the sweep has passed the crossing: the order
    // is the one above the line; from the point on, the one below.
    return OracleTieOrder(s, t, c.at, g < 0 || (g == 0 && c.side > 0) ? 1 : -1);
}

class TCaseMaker {
public:
    explicit TCaseMaker(uint32_t seed) : fRandom(seed) {}

    int64_t Uniform(int64_t low, int64_t high) { return std::uniform_int_distribution<int64_t>(low, high)(fRandom); }

    // A coordinate of one of the kinds: small, wide, huge extremes, at 2^31
    // (wide only), one unit from a huge base.
    int64_t Coordinate(int32_t kind, bool wide, int64_t base) {
        switch (kind) {
            case 0: return Uniform(-20, 20);
            case 1: return Uniform(-kHuge29, kHuge29);
            case 2: return Uniform(0, 1) ? kHuge29 : -kHuge29;
            case 3: return wide ? (Uniform(0, 1) ? kTwo31 : -kTwo31) : (Uniform(0, 1) ? kTwo31 - 1 : -kTwo31);
            default: return base + Uniform(0, 1);
        }
    }

    // Four points (a segment and two more): random, the last two collinear
    // with the first pair, coincident with it, zero-length ones, or at the
    // huge and one-unit extremes.
    void Points(bool wide, int64_t v[8]) {
        const int32_t kind = static_cast<int32_t>(Uniform(0, 4));
        const int64_t base = Uniform(0, 1) ? kHuge29 - 1 : -kHuge29;
        for (int32_t i = 0; i < 8; ++i) v[i] = Coordinate(kind, wide, base);
        switch (Uniform(0, 5)) {
            case 0: {  // collinear: the other two points on the first line
                const int64_t dx = kind == 0 ? v[2] - v[0] : (v[2] - v[0]) % 7;
                const int64_t dy = kind == 0 ? v[3] - v[1] : (v[3] - v[1]) % 7;
                v[2] = v[0] + dx, v[3] = v[1] + dy;
                for (int32_t k = 2; k < 4; ++k) {
                    const int64_t m = Uniform(-3, 3);
                    v[2 * k] = v[0] + m * dx, v[2 * k + 1] = v[1] + m * dy;
                }
                break;
            }
            case 1:  // coincident, either way round
                if (Uniform(0, 1))
                    v[4] = v[0], v[5] = v[1], v[6] = v[2], v[7] = v[3];
                else
                    v[4] = v[2], v[5] = v[3], v[6] = v[0], v[7] = v[1];
                break;
            case 2: v[2] = v[0], v[3] = v[1]; break;  // the first is a point
            case 3: v[6] = v[4], v[7] = v[5]; break;  // the second is a point
            default: break;
        }
    }

    // Two integer segments on the grid: both fit 32 bits and so do their
    // directions; false when the points do not make such segments.
    bool IntSegments(int64_t v[8], TIntSegment& s, TIntSegment& t) {
        Points(false, v);
        for (int32_t i = 0; i < 8; ++i)
            if (v[i] < -kTwo31 || v[i] >= kTwo31) return false;
        auto fits = [](int64_t d) { return d >= -kTwo31 && d < kTwo31; };
        if (!fits(v[2] - v[0]) || !fits(v[3] - v[1]) || !fits(v[6] - v[4]) || !fits(v[7] - v[5])) return false;
        auto point = [](int64_t x, int64_t y) {
            TIntPoint p;
            p.x = static_cast<int32_t>(x), p.y = static_cast<int32_t>(y);
            return p;
        };
        s = TIntSegment::FromPoints(point(v[0], v[1]), point(v[2], v[3]));
        t = TIntSegment::FromPoints(point(v[4], v[5]), point(v[6], v[7]));
        return true;
    }

    // Two segments on the sweep line's height with a sweep point: random
    // ones across it, or ones through a common crossing left of, at or right
    // of the sweep point, horizontal ones through it and points at it.
    TSweepCase Sweep() {
        const bool huge = Uniform(0, 2) == 0;
        const int64_t range = huge ? kHuge29 : 20;
        const int64_t px = Uniform(-range, range), py = Uniform(-range, range);
        TSweepCase c;
        c.side = static_cast<int32_t>(Uniform(-1, 1));
        const int64_t cross = px + Uniform(-1, 1) * (huge ? Uniform(1, 3) : 1);
        auto make = [&](TIntSegment& s) {
            int64_t x0, y0, x1, y1;
            switch (Uniform(0, 4)) {
                case 0:  // across the line anywhere
                    x0 = px + Uniform(-9, 9), y0 = py - Uniform(0, 9);
                    x1 = px + Uniform(-9, 9), y1 = py + Uniform(0, 9);
                    break;
                case 1:  // horizontal through the sweep point
                    x0 = px - Uniform(0, 5), x1 = px + Uniform(1, 5), y0 = y1 = py;
                    break;
                case 2:  // the sweep point itself
                    x0 = x1 = px, y0 = y1 = py;
                    break;
                default: {  // through the common crossing
                    const int64_t u = Uniform(-3, 3), w = Uniform(0, 3) == 0 ? 0 : Uniform(1, 3);
                    const int64_t m0 = Uniform(0, 2), m1 = Uniform(1, 2);
                    x0 = cross - m0 * u, y0 = py - m0 * w, x1 = cross + m1 * u, y1 = py + m1 * w;
                    if (Uniform(0, 1)) std::swap(x0, x1), std::swap(y0, y1);
                    break;
                }
            }
            s.x = static_cast<int32_t>(x0), s.y = static_cast<int32_t>(y0);
            s.dx = static_cast<int32_t>(x1 - x0), s.dy = static_cast<int32_t>(y1 - y0);
        };
        make(c.s);
        make(c.t);
        c.at = C(px, py);
        return c;
    }

private:
    std::mt19937 fRandom;
};

std::string Args(const int64_t v[8]) {
    std::string text;
    for (int32_t i = 0; i < 8; ++i) text += " " + std::to_string(v[i]);
    return text;
}

// Orientation, Turn, Intersect, IntersectRay, Contains and Parameter of
// exact segments, on coordinates up to +-2^31.
TEST(TExactCgalOracleTest, ExactSegmentPredicates) {
    TCaseMaker make(255);
    std::map<std::string, int32_t> outcomes;
    for (int32_t n = 0; n < 10000; ++n) {
        int64_t v[8];
        make.Points(true, v);
        const TRatSegment s(R(v[0], v[1]), R(v[2], v[3])), t(R(v[4], v[5]), R(v[6], v[7]));
        const CSegment cs(C(v[0], v[1]), C(v[2], v[3])), ct(C(v[4], v[5]), C(v[6], v[7]));
        const TRatPoint p = R(v[4], v[5]);
        const CPoint cp = C(v[4], v[5]);
        // Right of the direction is +1 here, left is CGAL's left turn.
        const int32_t orientation = -Sign(CGAL::orientation(cs.source(), cs.target(), cp));
        ASSERT_EQ(s.Orientation(p), orientation) << "orient" << Args(v);
        ++outcomes["orient " + std::to_string(orientation)];

        // The turn from (P1, P2) to (P3, P4) as GeoMapper takes it.
        const TIntPoint ints[4] = {{static_cast<int32_t>(v[0] / 2), static_cast<int32_t>(v[1] / 2)},
                                   {static_cast<int32_t>(v[2] / 2), static_cast<int32_t>(v[3] / 2)},
                                   {static_cast<int32_t>(v[4] / 2), static_cast<int32_t>(v[5] / 2)},
                                   {static_cast<int32_t>(v[6] / 2), static_cast<int32_t>(v[7] / 2)}};
        const TRatPoint exact[4] = {TRatPoint(ints[0]), TRatPoint(ints[1]), TRatPoint(ints[2]), TRatPoint(ints[3])};
        GeoMapper::TPointRef refs[4];
        for (int32_t k = 0; k < 4; ++k) {
            if ((k + n) % 2)
                refs[k].integer = &ints[k];
            else
                refs[k].exact = &exact[k];
        }
        auto c = [&](int32_t k) { return C(ints[k].x, ints[k].y); };
        const int32_t turn = Sign(CGAL::orientation(c(1) - c(3), c(2) - c(0)));
        ASSERT_EQ(GeoMapper::Turn(refs[0], refs[1], refs[2], refs[3]), turn) << "turn" << Args(v);
        ++outcomes["turn " + std::to_string(turn)];

        TRatPoint got;
        ASSERT_TRUE(MeetsAsCgal(TRatSegment::Intersect(s, t, got), got, cs, ct, outcomes)) << "intersect" << Args(v);

        ASSERT_EQ(s.Contains(p), cs.is_degenerate() ? cs.source() == cp : cs.has_on(cp)) << "contains" << Args(v);
        ++outcomes[std::string("contains ") + (s.Contains(p) ? "1" : "0")];
        ASSERT_EQ(ToFT(s.Parameter(p)), OracleParameter(cs, cp)) << "param" << Args(v);

        // The open ray from t's start through its end; degenerate rays and
        // segments have no line to cross.
        if (!cs.is_degenerate() && !ct.is_degenerate()) {
            const K::Ray_2 ray(ct.source(), ct.target());
            int32_t want = 0;
            CPoint at;
            if (CGAL::parallel(cs.supporting_line(), ray.supporting_line())) {
                want = CGAL::collinear(cs.source(), cs.target(), ray.source()) ? -1 : 0;
            } else if (const auto hit = CGAL::intersection(cs, ray)) {
                const CPoint* q = boost::get<CPoint>(&*hit);
                if (q && *q != ray.source()) want = 1, at = *q;
            }
            TRational along;
            ASSERT_EQ(s.IntersectRay(t, along), want) << "ray" << Args(v);
            if (want == 1) {
            ASSERT_EQ(ToFT(along), OracleParameter(cs, at)) << "ray" << Args(v);
        }
            ++outcomes["ray " + std::to_string(want)];
        }
    }
    for (const char* outcome : {"orient 0", "orient 1", "orient -1", "turn 0", "turn 1", "turn -1", "intersect 0",
                                "intersect 1", "intersect -1", "contains 0", "contains 1", "ray 0", "ray 1", "ray -1"})
        EXPECT_GE(outcomes[outcome], 20) << outcome;
}

// Turn, Intersect and MeetsBox of integer segments up to the 32-bit limits.
TEST(TExactCgalOracleTest, IntegerSegmentPredicates) {
    TCaseMaker make(2550);
    std::map<std::string, int32_t> outcomes;
    for (int32_t n = 0, made = 0; made < 10000 && n < 300000; ++n) {
        int64_t v[8];
        TIntSegment s, t;
        if (!make.IntSegments(v, s, t)) continue;
        ++made;
        const CSegment cs = ToCgal(s), ct = ToCgal(t);
        const int32_t turn = Sign(CGAL::orientation(cs.to_vector(), ct.to_vector()));
        ASSERT_EQ(ADT::Turn(s, t), turn) << "turn" << Args(v);
        ++outcomes["turn " + std::to_string(turn)];

        TRatPoint got;
        ASSERT_TRUE(MeetsAsCgal(ADT::Intersect(s, t, got), got, cs, ct, outcomes)) << "intersect" << Args(v);

        // The box spanned by the second segment's ends.
        ADT::TIntBox box;
        box.xMin = std::min(t.x, static_cast<int32_t>(t.EndX())), box.xMax = std::max(t.x, static_cast<int32_t>(t.EndX()));
        box.yMin = std::min(t.y, static_cast<int32_t>(t.EndY())), box.yMax = std::max(t.y, static_cast<int32_t>(t.EndY()));
        const K::Iso_rectangle_2 rect(C(box.xMin, box.yMin), C(box.xMax, box.yMax));
        const bool meets =
            cs.is_degenerate() ? !rect.has_on_unbounded_side(cs.source()) : CGAL::do_intersect(cs, rect);
        ASSERT_EQ(ADT::MeetsBox(s, box), meets) << "box" << Args(v);
        ++outcomes[std::string("box ") + (meets ? "1" : "0")];
    }
    for (const char* outcome : {"turn 0", "turn 1", "turn -1", "intersect 0", "intersect 1", "intersect -1", "box 0",
                                "box 1"})
        EXPECT_GE(outcomes[outcome], 20) << outcome;
}

// The sweep order at integer and exact sweep points; the exact form also at
// sweep points between grid points.
TEST(TExactCgalOracleTest, CompareAtSweep) {
    TCaseMaker make(25500);
    std::map<std::string, int32_t> outcomes;
    for (int32_t n = 0; n < 10000; ++n) {
        TSweepCase c = make.Sweep();
        const int32_t px = static_cast<int32_t>(CGAL::to_double(c.at.x()));
        const int32_t py = static_cast<int32_t>(CGAL::to_double(c.at.y()));
        const std::string args = " s (" + std::to_string(c.s.x) + "," + std::to_string(c.s.y) + ")+(" +
                                 std::to_string(c.s.dx) + "," + std::to_string(c.s.dy) + ") t (" +
                                 std::to_string(c.t.x) + "," + std::to_string(c.t.y) + ")+(" +
                                 std::to_string(c.t.dx) + "," + std::to_string(c.t.dy) + ") at " +
                                 std::to_string(px) + "," + std::to_string(py) + " side " + std::to_string(c.side);
        const int32_t want = OracleSweep(c);
        TIntPoint at;
        at.x = px, at.y = py;
        ASSERT_EQ(ADT::CompareAtSweep(c.s, c.t, at, c.side), want) << args;
        ASSERT_EQ(ADT::CompareAtSweep(c.s, c.t, TRatPoint(at), c.side), want) << args;
        // A tie broken by the crossing's side needs the crossing on the line.
        const bool tied = OracleXAt(ToCgal(c.s), c.at) == OracleXAt(ToCgal(c.t), c.at);
        ++outcomes[std::string(tied ? "tie " : "apart ") + std::to_string(want)];
        // Half a unit left and right of the grid point, in exact form.
        for (int32_t half : {-1, 1}) {
            TSweepCase h = c;
            h.at = CPoint(c.at.x() + FT(half) / FT(2), c.at.y());
            const TRatPoint exact(TBigInt(TBigInt::Value(2 * int64_t(px) + half)), TBigInt(TBigInt::Value(2 * int64_t(py))),
                                  TBigInt(2));
            ASSERT_EQ(ADT::CompareAtSweep(h.s, h.t, exact, h.side), OracleSweep(h)) << args << " half " << half;
        }
    }
    for (const char* outcome : {"tie 0", "tie 1", "tie -1", "apart 1", "apart -1"})
        EXPECT_GE(outcomes[outcome], 20) << outcome;
}

}  // namespace TExactCgalOracle
