// The rasteriser's numeric helpers and its device geometry: tolerant
// equality, the bit reader, the fast length, segments, curves, circles and
// patches, including the answers for inputs that have none.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "NumericUtilities.h"
#include "RenderGeometry.h"

using namespace VOZOrivu::Private;

namespace {
constexpr double kPi = 3.14159265358979323846;
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A value that is a number, or the no-value answer.
bool NumberOrNoValue(double v) { return std::isfinite(v); }
}  // namespace

TEST(GeometryUtilitiesTest, NearlyEqual) {
    struct Case {
        double a, b;
        bool equal;
    };
    const Case cases[] = {
        {0.5, 0.500004, true},        {0.0001, 0.000105, false}, {0.000001, -0.000001, true},
        {1000000, 1000000.000001, true}, {1000000, 1000000.5, false}, {1, 1.0001, false},        {0, 0, true},
        {kNaN, kNaN, false},          {kNaN, 0, false},          {1e300, 1e300, true},
    };
    for (const Case& c : cases) EXPECT_EQ(NearlyEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
}

TEST(GeometryUtilitiesTest, ReadBitsAcrossBytes) {
    const uint8_t bytes[] = {0xAB, 0xCD, 0xEF};
    BitReader reader(bytes, bytes + 3);
    EXPECT_EQ(reader.ReadBits(12), 0xABCu);
    EXPECT_EQ(reader.ReadBits(12), 0xDEFu);
    EXPECT_EQ(reader.Current(), bytes + 3);
    EXPECT_EQ(reader.BitsLeft(), 8);
    EXPECT_FALSE(reader.RanOut());

    BitReader mixed(bytes, bytes + 3);
    EXPECT_EQ(mixed.ReadBits(3), 0x5u);   // 101
    EXPECT_EQ(mixed.ReadBits(7), 0x2Fu);  // 01011 11
    EXPECT_EQ(mixed.Current(), bytes + 1);
    EXPECT_EQ(mixed.BitsLeft(), 6);
    mixed.Align();
    EXPECT_EQ(mixed.ReadBits(8), 0xEFu);

    const uint8_t four[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
    BitReader wide(four, four + 5);
    EXPECT_EQ(wide.ReadBits(4), 0x1u);
    EXPECT_EQ(wide.ReadBits(32), 0x23456789u);
    EXPECT_EQ(wide.ReadBits(0), 0u);
    EXPECT_EQ(wide.ReadBits(4), 0xAu);
    EXPECT_FALSE(wide.RanOut());
}

// A read past the end must not touch memory beyond the buffer (ASan shows
// it): the missing bits are zeros and the reader says it ran out.
TEST(GeometryUtilitiesTest, ReadBitsPastTheEnd) {
    const uint8_t bytes[] = {0xFF, 0xF0};
    BitReader reader(bytes, bytes + 2);
    EXPECT_EQ(reader.ReadBits(12), 0xFFFu);
    EXPECT_FALSE(reader.RanOut());
    EXPECT_EQ(reader.ReadBits(8), 0x00u);  // four real bits, four beyond
    EXPECT_TRUE(reader.RanOut());
    EXPECT_EQ(reader.Current(), bytes + 2);
    EXPECT_EQ(reader.ReadBits(32), 0u);
    EXPECT_EQ(reader.Current(), bytes + 2);

    BitReader partial(bytes, bytes + 2);
    EXPECT_EQ(partial.ReadBits(20), 0xFFF00u);
    EXPECT_TRUE(partial.RanOut());

    BitReader empty(bytes, bytes);
    EXPECT_EQ(empty.ReadBits(1), 0u);
    EXPECT_TRUE(empty.RanOut());
}

TEST(GeometryUtilitiesTest, ApproxLength) {
    EXPECT_EQ(ApproxLength(0, -3), 3);
    EXPECT_EQ(ApproxLength(-2.5, 0), 2.5);
    EXPECT_EQ(ApproxLength(0, 0), 0);
    EXPECT_NEAR(ApproxLength(3, 4), 5, 0.00001);
    EXPECT_NEAR(ApproxLength(-4, 3), 5, 0.00001);
    // Three Newton steps from the larger magnitude exactly.
    {
        const double m = 4, d = 25;
        const double e1 = m + d / m, e2 = e1 / 4 + d / e1;
        EXPECT_EQ(ApproxLength(3, 4), (e2 + d / e2) / 2);
    }
    EXPECT_EQ(VectorLength(3, 4), ApproxLength(3, 4));
    // Squares that overflow or underflow: the same relative answer.
    EXPECT_NEAR(ApproxLength(3e200, 4e200) / 5e200, ApproxLength(3, 4) / 5, 1e-15);
    EXPECT_NEAR(ApproxLength(3e-200, 4e-200) / 5e-200, ApproxLength(3, 4) / 5, 1e-15);
    EXPECT_EQ(ApproxLength(kInf, 1), kInf);
}

TEST(GeometryUtilitiesTest, Segments) {
    const Segment2D horizontal(0, 0, 1, 0);
    EXPECT_EQ(horizontal.LineCrossingParameter(Segment2D(0.5, -1, 0.5, 1)), 0.5);
    EXPECT_EQ(horizontal.LineCrossingParameter(Segment2D(0, 1, 5, 1)), kNoValue);

    double s = -1;
    EXPECT_EQ(horizontal.IntersectSegment(Segment2D(1, 0, 1, 1), s), 1);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(horizontal.IntersectSegment(Segment2D(0.25, -1, 0.25, 1), s), 1);
    EXPECT_EQ(s, 0.25);
    EXPECT_EQ(horizontal.IntersectSegment(Segment2D(2, -1, 2, 1), s), 0);      // boxes apart
    EXPECT_EQ(horizontal.IntersectSegment(Segment2D(0.5, 0, 2, 0), s), 2);     // parallel
    EXPECT_EQ(horizontal.IntersectSegment(Segment2D(0.9, 0.5, 1, 0.2), s), 0);  // boxes overlap, no meeting
    EXPECT_TRUE(horizontal.CrossesSegment(Segment2D(0.5, -1, 0.5, 1)));
    EXPECT_FALSE(horizontal.CrossesSegment(Segment2D(0.5, 0, 2, 0)));

    const Point2D at = Segment2D(1, 2, 3, 6).PointAt(0.25);
    EXPECT_EQ(at, Point2D(1.5, 3));
    EXPECT_EQ(Segment2D(0, 0, 0, 4).ProjectParameter(Point2D(7, 1)), 0.25);
    EXPECT_EQ(Segment2D(0, 0, 4, 0).ProjectParameter(Point2D(3, 7)), 0.75);
    EXPECT_EQ(Segment2D(0, 0, 2, 2).ProjectParameter(Point2D(2, 0)), 0.5);
    const Segment2D normal = Segment2D(0, 0, 2, 1).NormalThrough(Point2D(5, 5));
    EXPECT_EQ(normal.Start(), Point2D(5, 5));
    EXPECT_EQ(normal.End(), Point2D(4, 7));
    EXPECT_TRUE(Segment2D::ProjectsInOrder(Point2D(0, 0), Point2D(1, 1), Point2D(2, -1), Point2D(3, 0)));
    EXPECT_FALSE(Segment2D::ProjectsInOrder(Point2D(0, 0), Point2D(2, 1), Point2D(1, -1), Point2D(3, 0)));
    EXPECT_FALSE(Segment2D::ProjectsInOrder(Point2D(0, 0), Point2D(0, 1), Point2D(1, -1), Point2D(3, 0)));
}

// Inputs without an answer give the no-value answer, never a NaN that a
// caller could turn into an integer.
TEST(GeometryUtilitiesTest, DegenerateInputsGiveNoValue) {
    EXPECT_EQ(Segment2D(2, 3, 2, 3).ProjectParameter(Point2D(5, 5)), kNoValue);
    EXPECT_EQ(Segment2D(0, 0, 1, 1).ProjectParameter(Point2D(kNaN, 0)), kNoValue);
    EXPECT_EQ(Segment2D(0, 0, 1e300, 1e300).ProjectParameter(Point2D(1e300, 0)), kNoValue);
    EXPECT_EQ(Segment2D(0, 0, 1, 0).LineCrossingParameter(Segment2D(kNaN, 0, 1, 1)), kNoValue);
    EXPECT_FALSE(Segment2D::ProjectsInOrder(Point2D(1, 1), Point2D(1, 1), Point2D(1, 1), Point2D(1, 1)));

    const Circle unit(0, 0, 1);
    double a = 0, b = 0;
    // Coinciding centres.
    unit.IntersectionAngles(Circle(0, 0, 0.5), a, b);
    EXPECT_EQ(a, kNoValue);
    EXPECT_EQ(b, kNoValue);
    // One circle inside the other: asin of a value beyond 1.
    unit.IntersectionAngles(Circle(0.1, 0, 0.2), a, b);
    EXPECT_EQ(a, kNoValue);
    EXPECT_EQ(b, kNoValue);
    // A circle of radius 0.
    Circle(0, 0, 0).IntersectionAngles(Circle(0.5, 0, 1), a, b);
    EXPECT_EQ(a, kNoValue);
    EXPECT_EQ(b, kNoValue);
    // No outer tangent when one lies inside the other.
    unit.TangentAngles(Circle(0.1, 0, 0.5), a, b);
    EXPECT_EQ(a, kNoValue);
    EXPECT_EQ(b, kNoValue);
    unit.TangentAngles(Circle(0, 0, 3), a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    unit.IntersectionAngles(Circle(5, 0, 1), a, b);  // apart
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(NumberOrNoValue(unit.DirectionAngle(Circle(kNaN, 0, 1))));
}

TEST(GeometryUtilitiesTest, Circles) {
    const Circle unit(0, 0, 1);
    const CubicBezier arc = unit.ArcBezier(0, kPi / 2);
    const double l = 4.0 / 3 * (std::sqrt(2.0) - 1);
    EXPECT_NEAR(arc.p[0].x, 1, 1e-15);
    EXPECT_NEAR(arc.p[0].y, 0, 1e-15);
    EXPECT_NEAR(arc.p[1].x, 1, 1e-12);
    EXPECT_NEAR(arc.p[1].y, l, 1e-12);
    EXPECT_NEAR(arc.p[2].x, l, 1e-12);
    EXPECT_NEAR(arc.p[2].y, 1, 1e-12);
    EXPECT_NEAR(arc.p[3].x, 0, 1e-15);
    EXPECT_NEAR(arc.p[3].y, 1, 1e-15);
    // The curve's middle is the arc's middle, for other circles and arcs too.
    const Circle other(3, -2, 2.5);
    for (const double a1 : {0.3, 2.0, -1.2}) {
        const CubicBezier c = other.ArcBezier(a1, a1 + 1.1);
        const Point2D mid = c.MidPoint();
        const Point2D want = other.PointAtAngle(a1 + 0.55);
        EXPECT_NEAR(mid.x, want.x, 1e-12);
        EXPECT_NEAR(mid.y, want.y, 1e-12);
    }
    const CubicBezier dot = unit.ArcBezier(1, 1);
    EXPECT_EQ(dot.p[1], dot.p[0]);

    EXPECT_TRUE(unit.BoundariesCross(Circle(1.5, 0, 1)));
    EXPECT_FALSE(unit.BoundariesCross(Circle(0.1, 0, 0.2)));
    EXPECT_TRUE(unit.DiscsOverlap(Circle(0.1, 0, 0.2)));
    EXPECT_FALSE(unit.DiscsOverlap(Circle(3, 0, 1)));
    EXPECT_EQ(unit.DirectionAngle(Circle(0, 0, 2)), 0);
    EXPECT_NEAR(unit.DirectionAngle(Circle(0, 2, 1)), kPi / 2, 1e-15);
    EXPECT_NEAR(unit.DirectionAngle(Circle(-2, 0, 1)), kPi, 1e-15);
    double a = 0, b = 0;
    unit.IntersectionAngles(Circle(1, 0, 1), a, b);
    EXPECT_NEAR(a, -kPi / 3, 1e-12);
    EXPECT_NEAR(b, kPi / 3, 1e-12);
    unit.TangentAngles(Circle(4, 0, 1), a, b);  // equal radii: tangents at +-90 degrees
    EXPECT_NEAR(a, kPi / 2, 1e-12);
    EXPECT_NEAR(b, -kPi / 2, 1e-12);
}

TEST(GeometryUtilitiesTest, CurveOperations) {
    const CubicBezier c(Point2D(0, 0), Point2D(1, 2), Point2D(3, 2), Point2D(4, 0));
    EXPECT_EQ(c.PointAt(0), c.p[0]);
    EXPECT_EQ(c.PointAt(1), c.p[3]);
    EXPECT_EQ(c.MidPoint(), Point2D(2, 1.5));
    const Point2D b = c.Blossom(0.3, 0.3, 0.3);
    EXPECT_NEAR(b.x, c.PointAt(0.3).x, 1e-15);
    EXPECT_NEAR(b.y, c.PointAt(0.3).y, 1e-15);
    const Segment2D tangent = c.TangentSegment(0);
    EXPECT_EQ(tangent.Start(), c.p[0]);
    EXPECT_EQ(tangent.End(), c.p[1]);
    const Segment2D box = c.ControlBox();
    EXPECT_EQ(box.x0, 0);
    EXPECT_EQ(box.y0, 0);
    EXPECT_EQ(box.x1, 4);
    EXPECT_EQ(box.y1, 2);
    CubicBezier h1, h2;
    c.SplitHalves(h1, h2);
    EXPECT_EQ(h1.p[0], c.p[0]);
    EXPECT_EQ(h1.p[1], Point2D(0.5, 1));
    EXPECT_EQ(h1.p[3], c.MidPoint());
    EXPECT_EQ(h2.p[0], c.MidPoint());
    EXPECT_EQ(h2.p[2], Point2D(3.5, 1));
    EXPECT_EQ(h2.p[3], c.p[3]);
    EXPECT_FALSE(c.ControlBoxMeetsBox(Segment2D(4, -1, 4, 3)));  // touching only
    EXPECT_TRUE(c.ControlBoxMeetsBox(Segment2D(3.9, -1, 3.9, 3)));
}

TEST(GeometryUtilitiesTest, CurveLineCrossings) {
    const CubicBezier arch(Point2D(0, 0), Point2D(0, 4), Point2D(4, 4), Point2D(4, 0));
    // A vertical line through the middle: one crossing at 0.5.
    double t[4];
    int32_t steps = 0;
    ASSERT_EQ(arch.LineCrossings(Segment2D(2, -10, 2, 10), t, &steps), 1);
    EXPECT_NEAR(t[0], 0.5, 1e-5);
    EXPECT_GT(steps, 0);
    // A horizontal line at y = 1 crosses twice.
    ASSERT_EQ(arch.LineCrossings(Segment2D(-10, 1, 10, 1), t), 2);
    EXPECT_NEAR(arch.PointAt(t[0]).y, 1, 1e-3);
    EXPECT_NEAR(arch.PointAt(t[1]).y, 1, 1e-3);
    EXPECT_LT(t[0], 0.5);
    EXPECT_GT(t[1], 0.5);
    // A curve whose control box lies beside the line's: no parameter and no
    // Newton step.
    steps = 0;
    EXPECT_EQ(arch.LineCrossings(Segment2D(5, -10, 5, 10), t, &steps), 0);
    EXPECT_EQ(steps, 0);
    // The split variant: parameters of each half mapped back.
    const int32_t n = arch.LineCrossingsSplit(Segment2D(-10, 1, 10, 1), t);
    ASSERT_EQ(n, 2);
    EXPECT_NEAR(arch.PointAt(t[0]).y, 1, 1e-3);
    EXPECT_NEAR(arch.PointAt(t[1]).y, 1, 1e-3);
    EXPECT_EQ(arch.LineCrossingsSplit(Segment2D(5, -10, 5, 10), t), 0);
    // Newton that leaves [0, 1] gives no value.
    EXPECT_EQ(arch.CrossingParameter(Segment2D(-10, 5, 10, 5), 0.5), kNoValue);
}

TEST(GeometryUtilitiesTest, BernsteinWeights) {
    const std::array<double, 4> w = BernsteinWeights(0.25);
    EXPECT_EQ(w[0], 0.421875);
    EXPECT_EQ(w[1], 0.421875);
    EXPECT_EQ(w[2], 0.140625);
    EXPECT_EQ(w[3], 0.015625);
}

// A bilinear surface: its Coons boundary gives its own interior points.
TEST(GeometryUtilitiesTest, CoonsInteriorPointsOfABilinearSurface) {
    const Point2D a(0, 0), b(9, 1), c(-1, 8), d(12, 10);  // corners at (u, v) = 00, 10, 01, 11
    const auto bilinear = [&](double u, double v) {
        return Point2D((1 - u) * (1 - v) * a.x + u * (1 - v) * b.x + (1 - u) * v * c.x + u * v * d.x,
                       (1 - u) * (1 - v) * a.y + u * (1 - v) * b.y + (1 - u) * v * c.y + u * v * d.y);
    };
    BezierPatch patch;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            patch.p[4 * i + j] = (i == 0 || i == 3 || j == 0 || j == 3) ? bilinear(j / 3.0, i / 3.0) : Point2D(99, 99);
    patch.CoonsInteriorPoints();
    for (const int k : {5, 6, 9, 10}) {
        const Point2D want = bilinear((k % 4) / 3.0, (k / 4) / 3.0);
        EXPECT_NEAR(patch.p[k].x, want.x, 1e-12) << k;
        EXPECT_NEAR(patch.p[k].y, want.y, 1e-12) << k;
    }
    const Point2D at = patch.PointAt(0.3, 0.8);
    EXPECT_NEAR(at.x, bilinear(0.3, 0.8).x, 1e-12);
    EXPECT_NEAR(at.y, bilinear(0.3, 0.8).y, 1e-12);
    EXPECT_FALSE(patch.IsIrregularNet());
    const BezierPatch copy(patch);
    EXPECT_EQ(copy.p[10], patch.p[10]);

    // Folded: the second row's interior points swapped.
    BezierPatch folded = patch;
    std::swap(folded.p[5], folded.p[6]);
    EXPECT_TRUE(folded.IsIrregularNet());
    // Crossing row chords.
    BezierPatch crossed = patch;
    std::swap(crossed.p[4], crossed.p[8]);
    EXPECT_TRUE(crossed.IsIrregularNet());
}
