/*
 * Checks GQuad, a four-cornered region, on point and rectangle containment, on intersection with
 * rectangles and on its bounding box. Most cases use one tilted square, built in both turning
 * directions, because the answers must not depend on which way round the corners run. The outline
 * counts as part of the region throughout. Hand-picked tables cover the edge cases, and a grid
 * test at the end compares ContainsPoint with a separately computed answer.
 */
#include "GQuad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using QuadPoint = GPointBase<double>;
using QuadRect = GRectBase<double>;

// A square of side 10 turned by 45 degrees around (10, 10), corners counter-clockwise.
GQuad QuadDiamond() {
    // Centre and half diagonal are whole numbers, so a point belongs to the region exactly when |x
    // - 10| + |y - 10| <= 7. That sum decides the expected values in the tables below.
    return GQuad(QuadPoint(10, 3), QuadPoint(17, 10), QuadPoint(10, 17), QuadPoint(3, 10));
}

// The same corners clockwise.
GQuad QuadDiamondClockwise() {
    return GQuad(QuadPoint(3, 10), QuadPoint(10, 17), QuadPoint(17, 10), QuadPoint(10, 3));
}

// By the sum rule (13.5, 6.5) gives 3.5 + 3.5 = 7 and lies on an edge, while (17.01, 10) gives
// 7.01 and is out. (3.5, 3.5) lies within the bounding box but gives 13, so a box test alone would
// wrongly accept it.
TEST(GQuadTest, ContainsPointInsideOnTheOutlineAndOutsideEitherWayRound) {
    struct Case {
        double x, y;
        bool inside;
    } cases[] = {
        {10, 10, true},  {14, 10, true},  {10, 3, true},   {17, 10, true},   {13.5, 6.5, true},
        {6.5, 13.5, true}, {3, 10, true}, {10, 17, true},  {3.5, 3.5, false}, {16.5, 16.5, false},
        {17.01, 10, false}, {10, 2.99, false}, {0, 0, false}, {20, 10, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuadDiamond().ContainsPoint(c.x, c.y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(QuadDiamondClockwise().ContainsPoint(QuadPoint(c.x, c.y)), c.inside) << c.x << "," << c.y;
    }
}

// An edge of zero length has every point at side value 0, so a test of edge sides alone would
// accept (0, 0) for the point. The same goes for (11, 0), which is in line with the flat region
// but past its end.
TEST(GQuadTest, ARegionShrunkToAPointOrALineHoldsOnlyItself) {
    const GQuad point(QuadPoint(4, 5), QuadPoint(4, 5), QuadPoint(4, 5), QuadPoint(4, 5));
    EXPECT_TRUE(point.ContainsPoint(4, 5));
    EXPECT_FALSE(point.ContainsPoint(4, 5.001));
    EXPECT_FALSE(point.ContainsPoint(0, 0));
    const GQuad line(QuadPoint(0, 0), QuadPoint(10, 0), QuadPoint(10, 0), QuadPoint(0, 0));
    EXPECT_TRUE(line.ContainsPoint(5, 0));
    EXPECT_FALSE(line.ContainsPoint(5, 0.1));
    EXPECT_FALSE(line.ContainsPoint(11, 0));
    EXPECT_TRUE(line.ContainsRect(QuadRect(2, 0, 3, 0)));
}

// Comparisons with NaN are false, so code that only rejects on "less than" or "greater than" would
// let NaN through as inside. The answer has to be false for a NaN in the point, a corner or the
// rectangle.
TEST(GQuadTest, NaNCornersOrPointsContainNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(QuadDiamond().ContainsPoint(nan, 10));
    const GQuad broken(QuadPoint(nan, 0), QuadPoint(10, 0), QuadPoint(10, 10), QuadPoint(0, 10));
    EXPECT_FALSE(broken.ContainsPoint(5, 5));
    EXPECT_FALSE(broken.IntersectsRect(QuadRect(0, 0, 10, 10), false));
    EXPECT_FALSE(QuadDiamond().IntersectsRect(QuadRect(nan, 0, 10, 10), true));
}

// The region is convex, so four contained corners mean the whole rectangle is contained. Corner
// (6, 6) gives 4 + 4 = 8, over 7, though the middle of that rectangle is well inside.
TEST(GQuadTest, ContainsARectangleWhenAllFourCornersLieInside) {
    struct Case {
        QuadRect rect;
        bool contained;
    } cases[] = {
        {QuadRect(8, 8, 12, 12), true},
        {QuadRect(3, 10, 17, 10), true},       // a flat box from corner to corner
        {QuadRect(6, 6, 14, 14), false},       // its corners stick out
        {QuadRect(9, 9, 20, 11), false},
        {QuadRect(30, 30, 40, 40), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuadDiamond().ContainsRect(c.rect), c.contained)
            << c.rect.left << " " << c.rect.bottom << " " << c.rect.right << " " << c.rect.top;
    }
}

// The flag matters only when the rectangle lies wholly inside and touches no edge: false without
// it, true with it. In the near miss, (14, 14) is the rectangle's closest point and gives 8, so
// the boxes overlap but the shapes do not.
TEST(GQuadTest, MeetsARectangleThroughItsOutlineOrWithContainmentFirst) {
    struct Case {
        QuadRect rect;
        bool plain;            // outline overlap only
        bool containmentFirst;
    } cases[] = {
        {QuadRect(9, 9, 11, 11), false, true},     // wholly inside the region
        {QuadRect(0, 0, 20, 20), true, true},      // the region wholly inside the rectangle
        {QuadRect(15, 0, 25, 9), true, true},      // straddles the edge from (10, 3) to (17, 10)
        {QuadRect(17, 10, 30, 20), true, true},    // touches a corner only
        {QuadRect(14, 14, 20, 20), false, false},  // in the corner of the region's box, outside
        {QuadRect(30, 30, 40, 40), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuadDiamond().IntersectsRect(c.rect, false), c.plain)
            << c.rect.left << " " << c.rect.bottom << " " << c.rect.right << " " << c.rect.top;
        EXPECT_EQ(QuadDiamond().IntersectsRect(c.rect, true), c.containmentFirst)
            << c.rect.left << " " << c.rect.bottom << " " << c.rect.right << " " << c.rect.top;
    }
}

TEST(GQuadTest, BoxOfTheCornersAndTheRectangleForm) {
    const QuadRect box = QuadDiamond().GetBox();
    EXPECT_EQ(box.left, 3);
    EXPECT_EQ(box.bottom, 3);
    EXPECT_EQ(box.right, 17);
    EXPECT_EQ(box.top, 17);

    // Corner 0 is left/bottom and corner 2 the opposite right/top. A region made from a rectangle
    // contains that same rectangle, since its outline belongs to it.
    const GQuad fromRect(QuadRect(1, 2, 5, 7));
    EXPECT_EQ(fromRect.Corner(0).x, 1);
    EXPECT_EQ(fromRect.Corner(0).y, 2);
    EXPECT_EQ(fromRect.Corner(2).x, 5);
    EXPECT_EQ(fromRect.Corner(2).y, 7);
    EXPECT_TRUE(fromRect.ContainsRect(QuadRect(1, 2, 5, 7)));
    EXPECT_FALSE(fromRect.ContainsRect(QuadRect(1, 2, 5, 7.5)));
    const QuadRect b = fromRect.GetBox();
    EXPECT_EQ(b.left, 1);
    EXPECT_EQ(b.top, 7);
}

// The region agrees with an independent test: a point lies on the inner side
// of all four edges of a convex quadrilateral (either turning direction).
TEST(GQuadTest, AgreesWithEdgeSidesOnARandomGrid) {
    const GQuad quads[] = {QuadDiamond(), QuadDiamondClockwise(),
                           GQuad(QuadPoint(-3, -1), QuadPoint(8, -2), QuadPoint(11, 9), QuadPoint(-1, 6))};
    for (const GQuad& q : quads) {
        // Grid values are multiples of 0.25, which a double holds exactly, so the side values
        // below carry no rounding error. Some points fall right on an edge, such as (3.25, 9.75)
        // on the diamond.
        for (double x = -5.25; x < 20; x += 0.5) {
            for (double y = -5.25; y < 20; y += 0.5) {
                int positive = 0, negative = 0;
                for (int i = 0; i < 4; ++i) {
                    const QuadPoint& a = q.Corner(i);
                    const QuadPoint& b = q.Corner((i + 1) % 4);
                    // The sign of this cross product tells on which side of the edge from a to b
                    // the point lies. For (10, 10) and the edge (10, 3) to (17, 10) it is 7 * 7 -
                    // 7 * 0 = 49, and it turns negative for the clockwise corners.
                    const double side = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
                    if (side > 0) ++positive;
                    if (side < 0) ++negative;
                }
                // Points on an edge give 0 and count for neither sign, which keeps the outline
                // inside.
                EXPECT_EQ(q.ContainsPoint(x, y), positive == 0 || negative == 0) << x << "," << y;
            }
        }
    }
}

}  // namespace
