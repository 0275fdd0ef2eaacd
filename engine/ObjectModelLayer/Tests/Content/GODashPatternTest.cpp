/*
 * Runs GODashPattern::Make over a table of dash arrays and phases and checks whether the pattern
 * can be drawn and, if it can, which entry the line starts in, whether that entry is a dash or a
 * gap, and how much of it is left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "GODashPattern.h"

namespace {

// An index of -1 leaves both index and on unchecked, and a remaining of -1 leaves the exact length
// unchecked. The phase of 1e30 uses both, so only the bounds of its result are tested.
struct DashPatternCase {
    const char* name;
    std::vector<double> array;
    double phase;
    bool drawable;
    int32_t index;
    bool on;
    double remaining;
};

TEST(GODashPatternTest, NormalisesAndPlacesThePhase) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const DashPatternCase cases[] = {
        {"dash 3 gap 2, phase 4: 1 into the gap", {3, 2}, 4, true, 1, false, 1},
        {"phase of 1e30 stays within one period", {3, 2}, 1e30, true, -1, true, -1},
        {"infinite phase counts as 0", {3, 2}, inf, true, 0, true, 3},
        {"NaN phase counts as 0", {3, 2}, nan, true, 0, true, 3},
        {"all zeros", {0, 0}, 0, false, 0, true, 0},
        {"empty", {}, 0, false, 0, true, 0},
        {"negative entry", {3, -1}, 0, false, 0, true, 0},
        {"infinite entry", {3, inf}, 0, false, 0, true, 0},
        {"NaN entry", {nan, 1}, 0, false, 0, true, 0},
        {"zero dash is a dot", {0, 2}, 0, true, 0, true, GODashPattern::kDotLength},
    };
    for (const DashPatternCase& c : cases) {
        GODashPattern p;
        EXPECT_EQ(p.Make(c.array.data(), static_cast<int32_t>(c.array.size()), c.phase), c.drawable) << c.name;
        // For a rejected array only the return value counts; its last three columns are fillers.
        if (!c.drawable) continue;
        EXPECT_TRUE(std::isfinite(p.remaining)) << c.name;
        EXPECT_GE(p.remaining, 0) << c.name;
        EXPECT_LE(p.remaining, p.entries[p.index]) << c.name;
        if (c.index >= 0) {
            EXPECT_EQ(p.index, c.index) << c.name;
            EXPECT_EQ(p.on, c.on) << c.name;
        }
        if (c.remaining >= 0) {
            EXPECT_DOUBLE_EQ(p.remaining, c.remaining) << c.name;
        }
    }
}

}  // namespace
