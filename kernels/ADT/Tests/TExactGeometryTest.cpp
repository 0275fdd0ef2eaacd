// Exact points and segments: the edge cases of the integer and exact
// predicates, rounding to the grid, the flattener and the checked
// conversions, and a seeded batch of random, collinear, coincident,
// zero-length, huge and one-unit cases beside exact answers computed with
// Python's fractions (exact_geometry_oracle.py, one call).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "OvTestSupport.h"
#include "RQVIntSegment.h"
#include "TIntSegment.h"
#include "TRatPoint.h"

namespace {

using ADT::TBigInt;
using ADT::TIntPoint;
using ADT::TIntSegment;
using ADT::TRational;
using ADT::TRatPoint;
using ADT::TRatSegment;

TIntPoint P(int32_t x, int32_t y) {
    TIntPoint p;
    p.x = x;
    p.y = y;
    return p;
}

// FromPoints refuses a direction that does not fit 32 bits, so the ends given here may not lie
// further apart than that. Wider cases go through E.
TIntSegment S(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { return TIntSegment::FromPoints(P(x0, y0), P(x1, y1)); }

// Builds an exact segment from 64-bit ends, both with weight 1. It takes coordinates whose
// differences no integer segment can hold.
TRatSegment E(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    auto big = [](int64_t v) { return TBigInt(TBigInt::Value(v)); };
    return TRatSegment(TRatPoint(big(x0), big(y0), TBigInt(1)), TRatPoint(big(x1), big(y1), TBigInt(1)));
}

// A rational as Python's fractions write it: reduced, "n" or "n/d".
std::string Text(TRational r) {
    // The argument is a copy, so reducing it leaves the caller's value and its stored denominator
    // alone.
    r.Reduce();
    TBigInt n = r.Numerator();
    TBigInt d = r.Denominator();
    // The sign belongs on the numerator, as in Python: 1/-2 has to read "-1/2", or equal values
    // would differ as texts.
    if (d.Sign() < 0) {
        n = n.Negate();
        d = d.Negate();
    }
    std::ostringstream out;
    out << n;
    if (d != TBigInt::One()) out << "/" << d;
    return out.str();
}

// The weight is divided out here, so points with different weights but the same place give the
// same text: (5, -5, 2) reads "5/2 -5/2".
std::string Text(const TRatPoint& p) { return Text(p.XValue()) + " " + Text(p.YValue()); }

// Gives the intersection as one text, in the form the batch expects from Python. The point is read
// for result 1 alone; 0 and -1 stand by themselves.
std::string Meet(const TRatSegment& a, const TRatSegment& b) {
    TRatPoint p;
    const int32_t r = TRatSegment::Intersect(a, b, p);
    return r == 1 ? "1 " + Text(p) : std::to_string(r);
}

TEST(TExactGeometryTest, IntegerIntersections) {
    TRatPoint p;
    EXPECT_EQ(ADT::Intersect(S(0, 0, 10, 10), S(0, 10, 10, 0), p), 1);
    EXPECT_EQ(Text(p), "5 5");
    EXPECT_EQ(ADT::Intersect(S(0, 0, 10, 0), S(10, 0, 20, 0), p), 1);
    EXPECT_EQ(Text(p), "10 0");
    // The two share the stretch from x = 5 to 10, which is -1. In the case before they share just
    // the end (10, 0), which counts as an ordinary crossing.
    EXPECT_EQ(ADT::Intersect(S(0, 0, 10, 0), S(5, 0, 20, 0), p), -1);
    EXPECT_EQ(ADT::Intersect(S(0, 0, 10, 0), S(0, 1, 10, 1), p), 0);
    EXPECT_EQ(ADT::Intersect(S(0, 0, 10, 0), S(4, 0, 4, 9), p), 1);
    EXPECT_EQ(Text(p), "4 0");
    // Turn is the sign of the cross product of the directions, here 1 * 1 - 0 * 0, so a left turn
    // is positive. SideOfPoint below has the other sense: a point to the right of the direction
    // gives 1.
    EXPECT_EQ(ADT::Turn(S(0, 0, 1, 0), S(0, 0, 0, 1)), 1);
    EXPECT_EQ(ADT::SideOfPoint(S(0, 0, 0, 10), P(5, 5)), 1);
    EXPECT_EQ(ADT::SideOfPoint(S(0, 0, 0, 10), P(-5, 5)), -1);
    // The side is taken from the endless line, so a point far past the end still gives 0.
    EXPECT_EQ(ADT::SideOfPoint(S(0, 0, 0, 10), P(0, 50)), 0);
}

// Collinear segments touching in one point give it whichever way they
// slope and whichever comes first; a segment of no length on the other
// gives its point, off it nothing; a shared stretch is -1.
TEST(TExactGeometryTest, CollinearTouchingAndZeroLength) {
    // Lying on one line is not enough to meet: (0,0)-(10,10) and (12,12)-(20,20) leave a gap and
    // give 0. The last pair runs in opposite directions along x + y = 10 and shares the part from
    // (0, 10) to (5, 5), hence -1.
    const struct {
        TRatSegment a, b;
        const char* expected;
    } cases[] = {
        {E(0, 0, 10, 10), E(10, 10, 20, 20), "1 10 10"}, {E(10, 10, 20, 20), E(0, 0, 10, 10), "1 10 10"},
        {E(0, 10, 10, 0), E(10, 0, 20, -10), "1 10 0"},  {E(10, 0, 20, -10), E(0, 10, 10, 0), "1 10 0"},
        {E(20, 20, 10, 10), E(0, 0, 10, 10), "1 10 10"}, {E(0, 10, 10, 0), E(20, -10, 10, 0), "1 10 0"},
        {E(0, 0, 0, 10), E(0, 10, 0, 30), "1 0 10"},     {E(5, 3, 1, 3), E(5, 3, 9, 3), "1 5 3"},
        {E(0, 0, 10, 10), E(5, 5, 5, 5), "1 5 5"},       {E(5, 5, 5, 5), E(0, 0, 10, 10), "1 5 5"},
        {E(0, 0, 10, 10), E(8, 2, 8, 2), "0"},           {E(3, 3, 3, 3), E(3, 3, 3, 3), "1 3 3"},
        {E(0, 0, 10, 10), E(10, 10, 10, 10), "1 10 10"}, {E(0, 0, 10, 10), E(2, 2, 20, 20), "-1"},
        {E(0, 0, 10, 10), E(12, 12, 20, 20), "0"},       {E(0, 10, 10, 0), E(5, 5, -5, 15), "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Meet(c.a, c.b), c.expected);
    }
}

TEST(TExactGeometryTest, PointsRoundingAndSegments) {
    // The third argument is the weight, so this is the point (5/2, -5/2). Halves round up, not to
    // even: 5/2 goes to 3 and -5/2 to -2.
    const TRatPoint half(TBigInt(5), TBigInt(-5), TBigInt(2));
    const TIntPoint rounded = half.RoundToIntPoint();
    EXPECT_EQ(rounded.x, 3);
    EXPECT_EQ(rounded.y, -2);
    // The comparison agrees with rounding the point first: 7/2 belongs to 4, above 3, while 5/2
    // belongs to 3 and compares equal.
    EXPECT_EQ(TRatPoint::CompareCell(TRatPoint(TBigInt(0), TBigInt(7), TBigInt(2)), P(0, 3)), 1);
    EXPECT_EQ(TRatPoint::CompareCell(TRatPoint(TBigInt(0), TBigInt(5), TBigInt(2)), P(0, 3)), 0);
    EXPECT_THROW(TRatPoint(TBigInt(1).ShiftLeft(40), TBigInt(0), TBigInt(1)).RoundToIntPoint(), ADT::TAccessException);
    const TRatSegment s = E(0, 0, 10, 0);
    EXPECT_TRUE(s.Contains(s.A()));
    EXPECT_TRUE(s.Contains(s.B()));
    EXPECT_FALSE(s.Contains(TRatPoint(TBigInt(11), TBigInt(0), TBigInt(1))));
    EXPECT_FALSE(E(3, 3, 3, 3).Contains(TRatPoint(TBigInt(4), TBigInt(4), TBigInt(1))));
    // (6, 6) with weight 2 is the point (3, 3). Containment compares places, not the stored
    // numbers.
    EXPECT_TRUE(E(3, 3, 3, 3).Contains(TRatPoint(TBigInt(6), TBigInt(6), TBigInt(2))));
    EXPECT_EQ(s.Orientation(TRatPoint(TBigInt(50), TBigInt(0), TBigInt(1))), 0);
    EXPECT_EQ(s.Orientation(TRatPoint(TBigInt(5), TBigInt(-1), TBigInt(1))), 1);
    // A negative weight must not flip the answer: (-5, 1, -1) is the same point (5, -1) as in the
    // check before.
    EXPECT_EQ(s.Orientation(TRatPoint(TBigInt(-5), TBigInt(1), TBigInt(-1))), 1);
    // The ray's own start is never a crossing.
    TRational t;
    EXPECT_EQ(s.IntersectRay(E(5, 0, 5, 10), t), 0);
    EXPECT_EQ(s.IntersectRay(E(5, -3, 5, 10), t), 1);
    // The parameter runs along the segment, not the ray: the crossing at x = 5 is 5/10 of its
    // length.
    EXPECT_EQ(Text(t), "1/2");
    // Collinear input is -1 even though this ray starts at 20 and runs away from the segment, so
    // -1 does not promise a common point.
    EXPECT_EQ(s.IntersectRay(E(20, 0, 30, 0), t), -1);
    // The ends come back as copies.
    const TRatSegment odd(TRatPoint(TBigInt(2), TBigInt(4), TBigInt(6)), TRatPoint(TBigInt(3), TBigInt(3), TBigInt(3)));
    // The ends carry the weights 6 and 3 unreduced, which shows that parameters 0 and 1 return
    // them as stored. The midpoint of (1/3, 2/3) and (1, 1) is (2/3, 5/6).
    const TRatPoint start = odd.PointAt(TRational::FromIntegers(0, 5));
    EXPECT_EQ(start.W(), TBigInt(6));
    EXPECT_EQ(odd.PointAt(TRational::FromIntegers(7, 7)).W(), TBigInt(3));
    EXPECT_EQ(Text(odd.PointAt(TRational::FromIntegers(1, 2))), "2/3 5/6");
    // The point need not lie on the segment; its height of 9 plays no part along a horizontal one.
    EXPECT_EQ(Text(s.Parameter(TRatPoint(TBigInt(3), TBigInt(9), TBigInt(1)))), "3/10");
    std::ostringstream printed;
    half.Print(printed);
    EXPECT_EQ(printed.str(), "(5,-5,2)");
}

TEST(TExactGeometryTest, MixedPointReferences) {
    const TIntPoint a = P(0, 0), b = P(10, 0), c = P(10, 10);
    // The same place as b, with weight 2, so swapping it for b must not change any answer below.
    const TRatPoint m(TBigInt(20), TBigInt(0), TBigInt(2));
    using GeoMapper::TPointRef;
    // A reference holds an integer pointer or an exact one and does not own the point. With
    // neither set it stands for the origin, as the comparison with (0, 0) shows.
    const TPointRef ra{&a, nullptr}, rb{&b, nullptr}, rc{&c, nullptr}, rm{nullptr, &m}, origin;
    EXPECT_EQ(GeoMapper::Turn(ra, rb, rb, rc), 1);
    EXPECT_EQ(GeoMapper::Turn(ra, rm, rm, rc), 1);
    EXPECT_EQ(GeoMapper::Turn(rc, rb, rb, ra), -1);
    EXPECT_EQ(GeoMapper::CompareYX(rm, rb), 0);
    EXPECT_EQ(GeoMapper::CompareYX(origin, ra), 0);
    // The height decides first: 10 is above 0, although both points have x = 10.
    EXPECT_EQ(GeoMapper::CompareYX(rc, rm), 1);
    // Differences across the whole 32-bit range are formed wide.
    const TIntPoint low = P(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min());
    const TIntPoint high = P(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min());
    const TIntPoint top = P(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max());
    const TPointRef rl{&low, nullptr}, rh{&high, nullptr}, rt{&top, nullptr};
    // Both differences are 2^32 - 1, and their product is close to 2^64, more than a signed 64-bit
    // integer can hold.
    EXPECT_EQ(GeoMapper::Turn(rl, rh, rh, rt), 1);
    // Turn copes with such a span, but an integer segment stores its direction in 32 bits and has
    // to refuse it.
    EXPECT_THROW(TIntSegment::FromPoints(low, top), ADT::TAccessException);
}

// Boxes: a segment just beyond a corner misses, one through it meets.
TEST(TExactGeometryTest, MeetsBox) {
    ADT::TIntBox box;
    // The limits belong to the box, so touching the corner (10, 10) counts as meeting.
    box.xMin = 0, box.xMax = 10, box.yMin = 0, box.yMax = 10;
    // This segment lies on x + y = 21 and the nearest corner has the sum 20. Its own bounding box
    // overlaps the box, so comparing ranges alone would wrongly report a hit.
    EXPECT_FALSE(ADT::MeetsBox(S(1, 20, 20, 1), box));
    EXPECT_TRUE(ADT::MeetsBox(S(0, 20, 20, 0), box));
    // Both ends lie outside here, so testing the ends for being inside would not be enough.
    EXPECT_TRUE(ADT::MeetsBox(S(5, -5, 5, 15), box));
    EXPECT_TRUE(ADT::MeetsBox(S(5, 5, 50, 50), box));
    EXPECT_FALSE(ADT::MeetsBox(S(20, 0, 20, 10), box));
}

// Interpolation rounds halves up whatever the sign; doubles that are no
// grid coordinate are refused.
TEST(TExactGeometryTest, InterpolationAndConversions) {
    const TIntPoint p = ADT::Interpolate(P(0, 0), P(3, 3), 0.5);
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, 2);
    const TIntPoint n = ADT::Interpolate(P(0, 0), P(-10, -10), 0.21);
    EXPECT_EQ(n.x, -2);
    const TIntPoint h = ADT::Interpolate(P(0, 0), P(-3, -3), 0.5);
    // -1.5 goes up to -1. Rounding to even or away from zero would give -2, which is the rule
    // TRoundedTriple follows for ties such as -1.5 but not this function.
    EXPECT_EQ(h.x, -1);
    EXPECT_EQ(ADT::Interpolate(P(1, 2), P(3, 4), 0).x, 1);
    EXPECT_EQ(ADT::Interpolate(P(1, 2), P(3, 4), 1).y, 4);
    for (double bad : {std::nan(""), 1e308, -1e308, std::numeric_limits<double>::infinity(), 2147483648.0,
                       -2147483649.0})
        EXPECT_THROW(ADT::ToGridCoordinate(bad), ADT::TAccessException) << bad;
    // The lowest 32-bit value is still accepted; the refused -2147483649.0 above is one unit below
    // it.
    EXPECT_EQ(ADT::ToGridCoordinate(-2147483648.0), std::numeric_limits<int32_t>::min());
    EXPECT_THROW(ADT::Interpolate(P(0, 0), P(1, 1), std::nan("")), ADT::TAccessException);
}

// A straight cubic takes one step to P3; a curve takes several; bad
// tolerances and control points are refused; a huge curve is bounded.
TEST(TExactGeometryTest, CubicFlattener) {
    ADT::TCubicFlattener flattener;
    // The control points are evenly spaced on a line, so one step is enough, and it lands on P3
    // with t = 1.
    flattener.Init({0, 0}, {1, 1}, {2, 2}, {3, 3}, 1);
    ADT::TDoublePoint point;
    double t = 0;
    ASSERT_TRUE(flattener.Next(point, t));
    EXPECT_EQ(point.x, 3);
    EXPECT_EQ(t, 1);
    EXPECT_FALSE(flattener.Next(point, t));
    // Init may be called again on a used flattener and starts it over.
    flattener.Init({0, 0}, {0, 100}, {100, 100}, {100, 0}, 0.5);
    EXPECT_GT(flattener.Steps(), 4);
    int32_t count = 0;
    while (flattener.Next(point, t)) ++count;
    // Steps is the number of points Next hands out, the end point included. The call that returns
    // false leaves the last point in place, so it still holds P3 below.
    EXPECT_EQ(count, flattener.Steps());
    EXPECT_EQ(point.x, 100);
    for (double tolerance : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_THROW(flattener.Init({0, 0}, {1, 1}, {2, 2}, {3, 3}, tolerance), ADT::TAccessException);
    EXPECT_THROW(flattener.Init({0, 0}, {std::nan(""), 1}, {2, 2}, {3, 3}, 1), ADT::TAccessException);
    // These coordinates are all finite, but 1e308 - (-1e308) overflows to infinity, so checking
    // the inputs one by one would not catch it.
    EXPECT_THROW(flattener.Init({-1e308, 0}, {1e308, 1}, {-1e308, 2}, {3, 3}, 1), ADT::TAccessException);
    flattener.Init({0, 0}, {0, 1e12}, {1e12, 1e12}, {1e12, 0}, 1e-9);
    // The tiny tolerance asks for far more steps than allowed, and the count stops at the limit
    // instead of failing.
    EXPECT_EQ(flattener.Steps(), ADT::TCubicFlattener::kMaxSteps);
}

// The batch beside exact fractions.
TEST(TExactGeometryTest, AgreesWithExactFractions) {
    const std::string python = ovtest::FindTool("/usr/bin/python3");
    if (python.empty()) GTEST_SKIP() << "needs python3";
    // The seed is fixed and the draws use the generator's raw output with a remainder, not a
    // library distribution, so the cases are the same on every platform.
    std::mt19937 random(36120);
    const int64_t huge = (int64_t(1) << 29) - 1;
    const int64_t extreme = std::numeric_limits<int32_t>::max();
    // Kind 0 gives -10 to 10, kind 1 stays within two units of plus or minus 2^29 - 1, kind 2
    // takes the two outermost values at either end of the 32-bit range, and the last gives 0 to 2,
    // where coincidences are frequent.
    auto coordinate = [&](int32_t kind) -> int64_t {
        switch (kind) {
            case 0: return static_cast<int64_t>(random() % 21) - 10;
            case 1: return random() % 2 ? huge - random() % 3 : -huge + random() % 3;
            case 2: return random() % 2 ? extreme - random() % 2 : -extreme - 1 + random() % 2;
            default: return static_cast<int64_t>(random() % 3);
        }
    };
    // The meaning of the numbers depends on the operation: two segments by their ends, a segment
    // and a point, a segment and a box, or the eleven numbers of a sweep case.
    struct Case {
        std::string op;
        std::vector<int64_t> v;
    };
    std::vector<Case> cases;
    for (int32_t i = 0; i < 6000; ++i) {
        const int32_t kind = static_cast<int32_t>(random() % 4);
        std::vector<int64_t> v;
        for (int32_t k = 0; k < 8; ++k) v.push_back(coordinate(kind));
        switch (random() % 4) {
            case 0: {  // collinear: points along one line
                const int64_t bx = coordinate(0), by = coordinate(0);
                const int64_t dx = static_cast<int64_t>(random() % 5) - 2, dy = static_cast<int64_t>(random() % 5) - 2;
                // Each point is the base plus -3 to 5 steps of one direction. The direction may be
                // (0, 0), and then all four points coincide.
                for (int32_t k = 0; k < 4; ++k) {
                    const int64_t step = static_cast<int64_t>(random() % 9) - 3;
                    v[2 * k] = bx + step * dx;
                    v[2 * k + 1] = by + step * dy;
                }
                break;
            }
            case 1: v[6] = v[4], v[7] = v[5]; break;  // zero length
            case 2: v[4] = v[2], v[5] = v[3], v[6] = v[0], v[7] = v[1]; break;  // coincident, reversed
            default: break;
        }
        const char* ops[] = {"orient", "intersect", "contains", "param", "ray", "box", "turn", "sweep"};
        const std::string op = ops[random() % 8];
        // For a box the last four numbers are xMin, xMax, yMin and yMax, so each pair has to be
        // put in order.
        if (op == "box") {
            if (v[4] > v[5]) std::swap(v[4], v[5]);
            if (v[6] > v[7]) std::swap(v[6], v[7]);
            if (kind == 2) continue;  // directions past 32 bits are no integer segment
        }
        // A third of these cases put the point on the start of the segment, since random points
        // would seldom lie on it.
        if ((op == "orient" || op == "contains" || op == "param") && random() % 3 == 0) v[4] = v[0], v[5] = v[1];
        // A sweep case is turned into two segments by origin and direction, then the sweep point
        // and the side. Kind 2 is left out because its differences may not fit the 32-bit
        // direction.
        if (op == "sweep") {
            if (kind == 2) continue;
            // Integer segments (origin, direction) and a sweep point at a
            // height both may cross, often a shared crossing.
            v = {v[0], v[1], v[2] - v[0], v[3] - v[1], v[4], v[5], v[6] - v[4], v[7] - v[5]};
            const int64_t y = random() % 2 ? v[1] : coordinate(0);
            // From here on indexes 4 and 5 are the second origin. A shared origin makes a crossing
            // at the sweep height likely, as the height is that of the first origin half the time.
            if (random() % 2) v[4] = v[0], v[5] = v[1];
            v.push_back(random() % 3 ? coordinate(0) : v[0]);
            v.push_back(y);
            v.push_back(static_cast<int64_t>(random() % 3) - 1);
            // A direction without height makes the first segment horizontal, which the sweep order
            // treats apart.
            if (random() % 4 == 0) v[3] = 0;
        }
        cases.push_back({op, v});
    }
    ovtest::ScratchDir dir;
    {
        // The inner block closes the stream, so the file is complete on disk before Python reads
        // it.
        std::ofstream in(dir.File("cases.txt"));
        for (const Case& c : cases) {
            in << c.op;
            // Cases with a single point still carry eight numbers; just the first six are written.
            // Sweep cases have eleven and the rest eight.
            const size_t n = c.op == "orient" || c.op == "contains" || c.op == "param" ? 6 : (c.op == "sweep" ? 11 : 8);
            for (size_t k = 0; k < n; ++k) in << " " << c.v[k];
            in << "\n";
        }
    }
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({python, ovtest::SourceFile("kernels/ADT/Tests/exact_geometry_oracle.py"),
                                      dir.File("cases.txt")},
                                     output),
              0)
        << output;
    std::istringstream lines(output);
    std::map<std::string, int32_t> outcomes;
    // The answers are matched to the cases by position, one line per case in the order written.
    // Too short an output fails at the read.
    for (const Case& c : cases) {
        std::string expected;
        ASSERT_TRUE(std::getline(lines, expected));
        const auto& v = c.v;
        // In a sweep case indexes 2 and 3 are a direction, so this segment has no meaning there,
        // and that branch does not use it.
        const TRatSegment s = E(v[0], v[1], v[2], v[3]);
        auto point = [&](int64_t x, int64_t y) { return E(x, y, x, y).A(); };
        std::string got;
        if (c.op == "orient") {
            got = std::to_string(s.Orientation(point(v[4], v[5])));
        } else if (c.op == "intersect") {
            got = Meet(s, E(v[4], v[5], v[6], v[7]));
        } else if (c.op == "contains") {
            got = std::to_string(s.Contains(point(v[4], v[5])) ? 1 : 0);
        } else if (c.op == "param") {
            got = Text(s.Parameter(point(v[4], v[5])));
        } else if (c.op == "ray") {
            TRational t;
            const int32_t r = s.IntersectRay(E(v[4], v[5], v[6], v[7]), t);
            got = r == 1 ? "1 " + Text(t) : std::to_string(r);
        } else if (c.op == "turn") {
            // Integer points, or the same points as exact ones with w = 2.
            std::vector<TIntPoint> ints;
            std::vector<TRatPoint> exact;
            for (int32_t k = 0; k < 4; ++k) {
                ints.push_back(P(static_cast<int32_t>(v[2 * k]), static_cast<int32_t>(v[2 * k + 1])));
                exact.emplace_back(TBigInt(ints.back().x) * TBigInt(2), TBigInt(ints.back().y) * TBigInt(2),
                                   TBigInt(2));
            }
            GeoMapper::TPointRef refs[4];
            // Integer and exact references alternate, and whether v[0] is odd decides which kind
            // comes first, so both mixtures occur. The addresses are taken after both vectors are
            // full, because a growing vector would move its elements.
            for (int32_t k = 0; k < 4; ++k) {
                if ((k + static_cast<int32_t>(v[0] & 1)) % 2)
                    refs[k].integer = &ints[k];
                else
                    refs[k].exact = &exact[k];
            }
            got = std::to_string(GeoMapper::Turn(refs[0], refs[1], refs[2], refs[3]));
            GeoMapper::TPointRef all[4] = {{&ints[0], nullptr}, {&ints[1], nullptr}, {&ints[2], nullptr},
                                           {&ints[3], nullptr}};
            // The same four points as integers alone must give the same turn as the mixture.
            ASSERT_EQ(GeoMapper::Turn(all[0], all[1], all[2], all[3]), std::stoi(expected));
        } else if (c.op == "sweep") {
            // The fields are filled directly because the case holds directions, not end points.
            // The first segment starts at index 0, the second at 4.
            auto seg = [&](size_t at) {
                TIntSegment s;
                s.x = static_cast<int32_t>(v[at]), s.y = static_cast<int32_t>(v[at + 1]);
                s.dx = static_cast<int32_t>(v[at + 2]), s.dy = static_cast<int32_t>(v[at + 3]);
                return s;
            };
            const TIntPoint at = P(static_cast<int32_t>(v[8]), static_cast<int32_t>(v[9]));
            const int32_t side = static_cast<int32_t>(v[10]);
            got = std::to_string(ADT::CompareAtSweep(seg(0), seg(4), at, side));
            ASSERT_EQ(ADT::CompareAtSweep(seg(0), seg(4), TRatPoint(at), side), std::stoi(expected));
        } else {
            ADT::TIntBox box;
            box.xMin = static_cast<int32_t>(v[4]), box.xMax = static_cast<int32_t>(v[5]);
            box.yMin = static_cast<int32_t>(v[6]), box.yMax = static_cast<int32_t>(v[7]);
            got = std::to_string(ADT::MeetsBox(S(static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]),
                                                  static_cast<int32_t>(v[2]), static_cast<int32_t>(v[3])),
                                                box)
                                     ? 1
                                     : 0);
        }
        std::string args;
        for (int64_t x : v) args += " " + std::to_string(x);
        ASSERT_EQ(got, expected) << c.op << args;
        // Two characters separate the kinds of answer: "1 5 3" is counted under "1 " with its
        // space, "-1" and "0" as they are. Parameters are counted too, but no minimum is asked of
        // them below.
        ++outcomes[c.op + " " + expected.substr(0, 2)];
    }
    // Every kind of answer came up often.
    for (const char* outcome : {"intersect 0", "intersect -1", "intersect 1 ", "ray 0", "ray -1", "ray 1 ",
                                "contains 0", "contains 1", "box 0", "box 1", "orient 0", "orient 1", "orient -1",
                                "turn 0", "turn 1", "turn -1", "sweep 0", "sweep 1", "sweep -1"})
        EXPECT_GE(outcomes[outcome], 20) << outcome;
}

}  // namespace

namespace {

// The sweep order: by x at the sweep height; at a common crossing left of
// the sweep point by dx/dy; a horizontal segment at the sweep point after
// the others when the point counts as passed.
TEST(TExactGeometryTest, CompareAtSweep) {
    const TIntSegment vertical = S(1, -5, 1, 5);
    const TIntSegment slanted = S(0, -1, 2, 1);
    const TIntPoint far = P(10, 0);
    // The two cross at (1, 0), left of the sweep point, so their order just above the line counts:
    // at height 1 the vertical one is at x = 1 and the slanted one at 2.
    EXPECT_EQ(ADT::CompareAtSweep(vertical, slanted, far, 0), -1);
    EXPECT_EQ(ADT::CompareAtSweep(slanted, vertical, far, 0), 1);
    EXPECT_EQ(ADT::CompareAtSweep(vertical, slanted, TRatPoint(far), 0), -1);
    const TIntSegment flat = S(-5, 0, 5, 0);
    const TIntPoint at = P(1, 0);
    EXPECT_EQ(ADT::CompareAtSweep(flat, slanted, at, 1), 1);
    EXPECT_EQ(ADT::CompareAtSweep(slanted, flat, at, 1), -1);
    // With side 0 a crossing exactly at the sweep point makes the two equal. Side 1 puts the
    // horizontal one last and side -1 puts it first.
    EXPECT_EQ(ADT::CompareAtSweep(flat, slanted, at, 0), 0);
    EXPECT_EQ(ADT::CompareAtSweep(flat, slanted, at, -1), -1);
    // Different x at the sweep height, and segments apart in x.
    EXPECT_EQ(ADT::CompareAtSweep(S(0, -5, 0, 5), S(3, -5, 3, 5), at, 0), -1);
    // These ranges, 10 to 12 and 0 to 3, do not overlap at all, so x alone settles the order.
    EXPECT_EQ(ADT::CompareAtSweep(S(10, -5, 12, 5), S(0, -5, 3, 5), at, 0), 1);
    const TRatPoint exact(TBigInt(1), TBigInt(1), TBigInt(2));  // (1/2, 1/2)
    EXPECT_EQ(Text(ADT::XAtYExact(slanted, exact)), "3/2");
    EXPECT_EQ(Text(ADT::XAtYInt(slanted, P(0, 1))), "2");
    // An integer height can still give a fraction: at height 1 the segment to (3, 2) is at x =
    // 3/2, so the result has to be rational.
    EXPECT_EQ(Text(ADT::XAtYInt(S(0, 0, 3, 2), P(0, 1))), "3/2");
}

// The double form orders as the exact forms do, and a sweep point between
// grid points decides on which side of it a common crossing lies.
TEST(TExactGeometryTest, CompareAtSweepDouble) {
    using ADT::TDoublePoint;
    const TIntSegment flat = S(-5, 0, 5, 0), slanted = S(0, -1, 2, 1), steep = S(1, -2, 1, 2);
    const TIntSegment vertical = S(1, -5, 1, 5);
    EXPECT_EQ(ADT::CompareAtSweep(vertical, slanted, TDoublePoint{10, 0}, 0), -1);
    EXPECT_EQ(ADT::CompareAtSweep(flat, slanted, TDoublePoint{1, 0}, 1), 1);
    EXPECT_EQ(ADT::CompareAtSweep(flat, slanted, TDoublePoint{1, 0}, 0), 0);
    EXPECT_EQ(ADT::CompareAtSweep(flat, slanted, TDoublePoint{1, 0}, -1), -1);
    // slanted and steep cross at (1, 0): right of the sweep point they are
    // in their order below the line, left of it in their order above.
    EXPECT_EQ(ADT::CompareAtSweep(slanted, steep, TDoublePoint{0.5, 0}, 0), -1);
    // Above the line, at height 1, slanted is at x = 2 and steep at 1, hence 1. In the check
    // before the crossing lies to the right, so height -1 counts, where slanted is at 0.
    EXPECT_EQ(ADT::CompareAtSweep(slanted, steep, TDoublePoint{1.5, 0}, 0), 1);
    EXPECT_EQ(ADT::CompareAtSweep(slanted, steep, TDoublePoint{1.5, 0}, 0),
              ADT::CompareAtSweep(slanted, steep, P(2, 0), 0));
    // A crossing at x = 1/2, one unit from huge origins: extended precision
    // keeps it apart from x = 1/2 + 2^-40.
    const TIntSegment far = S(-1073741823, -1, 1073741824, 1);
    // The ends average to (1073741824 - 1073741823) / 2 = 1/2, a small difference of huge numbers,
    // and that must still come out greater than 0.
    EXPECT_EQ(ADT::CompareAtSweep(far, S(0, -1, 0, 1), TDoublePoint{0, 0}, 0), 1);
    EXPECT_EQ(ADT::CompareAtSweep(S(0, -1, 1, 1), S(0, -1, 0, 1), TDoublePoint{0.25, 0}, 0), 1);
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        EXPECT_THROW(ADT::CompareAtSweep(flat, slanted, TDoublePoint{bad, 0}, 0), ADT::TAccessException);
        EXPECT_THROW(ADT::CompareAtSweep(flat, slanted, TDoublePoint{0, bad}, 0), ADT::TAccessException);
    }
}

// Rounded to the nearest integer with halves to the even one, whatever the
// sign; no number or one outside 32 bits is refused.
TEST(TExactGeometryTest, RoundedTriple) {
    struct Case {
        double in;
        int32_t out;
    };
    // The range is tested after rounding: -2147483648.5 is a tie that goes to the even -2147483648
    // and is accepted, while 2147483647.5 would go to 2147483648 and is refused below.
    for (const Case& c : {Case{2.5, 2}, Case{3.5, 4}, Case{-2.5, -2}, Case{-3.5, -4}, Case{0.5, 0}, Case{-0.5, 0},
                          Case{2.4999999999999996, 2}, Case{-1.6, -2}, Case{2147483647.4, 2147483647},
                          Case{-2147483648.5, -2147483648}}) {
        const ADT::TRoundedTriple r = ADT::TRoundedTriple::From(c.in, ADT::TDoublePoint{c.in, c.in});
        EXPECT_EQ(r.value, c.out) << c.in;
        EXPECT_EQ(r.point.x, c.out) << c.in;
        EXPECT_EQ(r.point.y, c.out) << c.in;
    }
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL, 2147483647.5, -2147483649.0, 1e308})
        EXPECT_THROW(ADT::TRoundedTriple::From(bad, ADT::TDoublePoint{0, 0}), ADT::TAccessException) << bad;
}

// The offset engine's segment carries its length; a new record is the unit
// diagonal with length 0.
TEST(TExactGeometryTest, RQVIntSegment) {
    const RQV::TIntSegment fresh;
    EXPECT_EQ(fresh.x, 0);
    EXPECT_EQ(fresh.y, 0);
    EXPECT_EQ(fresh.dx, 1);
    EXPECT_EQ(fresh.dy, 1);
    EXPECT_EQ(fresh.length, 0);
    EXPECT_EQ(RQV::TIntSegment::FromPoints(P(1, 1), P(4, 5)).length, 5);
    // 2^31 - 1 and 2^31 - 2 by extended precision: a double sum would lose
    // the last unit of the squares.
    const RQV::TIntSegment wide(S(-1073741824, -1073741824, 1073741823, 1073741822));
    // The expected value is worked out in extended precision and rounded to double once, at the
    // end, so equality can be asked for.
    EXPECT_EQ(wide.length, static_cast<double>(std::sqrt(2147483647.0L * 2147483647.0L + 2147483646.0L * 2147483646.0L)));
    EXPECT_EQ(ADT::Turn(wide, S(0, 0, 1, 0)), -1);
    EXPECT_THROW(RQV::TIntSegment::FromPoints(P(-2147483647 - 1, 0), P(2147483647, 0)), ADT::TAccessException);
}

TEST(TExactGeometryTest, DoubleRoutines) {
    EXPECT_NEAR(ADT::VectorLength(3, 4), 5, 1e-15);
    // Squaring 1e300 would overflow to infinity, so the length cannot be formed as a plain sum of
    // squares in double.
    EXPECT_NEAR(ADT::VectorLength(1e300, -1e300) / 1e300, std::sqrt(2.0), 1e-15);
    EXPECT_EQ(ADT::VectorLength(0, 0), 0);
    EXPECT_EQ(ADT::VectorLength(0, -7), 7);
    EXPECT_TRUE(ADT::IntPointsEqual(P(1, 2), P(1, 2)));
    EXPECT_FALSE(ADT::IntPointsEqual(P(1, 2), P(2, 1)));
    const TIntSegment s = S(0, 0, 10, 0);
    EXPECT_EQ(ADT::DistanceSquared(s, {5, 3}), 9);
    // Past the end the distance is to the end point, not the line: 3 * 3 + 4 * 4 = 25, where the
    // line alone would give 16.
    EXPECT_EQ(ADT::DistanceSquared(s, {13, 4}), 25);
    EXPECT_EQ(ADT::DistanceSquared(s, {-3, 4}), 25);
    EXPECT_EQ(ADT::DistanceSquared(S(1, 1, 1, 1), {4, 5}), 25);
    EXPECT_EQ(ADT::XAtY(S(0, 0, 4, 2), {0, 1}), 2);
    // A horizontal segment has no single x at a height, so the x of the given point comes back.
    EXPECT_EQ(ADT::XAtY(s, {7, 1}), 7);
    ADT::TDoublePoint point;
    ASSERT_TRUE(ADT::IntersectDoubles({0, 0}, {10, 10}, {0, 10}, {10, 0}, point));
    EXPECT_EQ(point.x, 5);
    // The lines do cross, at (2.5, 2.5), but that is beyond the end of the first segment.
    EXPECT_FALSE(ADT::IntersectDoubles({0, 0}, {1, 1}, {5, 0}, {6, -1}, point));
    ASSERT_TRUE(ADT::IntersectDoubles({0, 0}, {10, 0}, {5, 0}, {20, 0}, point));
    // For collinear input the call returns true with x = 0, the start of the first segment, though
    // the second begins at 5. The point is therefore not one they share.
    EXPECT_EQ(point.x, 0);
}

}  // namespace

namespace {

TEST(TExactGeometryTest, MoreSegmentPredicates) {
    const TIntSegment right = S(0, 0, 10, 0), up = S(0, 0, 0, 10), back = S(10, 10, 0, 0);
    // Here both successive turns go left; in the next check both go right.
    EXPECT_TRUE(ADT::TurnSum(right, up, S(0, 10, -5, 0)));
    EXPECT_FALSE(ADT::TurnSum(up, right, S(0, 0, 0, -10)));
    // Parallel means a zero cross product, so opposite directions count, and so does a segment of
    // no length beside any other. (4, 2) with (8, 4) gives 16 - 16 = 0, with (8, 5) it gives 4.
    const struct {
        TIntSegment s, t;
        bool parallel;
    } cases[] = {
        {up, S(3, 0, 3, -4), true},       {up, right, false},          {S(0, 0, 0, 0), right, true},
        {S(0, 0, 4, 2), S(1, 1, 9, 5), true}, {S(0, 0, 4, 2), S(1, 1, 9, 6), false}, {S(0, 0, 4, 2), right, false},
        {right, S(0, 5, -3, 5), true},    {right, up, false},
    };
    for (const auto& c : cases) EXPECT_EQ(ADT::IsParallel(c.s, c.t), c.parallel);
    EXPECT_EQ(ADT::SideOfExact(up, TRatPoint(TBigInt(5), TBigInt(3), TBigInt(2))), 1);
    // The sign of the weight matters: (5, 3, -2) is the point (-5/2, -3/2), on the other side. A
    // weight of 0 gives 0.
    EXPECT_EQ(ADT::SideOfExact(up, TRatPoint(TBigInt(5), TBigInt(3), TBigInt(-2))), -1);
    EXPECT_EQ(ADT::SideOfExact(up, TRatPoint(TBigInt(5), TBigInt(3), TBigInt(0))), 0);
    TRatPoint p;
    EXPECT_TRUE(ADT::IntersectOriented(S(0, 0, 10, 10), S(10, 0, 0, 10), p));
    EXPECT_EQ(Text(p), "5 5");
    // The same two segments in the other order turn right and are refused, although they cross.
    // The next pair turns left but does not meet.
    EXPECT_FALSE(ADT::IntersectOriented(S(10, 0, 0, 10), S(0, 0, 10, 10), p));
    EXPECT_FALSE(ADT::IntersectOriented(S(0, 0, 1, 1), S(5, 0, 6, 5), p));
    TRational t;
    // The second segment serves as a ray that runs on past its end, from (4, -2) up to the first
    // segment. The result is the place on the first, 4/10.
    EXPECT_EQ(ADT::RayParameter(right, S(4, -2, 4, -1), t), 1);
    EXPECT_EQ(Text(t), "2/5");
    EXPECT_EQ(ADT::RayParameter(right, S(4, 2, 4, 3), t), 0);
    EXPECT_EQ(ADT::LineParameter(right, S(40, -2, 40, -1), t), 1);
    // Neither segment bounds a line parameter, so 40/10 = 4 is a valid answer.
    EXPECT_EQ(Text(t), "4");
    EXPECT_EQ(ADT::LineParameter(right, S(0, 3, 5, 3), t), 0);
    EXPECT_EQ(ADT::LineParameter(right, S(20, 0, 30, 0), t), -1);
    EXPECT_TRUE(ADT::ContainsExact(back, TRatPoint(TBigInt(5), TBigInt(5), TBigInt(1))));
    // The point (5/2, 5) is off the line. The expected 1/2 comes from y, (10 - 5) / 10; x would
    // give 3/4 and a projection 5/8. The horizontal segment below is measured by x.
    EXPECT_EQ(Text(ADT::ParameterOfExact(back, TRatPoint(TBigInt(5), TBigInt(10), TBigInt(2)))), "1/2");
    EXPECT_EQ(Text(ADT::ParameterOfExact(right, TRatPoint(TBigInt(5), TBigInt(10), TBigInt(1)))), "1/2");
    EXPECT_EQ(Text(ADT::ParameterOfExact(S(2, 2, 2, 2), TRatPoint())), "0");
    EXPECT_EQ(Text(ADT::ProjectionParameter(right, P(3, 7))), "3/10");
    EXPECT_EQ(Text(ADT::ProjectionParameter(S(1, 1, 1, 1), P(3, 7))), "0");
    // This one does project: the dot product 2 * 4 + 0 * 4 = 8 over the squared length 32 is 1/4.
    EXPECT_EQ(Text(ADT::ProjectionParameterExact(S(0, 0, 4, 4), TRatPoint(TBigInt(2), TBigInt(0), TBigInt(1)))), "1/4");
    EXPECT_EQ(Text(ADT::PointAt(back, TRational::FromIntegers(1, 4))), "15/2 15/2");
    ADT::TDoubleTransform m{1, 2, 3, 4, 5, 6};
    ADT::ScaleRows(m, 2, 10);
    // The factor 2 applies to a, c and tx, (1 + 3 + 5) * 2, and the factor 10 to b, d and ty, (2 +
    // 4 + 6) * 10, so the translation is scaled too.
    EXPECT_EQ(m.a + m.c + m.tx, 18);
    EXPECT_EQ(m.b + m.d + m.ty, 120);
    ADT::TDoublePoint q;
    // The accepted sense is the opposite of IntersectOriented: this pair turns left and is
    // refused, and the pair below turns right and passes.
    EXPECT_FALSE(ADT::IntersectDoublesOriented({0, 10}, {10, 0}, {0, 0}, {10, 10}, q));
    EXPECT_TRUE(ADT::IntersectDoublesOriented({0, 0}, {10, 10}, {0, 10}, {10, 0}, q));
    EXPECT_EQ(q.x, 5);
}

}  // namespace

namespace {

TEST(TExactGeometryTest, CoordinateComparisonsBoxesAndTexts) {
    const TRatPoint half(TBigInt(1), TBigInt(7), TBigInt(2));  // (1/2, 7/2)
    EXPECT_EQ(TRatPoint::CompareX(half, 0), 1);
    EXPECT_EQ(TRatPoint::CompareY(half, 4), -1);
    const TIntPoint a = P(0, 4);
    using GeoMapper::TPointRef;
    const TPointRef ri{&a, nullptr}, re{nullptr, &half};
    EXPECT_EQ(GeoMapper::CompareX(ri, re), -1);
    EXPECT_EQ(GeoMapper::CompareY(ri, re), 1);
    EXPECT_EQ(GeoMapper::CompareX(re, 1), -1);
    EXPECT_EQ(GeoMapper::CompareY(ri, 4), 0);
    const TRatPoint mid = TRatPoint::Interpolate(P(0, 0), P(3, 6), TRational::FromIntegers(1, 3));
    EXPECT_EQ(Text(mid), "1 2");
    // CompareXY compares the places, so the start point has to match whatever weight the
    // interpolation gives it.
    EXPECT_EQ(TRatPoint::CompareXY(TRatPoint::Interpolate(P(4, 5), P(9, 9), TRational::FromIntegers(0, 7)),
                                   TRatPoint(P(4, 5))),
              0);
    ADT::TIntBox box;
    box.xMin = 1, box.xMax = 0;  // empty
    ADT::TIntBox other;
    other.xMin = 2, other.xMax = 5, other.yMin = -1, other.yMax = 3;
    ADT::UniteBox(box, other);
    // An empty box adds nothing: had its xMin of 1 counted, the result would be 1 and not 2.
    EXPECT_EQ(box.xMin, 2);
    ADT::TIntBox more;
    more.xMin = -4, more.xMax = 0, more.yMin = 0, more.yMax = 9;
    ADT::UniteBox(box, more);
    EXPECT_EQ(box.xMin, -4);
    EXPECT_EQ(box.yMax, 9);
    EXPECT_EQ(box.xMax, 5);
    std::ostringstream out;
    out << P(3, -4) << " " << S(1, 2, 4, 6);
    // A segment prints its two ends, not the stored direction, which is (3, 4) here.
    EXPECT_EQ(out.str(), "(3,-4) (1,2),(4,6)");
}

}  // namespace
