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
using OE = OutlineElement;
constexpr double kOutlineTestLimit = kOutlineLimit;

std::string OutlineDump(const Outline& o) {
    std::string s;
    for (const OE& e : o.elements) {
        static const char* const kNames[] = {"M", "L", "C", "Z"};
        s += (e.kind >= 0 && e.kind <= 3 ? kNames[e.kind] : "?");
        s += "(" + std::to_string(e.x) + "," + std::to_string(e.y) + ") ";
    }
    return s;
}

Outline OutlineRect(double x0, double y0, double x1, double y1) {
    OutlineBuilder b;
    b.AddRect(x0, y0, x1, y1);
    return b.Take();
}

Outline OutlineOf(const std::vector<OE>& elements, double x0, double y0, double x1, double y1) {
    Outline o;
    o.elements = elements;
    o.x0 = x0;
    o.y0 = y0;
    o.x1 = x1;
    o.y1 = y1;
    return o;
}

bool OutlineSameElements(const Outline& o, const std::vector<OE>& want) {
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
    EXPECT_TRUE(OutlineSameElements(b.GetOutline(), {{OE::kMove, 2, 2}, {OE::kLine, 5, -1}, {OE::kClose, 2, 2}}))
        << OutlineDump(b.GetOutline());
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
    EXPECT_EQ(o.elements[7].kind, OE::kCurve);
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
    EXPECT_EQ(o.elements.back().kind, OE::kClose);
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
    EXPECT_FALSE(
        OutlineRect(-kOutlineTestLimit, -kOutlineTestLimit, kOutlineTestLimit, kOutlineTestLimit).ExceedsLimit());
    EXPECT_TRUE(OutlineRect(-kOutlineTestLimit - 1, 0, 0, 1).ExceedsLimit());
    EXPECT_TRUE(OutlineRect(0, 0, kOutlineTestLimit + 0.5, 1).ExceedsLimit());
    EXPECT_TRUE(OutlineRect(0, -kOutlineTestLimit - 1, 1, 1).ExceedsLimit());
    EXPECT_TRUE(OutlineRect(0, 0, 1, kOutlineTestLimit + 1).ExceedsLimit());
}

TEST(OutlineTest, FilledSquareIsClosedAlongTheLimit) {
    Outline o = OutlineRect(-300000, 0, 0, 100);
    o.ClipToLimit(false);
    EXPECT_TRUE(OutlineSameElements(o, {{OE::kMove, -kOutlineTestLimit, 0},
                                        {OE::kLine, 0, 0},
                                        {OE::kLine, 0, 100},
                                        {OE::kLine, -kOutlineTestLimit, 100},
                                        {OE::kClose, -kOutlineTestLimit, 0}}))
        << OutlineDump(o);
    EXPECT_FALSE(o.ExceedsLimit());
}

TEST(OutlineTest, StrokedSquareKeepsThreeSidesOpen) {
    Outline o = OutlineRect(-300000, 0, 0, 100);
    o.ClipToLimit(true);
    EXPECT_TRUE(OutlineSameElements(o, {{OE::kMove, -kOutlineTestLimit, 0},
                                        {OE::kLine, 0, 0},
                                        {OE::kLine, 0, 100},
                                        {OE::kLine, -kOutlineTestLimit, 100}}))
        << OutlineDump(o);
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
    EXPECT_TRUE(OutlineSameElements(o, {{OE::kMove, 0, 0},
                                        {OE::kLine, -kOutlineTestLimit, 0},
                                        {OE::kMove, -kOutlineTestLimit, 100},
                                        {OE::kLine, 0, 100},
                                        {OE::kLine, 0, 0}}))
        << OutlineDump(o);
}

TEST(OutlineTest, SegmentBeyondTheLimitIsDropped) {
    for (const bool stroke : {false, true}) {
        OutlineBuilder b;
        b.MoveTo(Point2D(300000, 5));
        b.LineTo(Point2D(400000, 50));
        Outline o = b.Take();
        o.ClipToLimit(stroke);
        EXPECT_TRUE(o.elements.empty()) << stroke << " " << OutlineDump(o);
    }
    // Beside one that is kept.
    OutlineBuilder b;
    b.AddRect(0, 0, 10, 10);
    b.MoveTo(Point2D(300000, 5));
    b.LineTo(Point2D(400000, 50));
    Outline o = b.Take();
    o.ClipToLimit(true);
    EXPECT_EQ(o.elements.size(), 5u) << OutlineDump(o);
}

TEST(OutlineTest, WithinTheLimitNothingChanges) {
    Outline o = OutlineRect(-kOutlineTestLimit, -kOutlineTestLimit, kOutlineTestLimit, kOutlineTestLimit);
    const Outline before = o;
    o.ClipToLimit(false);
    EXPECT_TRUE(OutlineSameElements(o, before.elements));
}

TEST(OutlineTest, ClipAgainstSeveralEdges) {
    // A square much larger than the limit square becomes the limit square.
    Outline o = OutlineRect(-1e6, -1e6, 1e6, 1e6);
    o.ClipToLimit(false);
    for (const OE& e : o.elements) {
        EXPECT_LE(std::fabs(e.x), kOutlineTestLimit);
        EXPECT_LE(std::fabs(e.y), kOutlineTestLimit);
    }
    EXPECT_EQ(o.elements.front().kind, OE::kMove);
    EXPECT_EQ(o.elements.back().kind, OE::kClose);
    EXPECT_EQ(o.x0, -kOutlineTestLimit);
    EXPECT_EQ(o.y1, kOutlineTestLimit);
    // Stroked, nothing of it is left: every side lies outside.
    Outline s = OutlineRect(-1e6, -1e6, 1e6, 1e6);
    s.ClipToLimit(true);
    EXPECT_TRUE(s.elements.empty()) << OutlineDump(s);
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
    ASSERT_EQ(fill.elements.size(), 9u) << OutlineDump(fill);
    EXPECT_EQ(fill.elements[0].kind, OE::kMove);
    EXPECT_EQ(fill.elements[3].kind, OE::kCurve);
    EXPECT_EQ(fill.elements[3].x, kOutlineTestLimit);
    EXPECT_EQ(fill.elements[4].kind, OE::kLine);
    EXPECT_EQ(fill.elements[4].x, kOutlineTestLimit);
    EXPECT_EQ(fill.elements[7].Point(), Point2D(0, 100000));
    EXPECT_EQ(fill.elements[8].kind, OE::kClose);
    for (const OE& e : fill.elements) EXPECT_LE(e.x, kOutlineTestLimit);

    Outline stroke = b.GetOutline();
    stroke.ClipToLimit(true);
    // Move, sub-curve, move, sub-curve, then the closing side as a line.
    ASSERT_EQ(stroke.elements.size(), 9u) << OutlineDump(stroke);
    EXPECT_EQ(stroke.elements[4].kind, OE::kMove);
    EXPECT_EQ(stroke.elements[4].x, kOutlineTestLimit);
    EXPECT_EQ(stroke.elements[8].kind, OE::kLine);
    EXPECT_EQ(stroke.elements[8].Point(), Point2D(0, 0));
}

TEST(OutlineTest, IsPixelRectangle) {
    EXPECT_TRUE(OutlineRect(10.2, 5, 20.7, 9.5).IsPixelRectangle());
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
    open.elements.push_back(OE(OE::kLine, 10.2, 5.5));
    EXPECT_FALSE(open.IsPixelRectangle());
    // Not four sides.
    EXPECT_FALSE(quad({{10.2, 5}, {20.7, 5}, {20.9, 9.5}}, 2).IsPixelRectangle());
    OutlineBuilder curve;
    curve.MoveTo(Point2D(0, 0));
    curve.CurveTo(Point2D(1, 0), Point2D(1, 1), Point2D(0, 1));
    EXPECT_FALSE(curve.GetOutline().IsPixelRectangle());
}

namespace {
// After clipping: every coordinate and the box finite and within the
// limit; for fills every subpath starts with a move and ends closed.
void ExpectClipped(const Outline& o, bool forStroke, const std::string& name) {
    for (const OE& e : o.elements) {
        ASSERT_TRUE(std::isfinite(e.x) && std::isfinite(e.y)) << name;
        ASSERT_LE(std::fabs(e.x), kOutlineTestLimit) << name;
        ASSERT_LE(std::fabs(e.y), kOutlineTestLimit) << name;
    }
    for (const double v : {o.x0, o.y0, o.x1, o.y1}) {
        EXPECT_TRUE(std::isfinite(v)) << name;
        EXPECT_LE(std::fabs(v), kOutlineTestLimit) << name;
    }
    EXPECT_FALSE(o.ExceedsLimit()) << name;
    if (forStroke || o.elements.empty()) return;
    EXPECT_EQ(o.elements.front().kind, OE::kMove) << name;
    EXPECT_EQ(o.elements.back().kind, OE::kClose) << name;
    for (size_t i = 1; i < o.elements.size(); ++i)
        if (o.elements[i].kind == OE::kMove) {
            EXPECT_EQ(o.elements[i - 1].kind, OE::kClose) << name;
        }
}
}  // namespace

// Content can put anything into device space (a matrix such as
// 1e308 0 0 1e308 0 0 makes infinities, and their differences NaN): such
// subpaths are dropped, huge finite ones clipped, and nothing hangs.
TEST(OutlineTest, HostileOutlinesEndClippedOrEmpty) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<Point2D> points;  // a closed polygon; three points after a "curve" marker make a curve
        bool curve;
        size_t keptElementsFill;  // elements left besides the 10 x 10 square added to each
    };
    const Case cases[] = {
        {"NaN inside the limit box", {{0, 0}, {nan, 5}, {10, 10}}, false, 0},
        {"NaN in a move alone", {{nan, nan}}, false, 0},
        {"+inf", {{0, 0}, {inf, 0}, {inf, inf}}, false, 0},
        {"-inf", {{-inf, 0}, {0, 5}, {5, 5}}, false, 0},
        {"infinite times zero", {{inf * 0, 1}, {2, 2}, {3, 1}}, false, 0},
        {"NaN control point", {{0, 0}, {nan, 0}, {5, 5}, {10, 0}}, true, 0},
        {"infinite control point", {{0, 0}, {inf, 0}, {-inf, 5}, {10, 0}}, true, 0},
        {"1e300 square", {{-1e300, -1e300}, {1e300, -1e300}, {1e300, 1e300}, {-1e300, 1e300}}, false, 5},
        {"1e308 square", {{-1e308, -1e308}, {1e308, -1e308}, {1e308, 1e308}, {-1e308, 1e308}}, false, 5},
        {"1e300 control points", {{0, 0}, {1e300, -1e300}, {-1e300, 1e300}, {10, 0}}, true, 0},
        {"1e300 curve end", {{0, 0}, {1, 1e5}, {1e5, 1e300}, {1e300, -1e300}}, true, 0},
    };
    for (const Case& c : cases) {
        for (const bool stroke : {false, true}) {
            OutlineBuilder b;
            b.AddRect(0, 0, 10, 10);
            b.MoveTo(c.points[0]);
            if (c.curve) {
                b.CurveTo(c.points[1], c.points[2], c.points[3]);
            } else {
                for (size_t i = 1; i < c.points.size(); ++i) b.LineTo(c.points[i]);
            }
            b.ClosePath();
            Outline o = b.Take();
            ASSERT_TRUE(o.ExceedsLimit()) << c.name;
            o.ClipToLimit(stroke);
            ExpectClipped(o, stroke, c.name);
            if (!stroke && c.keptElementsFill > 0) {
                EXPECT_EQ(o.elements.size(), 5 + c.keptElementsFill) << c.name;
            }
            // The square within the limit is kept as it was.
            ASSERT_GE(o.elements.size(), 5u) << c.name;
            EXPECT_EQ(o.elements[2].Point(), Point2D(10, 10)) << c.name;
        }
    }
}

TEST(OutlineTest, AMillionElementsAreClipped) {
    // A zigzag across the limit on the left and right, a million lines, and
    // a hundred thousand curves with control points far beyond it.
    OutlineBuilder b;
    b.MoveTo(Point2D(0, -200000));
    for (int i = 0; i < 1000000; ++i) b.LineTo(Point2D(i % 2 ? 300000.5 : -300000.5, -200000 + 0.4 * i));
    b.ClosePath();
    b.MoveTo(Point2D(0, 0));
    for (int i = 0; i < 100000; ++i) {
        const double far = (i % 3 == 0) ? 1e300 : (i % 3 == 1 ? 1e6 : 5e5);
        b.CurveTo(Point2D(far, -far), Point2D(-far, far), Point2D((i % 7) * 1000.0, (i % 5) * 1000.0));
    }
    b.ClosePath();
    for (const bool stroke : {false, true}) {
        Outline o = b.GetOutline();
        o.ClipToLimit(stroke);
        ExpectClipped(o, stroke, stroke ? "stroke" : "fill");
        EXPECT_GT(o.elements.size(), 1000000u);
    }
}

// Element lists not made by the builder: a close followed by segments
// starts the next subpath at the close's point; an outline may start with a
// segment; closes without segments after them end nothing.
TEST(OutlineTest, SubpathsOfElementLists) {
    const double L = kOutlineTestLimit;
    Outline a = OutlineOf({{OE::kMove, -300000, 0},
                           {OE::kLine, 0, 0},
                           {OE::kLine, 0, 100},
                           {OE::kClose, -300000, 0},
                           {OE::kLine, 0, 200},
                           {OE::kLine, -300000, 200}},
                          -300000, 0, 0, 200);
    a.ClipToLimit(false);
    ASSERT_EQ(a.elements.size(), 9u) << OutlineDump(a);
    EXPECT_EQ(a.elements[3].kind, OE::kLine);  // the closing segment's crossing
    EXPECT_EQ(a.elements[3].x, -L);
    EXPECT_NEAR(a.elements[3].y, 100 - 100 * L / 300000, 1e-9);
    EXPECT_EQ(a.elements[4].kind, OE::kClose);
    EXPECT_EQ(a.elements[5].kind, OE::kMove);
    EXPECT_EQ(a.elements[5].x, -L);
    EXPECT_NEAR(a.elements[5].y, 200 * (300000 - L) / 300000, 1e-9);
    EXPECT_EQ(a.elements[8].kind, OE::kClose);
    EXPECT_EQ(a.elements[8].Point(), a.elements[5].Point());

    Outline b = OutlineOf({{OE::kLine, -300000, 5}, {OE::kLine, 0, 5}, {OE::kLine, 0, 10}}, -300000, 5, 0, 10);
    b.ClipToLimit(false);
    ASSERT_GE(b.elements.size(), 4u) << OutlineDump(b);
    EXPECT_EQ(b.elements[0].kind, OE::kMove);
    EXPECT_EQ(b.elements[0].Point(), Point2D(-L, 5));
    EXPECT_EQ(b.elements.back().kind, OE::kClose);

    Outline c = OutlineOf({{OE::kClose, 1, 1},
                           {OE::kClose, 2, 2},
                           {OE::kMove, 0, 0},
                           {OE::kLine, -300000, 0},
                           {OE::kLine, 0, 10},
                           {OE::kClose, 0, 0},
                           {OE::kClose, 0, 0}},
                          -300000, 0, 0, 10);
    for (const bool stroke : {false, true}) {
        Outline o = c;
        o.ClipToLimit(stroke);
        ASSERT_FALSE(o.elements.empty());
        EXPECT_EQ(o.elements[0].Point(), Point2D(0, 0)) << OutlineDump(o);
        for (const OE& e : o.elements) EXPECT_GE(e.x, -L);
    }
}

TEST(OutlineTest, SegmentWithoutMoveStartsAtTheStartPoint) {
    OutlineBuilder b;
    b.LineTo(Point2D(3, 4));
    ASSERT_EQ(b.GetOutline().elements.size(), 2u);
    EXPECT_EQ(b.GetOutline().elements[0].kind, OE::kMove);
    EXPECT_EQ(b.GetOutline().elements[0].Point(), Point2D(0, 0));
    EXPECT_EQ(b.GetOutline().x1, 3);
    EXPECT_EQ(b.GetOutline().y1, 4);
}
