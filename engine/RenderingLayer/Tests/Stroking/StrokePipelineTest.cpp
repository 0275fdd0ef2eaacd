/*
 * Runs outlines through the whole way from stroke parameters to a painted region, and calls the
 * dashing and snapping steps directly where their output can be compared point by point. A Stroke
 * holds the settings, Params turns them into ScanParams, and StrokeRegion hands these with an
 * outline to the single ScanConverter that all cases share. Regions are compared pixel by pixel
 * through SameRegion, outlines through ExpectElements. One test is a table of self-contained
 * cases; the other feeds in dash patterns that must fall back to a solid stroke.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "GODashPattern.h"
#include "HairlineRegion.h"
#include "Outline.h"
#include "RessImpl_Rect.h"
#include "ScanConverter.h"
#include "ScanParams.h"
#include "StrokePipeline.h"

namespace strokepipelinetest {

using VOZOrivu::ScanParams;
using VOZOrivu::StrokeParams;
using VOZOrivu::Private::DashOutline;
using VOZOrivu::Private::Outline;
using VOZOrivu::Private::OutlineBuilder;
using VOZOrivu::Private::OutlineElement;
using VOZOrivu::Private::Point2D;
using VOZOrivu::Private::RessHandle;
using VOZOrivu::Private::RessImpl_Rect;
using VOZOrivu::Private::RessRect;
using VOZOrivu::Private::ScanConverter;
using Matrix6 = std::array<double, 6>;

const Matrix6 kIdentity{{1, 0, 0, 1, 0, 0}};
// Reaches into negative coordinates, so strokes around the origin are not cut by the clip.
const RessRect kBounds{-1000, -1000, 1000, 1000};

// The defaults describe a solid line of width 1 with butt caps, miter joins and no stroke
// adjustment; a case sets just the fields it is about. Unlike the stroker's w, width is the full
// line width.
struct Stroke {
    double width = 1;
    int cap = 0, join = 0;
    double miterLimit = 10;
    bool adjust = false;
    std::vector<double> dash;
    double phase = 0;
    Matrix6 matrix = kIdentity;
};

ScanParams Params(const Stroke& s) {
    ScanParams p;
    GTable<double> dash;
    for (double d : s.dash) dash.Append(d);
    p.SetStroke(0.2f, s.width, s.cap, s.join, s.miterLimit, s.adjust, s.phase, dash, s.matrix);
    return p;
}

// With close set, the last side comes from ClosePath and the first point must not be repeated:
// four points make a square.
Outline Polyline(std::initializer_list<Point2D> points, bool close = false) {
    OutlineBuilder b;
    bool first = true;
    for (const Point2D& p : points) {
        if (first) b.MoveTo(p);
        else b.LineTo(p);
        first = false;
    }
    if (close) b.ClosePath();
    return b.Take();
}

RessHandle StrokeRegion(const Outline& outline, const Stroke& s, const RessRect& bounds = kBounds) {
    return ScanConverter::Instance().Convert(outline, bounds, Params(s));
}

// A null handle stands for an empty region, so two nulls are equal and a single one is not. For
// two real regions, a null symmetric difference means that no pixel differs.
bool SameRegion(const RessHandle& a, const RessHandle& b) {
    if (!a || !b) return !a && !b;
    return !a->SymmetricDifference(*b);
}

struct ExpectedElement {
    int32_t kind;
    double x, y;
};

// Compares everything from index from to the end, so a case can look at the tail alone. If from is
// larger than the size, the unsigned subtraction wraps and the size check fails before any element
// is read.
void ExpectElements(const Outline& out, const std::vector<ExpectedElement>& expected, size_t from = 0) {
    ASSERT_EQ(out.elements.size() - from, expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(out.elements[from + i].kind, expected[i].kind) << i;
        EXPECT_NEAR(out.elements[from + i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(out.elements[from + i].y, expected[i].y, 1e-9) << i;
    }
}

struct PipelineCase {
    const char* name;
    std::function<void()> run;
};

TEST(StrokePipelineTest, EdgeCases) {
    const int kMove = OutlineElement::kMove, kLine = OutlineElement::kLine;
    const Outline vertical = Polyline({{10, 5}, {10, 20}});
    const std::vector<PipelineCase> cases = {
        {"width-1 vertical butt line is the rectangle of columns 9-10, rows 5-19",
         [&] {
             const RessHandle r = StrokeRegion(vertical, Stroke{});
             ASSERT_TRUE(r);
             // The cast shows that the line took the shortcut to a plain rectangle. The line
             // covers x from 9.5 to 10.5 and so touches columns 9 and 10; the box excludes its
             // upper bounds, which gives 9 to 11.
             EXPECT_NE(dynamic_cast<const RessImpl_Rect*>(r.get()), nullptr);
             EXPECT_EQ(r->Box(), (RessRect{9, 5, 11, 20}));
         }},
        {"with square caps rows 4-20",
         [&] {
             Stroke s;
             s.cap = 2;
             const RessHandle r = StrokeRegion(vertical, s);
             ASSERT_TRUE(r);
             EXPECT_NE(dynamic_cast<const RessImpl_Rect*>(r.get()), nullptr);
             // The caps add half the width, so y runs from 4.5 to 20.5 and touches rows 4 to 20.
             EXPECT_EQ(r->Box(), (RessRect{9, 4, 11, 21}));
         }},
        {"with round caps it goes through the stroker",
         [&] {
             Stroke s;
             s.cap = 1;
             const RessHandle r = StrokeRegion(vertical, s);
             ASSERT_TRUE(r);
             EXPECT_EQ(dynamic_cast<const RessImpl_Rect*>(r.get()), nullptr);
             EXPECT_EQ(r->Box(), (RessRect{9, 4, 11, 21}));
         }},
        {"dash 3 2 phase 4 draws 1-4 and 6-9 of a 10-unit line",
         [&] {
             Stroke s;
             s.dash = {3, 2};
             s.phase = 4;
             const Outline dashed = DashOutline(Polyline({{0, 0}, {10, 0}}), *Params(s).strokeParams, 0.2);
             // Phase 4 lies in the gap that follows the 3 units of dash, with 1 unit of it left.
             // The first dash therefore runs from 1 to 4 and the second from 6 to 9, and the line
             // ends in the next gap.
             ExpectElements(dashed, {{kMove, 1, 0}, {kLine, 4, 0}, {kMove, 6, 0}, {kLine, 9, 0}});
         }},
        {"a closed square on when it reaches its start runs a tenth into the first dash",
         [&] {
             Stroke s;
             s.dash = {6, 3};
             const Outline square = Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
             const Outline dashed = DashOutline(square, *Params(s).strokeParams, 0.2);
             ASSERT_GE(dashed.elements.size(), 3u);
             // The perimeter is 40 and the period 9, so the fifth dash starts at 36, which is (0,
             // 4) on the last side. It is still on at the corner and goes on for 0.6, a tenth of
             // the first dash's 6, so the corner becomes a join instead of two caps.
             ExpectElements(dashed, {{kMove, 0, 4}, {kLine, 0, 0}, {kLine, 0.6, 0}}, dashed.elements.size() - 3);
         }},
        {"a closed square that starts in a gap draws no line across it",
         [&] {
             Stroke s;
             s.dash = {6, 3};
             s.phase = 7;
             const Outline square = Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
             const Outline dashed = DashOutline(square, *Params(s).strokeParams, 0.2);
             ASSERT_FALSE(dashed.elements.empty());
             // At the end of the perimeter the pattern stands at 47 mod 9 = 2, inside a dash.
             // Because the path began in a gap, that dash must stop at (0, 0) and not run on.
             const OutlineElement& last = dashed.elements.back();
             EXPECT_EQ(last.kind, kLine);
             EXPECT_NEAR(last.x, 0, 1e-9);
             EXPECT_NEAR(last.y, 0, 1e-9);
             EXPECT_EQ(dashed.elements.front().kind, kMove);
             // Phase 7 leaves 2 units of the gap, so the first dash begins at x = 2.
             EXPECT_NEAR(dashed.elements.front().x, 2, 1e-9);
         }},
        {"stroke adjustment snaps 10.1 to 10.25 and 10.6 to 10.75",
         [&] {
             // The result is the middle of the half-unit cell that holds the input: 10.1 lies in
             // 10 to 10.5, and -0.1 in -0.5 to 0, hence -0.25.
             EXPECT_DOUBLE_EQ(VOZOrivu::Private::SnapCoordinate(10.1), 10.25);
             EXPECT_DOUBLE_EQ(VOZOrivu::Private::SnapCoordinate(10.6), 10.75);
             EXPECT_DOUBLE_EQ(VOZOrivu::Private::SnapCoordinate(-0.1), -0.25);
             // A coordinate this large is expected back unchanged.
             EXPECT_DOUBLE_EQ(VOZOrivu::Private::SnapCoordinate(2e6 + 0.1), 2e6 + 0.1);
             const Outline snapped = VOZOrivu::Private::SnapOutline(Polyline({{10.1, 10.6}, {20.0, 10.6}}));
             ExpectElements(snapped, {{kMove, 10.25, 10.75}, {kLine, 20.25, 10.75}});
         }},
        {"stroke adjustment keeps a curve that leaves horizontally horizontal",
         [&] {
             OutlineBuilder b;
             b.MoveTo(Point2D(0.1, 0.1));
             b.CurveTo(Point2D(5.3, 0.1), Point2D(9.9, 4.4), Point2D(9.9, 9.9));
             const Outline snapped = VOZOrivu::Private::SnapOutline(b.Take());
             // The first control point shares its y with the start and the second its x with the
             // end, so these coordinates move along with the snapped end points. The other two,
             // 5.3 and 4.4, stay as they were.
             ExpectElements(snapped, {{kMove, 0.25, 0.25},
                                      {OutlineElement::kCurve, 5.3, 0.25},
                                      {OutlineElement::kCurve, 9.75, 4.4},
                                      {OutlineElement::kCurve, 9.75, 9.75}});
         }},
        {"with stroke adjustment a width of 0.5 is a hairline",
         [&] {
             Stroke s;
             s.width = 0.5;
             s.adjust = true;
             const Outline diagonal = Polyline({{0.3, 0.2}, {17.6, 9.1}});
             const RessHandle r = StrokeRegion(diagonal, s);
             ASSERT_TRUE(r);
             ScanConverter& converter = ScanConverter::Instance();
             ASSERT_EQ(VOZOrivu::Private::HairlineRegion(diagonal, 0.2, converter), 0);
             // HairlineRegion leaves its result in the shared converter, so it is compared before
             // the next StrokeRegion call uses that converter again.
             EXPECT_TRUE(SameRegion(r, converter.Result()));
             s.adjust = false;
             EXPECT_FALSE(SameRegion(StrokeRegion(diagonal, s), r));
         }},
        {"a stroke further below the clip rows than the pen reaches is empty",
         [&] {
             Stroke s;
             s.width = 4;
             s.cap = 1;
             const Outline far = Polyline({{0, 50}, {30, 60}});
             // The path's top is at 50 and the pen reaches 2 further, to 48, so a clip that ends
             // at 40 sees nothing. A clip that ends at 51 still holds rows 48 to 50.
             EXPECT_FALSE(StrokeRegion(far, s, RessRect{0, 0, 100, 40}));
             EXPECT_TRUE(StrokeRegion(far, s, RessRect{0, 0, 100, 51}));
         }},
        {"under a scale of 4 a dashed stroke covers the rows of the undashed one",
         [&] {
             Stroke s;
             s.width = 2;
             s.matrix = Matrix6{{4, 0, 0, 4, 3, 7}};
             // 52 units long: it starts and ends inside a dash.
             const Outline zigzag = Polyline({{10, 10}, {134.8, 176.4}});
             // Points are in device space, dash lengths are not: the line is 208 long, or 52 after
             // dividing by 4, and 52 mod 10 = 2 falls inside a dash. Dashes measured in device
             // units would end in a gap, at 208 mod 10 = 8, and lose the last rows.
             const RessHandle solid = StrokeRegion(zigzag, s);
             s.dash = {5, 5};
             const RessHandle dashed = StrokeRegion(zigzag, s);
             ASSERT_TRUE(solid && dashed);
             EXPECT_EQ(dashed->Box().y0, solid->Box().y0);
             EXPECT_EQ(dashed->Box().y1, solid->Box().y1);
             EXPECT_FALSE(SameRegion(solid, dashed));
         }},
        {"square caps are not cut at the band whatever the miter limit",
         [&] {
             Stroke s;
             s.width = 20;
             s.cap = 2;
             s.miterLimit = 1;
             const RessHandle r = StrokeRegion(Polyline({{50, 50}, {60, 60}}), s);
             ASSERT_TRUE(r);
             // On a diagonal, a corner of the square cap lies 10 * sqrt(2), about 14.1, below the
             // end point, near (60, 74.1). A band of half the width times the miter limit, 10
             // here, would cut this pixel off.
             EXPECT_TRUE(r->Contains(59, 73));
         }},
        {"a matrix of determinant 0 strokes nothing",
         [&] {
             Stroke s;
             s.width = 3;
             s.cap = 1;
             s.join = 1;
             s.matrix = Matrix6{{0, 0, 0, 0, 0, 0}};
             EXPECT_FALSE(StrokeRegion(Polyline({{0, 0}, {0, 0}}), s));
             // Singular but not zero: x survives and y collapses. The settings below build up on
             // the same s, so adjustment and then dashing are tried with this matrix too.
             s.matrix = Matrix6{{1, 0, 0, 0, 0, 0}};
             EXPECT_FALSE(StrokeRegion(Polyline({{0, 0}, {30, 0}, {30, 0}}), s));
             s.adjust = true;
             EXPECT_FALSE(StrokeRegion(Polyline({{0, 0}, {30, 0}}), s));
             s.dash = {2, 1};
             EXPECT_FALSE(StrokeRegion(Polyline({{0, 0}, {30, 0}}), s));
         }},
    };
    for (const PipelineCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
    }
}

// Patterns that cannot be drawn, or would cut too many pieces, stroke the
// path solid; none of them makes the generator loop.
TEST(StrokePipelineTest, HostileDashPatternsStrokeSolid) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        std::vector<double> dash;
        double phase;
    } cases[] = {
        {"all zeros", {0, 0, 0, 0}, 0},
        {"a single zero", {0}, 0},
        {"negative entry", {4, -2}, 0},
        {"infinite entry", {4, inf}, 0},
        {"NaN entry", {nan, 2}, 0},
        {"millions of pieces", {1e-4, 1e-4}, 0},
        {"millions of dots", {0, 1e-4}, 0},
    };
    // The path is 500 long, so a period of 2e-4 would ask for 2.5 million dashes.
    const Outline path = Polyline({{0, 0}, {300, 0}, {300, 200}});
    Stroke solid;
    solid.width = 3;
    const RessHandle reference = StrokeRegion(path, solid);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stroke s = solid;
        s.dash = c.dash;
        s.phase = c.phase;
        const Outline dashed = DashOutline(path, *Params(s).strokeParams, 0.2);
        // An unchanged element count shows that the path came back uncut; the region comparison
        // then repeats the check through the whole pipeline.
        EXPECT_EQ(dashed.elements.size(), path.elements.size());
        EXPECT_TRUE(SameRegion(StrokeRegion(path, s), reference));
    }
    // A phase of 1e30 is taken within one period; every piece is drawn.
    Stroke s = solid;
    s.dash = {7, 3};
    // Taking off one period at a time would never end here, since 1e30 - 10 is 1e30 again in
    // floating point.
    s.phase = 1e30f;
    const Outline dashed = DashOutline(path, *Params(s).strokeParams, 0.2);
    // 500 units at a period of 10 give about 50 dashes, each with at least a move and a line, so
    // around 100 elements; 80 leaves some room.
    EXPECT_GT(dashed.elements.size(), 80u);
    EXPECT_LE(dashed.elements.size(), 2u * GODashPattern::kMaxPieces);
}

}  // namespace strokepipelinetest
