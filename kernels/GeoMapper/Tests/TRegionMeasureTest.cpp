// Region measures of the exact map: area with a hole, lengths by the
// Pythagorean sum, convexity with straight and reflex vertices, the
// extremes of rectangles and diamonds and their absence with holes, and a
// seeded run of rectangles, L shapes and convex polygons over the whole
// frame against exact shoelace sums, long-double sums and exact scans.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "GMNarrowSupport.h"
#include "TPointMeasure.h"

namespace {

using namespace GeoMapper;
using gmtest::Box;
using gmtest::IPt;
using gmtest::NarrowMap;
using gmtest::Outline;
using gmtest::Polygon;
using gmtest::Q;

TEST(TRegionMeasure, AreaOfASquareLessItsClockwiseHole) {
    Polygon ring = Box(0, 0, 10, 10);
    // The hole runs opposite to the outer box, (2,2) up to (2,5), across to (4,5) and down. It is
    // 2 by 3, so the area is 100 - 6 = 94 and its boundary adds 2 * (2 + 3) = 10 to the
    // perimeter's 40.
    ring.contours.push_back({{2, 2}, {2, 5}, {4, 5}, {4, 2}});
    NarrowMap m({ring});
    TContourNode* r = m.Region({0});
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->firstChild, nullptr);
    EXPECT_EQ(GetArea(r), 94.0L);
    EXPECT_NEAR(double(GetPerimeter(r)), 40.0 + 10.0, 1e-12);
    NarrowMap plain({Box(0, 0, 10, 10)});
    EXPECT_EQ(GetArea(plain.Region({0})), 100.0L);
    EXPECT_FALSE(IsConvex(nullptr));
}

TEST(TRegionMeasure, LengthsByThePythagoreanSum) {
    NarrowMap m({Box(0, 0, 10, 10)});
    ADT::TRatPoint a(ADT::TIntPoint{0, 0}), b(ADT::TIntPoint{3, 4});
    TSegmentCursor first, second;
    // No cut points are handed over, so the chain is the single segment from a to b, whose
    // differences 3 and 4 give the length 5.
    TRatCutChain* x = m.map->MakeCutChain(a, b, nullptr, 0, nullptr, 0, &first, &second);
    ASSERT_NE(x, nullptr);
    EXPECT_NEAR(double(GetLength(*x)), 5.0, 1e-15);
    TPointRef pa;
    // The reference points at the local a, which therefore has to outlive it; the integer pointer
    // stays unset.
    pa.exact = &a;
    EXPECT_EQ(DistanceTo(pa, a), 0.0L);
    EXPECT_EQ(m.map->MakeCutChain(a, a, nullptr, 0, nullptr, 0, nullptr, nullptr), nullptr) << "no chain of no length";
    // The frame's diagonal: differences of 2^30 - 2 on both axes.
    ADT::TRatPoint lo(ADT::TIntPoint{-(1 << 29) + 1, -(1 << 29) + 1}), hi(ADT::TIntPoint{(1 << 29) - 1, (1 << 29) - 1});
    TPointRef pl;
    pl.exact = &lo;
    EXPECT_NEAR(double(DistanceTo(pl, hi)), std::sqrt(2.0) * double((1 << 30) - 2), 1e-3);
}

TEST(TRegionMeasure, ConvexWithAStraightVertexNotWithAReflexOne) {
    // At (5, 0) the edges (5, 0) and (5, 0) have cross product 0, which is no right turn and must
    // not spoil convexity.
    NarrowMap straight({Outline({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}})});
    EXPECT_TRUE(IsConvex(straight.Region({0})));
    // At (5, 4) the edge (-5, -6) is followed by (-5, 6): the cross product is -30 - 30 = -60, a
    // right turn in a counter-clockwise outline.
    NarrowMap reflex({Outline({{0, 0}, {10, 0}, {10, 10}, {5, 4}, {0, 10}})});
    EXPECT_FALSE(IsConvex(reflex.Region({0})));
}

TEST(TRegionMeasure, ExtremesOfARectangleAndADiamond) {
    NarrowMap m({Box(1, 2, 11, 7)});
    TExtremes e;
    ASSERT_TRUE(GetExtremes(m.Region({0}), e));
    // Two extremes a side, counter-clockwise from the right end of the top. A rectangle's corner
    // ends two sides, so it appears twice in a row, except that (11, 7) opens and closes the
    // table.
    const int want[8][2] = {{11, 7}, {1, 7}, {1, 7}, {1, 2}, {1, 2}, {11, 2}, {11, 2}, {11, 7}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(RoundX(e.point[i]), want[i][0]) << i;
        EXPECT_EQ(RoundY(e.point[i]), want[i][1]) << i;
        TPointRef first;
        ASSERT_TRUE(e.cursor[i].FirstPoint(first));
        EXPECT_EQ(CompareYX(first, e.point[i]), 0) << "the cursor's segment starts at the extreme";
    }
    NarrowMap d({Outline({{0, -5}, {5, 0}, {0, 5}, {-5, 0}})});
    ASSERT_TRUE(GetExtremes(d.Region({0}), e));
    // Each side of the diamond's bounds is touched by one vertex, so the two extremes of a side
    // coincide.
    const int corner[8][2] = {{0, 5}, {0, 5}, {-5, 0}, {-5, 0}, {0, -5}, {0, -5}, {5, 0}, {5, 0}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(RoundX(e.point[i]), corner[i][0]) << i;
        EXPECT_EQ(RoundY(e.point[i]), corner[i][1]) << i;
    }
}

TEST(TRegionMeasure, NoExtremesWithAHoleOrForAHoleNode) {
    Polygon ring = Box(0, 0, 10, 10);
    ring.contours.push_back({{2, 2}, {2, 5}, {4, 5}, {4, 2}});
    NarrowMap m({ring});
    TExtremes e;
    // Null before the calls, so the checks below show that a refused call left the first point
    // alone.
    e.point[0].integer = nullptr;
    TContourNode* r = m.Region({0});
    EXPECT_FALSE(GetExtremes(r, e));
    EXPECT_FALSE(GetExtremes(r->firstChild, e));
    EXPECT_EQ(e.point[0].integer, nullptr);
    EXPECT_EQ(e.point[0].exact, nullptr);
    // (3, 3) is the reflex corner; with no hole here, it is the shape alone that makes the call
    // refuse.
    NarrowMap l({Outline({{0, 0}, {10, 0}, {10, 3}, {3, 3}, {3, 10}, {0, 10}})});
    EXPECT_FALSE(GetExtremes(l.Region({0}), e)) << "not convex";
}

// Twice the exact shoelace area of the outline, counter-clockwise positive.
mpq_class Shoelace(const std::vector<IPt>& p) {
    mpq_class a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const IPt& s = p[i];
        // The modulo closes the outline from the last vertex to the first. For a 10 by 10 box at
        // the origin two edges give 100 each and the others 0, hence 200.
        const IPt& e = p[(i + 1) % p.size()];
        a += Q(s.x) * Q(e.y) - Q(e.x) * Q(s.y);
    }
    return a;
}

TEST(TRegionMeasure, SeededShapesAgainstExactScans) {
    std::mt19937_64 rng(20260269);
    // A corner is at most kFar - 4 * scale and a side at most 3 * scale, so the far edge stays at
    // least one scale inside kFar.
    const long long kFar = (1LL << 29) - 2;
    for (int iter = 0; iter < 1000; ++iter) {
        // The scale runs from single units to the frame's edge.
        const long long scale = iter % 4 == 0 ? 1 : (iter % 4 == 1 ? 1000 : (iter % 4 == 2 ? 1 << 20 : kFar / 4));
        // Both ends are included. hi must not be lo - 1, since the modulus would then be 0.
        auto coord = [&](long long lo, long long hi) { return lo + (long long)(rng() % uint64_t(hi - lo + 1)); };
        const long long x0 = coord(-kFar, kFar - 4 * scale), y0 = coord(-kFar, kFar - 4 * scale);
        const long long w = 1 + coord(0, 3 * scale - 1), h = 1 + coord(0, 3 * scale - 1);
        std::vector<IPt> pts;
        const int kind = iter % 3;
        if (kind == 0) {
            pts = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
        } else if (kind == 1) {
            // The inner corner is drawn before the size check, so max keeps the range valid when w
            // or h is 1. For sizes from 2 up it falls strictly inside the box, for example x0 + 1
            // to x0 + w - 1.
            const long long cx = x0 + 1 + coord(0, std::max(0LL, w - 2)), cy = y0 + 1 + coord(0, std::max(0LL, h - 2));
            if (w < 2 || h < 2) continue;
            pts = {{x0, y0}, {x0 + w, y0}, {x0 + w, cy}, {cx, cy}, {cx, y0 + h}, {x0, y0 + h}};
        } else {
            // A convex hexagon inside the box, with a straight vertex.
            if (w < 4 || h < 4) continue;
            // With w = h = 8 at the origin this is (2,0), (4,0), (8,2), (8,8), (0,8), (0,2). The
            // bottom's ends are not box corners, so the extremes of neighbouring sides differ
            // there. Sizes below 4 would let quarters fall to 0; at scale 1 sides reach only 3, so
            // no hexagon is built at that scale.
            pts = {{x0 + w / 4, y0},  {x0 + w / 2, y0},         {x0 + w, y0 + h / 4}, {x0 + w, y0 + h},
                   {x0, y0 + h},      {x0, y0 + h / 4}};
        }
        // The periods 3, 4 and 5 share no factor, so 60 iterations pair each shape with each scale
        // and both directions.
        if (iter % 5 == 0) std::reverse(pts.begin(), pts.end());
        NarrowMap m({Outline(pts)});
        TContourNode* r = m.Region({0});
        ASSERT_NE(r, nullptr) << iter;
        mpq_class twice = Shoelace(pts);
        // A reversed outline sums negative, while the region's area is positive whichever way the
        // outline was drawn.
        if (twice < 0) twice = -twice;
        long double sum = 0, perimeter = 0;
        for (size_t i = 0; i < pts.size(); ++i) {
            const IPt& s = pts[i];
            const IPt& e = pts[(i + 1) % pts.size()];
            sum += (long double)s.x * e.y - (long double)e.x * s.y;
            perimeter += std::hypot((long double)(e.x - s.x), (long double)(e.y - s.y));
        }
        sum = std::fabs(sum) / 2;
        const long double area = GetArea(r);
        const long double exact = (long double)mpq_class(twice / 2).get_d();
        // Shoelace terms grow with the distance from the origin and then cancel, so the allowance
        // scales with position times size, not with the area. The added 1e-9 keeps a floor under
        // it for small shapes near the origin.
        const long double tol = 1e-9L * ((long double)std::fabs(x0) + w + std::fabs(y0) + h) *
                                    ((long double)w + h) + 1e-9L;
        EXPECT_NEAR(double(area), double(exact), double(tol)) << iter;
        EXPECT_NEAR(double(area), double(sum), double(tol)) << iter;
        // Doubled areas of integer outlines are integers, so this comparison needs no tolerance.
        EXPECT_TRUE(gmtest::RegionArea2(*m.map, r) == twice) << iter;
        EXPECT_NEAR(double(GetPerimeter(r)), double(perimeter), double(1e-12L * perimeter + 1e-9L)) << iter;
        // Convexity: no right turn among the outline's vertices, exactly.
        bool convex = true;
        // Multiplying by the outline's direction lets one sign test serve reversed outlines too.
        const mpq_class orient = Shoelace(pts) > 0 ? 1 : -1;
        for (size_t i = 0; i < pts.size(); ++i) {
            const IPt& a = pts[i];
            const IPt& b = pts[(i + 1) % pts.size()];
            const IPt& c = pts[(i + 2) % pts.size()];
            const mpq_class cross = (Q(b.x) - Q(a.x)) * (Q(c.y) - Q(b.y)) - (Q(b.y) - Q(a.y)) * (Q(c.x) - Q(b.x));
            // Strictly less than zero: a straight vertex gives 0 and leaves the shape convex.
            if (cross * orient < 0) convex = false;
        }
        EXPECT_EQ(IsConvex(r), convex) << iter;
        TExtremes e;
        ASSERT_EQ(GetExtremes(r, e), convex) << iter;
        // The L shapes end here, as their inner corner is always reflex.
        if (!convex) continue;
        long long top = LLONG_MIN, bottom = LLONG_MAX, left = LLONG_MAX, right = LLONG_MIN;
        for (const IPt& p : pts) {
            top = std::max(top, p.y);
            bottom = std::min(bottom, p.y);
            left = std::min(left, p.x);
            right = std::max(right, p.x);
        }
        long long want[8][2];
        // Among the vertices lying on the line y = v (or x = v when onY is false), takes the one
        // with the largest or smallest other coordinate. For the hexagon (2,0), (4,0), (8,2),
        // (8,8), (0,8), (0,2), the bottom right is (4, 0) and the right bottom (8, 2).
        auto pick = [&](int i, bool onY, long long v, bool wantMax) {
            long long best = wantMax ? LLONG_MIN : LLONG_MAX;
            for (const IPt& p : pts) {
                if ((onY ? p.y : p.x) != v) continue;
                const long long o = onY ? p.x : p.y;
                best = wantMax ? std::max(best, o) : std::min(best, o);
            }
            want[i][0] = onY ? best : v;
            want[i][1] = onY ? v : best;
        };
        pick(TExtremes::kTopRight, true, top, true);
        pick(TExtremes::kTopLeft, true, top, false);
        pick(TExtremes::kLeftTop, false, left, true);
        pick(TExtremes::kLeftBottom, false, left, false);
        pick(TExtremes::kBottomLeft, true, bottom, false);
        pick(TExtremes::kBottomRight, true, bottom, true);
        pick(TExtremes::kRightBottom, false, right, false);
        pick(TExtremes::kRightTop, false, right, true);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(RoundX(e.point[i]), want[i][0]) << iter << " extreme " << i;
            EXPECT_EQ(RoundY(e.point[i]), want[i][1]) << iter << " extreme " << i;
        }
    }
}

}  // namespace

namespace {

// Seeded: the floating distance of exact points with small terms (one
// limb) and with long terms is the one the ratios of big integers give.
TEST(GMRegionMeasure, FloatDistanceOfExactPointsIsTheBigRatios) {
    std::mt19937_64 random(2701);
    for (int32_t i = 0; i < 3000; ++i) {
        auto term = [&](int32_t bits) {
            // A signed value from -2^(bits-1) to 2^(bits-1) - 1; one bit gives -1 or 0. bits must
            // be at least 1, as a shift by 64 is undefined.
            const ADT::TBigInt v{ADT::TBigInt::Value(int64_t(random() >> (64 - bits)) - (int64_t(1) << (bits - 1)))};
            // One round in seven multiplies by 2^40, carrying terms of 40 and 50 bits past one
            // 64-bit word.
            return i % 7 == 3 ? v * ADT::TBigInt{ADT::TBigInt::Value(int64_t(1) << 40)} : v;
        };
        ADT::TBigInt w = term(1 + int32_t(i % 40));
        // Narrow draws are often 0, which cannot be a denominator; negative ones are kept.
        if (w.IsZero()) w = ADT::TBigInt(1);
        // The order in which the arguments are drawn is up to the compiler, which does no harm
        // because the expected value is computed from the finished points. The denominator 3 gives
        // q ratios that mostly have no exact double.
        const ADT::TRatPoint p(term(40), term(50), w), q(term(33), term(20), ADT::TBigInt(3));
        const TPointRef rp{nullptr, &p}, rq{nullptr, &q};
        const double px = ADT::TBigInt::RatioToDouble(p.X(), p.W()), py = ADT::TBigInt::RatioToDouble(p.Y(), p.W());
        const double qx = ADT::TBigInt::RatioToDouble(q.X(), q.W()), qy = ADT::TBigInt::RatioToDouble(q.Y(), q.W());
        // Each coordinate is rounded to a double before the subtraction, and the difference is
        // rounded again. The check below is for equality, so a change to the order of these
        // roundings in FloatDistance can break it even if the result is more accurate.
        const long double expected =
            ADT::VectorLength(double((long double)qx - (long double)px), double((long double)qy - (long double)py));
        EXPECT_EQ(FloatDistance(rp, rq), expected) << i;
    }
}

}  // namespace
