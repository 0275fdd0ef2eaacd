// Device outlines: building them, limit clipping of fills and strokes, and
// the pixel-rectangle test.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Outline.h"

using namespace VOZOrivu::Private;

namespace {
using E = OutlineElement;
constexpr double L = kOutlineLimit;

std::string Dump(const Outline& o) {
    std::string s;
    for (const E& e : o.elements) {
        static const char* const kNames[] = {"M", "L", "C", "Z"};
        s += (e.kind >= 0 && e.kind <= 3 ? kNames[e.kind] : "?");
        s += "(" + std::to_string(e.x) + "," + std::to_string(e.y) + ") ";
    }
    return s;
}

Outline Rect(double x0, double y0, double x1, double y1) {
    OutlineBuilder b;
    b.AddRect(x0, y0, x1, y1);
    return b.Take();
}

Outline Elements(const std::vector<E>& elements, double x0, double y0, double x1, double y1) {
    Outline o;
    o.elements = elements;
    o.x0 = x0;
    o.y0 = y0;
    o.x1 = x1;
    o.y1 = y1;
    return o;
}

bool SameElements(const Outline& o, const std::vector<E>& want) {
    if (o.elements.size() != want.size()) return false;
    for (size_t i = 0; i < want.size(); ++i)
        if (o.elements[i].kind != want[i].kind || o.elements[i].x != want[i].x || o.elements[i].y != want[i].y)
            return false;
    return true;
}
}  // namespace

TEST(OutlineTest, BuilderElementsAndBox) {
    OutlineBuilder b;
    b.MoveTo(Point2D(1, 1));
    b.MoveTo(Point2D(2, 2));
    ASSERT_EQ(b.GetOutline().elements.size(), 1u);
    EXPECT_EQ(b.GetOutline().elements[0].Point(), Point2D(2, 2));
    EXPECT_EQ(b.StartPoint(), Point2D(2, 2));
    b.LineTo(Point2D(5, -1));
    b.ClosePath();
    b.ClosePath();
    EXPECT_TRUE(SameElements(b.GetOutline(), {{E::kMove, 2, 2}, {E::kLine, 5, -1}, {E::kClose, 2, 2}}))
        << Dump(b.GetOutline());
    // The first segment starts the box at its move.
    EXPECT_EQ(b.GetOutline().x0, 2);
    EXPECT_EQ(b.GetOutline().y0, -1);
    EXPECT_EQ(b.GetOutline().x1, 5);
    EXPECT_EQ(b.GetOutline().y1, 2);

    b.MoveTo(Point2D(10, 10));
    b.CurveTo(Point2D(11, 12), Point2D(13, 12), Point2D(14, 10));
    b.CurveToFromCurrent(Point2D(15, 0), Point2D(16, 1));
    const Outline o = b.Take();
    ASSERT_EQ(o.elements.size(), 10u);
    EXPECT_EQ(o.elements[7].kind, E::kCurve);
    EXPECT_EQ(o.elements[7].Point(), Point2D(14, 10));  // the current point as first control
    EXPECT_EQ(o.x1, 16);
    EXPECT_EQ(o.y1, 12);
    EXPECT_EQ(o.y0, -1);
    EXPECT_TRUE(b.GetOutline().IsEmpty());

    OutlineBuilder empty;
    empty.ClosePath();
    EXPECT_TRUE(empty.GetOutline().IsEmpty());
}

TEST(OutlineTest, LoneMoveAndCloseGrowTheBox) {
    OutlineBuilder b;
    b.AddRect(0, 0, 10, 10);
    b.MoveTo(Point2D(20, 30));
    b.ClosePath();
    const Outline& o = b.GetOutline();
    EXPECT_EQ(o.elements.back().kind, E::kClose);
    EXPECT_EQ(o.x0, 0);
    EXPECT_EQ(o.y0, 0);
    EXPECT_EQ(o.x1, 20.1);
    EXPECT_EQ(o.y1, 30.1);
    // A lone move on its own does not enter the box.
    OutlineBuilder m;
    m.AddRect(0, 0, 10, 10);
    m.MoveTo(Point2D(20, 30));
    EXPECT_EQ(m.GetOutline().x1, 10);
}

TEST(OutlineTest, ExceedsLimit) {
    EXPECT_FALSE(Rect(-L, -L, L, L).ExceedsLimit());
    EXPECT_TRUE(Rect(-L - 1, 0, 0, 1).ExceedsLimit());
    EXPECT_TRUE(Rect(0, 0, L + 0.5, 1).ExceedsLimit());
    EXPECT_TRUE(Rect(0, -L - 1, 1, 1).ExceedsLimit());
    EXPECT_TRUE(Rect(0, 0, 1, L + 1).ExceedsLimit());
}

TEST(OutlineTest, FilledSquareIsClosedAlongTheLimit) {
    Outline o = Rect(-300000, 0, 0, 100);
    o.ClipToLimit(false);
    EXPECT_TRUE(SameElements(o, {{E::kMove, -L, 0},
                                 {E::kLine, 0, 0},
                                 {E::kLine, 0, 100},
                                 {E::kLine, -L, 100},
                                 {E::kClose, -L, 0}}))
        << Dump(o);
    EXPECT_FALSE(o.ExceedsLimit());
}

TEST(OutlineTest, StrokedSquareKeepsThreeSidesOpen) {
    Outline o = Rect(-300000, 0, 0, 100);
    o.ClipToLimit(true);
    EXPECT_TRUE(SameElements(o, {{E::kMove, -L, 0}, {E::kLine, 0, 0}, {E::kLine, 0, 100}, {E::kLine, -L, 100}}))
        << Dump(o);
}

// The square again, starting at a corner inside: the side back to the start
// (the closing segment) must still be stroked.
TEST(OutlineTest, StrokedClosingSideIsKept) {
    OutlineBuilder b;
    b.MoveTo(Point2D(0, 0));
    b.LineTo(Point2D(-300000, 0));
    b.LineTo(Point2D(-300000, 100));
    b.LineTo(Point2D(0, 100));
    b.ClosePath();
    Outline o = b.Take();
    o.ClipToLimit(true);
    EXPECT_TRUE(SameElements(o, {{E::kMove, 0, 0},
                                 {E::kLine, -L, 0},
                                 {E::kMove, -L, 100},
                                 {E::kLine, 0, 100},
                                 {E::kLine, 0, 0}}))
        << Dump(o);
}

TEST(OutlineTest, SegmentBeyondTheLimitIsDropped) {
    for (const bool stroke : {false, true}) {
        OutlineBuilder b;
        b.MoveTo(Point2D(300000, 5));
        b.LineTo(Point2D(400000, 50));
        Outline o = b.Take();
        o.ClipToLimit(stroke);
        EXPECT_TRUE(o.elements.empty()) << stroke << " " << Dump(o);
    }
    // Beside one that is kept.
    OutlineBuilder b;
    b.AddRect(0, 0, 10, 10);
    b.MoveTo(Point2D(300000, 5));
    b.LineTo(Point2D(400000, 50));
    Outline o = b.Take();
    o.ClipToLimit(true);
    EXPECT_EQ(o.elements.size(), 5u) << Dump(o);
}

TEST(OutlineTest, WithinTheLimitNothingChanges) {
    Outline o = Rect(-L, -L, L, L);
    const Outline before = o;
    o.ClipToLimit(false);
    EXPECT_TRUE(SameElements(o, before.elements));
}

TEST(OutlineTest, ClipAgainstSeveralEdges) {
    // A square much larger than the limit square becomes the limit square.
    Outline o = Rect(-1e6, -1e6, 1e6, 1e6);
    o.ClipToLimit(false);
    for (const E& e : o.elements) {
        EXPECT_LE(std::fabs(e.x), L);
        EXPECT_LE(std::fabs(e.y), L);
    }
    EXPECT_EQ(o.elements.front().kind, E::kMove);
    EXPECT_EQ(o.elements.back().kind, E::kClose);
    EXPECT_EQ(o.x0, -L);
    EXPECT_EQ(o.y1, L);
    // Stroked, nothing of it is left: every side lies outside.
    Outline s = Rect(-1e6, -1e6, 1e6, 1e6);
    s.ClipToLimit(true);
    EXPECT_TRUE(s.elements.empty()) << Dump(s);
}

TEST(OutlineTest, CurveCrossingTheLimit) {
    // A half circle-like arch from x = 0 out to x = 400000 and back.
    OutlineBuilder b;
    b.MoveTo(Point2D(0, 0));
    b.CurveTo(Point2D(533333, 0), Point2D(533333, 100000), Point2D(0, 100000));
    b.ClosePath();
    Outline fill = b.GetOutline();
    fill.ClipToLimit(false);
    // Move, a sub-curve to the edge, a line along the edge, a sub-curve back,
    // close.
    ASSERT_EQ(fill.elements.size(), 9u) << Dump(fill);
    EXPECT_EQ(fill.elements[0].kind, E::kMove);
    EXPECT_EQ(fill.elements[3].kind, E::kCurve);
    EXPECT_EQ(fill.elements[3].x, L);
    EXPECT_EQ(fill.elements[4].kind, E::kLine);
    EXPECT_EQ(fill.elements[4].x, L);
    EXPECT_EQ(fill.elements[7].Point(), Point2D(0, 100000));
    EXPECT_EQ(fill.elements[8].kind, E::kClose);
    for (const E& e : fill.elements) EXPECT_LE(e.x, L);

    Outline stroke = b.GetOutline();
    stroke.ClipToLimit(true);
    // Move, sub-curve, move, sub-curve, then the closing side as a line.
    ASSERT_EQ(stroke.elements.size(), 9u) << Dump(stroke);
    EXPECT_EQ(stroke.elements[4].kind, E::kMove);
    EXPECT_EQ(stroke.elements[4].x, L);
    EXPECT_EQ(stroke.elements[8].kind, E::kLine);
    EXPECT_EQ(stroke.elements[8].Point(), Point2D(0, 0));
}

TEST(OutlineTest, IsPixelRectangle) {
    EXPECT_TRUE(Rect(10.2, 5, 20.7, 9.5).IsPixelRectangle());
    const auto quad = [](std::vector<Point2D> pts, int extra) {
        OutlineBuilder b;
        b.MoveTo(pts[0]);
        for (size_t i = 1; i < pts.size(); ++i) b.LineTo(pts[i]);
        if (extra == 1) b.LineTo(pts[0]);
        if (extra == 2) b.ClosePath();
        if (extra == 3) {
            b.LineTo(pts[0]);
            b.ClosePath();
        }
        return b.Take();
    };
    const std::vector<Point2D> skewed = {{10.2, 5}, {20.7, 5}, {20.9, 9.5}, {10.0, 9.5}};
    for (int extra = 0; extra < 4; ++extra) EXPECT_TRUE(quad(skewed, extra).IsPixelRectangle()) << extra;
    // The left side's x values have different floors.
    EXPECT_FALSE(quad({{10.2, 5}, {20.7, 5}, {20.9, 9.5}, {9.9, 9.5}}, 2).IsPixelRectangle());
    // The right side's ceilings differ.
    EXPECT_FALSE(quad({{10.2, 5}, {20.7, 5}, {21.1, 9.5}, {10.0, 9.5}}, 2).IsPixelRectangle());
    // Other orders of the corners: clockwise, starting with a vertical side.
    EXPECT_TRUE(quad({{10.2, 5}, {10.2, 9.5}, {20.7, 9.5}, {20.7, 5}}, 2).IsPixelRectangle());
    EXPECT_TRUE(quad({{20.7, 9.5}, {10.2, 9.5}, {10.2, 5}, {20.7, 5}}, 2).IsPixelRectangle());
    EXPECT_FALSE(quad({{10.2, 5}, {10.2, 9.5}, {20.7, 9.5}, {20.7, 4.5}}, 2).IsPixelRectangle());
    // A fifth line that does not go back to the start.
    Outline open = quad(skewed, 0);
    open.elements.push_back(E(E::kLine, 10.2, 5.5));
    EXPECT_FALSE(open.IsPixelRectangle());
    // Not four sides.
    EXPECT_FALSE(quad({{10.2, 5}, {20.7, 5}, {20.9, 9.5}}, 2).IsPixelRectangle());
    OutlineBuilder curve;
    curve.MoveTo(Point2D(0, 0));
    curve.CurveTo(Point2D(1, 0), Point2D(1, 1), Point2D(0, 1));
    EXPECT_FALSE(curve.GetOutline().IsPixelRectangle());
}
