#include "GAnchorPoint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Point = GPointBase<double>;
using Rect = GRectBase<double>;
using Matrix = GMatrixBase<double>;

constexpr double kEps = 1e-9;

// How a viewer shows a page rotated by r degrees: user space turned
// clockwise by r.
Point Shown(const Point& p, int32_t r) {
    const double t = -r * M_PI / 180;
    return Point(p.x * std::cos(t) - p.y * std::sin(t), p.x * std::sin(t) + p.y * std::cos(t));
}

Rect ShownBox(const Rect& box, int32_t r) {
    const Point corners[4] = {Shown(Point(box.left, box.bottom), r), Shown(Point(box.right, box.bottom), r),
                              Shown(Point(box.right, box.top), r), Shown(Point(box.left, box.top), r)};
    Rect out(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
    for (const Point& c : corners) {
        out.left = std::min(out.left, c.x);
        out.right = std::max(out.right, c.x);
        out.bottom = std::min(out.bottom, c.y);
        out.top = std::max(out.top, c.y);
    }
    return out;
}

// Where anchor k lies on a box as seen: centre, corners, side middles.
Point SeenAnchor(const Rect& b, int32_t k) {
    const double xm = (b.left + b.right) / 2;
    const double ym = (b.bottom + b.top) / 2;
    const Point points[9] = {{xm, ym},     {b.left, b.bottom}, {b.left, b.top},  {b.right, b.bottom}, {b.right, b.top},
                             {b.left, ym}, {xm, b.top},        {b.right, ym},    {xm, b.bottom}};
    return points[k];
}

void ExpectPoint(const Point& p, double x, double y) {
    EXPECT_NEAR(p.x, x, kEps);
    EXPECT_NEAR(p.y, y, kEps);
}

TEST(GAnchorPointTest, RotateAnchorTable) {
    const int32_t table[9][4] = {{0, 0, 0, 0}, {1, 3, 4, 2}, {2, 1, 3, 4}, {3, 4, 2, 1}, {4, 2, 1, 3},
                                 {5, 8, 7, 6}, {6, 5, 8, 7}, {7, 6, 5, 8}, {8, 7, 6, 5}};
    for (int32_t anchor = 0; anchor < 9; ++anchor) {
        for (int32_t q = 0; q < 4; ++q) {
            for (int32_t turns : {0, 1, -1, 3, -7}) {
                EXPECT_EQ(GRotateAnchor(q * 90 + turns * 360, anchor), table[anchor][q]) << q * 90 + turns * 360;
            }
        }
    }
    // An anchor outside 0 to 8 is none on unrotated pages as on turned ones.
    for (int32_t rotation : {0, 360, -360, 720, 90, 270})
        for (int32_t anchor : {12, 9, -1, -3}) EXPECT_EQ(GRotateAnchor(rotation, anchor), -1) << rotation << " " << anchor;
    EXPECT_EQ(GAnchorPoint(GRectBase<double>(10, 20, 30, 40), 12, 0).x, 0);
    EXPECT_EQ(GRotateAnchor(180, -1), -1);
    EXPECT_EQ(GRotateAnchor(45, 1), -1);
    EXPECT_EQ(GRotateAnchor(450, 1), GRotateAnchor(90, 1));
    EXPECT_EQ(GRotateAnchor(90, 1), 3);
    EXPECT_EQ(GRotateAnchor(-90, 1), 2);
    EXPECT_EQ(GRotateAnchor(-270, 1), 3);
    EXPECT_EQ(GRotateAnchor(-180, 1), 4);
    EXPECT_EQ(GRotateAnchor(INT32_MIN, 1), -1);
    EXPECT_EQ(GRotateAnchor(INT32_MAX, 1), -1);
}

// The point found for a displayed anchor is the one a viewer shows there.
TEST(GAnchorPointTest, AnchorPointIsWhatTheViewerShows) {
    const Rect box(10, 20, 110, 220);
    for (int32_t r : {0, 90, 180, 270, -90, 450}) {
        const Rect seen = ShownBox(box, r);
        for (int32_t anchor = 0; anchor < 9; ++anchor) {
            const Point user = GAnchorPoint(box, anchor, r);
            const Point shown = Shown(user, r);
            const Point expected = SeenAnchor(seen, anchor);
            EXPECT_NEAR(shown.x, expected.x, kEps) << "r " << r << " anchor " << anchor;
            EXPECT_NEAR(shown.y, expected.y, kEps) << "r " << r << " anchor " << anchor;
        }
    }
    ExpectPoint(GAnchorPoint(box, 12, 0), 0, 0);
    ExpectPoint(GAnchorPoint(box, 12, 90), 0, 0);
    ExpectPoint(GAnchorPoint(box, 1, 45), 0, 0);
    ExpectPoint(GAnchorPoint(box, -1, 0), 0, 0);
}

TEST(GAnchorPointTest, DisplayToUser) {
    const Rect box(0, 0, 100, 200);
    ExpectPoint(GDisplayToUserPoint(Point(10, 20), box, 90), 80, 10);
    ExpectPoint(GDisplayToUserPoint(Point(10, 20), box, 0), 10, 20);

    // Shown again, the user point lies at the offset from the displayed lower left.
    const Rect other(30, 40, 130, 90);
    for (int32_t r : {0, 90, 180, 270, -180}) {
        const Rect seen = ShownBox(other, r);
        const Point user = GDisplayToUserPoint(Point(7, 3), other, r);
        const Point shown = Shown(user, r);
        EXPECT_NEAR(shown.x, seen.left + 7, kEps) << r;
        EXPECT_NEAR(shown.y, seen.bottom + 3, kEps) << r;
    }

    const Rect same = GDisplayToUserRect(Rect(10, 20, 30, 40), box, 0);
    EXPECT_EQ(same.left, 10);
    EXPECT_EQ(same.bottom, 20);
    EXPECT_EQ(same.right, 30);
    EXPECT_EQ(same.top, 40);
    const Rect turned = GDisplayToUserRect(Rect(10, 20, 30, 40), box, 90);
    EXPECT_NEAR(turned.left, 60, kEps);
    EXPECT_NEAR(turned.bottom, 10, kEps);
    EXPECT_NEAR(turned.right, 80, kEps);
    EXPECT_NEAR(turned.top, 30, kEps);
    // The displayed origin of an unrotated box at the origin is the point
    // (0, 0), which an empty rectangle takes as its tiny square.
    const Rect origin = GDisplayToUserRect(Rect(0, 0, 0, 0), box, 0);
    EXPECT_FALSE(origin.IsEmpty());
    EXPECT_NEAR(origin.right, 0, 1e-6);
}

TEST(GAnchorPointTest, AnchoredPlacement) {
    const Rect object(0, 0, 10, 20);
    const Matrix plain = GAnchoredPlacement(object, 1, 0, 5, 6, Rect(100, 100, 200, 300), 4, 0);
    EXPECT_NEAR(plain.a, 1, kEps);
    EXPECT_NEAR(plain.b, 0, kEps);
    EXPECT_NEAR(plain.e, 205, kEps);
    EXPECT_NEAR(plain.f, 306, kEps);

    // Turned by 90 degrees on an unrotated page: the corner that ends up
    // lower left is (0, 20), and it lands on the target's lower left.
    const Matrix turned = GAnchoredPlacement(object, 1, 90, 0, 0, Rect(100, 100, 200, 300), 1, 0);
    Point corner(0, 20);
    corner.Transform(turned);
    ExpectPoint(corner, 100, 100);

    // On a page rotated by 90 the object is turned with it, and the offset
    // runs along the displayed x axis (user y).
    const Matrix onRotated = GAnchoredPlacement(object, 1, 0, 5, 0, Rect(0, 0, 100, 200), 1, 90);
    EXPECT_NEAR(onRotated.a, 0, kEps);
    EXPECT_NEAR(onRotated.b, 1, kEps);
    EXPECT_NEAR(onRotated.c, -1, kEps);
    EXPECT_NEAR(onRotated.d, 0, kEps);
    EXPECT_NEAR(onRotated.e, 100, kEps);
    EXPECT_NEAR(onRotated.f, 5, kEps);

    // Every anchor pair under every rotation: the placed object's anchor is
    // the target's anchor moved by the displayed offset.
    const Rect target(50, 60, 250, 160);
    for (int32_t r : {0, 90, 180, 270}) {
        for (int32_t a = 0; a < 9; ++a) {
            const Matrix m = GAnchoredPlacement(object, a, 30, 4, -2, target, 8 - a, r);
            Rect placed = object;
            placed.Transform(m);
            const Point got = Shown(GAnchorPoint(placed, a, r), r);
            const Point want = Shown(GAnchorPoint(target, 8 - a, r), r);
            EXPECT_NEAR(got.x, want.x + 4, kEps) << r << " " << a;
            EXPECT_NEAR(got.y, want.y - 2, kEps) << r << " " << a;
        }
    }
}

TEST(GAnchorPointTest, TransformAboutPoint) {
    for (int32_t r : {0, 90, 180, 270, -90, 33}) {
        const Matrix m = GTransformAboutPoint(Matrix(), 12.5, -7, r);
        EXPECT_NEAR(m.a, 1, kEps);
        EXPECT_NEAR(m.b, 0, kEps);
        EXPECT_NEAR(m.c, 0, kEps);
        EXPECT_NEAR(m.d, 1, kEps);
        EXPECT_NEAR(m.e, 0, kEps);
        EXPECT_NEAR(m.f, 0, kEps);
    }
    // Stretching along the displayed x axis of a page rotated by 90 stretches
    // user y, and the point stays put.
    const Matrix m = GTransformAboutPoint(Matrix(2, 0, 0, 1, 0, 0), 10, 20, 90);
    EXPECT_NEAR(m.a, 1, kEps);
    EXPECT_NEAR(m.b, 0, kEps);
    EXPECT_NEAR(m.c, 0, kEps);
    EXPECT_NEAR(m.d, 2, kEps);
    EXPECT_NEAR(m.e, 0, kEps);
    EXPECT_NEAR(m.f, -20, kEps);
    Point p(10, 20);
    p.Transform(m);
    ExpectPoint(p, 10, 20);

    const Matrix moved = GTransformAboutPoint(Matrix(1, 0, 0, 1, 5, 0), 3, 4, 270);
    Point q(3, 4);
    q.Transform(moved);
    ExpectPoint(q, 3, 4);
}

}  // namespace
