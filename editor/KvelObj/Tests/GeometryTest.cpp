/*
 * Checks the integer coordinate arithmetic: conversion from doubles and points, rectangles, and
 * transformations with their inverses. The early tests fix ordinary results and rounding rules,
 * the later ones go to the ends of the 32-bit range and to NaN and infinity, and the last runs
 * random matrices. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

#include "Geometry.h"

namespace {

using namespace KvelObj;

// Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
TEST(GeometryTest, Rounding) {
    struct Case {
        double value;
        int32_t rounded;
    } const cases[] = {{2.5, 3}, {-2.5, -3}, {-0.5, -1}, {-0.4, 0}, {0.49, 0}, {1e6 + 0.5, 1000001}};
    for (const Case& c : cases) EXPECT_EQ(RoundToCoordinate(c.value), c.rounded) << c.value;
    // 0.0006 points are 0.6 of a coordinate and give 0, so this conversion does not round to
    // nearest as RoundToCoordinate does.
    EXPECT_EQ(PointsToCoordinate(0.0006), 0);
    EXPECT_EQ(PointsToCoordinate(1.0), 1000);
    EXPECT_EQ(PointsToCoordinate(-1.0), -1000);
    EXPECT_DOUBLE_EQ(CoordinateToPoints(1500), 1.5);
    EXPECT_EQ(CoordinateToDouble(-7), -7.0);
    EXPECT_DOUBLE_EQ(DoubleToPoints(2500.0), 2.5);
    EXPECT_EQ(PointFromDoubles(2.5, -2.5), Point(3, -3));
}

TEST(GeometryTest, Points) {
    EXPECT_EQ(Point(5, 7) - Point(2, 10), Point(3, -3));
    EXPECT_EQ(-Point(5, -7), Point(-5, 7));
    EXPECT_EQ(Distance(Point(0, 0), Point(3, 4)), 5);
    EXPECT_EQ(Distance(Point(0, 0), Point(1, 1)), 1);
    // The exact middle is (1.5, -1.5); both halves move away from zero.
    EXPECT_EQ(Midpoint(Point(0, 0), Point(3, -3)), Point(2, -2));
    const DatabasePosition at = ToDatabase(Point(5, 7));
    // Rows count downwards from 30000000 while y grows upwards, and columns are x shifted by
    // 10000000.
    EXPECT_EQ(at.row, 30000000 - 7);
    EXPECT_EQ(at.column, 10000005);
    EXPECT_EQ(FromDatabase(at), Point(5, 7));
    // The arguments are row, column, row, column. The larger row, 200, becomes the lower edge
    // 30000000 - 200 = 29999800, and the height is the row difference of 100.
    EXPECT_EQ(FromDatabaseBox(100, 10000000, 200, 10000050), Rectangle(0, 29999800, 50, 100));
}

TEST(GeometryTest, Rectangles) {
    EXPECT_EQ(Rectangle::FromCorners(1, 10, 5, 2), Rectangle(1, 2, 4, 8));
    EXPECT_EQ(Rectangle::FromPoints(Point(5, 2), Point(1, 10)), Rectangle(1, 2, 4, 8));
    EXPECT_TRUE(Rectangle(0, 0, 0, 5).IsEmpty());
    EXPECT_TRUE(Rectangle(0, 0, 5, -1).IsEmpty());
    const Rectangle r(0, 0, 10, 20);
    EXPECT_TRUE(r.Contains(Point(0, 0)));
    // The right and top edges lie outside: a rectangle holds x from 0 to 9 and y from 0 to 19
    // here.
    EXPECT_FALSE(r.Contains(Point(10, 5)));
    EXPECT_FALSE(r.Contains(Point(5, 20)));
    EXPECT_EQ(r.Offset(Point(3, -4)), Rectangle(3, -4, 10, 20));
    Rectangle moved = r;
    // The shifts apply to left, top, right and bottom in that order. The edges 0, 20, 10 and 0
    // become 1, 22, 13 and 4, hence width 12 and height 18.
    moved.MoveEdges(1, 2, 3, 4);
    EXPECT_EQ(moved, Rectangle(1, 4, 12, 18));
    EXPECT_EQ(GetCenter(Rectangle(0, 0, 3, -3)), Point(2, -2));

    Rectangle empty(0, 0, 0, 0);
    const Rectangle otherEmpty(5, 5, -1, 3);
    // When both are empty, the argument replaces the receiver; an empty argument leaves a full
    // rectangle alone.
    empty.Unite(otherEmpty);
    EXPECT_EQ(empty, otherEmpty);
    Rectangle full = r;
    full.Unite(otherEmpty);
    EXPECT_EQ(full, r);
    full.Unite(Rectangle(-5, 15, 20, 10));
    EXPECT_EQ(full, Rectangle(-5, 0, 20, 25));
    Rectangle point(0, 0, 0, 0);
    // Extend, unlike Unite, counts the position of a rectangle without area, so the origin remains
    // a corner of the result.
    point.Extend(Point(5, -3));
    EXPECT_EQ(point, Rectangle(0, -3, 5, 3));
}

// Equality tolerates a few representable steps for each coefficient instead of a fixed difference.
// Four steps above 1 still match and six do not; around zero, five of the smallest denormals match
// and six do not. That is why 1e-300, tiny as it is, differs from 0. NaN does not equal itself.
TEST(GeometryTest, TransformationEquality) {
    const Transformation identity;
    Transformation t;
    t.b = -0.0;
    EXPECT_TRUE(t == identity);
    t.a = std::nextafter(std::nextafter(std::nextafter(std::nextafter(1.0, 2.0), 2.0), 2.0), 2.0);
    EXPECT_TRUE(t == identity);
    t.a = std::nextafter(std::nextafter(t.a, 2.0), 2.0);
    EXPECT_FALSE(t == identity);
    Transformation moved;
    moved.tx = 1e-300;
    EXPECT_FALSE(moved == identity);
    Transformation tiny;
    tiny.c = 5e-324 * 5;
    EXPECT_TRUE(tiny == identity);
    tiny.c = 5e-324 * 6;
    EXPECT_FALSE(tiny == identity);
    Transformation nan;
    nan.a = std::nan("");
    EXPECT_FALSE(nan == nan);
}

TEST(GeometryTest, TransformationsApplyComposeAndInvert) {
    const Rectangle negative(0, 0, -5, 10);
    // The identity returns the rectangle as it is and does not normalise the negative width.
    EXPECT_EQ(Transformation().Apply(negative), negative);
    const Transformation quarter(0, 1, -1, 0, 0, 0);
    // The quarter turn sends (x, y) to (-y, x), so x runs from -20 to 0 and y from 0 to 10.
    EXPECT_EQ(quarter.Apply(Rectangle(0, 0, 10, 20)), Rectangle(-20, 0, 20, 10));
    EXPECT_EQ(quarter.Apply(Point(10, 0)), Point(0, 10));
    EXPECT_EQ(Transformation::Translation(5, -6).Apply(Point(1, 1)), Point(6, -5));

    Transformation composed = Transformation::Translation(100, 0);
    // The right-hand factor acts first: (10, 0) turns to (0, 10) and is then shifted to (100, 10).
    // Swapping the factors would give another point.
    composed *= quarter;
    EXPECT_EQ(composed.Apply(Point(10, 0)), Point(100, 10));
    Transformation back = composed.Inverse();
    back *= composed;
    EXPECT_NEAR(back.a, 1, 1e-12);
    EXPECT_NEAR(back.b, 0, 1e-12);
    EXPECT_NEAR(back.tx, 0, 1e-9);
    EXPECT_EQ(composed.Inverse().Apply(Point(100, 10)), Point(10, 0));
    try {
        // The determinant is 1e-18, which is not exactly zero but is treated as such.
        Transformation(1e-9, 0, 0, 1e-9, 0, 0).Inverse();
        ADD_FAILURE();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Determinant of transformation matrix is zero, can not calculate inverse");
    }
}

// Values that are no coordinate end in an error that says so, never in an
// undefined conversion.
TEST(GeometryTest, ValuesThatAreNoCoordinateAreRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    for (const double v : {nan, inf, -inf}) {
        EXPECT_THROW(RoundToCoordinate(v), std::invalid_argument) << v;
        EXPECT_THROW(PointsToCoordinate(v), std::invalid_argument) << v;
        EXPECT_THROW(PointFromDoubles(0, v), std::invalid_argument) << v;
    }
    // The limit applies to the rounded value: 2147483647.5 would become 2147483648, one too many,
    // whereas 2147483647.4 still rounds to INT32_MAX. Finite values out of range raise
    // out_of_range, unlike NaN and infinity.
    for (const double v : {1e308, -1e308, 2147483647.5, -2147483648.5, 1e19 / 72000}) {
        EXPECT_THROW(RoundToCoordinate(v), std::out_of_range) << v;
    }
    for (const double v : {1e308, -1e308, 1.3e14, -1.3e14}) EXPECT_THROW(PointsToCoordinate(v), std::out_of_range) << v;
    EXPECT_EQ(RoundToCoordinate(2147483647.4), INT32_MAX);
    EXPECT_EQ(RoundToCoordinate(-2147483648.4), INT32_MIN);
    EXPECT_EQ(PointsToCoordinate(2147483.647), INT32_MAX);

    // An image that is not finite or not a coordinate.
    EXPECT_THROW(Transformation(nan, 0, 0, 1, 0, 0).Apply(Point(1, 1)), std::invalid_argument);
    EXPECT_THROW(Transformation(1, 0, 0, 1, inf, 0).Apply(Point(1, 1)), std::invalid_argument);
    EXPECT_THROW(Transformation(1e308, 0, 0, 1, 0, 0).Apply(Point(1, 1)), std::out_of_range);
    EXPECT_THROW(Transformation(-1e308, 0, 0, 1, 0, 0).Apply(Rectangle(0, 0, 5, 5)), std::out_of_range);
    // Determinants that are not finite count as zero.
    for (const Transformation& t : {Transformation(nan, 0, 0, 1, 0, 0), Transformation(inf, 0, 0, 1, 0, 0),
                                    Transformation(1e308, 0, 0, 1e308, 0, 0), Transformation(-1e308, 0, 0, 1e308, 0, 0),
                                    Transformation(1, 1e308, -1e308, 1, 0, 0)}) {
        // Finite coefficients can get here too: 1e308 * 1e308 overflows to infinity. Comparing the
        // message shows that the determinant was the reason.
        try {
            t.Inverse();
            ADD_FAILURE() << t.a;
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "Determinant of transformation matrix is zero, can not calculate inverse");
        }
    }
    // A translation that is not finite passes through the inverse and is
    // refused where it is applied.
    EXPECT_THROW(Transformation(1, 0, 0, 1, inf, 0).Inverse().Apply(Point(0, 0)), std::invalid_argument);
    // The inverse shift of -1e308 is finite, so the error is out_of_range here.
    EXPECT_THROW(Transformation(1, 0, 0, 1, 1e308, 0).Inverse().Apply(Point(0, 0)), std::out_of_range);
}

// Sums and differences of coordinates at the ends of the 32-bit range.
TEST(GeometryTest, SumsAndDifferencesDoNotOverflow) {
    EXPECT_EQ(Midpoint(Point(INT32_MAX, INT32_MIN), Point(INT32_MAX, INT32_MIN)), Point(INT32_MAX, INT32_MIN));
    // The middle is 2147483646.5, which rounds up to INT32_MAX; the plain sum would not fit in 32
    // bits.
    EXPECT_EQ(Midpoint(Point(INT32_MAX, 0), Point(INT32_MAX - 1, 0)), Point(INT32_MAX, 0));
    EXPECT_EQ(Distance(Point(-1000000000, 0), Point(1000000000, 0)), 2000000000);
    // The diagonal is about 6.07e9 and has no 32-bit result, so it throws instead of wrapping.
    EXPECT_THROW(Distance(Point(INT32_MIN, INT32_MIN), Point(INT32_MAX, INT32_MAX)), std::out_of_range);
    EXPECT_EQ(Distance(Point(INT32_MIN, 0), Point(-1, 0)), INT32_MAX);
    const Rectangle wide(2000000000, 0, 2000000000, 10);
    // The right edge is at 4000000000, beyond int32_t, so the comparison must be made in a wider
    // type.
    EXPECT_TRUE(wide.Contains(Point(INT32_MAX, 5)));
    EXPECT_FALSE(wide.Contains(Point(1999999999, 5)));
    Rectangle grown(0, 0, 10, 10);
    grown.Extend(Point(-2000000000, 5));
    // The right edge stays at 10, so the width grows to 10 + 2000000000.
    EXPECT_EQ(grown, Rectangle(-2000000000, 0, 2000000010, 10));
    EXPECT_EQ(GetCenter(Rectangle(2000000000, 0, 100000000, 0)), Point(2050000000, 0));
}

// The product of a transformation and its inverse maps points back.
TEST(GeometryTest, InverseUndoesTheTransformation) {
    // The fixed seed repeats the same sequence, so a failure can be reproduced.
    std::mt19937 random(38110);
    std::uniform_real_distribution<double> coefficient(-4, 4);
    std::uniform_real_distribution<double> shift(-5e6, 5e6);
    std::uniform_int_distribution<int32_t> coordinate(-9500000, 29500000);
    int32_t checked = 0;
    while (checked < 10000) {
        const Transformation t(coefficient(random), coefficient(random), coefficient(random), coefficient(random),
                               shift(random), shift(random));
        // Nearly singular matrices are skipped, because their inverses magnify rounding errors
        // beyond the tolerance. They do not count towards checked.
        if (std::fabs(t.a * t.d - t.b * t.c) < 0.01) continue;
        Transformation product = t;
        // The inverse acts first and t second. Apply rounds once at the end, so one unit of
        // deviation is accepted.
        product *= t.Inverse();
        for (int32_t k = 0; k < 100; ++k, ++checked) {
            const Point p(coordinate(random), coordinate(random));
            const Point back = product.Apply(p);
            // Widening before the subtraction keeps a wildly wrong result from overflowing and
            // hiding the failure.
            ASSERT_LE(std::abs(static_cast<int64_t>(back.x) - p.x), 1) << checked;
            ASSERT_LE(std::abs(static_cast<int64_t>(back.y) - p.y), 1) << checked;
        }
    }
}

}  // namespace
