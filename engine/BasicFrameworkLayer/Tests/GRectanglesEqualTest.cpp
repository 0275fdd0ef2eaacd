// Rectangles and sizes compared within a tolerance, absolutely and, with the
// engine's relative switch on, relatively.
#include <gtest/gtest.h>

#include <limits>

#include "GNumerics.h"
#include "GRectBase.h"

namespace {

using Rect = GRectBase<double>;

// The limit is inclusive: the first row is off by exactly 5 on all four sides and still counts as
// equal, while 5.01 on one side alone fails. A tolerance of 0 asks for exact equality.
TEST(GRectanglesEqualTest, EveryCoordinateMustLieWithinTheTolerance) {
    const Rect reference(0, 0, 595, 842);
    const struct {
        Rect rect;
        double tolerance;
        bool equal;
    } rows[] = {
        {Rect(5, -5, 600, 837), 5, true},
        {Rect(5.01, 0, 595, 842), 5, false},
        {Rect(0, 0, 595, 847.01), 5, false},
        {Rect(0, 0, 595, 842), 0, true},
        {Rect(0, 0, 595, 842.001), 0, false},
        // Inverted: the sides are compared as stored.
        {Rect(595, 842, 0, 0), 5, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(RectanglesEqual(row.rect, reference, row.tolerance), row.equal)
            << row.rect.left << " " << row.rect.bottom << " " << row.rect.right << " " << row.rect.top;
}

// The sides differ by 1 in a million, a relative difference of 1e-6, which is under 1e-5 only when
// measured relatively. Between 1 and 1.1 the relative difference is about 0.09, so the switch does
// not help there.
TEST(GRectanglesEqualTest, TheRelativeSwitchWidensLargeValuesOnly) {
    const Rect a(0, 0, 1e6, 1e6);
    const Rect b(0, 0, 1e6 + 1, 1e6);
    EXPECT_FALSE(RectanglesEqual(a, b, 1e-5));
    {
        // The switch holds for as long as this object lives, so the inner block must close before
        // the last check sees the absolute comparison again.
        GEngineToleranceScope relative({GEngineTolerance::kDefault, true});
        EXPECT_TRUE(RectanglesEqual(a, b, 1e-5));
        EXPECT_FALSE(RectanglesEqual(Rect(0, 0, 1, 1), Rect(0, 0, 1.1, 1), 1e-5));
    }
    EXPECT_FALSE(RectanglesEqual(a, b, 1e-5));
}

TEST(GRectanglesEqualTest, InfiniteSidesEqualOnlyThemselves) {
    const double inf = std::numeric_limits<double>::infinity();
    // Infinity minus infinity is NaN, so a test on the difference alone could not find these sides
    // equal.
    EXPECT_TRUE(RectanglesEqual(Rect(-inf, 0, inf, 10), Rect(-inf, 0, inf, 10), 0));
    EXPECT_FALSE(RectanglesEqual(Rect(-inf, 0, inf, 10), Rect(0, 0, 1e308, 10), 5));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(RectanglesEqual(Rect(nan, 0, 1, 1), Rect(nan, 0, 1, 1), 5));
}

// Here the last argument chooses the relative comparison for each call, without a tolerance scope.
TEST(GSizesEqualTest, WidthAndHeightEachWithinTheTolerance) {
    EXPECT_TRUE(GSizesEqual(595, 842, 596, 841, 1, false));
    EXPECT_FALSE(GSizesEqual(595, 842, 596.5, 842, 1, false));
    EXPECT_FALSE(GSizesEqual(595, 842, 595, 843.5, 1, false));
    EXPECT_TRUE(GSizesEqual(1e6, 1e6, 1e6 + 1, 1e6, 1e-5, true));
    EXPECT_FALSE(GSizesEqual(1e6, 1e6, 1e6 + 1, 1e6, 1e-5, false));
}

}  // namespace
