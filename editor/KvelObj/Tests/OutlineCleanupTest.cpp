#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "OutlineCleanup.h"
#include "SetopOracle.h"

namespace {

using namespace kvelobjtest;

std::unique_ptr<Compound> Own(Compound* c) { return std::unique_ptr<Compound>(c); }

TEST(OutlineCleanup, FilterBySizeAtTen) {
    const auto c = MakeCompound({Box(0, 0, 12, 5), Box(100, 100, 110, 110), Box(200, 200, 211, 211)});
    const auto either = Own(FilterBySize(*c, 10, true));
    const auto both = Own(FilterBySize(*c, 10, false));
    // 12 x 5 survives only when either side may pass; 10 x 10 never.
    EXPECT_EQ(OutlineCount(*either), 2);
    EXPECT_EQ(OutlineCount(*both), 1);
    EXPECT_EQ(GetBoundingRectangle(*either->begin()).width.value, 12);
    EXPECT_EQ(GetBoundingRectangle(*both->begin()).width.value, 11);
    EXPECT_EQ(OutlineCount(*c), 3);
}

TEST(OutlineCleanup, RemoveContained) {
    const auto c = MakeCompound({Box(0, 0, 100, 100), Box(0, 0, 100, 100), Box(50, 50, 150, 150),
                                 Box(300, 300, 400, 400), Box(300, 320, 350, 400)});
    const auto kept = Own(RemoveContained(*c));
    // The identical boxes both go, the overlapping one stays, and the box
    // touching its container's edges goes.
    ASSERT_EQ(OutlineCount(*kept), 2);
    auto it = kept->begin();
    EXPECT_EQ(GetBoundingRectangle(*it).x.value, 50);
    ++it;
    EXPECT_EQ(GetBoundingRectangle(*it).x.value, 300);
    EXPECT_EQ(GetBoundingRectangle(*it).width.value, 100);
}

TEST(OutlineCleanup, SimplifyAndRoundClonesOrCloses) {
    Ready();
    std::unique_ptr<Compound> c(new Compound());
    c->Append(Polygon({{0, 0}, {100, 0}, {200, 1}, {300, 0}, {300, 300}}, false).release());
    const auto clone = Own(SimplifyAndRound(*c, 0.5, 0));
    ASSERT_EQ(OutlineCount(*clone), 1);
    EXPECT_FALSE((*clone->begin())->IsClosed());
    EXPECT_EQ(Points(*clone->begin()), Points(*c->begin()));
    const auto simplified = Own(SimplifyAndRound(*c, 1, 0));
    ASSERT_EQ(OutlineCount(*simplified), 1);
    EXPECT_TRUE((*simplified->begin())->IsClosed());
    const auto rounded = Own(SimplifyAndRound(*c, 1, 10));
    ASSERT_EQ(OutlineCount(*rounded), 1);
    EXPECT_TRUE((*rounded->begin())->IsClosed());
    EXPECT_TRUE(Segments(*rounded->begin()).front().IsCurve());
}

TEST(OutlineCleanup, SquareWithCollinearPointsKeepsItsCorners) {
    for (int extra : {0, 1, 5, 40, 99}) {
        Ring r;
        const Point corners[4] = {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}};
        for (int side = 0; side < 4; ++side) {
            const Point a = corners[side], b = corners[(side + 1) % 4];
            for (int k = 0; k <= extra; ++k) {
                const int64_t t = k;
                r.push_back(Point(int32_t(a.x + (int64_t(b.x) - a.x) * t / (extra + 1)),
                                  int32_t(a.y + (int64_t(b.y) - a.y) * t / (extra + 1))));
            }
        }
        const auto source = Polygon(r, true);
        const std::unique_ptr<Outline> s(SimplifyOutline(*source, 2));
        ASSERT_NE(s, nullptr);
        const std::vector<Point> kept = Points(s.get());
        for (const Point& corner : corners) EXPECT_NE(std::find(kept.begin(), kept.end(), corner), kept.end());
        // Each kept point is a corner or the point just before the next.
        for (const Point& p : kept) {
            bool allowed = false;
            for (int side = 0; side < 4; ++side) {
                const Point a = corners[side], b = corners[(side + 1) % 4];
                const Point before(int32_t(a.x + (int64_t(b.x) - a.x) * extra / (extra + 1)),
                                   int32_t(a.y + (int64_t(b.y) - a.y) * extra / (extra + 1)));
                allowed = allowed || p == a || p == before;
            }
            EXPECT_TRUE(allowed) << extra << ": " << p.x.value << " " << p.y.value;
        }
        EXPECT_LE(SegmentCount(s.get()), 8) << extra;
    }
}

TEST(OutlineCleanup, RunAroundALoopFailsByItsDirections) {
    // Right, down, left, up around a loop of 2 units, all near the chord
    // from the first point to the last under a tolerance of 10.
    const std::vector<Segment> run = {
        Segment(Point(0, 0), Point(2, 0)), Segment(Point(2, 0), Point(2, -2)), Segment(Point(2, -2), Point(0, -2)),
        Segment(Point(0, -2), Point(0, 1)), Segment(Point(0, 1), Point(50, 1)), Segment(Point(50, 1), Point(0, 0))};
    EXPECT_EQ(Simplify::StepDirection(run[0]), 4);
    EXPECT_EQ(Simplify::StepDirection(run[1]), 2);
    EXPECT_EQ(Simplify::StepDirection(run[2]), 8);
    EXPECT_EQ(Simplify::StepDirection(run[3]), 1);
    EXPECT_EQ(Simplify::StepDirection(Segment(Point(3, 3), Point(3, 3))), 2);
    EXPECT_FALSE(Simplify::RunTest(run, 0, 4, 10));
    // Without the last turn it passes.
    EXPECT_TRUE(Simplify::RunTest(run, 0, 3, 10));
    // And a chord whose ends meet fails.
    EXPECT_FALSE(Simplify::RunTest(run, 0, 0, 10));
}

TEST(OutlineCleanup, RectangleTest) {
    const auto fifth = MakeCompound({{{0, 0}, {50, 0}, {100, 0}, {100, 100}, {0, 100}}});
    EXPECT_FALSE(IsRectangle(*fifth));
    const Ring box = Box(0, 0, 100, 50);
    for (int start = 0; start < 4; ++start)
        for (bool reversed : {false, true}) {
            Ring r;
            for (int k = 0; k < 4; ++k) r.push_back(box[(reversed ? start + 4 - k : start + k) % 4]);
            EXPECT_TRUE(IsRectangle(*MakeCompound({r}))) << start << reversed;
        }
    EXPECT_FALSE(IsRectangle(*MakeCompound({box, Box(200, 0, 300, 100)})));
    EXPECT_FALSE(IsRectangle(*MakeCompound({{{0, 0}, {100, 0}, {100, 100}, {10, 100}}})));
    Ready();
    Compound none;
    EXPECT_FALSE(IsRectangle(none));
    const std::unique_ptr<Compound> rounded(RoundCompound(*MakeCompound({box}), 5));
    EXPECT_FALSE(IsRectangle(*rounded));
}

TEST(OutlineCleanup, TriangleRoundedThroughItsSideMidpoints) {
    const auto triangle = Polygon({{0, 0}, {1000, 0}, {0, 1000}}, true);
    for (double radius : {0.0, 100.0, 10000.0}) {
        const std::unique_ptr<Outline> r(RoundCorners(*triangle, radius));
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->IsClosed());
        const std::vector<Segment> s = Segments(r.get());
        ASSERT_EQ(s.size(), 3u);
        EXPECT_EQ(s[0].p0, Point(500, 0));
        EXPECT_EQ(s[0].p3, Point(500, 500));
        EXPECT_EQ(s[1].p3, Point(0, 500));
        EXPECT_EQ(s[2].p3, Point(500, 0));
        for (const Segment& g : s) EXPECT_TRUE(g.IsCurve());
        if (radius == 0) {
            // Radius 0: controls 4/3 of the way to the corner, the curve's
            // middle on the corner.
            EXPECT_EQ(s[0].c1, Point(1166, 0));
            EXPECT_EQ(s[0].PointAt(0.5), Point(1000, 0));
        }
        if (radius == 10000) {
            EXPECT_EQ(s[0].c1, Point(775, 0));  // the factor 0.55
        }
    }
}

TEST(OutlineCleanup, RepeatedPointsAndEmptyOutlines) {
    // Zero-length segments are skipped, not divided by.
    const auto repeated = Polygon({{0, 0}, {0, 0}, {1000, 0}, {1000, 0}, {0, 1000}}, true);
    const std::unique_ptr<Outline> r(RoundCorners(*repeated, 0));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Segments(r.get()).size(), 3u);
    const auto point = Polygon({{5, 5}, {5, 5}}, true);
    EXPECT_EQ(RoundCorners(*point, 10), nullptr);
    Ready();
    Outline empty;
    EXPECT_EQ(RoundCorners(empty, 10), nullptr);
    EXPECT_EQ(SimplifyOutline(empty, 2), nullptr);
    // A single point simplifies to nothing with a segment, or to its point.
    const std::unique_ptr<Outline> single(SimplifyOutline(*point, 2));
    if (single) {
        EXPECT_GT(SegmentCount(single.get()), 0);
    }
    Compound none;
    for (Compound* c : {SimplifyCompound(none, 2), RoundCompound(none, 3), FilterBySize(none, 1, true),
                        RemoveContained(none), SimplifyAndRound(none, 2, 2)}) {
        EXPECT_TRUE(c->IsEmpty());
        delete c;
    }
}

// Distance from a point to a polyline's segments.
double DistanceTo(const std::vector<Point>& ring, double x, double y) {
    double best = HUGE_VAL;
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
        const double ax = ring[i].x, ay = ring[i].y, bx = ring[i + 1].x, by = ring[i + 1].y;
        const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(ax + t * dx - x, ay + t * dy - y));
    }
    return best;
}

// The farthest a densely sampled point of `a` lies from `b`.
double OneSided(const std::vector<Point>& a, const std::vector<Point>& b) {
    double worst = 0;
    for (size_t i = 0; i + 1 < a.size(); ++i) {
        const double ax = a[i].x, ay = a[i].y, dx = double(a[i + 1].x) - ax, dy = double(a[i + 1].y) - ay;
        const int steps = 1 + int(std::hypot(dx, dy));
        for (int k = 0; k <= steps; ++k)
            worst = std::max(worst, DistanceTo(b, ax + dx * k / steps, ay + dy * k / steps));
    }
    return worst;
}

std::vector<Point> ClosedRing(const Outline* o) {
    std::vector<Point> p = Points(o);
    if (!p.empty() && p.front() != p.back()) p.push_back(p.front());
    return p;
}

TEST(OutlineCleanup, SimplifiedOutlinesStayNearTheirSources) {
    std::mt19937 rng(116);
    int simplified = 0;
    int within = 0;
    for (int i = 0; i < 1000; ++i) {
        const double tolerance = (i % 3 == 0) ? 1 : (i % 3 == 1 ? 2 : 0.5 + double(rng() % 100) / 100);
        // Noisy sides of a random polygon: runs the simplification takes.
        const int corners = 3 + int(rng() % 5);
        Ring r;
        for (int c = 0; c < corners; ++c) {
            const double a0 = 2 * M_PI * c / corners, a1 = 2 * M_PI * (c + 1) / corners;
            const double r0 = 60 + rng() % 150, r1 = 60 + rng() % 150;
            const double x0 = r0 * std::cos(a0), y0 = r0 * std::sin(a0), x1 = r1 * std::cos(a1), y1 = r1 * std::sin(a1);
            const int k = 1 + int(rng() % 12);
            for (int j = 0; j < k; ++j) {
                const double jitter = (double(rng() % 2001) / 1000 - 1) * 2 * tolerance;
                const double t = double(j) / k, nx = -(y1 - y0), ny = x1 - x0, nl = std::hypot(nx, ny);
                r.push_back(PointFromDoubles(x0 + t * (x1 - x0) + jitter * nx / nl, y0 + t * (y1 - y0) + jitter * ny / nl));
            }
        }
        const auto source = Polygon(r, i % 7 != 0);
        const std::unique_ptr<Outline> s(SimplifyOutline(*source, tolerance));
        ASSERT_NE(s, nullptr) << i;
        EXPECT_TRUE(s->IsClosed());
        std::vector<Point> a = ClosedRing(source.get());
        const std::vector<Point> b = ClosedRing(s.get());
        if (!source->IsClosed()) {
            // What the simplification sees of an open outline: the starts of
            // its segments, its last point being none.
            a.pop_back();
            a.back() = a.front();
        }
        simplified += b.size() < a.size();
        const double hausdorff = std::max(OneSided(a, b), OneSided(b, a));
        // The run test bounds each axis of a dropped point's offset from
        // the chord by the tolerance (so its distance by sqrt 2 times it),
        // and a run is cut one segment short of the chord it passed: the
        // line drawn lies within twice that of every dropped point.
        EXPECT_LE(hausdorff, 2 * std::sqrt(2.0) * tolerance + 1) << i << " tolerance " << tolerance;
        within += hausdorff <= tolerance + 1;
    }
    EXPECT_GT(simplified, 500);
    // Most stay within the tolerance and the unit of the grid.
    EXPECT_GT(within, 850);
}

}  // namespace
