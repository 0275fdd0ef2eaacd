// Cubic curve arithmetic: evaluation, step counts and the walk, splitting,
// cutting out pieces between points, and forward differences.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "CubicCurve.h"

using namespace KvelDB;

namespace {

CubicCurve Curve(double a, double b, double c, double d, double e, double f, double g, double h) {
    return CubicCurve{{a, b, c, d, e, f, g, h}};
}

// A curve whose step count at tolerance 1 is about sqrt(0.75 d).
CubicCurve Bent(double d) { return Curve(0, 0, 0, 0, d, 0, d, 0); }

void Count(void* data, double, double) { ++*static_cast<int*>(data); }

}  // namespace

TEST(CubicCurveTest, EndsAreExactAndReversalComparesWhenAsked) {
    const CubicCurve c = Curve(0.1, 0.7, 3.3, -2.9, 8.1, 5.5, 1e7 + 0.3, -4.4);
    const CubicPoint start = cubat(c, 0), end = cubat(c, 1);
    EXPECT_EQ(start.first, 0.1);
    EXPECT_EQ(start.second, 0.7);
    EXPECT_EQ(end.first, 1e7 + 0.3);
    EXPECT_EQ(end.second, -4.4);
    const CubicCurve back = Curve(1e7 + 0.3, -4.4, 8.1, 5.5, 3.3, -2.9, 0.1, 0.7);
    EXPECT_FALSE(cubsame(c, back, false));
    EXPECT_TRUE(cubsame(c, back, true));
    EXPECT_TRUE(cubsame(c, c, false));
}

TEST(CubicCurveTest, StepCountsAndTheWalk) {
    EXPECT_EQ(cubnsteps(Bent(1.3), 1.0), 1);
    EXPECT_EQ(cubnsteps(Bent(21.3), 1.0), 4);
    int calls = 0;
    cubwalk(Bent(1.3), 1.0, &Count, &calls);
    EXPECT_EQ(calls, 0);
    cubwalk(Bent(21.3), 1.0, &Count, &calls);
    EXPECT_EQ(calls, 3);
    // Tolerances that give no count, and a tiny one that would give billions.
    for (double tolerance : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(cubnsteps(Bent(21.3), tolerance), 0) << tolerance;
        calls = 0;
        cubwalk(Bent(21.3), tolerance, &Count, &calls);
        EXPECT_EQ(calls, 0);
    }
    EXPECT_EQ(cubnsteps(Bent(21.3), 1e-300), kMaxCurveSteps);
    EXPECT_LE(cubnsteps(Bent(std::numeric_limits<double>::infinity()), 1.0), kMaxCurveSteps);
}

TEST(CubicCurveTest, SplitHalvesMeetOnTheCurve) {
    const CubicCurve c = Curve(0, 0, 100, 0, 100, 100, 0, 100);
    CubicCurve left{}, right{};
    cubsplit(c, 0.25, &left, &right);
    const CubicPoint mid = cubat(c, 0.25);
    EXPECT_DOUBLE_EQ(left.v[6], mid.first);
    EXPECT_DOUBLE_EQ(right.v[1], mid.second);
    const CubicPoint inLeft = cubat(left, 0.5), onCurve = cubat(c, 0.125);
    EXPECT_NEAR(inLeft.first, onCurve.first, 1e-9);
    EXPECT_NEAR(inLeft.second, onCurve.second, 1e-9);
}

TEST(CubicCurveTest, PiecesBetweenProjections) {
    const CubicCurve c = Curve(0, 0, 100, 0, 100, 100, 0, 100);
    CubicCurve out{};
    cubsub(c, 0, 0, 100, 0, 0.1, 0.9, &out);
    EXPECT_TRUE(cubsame(out, c, false));
    cubsub(c, 100, 0, 0, 0, 0.9, 0.1, &out);
    EXPECT_TRUE(cubsame(out, c, true));
    const CubicPoint on = cubat(c, 0.5);  // (75, 50)
    cubsub(c, static_cast<int32_t>(on.second), static_cast<int32_t>(on.first), static_cast<int32_t>(on.second),
           static_cast<int32_t>(on.first), 0.4, 0.6, &out);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(out.v[2 * k], 75);
        EXPECT_EQ(out.v[2 * k + 1], 50);
    }
    // A piece from the start to the middle ends on the given points.
    cubsub(c, 0, 0, 50, 75, 0.1, 0.4, &out);
    EXPECT_EQ(out.v[0], 0);
    EXPECT_EQ(out.v[6], 75);
    EXPECT_EQ(out.v[7], 50);
    EXPECT_NEAR(cubat(out, 0.5).first, cubat(c, 0.25).first, 1e-6);
}

TEST(CubicCurveTest, ForwardDifferencesReachTheEnd) {
    const CubicCurve curves[] = {Curve(0, 0, 100, 0, 100, 100, 0, 100), Curve(-3e7, 2e7, 1e7, -4e7, 3.5e7, 1e6, 1, 2),
                                 Curve(5, 5, 5, 5, 5, 5, 5, 5)};
    for (const CubicCurve& c : curves) {
        double magnitude = 0;
        for (double v : c.v) magnitude = std::max(magnitude, std::fabs(v));
        for (int32_t n : {1, 2, 3, 4, 7, 100, 200, 1000, 65536}) {
            DiffState state{};
            fdsetup(c, n, &state);
            for (int32_t i = 0; i < n; ++i) fdstep(&state);
            const double nd = n;
            // Up to 200 steps each difference is within 2^-31 of its exact
            // value; beyond, plain doubles round each sum.
            const double grid = n <= 200 ? (nd + nd * (nd - 1) / 2 + nd * (nd - 1) * (nd - 2) / 6) * std::ldexp(1.0, -31) : 0;
            const double bound = grid + magnitude * 1e-15 * (nd + 3) + (n > 200 ? 1e-3 : 0);
            EXPECT_NEAR(state.v[0], c.v[6], bound) << n;
            EXPECT_NEAR(state.v[1], c.v[7], bound) << n;
            // A jump lands where the steps do.
            DiffState jumped{};
            fdsetup(c, n, &jumped);
            fdjump(fdjumpby(n), &jumped);
            EXPECT_NEAR(jumped.v[0], state.v[0], 2 * bound) << n;
        }
    }
    // Turned at step m + 2, the walk runs back to the start.
    const CubicCurve c = curves[0];
    const int32_t n = 10;
    DiffState state{};
    fdsetup(c, n, &state);
    fdjumpback(fdjumpbackby(n - 2), &state);
    EXPECT_NEAR(state.v[0], c.v[6], 1e-6);
    for (int32_t i = 0; i < n; ++i) fdstep(&state);
    EXPECT_NEAR(state.v[0], c.v[0], 1e-6);
    EXPECT_NEAR(state.v[1], c.v[1], 1e-6);
}
