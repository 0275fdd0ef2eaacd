// The circle solvers: incircle and circumcircle in both orientations, the
// lower radius bound, and every primitive on seeded random configurations,
// checked by the circle's own conditions (tangency, centre on each ray,
// through each point, top at the height) and by exact signs from CGAL's
// exact kernel and its exact numbers with square roots.
#include <CGAL/CORE_Expr.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "RQVCircleSolvers.h"

namespace RQVCircleSolversTest {

using ADT::TDoublePoint;
using ADT::TIntPoint;
using RQV::TRow;
using K = CGAL::Exact_predicates_exact_constructions_kernel;
using Expr = CORE::Expr;

RQV::TIntSegment Seg(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return RQV::TIntSegment::FromPoints(TIntPoint{x0, y0}, TIntPoint{x1, y1});
}

TEST(RQVCircleSolversTest, IncircleOfACounterClockwiseTriangleOnly) {
    double r = -7;
    TDoublePoint c{-7, -7};
    ASSERT_TRUE(RQV::ThreeLines(Seg(0, 0, 10, 0), Seg(10, 0, 0, 10), Seg(0, 10, 0, 0), 2, -1, r, c));
    double expected = 10 - 5 * std::sqrt(2.0);
    EXPECT_NEAR(r, expected, 1e-12);
    EXPECT_NEAR(c.x, expected, 1e-12);
    EXPECT_NEAR(c.y, expected, 1e-12);
    r = -7;
    c = TDoublePoint{-7, -7};
    EXPECT_FALSE(RQV::ThreeLines(Seg(0, 0, 0, 10), Seg(0, 10, 10, 0), Seg(10, 0, 0, 0), 2, -1, r, c));
    EXPECT_EQ(r, -7);
    EXPECT_EQ(c.x, -7);
    EXPECT_EQ(c.y, -7);
}

TEST(RQVCircleSolversTest, CircumcircleCounterClockwiseOnly) {
    double r = -7;
    TDoublePoint c{-7, -7};
    ASSERT_TRUE(RQV::ThreePoints(TIntPoint{0, 0}, TIntPoint{10, 0}, TIntPoint{0, 10}, 2, -1, r, c));
    EXPECT_NEAR(c.x, 5, 1e-12);
    EXPECT_NEAR(c.y, 5, 1e-12);
    EXPECT_NEAR(r, std::sqrt(50.0), 1e-12);
    r = -7;
    c = TDoublePoint{-7, -7};
    EXPECT_FALSE(RQV::ThreePoints(TIntPoint{0, 0}, TIntPoint{0, 10}, TIntPoint{10, 0}, 2, -1, r, c));
    EXPECT_EQ(r, -7);
    EXPECT_EQ(c.x, -7);
    // The upper bound.
    EXPECT_FALSE(RQV::ThreePoints(TIntPoint{0, 0}, TIntPoint{10, 0}, TIntPoint{0, 10}, 2, 7, r, c));
    EXPECT_TRUE(RQV::ThreePoints(TIntPoint{0, 0}, TIntPoint{10, 0}, TIntPoint{0, 10}, 2, 7.1, r, c));
}

TEST(RQVCircleSolversTest, RadiusOfExactlyMinusSlackIsAccepted) {
    // Y + r = -2, X = 0, Y = 0: r = -2.
    TRow rows[3];
    rows[0] = RQV::HeightRow(-2);
    rows[1].a = 1;
    rows[2].b = 1;
    double r = 0;
    TDoublePoint c{9, 9};
    EXPECT_TRUE(RQV::SolveRows(rows, 2, -1, r, c));
    EXPECT_EQ(r, -2);
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
    r = 0;
    EXPECT_FALSE(RQV::SolveRows(rows, std::nextafter(2.0, 0.0), -1, r, c));
    EXPECT_EQ(r, 0);
    // Through a point: the top at -4 over x = 0 through the origin, r = -2.
    EXPECT_TRUE(RQV::TopPointPoint(TIntPoint{0, -4}, TIntPoint{0, 0}, 2, -1, r, c));
    EXPECT_NEAR(r, -2, 1e-12);
    r = 0;
    EXPECT_FALSE(RQV::TopPointPoint(TIntPoint{0, -4}, TIntPoint{0, 0}, 1.999, -1, r, c));
    EXPECT_EQ(r, 0);
}

TEST(RQVCircleSolversTest, LineCircleGivesTheFurtherPointSecond) {
    TDoublePoint a, b;
    ASSERT_TRUE(RQV::LineCircle(TDoublePoint{-10, 0}, TDoublePoint{1, 0}, TDoublePoint{0, 0}, 5, false, a, b));
    EXPECT_NEAR(a.x, -5, 1e-12);
    EXPECT_NEAR(b.x, 5, 1e-12);
    TDoublePoint x{1, 1}, y{1, 1};
    EXPECT_FALSE(RQV::LineCircle(TDoublePoint{0, 9}, TDoublePoint{1, 0}, TDoublePoint{0, 0}, 5, false, x, y));
    EXPECT_EQ(x.x, 1);
    ASSERT_TRUE(RQV::LineCircle(TDoublePoint{0, 9}, TDoublePoint{1, 0}, TDoublePoint{0, 0}, 5, true, x, y));
    EXPECT_NEAR(x.x, 0, 1e-12);
    EXPECT_NEAR(x.y, 9, 1e-12);
}

// ---------------------------------------------------------------------------
// The oracle.

struct TSites {
    RQV::TIntSegment l[3];
    TIntPoint p[3];
    double h = 0;
};

struct TConfigRng {
    std::mt19937_64 rng;
    explicit TConfigRng(uint64_t seed) : rng(seed) {}
    int32_t Coord() {
        std::uniform_int_distribution<int32_t> small(-1000, 1000), wide(-1000000, 1000000), pick(0, 9);
        return pick(rng) == 0 ? wide(rng) : small(rng);
    }
    RQV::TIntSegment Segment() {
        for (;;) {
            int32_t x0 = Coord(), y0 = Coord(), x1 = Coord(), y1 = Coord();
            if (x0 != x1 || y0 != y1) return Seg(x0, y0, x1, y1);
        }
    }
    TSites Sites() {
        TSites s;
        for (auto& l : s.l) l = Segment();
        for (auto& p : s.p) p = TIntPoint{Coord(), Coord()};
        s.h = Coord();
        return s;
    }
};

K::Point_2 CP(const TIntPoint& p) { return K::Point_2(p.x, p.y); }
K::Point_2 CP(int64_t x, int64_t y) { return K::Point_2(double(x), double(y)); }
// Strictly right of the segment's line, exactly.
bool RightOf(const RQV::TIntSegment& s, const TIntPoint& p) {
    return CGAL::orientation(CP(s.x, s.y), CP(s.EndX(), s.EndY()), CP(p)) == CGAL::RIGHT_TURN;
}

// The exact determinant of three rows whose c is an exact length, 1 or 0.
struct TExactRow {
    Expr a, b, c;
};
TExactRow Tangent(const RQV::TIntSegment& s) {
    return {Expr(double(s.dy)), Expr(-double(s.dx)), CORE::sqrt(Expr(double(s.dx)) * s.dx + Expr(double(s.dy)) * s.dy)};
}
TExactRow Ray(const RQV::TIntSegment& s) { return {Expr(double(s.dy)), Expr(-double(s.dx)), Expr(0)}; }
TExactRow Height() { return {Expr(0), Expr(1), Expr(1)}; }
TExactRow Vertical() { return {Expr(-1), Expr(0), Expr(0)}; }
Expr Det(const TExactRow& r1, const TExactRow& r2, const TExactRow& r3) {
    Expr m1 = r2.a * r3.b - r3.a * r2.b;
    Expr m2 = r1.a * r3.b - r3.a * r1.b;
    Expr m3 = r1.a * r2.b - r2.a * r1.b;
    return m1 * r1.c - m2 * r2.c + m3 * r3.c;
}

// Rows with their right-hand side, exact, for the through-point solver's
// quadratic: whether a circle through the point exists at all.
struct TExactRowK {
    Expr a, b, c, k;
};
TExactRowK TangentK(const RQV::TIntSegment& s) {
    TExactRow r = Tangent(s);
    return {r.a, r.b, r.c, Expr(double(s.dy)) * s.x - Expr(double(s.dx)) * s.y};
}
TExactRowK RayK(const RQV::TIntSegment& s) {
    return {Expr(double(s.dy)), Expr(-double(s.dx)), Expr(0), Expr(double(s.dy)) * s.x - Expr(double(s.dx)) * s.y};
}
TExactRowK HeightK(double h) { return {Expr(0), Expr(1), Expr(1), Expr(h)}; }
TExactRowK VerticalK(double x) { return {Expr(-1), Expr(0), Expr(0), Expr(-x)}; }
TExactRowK BisectorK(const TIntPoint& p, const TIntPoint& q) {
    Expr k = (Expr(double(q.x)) * q.x - Expr(double(p.x)) * p.x + Expr(double(q.y)) * q.y - Expr(double(p.y)) * p.y) / 2;
    return {Expr(double(q.x) - p.x), Expr(double(q.y) - p.y), Expr(0), k};
}
// +1 when the circle of the two rows through P exists (a real root), 2
// when it is nearly a double root, -1 when it does not, 0 for the parallel
// and linear cases.
// The last rows' condition: |row 1| |row 2| / |D|, how much the centre
// amplifies an error of the rows.
double gCondition = 1;
// Whether the rows are the nearly opposite ones (e < 0, |D| < 0.01 |e|)
// whose centre the solver takes again from one row's line and the circle.
bool gRetaken = false;
int Exists(const TExactRowK& r1, const TExactRowK& r2, const TIntPoint& p) {
    Expr D = r1.a * r2.b - r2.a * r1.b;
    Expr e = r1.a * r2.a + r1.b * r2.b;
    gRetaken = e < Expr(0) && abs(D) < Expr(0.01) * abs(e);
    gCondition = 1;
    if (D == Expr(0)) return 0;
    gCondition = std::max(1.0, std::hypot(r1.a.doubleValue(), r1.b.doubleValue()) *
                                   std::hypot(r2.a.doubleValue(), r2.b.doubleValue()) / std::fabs(D.doubleValue()));
    Expr alpha = r2.c * r1.b - r2.b * r1.c, beta = r1.c * r2.a - r2.c * r1.a;
    Expr gamma = r1.b * r2.k - r2.b * r1.k, delta = r2.a * r1.k - r1.a * r2.k;
    Expr F = gamma + D * p.x, G = delta + D * p.y;
    Expr A = alpha * alpha + beta * beta - D * D;
    if (A == Expr(0)) return 0;
    Expr B = -2 * (alpha * F + beta * G), C = F * F + G * G;
    Expr disc = B * B - 4 * A * C;
    if (disc < Expr(0)) return -1;
    // Near a double root the root moves with the square root of an error
    // of the discriminant: 1e-8 of B^2 lets it move by 1e-4 of itself.
    if (disc <= Expr(1e-8) * B * B) return 2;
    return 1;
}

// The circle's conditions, each within 1e-9 of the configuration's scale.
struct TChecker {
    double r;
    TDoublePoint c;
    double scale;
    std::string failed;

    void Near(double value, double expected, const char* what) {
        if (!(std::fabs(value - expected) <= 1e-9 * scale)) failed += std::string(what) + " ";
    }
    static long double Distance(const RQV::TIntSegment& s, const TDoublePoint& c) {
        return ((long double)s.dx * ((long double)c.y - s.y) - (long double)s.dy * ((long double)c.x - s.x)) / s.length;
    }
    void TangentTo(const RQV::TIntSegment& s) { Near(double(Distance(s, c)), r, "tangent"); }
    void OnRay(const RQV::TIntSegment& s) { Near(double(Distance(s, c)), 0, "ray"); }
    void Through(const TIntPoint& p) { Near(std::hypot(c.x - p.x, c.y - p.y), std::fabs(r), "point"); }
    void TopAt(double h) { Near(c.y + r, h, "height"); }
    void Vertical(double x) { Near(c.x, x, "vertical"); }
};

struct TPrimitive {
    const char* name;
    // Solves; true on success.
    std::function<bool(const TSites&, double&, TDoublePoint&)> solve;
    // The circle's conditions.
    std::function<void(const TSites&, TChecker&)> check;
    // -1: the table's condition fails exactly (no circle may be found);
    // +1: it holds and a circle must be found; 0: it holds and the solve
    // may still find none (a quadratic without a root in the bounds).
    std::function<int(const TSites&)> expected;
    // For the through-point solver: whether an exact circle exists (see
    // Exists); where none does, the solver's tolerance for a negative
    // discriminant may still accept a near miss, whose distance to the
    // point is then not checked.
    std::function<int(const TSites&)> exists = [](const TSites&) { return 1; };
};

constexpr double kS = 1e300;  // the lower bound out of the way

int DetSign(const Expr& det) {
    if (det > Expr(1e-6) * Expr(1.000001)) return 1;
    if (det <= Expr(0)) return -1;
    return 0;  // within the solver's threshold: either answer
}

std::vector<TPrimitive> Primitives() {
    using S = const TSites&;
    using D = TDoublePoint&;
    std::vector<TPrimitive> out;
    out.push_back({"three lines", [](S s, double& r, D c) { return RQV::ThreeLines(s.l[0], s.l[1], s.l[2], kS, -1, r, c); },
                   [](S s, TChecker& k) { k.TangentTo(s.l[0]); k.TangentTo(s.l[1]); k.TangentTo(s.l[2]); },
                   [](S s) { return DetSign(Det(Tangent(s.l[0]), Tangent(s.l[1]), Tangent(s.l[2]))); }});
    out.push_back({"one line, two rays",
                   [](S s, double& r, D c) { return RQV::OneLineTwoRays(s.l[0], s.l[1], s.l[2], kS, -1, r, c); },
                   [](S s, TChecker& k) { k.TangentTo(s.l[0]); k.OnRay(s.l[1]); k.OnRay(s.l[2]); },
                   [](S s) { return DetSign(Det(Tangent(s.l[0]), Ray(s.l[1]), Ray(s.l[2]))); }});
    out.push_back({"two lines, one ray",
                   [](S s, double& r, D c) { return RQV::TwoLinesOneRay(s.l[0], s.l[1], s.l[2], kS, -1, r, c); },
                   [](S s, TChecker& k) { k.TangentTo(s.l[0]); k.OnRay(s.l[1]); k.TangentTo(s.l[2]); },
                   [](S s) { return DetSign(Det(Tangent(s.l[0]), Ray(s.l[1]), Tangent(s.l[2]))); }});
    out.push_back({"line, ray, height",
                   [](S s, double& r, D c) { return RQV::LineRayHeight(s.l[0], s.l[1], s.h, kS, -1, r, c); },
                   [](S s, TChecker& k) { k.TangentTo(s.l[0]); k.OnRay(s.l[1]); k.TopAt(s.h); },
                   [](S s) { return DetSign(Det(Tangent(s.l[0]), Ray(s.l[1]), Height())); }});
    out.push_back({"two lines, height",
                   [](S s, double& r, D c) { return RQV::TwoLinesHeight(s.l[0], s.l[1], s.h, kS, -1, r, c); },
                   [](S s, TChecker& k) { k.TangentTo(s.l[0]); k.TangentTo(s.l[1]); k.TopAt(s.h); },
                   [](S s) { return DetSign(Det(Tangent(s.l[0]), Tangent(s.l[1]), Height())); }});
    out.push_back({"line, top point",
                   [](S s, double& r, D c) { return RQV::LineTopPoint(s.l[0], s.p[0], kS, -1, r, c); },
                   [](S s, TChecker& k) { k.TopAt(s.p[0].y); k.Vertical(s.p[0].x); k.TangentTo(s.l[0]); },
                   [](S s) { return DetSign(Det(Height(), Vertical(), Tangent(s.l[0]))); }});
    out.push_back({"point, ray, line",
                   [](S s, double& r, D c) { return RQV::PointRayLine(s.p[0], s.l[1], s.l[0], kS, -1, r, c); },
                   [](S s, TChecker& k) { k.Through(s.p[0]); k.OnRay(s.l[1]); k.TangentTo(s.l[0]); },
                   [](S s) { return RightOf(s.l[0], s.p[0]) ? -1 : 0; },
                   [](S s) { return Exists(RayK(s.l[1]), TangentK(s.l[0]), s.p[0]); }});
    out.push_back({"line, ray, point",
                   [](S s, double& r, D c) { return RQV::LineRayPoint(s.l[0], s.l[1], s.p[0], kS, -1, r, c); },
                   [](S s, TChecker& k) { k.Through(s.p[0]); k.OnRay(s.l[1]); k.TangentTo(s.l[0]); },
                   [](S s) { return RightOf(s.l[0], s.p[0]) ? -1 : 0; },
                   [](S s) { return Exists(TangentK(s.l[0]), RayK(s.l[1]), s.p[0]); }});
    out.push_back({"two lines, point",
                   [](S s, double& r, D c) { return RQV::TwoLinesPoint(s.l[0], s.l[1], s.p[0], kS, -1, r, c); },
                   [](S s, TChecker& k) { k.Through(s.p[0]); k.TangentTo(s.l[0]); k.TangentTo(s.l[1]); },
                   [](S s) { return RightOf(s.l[0], s.p[0]) || RightOf(s.l[1], s.p[0]) ? -1 : 0; },
                   [](S s) { return Exists(TangentK(s.l[0]), TangentK(s.l[1]), s.p[0]); }});
    out.push_back({"line, two points",
                   [](S s, double& r, D c) { return RQV::LineTwoPoints(s.l[0], s.p[0], s.p[1], kS, -1, r, c); },
                   [](S s, TChecker& k) { k.Through(s.p[0]); k.Through(s.p[1]); k.TangentTo(s.l[0]); },
                   [](S s) { return RightOf(s.l[0], s.p[0]) || RightOf(s.l[0], s.p[1]) ? -1 : 0; },
                   [](S s) { return Exists(BisectorK(s.p[0], s.p[1]), TangentK(s.l[0]), s.p[1]); }});
    out.push_back({"point, ray, height",
                   [](S s, double& r, D c) { return RQV::PointRayHeight(s.p[0], s.l[1], s.h, kS, -1, r, c); },
                   [](S s, TChecker& k) { k.Through(s.p[0]); k.OnRay(s.l[1]); k.TopAt(s.h); },
                   [](S) { return 0; },
                   [](S s) { return Exists(RayK(s.l[1]), HeightK(s.h), s.p[0]); }});
    out.push_back({"top point, point",
                   [](S s, double& r, D c) { return RQV::TopPointPoint(s.p[0], s.p[1], kS, -1, r, c); },
                   [](S s, TChecker& k) { k.TopAt(s.p[0].y); k.Vertical(s.p[0].x); k.Through(s.p[1]); },
                   [](S) { return 0; },
                   [](S s) { return Exists(HeightK(s.p[0].y), VerticalK(s.p[0].x), s.p[1]); }});
    out.push_back({"line, height, point",
                   [](S s, double& r, D c) { return RQV::LineHeightPoint(s.l[0], s.h, s.p[0], kS, -1, r, c); },
                   [](S s, TChecker& k) { k.TangentTo(s.l[0]); k.TopAt(s.h); k.Through(s.p[0]); },
                   [](S s) { return RightOf(s.l[0], s.p[0]) ? -1 : 0; },
                   [](S s) { return Exists(TangentK(s.l[0]), HeightK(s.h), s.p[0]); }});
    out.push_back({"height, line, point",
                   [](S s, double& r, D c) { return RQV::HeightLinePoint(s.h, s.l[0], s.p[0], kS, -1, r, c); },
                   [](S s, TChecker& k) { k.TangentTo(s.l[0]); k.TopAt(s.h); k.Through(s.p[0]); },
                   [](S s) { return RightOf(s.l[0], s.p[0]) ? -1 : 0; },
                   [](S s) { return Exists(HeightK(s.h), TangentK(s.l[0]), s.p[0]); }});
    out.push_back({"height, two points",
                   [](S s, double& r, D c) { return RQV::HeightTwoPoints(s.h, s.p[0], s.p[1], kS, -1, r, c); },
                   [](S s, TChecker& k) { k.Through(s.p[0]); k.Through(s.p[1]); k.TopAt(s.h); },
                   [](S) { return 0; },
                   [](S s) { return Exists(BisectorK(s.p[0], s.p[1]), HeightK(s.h), s.p[1]); }});
    out.push_back({"point, two rays",
                   [](S s, double& r, D c) { return RQV::PointTwoRays(s.p[0], s.l[1], s.l[2], kS, -1, r, c); },
                   [](S s, TChecker& k) { k.Through(s.p[0]); k.OnRay(s.l[1]); k.OnRay(s.l[2]); },
                   [](S s) {
                       K::Vector_2 d1(double(s.l[1].dx), double(s.l[1].dy)), d2(double(s.l[2].dx), double(s.l[2].dy));
                       return CGAL::orientation(d1, d2) == CGAL::LEFT_TURN ? 1 : -1;
                   }});
    out.push_back({"point, ray, point",
                   [](S s, double& r, D c) { return RQV::PointRayPoint(s.p[0], s.l[1], s.p[1], kS, -1, r, c); },
                   [](S s, TChecker& k) { k.Through(s.p[0]); k.Through(s.p[1]); k.OnRay(s.l[1]); },
                   [](S s) {
                       K::Vector_2 d(double(s.l[1].dx), double(s.l[1].dy));
                       return CGAL::is_positive(d * (CP(s.p[1]) - CP(s.p[0]))) ? 1 : -1;
                   }});
    out.push_back({"three points",
                   [](S s, double& r, D c) { return RQV::ThreePoints(s.p[0], s.p[1], s.p[2], kS, -1, r, c); },
                   [](S s, TChecker& k) { k.Through(s.p[0]); k.Through(s.p[1]); k.Through(s.p[2]); },
                   [](S s) { return CGAL::orientation(CP(s.p[0]), CP(s.p[1]), CP(s.p[2])) == CGAL::LEFT_TURN ? 1 : -1; }});
    return out;
}

double Scale(const TSites& s, double r, const TDoublePoint& c) {
    double m = std::max({1.0, std::fabs(r), std::fabs(c.x), std::fabs(c.y), std::fabs(s.h)});
    for (const auto& l : s.l) m = std::max({m, std::fabs(double(l.x)), std::fabs(double(l.y)), double(l.length)});
    for (const auto& p : s.p) m = std::max({m, std::fabs(double(p.x)), std::fabs(double(p.y))});
    return m;
}

TEST(RQVCircleSolversOracleTest, EveryPrimitiveOnRandomConfigurations) {
    const int kCount = 10000;
    for (const TPrimitive& prim : Primitives()) {
        SCOPED_TRACE(prim.name);
        TConfigRng rng(0x264 + std::hash<std::string>()(prim.name));
        int found = 0, wrongSuccess = 0, wrongGeometry = 0, wrote = 0, nearMisses = 0, retaken = 0;
        std::string example;
        for (int i = 0; i < kCount; ++i) {
            TSites sites = rng.Sites();
            double r = 12345;
            TDoublePoint c{54321, 54321};
            bool ok = prim.solve(sites, r, c);
            int expected = prim.expected(sites);
            if (!ok) {
                if (r != 12345 || c.x != 54321 || c.y != 54321) ++wrote;
                if (expected == 1) ++wrongSuccess;
                continue;
            }
            ++found;
            if (expected == -1) {
                ++wrongSuccess;
                continue;
            }
            gCondition = 1;
            gRetaken = false;
            int exists = prim.exists(sites);
            // Within 1e-9 of the scale, times the rows' condition.
            double doubleRoot = exists == 2 ? 1e5 : 1;
            TChecker k{r, c, Scale(sites, r, c) * gCondition * doubleRoot, ""};
            prim.check(sites, k);
            if (gRetaken) {
                // One row's line and the circle give the centre: the other
                // row holds only as well as the rows are apart.
                ++retaken;
                k.failed.clear();
            }
            if (exists < 0) {
                // A near miss: only the rows are checked.
                ++nearMisses;
                size_t at = k.failed.find("point ");
                while (at != std::string::npos) {
                    k.failed.erase(at, 6);
                    at = k.failed.find("point ");
                }
            }
            if (!k.failed.empty()) {
                ++wrongGeometry;
                if (example.empty()) {
                    example = k.failed + "r=" + std::to_string(r);
                    for (const auto& l : sites.l)
                        example += " line " + std::to_string(l.x) + "," + std::to_string(l.y) + "," +
                                   std::to_string(l.dx) + "," + std::to_string(l.dy);
                    for (const auto& p : sites.p) example += " point " + std::to_string(p.x) + "," + std::to_string(p.y);
                    example += " h " + std::to_string(sites.h);
                }
            }
        }
        EXPECT_EQ(wrote, 0);
        EXPECT_EQ(wrongSuccess, 0);
        EXPECT_EQ(wrongGeometry, 0) << example;
        EXPECT_GT(found, kCount / 20) << "found " << found;
        // The tolerance admits near misses only now and then.
        EXPECT_LT(nearMisses, found / 10) << nearMisses << " near misses";
        EXPECT_LT(retaken, found / 10) << retaken << " retaken centres";
    }
}

}  // namespace RQVCircleSolversTest

namespace RQVCircleSolversTest {

// Roots the plain formulas lose: a root beyond reach whose partner -C / B
// only approximates (2% off here), and rows of nearly one direction whose
// quadratic coefficient cancels.
TEST(RQVCircleSolversTest, ThroughPointRootsKeepTheirPrecision) {
    double r = 0;
    TDoublePoint c;
    ASSERT_TRUE(RQV::HeightTwoPoints(-37, TIntPoint{-582955, 83}, TIntPoint{-354, 31}, kS, -1, r, c));
    EXPECT_NEAR(r, -460341447.101298132, 1e-9 * 460341447.0);
    EXPECT_NEAR(std::hypot(c.x + 582955, c.y - 83), -r, 1e-9 * 460341447.0);
    EXPECT_NEAR(c.y + r, -37, 1e-9 * 460341447.0);

    RQV::TIntSegment l1 = Seg(-554, -977, -554 + 1544, -977 + 1045);
    RQV::TIntSegment l2 = Seg(-399, -650, -399 + 356, -650 + 241);
    TIntPoint p{-425, -454};
    ASSERT_TRUE(RQV::TwoLinesPoint(l1, l2, p, kS, -1, r, c));
    double scale = std::max(std::fabs(r), 1.0);
    EXPECT_NEAR(std::hypot(c.x - p.x, c.y - p.y), std::fabs(r), 1e-9 * scale);
    EXPECT_NEAR(double(TChecker::Distance(l1, c)), r, 1e-9 * scale);
    EXPECT_NEAR(double(TChecker::Distance(l2, c)), r, 1e-9 * scale);
}

}  // namespace RQVCircleSolversTest
