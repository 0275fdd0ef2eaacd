// The narrow-neck cut: no cut in a convex region, the width limit taken
// at exactly w^2 + 0.01, vertices rather than end feet as hits, the arc
// test by mode, cuts from a hole to the outer boundary, and seeded maps
// (L shapes, rings, necks between squares) whose nearest points from every
// concave corner and whose chords between vertices are checked against an
// exact clipping of every input edge to the corner's wedge and an exact
// polygon test.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "GMNarrowSupport.h"
#include "TNeckCut.h"
#include "TPointMeasure.h"

namespace {

using namespace GeoMapper;
using gmtest::Box;
using gmtest::IPt;
using gmtest::NarrowMap;
using gmtest::Outline;
using gmtest::Polygon;
using gmtest::Q;

// Two squares joined by a corridor 3 high and 5 long; the right square's
// side is given.
Polygon Dumbbell(long long right) {
    return Outline({{0, 0}, {10, 0}, {10, 4}, {15, 4}, {15, 0}, {15 + right, 0}, {15 + right, right},
                    {15, right}, {15, 7}, {10, 7}, {10, 10}, {0, 10}});
}

const ADT::TDynArray<ADT::TRatSegment> kNone;

TEST(TNeckCut, ConvexRegionHasNoCut) {
    NarrowMap m({Box(0, 0, 3, 40)});
    TNeckCut cut;
    for (int mode = 0; mode < 3; ++mode) EXPECT_FALSE(FindNeckCut(m.Region({0}), 10, mode, kNone, cut));
}

TEST(TNeckCut, WidthsAreTakenUpToExactlySquarePlusAHundredth) {
    NarrowMap m({Dumbbell(10)});
    TContourNode* r = m.Region({0});
    // The widest w whose square plus 0.01 is exactly 9 in double.
    double w = std::sqrt(8.99);
    for (int i = 0; i < 64 && w * w + 0.01 != 9.0; ++i) w = std::nextafter(w, w * w + 0.01 < 9.0 ? 4.0 : 0.0);
    ASSERT_EQ(w * w + 0.01, 9.0);
    while (std::nextafter(w, 4.0) * std::nextafter(w, 4.0) + 0.01 == 9.0) w = std::nextafter(w, 4.0);
    double below = w;
    while (below * below + 0.01 >= 9.0) below = std::nextafter(below, 0.0);
    TNeckCut cut;
    ASSERT_TRUE(FindNeckCut(r, w, 1, kNone, cut));
    EXPECT_EQ(cut.hitIsNew, 0) << "the foot at the segment's end is its vertex";
    TPointRef a, b;
    ASSERT_TRUE(cut.start.FirstPoint(a));
    ASSERT_TRUE(cut.hit.FirstPoint(b));
    EXPECT_EQ(SquaredDistance(a, b).ToDouble(), 9.0);
    EXPECT_FALSE(FindNeckCut(r, below, 1, kNone, cut)) << "nothing farther than w^2 + 0.01";
    // The corner still finds that point as its nearest.
    TSegmentCursor before;
    TPointRef m0, m1;
    ASSERT_TRUE(cut.start.PreviousSegment(before, m0, m1));
    ADT::TBigInt ix, iy, ox, oy;
    ASSERT_TRUE(before.Direction(ix, iy));
    ASSERT_TRUE(cut.start.Direction(ox, oy));
    TSegmentCursor hit;
    uint8_t isNew = 0;
    ADT::TRatPoint point;
    double squared = 0;
    ASSERT_TRUE(NearestPointFromCorner(r, a, ix, iy, ox, oy, 4, ADT::TRational(ADT::TBigInt(10), ADT::TBigInt(1)), 1,
                                       kNone, hit, isNew, point, squared));
    EXPECT_EQ(squared, 9.0);
}

TEST(TNeckCut, ModeOneAcceptsEveryCutModeTwoNotTheOneSidedShortArc) {
    NarrowMap small({Dumbbell(10)});
    NarrowMap big({Dumbbell(100)});
    TNeckCut cut;
    for (int mode = 0; mode < 3; ++mode) EXPECT_TRUE(FindNeckCut(small.Region({0}), 3.2, mode, kNone, cut)) << mode;
    EXPECT_TRUE(FindNeckCut(big.Region({0}), 3.2, 1, kNone, cut));
    EXPECT_FALSE(FindNeckCut(big.Region({0}), 3.2, 2, kNone, cut));
    EXPECT_FALSE(FindNeckCut(big.Region({0}), 3.2, 0, kNone, cut));
    // The arcs of the accepted cut in the small one: both below 20 chords.
    ASSERT_TRUE(FindNeckCut(small.Region({0}), 3.2, 2, kNone, cut));
    TPointRef a, b;
    ASSERT_TRUE(cut.start.FirstPoint(a));
    ASSERT_TRUE(cut.hit.FirstPoint(b));
    double ab = 0, ba = 0;
    ASSERT_TRUE(BoundaryArcs(small.Region({0}), a, b, ab, ba));
    EXPECT_NEAR(ab + ba, double(Perimeter(small.Region({0}))), 1e-9);
    EXPECT_LT(ab, 60);
    EXPECT_LT(ba, 60);
    EXPECT_TRUE(ArcTest(small.Region({0}), a, b, 9, 2));
    EXPECT_TRUE(ArcTest(small.Region({0}), a, b, 9, 1));
    EXPECT_TRUE(ArcTest(small.Region({0}), a, b, 1, 1));
    // A chord between the two arcs' twentieths: exactly one arc is short.
    ASSERT_NE(ab, ba);
    EXPECT_FALSE(ArcTest(small.Region({0}), a, b, (ab * ab + ba * ba) / 800, 2));
    EXPECT_TRUE(ArcTest(small.Region({0}), a, b, (ab * ab + ba * ba) / 800, 1));
    EXPECT_TRUE(ChordInside(small.Region({0}), AsRatPoint(a), AsRatPoint(b)));
    double same = 0, none = 1;
    ASSERT_TRUE(BoundaryArcs(small.Region({0}), a, a, same, none));
    EXPECT_EQ(none, 0);
}

TEST(TNeckCut, AHoleToOuterCutNeedsNoArcTest) {
    Polygon ring = Box(0, 0, 300, 300);
    ring.contours.push_back({{20, 3}, {20, 280}, {280, 280}, {280, 3}});
    NarrowMap m({ring});
    TContourNode* r = m.Region({0});
    TNeckCut cut;
    ASSERT_TRUE(FindNeckCut(r, 3.5, 2, kNone, cut));
    EXPECT_NE(cut.start.chain->side[cut.start.d].contour, cut.hit.chain->side[cut.hit.d].contour);
    EXPECT_TRUE(cut.hitIsNew) << "a foot on the outer bottom edge";
    TPointRef a;
    ASSERT_TRUE(cut.start.FirstPoint(a));
    EXPECT_EQ(SquaredDistance(a, [&] {
                  TPointRef h;
                  h.exact = &cut.hitPoint;
                  return h;
              }())
                  .ToDouble(),
              9.0);
    // The same place without the hole's other contour being closer is
    // refused by the arc test when both ends are on one contour.
    EXPECT_TRUE(ChordInside(r, AsRatPoint(a), cut.hitPoint));
}

// The exact squared distance from P to the part of segment A-B inside the
// wedge {left of u1 through P} and {left of u2 through P}; false when the
// part is empty.
bool WedgeDistance(const mpq_class& px, const mpq_class& py, const mpq_class& u1x, const mpq_class& u1y,
                   const mpq_class& u2x, const mpq_class& u2y, const IPt& a, const IPt& b, mpq_class& out) {
    mpq_class t0 = 0, t1 = 1;
    const mpq_class ax = Q(a.x), ay = Q(a.y), dx = Q(b.x) - ax, dy = Q(b.y) - ay;
    for (int k = 0; k < 2; ++k) {
        const mpq_class& ux = k ? u2x : u1x;
        const mpq_class& uy = k ? u2y : u1y;
        // cross(u, X - P) >= 0 along X = A + t D.
        const mpq_class c0 = ux * (ay - py) - uy * (ax - px), c1 = ux * dy - uy * dx;
        if (c1 == 0) {
            if (c0 < 0) return false;
            continue;
        }
        const mpq_class t = -c0 / c1;
        if (c1 > 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
    const mpq_class len = dx * dx + dy * dy;
    mpq_class t = len == 0 ? mpq_class(0) : ((px - ax) * dx + (py - ay) * dy) / len;
    if (t < t0) t = t0;
    if (t > t1) t = t1;
    const mpq_class ex = ax + t * dx - px, ey = ay + t * dy - py;
    out = ex * ex + ey * ey;
    return true;
}

// Whether P lies strictly inside the contours (parity), exactly.
bool Inside(const std::vector<std::vector<IPt>>& contours, const mpq_class& px, const mpq_class& py) {
    bool in = false;
    for (const auto& c : contours)
        for (size_t i = 0; i < c.size(); ++i) {
            const IPt& a = c[i];
            const IPt& b = c[(i + 1) % c.size()];
            if ((Q(a.y) > py) == (Q(b.y) > py)) continue;
            const mpq_class x = Q(a.x) + (py - Q(a.y)) * (Q(b.x) - Q(a.x)) / (Q(b.y) - Q(a.y));
            if (x > px) in = !in;
        }
    return in;
}

// The chord A-B meets no edge but at A and B, and its midpoint is inside.
bool ChordOracle(const std::vector<std::vector<IPt>>& contours, const IPt& a, const IPt& b) {
    const mpq_class ax = Q(a.x), ay = Q(a.y), dx = Q(b.x) - ax, dy = Q(b.y) - ay;
    for (const auto& c : contours)
        for (size_t i = 0; i < c.size(); ++i) {
            const IPt& p = c[i];
            const IPt& q = c[(i + 1) % c.size()];
            const mpq_class px = Q(p.x), py = Q(p.y), ex = Q(q.x) - px, ey = Q(q.y) - py;
            const mpq_class den = dx * ey - dy * ex;
            if (den == 0) {
                // Parallel: collinear overlap of more than a point fails.
                if ((px - ax) * dy - (py - ay) * dx != 0) continue;
                const mpq_class len = dx * dx + dy * dy;
                mpq_class s0 = ((px - ax) * dx + (py - ay) * dy) / len;
                mpq_class s1 = ((Q(q.x) - ax) * dx + (Q(q.y) - ay) * dy) / len;
                if (s0 > s1) std::swap(s0, s1);
                const mpq_class lo = std::max(s0, mpq_class(0)), hi = std::min(s1, mpq_class(1));
                if (lo < hi) return false;
                if (lo == hi && lo != 0 && lo != 1) return false;
                continue;
            }
            const mpq_class s = ((px - ax) * ey - (py - ay) * ex) / den;
            const mpq_class t = ((px - ax) * dy - (py - ay) * dx) / den;
            if (s < 0 || s > 1 || t < 0 || t > 1) continue;
            if (s != 0 && s != 1) return false;
        }
    return Inside(contours, ax + dx / 2, ay + dy / 2);
}

TEST(TNeckCut, SeededCornersAndChordsAgainstExactClippingAndPolygonTests) {
    std::mt19937_64 rng(269206);
    const long long kFar = (1LL << 29) - 2;
    int corners = 0, hits = 0, chords = 0, inside = 0;
    for (int iter = 0; iter < 1000; ++iter) {
        const long long unit = iter % 3 == 0 ? 1 : (iter % 3 == 1 ? 97 : 1 << 18);
        auto r = [&](long long lo, long long hi) { return lo + (long long)(rng() % uint64_t(hi - lo + 1)); };
        const long long ox = r(-kFar / 2, kFar / 2), oy = r(-kFar / 2, kFar / 2);
        std::vector<std::vector<IPt>> contours;
        const int kind = iter % 3;
        const long long a = r(2, 12) * unit, b = r(2, 12) * unit, c = r(1, 6) * unit, d = r(1, 6) * unit;
        if (kind == 0) {
            // An L.
            contours.push_back({{ox, oy}, {ox + a + c, oy}, {ox + a + c, oy + d}, {ox + c, oy + d},
                                {ox + c, oy + b + d}, {ox, oy + b + d}});
        } else if (kind == 1) {
            // A ring whose hole sits off the centre.
            contours.push_back({{ox, oy}, {ox + a + 2 * c, oy}, {ox + a + 2 * c, oy + b + 2 * d}, {ox, oy + b + 2 * d}});
            const long long hx = ox + c, hy = oy + d / 2 + 1;
            contours.push_back({{hx, hy}, {hx, hy + b}, {hx + a, hy + b}, {hx + a, hy}});
        } else {
            // Two boxes joined by a neck.
            contours.push_back({{ox, oy}, {ox + a, oy}, {ox + a, oy + c}, {ox + a + d, oy + c}, {ox + a + d, oy},
                                {ox + 2 * a + d, oy}, {ox + 2 * a + d, oy + b + 2 * c}, {ox + a + d, oy + b + 2 * c},
                                {ox + a + d, oy + 2 * c}, {ox + a, oy + 2 * c}, {ox + a, oy + b + 2 * c},
                                {ox, oy + b + 2 * c}});
        }
        Polygon poly;
        poly.contours = contours;
        NarrowMap m({poly});
        TContourNode* region = m.Region({0});
        ASSERT_NE(region, nullptr) << iter;
        const double w = double(r(1, 4 * unit)) + 0.25;
        const int64_t h = int64_t(std::floor(w)) + 2;
        const double limitD = std::ceil(w * w) + 1;
        const ADT::TRational limit(ADT::TBigInt(int32_t(int64_t(limitD) >> 30), 1 << 30) +
                                       ADT::TBigInt(int32_t(int64_t(limitD) & ((1 << 30) - 1))),
                                   ADT::TBigInt(1));
        const int mode = int(iter % 2);
        TRegionSegmentWalker walker(region, false);
        TPointRef p, n;
        TSegmentCursor s;
        while (walker.Next(p, n, s)) {
            TSegmentCursor before;
            TPointRef m0, m1;
            ASSERT_TRUE(s.PreviousSegment(before, m0, m1));
            if (Turn(m0, p, p, n) >= 0) continue;
            ++corners;
            ADT::TBigInt ix, iy, ox2, oy2;
            ASSERT_TRUE(before.Direction(ix, iy));
            ASSERT_TRUE(s.Direction(ox2, oy2));
            TSegmentCursor hit;
            uint8_t isNew = 0;
            ADT::TRatPoint point;
            double squared = 0;
            const bool found = NearestPointFromCorner(region, p, ix, iy, ox2, oy2, h, limit, mode, kNone, hit, isNew,
                                                      point, squared);
            mpq_class px, py;
            gmtest::PointOf(p, px, py);
            const mpq_class u1x = gmtest::ToMpq(iy), u1y = -gmtest::ToMpq(ix);
            const mpq_class u2x = -gmtest::ToMpq(oy2), u2y = gmtest::ToMpq(ox2);
            bool any = false;
            mpq_class best;
            for (const auto& c2 : contours)
                for (size_t i = 0; i < c2.size(); ++i) {
                    const IPt& e0 = c2[i];
                    const IPt& e1 = c2[(i + 1) % c2.size()];
                    if ((Q(e0.x) == px && Q(e0.y) == py) || (Q(e1.x) == px && Q(e1.y) == py)) continue;
                    mpq_class d2;
                    if (!WedgeDistance(px, py, u1x, u1y, u2x, u2y, e0, e1, d2)) continue;
                    if (d2 >= mpq_class(mpz_class(std::to_string((long long)limitD)))) continue;
                    if (!any || d2 < best) best = d2;
                    any = true;
                }
            ASSERT_EQ(found, any) << iter;
            if (!found) continue;
            ++hits;
            EXPECT_NEAR(squared, best.get_d(), 1e-15 * best.get_d()) << iter;
        }
        // Chords between vertices that are not neighbours.
        std::vector<IPt> all;
        for (const auto& c2 : contours) all.insert(all.end(), c2.begin(), c2.end());
        for (int k = 0; k < 12; ++k) {
            const size_t i = size_t(rng() % all.size()), j = size_t(rng() % all.size());
            if (i == j) continue;
            bool neighbours = false;
            size_t base = 0;
            for (const auto& c2 : contours) {
                if (i >= base && i < base + c2.size() && j >= base && j < base + c2.size()) {
                    const size_t di = (i - base), dj = (j - base);
                    neighbours = (di + 1) % c2.size() == dj || (dj + 1) % c2.size() == di;
                }
                base += c2.size();
            }
            if (neighbours) continue;
            const ADT::TRatPoint pa(ADT::TIntPoint{int32_t(all[i].x), int32_t(all[i].y)});
            const ADT::TRatPoint pb(ADT::TIntPoint{int32_t(all[j].x), int32_t(all[j].y)});
            const bool want = ChordOracle(contours, all[i], all[j]);
            ++chords;
            inside += want;
            EXPECT_EQ(ChordInside(region, pa, pb), want) << iter << " chord " << i << "-" << j;
        }
    }
    EXPECT_GT(hits, 300);
    EXPECT_GT(inside, 300);
    EXPECT_GT(chords - inside, 300);
    (void)corners;
}

}  // namespace
