// Front corners at a distance, sweep breakpoints and top circles on the
// cases that decide them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "RQVCircleConstructions.h"

namespace RQVCircleConstructionsTest {

using ADT::TDoublePoint;
using ADT::TIntPoint;

struct TPair {
    RQV::TEngineData data;
    RQV::TFrontElement p, n;
    TPair(TIntPoint a0, TIntPoint a1, int32_t sideA, TIntPoint b0, TIntPoint b1, int32_t sideB) {
        p.segment = data.NewSegment(a0, a1);
        n.segment = data.NewSegment(b0, b1);
        p.side = sideA;
        n.side = sideB;
        p.next = &n;
        n.previous = &p;
    }
};

TEST(RQVCircleConstructionsTest, FrontCornerOfTwoSegments) {
    TPair left({0, 0}, {10, 0}, 0, {10, 0}, {10, 10}, 0);
    double r = -1;
    TDoublePoint q{9, 9};
    ASSERT_TRUE(RQV::FrontCorner(&left.p, 2, r, q));
    EXPECT_EQ(r, 2);
    EXPECT_NEAR(q.x, 8, 1e-12);
    EXPECT_NEAR(q.y, 2, 1e-12);
    TPair right({0, 0}, {10, 0}, 0, {10, 0}, {10, -10}, 0);
    q = TDoublePoint{9, 9};
    EXPECT_FALSE(RQV::FrontCorner(&right.p, 2, r, q));
    EXPECT_EQ(r, 2);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
    EXPECT_FALSE(RQV::FrontCorner(&left.p, -1, r, q));
    EXPECT_FALSE(RQV::FrontCorner(&left.n, 2, r, q));  // no next element
}

TEST(RQVCircleConstructionsTest, FrontCornerOfTwoEndPoints) {
    // End points (0, 0) and (10, 0).
    TPair pair({-5, 0}, {0, 0}, 1, {10, -5}, {10, 0}, 1);
    double r;
    TDoublePoint q;
    EXPECT_FALSE(RQV::FrontCorner(&pair.p, 4, r, q));
    ASSERT_TRUE(RQV::FrontCorner(&pair.p, 5, r, q));
    EXPECT_NEAR(q.x, 5, 1e-12);
    EXPECT_NEAR(q.y, 0, 1e-12);
    // Beyond half the distance: on the left of A to B.
    ASSERT_TRUE(RQV::FrontCorner(&pair.p, 13, r, q));
    EXPECT_NEAR(q.x, 5, 1e-9);
    EXPECT_NEAR(q.y, 12, 1e-9);
}

TEST(RQVCircleConstructionsTest, FrontCornerAlongARay) {
    // The normal ray up from (10, 0) against the offset line y = 3.
    TPair pair({0, 0}, {10, 0}, 0, {10, 0}, {20, 0}, 0);
    RQV::TFrontCorner corner;
    corner.ray = pair.data.NewSegment(TIntPoint{10, 0}, TIntPoint{10, 1});
    pair.p.corner = &corner;
    double r;
    TDoublePoint q;
    ASSERT_TRUE(RQV::FrontCorner(&pair.p, 3, r, q));
    EXPECT_NEAR(q.x, 10, 1e-12);
    EXPECT_NEAR(q.y, 3, 1e-12);
    // A ray parallel to the offset line meets nothing.
    corner.ray = pair.data.NewSegment(TIntPoint{10, 0}, TIntPoint{11, 0});
    EXPECT_FALSE(RQV::FrontCorner(&pair.p, 3, r, q));
}

TEST(RQVCircleConstructionsTest, SweepBreakpointOfTwoEndPoints) {
    TPair pair({-5, 0}, {0, 0}, 1, {10, -5}, {10, 0}, 1);
    double r = -7;
    TDoublePoint c{-7, -7};
    ASSERT_TRUE(RQV::SweepBreakpoint(pair.p, pair.n, nullptr, 5, 2, -1, r, c));
    EXPECT_NEAR(c.x, 5, 1e-12);
    EXPECT_NEAR(c.y, 0, 1e-12);
    EXPECT_NEAR(r, 5, 1e-12);
    r = -7;
    c = TDoublePoint{-7, -7};
    EXPECT_FALSE(RQV::SweepBreakpoint(pair.n, pair.p, nullptr, 5, 2, -1, r, c));
    EXPECT_EQ(r, -7);
    EXPECT_EQ(c.x, -7);
    // The same site point: nothing.
    EXPECT_FALSE(RQV::SweepBreakpoint(pair.p, pair.p, nullptr, 5, 2, -1, r, c));
}

TEST(RQVCircleConstructionsTest, TopCircle) {
    RQV::TEngineData data;
    RQV::TFrontElement line;
    line.segment = data.NewSegment(TIntPoint{0, 0}, TIntPoint{10, 0});
    double r;
    TDoublePoint c;
    // Top at (5, 8) over the line y = 0: radius 4 centred at (5, 4).
    ASSERT_TRUE(RQV::TopCircle(TIntPoint{5, 8}, line, 2, -1, r, c));
    EXPECT_NEAR(r, 4, 1e-12);
    EXPECT_NEAR(c.x, 5, 1e-12);
    EXPECT_NEAR(c.y, 4, 1e-12);
    RQV::TFrontElement point;
    point.side = 1;
    point.segment = data.NewSegment(TIntPoint{-3, 0}, TIntPoint{0, 0});
    // Top at (0, 6) through (0, 0): radius 3 centred at (0, 3).
    ASSERT_TRUE(RQV::TopCircle(TIntPoint{0, 6}, point, 2, -1, r, c));
    EXPECT_NEAR(r, 3, 1e-12);
    EXPECT_NEAR(c.y, 3, 1e-12);
}

TEST(RQVCircleConstructionsTest, ThreeSiteCircleOfThreePoints) {
    RQV::TEngineData data;
    RQV::TFrontElement e[3];
    const TIntPoint points[3] = {{0, 0}, {10, 0}, {0, 10}};
    for (int i = 0; i < 3; ++i) {
        e[i].side = 1;
        e[i].segment = data.NewSegment(TIntPoint{points[i].x - 1, points[i].y - 2}, points[i]);
    }
    double r = -7;
    TDoublePoint c{-7, -7};
    ASSERT_TRUE(RQV::ThreeSiteCircle(e[0], e[1], e[2], nullptr, nullptr, nullptr, 2, -1, r, c));
    EXPECT_NEAR(c.x, 5, 1e-12);
    EXPECT_NEAR(c.y, 5, 1e-12);
    EXPECT_NEAR(r, std::sqrt(50.0), 1e-12);
    r = -7;
    c = TDoublePoint{-7, -7};
    EXPECT_FALSE(RQV::ThreeSiteCircle(e[0], e[2], e[1], nullptr, nullptr, nullptr, 2, -1, r, c));
    EXPECT_EQ(r, -7);
    EXPECT_EQ(c.x, -7);
}

TEST(RQVCircleConstructionsTest, ThreeSiteCircleOfLinesRotatesToALine) {
    // The incircle of a counter-clockwise triangle from any starting side.
    RQV::TEngineData data;
    RQV::TFrontElement e[3];
    const TIntPoint points[3] = {{0, 0}, {10, 0}, {0, 10}};
    for (int i = 0; i < 3; ++i) e[i].segment = data.NewSegment(points[i], points[(i + 1) % 3]);
    double expected = 10 - 5 * std::sqrt(2.0);
    for (int k = 0; k < 3; ++k) {
        double r;
        TDoublePoint c;
        ASSERT_TRUE(RQV::ThreeSiteCircle(e[k], e[(k + 1) % 3], e[(k + 2) % 3], nullptr, nullptr, nullptr, 2, -1, r, c));
        EXPECT_NEAR(r, expected, 1e-9);
    }
}

// Three end-point fronts at (0, 0), (10, 0), (0, 10) linked a, b, c; the
// collapse centre of b is (5, 5).
struct TThreePoints {
    RQV::TEngineData data;
    RQV::TFrontElement e[3];
    TThreePoints() {
        const TIntPoint points[3] = {{0, 0}, {10, 0}, {0, 10}};
        for (int i = 0; i < 3; ++i) {
            e[i].side = 1;
            e[i].segment = data.NewSegment(TIntPoint{points[i].x - 1, points[i].y - 2}, points[i]);
        }
        e[0].next = &e[1];
        e[1].previous = &e[0];
        e[1].next = &e[2];
        e[2].previous = &e[1];
    }
};

TEST(RQVCircleConstructionsTest, ElementCollapse) {
    TThreePoints t;
    double r = -7;
    TDoublePoint c{-7, -7};
    EXPECT_FALSE(RQV::ElementCollapse(t.e[0], t.data, r, c));  // no previous element
    EXPECT_EQ(r, -1.0);
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
    EXPECT_FALSE(RQV::ElementCollapse(t.e[2], t.data, r, c));  // no next element
    ASSERT_TRUE(RQV::ElementCollapse(t.e[1], t.data, r, c));
    EXPECT_NEAR(c.x, 5, 1e-12);
    EXPECT_NEAR(c.y, 5, 1e-12);
    EXPECT_NEAR(r, std::sqrt(50.0), 1e-12);
    // Beyond the context's distance: nothing, and the defaults written.
    t.data.distance = 7;
    EXPECT_FALSE(RQV::ElementCollapse(t.e[1], t.data, r, c));
    EXPECT_EQ(r, -1.0);
    EXPECT_EQ(c.x, 0);
}

TEST(RQVCircleConstructionsTest, ZoneTestTable) {
    TThreePoints t;
    RQV::TFrontCorner fixedBelow, fixedAbove, rayOn, rayLeft, rayRight;
    fixedBelow.position = TDoublePoint{5, -5};
    fixedAbove.position = TDoublePoint{5, 15};
    rayOn.ray = t.data.NewSegment(TIntPoint{5, 0}, TIntPoint{5, 1});
    rayLeft.ray = t.data.NewSegment(TIntPoint{0, 0}, TIntPoint{1, 0});   // (5, 5) lies left of it
    rayRight.ray = t.data.NewSegment(TIntPoint{0, 0}, TIntPoint{-1, 0});  // (5, 5) lies right of it
    struct TCase {
        const char* name;
        const RQV::TFrontCorner *k0, *k1, *k2, *k3;
        bool inside;
        double excess;
    } cases[] = {
        {"no corners", nullptr, nullptr, nullptr, nullptr, true, 0},
        {"fixed k1 before the centre", nullptr, &fixedBelow, nullptr, nullptr, true, 0},
        // Left of (5, 15) seen from b's point by 50 / sqrt(250).
        {"fixed k1 beyond the centre", nullptr, &fixedAbove, nullptr, nullptr, false, std::sqrt(10.0)},
        {"k1 with a ray", &rayLeft, &rayOn, nullptr, nullptr, true, 0},
        {"k0 ray with the centre on its left", &rayLeft, &fixedBelow, nullptr, nullptr, false, 5},
        {"k0 ray with the centre on its right", &rayRight, &fixedBelow, nullptr, nullptr, true, 0},
        // Right of (5, -5) seen from b's point by 50 / sqrt(50).
        {"fixed k2 below", nullptr, nullptr, &fixedBelow, nullptr, false, std::sqrt(50.0)},
        {"k2 with a ray ends the test", nullptr, nullptr, &rayOn, &rayRight, true, 0},
        {"k3 ray with the centre on its right", nullptr, nullptr, &fixedAbove, &rayRight, false, 5},
    };
    const TDoublePoint p{5, 5};
    for (const TCase& k : cases) {
        EXPECT_EQ(RQV::ZoneTest(t.e[0], t.e[1], t.e[2], k.k0, k.k1, k.k2, k.k3, 2, p), k.inside) << k.name;
        double excess = -1;
        EXPECT_TRUE(RQV::ZoneExcess(t.e[0], t.e[1], t.e[2], k.k0, k.k1, k.k2, k.k3, 2, p, excess)) << k.name;
        EXPECT_NEAR(excess, k.excess, 1e-12) << k.name;
        // With a ray in k1 or k2 the circle is another one.
        if ((k.k1 && k.k1->ray) || (k.k2 && k.k2->ray)) continue;
        double r = -7;
        TDoublePoint c{-7, -7};
        EXPECT_EQ(RQV::CollapseCircle(t.e[0], t.e[1], t.e[2], k.k0, k.k1, k.k2, k.k3, 2, -1, r, c), k.inside)
            << k.name;
        EXPECT_NEAR(r, k.inside ? std::sqrt(50.0) : -1.0, 1e-12) << k.name;
    }
    // The excess form keeps the centre that the plain test refuses.
    double r, excess;
    TDoublePoint c;
    ASSERT_TRUE(RQV::CollapseCircleExcess(t.e[0], t.e[1], t.e[2], nullptr, &fixedAbove, nullptr, nullptr, 2, -1, r, c,
                                          excess));
    EXPECT_NEAR(c.x, 5, 1e-12);
    EXPECT_NEAR(excess, std::sqrt(10.0), 1e-12);
}

TEST(RQVCircleConstructionsTest, ZoneTestOfAnEndPointBetweenStraightLines) {
    // a along y = 0 ending at (10, 0), b its end point, c on the same line:
    // c starting where a ends or back over a is a joint; a gap is not.
    RQV::TEngineData data;
    RQV::TFrontElement a, b, c;
    a.segment = data.NewSegment(TIntPoint{0, 0}, TIntPoint{10, 0});
    b.side = 1;
    b.segment = a.segment;
    struct TCase {
        TIntPoint o;
        bool inside;
    } cases[] = {{{10, 0}, true}, {{5, 0}, true}, {{20, 0}, false}};
    for (const TCase& k : cases) {
        c.segment = data.NewSegment(k.o, TIntPoint{k.o.x + 10, 0});
        const TDoublePoint p{10, 3};
        EXPECT_EQ(RQV::ZoneTest(a, b, c, nullptr, nullptr, nullptr, nullptr, 2, p), k.inside) << k.o.x;
        double excess;
        EXPECT_EQ(RQV::ZoneExcess(a, b, c, nullptr, nullptr, nullptr, nullptr, 2, p, excess), k.inside) << k.o.x;
    }
}

TEST(RQVCircleConstructionsTest, RandomThreeSiteCirclesAgainstClosedForms) {
    // Three end points: the circumcircle, found exactly when they turn
    // counter-clockwise. Three segment lines of a counter-clockwise
    // triangle: its incircle.
    std::mt19937 random(142);
    std::uniform_int_distribution<int32_t> coordinate(-1000, 1000);
    int32_t found = 0;
    for (int i = 0; i < 10000; ++i) {
        RQV::TEngineData data;
        TIntPoint p[3];
        for (TIntPoint& q : p) q = TIntPoint{coordinate(random), coordinate(random)};
        int64_t turn = int64_t(p[1].x - p[0].x) * (p[2].y - p[0].y) - int64_t(p[1].y - p[0].y) * (p[2].x - p[0].x);
        if (turn == 0) continue;
        RQV::TFrontElement e[3];
        bool lines = i % 2 == 1;
        for (int k = 0; k < 3; ++k) {
            e[k].side = lines ? 0 : 1;
            e[k].segment = lines ? data.NewSegment(p[k], p[(k + 1) % 3])
                                 : data.NewSegment(TIntPoint{p[k].x - 1, p[k].y - 1}, p[k]);
        }
        double r = -7;
        TDoublePoint c;
        bool got = RQV::ThreeSiteCircle(e[0], e[1], e[2], nullptr, nullptr, nullptr, 2, -1, r, c);
        double ax = p[0].x, ay = p[0].y, bx = p[1].x, by = p[1].y, cx = p[2].x, cy = p[2].y;
        double ex, ey, er;
        if (!lines) {
            ASSERT_EQ(got, turn > 0) << i;
            if (!got) continue;
            double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
            ex = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d;
            ey = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d;
            er = std::hypot(ax - ex, ay - ey);
        } else {
            if (turn < 0) continue;
            ASSERT_TRUE(got) << i;
            double la = std::hypot(bx - cx, by - cy), lb = std::hypot(cx - ax, cy - ay), lc = std::hypot(ax - bx, ay - by);
            double perimeter = la + lb + lc;
            ex = (la * ax + lb * bx + lc * cx) / perimeter;
            ey = (la * ay + lb * by + lc * cy) / perimeter;
            er = std::fabs(double(turn)) / perimeter;
        }
        ++found;
        double scale = std::max({1.0, std::fabs(ex), std::fabs(ey), er});
        ASSERT_NEAR(c.x, ex, 1e-9 * scale) << i;
        ASSERT_NEAR(c.y, ey, 1e-9 * scale) << i;
        ASSERT_NEAR(r, er, 1e-9 * scale) << i;
    }
    EXPECT_GT(found, 4000);
}

TEST(RQVCircleConstructionsTest, RandomMixedSitesAndRaysGiveTangentCircles) {
    // Segment and end-point fronts mixed, each pair of neighbours joined
    // by a ray or not: every circle found touches its three sites from
    // their left and has its centre on every ray it was given; with two
    // rays through a point site the circle is the rays' meeting, found
    // whenever they cross counter-clockwise.
    std::mt19937 random(1422);
    std::uniform_int_distribution<int32_t> coordinate(-1000, 1000);
    std::uniform_int_distribution<int32_t> bit(0, 1);
    int32_t found = 0, twoRays = 0;
    for (int i = 0; i < 10000; ++i) {
        RQV::TEngineData data;
        RQV::TFrontElement e[3];
        for (auto& x : e) {
            TIntPoint a{coordinate(random), coordinate(random)}, b{coordinate(random), coordinate(random)};
            if (a.x == b.x && a.y == b.y) b.x += 1;
            x.segment = data.NewSegment(a, b);
            x.side = bit(random);
        }
        RQV::TIntSegment* rays[2] = {nullptr, nullptr};
        for (auto& r : rays)
            if (bit(random)) {
                TIntPoint a{coordinate(random), coordinate(random)}, b{coordinate(random), coordinate(random)};
                if (a.x == b.x && a.y == b.y) b.y += 1;
                r = data.NewSegment(a, b);
            }
        double r = -7;
        TDoublePoint c;
        bool got = RQV::ThreeSiteCircle(e[0], e[1], e[2], rays[0], rays[1], nullptr, 2, -1, r, c);
        if (rays[0] && rays[1] && e[1].side == 1) {
            ++twoRays;
            const RQV::TIntSegment &p = *rays[0], &q = *rays[1];
            int64_t cross = int64_t(p.dx) * q.dy - int64_t(p.dy) * q.dx;
            ASSERT_EQ(got, cross > 0) << i;
        }
        if (!got) continue;
        ++found;
        double scale = std::max({1.0, std::fabs(c.x), std::fabs(c.y), std::fabs(r)});
        auto near = [&](double value, double expected) { return std::fabs(value - expected) <= 1e-9 * scale; };
        // The sites that the circle must touch: with a ray between two
        // elements, one of them stands for both.
        for (int k = 0; k < 3; ++k) {
            bool joinedBefore = (k == 1 && rays[0]) || (k == 2 && rays[1]);
            bool joinedAfter = (k == 0 && rays[0]) || (k == 1 && rays[1]);
            if (joinedBefore || joinedAfter) continue;
            const RQV::TIntSegment& g = *e[k].segment;
            if (e[k].side == 0) {
                double d = (g.dx * (c.y - g.y) - g.dy * (c.x - g.x)) / g.length;
                ASSERT_TRUE(near(d, r)) << i << " line " << k << " " << d << " " << r;
            } else {
                double d = std::hypot(c.x - double(g.EndX()), c.y - double(g.EndY()));
                ASSERT_TRUE(near(d, r)) << i << " point " << k << " " << d << " " << r;
            }
        }
        for (const RQV::TIntSegment* ray : rays) {
            if (!ray) continue;
            double d = (ray->dx * (c.y - ray->y) - ray->dy * (c.x - ray->x)) / ray->length;
            ASSERT_TRUE(near(d, 0)) << i << " ray " << d;
        }
    }
    EXPECT_GT(found, 1000);
    EXPECT_GT(twoRays, 500);
}

TEST(RQVCircleConstructionsTest, RandomRayCasesAgainstClosedForms) {
    // A ray between two sites, or two rays around one: the centre solved
    // independently along the ray's line. Every circle found is that one,
    // and none is missed where the solve finds one on the side the
    // constructions accept (a left turn of the rays, the distances or the
    // points growing apart along the ray, the point not right of the line).
    std::mt19937 random(1423);
    std::uniform_int_distribution<int32_t> coordinate(-1000, 1000);
    const double slack = 2;
    int32_t found[5] = {0, 0, 0, 0, 0}, expected[5] = {0, 0, 0, 0, 0}, nearMisses = 0;
    for (int i = 0; i < 10000; ++i) {
        const int kind = i % 5;
        RQV::TEngineData data;
        auto point = [&] { return TIntPoint{coordinate(random), coordinate(random)}; };
        auto segment = [&] {
            TIntPoint a = point(), b = point();
            if (a.x == b.x && a.y == b.y) b.x += 1;
            return data.NewSegment(a, b);
        };
        RQV::TFrontElement e[3];
        for (auto& x : e) x.segment = segment();
        RQV::TIntSegment* ray = segment();
        RQV::TIntSegment* ray2 = kind == 0 ? segment() : nullptr;
        // Kinds: 0 a line between two rays; 1 line, ray, line; 2 point, ray,
        // point; 3 point, ray, line; 4 line, ray, point. A point that
        // stands for the pair is a's end point on b's own segment.
        const bool pairPoint = kind == 2 || kind == 3;
        if (pairPoint) {
            e[0].side = 1;
            e[0].segment = e[1].segment;
        }
        e[2].side = kind == 2 || kind == 4 ? 1 : 0;
        auto end = [](const RQV::TFrontElement& x) { return TDoublePoint{double(x.segment->EndX()), double(x.segment->EndY())}; };
        // Signed distance from a line, left positive.
        auto left = [](const RQV::TIntSegment& g, const TDoublePoint& p) {
            return (g.dx * (p.y - g.y) - g.dy * (p.x - g.x)) / g.length;
        };
        const RQV::TIntSegment& r = *ray;
        const double vx = r.dx, vy = r.dy;
        const TDoublePoint o{double(r.x), double(r.y)};
        bool want = false, judged = true;
        std::vector<double> ts;  // positions along the ray's line of the solved centres
        if (kind == 0) {
            const RQV::TIntSegment& q = *ray2;
            const double cross = vx * q.dy - vy * q.dx;
            if (cross != 0) {
                // o + t v on q's line.
                const double t = (q.dx * (o.y - q.y) - q.dy * (o.x - q.x)) / cross;
                ts.push_back(t);
                const TDoublePoint c{o.x + t * vx, o.y + t * vy};
                const double radius = left(*e[1].segment, c);
                judged = std::fabs(radius + slack) > 1e-6 * std::max(1.0, std::fabs(t) * r.length);
                want = cross > 0 && radius >= -slack;
            }
        } else if (kind == 1) {
            const RQV::TIntSegment &l1 = *e[0].segment, &l3 = *e[2].segment;
            const double k1 = (l1.dx * vy - l1.dy * vx) / l1.length, k3 = (l3.dx * vy - l3.dy * vx) / l3.length;
            const double den = k1 - k3;
            judged = std::fabs(den) > 1e-6;
            if (judged) {
                const double t = (left(l3, o) - left(l1, o)) / den;
                ts.push_back(t);
                const TDoublePoint c{o.x + t * vx, o.y + t * vy};
                const double radius = left(l1, c);
                judged = std::fabs(radius + slack) > 1e-6 * std::max(1.0, std::fabs(radius));
                want = den > 0 && radius >= -slack;
            }
        } else if (kind == 2) {
            const TDoublePoint p = end(e[0]), q = end(e[2]);
            const double dot = vx * (q.x - p.x) + vy * (q.y - p.y);
            want = dot > 0;
            if (dot != 0)
                ts.push_back(((q.x * q.x + q.y * q.y - p.x * p.x - p.y * p.y) / 2 - o.x * (q.x - p.x) - o.y * (q.y - p.y)) / dot);
        } else {
            // Centre o + t v at the same distance from the point and the
            // line: (d0 + t k)^2 = |o - P + t v|^2.
            const RQV::TIntSegment& line = *e[kind == 3 ? 2 : 0].segment;
            const TDoublePoint p = end(e[kind == 3 ? 0 : 2]);
            const double d0 = left(line, o), k = (line.dx * vy - line.dy * vx) / line.length;
            const double wx = o.x - p.x, wy = o.y - p.y;
            const double qa = vx * vx + vy * vy - k * k, qb = 2 * (wx * vx + wy * vy - d0 * k),
                         qc = wx * wx + wy * wy - d0 * d0;
            const double disc = qb * qb - 4 * qa * qc;
            const double side = left(line, p);
            judged = std::fabs(disc) > 1e-6 * qb * qb && std::fabs(side) > 1e-9 && qa > 1e-9 * (vx * vx + vy * vy);
            if (disc >= 0 && qa != 0) {
                ts.push_back((-qb - std::sqrt(disc)) / (2 * qa));
                ts.push_back((-qb + std::sqrt(disc)) / (2 * qa));
            }
            want = side > 0 && disc > 0;
            // A miss of the point is taken for a touch while the least
            // excess of |C - P|^2 over the squared radius along the ray
            // stays below cot^2 / 4 of the angle between the ray and the
            // line: the solver's clamp of a negative discriminant, wide
            // for nearly parallel ones. Those near misses are not judged.
            const double dot = double(line.dx) * vx + double(line.dy) * vy;
            const double cross = double(line.dx) * vy - double(line.dy) * vx;
            if (disc < 0 && qa > 0 && -disc / (4 * qa) * 4 * cross * cross <= dot * dot * (1 + 1e-6)) {
                judged = false;
                ++nearMisses;
            }
        }
        double radius = -7;
        TDoublePoint c;
        const bool got = RQV::ThreeSiteCircle(e[0], e[1], e[2], ray, ray2, nullptr, slack, -1, radius, c);
        if (!judged) continue;
        expected[kind] += want;
        ASSERT_EQ(got, want) << i << " kind " << kind;
        if (!got) continue;
        ++found[kind];
        bool match = false;
        for (double t : ts) {
            const double ex = o.x + t * vx, ey = o.y + t * vy;
            const double scale = std::max({1.0, std::fabs(ex), std::fabs(ey), std::fabs(radius)});
            match = match || (std::fabs(c.x - ex) <= 1e-9 * scale && std::fabs(c.y - ey) <= 1e-9 * scale);
        }
        ASSERT_TRUE(match) << i << " kind " << kind << " " << c.x << "," << c.y;
    }
    for (int kind = 0; kind < 5; ++kind) {
        EXPECT_GT(found[kind], 200) << kind;
        EXPECT_EQ(found[kind], expected[kind]) << kind;
    }
    EXPECT_LT(nearMisses, 100);
}

}  // namespace RQVCircleConstructionsTest
