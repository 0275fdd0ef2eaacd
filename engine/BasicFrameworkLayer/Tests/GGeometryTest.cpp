/*
 * Checks matrices, points, rectangles and sizes over double. Tables of cases worked out by hand
 * pin down the edge cases, and loops over random values compare the results with plain reference
 * formulas. Points are row vectors multiplied from the left, so in a product the left matrix acts
 * first, and the reference product is written in that form. A rectangle with all four sides 0
 * stands for "empty", which shapes much of what is expected when points and boxes are joined or
 * transformed. The random engines have fixed seeds, so a failure can be repeated.
 */
#include "GMatrixBase.h"
#include "GNumerics.h"
#include "GPointBase.h"
#include "GRectBase.h"
#include "GSizeBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

using Matrix = GMatrixBase<double>;
using Point = GPointBase<double>;
using Rect = GRectBase<double>;
using Size = GSizeBase<double>;

// Stands for an open side of a rectangle, with a minus sign for left and bottom.
const double kInf = std::numeric_limits<double>::infinity();

// With the default eps of 0 the entries must match exactly; tests with rounding pass their own
// bound.
void ExpectMatrix(const Matrix& m, double a, double b, double c, double d, double e, double f,
                  double eps = 0) {
    EXPECT_NEAR(m.a, a, eps);
    EXPECT_NEAR(m.b, b, eps);
    EXPECT_NEAR(m.c, c, eps);
    EXPECT_NEAR(m.d, d, eps);
    EXPECT_NEAR(m.e, e, eps);
    EXPECT_NEAR(m.f, f, eps);
}

// Compared exactly, which also works for infinite sides, where a difference would be infinity
// minus infinity and so not a number.
void ExpectRect(const Rect& r, double left, double bottom, double right, double top) {
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.bottom, bottom);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.top, top);
}

// The 3x3 form of a PDF matrix, for reference products: [a b 0; c d 0; e f 1].
struct Full {
    double m[3][3];
    // The third column is the same for each such matrix, so the product of two has it again and
    // the tests need to compare just the first two columns.
    explicit Full(const Matrix& x) : m{{x.a, x.b, 0}, {x.c, x.d, 0}, {x.e, x.f, 1}} {}
    Full operator*(const Full& o) const {
        // Gives the result some valid content; the loops overwrite all nine entries.
        Full r(Matrix(0, 0, 0, 0, 0, 0));
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                double s = 0;
                for (int k = 0; k < 3; ++k) s += m[i][k] * o.m[k][j];
                r.m[i][j] = s;
            }
        return r;
    }
};

// The order in which arguments are evaluated is left to the compiler, so the same seed may fill
// the entries differently elsewhere. Tests must hold for whatever matrix comes out.
Matrix RandomMatrix(std::mt19937& rng) {
    std::uniform_real_distribution<double> u(-10, 10);
    return Matrix(u(rng), u(rng), u(rng), u(rng), u(rng), u(rng));
}

// ---- Values -----------------------------------------------------------------

TEST(GGeometry, ConstructionDefaults) {
    // The default matrix is the identity and not all zeros, unlike the default point, size and
    // rectangle.
    ExpectMatrix(Matrix(), 1, 0, 0, 1, 0, 0);
    ExpectMatrix(Matrix(1, 2, 3, 4, 5, 6), 1, 2, 3, 4, 5, 6);
    const Point p;
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    const Size s(3, 4);
    EXPECT_EQ(s.width, 3);
    EXPECT_EQ(s.height, 4);
    EXPECT_EQ(Size().width, 0);
    ExpectRect(Rect(), 0, 0, 0, 0);
    // The order of the sides is left, bottom, right, top.
    ExpectRect(Rect(1, 2, 3, 4), 1, 2, 3, 4);
}

// ---- Matrices ---------------------------------------------------------------

TEST(GGeometry, ConcatAppliesThisMatrixFirst) {
    Matrix m(2, 0, 0, 2, 0, 0);                 // scale by 2
    m.Concat(Matrix(1, 0, 0, 1, 10, 0));        // then move right by 10
    Point p(1, 1);
    p.Transform(m);
    // Scaling takes (1, 1) to (2, 2), and the move then gives (12, 2).
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 2);

    Matrix n(2, 0, 0, 2, 0, 0);
    n.PreConcat(Matrix(1, 0, 0, 1, 10, 0));     // move first, then scale
    Point q(1, 1);
    q.Transform(n);
    // Moving first gives (11, 1), and scaling that gives (22, 2): the shift is doubled too.
    EXPECT_EQ(q.x, 22);
    EXPECT_EQ(q.y, 2);
}

TEST(GGeometry, ConcatAndPreConcatMatchReferenceProducts) {
    std::mt19937 rng(21);
    for (int i = 0; i < 1000; ++i) {
        const Matrix x = RandomMatrix(rng), y = RandomMatrix(rng);
        // The left factor acts first, so x * y is what x.Concat(y) must give, and y * x what
        // x.PreConcat(y) must give.
        const Full xy = Full(x) * Full(y);
        const Full yx = Full(y) * Full(x);
        Matrix c = x;
        c.Concat(y);
        ExpectMatrix(c, xy.m[0][0], xy.m[0][1], xy.m[1][0], xy.m[1][1], xy.m[2][0], xy.m[2][1], 1e-9);
        Matrix p = x;
        p.PreConcat(y);
        ExpectMatrix(p, yx.m[0][0], yx.m[0][1], yx.m[1][0], yx.m[1][1], yx.m[2][0], yx.m[2][1], 1e-9);
        // Transforming by the product is transforming by one matrix, then the other.
        Point a(1.5, -2.5), b = a;
        // Checks the meaning as well as the numbers: one transform by the product equals x
        // followed by y.
        a.Transform(c);
        b.Transform(x);
        b.Transform(y);
        EXPECT_NEAR(a.x, b.x, 1e-9);
        EXPECT_NEAR(a.y, b.y, 1e-9);
    }
}

TEST(GGeometry, ConcatWithItselfSquaresTheMatrix) {
    Matrix m(1, 2, 3, 4, 5, 6);
    const Full sq = Full(m) * Full(m);
    // The argument is the object being changed, so no entry may be read again after it was
    // overwritten. The new a is 1*1 + 2*3 = 7 and the new c is 3*1 + 4*3 = 15; with the new a
    // already in place c would come out as 33.
    m.Concat(m);
    ExpectMatrix(m, sq.m[0][0], sq.m[0][1], sq.m[1][0], sq.m[1][1], sq.m[2][0], sq.m[2][1]);
    Matrix n(1, 2, 3, 4, 5, 6);
    n.PreConcat(n);
    ExpectMatrix(n, sq.m[0][0], sq.m[0][1], sq.m[1][0], sq.m[1][1], sq.m[2][0], sq.m[2][1]);
}

TEST(GGeometry, Invert) {
    struct Case {
        Matrix m, inverse;
    };
    // A matrix that cannot be inverted becomes the identity, and its shift is dropped too. What
    // counts is the size of the determinant: 1*4 - 2*2 is 0, 2.5e-10 is still too small, 2.56e-10
    // is accepted.
    const Case cases[] = {
        {Matrix(2, 0, 0, 2, 10, 20), Matrix(0.5, 0, 0, 0.5, -5, -10)},
        {Matrix(1, 2, 2, 4, 0, 0), Matrix()},               // singular
        {Matrix(0, 0, 0, 0, 5, 7), Matrix()},               // all linear parts 0
        {Matrix(2.5e-10, 0, 0, 1, 3, 3), Matrix()},         // below the limit
        {Matrix(2.56e-10, 0, 0, 1, 0, 0), Matrix(1 / 2.56e-10, 0, 0, 1, 0, 0)},  // at the limit
        {Matrix(0, 1, -1, 0, 0, 0), Matrix(0, -1, 1, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        Matrix m = c.m;
        m.Invert();
        const Matrix& e = c.inverse;
        // The bound grows with the result. For 1 / 2.56e-10, about 3.9e9, it is about 0.004; a
        // fixed 1e-12 would be finer than a double can resolve there.
        ExpectMatrix(m, e.a, e.b, e.c, e.d, e.e, e.f, 1e-12 * std::max(1.0, std::fabs(e.a)));
    }
}

TEST(GGeometry, InvertedMatrixUndoesTheMatrix) {
    std::mt19937 rng(22);
    for (int i = 0; i < 1000; ++i) {
        const Matrix m = RandomMatrix(rng);
        // Near a determinant of 0 the inverse has huge entries that magnify rounding, so such
        // matrices are left out.
        if (std::fabs(m.a * m.d - m.b * m.c) < 1e-3) continue;
        Matrix inv = m;
        inv.Invert();
        Matrix both = m;
        both.Concat(inv);
        // Comes to 1e-5 * (1 + |e| + |f|), because errors in the inverse are multiplied by the
        // shift. With e and f at 10 that is 2.1e-4.
        const double eps = 1e-8 * (1 + std::fabs(m.e) + std::fabs(m.f)) * 1e3;
        ExpectMatrix(both, 1, 0, 0, 1, 0, 0, eps);
        Matrix other = inv;
        // Both orders are tried, since matrix products depend on the order but an inverse must
        // work on either side.
        other.Concat(m);
        ExpectMatrix(other, 1, 0, 0, 1, 0, 0, eps);
    }
}

TEST(GGeometry, PointTransform) {
    Point p(3, 4);
    p.Transform(Matrix(1, 2, 3, 4, 5, 6));
    // x is a*x + c*y + e, here 3 + 12 + 5 = 20, and y is b*x + d*y + f, here 6 + 16 + 6 = 28.
    EXPECT_EQ(p.x, 1 * 3 + 3 * 4 + 5);
    EXPECT_EQ(p.y, 2 * 3 + 4 * 4 + 6);
    Point q(1, 0);
    q.Transform(Matrix(0, 1, -1, 0, 0, 0));
    // A quarter turn counter-clockwise takes (1, 0) to (0, 1).
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 1);
}

// ---- Rectangles -------------------------------------------------------------

TEST(GGeometry, EmptyAndInfinite) {
    struct Case {
        Rect r;
        bool empty, infinite;
    };
    // Empty means that all four sides are 0, with -0.0 counting as 0; a box without width but with
    // some height is not empty. One side open outwards is enough for infinite, so an infinity
    // pointing inwards does not count.
    const Case cases[] = {
        {Rect(), true, false},
        {Rect(-0.0, 0, 0, -0.0), true, false},
        {Rect(0, 0, 0, 1e-300), false, false},
        {Rect(-kInf, 0, 0, 0), false, true},
        {Rect(0, -kInf, 0, 0), false, true},
        {Rect(0, 0, kInf, 0), false, true},
        {Rect(0, 0, 0, kInf), false, true},
        {Rect(kInf, 0, 0, 0), false, false},    // +inf on the left is not "infinite"
        {Rect(0, 0, -kInf, 0), false, false},
        {Rect(-kInf, -kInf, kInf, kInf), false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.r.IsEmpty(), c.empty);
        EXPECT_EQ(c.r.IsInfinite(), c.infinite);
    }
}

TEST(GGeometry, IncludePoint) {
    Rect r;
    r.IncludePoint(0, 0);
    // The point (0, 0) alone would give four zero sides, which means empty. A tiny square around
    // the origin keeps the point from being lost.
    ExpectRect(r, -1.6e-8, -1.6e-8, 1.6e-8, 1.6e-8);
    EXPECT_FALSE(r.IsEmpty());
    r.IncludePoint(0, 0);  // already inside
    ExpectRect(r, -1.6e-8, -1.6e-8, 1.6e-8, 1.6e-8);

    Rect p;
    p.IncludePoint(3, 4);
    // An empty rectangle is replaced by the point, not stretched from the origin to it. The result
    // has no area and is still not empty.
    ExpectRect(p, 3, 4, 3, 4);
    p.IncludePoint(-1, 10);
    ExpectRect(p, -1, 4, 3, 10);
    p.IncludePoint(0, 0);  // a non-empty rectangle just grows to the origin
    ExpectRect(p, -1, 0, 3, 10);

    Rect q;
    q.IncludePoint(0, 5);  // only (0, 0) itself gets the square
    ExpectRect(q, 0, 5, 0, 5);
}

TEST(GGeometry, Unite) {
    Rect r;
    r.Unite(Rect(1, 2, 3, 4));
    // The receiver was empty, so it takes over the other rectangle without keeping the origin.
    ExpectRect(r, 1, 2, 3, 4);
    r.Unite(Rect(-1, 3, 2, 8));
    ExpectRect(r, -1, 2, 3, 8);
    r.Unite(Rect());  // an empty rectangle still reaches to the origin
    // Empty is treated differently as an argument: it counts as the point (0, 0), which pulls the
    // bottom from 2 down to 0.
    ExpectRect(r, -1, 0, 3, 8);
    Rect e;
    e.Unite(Rect());
    EXPECT_TRUE(e.IsEmpty());
    Rect inf(0, 0, 1, 1);
    inf.Unite(Rect(-kInf, -kInf, kInf, kInf));
    EXPECT_TRUE(inf.IsInfinite());
}

TEST(GGeometry, Intersect) {
    struct Case {
        Rect a, b, result;
    };
    // Without a common point the result is the empty rectangle. A shared side gives a box of width
    // 0 that is not empty. Overlap on one axis is not enough, as the case with bottom 11 shows.
    const Case cases[] = {
        {Rect(0, 0, 10, 10), Rect(5, -5, 20, 5), Rect(5, 0, 10, 5)},
        {Rect(0, 0, 10, 10), Rect(20, 20, 30, 30), Rect()},
        {Rect(0, 0, 10, 10), Rect(10, 0, 20, 10), Rect(10, 0, 10, 10)},   // a shared side stays
        {Rect(0, 0, 10, 10), Rect(2, 11, 8, 12), Rect()},
        {Rect(0, 0, 10, 10), Rect(-kInf, -kInf, kInf, kInf), Rect(0, 0, 10, 10)},
        {Rect(0, 0, 10, 10), Rect(2, 2, 3, 3), Rect(2, 2, 3, 3)},
    };
    for (const Case& c : cases) {
        Rect r = c.a;
        r.Intersect(c.b);
        ExpectRect(r, c.result.left, c.result.bottom, c.result.right, c.result.top);
    }
}

Rect RandomRect(std::mt19937& rng) {
    std::uniform_real_distribution<double> u(-50, 50);
    double l = u(rng), r = u(rng), b = u(rng), t = u(rng);
    // Sorted, because the reference formulas below need left <= right and bottom <= top.
    if (r < l) std::swap(l, r);
    if (t < b) std::swap(b, t);
    return Rect(l, b, r, t);
}

TEST(GGeometry, UniteIntersectContainsAndIntersectsMatchReferenceMath) {
    std::mt19937 rng(23);
    for (int i = 0; i < 5000; ++i) {
        const Rect a = RandomRect(rng), b = RandomRect(rng);
        Rect u = a;
        u.Unite(b);
        ExpectRect(u, std::min(a.left, b.left), std::min(a.bottom, b.bottom),
                   std::max(a.right, b.right), std::max(a.top, b.top));
        EXPECT_TRUE(u.Contains(a));
        EXPECT_TRUE(u.Contains(b));

        // Uses <= so that touching counts as overlap: the larger of the lower sides may equal the
        // smaller of the upper ones.
        const bool overlap = std::max(a.left, b.left) <= std::min(a.right, b.right) &&
                             std::max(a.bottom, b.bottom) <= std::min(a.top, b.top);
        EXPECT_EQ(a.Intersects(b), overlap);
        EXPECT_EQ(b.Intersects(a), overlap);
        Rect x = a;
        x.Intersect(b);
        if (overlap) {
            ExpectRect(x, std::max(a.left, b.left), std::max(a.bottom, b.bottom),
                       std::min(a.right, b.right), std::min(a.top, b.top));
            EXPECT_TRUE(a.Contains(x));
            EXPECT_TRUE(b.Contains(x));
        } else {
            // Rectangles that lie apart must give four zeros, not a box with its sides the wrong
            // way round.
            EXPECT_TRUE(x.IsEmpty());
        }
        const bool contains = a.left <= b.left && a.bottom <= b.bottom && a.right >= b.right &&
                              a.top >= b.top;
        EXPECT_EQ(a.Contains(b), contains);
    }
}

TEST(GGeometry, ContainsAndIntersectsCountTouching) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Contains(r));
    EXPECT_TRUE(r.Contains(Rect(0, 0, 10, 5)));
    EXPECT_FALSE(r.Contains(Rect(0, 0, 10.5, 5)));
    // Contains compares without a tolerance, so even 1e-9 outside is outside.
    EXPECT_FALSE(r.Contains(Rect(-1e-9, 0, 5, 5)));
    EXPECT_TRUE(r.Intersects(Rect(10, 10, 20, 20)));    // corners touch
    EXPECT_TRUE(r.Intersects(Rect(10, 2, 20, 3)));      // sides touch
    EXPECT_FALSE(r.Intersects(Rect(10.001, 2, 20, 3)));
    EXPECT_TRUE(r.Intersects(Rect(2, 2, 3, 3)));
}

TEST(GGeometry, TransformRectangle) {
    struct Case {
        Rect r;
        Matrix m;
        Rect result;
    };
    // In the plain scaling case x goes from 1..3 to 2*1 + 1 = 3 and 2*3 + 1 = 7, and y from 2..4
    // to 7 and 13. In the case with shift (0, -2) the corner (1, 1) lands on (0, 0). If a box
    // holding just that point were taken for empty, the bottom would come out as 1 and not 0.
    const Case cases[] = {
        // A quarter turn.
        {Rect(0, 0, 10, 20), Matrix(0, 1, -1, 0, 0, 0), Rect(-20, 0, 0, 10)},
        // The identity normalises a rectangle given the wrong way round.
        {Rect(10, 20, 0, 0), Matrix(), Rect(0, 0, 10, 20)},
        {Rect(1, 2, 3, 4), Matrix(2, 0, 0, 3, 1, 1), Rect(3, 7, 7, 13)},
        // A corner that lands on the origin is still part of the box.
        {Rect(1, 1, 2, 2), Matrix(1, 1, -1, 1, 0, -2), Rect(-1, 0, 1, 2)},
        {Rect(5, 5, 10, 10), Matrix(1, 0, 0, 1, -5, -5), Rect(0, 0, 5, 5)},
        // Everything collapses onto one point.
        {Rect(1, 2, 3, 4), Matrix(0, 0, 0, 0, 5, 6), Rect(5, 6, 5, 6)},
        {Rect(), Matrix(1, 0, 0, 1, 5, 5), Rect(5, 5, 5, 5)},
        // ... onto the origin: the square that stands for the point (0, 0).
        {Rect(), Matrix(), Rect(-1.6e-8, -1.6e-8, 1.6e-8, 1.6e-8)},
        {Rect(1, 2, 3, 4), Matrix(0, 0, 0, 0, 0, 0), Rect(-1.6e-8, -1.6e-8, 1.6e-8, 1.6e-8)},
    };
    for (const Case& c : cases) {
        Rect r = c.r;
        r.Transform(c.m);
        ExpectRect(r, c.result.left, c.result.bottom, c.result.right, c.result.top);
    }
}

TEST(GGeometry, TransformRectangleMatchesMappedCorners) {
    std::mt19937 rng(24);
    for (int i = 0; i < 5000; ++i) {
        const Rect r = RandomRect(rng);
        const Matrix m = RandomMatrix(rng);
        // Bounds start the wrong way round, so the first corner sets all four of them.
        double l = kInf, b = kInf, rt = -kInf, t = -kInf;
        const double xs[2] = {r.left, r.right}, ys[2] = {r.bottom, r.top};
        // All four corners are mapped, because after a turn or a shear any one of them can be the
        // outermost.
        for (double x : xs)
            for (double y : ys) {
                Point p(x, y);
                p.Transform(m);
                l = std::min(l, p.x);
                b = std::min(b, p.y);
                rt = std::max(rt, p.x);
                t = std::max(t, p.y);
            }
        Rect got = r;
        got.Transform(m);
        EXPECT_NEAR(got.left, l, 1e-9);
        EXPECT_NEAR(got.bottom, b, 1e-9);
        EXPECT_NEAR(got.right, rt, 1e-9);
        EXPECT_NEAR(got.top, t, 1e-9);
    }
}

TEST(GGeometry, TransformInfiniteRectangle) {
    // Sine and cosine of 45 degrees, for a matrix that mixes both axes.
    const double s = std::sqrt(0.5);
    struct Case {
        Rect r;
        Matrix m;
        Rect result;
    };
    // In floating point, 0 times infinity and infinity minus infinity are not numbers, so mapping
    // the corners by the plain formula fails here. In the quarter turn x becomes -y, giving
    // -10..0, and y becomes the old x, giving 0..infinity.
    const Case cases[] = {
        {Rect(-kInf, -kInf, kInf, kInf), Matrix(s, s, -s, s, 3, 4), Rect(-kInf, -kInf, kInf, kInf)},
        {Rect(-kInf, -kInf, kInf, kInf), Matrix(2, 0, 0, 2, 1, 1), Rect(-kInf, -kInf, kInf, kInf)},
        // 0 times an infinity is 0: a quarter turn keeps the infinite side on one axis.
        {Rect(0, 0, kInf, 10), Matrix(0, 1, -1, 0, 0, 0), Rect(-10, 0, 0, kInf)},
        {Rect(0, 0, kInf, 10), Matrix(2, 0, 0, 1, 0, 0), Rect(0, 0, kInf, 10)},
        // A mirror moves the infinite side across.
        {Rect(0, 0, kInf, 10), Matrix(-1, 0, 0, 1, 0, 0), Rect(-kInf, 0, 0, 10)},
        // Flattening the infinite axis leaves a finite box.
        {Rect(0, 0, kInf, 10), Matrix(0, 0, 0, 1, 0, 0), Rect(0, 0, 0, 10)},
    };
    for (const Case& c : cases) {
        Rect r = c.r;
        r.Transform(c.m);
        // A side that is not a number would be unequal to anything, so the exact comparison
        // catches it.
        ExpectRect(r, c.result.left, c.result.bottom, c.result.right, c.result.top);
    }
}

TEST(GGeometry, IsEqualUsesTheEngineTolerance) {
    const Rect r(1, 2, 3, 4);
    // Each side is compared on its own. Differences up to 1.5e-5 pass under the default tolerance,
    // and 1e-4 on a single side is too much.
    EXPECT_TRUE(r.IsEqual(Rect(1 + 1e-5, 2 - 1e-5, 3, 4 + 1.5e-5)));
    EXPECT_FALSE(r.IsEqual(Rect(1, 2, 3 + 1e-4, 4)));
    EXPECT_FALSE(r.IsEqual(Rect(1, 2 + 1e-4, 3, 4)));

    const Rect big(1e6, 1e6, 2e6, 2e6);
    const Rect nearBig(1e6 + 1, 1e6, 2e6, 2e6 + 1);
    EXPECT_FALSE(big.IsEqual(nearBig));
    {
        // The second field makes the tolerance relative. A difference of 1 at 1e6 is then 1e-6 and
        // passes, while 1e-4 at 3 is about 3e-5 and still fails.
        GEngineToleranceScope relative({GEngineTolerance::kDefault, true});
        EXPECT_TRUE(big.IsEqual(nearBig));
        EXPECT_FALSE(r.IsEqual(Rect(1, 2, 3 + 1e-4, 4)));
    }
    {
        // An absolute tolerance of 1e-3 lets the difference of 1e-4 through.
        GEngineToleranceScope loose({1e-3, false});
        EXPECT_TRUE(r.IsEqual(Rect(1, 2, 3 + 1e-4, 4)));
    }
    // The scopes end with their braces, so the default tolerance must be back by now.
    EXPECT_FALSE(r.IsEqual(Rect(1, 2, 3 + 1e-4, 4)));

    const Rect inf(-kInf, -kInf, kInf, kInf);
    // Equal infinities must count as equal, although their difference is not a number.
    EXPECT_TRUE(inf.IsEqual(inf));
    EXPECT_FALSE(inf.IsEqual(Rect(-kInf, -kInf, kInf, 1e300)));

    // The tiny square of the point (0, 0) equals the empty rectangle.
    Rect origin;
    origin.IncludePoint(0, 0);
    // The sides are 1.6e-8 away from 0, far within the tolerance, so IsEqual answers true although
    // IsEmpty answers false for this square.
    EXPECT_TRUE(origin.IsEqual(Rect()));
}

}  // namespace
