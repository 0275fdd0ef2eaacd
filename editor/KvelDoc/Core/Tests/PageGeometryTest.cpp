// Page geometry helpers: box-kind fallbacks, rotated views, rotations and
// user units as read from files (hostile values included), page ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PageGeometry.h"

using namespace KvelDoc;

// Runs the page geometry helpers on fixed inputs, needing neither an engine nor a document. Each
// table row pairs an input with its exact result, and a failing row prints its input where the
// bare values would not identify it. Box kinds 2, 3 and 4 fall back to 1, and 1 falls back to 0,
// which is its own fallback and so ends the chain. Page ranges are half-open pairs of first and
// end, kept sorted and apart.
TEST(PageGeometryTest, BoxKindsAndFallbacksEndAtTheMediaBox) {
    EXPECT_EQ(AllBoxKinds(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    const int32_t expected[] = {0, 0, 1, 1, 1};
    for (int32_t kind : AllBoxKinds()) EXPECT_EQ(FallbackBoxKind(kind), expected[kind]);
    EXPECT_EQ(FallbackBoxKind(-1), 0);
    EXPECT_EQ(FallbackBoxKind(99), 0);
}

// The result is the negated angle modulo 360, kept non-negative: 450 leaves 90, which gives 270,
// and 2147483647 leaves 127, which gives 233.
TEST(PageGeometryTest, RotationOfRotateIsReducedForEveryInput) {
    const struct {
        int64_t rotate;
        int32_t rotation;
    } cases[] = {{0, 0},     {90, 270},   {180, 180}, {270, 90},  {360, 0},        {450, 270},
                 {-90, 90},  {-450, 90},  {720, 0},   {45, 315},  {2147483647, 233}, {-2147483648LL, 128},
                 {2147483648LL, 232}};
    for (const auto& c : cases) {
        EXPECT_EQ(PageRotationOfRotate(c.rotate), c.rotation) << c.rotate;
        EXPECT_GE(PageRotationOfRotate(c.rotate), 0);
        EXPECT_LT(PageRotationOfRotate(c.rotate), 360);
    }
}

TEST(PageGeometryTest, UnusableUserUnitsCountAsOne) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double unit;
        double expected;
    } cases[] = {{1, 1}, {2, 2}, {0.5, 0.5}, {1e308, 1e308}, {0, 1}, {-1, 1}, {inf, 1}, {-inf, 1}, {std::nan(""), 1}};
    for (const auto& c : cases) EXPECT_EQ(SaneUserUnit(c.unit), c.expected) << c.unit;
}

// The helpers expect an angle already reduced to 90, 180 or 270: -90 and 45 leave their input as
// it is. A quarter turn maps (x, y) to (-y, x).
TEST(PageGeometryTest, RotatedViews) {
    using KvelObj::Point;
    using KvelObj::Rectangle;
    EXPECT_EQ(RotateSize(90, {3, 5}), std::make_pair(5, 3));
    EXPECT_EQ(RotateSize(270, {3, 5}), std::make_pair(5, 3));
    EXPECT_EQ(RotateSize(180, {3, 5}), std::make_pair(3, 5));
    EXPECT_EQ(RotateSize(-90, {3, 5}), std::make_pair(3, 5));
    const Point p(2, 7);
    EXPECT_EQ(RotatePoint(90, p), Point(-7, 2));
    EXPECT_EQ(RotatePoint(180, p), Point(-2, -7));
    EXPECT_EQ(RotatePoint(270, p), Point(7, -2));
    EXPECT_EQ(RotatePoint(45, p), p);
    const Rectangle r(1, 2, 10, 20);
    // The corners (1, 2) and (11, 22) turn to (-2, 1) and (-22, 11), so the new origin is the
    // smallest x and y, and the sides swap.
    EXPECT_EQ(RotateRectangle(90, r), Rectangle(-22, 1, 20, 10));
    EXPECT_EQ(RotateRectangle(180, r), Rectangle(-11, -22, 10, 20));
    EXPECT_EQ(RotateRectangle(270, r), Rectangle(2, -11, 20, 10));
    EXPECT_EQ(RotateRectangle(0, r), r);
}

TEST(PageGeometryTest, InsertRangeMergesOverlapsAndTouches) {
    const struct {
        PageRanges before;
        PageRange range;
        PageRanges after;
    } cases[] = {
        {{}, {2, 4}, {{2, 4}}},
        {{{2, 4}}, {6, 8}, {{2, 4}, {6, 8}}},
        {{{6, 8}}, {2, 4}, {{2, 4}, {6, 8}}},
        {{{2, 4}, {6, 8}}, {4, 6}, {{2, 8}}},
        {{{2, 4}, {6, 8}, {10, 12}}, {3, 11}, {{2, 12}}},
        {{{2, 4}, {6, 8}}, {0, 1}, {{0, 1}, {2, 4}, {6, 8}}},
        {{{2, 4}}, {3, 3}, {{2, 4}}},
    };
    for (const auto& c : cases) {
        PageRanges ranges = c.before;
        InsertRange(ranges, c.range);
        EXPECT_EQ(ranges, c.after) << c.range.first << "," << c.range.second;
    }
}

TEST(PageGeometryTest, ComplementRangesWithinTheLimit) {
    EXPECT_EQ(ComplementRanges({{2, 4}, {6, 8}}, 10), (PageRanges{{0, 2}, {4, 6}, {8, 10}}));
    EXPECT_EQ(ComplementRanges({}, 3), (PageRanges{{0, 3}}));
    EXPECT_EQ(ComplementRanges({}, 0), PageRanges{});
    EXPECT_EQ(ComplementRanges({{0, 10}}, 10), PageRanges{});
    // The range from 12 lies past the limit, so the last gap ends at 10.
    EXPECT_EQ(ComplementRanges({{0, 2}, {12, 14}}, 10), (PageRanges{{2, 10}}));
}
