/*
 * Checks numeric helpers: the engine-wide tolerance, tolerant comparison, sign, quadratic and
 * cubic solvers, cubic Bezier evaluation and bounds, point in polygon, and polyline against
 * rectangle. The solvers and the geometry are tested twice: hand-computed cases fix results and
 * edge behaviour, then a seeded random loop compares the helper with a separate calculation made
 * here, such as substituting roots back, dense sampling or parametric clipping. The fixed seeds
 * make a failing input come up again on the next run. The engine tolerance is shared state, so the
 * test that changes it must put the former pair back before it ends.
 */
#include "GNumerics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

const double kInfinity = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- Engine tolerance -------------------------------------------------------

TEST(GNumerics, EngineToleranceStartsAbsoluteAtItsDefault) {
    // Reads the shared pair as the process has it at this moment, so this holds only while no
    // earlier test leaves a changed tolerance behind.
    const GEngineTolerance t = GGetEngineTolerance();
    EXPECT_EQ(t.tolerance, 1.6e-5);
    EXPECT_FALSE(t.relative);
}

TEST(GNumerics, EngineToleranceScopeRestoresThePreviousPair) {
    // Needed twice: to check the state after the exception, and to undo the plain setter at the
    // end.
    const GEngineTolerance before = GGetEngineTolerance();
    try {
        GEngineToleranceScope scope({1e-7, true});
        EXPECT_EQ(GGetEngineTolerance().tolerance, 1e-7);
        EXPECT_TRUE(GGetEngineTolerance().relative);
        {
            // The inner scope must save the pair it finds, 1e-7 and relative, and not the default;
            // the check after its closing brace would otherwise read 1.6e-5.
            GEngineToleranceScope inner({0.5, false});
            EXPECT_EQ(GGetEngineTolerance().tolerance, 0.5);
        }
        EXPECT_EQ(GGetEngineTolerance().tolerance, 1e-7);
        // Leaving by exception shows that the outer scope restores during stack unwinding and not
        // just at a normal end of block.
        throw std::runtime_error("leave");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(GGetEngineTolerance().tolerance, before.tolerance);
    EXPECT_EQ(GGetEngineTolerance().relative, before.relative);

    // The plain setter has no scope to undo it. The checks that follow use EXPECT, which carries
    // on after a failure, so the final reset is reached even then.
    GSetEngineTolerance({2e-3, true});
    EXPECT_EQ(GGetEngineTolerance().tolerance, 2e-3);
    EXPECT_TRUE(GGetEngineTolerance().relative);
    GSetEngineTolerance(before);
}

// ---- Tolerant comparison ----------------------------------------------------

TEST(GNumerics, IsEqualDouble) {
    struct Case {
        double a, b, tolerance;
        bool relative, expected;
    };
    // Worked: 100 and 100.05 differ by 0.05, which is over 0.001 absolutely, but 0.05 / 100 =
    // 0.0005 is within it relatively. Equal infinities need care because their difference is NaN,
    // which fails every comparison with a bound. NaN equals nothing, itself included.
    const Case cases[] = {
        {100, 100.05, 0.001, true, true},
        {100, 100.05, 0.001, false, false},
        {1, 1.00001, 1.6e-5, false, true},
        {1, 1.0001, 1.6e-5, false, false},
        {-3, -3.5, 0.5, false, true},   // the bound itself is inside
        {0, 1e-3, 1e-5, true, false},   // relative to 0 is a quotient of 1
        {1e6, 1e6 + 1, 1.6e-5, true, true},
        {1e6, 1e6 + 1, 1.6e-5, false, false},
        {kInfinity, kInfinity, 1.6e-5, false, true},
        {-kInfinity, -kInfinity, 1.6e-5, true, true},
        {kInfinity, -kInfinity, 1.6e-5, true, false},
        {kInfinity, 1e308, 1.6e-5, true, false},
        {kNaN, kNaN, 1.6e-5, true, false},
        {kNaN, 1, 1.6e-5, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GIsEqualDouble(c.a, c.b, c.tolerance, c.relative), c.expected)
            << c.a << " " << c.b << " " << c.tolerance << " " << c.relative;
    }
}

TEST(GNumerics, IsEqualDoubleVectors) {
    struct Case {
        double a[4], b[4], tolerance;
        bool relative, expected;
    };
    // In the case with 1e-9 against 2e-9 the difference is far inside 0.001, yet it is at least
    // half of either value, so the relative verdict is false. For two zeros a quotient would be 0
    // / 0, which is NaN, so they need an answer of their own.
    const Case cases[] = {
        {{1, 2, 3, 4}, {1, 2, 3, 4}, 0, false, true},
        {{1, 2, 3, 4}, {1.0005, 2, 3, 3.9995}, 0.001, false, true},
        {{1, 2, 3, 4}, {1, 2, 3, 4.01}, 0.001, false, false},
        // No component passes absolutely, every one relatively.
        {{100, 200, 300, 400}, {100.05, 200.1, 300.1, 400.2}, 0.001, true, true},
        {{100, 200, 300, 400}, {100.05, 200.1, 300.1, 400.2}, 0.001, false, false},
        // A component that passed absolutely must also pass relatively.
        {{1e-9, 200, 300, 400}, {2e-9, 200.1, 300.1, 400.2}, 0.001, true, false},
        // Two zeros count as equal in the relative pass too.
        {{0, 200, 300, 400}, {0, 200.1, 300.1, 400.2}, 0.001, true, true},
        {{kInfinity, 2, 3, 4}, {kInfinity, 2, 3, 4}, 1e-5, false, true},
    };
    for (const Case& c : cases) {
        const double* a = c.a;
        const double* b = c.b;
        EXPECT_EQ(GIsEqualDouble4(a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3], c.tolerance,
                                  c.relative),
                  c.expected);
        // The shorter forms see the last components; the case's verdict
        // holds for them whenever the first components agree exactly.
        if (a[0] == b[0]) {
            // Without the guard on the first components, the case with 1e-9 against 2e-9 would
            // fail here: its other three components do agree relatively, while its expected
            // verdict is false.
            EXPECT_EQ(GIsEqualDouble3(a[1], a[2], a[3], b[1], b[2], b[3], c.tolerance, c.relative),
                      c.expected);
        }
        if (a[0] == b[0] && a[1] == b[1]) {
            EXPECT_EQ(GIsEqualDouble2(a[2], a[3], b[2], b[3], c.tolerance, c.relative), c.expected);
        }
    }
    // The pair form compares (x0, y0) with (x1, y1).
    EXPECT_TRUE(GIsEqualDouble2(1, 5, 1, 5.0001, 0.001, false));
    // If the second pair were read in swapped order, 1 would meet 1 and 5 would meet 5, and this
    // would come out true.
    EXPECT_FALSE(GIsEqualDouble2(1, 5, 5, 1, 0.001, false));
    // Just the last component differs, by 0.1 against a bound of 0.01, so a comparison that
    // stopped after two components would show up.
    EXPECT_FALSE(GIsEqualDouble3(1, 2, 3, 1, 2, 3.1, 0.01, false));
}

TEST(GNumerics, Sign) {
    // Zero counts as positive, so a caller gets 1 here and not 0.
    EXPECT_EQ(GSign(0.0), 1.0);
    // Negative zero compares equal to zero; reading the sign bit instead would give -1.
    EXPECT_EQ(GSign(-0.0), 1.0);
    EXPECT_EQ(GSign(2.5), 1.0);
    // No tolerance is applied: the tiniest negative value still has sign -1.
    EXPECT_EQ(GSign(-1e-300), -1.0);
    EXPECT_EQ(GSign(-kInfinity), -1.0);
}

// ---- Equation solvers -------------------------------------------------------

double Quadratic(double a, double b, double c, double t) { return (a * t + b) * t + c; }
// Sum of the sizes of the terms, used as the yardstick for a residual. At a root the terms cancel,
// and rounding error grows with their size, not with the result: for t^2 - 5t + 6 at t = 2 the
// residual is 0 but the scale is 4 + 10 + 6 = 20.
double QuadraticScale(double a, double b, double c, double t) {
    return std::fabs(a) * t * t + std::fabs(b) * std::fabs(t) + std::fabs(c);
}
double Cubic(double a, double b, double c, double d, double t) {
    return ((a * t + b) * t + c) * t + d;
}
// The same yardstick for a cubic: t^3 - 6t^2 + 11t - 6 at t = 1 gives 1 + 6 + 11 + 6 = 24.
double CubicScale(double a, double b, double c, double d, double t) {
    const double at = std::fabs(t);
    return std::fabs(a) * at * at * at + std::fabs(b) * at * at + std::fabs(c) * at + std::fabs(d);
}

TEST(GNumerics, SolveQuadraticCases) {
    struct Case {
        double a, b, c;
        // -1 stands for 0 = 0, which every t solves, and 0 for no real root. A double root counts
        // as 2, and a linear equation gives 1.
        int32_t count;
        double r1, r2;
    };
    // Worked order: for 1, -5, 6 the discriminant is 25 - 24 = 1, so root 1 is (1 + 5) / 2 = 3 and
    // root 2 is (-1 + 5) / 2 = 2. With c = 0 the zero root comes first instead: 1, -3, 0 gives 0
    // and then 3, although the +sqrt(D) root is 3.
    const Case cases[] = {
        {0, 0, 0, -1, 0, 0},
        {0, 0, 5, 0, 0, 0},
        {0, 2, -4, 1, 2, 0},
        {1, -3, 0, 2, 0, 3},
        {1, 0, 1, 0, 0, 0},
        {1, -2, 1, 2, 1, 1},
        {1, -5, 6, 2, 3, 2},    // root 1 = (sqrt(D) - b) / 2a
        {-1, 5, -6, 2, 2, 3},   // with a < 0 the order turns round
        {2, 4, -6, 2, 1, -3},   // b > 0
    };
    for (const Case& c : cases) {
        // 99 is a root of none of the cases, so a write to a slot beyond the returned count
        // becomes visible.
        double r1 = 99, r2 = 99;
        const int32_t n = GSolveQuadratic(c.a, c.b, c.c, r1, r2);
        ASSERT_EQ(n, c.count) << c.a << " " << c.b << " " << c.c;
        // Roots that are not written keep their values.
        EXPECT_DOUBLE_EQ(r1, n >= 1 ? c.r1 : 99);
        EXPECT_DOUBLE_EQ(r2, n >= 2 ? c.r2 : 99);
    }
}

TEST(GNumerics, SolveQuadraticRootsSubstituteBack) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> coef(-100, 100);
    std::uniform_int_distribution<int> exponent(-8, 8);
    for (int i = 0; i < 20000; ++i) {
        // The factors 10^-8 to 10^8 make the coefficients differ by many orders of magnitude,
        // where cancellation in the formula hurts.
        const double a = coef(rng) * std::pow(10.0, exponent(rng));
        const double b = coef(rng) * std::pow(10.0, exponent(rng));
        const double c = coef(rng) * std::pow(10.0, exponent(rng));
        double roots[2];
        const int32_t n = GSolveQuadratic(a, b, c, roots[0], roots[1]);
        // The count must follow the sign of the discriminant as rounded in this very expression; a
        // value of exactly 0 still counts as having roots.
        ASSERT_EQ(n == 0, b * b - 4 * a * c < 0) << a << " " << b << " " << c;
        for (int k = 0; k < n; ++k) {
            const double t = roots[k];
            EXPECT_LE(std::fabs(Quadratic(a, b, c, t)), 1e-12 * QuadraticScale(a, b, c, t))
                << a << " " << b << " " << c << " root " << t;
        }
        // The two roots keep their order: root 1 is the one with +sqrt(D).
        if (n == 2) {
            // Multiplying by a removes the effect of its sign: root * a is (-b + sqrt(D)) / 2 for
            // root 1 and (-b - sqrt(D)) / 2 for root 2. With -1, 5, -6 the roots 2 and 3 become -2
            // and -3, so the order holds. The slack covers nearly equal roots.
            EXPECT_GE(roots[0] * a, roots[1] * a - 1e-9 * std::fabs(roots[1] * a));
        }
    }
}

TEST(GNumerics, SolveQuadraticKeepsBothRootsOfAnIllConditionedEquation) {
    double r1 = 0, r2 = 0;
    // Here sqrt(D) is about 1e8 - 2e-8, while doubles near 1e8 are about 1.5e-8 apart. The
    // textbook -b + sqrt(D) would cancel nearly all digits and give about -7.5e-9 instead of
    // -1e-8.
    ASSERT_EQ(GSolveQuadratic(1, 1e8, 1, r1, r2), 2);
    // 1e-20 on a root of size 1e-8 asks for about twelve correct digits.
    EXPECT_NEAR(r1, -1e-8, 1e-20);
    EXPECT_NEAR(r2, -1e8, 1e-4);
}

TEST(GNumerics, SolveCubicCases) {
    struct Case {
        double a, b, c, d;
        // As with the quadratic, -1 means that all coefficients are 0, and coinciding roots are
        // counted separately: the triple root 1 gives 3.
        int32_t count;
        std::vector<double> roots;  // sorted
    };
    const Case cases[] = {
        {1, -6, 11, -6, 3, {1, 2, 3}},
        {1, -3, 3, -1, 3, {1, 1, 1}},   // discriminant 0
        {1, 0, 0, -8, 1, {2}},
        {2, 0, 0, 16, 1, {-2}},
        {0, 1, -3, 0, 2, {0, 3}},       // a = 0: the quadratic
        {0, 0, 0, 0, -1, {}},
        {1, -3, 2, 0, 3, {0, 1, 2}},    // d = 0: 0 and the quadratic's roots
        {1, 0, 1, 0, 1, {0}},
        {-1, 6, -11, 6, 3, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        double r[3] = {99, 99, 99};
        const int32_t n = GSolveCubic(c.a, c.b, c.c, c.d, r[0], r[1], r[2]);
        ASSERT_EQ(n, c.count) << c.a << " " << c.b << " " << c.c << " " << c.d;
        // A count of -1 would put the end of the range before its start, so it is raised to 0,
        // giving an empty list.
        std::vector<double> found(r, r + std::max(n, 0));
        // The expected roots are listed in ascending order, so sorting keeps the solver's own
        // order out of this comparison.
        std::sort(found.begin(), found.end());
        for (size_t k = 0; k < found.size(); ++k) EXPECT_NEAR(found[k], c.roots[k], 1e-9);
    }
    // With d = 0 the zero root comes first.
    double r1 = 9, r2 = 9, r3 = 9;
    ASSERT_EQ(GSolveCubic(1, -3, 2, 0, r1, r2, r3), 3);
    // Compared exactly, so a zero root that had picked up a rounding error such as 1e-17 would
    // fail.
    EXPECT_EQ(r1, 0.0);
}

TEST(GNumerics, SolveCubicFindsEveryRootOfRandomCubics) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-10, 10);
    std::uniform_real_distribution<double> scale(0.1, 50);
    for (int i = 0; i < 20000; ++i) {
        // The size is at least 0.1, so the equation stays a true cubic, and the random sign covers
        // negative leading coefficients as well.
        const double k = scale(rng) * (u(rng) < 0 ? -1 : 1);
        double a, b, c, d;
        std::vector<double> expected;
        if (i % 2 == 0) {
            // Three real roots, at least 0.5 apart.
            double t[3] = {u(rng), u(rng), u(rng)};
            std::sort(t, t + 3);
            // Close roots are skipped because a rounding error in the coefficients can shift them
            // far, or even turn a near-double root into a complex pair and change the count.
            if (t[1] - t[0] < 0.5 || t[2] - t[1] < 0.5) continue;
            expected.assign(t, t + 3);
            // Coefficients of k (t - t0)(t - t1)(t - t2) multiplied out. Roots 1, 2, 3 with k = 1
            // give 1, -6, 11, -6.
            a = k;
            b = -k * (t[0] + t[1] + t[2]);
            c = k * (t[0] * t[1] + t[0] * t[2] + t[1] * t[2]);
            d = -k * t[0] * t[1] * t[2];
        } else {
            // One real root and a complex pair: k (t - r)(t^2 + p t + q), p^2 < 4q.
            const double r = u(rng), p = u(rng);
            // Makes p^2 - 4q = -2 - 4|u|, which is at most -2, so the quadratic factor stays clear
            // of having a real root.
            const double q = p * p / 4 + 0.5 + std::fabs(u(rng));
            expected.push_back(r);
            a = k;
            b = k * (p - r);
            c = k * (q - r * p);
            d = -k * r * q;
        }
        double roots[3];
        const int32_t n = GSolveCubic(a, b, c, d, roots[0], roots[1], roots[2]);
        // Must stop the test on a mismatch, because the loop below indexes the expected roots with
        // n.
        ASSERT_EQ(n, static_cast<int32_t>(expected.size())) << a << " " << b << " " << c << " " << d;
        std::vector<double> found(roots, roots + n);
        std::sort(found.begin(), found.end());
        for (int32_t j = 0; j < n; ++j) {
            // The allowed error grows with the root: 1e-8 near 0, about 1.1e-7 for a root of 10.
            EXPECT_NEAR(found[j], expected[j], 1e-8 * (1 + std::fabs(expected[j])));
            EXPECT_LE(std::fabs(Cubic(a, b, c, d, found[j])), 1e-11 * CubicScale(a, b, c, d, found[j]));
        }
    }
}

TEST(GNumerics, SolveCubicRootsOfRandomCoefficientsSubstituteBack) {
    // The closed form works around the shift -b / 3a, so a leading
    // coefficient far smaller than the others costs it digits; the
    // coefficients here stay within two orders of magnitude of each other.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-100, 100), lead(1, 100);
    for (int i = 0; i < 200000; ++i) {
        // The leading coefficient is at least 1 in size, so the solver never falls back to the
        // quadratic; its sign alternates with i.
        const double a = (i % 2 ? 1 : -1) * lead(rng), b = u(rng), c = u(rng), d = u(rng);
        double roots[3];
        const int32_t n = GSolveCubic(a, b, c, d, roots[0], roots[1], roots[2]);
        // A real cubic has at least one real root, and a double root is counted twice, so 2 is not
        // a valid count here.
        ASSERT_TRUE(n == 1 || n == 3);
        for (int32_t j = 0; j < n; ++j) {
            // A root near 0 is only known to about one unit of the shift's last digit.
            const double floor = 1e-13 * (std::fabs(a) + std::fabs(b) + std::fabs(c) + std::fabs(d));
            // As t nears 0 the scale shrinks to |d|, so with a small d the first term alone would
            // demand more digits than the root has; the floor, built from all the coefficients,
            // takes over there.
            ASSERT_LE(std::fabs(Cubic(a, b, c, d, roots[j])),
                      1e-10 * CubicScale(a, b, c, d, roots[j]) + floor)
                << a << " " << b << " " << c << " " << d << " root " << roots[j];
        }
    }
}

// ---- Bezier segments --------------------------------------------------------

TEST(GNumerics, BezierPointAndDerivative) {
    EXPECT_EQ(GBezierPoint(0, 1, 2, 3, 4), 1);
    EXPECT_EQ(GBezierPoint(1, 1, 2, 3, 4), 4);
    // At t = 1/2 the weights are 1/8, 3/8, 3/8 and 1/8, so the two control values of 10 give 3.75
    // + 3.75 = 7.5.
    EXPECT_DOUBLE_EQ(GBezierPoint(0.5, 0, 10, 10, 0), 7.5);
    // At t = 1/4 the weights are 27, 27, 9 and 1 over 64, so the result is (27 + 135 - 18 + 8) /
    // 64 = 2.375. Unequal weights reveal reversed control values, which t = 1/2 would hide.
    EXPECT_DOUBLE_EQ(GBezierPoint(0.25, 1, 5, -2, 8),
                     (27 * 1 + 27 * 5 + 9 * -2 + 1 * 8) / 64.0);

    double dx, dy;
    // The derivative takes whole points, x and y in turn, unlike GBezierPoint, which takes the
    // four values of one coordinate. At t = 0 it is three times the first leg, (9, 12); at t = 1
    // three times the last, (12, 6).
    GBezierDerivative(0, 1, 2, 4, 6, 5, 1, 9, 3, dx, dy);
    EXPECT_DOUBLE_EQ(dx, 3 * (4 - 1));
    EXPECT_DOUBLE_EQ(dy, 3 * (6 - 2));
    GBezierDerivative(1, 1, 2, 4, 6, 5, 1, 9, 3, dx, dy);
    EXPECT_DOUBLE_EQ(dx, 3 * (9 - 5));
    EXPECT_DOUBLE_EQ(dy, 3 * (3 - 1));

    // Against a central difference of GBezierPoint.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-100, 100), ut(0, 1);
    for (int i = 0; i < 1000; ++i) {
        double p[8];
        for (double& v : p) v = u(rng);
        const double t = ut(rng), h = 1e-6;
        GBezierDerivative(t, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], dx, dy);
        // The even entries of p are the x values and the odd ones the y values. When t lies within
        // h of an end, this evaluates the polynomial slightly outside [0, 1].
        const double ex = (GBezierPoint(t + h, p[0], p[2], p[4], p[6]) -
                           GBezierPoint(t - h, p[0], p[2], p[4], p[6])) / (2 * h);
        const double ey = (GBezierPoint(t + h, p[1], p[3], p[5], p[7]) -
                           GBezierPoint(t - h, p[1], p[3], p[5], p[7])) / (2 * h);
        EXPECT_NEAR(dx, ex, 1e-4);
        EXPECT_NEAR(dy, ey, 1e-4);
    }
}

TEST(GNumerics, BezierBoundsOfAnArch) {
    double minX, minY, maxX, maxY;
    // The y values 0, 10, 10, 0 peak at t = 1/2 with 7.5, below the control points' 10, while x
    // rises steadily from 0 to 10.
    GBezierBounds(0, 0, 0, 10, 10, 10, 10, 0, minX, minY, maxX, maxY);
    EXPECT_DOUBLE_EQ(minX, 0);
    EXPECT_DOUBLE_EQ(maxX, 10);
    EXPECT_DOUBLE_EQ(minY, 0);
    EXPECT_DOUBLE_EQ(maxY, 7.5);

    // A vertical straight segment: x never varies (the x quadratic is all zero).
    GBezierBounds(3, 0, 3, 1, 3, 2, 3, 3, minX, minY, maxX, maxY);
    EXPECT_EQ(minX, 3);
    EXPECT_EQ(maxX, 3);
    EXPECT_EQ(minY, 0);
    EXPECT_EQ(maxY, 3);

    // Control points far outside do not count, only the curve does.
    GBezierBounds(0, 0, -30, 0, 40, 0, 10, 0, minX, minY, maxX, maxY);
    // Strict comparison is enough: a box taken from the control points would give exactly -30 and
    // 40.
    EXPECT_GT(minX, -30);
    EXPECT_LT(maxX, 40);
}

TEST(GNumerics, BezierBoundsMatchDenseSampling) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-100, 100);
    const int kSamples = 20000;
    for (int i = 0; i < 300; ++i) {
        double p[8];
        for (double& v : p) v = u(rng);
        double minX, minY, maxX, maxY;
        GBezierBounds(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], minX, minY, maxX, maxY);
        // Starting from the opposite infinities lets the first sample set all four bounds.
        double sMinX = kInfinity, sMinY = kInfinity, sMaxX = -kInfinity, sMaxY = -kInfinity;
        // Includes both s = 0 and s = kSamples, so the end points of the curve, where an extreme
        // often lies, are sampled too.
        for (int s = 0; s <= kSamples; ++s) {
            const double t = static_cast<double>(s) / kSamples;
            const double x = GBezierPoint(t, p[0], p[2], p[4], p[6]);
            const double y = GBezierPoint(t, p[1], p[3], p[5], p[7]);
            sMinX = std::min(sMinX, x);
            sMaxX = std::max(sMaxX, x);
            sMinY = std::min(sMinY, y);
            sMaxY = std::max(sMaxY, y);
        }
        // Samples never leave the box, and the box is no larger than the
        // sampling error (second derivative * step^2 is far below 1e-3 here).
        const double eps = 1e-9;
        // The box may exceed the samples but not fall short of them; eps only allows for rounding.
        EXPECT_LE(minX, sMinX + eps);
        EXPECT_GE(maxX, sMaxX - eps);
        EXPECT_LE(minY, sMinY + eps);
        EXPECT_GE(maxY, sMaxY - eps);
        // This side catches a box that is too large. The nearest sample is at most 2.5e-5 in t
        // from an extreme and the second derivative is at most 6 * 400 = 2400, so sampling misses
        // by no more than about 7.5e-7.
        EXPECT_NEAR(minX, sMinX, 1e-3);
        EXPECT_NEAR(maxX, sMaxX, 1e-3);
        EXPECT_NEAR(minY, sMinY, 1e-3);
        EXPECT_NEAR(maxY, sMaxY, 1e-3);
    }
}

// ---- Point in polygon -------------------------------------------------------

// Winding number by summing the angles the edges turn through.
int ReferenceWinding(double x, double y, const std::vector<double>& pts) {
    const size_t n = pts.size() / 2;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        // Wraps from the last point to the first, so the polygon is closed without repeating its
        // start.
        const size_t j = (i + 1) % n;
        const double ax = pts[2 * i] - x, ay = pts[2 * i + 1] - y;
        const double bx = pts[2 * j] - x, by = pts[2 * j + 1] - y;
        // atan2 of cross and dot product gives the signed angle from one corner to the next as
        // seen from the point, positive when counter-clockwise.
        sum += std::atan2(ax * by - ay * bx, ax * bx + ay * by);
    }
    // Rounding to the nearest integer removes the error of the sum. From the centre of a square
    // the edges turn by 4 * 90 degrees, which is 1 full turn; from outside, the angles cancel to
    // 0.
    return static_cast<int>(std::lround(sum / (2 * std::acos(-1.0))));
}

TEST(GNumerics, PointInPolygonCases) {
    const std::vector<double> square = {0, 0, 10, 0, 10, 10, 0, 10};
    // The same square walked twice winds 2 times round its centre. An even-odd rule would call
    // that outside; the nonzero rule tested here says inside.
    const std::vector<double> twice = {0, 0, 10, 0, 10, 10, 0, 10, 0, 0, 10, 0, 10, 10, 0, 10};
    // Outer loop counter-clockwise, inner loop clockwise, joined by a bridge.
    const std::vector<double> holed = {0, 0, 10, 0, 10, 10, 0, 10, 0, 0,
                                       2, 2, 2, 8, 8, 8, 8, 2, 2, 2};
    struct Case {
        const std::vector<double>* polygon;
        double x, y;
        bool inside;
    };
    const Case cases[] = {
        {&square, 5, 5, true},   {&square, 15, 5, false}, {&square, -1, 5, false},
        {&square, 5, 11, false}, {&twice, 5, 5, true},    {&holed, 5, 5, false},
        {&holed, 1, 5, true},    {&holed, 9, 9, true},
    };
    for (const Case& c : cases) {
        // The function takes the number of points, which is half the number of doubles.
        const int32_t count = static_cast<int32_t>(c.polygon->size() / 2);
        EXPECT_EQ(GPointInPolygon(c.x, c.y, c.polygon->data(), count), c.inside) << c.x << "," << c.y;
    }
    EXPECT_EQ(ReferenceWinding(5, 5, twice), 2);
    EXPECT_FALSE(GPointInPolygon(0, 0, nullptr, 0));
    EXPECT_FALSE(GPointInPolygon(0, 0, square.data(), 0));
}

TEST(GNumerics, PointInPolygonMatchesAngleSumWinding) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> u(0, 10);
    std::uniform_int_distribution<int> sides(3, 9);
    int insideCount = 0;
    for (int i = 0; i < 2000; ++i) {
        // Three to nine corners in random order often make the outline cross itself, so both
        // directions and overlaps occur.
        std::vector<double> pts(2 * sides(rng));
        for (double& v : pts) v = u(rng);
        for (int k = 0; k < 20; ++k) {
            const double x = u(rng), y = u(rng);
            // Negative windings count as inside too, so the direction of the outline does not
            // matter.
            const bool expected = ReferenceWinding(x, y, pts) != 0;
            insideCount += expected;
            EXPECT_EQ(GPointInPolygon(x, y, pts.data(), static_cast<int32_t>(pts.size() / 2)), expected);
        }
    }
    EXPECT_GT(insideCount, 1000);  // both answers were exercised
}

// ---- Polyline against rectangle ---------------------------------------------

// Parametric clipping of the segment against the closed rectangle.
bool ReferenceSegmentTouches(double px, double py, double qx, double qy, double x0, double y0,
                             double x1, double y1) {
    // t0 to t1 is the part of the segment not yet cut away. For (5, -4) to (-4, 5) against [0, 10]
    // x [0, 10] the left side gives t1 = 5/9 and the bottom t0 = 4/9, so a piece remains; for (5,
    // -6) to (-6, 5) they are 5/11 and 6/11, and nothing does.
    double t0 = 0, t1 = 1;
    const double dx = qx - px, dy = qy - py;
    // A point at t lies within side i when p[i] * t <= q[i]; the sides come in the order left,
    // right, bottom, top.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {px - x0, x1 - px, py - y0, y1 - py};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side, so it lies wholly within or wholly beyond it,
        // and dividing by p[i] must be avoided. A segment of length 0 passes here for all four
        // sides and is judged as a point.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        // A negative p[i] means the segment comes in across this side, which raises the start; a
        // positive one means it goes out, which lowers the end.
        if (p[i] < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        // Equality is kept as touching, since the rectangle includes its border and a single
        // shared point counts.
        if (t0 > t1) return false;
    }
    return true;
}

TEST(GNumerics, PolylineTouchesRectCases) {
    struct Case {
        std::vector<double> points;
        bool touches;
    };
    // Rectangle [0, 10] x [0, 10].
    const Case cases[] = {
        {{-5, 5, 15, 5}, true},             // crosses, ends on different sides
        {{5, -6, -6, 5}, false},            // cuts past the lower left corner outside
        {{5, -4, -4, 5}, true},             // cuts the lower left corner inside
        {{-5, -5, -1, 20}, false},          // both ends to the left
        {{-5, 5, 5, 5}, true},              // ends inside
        {{-5, 10, 20, 10}, true},           // runs along the top side
        {{10, 20, 10, 10}, true},           // touches the upper right corner
        {{5, 5}, false},                    // a single point is never reported
        {{}, false},
        {{-5, -5, -5, 20, 20, 20, 5, 5}, true},  // only the last segment enters
        {{-5, -5, -5, 20, 20, 20}, false},
        {{20, 5, 30, 5, 40, -5}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GPolylineTouchesRect(c.points.data(), static_cast<int32_t>(c.points.size() / 2),
                                       0, 0, 10, 10),
                  c.touches)
            << ::testing::PrintToString(c.points);
    }
    const double inside[] = {5, 5};
    EXPECT_FALSE(GPolylineTouchesRect(inside, 1, 0, 0, 10, 10));
    EXPECT_FALSE(GPolylineTouchesRect(nullptr, 0, 0, 0, 10, 10));
}

TEST(GNumerics, PolylineTouchesRectMatchesParametricClipping) {
    std::mt19937 rng(13);
    std::uniform_real_distribution<double> u(-20, 30);
    int touching = 0;
    for (int i = 0; i < 50000; ++i) {
        double x0 = u(rng), x1 = u(rng), y0 = u(rng), y1 = u(rng);
        // The corners are drawn freely but passed as minimum and maximum, so they have to be put
        // in order first.
        if (x1 < x0) std::swap(x0, x1);
        if (y1 < y0) std::swap(y0, y1);
        const double seg[4] = {u(rng), u(rng), u(rng), u(rng)};
        const bool expected = ReferenceSegmentTouches(seg[0], seg[1], seg[2], seg[3], x0, y0, x1, y1);
        touching += expected;
        ASSERT_EQ(GPolylineTouchesRect(seg, 2, x0, y0, x1, y1), expected)
            << seg[0] << "," << seg[1] << " - " << seg[2] << "," << seg[3] << " in " << x0 << ","
            << y0 << "," << x1 << "," << y1;
    }
    // Guards against a run in which nearly all segments miss, which would leave the positive
    // answer barely tested.
    EXPECT_GT(touching, 5000);
}

}  // namespace
