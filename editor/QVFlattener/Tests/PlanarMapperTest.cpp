// The planar mapper: set-up, point conversions both ways, paths to
// outlines and back, placed rectangles cut to the limit rectangle (against
// an exact rational clip made in Python), and hostile coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DBMeasures.h"
#include "DBPathCursor.h"
#include "DBPaths.h"
#include "GOContextScope.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOText.h"
#include "GOSubPath.h"
#include "GPathBuffer.h"
#include "KvelDB.h"
#include "OvTestSupport.h"
#include "PlanarMapper.h"
#include "PlanarTestSupport.h"
#include "QVFlattenerTestSupport.h"
#include "QVTrapError.h"

namespace {

using QVTrapper::PlanarMapper;
using Point = GPointBase<double>;
using Rect = GRectBase<double>;
using Matrix = GMatrixBase<double>;

using planartest::Members;
using planartest::PointsOf;
using planartest::RegionArea;
using planartest::RegionOwner;

// The limit argument is 1 unless a test is about points outside the page. No matrix is set, so
// page coordinates go straight to planar ones.
PlanarMapper Page(double width, double height, int32_t limit = 1) {
    PlanarMapper mapper;
    mapper.Init(Rect(0, 0, width, height), limit);
    return mapper;
}

TEST(PlanarMapperTest, SetUpAndPointsFollowThePageRectangle) {
    struct Case {
        double width, height;
        double scale;
        double ratio;
    };
    // The usual scale is 1024 units a point, and the page must fit in the 39000000 units between
    // 500000 and 39500000. A width of 50000 would need 51200000, so the scale falls to 39000000 /
    // 50000 = 780. A height of 38085.9375 × 1024 is exactly 39000000 and just fits.
    const Case cases[] = {
        {600, 800, 1024, 1},
        {50000, 100, 780, 780.0 / 1024},
        {100, 38085.9375, 1024, 1},
        {1, 1, 1024, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        PlanarMapper mapper = Page(c.width, c.height);
        EXPECT_DOUBLE_EQ(mapper.Scale(), c.scale);
        EXPECT_DOUBLE_EQ(mapper.ScaleRatio(), c.ratio);
        int32_t row = 0, column = 0;
        mapper.ToPlanar(Point(c.width / 2, c.height / 2), row, column, false);
        // The middle of the page lands on 20000000 in both directions, whatever the page's size or
        // scale.
        EXPECT_EQ(row, 20000000);
        EXPECT_EQ(column, 20000000);
        // Every point of the page lies within the square.
        for (const Point& corner : {Point(0, 0), Point(c.width, c.height)}) {
            mapper.ToPlanar(corner, row, column, false);
            EXPECT_GE(row, 500000);
            EXPECT_LE(row, 39500000);
            EXPECT_GE(column, 500000);
            EXPECT_LE(column, 39500000);
        }
    }
    PlanarMapper mapper = Page(600, 800);
    int32_t row = 0, column = 0;
    mapper.ToPlanar(Point(301, 400), row, column, false);
    // x = 301 is one point right of the middle of a page 600 wide, hence 1024 units more; y is on
    // the middle and does not move.
    EXPECT_EQ(column, 20001024);
    EXPECT_EQ(row, 20000000);
    const Point back = mapper.ToPdf(row, column);
    EXPECT_DOUBLE_EQ(back.x, 301);
    EXPECT_DOUBLE_EQ(back.y, 400);
    // The order is top, left, bottom, right in rows and columns. Rows grow with y, so the planar
    // bottom, 1024 units up, becomes the PDF top of 401, and 2048 columns become two points in
    // width.
    const Rect bounds = mapper.BoundsToPdf({20000000, 20000000, 20001024, 20002048});
    EXPECT_DOUBLE_EQ(bounds.left, 300);
    EXPECT_DOUBLE_EQ(bounds.bottom, 400);
    EXPECT_DOUBLE_EQ(bounds.right, 302);
    EXPECT_DOUBLE_EQ(bounds.top, 401);
    // Far points, with or without the limit flag, land on the limit.
    for (int32_t flag : {0, 1}) {
        PlanarMapper m = Page(600, 800, flag);
        m.ToPlanar(Point(1e6, -1e308), row, column, false);
        const Point p = m.ToPdf(row, column);
        // One planar unit is 1/1024 of a point, about 0.00098, so the tolerance allows for one
        // unit of rounding.
        EXPECT_NEAR(p.x, 600, 1e-3);
        EXPECT_NEAR(p.y, 0, 1e-3);
    }
}

TEST(PlanarMapperTest, MatricesSetTheIdentityFlagWithinTheTolerance) {
    PlanarMapper mapper = Page(600, 800);
    // An offset of a millionth of a point is far less than a planar unit and still counts as the
    // identity.
    mapper.SetMatrix(Matrix(1, 0, 0, 1, 1e-6, 0));
    EXPECT_TRUE(mapper.IsIdentity());
    mapper.SetMatrix(Matrix(2, 0, 0, 2, 10, 0));
    EXPECT_FALSE(mapper.IsIdentity());
    EXPECT_DOUBLE_EQ(mapper.InverseMatrix().a, 0.5);
    // The matrix maps x to 2x + 10, so its inverse maps x to x/2 - 5.
    EXPECT_DOUBLE_EQ(mapper.InverseMatrix().e, -5);
    int32_t row = 0, column = 0;
    // The matrix is applied before scaling: 2 × 145 + 10 = 300 and 2 × 200 = 400, the middle of
    // the page.
    mapper.ToPlanar(Point(145, 200), row, column, false);
    EXPECT_EQ(column, 20000000);
    EXPECT_EQ(row, 20000000);
    mapper.Reset();
    EXPECT_TRUE(mapper.IsIdentity());
    EXPECT_DOUBLE_EQ(mapper.Scale(), 1024);
}

TEST(PlanarMapperTest, SubPathsBecomeOutlinesByTheirSegmentKinds) {
    PlanarMapper mapper = Page(600, 800);
    // Each case starts at (300, 400), the middle of the page, so the first outline point has this
    // value for both row and column.
    const int32_t o = 20000000;
    struct Case {
        const char* name;
        GPathBuffer data;
        bool close;
        // Number of points expected, with the repeated first point of a closed outline included; 0
        // leaves the number unchecked.
        int32_t points;
        bool curved;
        bool open;
    };
    std::vector<Case> cases;
    {
        GPathBuffer b;
        b.AppendRect(300, 400, 1, 2);
        // Passed with close = false and still closed, because the rectangle brings its own
        // closing. Four corners and the repeated first one make 5.
        cases.push_back({"rectangle", b, false, 5, false, false});
    }
    {
        GPathBuffer b;
        b.AppendMoveTo(Point(300, 400));
        b.AppendCurveTo(Point(300, 400), Point(310, 410), Point(310, 410));
        // Both control points lie on the ends, so the curve is a straight line and is stored as
        // its two end points.
        cases.push_back({"curve with controls on its ends", b, false, 2, false, true});
    }
    {
        GPathBuffer b;
        b.AppendMoveTo(Point(300, 400));
        // In this form the first control point is the current point, (300, 400). The y form below
        // leaves out the second one, which is the end point.
        b.AppendCurveV(Point(310, 400), Point(310, 410));
        cases.push_back({"v-curve", b, true, 0, true, false});
    }
    {
        GPathBuffer b;
        b.AppendMoveTo(Point(300, 400));
        b.AppendCurveY(Point(300, 410), Point(310, 410));
        cases.push_back({"y-curve", b, false, 0, true, true});
    }
    {
        GPathBuffer b;
        b.AppendMoveTo(Point(300, 400));
        b.AppendLineTo(Point(301, 400));
        b.AppendLineTo(Point(301, 401));
        b.AppendClose();
        cases.push_back({"closed triangle", b, false, 4, false, false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The owner frees the outline also when one of the assertions below leaves the test early.
        RegionOwner outline(mapper.SubPathToOutline(c.data, c.close));
        ASSERT_NE(outline.object, nullptr);
        const auto points = PointsOf(outline.object);
        if (c.points > 0) {
            EXPECT_EQ(static_cast<int32_t>(points.size()), c.points);
        }
        EXPECT_EQ(points.front(), std::make_pair(o, o));
        EXPECT_EQ((outline.object->flags & KvelDB::kOpen) != 0, c.open);
        // A curve keeps the implied control point: its flattened points
        // leave the chord.
        if (c.curved) EXPECT_GT(points.size(), 4u);
    }
    // A path without segments, or with a lone close, has no starting point, and the answer is null
    // instead of an empty outline.
    GPathBuffer none;
    EXPECT_EQ(mapper.SubPathToOutline(none, true), nullptr);
    GPathBuffer onlyClose;
    onlyClose.AppendClose();
    EXPECT_EQ(mapper.SubPathToOutline(onlyClose, true), nullptr);
}

TEST(PlanarMapperTest, OutlinesComeBackAsEvenOddPaths) {
    PlanarMapper mapper = Page(600, 800);
    GOPath path;
    auto* sub = new GOSubPath();
    sub->MoveTo(Point(100, 100));
    sub->LineTo(Point(200, 100));
    // With its ends at x = 200 and its controls at x = 250, the curve bulges to (2 × 200 + 6 ×
    // 250) / 8 = 237.5 halfway along.
    sub->CurveTo(Point(250, 150), Point(250, 250), Point(200, 300));
    sub->LineTo(Point(100, 300));
    sub->Close();
    path.AppendSubPath(sub);
    auto* hole = new GOSubPath();
    hole->SetRectangle(Point(120, 120), Point(20, 20));
    path.AppendSubPath(hole);
    RegionOwner region(mapper.PathToRegion(path, true));
    ASSERT_NE(region.object, nullptr);
    EXPECT_EQ(Members(static_cast<KvelDB::List*>(region.object)), 2);
    std::unique_ptr<GOPath> back(mapper.RegionToPath(region.object));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetSubPathCount(), 2);
    // Fill rule 1 is even-odd here, so the hole stays open whichever way round its outline is
    // drawn.
    EXPECT_EQ(back->GetFillRule(), 1);
    GRectBase<double> box;
    back->GetBoundingBox(box);
    EXPECT_NEAR(box.left, 100, 1e-3);
    EXPECT_NEAR(box.bottom, 100, 1e-3);
    EXPECT_NEAR(box.top, 300, 1e-3);
    // A straight chord would stop at 200 and the curve reaches 237.5, so 230 tells the two apart
    // without depending on how the box treats control points.
    EXPECT_GT(box.right, 230);
    // The curve stays a curve.
    bool curved = false;
    for (int32_t i = 0; i < back->GetSubPathCount(); ++i) {
        GPathBuffer::Iterator it(back->GetSubPath(i)->GetPathData());
        while (it.Next()) curved = curved || it.Kind() == GPathBuffer::kCurveTo;
        EXPECT_TRUE(back->GetSubPath(i)->IsClosed());
    }
    EXPECT_TRUE(curved);
    // Both directions answer null when there is nothing to convert: a null region here, a path
    // without sub-paths below.
    EXPECT_EQ(mapper.RegionToPath(nullptr), nullptr);
    GOPath empty;
    EXPECT_EQ(mapper.PathToRegion(empty, true), nullptr);
}

TEST(PlanarMapperTest, HostileCoordinatesAreClampedOrRefused) {
    // The limit argument is 0 here, so the clamping below does not depend on that flag.
    PlanarMapper mapper = Page(600, 800, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    int32_t row = 0, column = 0;
    for (const Point& p : {Point(nan, 0), Point(0, inf), Point(-inf, -inf)}) {
        EXPECT_THROW(mapper.ToPlanar(p, row, column, false), QVTrapError);
    }
    mapper.SetMatrix(Matrix(1e308, 0, 0, 1e308, 0, 0));
    // Both inputs are finite, but their product 1e616 overflows to infinity. Such a result is
    // clamped to the page's corner, 300 points right of the middle and 400 below it, while
    // coordinates that are not finite to begin with are refused.
    EXPECT_NO_THROW(mapper.ToPlanar(Point(1e308, -1e308), row, column, false));
    EXPECT_EQ(column, 20000000 + 300 * 1024);
    EXPECT_EQ(row, 20000000 - 400 * 1024);
    mapper.SetMatrix(Matrix());
    GPathBuffer b;
    b.AppendMoveTo(Point(1e6, 1e6));
    b.AppendLineTo(Point(-1e6, 1e6));
    b.AppendLineTo(Point(1e308, -1e308));
    RegionOwner outline(mapper.SubPathToOutline(b, true));
    ASSERT_NE(outline.object, nullptr);
    // Top and bottom are rows, so these two checks cover the vertical direction only.
    EXPECT_GE(outline.object->top, 500000);
    EXPECT_LE(outline.object->bottom, 39500000);
    GPathBuffer bad;
    bad.AppendMoveTo(Point(0, 0));
    // The bad value stands in the second point, so it is met when the outline has already been
    // started.
    bad.AppendLineTo(Point(nan, 1));
    EXPECT_THROW(mapper.SubPathToOutline(bad, true), QVTrapError);
    PlanarMapper page;
    EXPECT_THROW(page.Init(Rect(0, 0, inf, 10), 1), QVTrapError);
    EXPECT_THROW(page.Init(Rect(nan, 0, 10, 10), 1), QVTrapError);
}

// Text: one outline per glyph contour, where the glyphs stand.
class PlanarMapperTextTest : public qvtest::DocumentTest {};

TEST_F(PlanarMapperTextTest, GlyphsBecomeOutlines) {
    const std::string content = "BT /F 40 Tf 10 30 Td (IO) Tj ET";
    std::unique_ptr<GODocument> document = PageOfContent(content);
    // Declared after the document, so the scope ends before the document is destroyed.
    GOContextScope scope(document.get());
    GSharedObject<GOPage> page = document->GetPage(0);
    GOText* text = nullptr;
    for (int32_t i = 0; !text && i < page->GetContent()->GetCount(); ++i)
        text = dynamic_cast<GOText*>(page->GetContent()->GetAt(i));
    ASSERT_NE(text, nullptr);
    PlanarMapper mapper = Page(100, 100);
    Matrix m;
    text->GetMatrix(m);
    // The text's own matrix places the glyphs on the page and has to be set before they are
    // converted.
    mapper.SetMatrix(m);
    RegionOwner region(mapper.TextToRegion(*text));
    ASSERT_NE(region.object, nullptr);
    // "I" is one contour, "O" two.
    EXPECT_EQ(Members(static_cast<KvelDB::List*>(region.object)), 3);
    const Rect box = mapper.BoundsToPdf({region.object->top, region.object->left, region.object->bottom,
                                         region.object->right});
    EXPECT_GT(box.left, 10);
    EXPECT_LT(box.left, 20);
    // The baseline is at y = 30. The allowance covers round letters such as the O, which usually
    // reach a little below it.
    EXPECT_NEAR(box.bottom, 30, 2);
    EXPECT_GT(box.top, 55);
    // Converting the text must leave the mapper's working matrix as it was set, so the next object
    // is not placed by a glyph's matrix.
    EXPECT_TRUE(mapper.WorkingMatrix().IsEqual(m));
}

// Placed rectangles

TEST(PlanarMapperTest, PlacedRectanglesCoverTheirPartOfTheLimit) {
    struct Case {
        const char* name;
        Matrix m;
        Rect r;
        int32_t points;  // closed outline's points, the first repeated; 0 empty
        double area;     // in square points, within 0.01
    };
    // Sine and cosine of 45 degrees: Matrix(h, h, -h, h, e, f) turns by an eighth of a turn
    // without changing sizes.
    const double h = std::sqrt(0.5);
    // The last case is a square of side 100 standing on its corner at (600, 300). The page's right
    // side runs along its diagonal, so half of 10000 remains. The thin band lies where y - x is
    // about 1414, while the page's top left corner only reaches 800.
    const Case cases[] = {
        {"axis-parallel unit square", Matrix(100, 0, 0, 50, 10, 20), Rect(0, 0, 1, 1), 5, 5000},
        {"axis-parallel, clamped", Matrix(1000, 0, 0, 1000, -10, -10), Rect(0, 0, 1, 1), 5, 600 * 800},
        {"rotated inside", Matrix(100 * h, 100 * h, -100 * h, 100 * h, 300, 300), Rect(0, 0, 1, 1), 5, 10000},
        {"rotated shading covering the page", Matrix(h, h, -h, h, 300, 400), Rect(-5000, -5000, 5000, 5000), 5,
         600 * 800},
        {"rotated, missing the page", Matrix(h, h, -h, h, 5000, 5000), Rect(0, 0, 10, 10), 0, 0},
        // A thin slanted band passing beside the page's corner: its box
        // holds the page, the band does not.
        {"thin band beside the corner", Matrix(h, h, -h, h, 0, 0), Rect(-5000, 1000, 5000, 1001), 0, 0},
        {"rotated across the right side", Matrix(100 * h, 100 * h, -100 * h, 100 * h, 600, 300), Rect(0, 0, 1, 1), 0,
         5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanarMapper mapper = Page(600, 800);
        mapper.SetMatrix(c.m);
        RegionOwner region(mapper.RectangleToRegion(c.r));
        ASSERT_NE(region.object, nullptr);
        const auto* list = static_cast<KvelDB::List*>(region.object);
        if (c.area == 0) {
            // A rectangle that misses the page gives an empty list, not null, so callers have to
            // look at the list's head.
            EXPECT_EQ(list->head, nullptr);
            continue;
        }
        ASSERT_EQ(Members(list), 1);
        // Skipped where points is 0 although an area is expected, as in the last case.
        if (c.points > 0) EXPECT_EQ(static_cast<int32_t>(PointsOf(list->head).size()), c.points);
        // Areas come in square planar units, and 1024 × 1024 of them make one square point.
        EXPECT_NEAR(RegionArea(list) / (1024.0 * 1024.0), c.area, c.area * 1e-4 + 0.01);
    }
}

TEST(PlanarMapperTest, ZonesCornersAndClippedEdges) {
    const Rect l(0, 0, 10, 20);
    struct ZoneCase {
        Point p;
        int32_t zone;
    };
    // The zones are numbered from the top left, row by row, with the inside as 4. The left and
    // bottom sides belong to the inside and the top and right sides do not: (0, 0) is zone 4, but
    // (10, 5) is 5 and (10, 20) is 2.
    for (const ZoneCase& c : {ZoneCase{{-1, 21}, 0}, ZoneCase{{5, 20}, 1}, ZoneCase{{10, 20}, 2}, ZoneCase{{-1, 5}, 3},
                              ZoneCase{{0, 0}, 4}, ZoneCase{{10, 5}, 5}, ZoneCase{{-1, -1}, 6}, ZoneCase{{5, -1}, 7},
                              ZoneCase{{11, -1}, 8}})
        EXPECT_EQ(QVTrapper::RectZone(l, c.p), c.zone) << c.p.x << "," << c.p.y;
    // Corners use the same numbers as the zones: 0 is the top left one and 8 the bottom right one.
    EXPECT_EQ(QVTrapper::RectCorner(l, 0).y, 20);
    EXPECT_EQ(QVTrapper::RectCorner(l, 8).x, 10);
    EXPECT_EQ(QVTrapper::RectCorner(l, 8).y, 0);
    EXPECT_EQ(QVTrapper::RectEdgeCorner(l, Point(0, 5), true), 0);
    EXPECT_EQ(QVTrapper::RectEdgeCorner(l, Point(5, 0), false), 8);
    // A point on none of the sides gives 4, the zone of the inside, which names no corner.
    EXPECT_EQ(QVTrapper::RectEdgeCorner(l, Point(5, 5), false), 4);
    // A vertical edge on the right side counts as outside.
    EXPECT_FALSE(QVTrapper::ClipSegmentToRect(l, Point(10, 1), Point(10, 15)).visible);
    const auto clipped = QVTrapper::ClipSegmentToRect(l, Point(-10, 10), Point(20, 10));
    EXPECT_TRUE(clipped.visible);
    // The test leaves open in which order the two ends come back, so it compares the smaller and
    // the larger x.
    EXPECT_DOUBLE_EQ(std::min(clipped.first.x, clipped.second.x), 0);
    EXPECT_DOUBLE_EQ(std::max(clipped.first.x, clipped.second.x), 10);
    // Going from the right side to the top passes one corner, (10, 20), which has to be added to
    // keep the outline on the rectangle's border.
    const auto corners = QVTrapper::RectCornerWalk(l, Point(10, 5), Point(5, 20), false);
    ASSERT_EQ(corners.size(), 1u);
    EXPECT_EQ(corners[0].x, 10);
    EXPECT_EQ(corners[0].y, 20);
}

// Seeded rotated rectangles against Python's exact rational clip of the
// parallelogram by the page.
TEST(PlanarMapperTest, PlacedRectangleAreasAgreeWithAnExactClip) {
    std::mt19937 random(352);
    std::uniform_real_distribution<double> angle(0, 6.283185307179586);
    std::uniform_real_distribution<double> size(5, 900);
    // Reaches 300 points beyond the page's left and bottom sides, so the trials include rectangles
    // that lie partly outside it.
    std::uniform_real_distribution<double> place(-300, 900);
    struct Trial {
        Matrix m;
        Rect r;
    };
    std::vector<Trial> trials;
    std::ostringstream script;
    // Clips the polygon against one side at a time, adding a cut point wherever an edge changes
    // sides, and measures it with the shoelace sum. Fractions keep every step exact.
    script << "from fractions import Fraction as F\n"
              "def clip(poly, inside, cut):\n"
              "    out = []\n"
              "    for i in range(len(poly)):\n"
              "        p, q = poly[i], poly[(i + 1) % len(poly)]\n"
              "        if inside(q):\n"
              "            if not inside(p): out.append(cut(p, q))\n"
              "            out.append(q)\n"
              "        elif inside(p): out.append(cut(p, q))\n"
              "    return out\n"
              "def area(poly):\n"
              "    return abs(sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * "
              "poly[i][1] for i in range(len(poly)))) / 2\n"
              "def xcut(x):\n"
              "    return lambda p, q: (x, p[1] + (q[1] - p[1]) * (x - p[0]) / (q[0] - p[0]))\n"
              "def ycut(y):\n"
              "    return lambda p, q: (p[0] + (q[0] - p[0]) * (y - p[1]) / (q[1] - p[1]), y)\n"
              "W, H = 600, 800\n"
              "for m, r in [\n";
    char buffer[64];
    const auto exact = [&](double v) {
        // Seventeen significant digits bring a double back unchanged, so the script works on the
        // same values as the mapper. The shared buffer is copied into a string before the next
        // call overwrites it.
        std::snprintf(buffer, sizeof buffer, "F(%.17g)", v);
        return std::string(buffer);
    };
    for (int i = 0; i < 60; ++i) {
        const double t = angle(random), sx = size(random), sy = size(random);
        // The two place() draws are arguments of one call, and C++ does not fix their order, so e
        // and f may swap between compilers. Both sides read the stored trial, so they still agree.
        Trial trial{Matrix(std::cos(t) * sx, std::sin(t) * sx, -std::sin(t) * sy, std::cos(t) * sy, place(random),
                           place(random)),
                    Rect(0, 0, 1, 1)};
        trials.push_back(trial);
        const Matrix& m = trial.m;
        // The trailing 0 only fills the second name in the script's loop; the rectangle is the
        // unit square in each trial and is written into the script itself.
        script << " ((" << exact(m.a) << "," << exact(m.b) << "," << exact(m.c) << "," << exact(m.d) << ","
               << exact(m.e) << "," << exact(m.f) << "), 0),\n";
    }
    // Clipping can leave nothing, so each step after the first is guarded, and fewer than three
    // points count as area 0. One line is printed per trial, in the order of the trials.
    script << "]:\n"
              "    a, b, c, d, e, f = m\n"
              "    poly = [(a * x + c * y + e, b * x + d * y + f) for x, y in ((0, 0), (0, 1), (1, 1), (1, 0))]\n"
              "    poly = clip(poly, lambda p: p[0] >= 0, xcut(0))\n"
              "    if poly: poly = clip(poly, lambda p: p[0] <= W, xcut(W))\n"
              "    if poly: poly = clip(poly, lambda p: p[1] >= 0, ycut(0))\n"
              "    if poly: poly = clip(poly, lambda p: p[1] <= H, ycut(H))\n"
              "    print(float(area(poly)) if len(poly) > 2 else 0.0)\n";
    const std::string output = planartest::RunPython(script.str());
    std::istringstream lines(output);
    for (const Trial& trial : trials) {
        double expected = -1;
        // Without Python the output is empty, and the test fails at the first trial instead of
        // being skipped.
        ASSERT_TRUE(static_cast<bool>(lines >> expected)) << output;
        PlanarMapper mapper = Page(600, 800);
        mapper.SetMatrix(trial.m);
        RegionOwner region(mapper.RectangleToRegion(trial.r));
        const auto* list = static_cast<KvelDB::List*>(region.object);
        const double area = RegionArea(list) / (1024.0 * 1024.0);
        // Truncation to planar units moves each edge by at most one unit:
        // perimeter × 1 unit.
        const double perimeter = 2 * (600 + 800) + 2 * (std::hypot(trial.m.a, trial.m.b) + std::hypot(trial.m.c, trial.m.d));
        EXPECT_NEAR(area, expected, perimeter / 1024.0 + 1e-6);
    }
}

}  // namespace
