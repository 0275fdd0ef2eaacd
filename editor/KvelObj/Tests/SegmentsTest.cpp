/*
 * Checks how outlines are walked, measured and tested for containment. SegmentIterator hands out
 * lines and curves and PointIterator hands out points; the distance, inside and projection
 * functions are then run over those walks or the outline itself. Small shapes with known answers
 * pin down the edge cases, a long path checks the joints between database segments, and random
 * shapes are compared with Boost.Geometry and with dense sampling. Ready() comes before direct use
 * of PathBuilder or of the KvelDB functions.
 */
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

#include "KvelObjTestSupport.h"

namespace {

using namespace kvelobjtest;

// Builds an outline from one curve. With closed set, Close() also joins p3 back to p0, so the
// outline then has a straight side as well.
std::unique_ptr<Outline> Curve(const Point& p0, const Point& c1, const Point& c2, const Point& p3, bool closed) {
    Ready();
    PathBuilder builder;
    builder.MoveTo(p0);
    builder.CurveTo(c1, c2, p3);
    return std::unique_ptr<Outline>(AsOutline(closed ? builder.Close() : builder.Finish()));
}

TEST(SegmentsTest, IteratorsWalkSegmentsAndPoints) {
    const auto square = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    const std::vector<Segment> forward = Segments(square.get());
    ASSERT_EQ(forward.size(), 4u);
    EXPECT_EQ(forward[0], Segment(Point(0, 0), Point(10, 0)));
    EXPECT_TRUE(forward[0].IsLine());
    EXPECT_EQ(forward[3], Segment(Point(0, 10), Point(0, 0)));
    EXPECT_EQ(SegmentCount(square.get()), 4);
    std::vector<Segment> backward;
    for (SegmentIterator it = SegmentIterator::ReverseBegin(square.get()); it != SegmentIterator::ReverseEnd(square.get());
         ++it)
        backward.push_back(*it);
    ASSERT_EQ(backward.size(), 4u);
    // The backward walk also swaps the ends of each segment: the closing side from (0, 10) to (0,
    // 0) comes first and starts at (0, 0). The ends are compared one by one because Segment's
    // equality ignores direction.
    EXPECT_EQ(backward[0].p0, Point(0, 0));
    EXPECT_EQ(backward[0].p3, Point(0, 10));

    SegmentIterator second = SegmentIterator::begin(square.get());
    ++second;
    EXPECT_EQ(SegmentIndex(square.get(), second), 1);
    // The end iterator gives 0, not the count of 4, so an index of 0 does not prove that a segment
    // was found.
    EXPECT_EQ(SegmentIndex(square.get(), SegmentIterator::end(square.get())), 0);

    const std::vector<Point> points = Points(square.get());
    EXPECT_EQ(points, (std::vector<Point>{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
    PointIterator it = PointIterator::begin(square.get(), 1.0);
    // Postfix increment returns the old position, and that copy must stay readable after the
    // original has moved on.
    const PointIterator before = it++;
    EXPECT_EQ(*before, Point(0, 0));
    EXPECT_EQ(*it, Point(10, 0));

    // One point: one degenerate segment, and its own projection.
    const auto dot = Polygon({{7, -3}}, false);
    // A lone point still yields a segment, with both ends on it. That separates it from an outline
    // without points, which yields none and is empty.
    const std::vector<Segment> single = Segments(dot.get());
    ASSERT_EQ(single.size(), 1u);
    EXPECT_TRUE(single[0].IsPoint());
    EXPECT_FALSE(dot->IsEmpty());
    EXPECT_EQ(ProjectOntoOutline(Point(100, 100), dot.get()), Point(7, -3));

    // No point at all.
    Ready();
    std::unique_ptr<Outline> none(AsOutline(KvelDB::pathmake()));
    EXPECT_TRUE(none->IsEmpty());
    EXPECT_EQ(SegmentCount(none.get()), 0);
    // With no segment there is no nearest point to return, so projection throws. ADD_FAILURE
    // catches the case where it returns normally.
    try {
        ProjectOntoOutline(Point(0, 0), none.get());
        ADD_FAILURE();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Cannot project a point onto an empty outline");
    }

    // A curve comes whole, with its controls.
    const auto arc = Curve({0, 0}, {0, 100}, {100, 100}, {100, 0}, false);
    const std::vector<Segment> curved = Segments(arc.get());
    ASSERT_EQ(curved.size(), 1u);
    EXPECT_EQ(curved[0], Segment(Point(0, 0), Point(0, 100), Point(100, 100), Point(100, 0)));
    EXPECT_TRUE(curved[0].IsCurve());
}

// Paths longer than one database segment: the walks go on across the
// joints, forward and backward, and curves stay whole. A curve that starts
// a database segment repeats its start point there, which the walk hands
// out as a segment of one point.
TEST(SegmentsTest, LongOutlinesCrossDatabaseSegments) {
    Ready();
    PathBuilder builder;
    builder.MoveTo(Point(0, 0));
    std::vector<Point> ends = {Point(0, 0)};
    for (int32_t i = 1; i < 3000; ++i) {
        // Every fifth step is a curve and the rest are lines, so that both kinds fall near the
        // joints. The end points are kept in order to compare the walk with them.
        const Point p(i * 10, (i % 7) * 100);
        if (i % 5 == 0)
            builder.CurveTo(Point(p.x - 7, p.y + 50), Point(p.x - 3, p.y - 50), p);
        else
            builder.LineTo(p);
        ends.push_back(p);
    }
    std::unique_ptr<Outline> outline(AsOutline(builder.Finish()));
    // Makes sure that the path really spans more than one database segment; otherwise the rest
    // would prove nothing about joints.
    ASSERT_NE(outline->head, outline->tail);
    const std::vector<Segment> forward = Segments(outline.get());
    EXPECT_EQ(SegmentCount(outline.get()), static_cast<int32_t>(forward.size()));
    std::vector<Segment> proper;
    for (size_t i = 0; i < forward.size(); ++i) {
        // One-point segments are set aside, but only where they are allowed: after another
        // segment, on that segment's end point, and right before a curve.
        if (!forward[i].IsPoint()) {
            proper.push_back(forward[i]);
            continue;
        }
        ASSERT_GT(i, 0u);
        ASSERT_EQ(forward[i].p0, forward[i - 1].p3) << i;
        ASSERT_TRUE(forward[i + 1].IsCurve()) << i;
    }
    EXPECT_LE(forward.size() - proper.size(), 3u);
    // 3000 end points make 2999 real segments once the repeats are taken out.
    ASSERT_EQ(proper.size(), ends.size() - 1);
    for (size_t i = 0; i < proper.size(); ++i) {
        ASSERT_EQ(proper[i].p0, ends[i]) << i;
        ASSERT_EQ(proper[i].p3, ends[i + 1]) << i;
        // Segment i leads to end point i + 1, so it is a curve when i + 1 is a multiple of 5:
        // segment 4 runs from point 4 to point 5.
        ASSERT_EQ(proper[i].IsCurve(), (i + 1) % 5 == 0) << i;
    }
    std::vector<Segment> backward;
    for (SegmentIterator it = SegmentIterator::ReverseBegin(outline.get());
         it != SegmentIterator::ReverseEnd(outline.get()); ++it)
        backward.push_back(*it);
    ASSERT_EQ(backward.size(), forward.size());
    // Plain equality works here although the backward segments have their ends swapped, because a
    // segment equals its own reverse.
    for (size_t i = 0; i < backward.size(); ++i) ASSERT_EQ(backward[i], forward[forward.size() - 1 - i]) << i;
    // The repeated point is no line: distances next to it stay defined.
    const auto begin = PointIterator::begin(outline.get(), 1.0), end = PointIterator::end(outline.get());
    for (const Segment& s : forward)
        if (s.IsPoint()) {
            // One unit above the repeated point, the distance can be at most 1. A division by the
            // zero length of that segment would spoil the result.
            EXPECT_LE(DistanceToPolyline(begin, end, Point(s.p0.x, s.p0.y + 1), 5), 1);
        }
}

TEST(SegmentsTest, SegmentOperations) {
    const Segment line(Point(0, 0), Point(10, 0));
    EXPECT_EQ(ProjectOntoSegment(Point(5, 5), line), Point(5, 0));
    // Projection stops at the ends: (-3, 1) falls before the start and gives (0, 0), and (30, 1)
    // falls past the end and gives the parameter 1.
    EXPECT_EQ(ProjectOntoSegment(Point(-3, 1), line), Point(0, 0));
    EXPECT_EQ(line.ProjectParameter(Point(30, 1)), 1.0);
    // A segment of zero length has no direction to project on; its parameter is 0.
    EXPECT_EQ(Segment(Point(4, 4), Point(4, 4)).ProjectParameter(Point(9, 9)), 0.0);
    EXPECT_EQ(line, Segment(Point(10, 0), Point(0, 0)));
    const Segment curve(Point(0, 0), Point(0, 100), Point(100, 100), Point(100, 0));
    // Reversing a curve means swapping its controls along with its ends. The next case swaps only
    // the ends, which is a different curve.
    EXPECT_EQ(curve, Segment(Point(100, 0), Point(100, 100), Point(0, 100), Point(0, 0)));
    EXPECT_NE(curve, Segment(Point(100, 0), Point(0, 100), Point(100, 100), Point(0, 0)));
    EXPECT_TRUE(Segment().IsPoint());

    // The middle of 0 to 3 is 1.5 and becomes 2. Both halves use that same rounded point, so no
    // gap opens between them.
    const SegmentPair halves = Segment(Point(0, 0), Point(3, 0)).Split(0.5);
    EXPECT_EQ(halves.first, Segment(Point(0, 0), Point(2, 0)));
    EXPECT_EQ(halves.second, Segment(Point(2, 0), Point(3, 0)));
    const SegmentPair curveHalves = curve.Split(0.5);
    // Repeated halving gives (0, 50), (50, 100) and (100, 50), then (25, 75) and (75, 75), and
    // finally the shared point (50, 75).
    EXPECT_EQ(curveHalves.first, Segment(Point(0, 0), Point(0, 50), Point(25, 75), Point(50, 75)));
    EXPECT_EQ(curveHalves.second, Segment(Point(50, 75), Point(75, 75), Point(100, 50), Point(100, 0)));
    EXPECT_EQ(curve.PointAt(0.5), Point(50, 75));
    // The curve is symmetric about x = 50, so a point straight above its middle projects to the
    // parameter 0.5, within the search's precision.
    EXPECT_NEAR(curve.ProjectParameter(Point(50, 200)), 0.5, 1e-4);
    EXPECT_EQ(curve.SplitAtProjection(Point(50, 200)).first.p3, Point(50, 75));
    EXPECT_EQ(ProjectOntoSegment(Point(-10, -10), curve), Point(0, 0));

    // The interior points of the flattening only.
    EXPECT_NEAR(curve.DistanceTo(Point(50, 175), 1.0), 100, 0.5);
    // The curve's own start is not among the measured points, so even the distance from (0, 0) is
    // above zero.
    EXPECT_GT(curve.DistanceTo(Point(0, 0), 1.0), 0);
    // With 0 as the second argument there is no distance to report, and the largest double stands
    // for that.
    EXPECT_EQ(curve.DistanceTo(Point(0, 0), 0), std::numeric_limits<double>::max());

    // The first argument is the centre, and the angle runs from the second point to the third,
    // counterclockwise positive. Swapping the two changes the sign.
    EXPECT_DOUBLE_EQ(Angle(Point(0, 0), Point(1, 0), Point(0, 1)), M_PI / 2);
    EXPECT_DOUBLE_EQ(Angle(Point(0, 0), Point(0, 1), Point(1, 0)), -M_PI / 2);
    // A half turn comes out here as -pi, so callers must accept the negative end of the range.
    EXPECT_DOUBLE_EQ(Angle(Point(0, 0), Point(0, 1), Point(0, -1)), -M_PI);
    // Either point may coincide with the centre, so both positions are tried; an angle with a side
    // of zero length is undefined.
    for (const auto& pair : {std::make_pair(Point(3, 3), Point(1, 0)), std::make_pair(Point(1, 0), Point(3, 3))}) {
        try {
            Angle(Point(3, 3), pair.first, pair.second);
            ADD_FAILURE();
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "Can not calculate the angle if the center points any of the other two points");
        }
    }
}

TEST(SegmentsTest, InsideTestAndPolylineDistance) {
    // The ring is left open on purpose: the inside test must supply the missing left side itself.
    // Only that side separates (-1, 5) from (5, 5), so without it both would get the same answer.
    const auto square = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false);
    const auto begin = PointIterator::begin(square.get(), 1.0);
    const auto end = PointIterator::end(square.get());
    EXPECT_FALSE(IsRingClosed(begin, end));
    struct Case {
        Point p;
        bool inside;
    } const cases[] = {{{5, 5}, true}, {{15, 5}, false}, {{5, 0}, true}, {{5, 10}, false}, {{-1, 5}, false}};
    for (const Case& c : cases) EXPECT_EQ(PointInOutline(begin, end, c.p), c.inside) << c.p.x << " " << c.p.y;
    const auto ring = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    EXPECT_TRUE(IsRingClosed(PointIterator::begin(ring.get(), 1.0), PointIterator::end(ring.get())));
    EXPECT_TRUE(PointInOutline(PointIterator::begin(ring.get(), 1.0), PointIterator::end(ring.get()), Point(5, 5)));
    // An empty range contains no point and is not a closed ring.
    EXPECT_FALSE(PointInOutline(end, end, Point(5, 5)));
    EXPECT_FALSE(IsRingClosed(end, end));

    // The distance is to the line through the points, once p is near.
    const auto polyline = Polygon({{0, 0}, {10, 0}, {10, 10}}, false);
    const auto pb = PointIterator::begin(polyline.get(), 1.0), pe = PointIterator::end(polyline.get());
    EXPECT_EQ(DistanceToPolyline(pb, pe, Point(5, 3), 5), 3);
    // The point (13, 5) is measured to the second side, x = 10, which gives 3.
    EXPECT_EQ(DistanceToPolyline(pb, pe, Point(13, 5), 5), 3);
    // Beyond the given reach of 5 the answer is INT32_MAX, meaning not near; an empty range gives
    // the same.
    EXPECT_EQ(DistanceToPolyline(pb, pe, Point(50, 50), 5), INT32_MAX);
    EXPECT_EQ(DistanceToPolyline(pe, pe, Point(0, 0), 5), INT32_MAX);

    // A repeated point is measured to itself. The builder drops repeats, so
    // the database path is written directly.
    Ready();
    // Row 30000000 and column 10000000 are the point (0, 0). The point pushed below is that same
    // place in stored form, where the row is doubled.
    std::unique_ptr<Outline> repeated(AsOutline(KvelDB::patnew(30000000, 10000000)));
    KvelDB::patlin(repeated.get(), 30000000, 10000000);
    repeated->building->points->points.push_back(KvelDB::DBPoint{2 * 30000000, 10000000});
    KvelDB::patend(repeated.get());
    // Confirms that the repeat survived; with a single point the checks below would not exercise
    // it.
    ASSERT_EQ(Points(repeated.get()).size(), 2u);
    const auto rb = PointIterator::begin(repeated.get(), 1.0), re = PointIterator::end(repeated.get());
    // The distance from (0, 0) to (3, 4) is 5 and within the reach of 10, while (30, 40) is 50
    // away and counts as not near.
    EXPECT_EQ(DistanceToPolyline(rb, re, Point(3, 4), 10), 5);
    EXPECT_EQ(DistanceToPolyline(rb, re, Point(30, 40), 10), INT32_MAX);
}

namespace bg = boost::geometry;
using BgPoint = bg::model::d2::point_xy<double>;
using BgPolygon = bg::model::polygon<BgPoint, false, false>;

// A star-shaped polygon around a centre: simple, with vertices in angle order.
std::vector<Point> StarPolygon(std::mt19937& random, int32_t size) {
    // For a size of 1000 the centre is (500, 500) and the radius 200 to 500, so the points stay
    // within 0 to 1000.
    std::uniform_int_distribution<int32_t> count(3, 12);
    std::uniform_real_distribution<double> angle(0, 2 * M_PI);
    std::uniform_real_distribution<double> radius(0.2 * size, 0.5 * size);
    std::vector<double> angles(static_cast<size_t>(count(random)));
    for (double& a : angles) a = angle(random);
    // Going around in angle order keeps the sides from crossing each other.
    std::sort(angles.begin(), angles.end());
    std::vector<Point> points;
    for (const double a : angles) {
        const double r = radius(random);
        const Point p(static_cast<int32_t>(size / 2 + r * std::cos(a)), static_cast<int32_t>(size / 2 + r * std::sin(a)));
        // Close angles can give the same integer point twice in a row; the repeat is dropped. The
        // result may therefore have fewer than three points, which callers must expect.
        if (points.empty() || p != points.back()) points.push_back(p);
    }
    return points;
}

TEST(SegmentsTest, InsideTestAgreesWithBoostGeometry) {
    std::mt19937 random(38114);
    // The range reaches 50 units past the shapes on each side, so some points are clearly outside.
    std::uniform_int_distribution<int32_t> coordinate(-50, 1050);
    int32_t checked = 0, inside = 0;
    for (int32_t shape = 0; shape < 100; ++shape) {
        const std::vector<Point> points = StarPolygon(random, 1000);
        if (points.size() < 3) continue;
        // Closed and open outlines alternate, and the inside test must treat both alike.
        const auto outline = Polygon(points, shape % 2 == 0);
        BgPolygon polygon;
        for (const Point& p : points) bg::append(polygon.outer(), BgPoint(p.x, p.y));
        // BgPolygon is declared counterclockwise and open, so its ring needs no repeated start;
        // correct() reverses the points if they run the other way.
        bg::correct(polygon);
        // Cutting coordinates to integers can make a thin shape touch itself, and Boost's answer
        // is not defined for an invalid polygon.
        if (!bg::is_valid(polygon)) continue;
        const auto begin = PointIterator::begin(outline.get(), 1.0), end = PointIterator::end(outline.get());
        for (int32_t k = 0; k < 100; ++k) {
            const Point p(coordinate(random), coordinate(random));
            const BgPoint q(p.x, p.y);
            // The half-open rule decides the boundary itself.
            if (bg::covered_by(q, polygon) && !bg::within(q, polygon)) continue;
            const bool expected = bg::within(q, polygon);
            ASSERT_EQ(PointInOutline(begin, end, p), expected) << shape << " " << p.x << " " << p.y;
            ++checked;
            inside += expected;
        }
    }
    // At most 100 * 100 = 10000 points are tried, so skipped shapes and boundary points may take
    // up only a small part.
    EXPECT_GT(checked, 9000);
    EXPECT_GT(inside, 1000);
}

// The nearest point of 10^4 samples of the outline, in double precision.
double SampledDistance(const std::vector<Segment>& segments, const Point& p) {
    // The samples are shared out among the segments: four segments get 2500 steps each. The list
    // must not be empty, since its size is the divisor.
    const int32_t perSegment = std::max<int32_t>(1, 10000 / static_cast<int32_t>(segments.size()));
    double best = std::numeric_limits<double>::max();
    for (const Segment& s : segments) {
        for (int32_t i = 0; i <= perSegment; ++i) {
            const double t = static_cast<double>(i) / perSegment, u = 1 - t;
            // These are the cubic Bernstein weights, which add up to 1. Lines go through the same
            // formula, so it relies on their c1 and c2 lying on the line between the ends.
            const double w0 = u * u * u, w1 = 3 * t * u * u, w2 = 3 * t * t * u, w3 = t * t * t;
            const double x = w0 * s.p0.x + w1 * s.c1.x + w2 * s.c2.x + w3 * s.p3.x;
            const double y = w0 * s.p0.y + w1 * s.c1.y + w2 * s.c2.y + w3 * s.p3.y;
            best = std::min(best, std::hypot(x - p.x, y - p.y));
        }
    }
    return best;
}

TEST(SegmentsTest, ProjectionAgreesWithSampledNearestPoint) {
    std::mt19937 random(381140);
    std::uniform_int_distribution<int32_t> coordinate(-200, 1200);
    int32_t checked = 0;
    for (int32_t shape = 0; shape < 50; ++shape) {
        std::unique_ptr<Outline> outline;
        // Every third shape has curves: an ellipse for an even number and a closed arch for an odd
        // one. The others are star polygons, closed or open by turns.
        if (shape % 3 == 0) {
            // Curves: an ellipse, or a closed arch.
            std::uniform_int_distribution<int32_t> size(100, 1000);
            Ready();
            if (shape % 2 == 0)
                outline.reset(MakeEllipsePath(Rectangle(0, 0, size(random), size(random))));
            else
                outline = Curve({0, 0}, {size(random), size(random)}, {size(random), -size(random)}, {size(random), 0},
                                true);
        } else {
            outline = Polygon(StarPolygon(random, 1000), shape % 2 == 0);
        }
        const std::vector<Segment> segments = Segments(outline.get());
        for (int32_t k = 0; k < 20; ++k, ++checked) {
            const Point p(coordinate(random), coordinate(random));
            const Point q = ProjectOntoOutline(p, outline.get());
            // Distances are compared, not the points themselves, because two places on an outline
            // can be equally near.
            const double ours = std::hypot(static_cast<double>(q.x) - p.x, static_cast<double>(q.y) - p.y);
            // The projected point has whole coordinates and the reference is only sampled, so a
            // difference of up to one unit is accepted.
            ASSERT_NEAR(ours, SampledDistance(segments, p), 1.0) << shape << " " << p.x << " " << p.y;
        }
    }
    // 50 shapes with 20 points each; the count shows that no shape was passed over.
    EXPECT_EQ(checked, 1000);
}

}  // namespace
