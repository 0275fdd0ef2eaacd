/*
 * Checks that the sample index a SampleStepper reaches by stepping pixel by pixel equals the one
 * computed afresh at that pixel. Set fixes the mapping from a pixel interval to an index interval
 * and MoveTo picks the pixel to begin at, so the tests call them in that order and then Advance
 * once per pixel. Direct works out the expected index from the stepper's own origin, span, start
 * and end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "SampleStepper.h"

namespace {

using namespace KvelSc;

// Interpolates in one division and rounds halves away from zero, so no error builds up from pixel
// to pixel. With origin 0, span 10, start 0.3 and end 0.8, pixel 5 gives (5 * 0.3 + 5 * 0.8) / 10
// = 0.55, which rounds to 1.
int32_t Direct(const SampleStepper& s, int32_t x) {
    const double t = x - s.origin;
    return static_cast<int32_t>(std::round(((s.span - t) * s.start + t * s.end) / s.span));
}

TEST(SampleStepperTest, EqualEndsMapEverythingToTheStart) {
    SampleStepper s;
    s.Set(5, 5, 7.2, 100, 0, 10);
    s.MoveTo(0);
    for (int32_t i = 0; i < 20; ++i, s.Advance()) EXPECT_EQ(s.Index(), 7);
}

TEST(SampleStepperTest, ReversedEndsGiveTheSameMapping) {
    SampleStepper forward, backward;
    forward.Set(2, 12, 0, 30, 0, 100);
    backward.Set(12, 2, 30, 0, 0, 100);
    EXPECT_EQ(backward.origin, 2);
    EXPECT_EQ(backward.start, 0);
    EXPECT_EQ(backward.end, 30);
    forward.MoveTo(2);
    backward.MoveTo(2);
    for (int32_t x = 2; x <= 12; ++x, forward.Advance(), backward.Advance()) {
        EXPECT_EQ(forward.Index(), backward.Index()) << x;
        EXPECT_EQ(forward.Index(), 3 * (x - 2));
    }
}

// Less than one index per pixel: no whole step. A total change below one
// index still crosses a half: 0.3 to 0.8 over ten pixels reaches index 1.
TEST(SampleStepperTest, StepsByTheFractionAlone) {
    SampleStepper s;
    s.Set(0, 10, 0.3, 0.8, 0, 5);
    EXPECT_EQ(s.wholeStep, 0);
    s.MoveTo(0);
    for (int32_t x = 0; x <= 10; ++x, s.Advance()) EXPECT_EQ(s.Index(), Direct(s, x)) << x;
    s.Set(0, 100, 0, 40, 0, 50);
    EXPECT_EQ(s.wholeStep, 0);
    s.MoveTo(0);
    for (int32_t x = 0; x <= 100; ++x, s.Advance()) EXPECT_EQ(s.Index(), Direct(s, x)) << x;
}

TEST(SampleStepperTest, ClampedIndexStaysInBounds) {
    SampleStepper s;
    // Six indices per pixel from -20: pixel 4 gives 4, the only index inside 0 to 9, so both
    // bounds are crossed.
    s.Set(0, 10, -20, 40, 0, 9);
    s.MoveTo(0);
    bool below = false, above = false;
    for (int32_t x = 0; x <= 10; ++x, s.Advance()) {
        below |= s.Index() < 0;
        above |= s.Index() > 9;
        EXPECT_GE(s.ClampedIndex(), 0);
        EXPECT_LE(s.ClampedIndex(), 9);
    }
    EXPECT_TRUE(below);
    EXPECT_TRUE(above);
}

TEST(SampleStepperTest, SteppingEqualsDirectRounding) {
    std::mt19937_64 random(41114);
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    for (int32_t i = 0; i < 100000; ++i) {
        const double a = real(-200, 200);
        const double b = random() % 8 == 0 ? a : a + real(-150, 150);
        const double scale = random() % 3 == 0 ? 1.0 : (random() % 2 ? 100.0 : 5000.0);
        const double c = real(-scale, scale);
        const double d = real(-scale, scale);
        SampleStepper s;
        s.Set(a, b, c, d, -100000, 100000);
        // The first whole pixel not left of the smaller end; the count may reach one pixel beyond
        // the larger one.
        const int32_t first = static_cast<int32_t>(std::ceil(std::fmin(a, b)));
        const int32_t count = static_cast<int32_t>(std::fabs(b - a)) + 1;
        s.MoveTo(first);
        for (int32_t x = first; x < first + count; ++x, s.Advance())
            ASSERT_EQ(s.Index(), Direct(s, x)) << "case " << i << " x " << x << " a " << a << " b " << b << " c " << c
                                               << " d " << d;
    }
}

}  // namespace
