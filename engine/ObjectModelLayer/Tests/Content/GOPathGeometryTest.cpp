/*
 * Checks the path geometry from single curves up to whole hit tests, mostly against numbers that
 * can be worked out by hand. Inputs come in two forms: a GeomPath holds path buffers and the
 * pointer table for calls that start from a path, while GeomContour and GeomSet build ready
 * segments for the later stages. Those stages run in the order Flatten, Dash, Stroke, and then a
 * box or polygon test; HitTest and GetStrokedBoundingBox are checked as wholes and the stages one
 * by one. Regions and windows for Flatten are in the parent's space, whereas line widths, dashes
 * and the window for Dash are in the path's own space. The tests share constants but no changing
 * state, so they can run in any order.
 */
#include "GOPathGeometry.h"

#include "GPathBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

using GeomPoint = GPointBase<double>;
using GeomRect = GRectBase<double>;
using GeomMatrix = GMatrixBase<double>;

// Comparisons with NaN are false, apart from "not equal", so the cases using it pin down which
// branch a failed comparison must lead to.
const double kGeomNaN = std::numeric_limits<double>::quiet_NaN();
const double kGeomInf = std::numeric_limits<double>::infinity();

// A path: its sub-paths' data and the table of pointers the geometry takes.
struct GeomPath {
    // Each buffer has its own heap allocation, so the addresses held in the table stay valid when
    // this vector grows and moves its elements.
    std::vector<std::unique_ptr<GPathBuffer>> buffers;
    // Holds plain pointers into the buffers above, in the order of the Add calls; use it only
    // while the GeomPath lives.
    GTable<const GBuffer*> table;

    // The returned reference survives later Add calls, because growing the vector moves the owning
    // pointers and not the buffers.
    GPathBuffer& Add() {
        buffers.push_back(std::make_unique<GPathBuffer>());
        table.Append(buffers.back().get());
        return *buffers.back();
    }
};

// A polyline sub-path through the points, closed on request.
GPathBuffer& GeomPolyline(GeomPath& path, std::initializer_list<GeomPoint> points, bool close) {
    // n points give one move and n - 1 lines. An empty list still adds a buffer, which then holds
    // no points.
    GPathBuffer& b = path.Add();
    bool first = true;
    for (const GeomPoint& p : points) {
        if (first) {
            b.AppendMoveTo(p);
        } else {
            b.AppendLineTo(p);
        }
        first = false;
    }
    // Closing adds no line back to the first point; SegmentsOfASubPath shows that it ends up as a
    // flag on the first segment.
    if (close) b.AppendClose();
    return b;
}

// Builds n - 1 line segments from n points, so fewer than two points give an empty contour.
// Repeated points are kept as segments of zero length, which the dot and zero-length tests depend
// on.
GOPathContour GeomContour(std::initializer_list<GeomPoint> points) {
    GOPathContour c;
    const GeomPoint* previous = nullptr;
    for (const GeomPoint& p : points) {
        if (previous) {
            // The braces zero the fields not set below, among them closed, so a contour is open
            // until a test sets the flag on its first segment.
            GOPathSegment s{};
            s.start = *previous;
            s.end = p;
            s.kind = GOPathSegment::kLine;
            c.Append(s);
        }
        // Pointing into the list is enough: its elements outlive the loop, and Append is handed a
        // segment built from copied points.
        previous = &p;
    }
    return c;
}

GOPathContourSet GeomSet(std::initializer_list<GOPathContour> contours) {
    GOPathContourSet set;
    for (const GOPathContour& c : contours) set.Append(c);
    return set;
}

// Takes two opposite corners, unlike GPathBuffer::SetRect, which takes a corner, a width and a
// height.
GQuad GeomBox(double x0, double y0, double x1, double y1) { return GQuad(GeomRect(x0, y0, x1, y1)); }

// A small square region around a point.
GQuad GeomAround(double x, double y, double half = 0.01) { return GeomBox(x - half, y - half, x + half, y + half); }

// Sets neither a fill rule nor a dash nor a miter limit. A test that needs one of these sets it on
// the returned state.
GOLineState GeomStroked(double width, int32_t cap = GOLineState::kButtCap, int32_t join = GOLineState::kMiterJoin) {
    GOLineState s;
    s.SetStroke(true);
    s.SetLineWidth(width);
    s.SetLineCap(cap);
    s.SetLineJoin(join);
    return s;
}

// Passes the values on unchecked, so that tests can hand negative, NaN and infinite entries to
// Dash.
GTable<double> GeomDashes(std::initializer_list<double> values) {
    GTable<double> t;
    for (double v : values) t.Append(v);
    return t;
}

// The dashes of a horizontal line as (from, to) along x.
std::vector<std::pair<double, double>> GeomDashSpans(const GOPathContourSet& dashes) {
    std::vector<std::pair<double, double>> spans;
    for (int32_t k = 0; k < dashes.Count(); ++k) {
        // An empty contour has no first or last segment to read, so it must be skipped before the
        // indexing below.
        if (dashes[k].IsEmpty()) continue;
        // One dash may consist of several segments, so its span runs from the start of the first
        // to the end of the last.
        spans.emplace_back(dashes[k][0].start.x, dashes[k][dashes[k].Count() - 1].end.x);
    }
    return spans;
}

// Far larger than the lines dashed in it, the longest of which is 1e6 units, so the window cuts
// nothing off.
const GeomRect kGeomEverywhere(-1e9, -1e9, 1e9, 1e9);

// --- Curves ---

TEST(GOPathGeometryTest, CurvePiecesFollowTheBendAndStayBounded) {
    struct Case {
        GeomPoint p0, p1, p2, p3;
        double tolerance;
        // The counts lie between 2 and kMaxCurvePieces. A tolerance 100 times finer takes about
        // ten times the pieces, 39 instead of 4. A NaN control point, a NaN tolerance and a
        // negative tolerance fall to 2, while infinite and huge control points go to the maximum,
        // so whoever loops over the count is sure to finish.
        int32_t pieces;
    } cases[] = {
        {{0, 0}, {0, 10}, {10, 10}, {10, 0}, 1, 4},
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}, 1, 2},            // straight, evenly spaced
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}, 0, 2},            // straight at tolerance 0
        {{0, 0}, {0, 10}, {10, 10}, {10, 0}, 0.01, 39},
        {{0, 0}, {0, 10}, {10, 10}, {10, 0}, 0, GOPathGeometry::kMaxCurvePieces},
        {{0, 0}, {0, 1e300}, {1e300, 1e300}, {1e300, 0}, 1, GOPathGeometry::kMaxCurvePieces},
        {{0, 0}, {0, kGeomInf}, {10, 10}, {10, 0}, 1, GOPathGeometry::kMaxCurvePieces},
        {{0, 0}, {kGeomNaN, 10}, {10, 10}, {10, 0}, 1, 2},
        {{0, 0}, {0, 10}, {10, 10}, {10, 0}, kGeomNaN, 2},
        {{0, 0}, {0, 10}, {10, 10}, {10, 0}, -1, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GOPathGeometry::CountCurvePieces(c.p0, c.p1, c.p2, c.p3, c.tolerance), c.pieces)
            << c.p1.x << " " << c.p1.y << " tolerance " << c.tolerance;
    }
}

TEST(GOPathGeometryTest, FlatteningEndsExactlyAtTheCurvesEnd) {
    GOPathContour c;
    const GeomPoint p0(0, 0), p1(0, 10), p2(10, 10), p3(10, 0);
    GOPathGeometry::FlattenCurve(c, p0, p1, p2, p3, 4);
    // Stops the test if the count is wrong, since the checks below index up to segment 3.
    ASSERT_EQ(c.Count(), 4);
    EXPECT_EQ(c[0].start.x, 0);
    // Compared exactly, not within a margin: the last piece has to end on p3 itself, or rounding
    // would leave a gap before the next segment of a path.
    EXPECT_EQ(c[3].end.x, 10);
    EXPECT_EQ(c[3].end.y, 0);
    // The midpoint of this curve is (5, 7.5).
    EXPECT_NEAR(c[1].end.x, 5, 1e-12);
    // With 4 pieces, segment 1 ends at parameter 2/4. There y = (0 + 3*10 + 3*10 + 0) / 8 = 7.5.
    EXPECT_NEAR(c[1].end.y, 7.5, 1e-12);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(c[i].kind, GOPathSegment::kLine);
    // Each piece must start exactly where the one before ended, so the comparison again allows no
    // rounding.
    for (int32_t i = 1; i < 4; ++i) EXPECT_EQ(c[i].start.x, c[i - 1].end.x);
}

TEST(GOPathGeometryTest, CurveLengthOfAStraightCurveIsItsChordAndOfAnArcItsLength) {
    GOPathSegment straight{};
    straight.start = GeomPoint(0, 0);
    straight.control1 = GeomPoint(1, 1);
    straight.control2 = GeomPoint(2, 2);
    straight.end = GeomPoint(3, 4);  // control points on the chord, not evenly spaced
    // These lie at 0.2 and 0.8 of the chord, in order along it, so the curve runs straight without
    // turning back and its length is the chord's, sqrt(3*3 + 4*4) = 5.
    straight.control1 = GeomPoint(0.6, 0.8);
    straight.control2 = GeomPoint(2.4, 3.2);
    straight.kind = GOPathSegment::kCurve;
    EXPECT_DOUBLE_EQ(GOPathGeometry::CurveLength(straight, 0.0001), 5);

    // A quarter circle of radius 100 drawn with the usual control factor.
    GOPathSegment arc{};
    arc.start = GeomPoint(100, 0);
    arc.control1 = GeomPoint(100, 55.22847498);
    arc.control2 = GeomPoint(55.22847498, 100);
    arc.end = GeomPoint(0, 100);
    arc.kind = GOPathSegment::kCurve;
    // The margin covers more than the tolerance of the call: a cubic only approximates a circle,
    // so even its exact length differs a little from 50 * pi, about 157.08.
    EXPECT_NEAR(GOPathGeometry::CurveLength(arc, 0.0001), 50 * M_PI, 0.03);

    GOPathSegment first, second;
    GOPathGeometry::SplitCurve(arc, first, second);
    EXPECT_EQ(first.start.x, 100);
    EXPECT_EQ(second.end.y, 100);
    // Both halves must share one split point exactly, or a curve split repeatedly would come
    // apart.
    EXPECT_EQ(first.end.x, second.start.x);
    // The point at parameter 1/2 weighs the four points by 1/8, 3/8, 3/8 and 1/8. The end point
    // has x = 0 and so adds nothing: 12.5 + 37.5 + 20.71 = 70.71.
    EXPECT_NEAR(first.end.x, 0.125 * 100 + 0.375 * 100 + 0.375 * 55.22847498, 1e-9);
}

TEST(GOPathGeometryTest, CurveLengthEndsForNaNInfiniteAndHugeCurves) {
    GOPathSegment c{};
    c.kind = GOPathSegment::kCurve;
    c.start = GeomPoint(0, 0);
    c.control1 = GeomPoint(kGeomNaN, 1);
    c.control2 = GeomPoint(2, 2);
    c.end = GeomPoint(3, 0);
    // NaN has to come through to the result rather than keep the subdivision going or turn into a
    // plausible length.
    EXPECT_TRUE(std::isnan(GOPathGeometry::CurveLength(c, 0.0001)));
    c.control1 = GeomPoint(kGeomInf, 1);
    // Infinity minus infinity gives NaN, so either an infinite or a NaN result is accepted here.
    EXPECT_FALSE(std::isfinite(GOPathGeometry::CurveLength(c, 0.0001)));
    // A cusp of size 1e12 never reaches the tolerance: the depth bound ends it
    // with an answer between the chord and the control polygon.
    c.control1 = GeomPoint(1e12, 1e12);
    c.control2 = GeomPoint(-1e12, 1e12);
    c.end = GeomPoint(1, 0);
    const double length = GOPathGeometry::CurveLength(c, 0.0001);
    EXPECT_TRUE(std::isfinite(length));
    EXPECT_GT(length, 1e12);
    // The control polygon is about 1.414e12 + 2e12 + 1.414e12 = 4.83e12 long, just below this
    // limit. The chord is only 1, so the lower limit of 1e12 shows that the answer follows the
    // curve's bulge.
    EXPECT_LT(length, 5e12);
    // No comparison with a NaN tolerance can report that the curve is flat enough, so the
    // subdivision needs another way to end.
    EXPECT_TRUE(std::isfinite(GOPathGeometry::CurveLength(c, kGeomNaN)));
}

// --- Polygons ---

TEST(GOPathGeometryTest, SegmentsCrossWhenTheyMeetTouchOrRunParallel) {
    struct Case {
        GeomPoint a, b, c, d;
        // Parallel segments count as crossing even when apart, as the pair one unit to the side
        // shows, so true doesn't prove a common point. Touching ends count too. The last two
        // finite cases stop short of the other segment, at y = 1 above it and at (4, 6.1) before
        // the diagonal, and a NaN coordinate gives false.
        bool cross;
    } cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {{0, 0}, {10, 0}, {10, 0}, {10, 10}, true},     // touching ends
        {{0, 0}, {10, 10}, {1, 0}, {11, 10}, true},     // parallel
        {{0, 0}, {10, 0}, {5, 1}, {5, 10}, false},
        {{0, 0}, {10, 10}, {0, 10}, {4, 6.1}, false},
        {{0, 0}, {10, 10}, {kGeomNaN, 10}, {10, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GOPathGeometry::SegmentsCross(c.a, c.b, c.c, c.d), c.cross)
            << c.c.x << "," << c.c.y << " " << c.d.x << "," << c.d.y;
    }
}

TEST(GOPathGeometryTest, PointInPolygonGivesParityAndWinding) {
    // Four points make three segments, so the side from (0, 10) back to (0, 0) is not in the data;
    // the expected answers are those of the full square.
    const GOPathContour ccw = GeomContour({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const GOPathContour cw = GeomContour({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    // The last argument picks the kind of answer: true gives the parity, 0 or 1, and false the
    // signed winding number.
    EXPECT_EQ(GOPathGeometry::ContainsPoint(ccw, GeomPoint(5, 5), true), 1);
    EXPECT_EQ(GOPathGeometry::ContainsPoint(ccw, GeomPoint(5, 5), false), 1);
    EXPECT_EQ(GOPathGeometry::ContainsPoint(ccw, GeomPoint(15, 5), true), 0);
    EXPECT_EQ(GOPathGeometry::ContainsPoint(ccw, GeomPoint(15, 5), false), 0);
    // A clockwise contour counts as -1, so code that wants "inside" must compare with 0 and not
    // test for a positive number.
    EXPECT_EQ(GOPathGeometry::ContainsPoint(cw, GeomPoint(5, 5), false), -1);
    EXPECT_EQ(GOPathGeometry::ContainsPoint(GOPathContour(), GeomPoint(5, 5), false), 0);
}

TEST(GOPathGeometryTest, NestedSquaresUnderBothFillRules) {
    const GOPathContourSet nested = GeomSet({GeomContour({{0, 0}, {30, 0}, {30, 30}, {0, 30}}),
                                             GeomContour({{10, 10}, {20, 10}, {20, 20}, {10, 20}})});
    // Windings of separate contours add up. Both squares turn the same way, so the inner one has 1
    // + 1 = 2: inside by the non-zero rule, outside by even-odd because 2 is even.
    EXPECT_EQ(GOPathGeometry::ContainsPoint(nested[0], GeomPoint(15, 15), false) +
                  GOPathGeometry::ContainsPoint(nested[1], GeomPoint(15, 15), false),
              2);
    const GeomMatrix identity;
    struct Case {
        GQuad region;
        // The answers expected for kNonZero, kEvenOdd and kAnyPolygon. The first and last agree
        // here because the two squares turn the same way and their windings can't cancel.
        bool nonZero, evenOdd, anyPolygon;
    } cases[] = {
        {GeomAround(5, 15), true, true, true},    // between the squares
        {GeomAround(15, 15), true, false, true},  // in the inner square: winding 2
        {GeomAround(40, 15), false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GOPathGeometry::HitTestPolygons(c.region, identity, GOPathGeometry::kNonZero, nested), c.nonZero);
        EXPECT_EQ(GOPathGeometry::HitTestPolygons(c.region, identity, GOPathGeometry::kEvenOdd, nested), c.evenOdd);
        EXPECT_EQ(GOPathGeometry::HitTestPolygons(c.region, identity, GOPathGeometry::kAnyPolygon, nested),
                  c.anyPolygon);
    }
}

TEST(GOPathGeometryTest, PolygonsAreTestedInTheParentsSpace) {
    // The unit square scaled by 10 and moved by (100, 0).
    const GOPathContourSet square = GeomSet({GeomContour({{0, 0}, {1, 0}, {1, 1}, {0, 1}})});
    const GeomMatrix m(10, 0, 0, 10, 100, 0);
    EXPECT_TRUE(GOPathGeometry::HitTestPolygons(GeomAround(105, 5), m, GOPathGeometry::kNonZero, square));
    // Straddles the left side at x = 100, so the hit comes from crossing edges although part of
    // the region is outside.
    EXPECT_TRUE(GOPathGeometry::HitTestPolygons(GeomBox(95, 2, 102, 3), m, GOPathGeometry::kNonZero, square));
    // The region encloses the whole square: no edges cross and no corner of the region is inside
    // the square, so the test must also look for the polygon inside the region.
    EXPECT_TRUE(GOPathGeometry::HitTestPolygons(GeomBox(90, -10, 120, 20), m, GOPathGeometry::kNonZero, square));
    // A miss shows that the matrix is applied once and fully: (5, 5) is outside the moved square,
    // whose x runs from 100 to 110.
    EXPECT_FALSE(GOPathGeometry::HitTestPolygons(GeomAround(5, 5), m, GOPathGeometry::kNonZero, square));
    GeomRect box;
    GOPathGeometry::GetContoursBox(box, square, m);
    EXPECT_EQ(box.left, 100);
    EXPECT_EQ(box.right, 110);
    EXPECT_EQ(box.top, 10);
}

// --- Paths ---

TEST(GOPathGeometryTest, SegmentsOfASubPath) {
    GeomPath path;
    GPathBuffer& b = GeomPolyline(path, {{0, 0}, {10, 0}, {10, 10}}, true);
    GOPathContour c;
    GOPathGeometry::MakeSegments(b, c);
    // Three points give two segments even though the sub-path is closed; the closing side is left
    // to the later stages, such as Stroke.
    ASSERT_EQ(c.Count(), 2);
    // The first segment carries the flag for the whole contour, and here the others stay 0.
    EXPECT_EQ(c[0].closed, 1);
    EXPECT_EQ(c[1].closed, 0);
    EXPECT_EQ(c[0].kind, GOPathSegment::kLine);
    EXPECT_EQ(c[1].end.y, 10);

    GPathBuffer dot;
    dot.AppendMoveTo(GeomPoint(3, 4));
    dot.AppendClose();
    // The contour is used again without clearing: MakeSegments replaces its contents, as the count
    // of 1 after the earlier 2 shows.
    GOPathGeometry::MakeSegments(dot, c);
    // A move followed by a close gives one segment of zero length instead of an empty contour, so
    // that a round cap can still paint a dot there.
    ASSERT_EQ(c.Count(), 1);
    EXPECT_EQ(c[0].start.x, 3);
    EXPECT_EQ(c[0].end.x, 3);
    EXPECT_EQ(c[0].end.y, 4);
    EXPECT_EQ(c[0].closed, 1);

    GPathBuffer shapes;
    shapes.AppendMoveTo(GeomPoint(0, 0));
    shapes.AppendCurveV(GeomPoint(5, 5), GeomPoint(10, 0));
    shapes.AppendCurveY(GeomPoint(15, -5), GeomPoint(20, 0));
    GOPathGeometry::MakeSegments(shapes, c);
    ASSERT_EQ(c.Count(), 2);
    EXPECT_EQ(c[0].kind, GOPathSegment::kCurve);
    EXPECT_EQ(c[0].control1.x, 0);   // "v": the first control point is the current point
    EXPECT_EQ(c[1].control2.x, 20);  // "y": the second is the end point
    // The second curve begins at the end of the first, because each operator starts at the current
    // point left by the one before.
    EXPECT_EQ(c[1].start.x, 10);

    GPathBuffer rect;
    rect.SetRect(1, 2, 3, 4);
    GOPathGeometry::MakeSegments(rect, c);
    ASSERT_EQ(c.Count(), 3);
    // A rectangle made by SetRect has the flag on all three segments, not just on the first as
    // above, so the first segment answers for both kinds of path.
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(c[i].closed, 1);
    EXPECT_EQ(c[2].end.x, 1);
    // SetRect takes x, y, width and height, so the last corner is (1, 2 + 4). The side back to (1,
    // 2) has no segment.
    EXPECT_EQ(c[2].end.y, 6);
}

TEST(GOPathGeometryTest, CurvesAreFlattenedOnlyWhereTheyMeetTheWindow) {
    GeomPath path;
    GPathBuffer& b = path.Add();
    b.AppendMoveTo(GeomPoint(0, 0));
    b.AppendCurveTo(GeomPoint(0, 10), GeomPoint(10, 10), GeomPoint(10, 0));
    b.AppendLineTo(GeomPoint(100, 0));
    b.AppendCurveTo(GeomPoint(100, 10), GeomPoint(110, 10), GeomPoint(110, 0));
    GOLineState fill;
    fill.SetFillRule(GOLineState::kNonZero);
    GOPathContourSet out;
    // The first curve and the tolerance of 1 are those of the first case of the piece count test,
    // hence four pieces.
    GOPathGeometry::Flatten(out, GeomRect(-1, -1, 11, 11), path.table, GeomMatrix(), fill, 1);
    ASSERT_EQ(out.Count(), 1);
    const GOPathContour& c = out[0];
    ASSERT_EQ(c.Count(), 6);  // four pieces, the line, the far curve whole
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(c[i].kind, GOPathSegment::kLine);
    EXPECT_EQ(c[4].kind, GOPathSegment::kLine);  // its box (0..100) meets the window
    EXPECT_EQ(c[5].kind, GOPathSegment::kCurve);
    // The curve left whole must keep its control points, because its length may still be needed to
    // carry a dash pattern past it.
    EXPECT_EQ(c[5].control2.x, 110);

    // A window on the far curve flattens that one and leaves the first whole.
    GOPathGeometry::Flatten(out, GeomRect(104, 1, 106, 2), path.table, GeomMatrix(), fill, 1);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(out[0][0].kind, GOPathSegment::kCurve);
    // The line runs along y = 0, below the window's 1 to 2. It is marked and kept, not dropped, so
    // the contour stays connected and dashing can still count its length.
    EXPECT_EQ(out[0][1].kind, GOPathSegment::kOutside);
    EXPECT_EQ(out[0][2].kind, GOPathSegment::kLine);
}

TEST(GOPathGeometryTest, SubPathsThatCannotTouchTheWindowAreDropped) {
    GeomPath path;
    GeomPolyline(path, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);           // far away
    GeomPolyline(path, {{-100, -100}, {100, -100}, {100, 100}}, true);        // encloses the window
    GeomPolyline(path, {{40, 40}, {60, 60}}, false);                          // runs through it
    GOLineState fill;
    fill.SetFillRule(GOLineState::kNonZero);
    GOPathContourSet out;
    GOPathGeometry::Flatten(out, GeomRect(45, 48, 55, 52), path.table, GeomMatrix(), fill, 1);
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(out[0][0].start.x, -100);
    // This side lies at y = -100, well away from the window, but its sub-path has to stay: a fill
    // can cover the window without that side coming near it.
    EXPECT_EQ(out[0][0].kind, GOPathSegment::kOutside);
    EXPECT_EQ(out[1][0].kind, GOPathSegment::kLine);
    // Stroked with a wide pen, the far square reaches the window.
    GOLineState wide = GeomStroked(100, GOLineState::kButtCap, GOLineState::kBevelJoin);
    // Half the width is 50, and the square's corner (10, 10) is 35 and 38 units short of the
    // window's corner (45, 48), so the pen reaches it on both axes. The bevel join leaves the
    // miter limit out of the question.
    GOPathGeometry::Flatten(out, GeomRect(45, 48, 55, 52), path.table, GeomMatrix(), wide, 1);
    EXPECT_EQ(out.Count(), 3);
}

TEST(GOPathGeometryTest, FilledAndStrokedSquaresAgainstRegions) {
    GeomPath path;
    GPathBuffer& b = path.Add();
    b.SetRect(0, 0, 10, 10);
    GOLineState filled;
    filled.SetFillRule(GOLineState::kNonZero);
    // Half the width is 0.5, so around the side x = 10 the stroke covers 9.5 to 10.5. The regions
    // starting at 10.4 and 10.6 lie on either side of that limit.
    GOLineState stroked = GeomStroked(1);
    struct Case {
        GQuad region;
        bool filled, stroked;
    } cases[] = {
        {GeomBox(4, 4, 6, 6), true, false},      // wholly inside: only the fill
        {GeomBox(8, 4, 12, 6), true, true},      // straddles the edge
        {GeomBox(10.4, 4, 11, 6), false, true},  // within half the width outside
        {GeomBox(10.6, 4, 11, 6), false, false},
        {GeomBox(-1, -1, 11, 11), true, true},   // the whole square inside the region
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GOPathGeometry::HitTest(c.region, path.table, GeomMatrix(), filled, 0.1), c.filled)
            << c.region.Corner(0).x;
        EXPECT_EQ(GOPathGeometry::HitTest(c.region, path.table, GeomMatrix(), stroked, 0.1), c.stroked)
            << c.region.Corner(0).x;
    }
    GOLineState nothing;
    // A state that neither fills nor strokes paints nothing, so even a region in the middle of the
    // square is missed.
    EXPECT_FALSE(GOPathGeometry::HitTest(GeomBox(4, 4, 6, 6), path.table, GeomMatrix(), nothing, 0.1));
    GeomPath none;
    // A path without sub-paths is a plain miss, not an error.
    EXPECT_FALSE(GOPathGeometry::HitTest(GeomBox(4, 4, 6, 6), none.table, GeomMatrix(), filled, 0.1));
}

TEST(GOPathGeometryTest, HitTestsUseThePathsMatrix) {
    GeomPath path;
    path.Add().SetRect(0, 0, 1, 1);
    GOLineState filled;
    filled.SetFillRule(GOLineState::kEvenOdd);
    // Turned by 90 degrees and scaled by 10: the square covers x -10..0, y 0..10.
    const GeomMatrix m(0, 10, -10, 0, 0, 0);
    EXPECT_TRUE(GOPathGeometry::HitTest(GeomAround(-5, 5), path.table, m, filled, 0.1));
    // The mirror image of the hit above: it would be hit if the turn went the other way.
    EXPECT_FALSE(GOPathGeometry::HitTest(GeomAround(5, 5), path.table, m, filled, 0.1));
    // A stroke of width 0.1 in user space is 1 unit wide in the parent's space.
    GOLineState stroked = GeomStroked(0.1);
    // The side on x = 0 reaches 0.5 beyond it. The region around 0.4 ends at 0.41, and the one
    // around 0.6 begins at 0.59.
    EXPECT_TRUE(GOPathGeometry::HitTest(GeomAround(0.4, 5), path.table, m, stroked, 0.1));
    EXPECT_FALSE(GOPathGeometry::HitTest(GeomAround(0.6, 5), path.table, m, stroked, 0.1));
}

TEST(GOPathGeometryTest, StrokedBoundingBoxes) {
    GeomPath path;
    GeomPolyline(path, {{0, 0}, {10, 0}}, false);
    struct Case {
        int32_t cap;
        GeomRect box;
    } cases[] = {
        {GOLineState::kButtCap, GeomRect(0, -1, 10, 1)},
        {GOLineState::kSquareCap, GeomRect(-1, -1, 11, 1)},
        {GOLineState::kRoundCap, GeomRect(-1, -1, 11, 1)},
    };
    for (const Case& c : cases) {
        GeomRect box;
        // With width 2, every cap adds 1 across the line, while square and round caps also add 1
        // beyond each end.
        GOPathGeometry::GetStrokedBoundingBox(box, path.table, GeomMatrix(), GeomStroked(2, c.cap));
        EXPECT_NEAR(box.left, c.box.left, 1e-9) << c.cap;
        EXPECT_NEAR(box.bottom, c.box.bottom, 1e-9) << c.cap;
        EXPECT_NEAR(box.right, c.box.right, 1e-9) << c.cap;
        EXPECT_NEAR(box.top, c.box.top, 1e-9) << c.cap;
    }
    GeomRect box;
    GOLineState filled;
    filled.SetFillRule(GOLineState::kNonZero);
    GOPathGeometry::GetStrokedBoundingBox(box, path.table, GeomMatrix(2, 0, 0, 2, 5, 5), filled);
    // A filled path gets no pen width: x from 0 to 10 becomes 2*0 + 5 = 5 to 2*10 + 5 = 25.
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 25);
    EXPECT_EQ(box.top, 5);

    // A dashed line ends with its last dash.
    GOLineState dashed = GeomStroked(2);
    dashed.SetDash(GeomDashes({3, 4}), 0);
    GOPathGeometry::GetStrokedBoundingBox(box, path.table, GeomMatrix(), dashed);
    // The dashes are 0-3 and 7-10, so the second ends with the line itself.
    EXPECT_NEAR(box.right, 10, 1e-9);
    dashed.SetDash(GeomDashes({3, 8}), 0);
    GOPathGeometry::GetStrokedBoundingBox(box, path.table, GeomMatrix(), dashed);
    // The second dash would begin at 3 + 8 = 11, beyond the line's end, so only 0-3 is left, and
    // butt caps add nothing to it.
    EXPECT_NEAR(box.right, 3, 1e-9);
    // The same box as the outline that Stroke makes, under a matrix.
    GeomPath curvy;
    GPathBuffer& b = curvy.Add();
    b.AppendMoveTo(GeomPoint(0, 0));
    b.AppendCurveTo(GeomPoint(20, 40), GeomPoint(60, -30), GeomPoint(80, 10));
    b.AppendLineTo(GeomPoint(30, 50));
    b.AppendClose();
    GOLineState round = GeomStroked(6, GOLineState::kRoundCap, GOLineState::kRoundJoin);
    round.SetDash(GeomDashes({17, 5}), 3);
    const GeomMatrix m(0.5, 0.2, -0.3, 1.5, 7, -4);
    GOPathGeometry::GetStrokedBoundingBox(box, curvy.table, m, round);
    GOPathContourSet contours, dashes, outline;
    const GeomRect window(-100000, -100000, 100000, 100000);
    // Repeats by hand the stages that lead to a stroked box. The window is far larger than the
    // path, so nothing is cut away that would narrow the box.
    GOPathGeometry::Flatten(contours, window, curvy.table, m, round, 1.0);
    GeomMatrix inverse = m;
    inverse.Invert();
    GeomRect userWindow = window;
    // Flatten takes its window in the parent's space, but Dash works in the path's own space, so
    // the window has to go back through the inverse matrix.
    userWindow.Transform(inverse);
    const double reach = GOPathGeometry::StrokeReach(round);
    // A dash ending just outside the window can still paint into it, so the window is widened by
    // the stroke's reach. That reach is in user space and must be added after the transform, not
    // before.
    userWindow = GeomRect(userWindow.left - reach, userWindow.bottom - reach, userWindow.right + reach,
                          userWindow.top + reach);
    GOPathGeometry::Dash(contours, dashes, round, userWindow);
    GOPathGeometry::Stroke(dashes, round, outline, 1.0);
    GeomRect expected;
    GOPathGeometry::GetContoursBox(expected, outline, m);
    // Compared exactly, so GetStrokedBoundingBox has to arrive at the same numbers as these
    // stages; a different window or tolerance in either could show up here.
    EXPECT_EQ(box.left, expected.left);
    EXPECT_EQ(box.bottom, expected.bottom);
    EXPECT_EQ(box.right, expected.right);
    EXPECT_EQ(box.top, expected.top);
    // Wider than the path's own points, (7, 0) to (44, 77) in the parent's space.
    EXPECT_LT(box.left, 6);
    // The path's point (30, 50) maps to (15 - 15 + 7, 6 + 75 - 4) = (7, 77), so passing both
    // limits takes the width of the pen.
    EXPECT_GT(box.top, 77);
}

// --- Strokes ---

TEST(GOPathGeometryTest, StrokeOfALineWithEachCap) {
    GOPathContourSet line = GeomSet({GeomContour({{0, 0}, {10, 0}})});
    struct Case {
        int32_t cap;
        bool beyondEnd;
    } cases[] = {{GOLineState::kButtCap, false}, {GOLineState::kRoundCap, true}, {GOLineState::kSquareCap, true}};
    for (const Case& c : cases) {
        const GOLineState s = GeomStroked(2, c.cap);
        // Each call gets a fresh copy, so whatever a call does to its contours can't influence the
        // next one.
        GOPathContourSet copy = line;
        EXPECT_TRUE(GOPathGeometry::HitTestStroke(GeomAround(5, 0.9), GeomMatrix(), s, copy, 0.01)) << c.cap;
        copy = line;
        EXPECT_FALSE(GOPathGeometry::HitTestStroke(GeomAround(5, 1.1), GeomMatrix(), s, copy, 0.01)) << c.cap;
        copy = line;
        EXPECT_EQ(GOPathGeometry::HitTestStroke(GeomAround(10.5, 0), GeomMatrix(), s, copy, 0.01), c.beyondEnd)
            << c.cap;
        // The corner of the square cap; the round cap does not reach it.
        copy = line;
        // The point is sqrt(0.9*0.9 + 0.9*0.9) = 1.27 from the line's end, more than the round
        // cap's radius of 1, yet less than 1 away on each axis, as the square cap needs.
        EXPECT_EQ(GOPathGeometry::HitTestStroke(GeomAround(10.9, 0.9), GeomMatrix(), s, copy, 0.01),
                  c.cap == GOLineState::kSquareCap)
            << c.cap;
    }
}

// The corner of a projecting cap lies half a width along and half a width
// across the line: on a diagonal line that is sqrt(2) half-widths away on one
// axis, so a dash that ends that far outside the region's box still reaches it.
TEST(GOPathGeometryTest, ProjectingCapsOfDashesReachTheirCornersOnDiagonals) {
    GeomPath path;
    GeomPolyline(path, {{0, 0}, {100, 100}}, false);
    // The cap moves the dash's end by 0.707 on both axes, and its corner is another 0.707 to the
    // right and down: 7.071 + 1.414 = 8.485. Allowing only half a width per axis would stop at
    // 8.071 and lose the hit.
    GOLineState s = GeomStroked(2, GOLineState::kSquareCap, GOLineState::kBevelJoin);
    s.SetDash(GeomDashes({10, 10}), 0);
    // The first dash ends at (7.071, 7.071); its cap's corner is at (8.485, 7.071).
    EXPECT_TRUE(GOPathGeometry::HitTest(GeomAround(8.4, 7.071, 0.02), path.table, GeomMatrix(), s, 0.01));
    EXPECT_FALSE(GOPathGeometry::HitTest(GeomAround(8.6, 7.071, 0.02), path.table, GeomMatrix(), s, 0.01));
    s.SetLineCap(GOLineState::kButtCap);
    // Without the cap the dash stops 10 units along the line, while this point lies about 10.94
    // along it, in the gap.
    EXPECT_FALSE(GOPathGeometry::HitTest(GeomAround(8.4, 7.071, 0.02), path.table, GeomMatrix(), s, 0.01));
}

TEST(GOPathGeometryTest, MiterJoinsTurnIntoBevelsBelowTheLimit) {
    // A right angle at (10, 0): the miter tip lies at (11, -1), sqrt(2) half-widths away.
    const GOPathContourSet corner = GeomSet({GeomContour({{0, 0}, {10, 0}, {10, 10}})});
    struct Case {
        double limit;
        int32_t join;
        int32_t joinPoints;  // points of the join polygon
        // For a right angle the miter is sqrt(2) = 1.414 times the line width, so a limit of 1.5
        // keeps the tip and 1.2 turns it into a bevel. A limit below 1 simply gives a bevel as
        // well.
        bool tip;
    } cases[] = {
        {10, GOLineState::kMiterJoin, 4, true},
        {1.5, GOLineState::kMiterJoin, 4, true},
        {1.2, GOLineState::kMiterJoin, 3, false},
        {0.5, GOLineState::kMiterJoin, 3, false},
        {10, GOLineState::kBevelJoin, 3, false},
    };
    for (const Case& c : cases) {
        GOLineState s = GeomStroked(2, GOLineState::kButtCap, c.join);
        s.SetMiterLimit(c.limit);
        GOPathContourSet outline;
        GOPathGeometry::Stroke(corner, s, outline, 0.01);
        // Body and cap of the first side, body, cap and join of the second.
        ASSERT_EQ(outline.Count(), 5) << c.limit;
        // The join polygon is stored without its closing segment, so it has one point more than
        // segments: a triangle for a bevel, and a fourth point for the miter tip.
        EXPECT_EQ(outline[4].Count() + 1, c.joinPoints) << c.limit;
        GOPathContourSet copy = corner;
        // The bevel runs from (10, -1) to (11, 0), where x - y = 11. The point tested has x - y =
        // 11.8, so only the tip can cover it.
        EXPECT_EQ(GOPathGeometry::HitTestStroke(GeomAround(10.9, -0.9), GeomMatrix(), s, copy, 0.01), c.tip)
            << c.limit;
    }
}

TEST(GOPathGeometryTest, ClosedContoursJoinEverywhereAndOpenOnesGetCaps) {
    GOPathContour closed = GeomContour({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // Set on the first segment alone, which is enough for Stroke to treat the contour as closed
    // and add the missing side.
    closed[0].closed = 1;
    const GOPathContour open = GeomContour({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    GOLineState s = GeomStroked(2, GOLineState::kSquareCap, GOLineState::kBevelJoin);
    GOPathContourSet outline;
    GOPathGeometry::Stroke(GeomSet({closed}), s, outline, 0.01);
    // Four sides (the closing one added) and four joins, no caps.
    EXPECT_EQ(outline.Count(), 8);
    GOPathGeometry::Stroke(GeomSet({open}), s, outline, 0.01);
    // Three sides, two caps, two joins.
    EXPECT_EQ(outline.Count(), 7);

    // The start of the closed square has its join, the open one its cap.
    GOPathContourSet copy = GeomSet({closed});
    // The bevel at (0, 0) cuts the corner along x + y = -1. This point has -0.9 and is covered;
    // the next has -1.4 and is not.
    EXPECT_TRUE(GOPathGeometry::HitTestStroke(GeomAround(-0.6, -0.3), GeomMatrix(), s, copy, 0.01));
    copy = GeomSet({closed});
    EXPECT_FALSE(GOPathGeometry::HitTestStroke(GeomAround(-0.9, -0.5), GeomMatrix(), s, copy, 0.01));
    copy = GeomSet({open});
    // The open contour starts towards positive x, so its square cap fills x from -1 to 0 and y
    // from -1 to 1, which includes the point the closed one missed.
    EXPECT_TRUE(GOPathGeometry::HitTestStroke(GeomAround(-0.9, -0.5), GeomMatrix(), s, copy, 0.01));
}

TEST(GOPathGeometryTest, DotsPaintOnlyWithRoundCaps) {
    // Equal points give two segments of zero length. Together they must paint one dot, not one for
    // each segment.
    GOPathContour dot = GeomContour({{5, 5}, {5, 5}, {5, 5}});
    dot[0].closed = 1;
    GOPathContourSet outline;
    GOPathGeometry::Stroke(GeomSet({dot}), GeomStroked(2, GOLineState::kRoundCap), outline, 0.01);
    ASSERT_EQ(outline.Count(), 1);
    GOPathContour pen;
    GOPathGeometry::MakePen(pen, 1, 1.0);
    EXPECT_EQ(outline[0].Count(), pen.Count());
    // The dot is the pen moved to the point: its outline starts at 5 + 1, one radius to the right
    // of the centre.
    EXPECT_EQ(outline[0][0].start.x, 6);
    EXPECT_EQ(outline[0][0].start.y, 5);
    GOPathGeometry::Stroke(GeomSet({dot}), GeomStroked(2, GOLineState::kButtCap), outline, 0.01);
    // The outline from the round cap must be gone too, so Stroke empties its output even when it
    // has nothing to add.
    EXPECT_EQ(outline.Count(), 0);

    GeomPath path;
    GPathBuffer& b = path.Add();
    b.AppendMoveTo(GeomPoint(5, 5));
    b.AppendClose();
    EXPECT_TRUE(GOPathGeometry::HitTest(GeomAround(5.5, 5), path.table, GeomMatrix(),
                                        GeomStroked(2, GOLineState::kRoundCap), 0.01));
    // A point has no direction to align a square cap with, so such a cap paints nothing either.
    EXPECT_FALSE(GOPathGeometry::HitTest(GeomAround(5.5, 5), path.table, GeomMatrix(),
                                         GeomStroked(2, GOLineState::kSquareCap), 0.01));
}

TEST(GOPathGeometryTest, PenIsAPolygonalCircle) {
    GOPathContour pen;
    GOPathGeometry::MakePen(pen, 10, 1.0);
    EXPECT_EQ(pen.Count(), 12);  // three pieces per quarter at radius 10
    EXPECT_EQ(pen[0].start.x, 10);
    EXPECT_EQ(pen[pen.Count() - 1].end.x, 10);
    // Three pieces per quarter put the end of segment 2 on the vertical axis, exactly at the
    // radius.
    EXPECT_EQ(pen[2].end.y, 10);
    for (int32_t i = 0; i < pen.Count(); ++i) {
        const double r = std::hypot(pen[i].end.x, pen[i].end.y);
        EXPECT_NEAR(r, 10, 0.05);
    }
    EXPECT_EQ(GOPathGeometry::ContainsPoint(pen, GeomPoint(0, 0), false), 1);  // counter-clockwise
}

TEST(GOPathGeometryTest, ZeroLengthLinesAreRemovedInOrder) {
    GOPathContourSet set = GeomSet({GeomContour({{0, 0}, {0, 0}, {5, 0}, {5, 0.000001}, {5, 5}, {5, 5}})});
    GOPathGeometry::RemoveZeroLengthLines(set);
    // Of five segments, the first, third and last go. The third is 0.000001 long and not exactly
    // zero, so the removal works with a small threshold. The two left keep their order.
    ASSERT_EQ(set[0].Count(), 2);
    EXPECT_EQ(set[0][0].end.x, 5);
    EXPECT_EQ(set[0][1].end.y, 5);
}

// --- Dashes ---

TEST(GOPathGeometryTest, DashesOfALineForEachPhase) {
    const GOPathContourSet line = GeomSet({GeomContour({{0, 0}, {10, 0}})});
    using Spans = std::vector<std::pair<double, double>>;
    struct Case {
        std::initializer_list<double> array;
        // Phase 2 starts two units into the first dash, leaving 1 of its 3; phase 3.5 starts
        // halfway through the gap, so the first dash begins at 0.5. Doubles near 4e15 are 0.5
        // apart, which makes 4e15 + 3.5 exact, and 4e15 is a multiple of the cycle of 4.
        double phase;
        // With an odd number of entries the second round swaps dashes and gaps: {2, 1, 1} runs 2
        // on, 1 off, 1 on, 2 off, 1 on, 1 off, so its cycle is 8 and not 4.
        Spans spans;
    } cases[] = {
        {{3, 1}, 0, Spans{{0, 3}, {4, 7}, {8, 10}}},
        {{3, 1}, 2, Spans{{0, 1}, {2, 5}, {6, 9}}},
        {{3, 1}, 3.5, Spans{{0.5, 3.5}, {4.5, 7.5}, {8.5, 10}}},
        {{3, 1}, 4e15 + 3.5, Spans{{0.5, 3.5}, {4.5, 7.5}, {8.5, 10}}},  // whole cycles skipped
        {{3, 1}, 1e300, Spans{{0, 3}, {4, 7}, {8, 10}}},                  // a multiple of the cycle
        {{3}, 0, Spans{{0, 3}, {6, 9}}},                                  // odd: dash and gap alternate
        {{2, 1, 1}, 0, Spans{{0, 2}, {3, 4}, {6, 7}, {8, 10}}},
        {{4, 0}, 0, Spans{{0, 4}, {4, 8}, {8, 10}}},     // gaps of 0 still part the dashes
    };
    for (const Case& c : cases) {
        GOLineState s = GeomStroked(1);
        s.SetDash(GeomDashes(c.array), c.phase);
        GOPathContourSet out;
        GOPathGeometry::Dash(line, out, s, kGeomEverywhere);
        const Spans spans = GeomDashSpans(out);
        ASSERT_EQ(spans.size(), c.spans.size()) << "phase " << c.phase;
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_NEAR(spans[i].first, c.spans[i].first, 1e-9) << "phase " << c.phase << " dash " << i;
            EXPECT_NEAR(spans[i].second, c.spans[i].second, 1e-9) << "phase " << c.phase << " dash " << i;
        }
    }
}

TEST(GOPathGeometryTest, ZeroDashesAreDotsAndAllZeroIsSolid) {
    const GOPathContourSet line = GeomSet({GeomContour({{0, 0}, {10, 0}})});
    GOLineState s = GeomStroked(1);
    s.SetDash(GeomDashes({0, 2}), 0);
    GOPathContourSet out;
    GOPathGeometry::Dash(line, out, s, kGeomEverywhere);
    const auto spans = GeomDashSpans(out);
    // A zero dash is given a length of 0.000001, making the cycle 2.000001. Five dots fit, at
    // about 0, 2, 4, 6 and 8; a sixth would begin at 10.000005, past the end.
    ASSERT_EQ(spans.size(), 5u);
    for (size_t i = 0; i < spans.size(); ++i) {
        EXPECT_NEAR(spans[i].first, 2.000001 * i, 1e-9);
        EXPECT_NEAR(spans[i].second - spans[i].first, 1e-6, 1e-12);
    }
    // Round caps paint the dots, butt caps do not.
    GOPathContourSet copy = line;
    s.SetLineCap(GOLineState::kRoundCap);
    // HitTestStroke applies the dash itself, so it gets the plain line. The dot at 4 has radius
    // 0.5 and covers 4.3, while 5 lies midway between two dots.
    EXPECT_TRUE(GOPathGeometry::HitTestStroke(GeomAround(4.3, 0), GeomMatrix(), s, copy, 0.01));
    copy = line;
    EXPECT_FALSE(GOPathGeometry::HitTestStroke(GeomAround(5, 0), GeomMatrix(), s, copy, 0.01));

    // A pattern of zeros has a cycle of length 0, so stepping through it would make no progress;
    // the line must come back whole, whatever the phase.
    for (auto array : {std::initializer_list<double>{0, 0}, std::initializer_list<double>{0, 0, 0, 0}}) {
        s.SetDash(GeomDashes(array), 1);
        GOPathGeometry::Dash(line, out, s, kGeomEverywhere);
        ASSERT_EQ(out.Count(), 1);
        ASSERT_EQ(out[0].Count(), 1);
        EXPECT_EQ(out[0][0].end.x, 10);
    }
}

TEST(GOPathGeometryTest, PatternsThatCannotBeDrawnLeaveTheLineSolid) {
    const GOPathContourSet line = GeomSet({GeomContour({{0, 0}, {1e6, 0}})});
    struct Case {
        std::initializer_list<double> array;
        // Each pattern must give back the line as one segment. A negative entry is refused even
        // where the sum is positive, as in 3 - 1 = 2. With 1e-9 on and off, the line would need
        // 5e14 dashes, so the limit on their number keeps time and memory bounded.
        double phase;
    } cases[] = {
        {{3, -1}, 0},          // a negative entry
        {{-3, -1}, 1e300},
        {{kGeomNaN, 1}, 0},
        {{kGeomInf, 1}, 0},
        {{1e-9, 1e-9}, 0},     // far too many dashes inside the window
        {{1e-300, 1e-300}, 0},
    };
    for (const Case& c : cases) {
        GOLineState s = GeomStroked(1);
        s.SetDash(GeomDashes(c.array), c.phase);
        GOPathContourSet out;
        GOPathGeometry::Dash(line, out, s, kGeomEverywhere);
        ASSERT_EQ(out.Count(), 1) << *c.array.begin();
        ASSERT_EQ(out[0].Count(), 1) << *c.array.begin();
        EXPECT_EQ(out[0][0].end.x, 1e6);
    }
}

TEST(GOPathGeometryTest, DashingWorksOnlyInsideTheWindow) {
    // A line a million units long, dashed every unit, seen through a small window.
    GOPathContourSet line = GeomSet({GeomContour({{-5e5, 0}, {5e5, 0}})});
    GOLineState s = GeomStroked(1);
    s.SetDash(GeomDashes({0.5, 0.5}), 0);
    GOPathContourSet out;
    // The window cuts through the dash from -3 to -2.5 and the one from 2 to 2.5, which checks the
    // trimming at both edges.
    GOPathGeometry::Dash(line, out, s, GeomRect(-2.75, -1, 2.25, 1));
    auto spans = GeomDashSpans(out);
    // Dashes on whole units, as counted from the line's start; those that
    // leave the window are cut at its edges.
    const std::vector<std::pair<double, double>> expected = {{-2.75, -2.5}, {-2, -1.5}, {-1, -0.5},
                                                             {0, 0.5},      {1, 1.5},   {2, 2.25}};
    ASSERT_EQ(spans.size(), expected.size());
    for (size_t i = 0; i < spans.size(); ++i) {
        // The margin is wider than in the other dash tests, because positions are counted from a
        // start 5e5 units away and lose digits on the way.
        EXPECT_NEAR(spans[i].first, expected[i].first, 1e-6) << i;
        EXPECT_NEAR(spans[i].second, expected[i].second, 1e-6) << i;
    }

    // Segments outside the window only move the pattern on: a curve and a line before it.
    GOPathContour c;
    GOPathSegment curve{};
    curve.kind = GOPathSegment::kCurve;
    curve.start = GeomPoint(-20, 0);
    // Evenly spaced control points on a straight line, so the curve's length is its chord, 10.
    curve.control1 = GeomPoint(-20 + 10.0 / 3, 0);
    curve.control2 = GeomPoint(-20 + 20.0 / 3, 0);
    curve.end = GeomPoint(-10, 0);
    c.Append(curve);
    GOPathSegment far{};
    // A segment with this mark yields no dashes, but its length of 5 still has to be counted.
    far.kind = GOPathSegment::kOutside;
    far.start = GeomPoint(-10, 0);
    far.end = GeomPoint(-5, 0);
    c.Append(far);
    GOPathSegment near{};
    near.kind = GOPathSegment::kLine;
    near.start = GeomPoint(-5, 0);
    near.end = GeomPoint(5, 0);
    c.Append(near);
    // Phase 2 plus the 10 and 5 units before the window make 17, and 17 modulo the cycle of 4 is
    // 1. That leaves 2 units of the dash from x = -5, hence its end at -3.
    s.SetDash(GeomDashes({3, 1}), 2);
    GOPathGeometry::Dash(GeomSet({c}), out, s, GeomRect(-5, -1, 5, 1));
    spans = GeomDashSpans(out);
    // After 15 units the pattern stands one unit into its first dash.
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_NEAR(spans[0].first, -5, 1e-9);
    EXPECT_NEAR(spans[0].second, -3, 1e-9);
    EXPECT_NEAR(spans[1].first, -2, 1e-9);
    EXPECT_NEAR(spans[1].second, 1, 1e-9);
    EXPECT_NEAR(spans[2].first, 2, 1e-9);
    EXPECT_NEAR(spans[2].second, 5, 1e-9);
}

TEST(GOPathGeometryTest, ADashThroughTheStartOfAClosedContourGetsALeadIn) {
    GOPathContour square = GeomContour({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    square[0].closed = 1;
    GOLineState s = GeomStroked(2);
    s.SetDash(GeomDashes({5, 5}), 0);
    GOPathContourSet out;
    GOPathGeometry::Dash(GeomSet({square}), out, s, kGeomEverywhere);
    // 40 units: dashes 0-5, 10-15, 20-25, 30-35; the pattern is off at the end.
    ASSERT_EQ(out.Count(), 4);
    EXPECT_EQ(out[0].Count(), 1);

    s.SetDash(GeomDashes({5, 5}), 5);
    GOPathGeometry::Dash(GeomSet({square}), out, s, kGeomEverywhere);
    ASSERT_EQ(out.Count(), 4);
    // Phase 5: dashes 5-10 up to the first corner, ..., 35-40 running into
    // the start, where no dash begins. With phase 2 the last dash runs on to the start.
    s.SetDash(GeomDashes({5, 5}), 2);
    GOPathGeometry::Dash(GeomSet({square}), out, s, kGeomEverywhere);
    // Phase 2 gives dashes 0-3, 8-13, 18-23, 28-33 and 38-40. The last one runs into the start,
    // where the first is already on.
    ASSERT_EQ(out.Count(), 5);
    const GOPathContour& first = out[0];
    // The lead-in is a tiny segment on the contour's last side, put in front of the dash. It gives
    // Stroke a corner to join at (0, 0), although the dash itself begins there.
    ASSERT_EQ(first.Count(), 2);
    EXPECT_EQ(first[0].end.x, 0);
    EXPECT_EQ(first[0].end.y, 0);
    EXPECT_EQ(first[0].start.x, 0);
    EXPECT_GT(first[0].start.y, 0);
    // The lead-in has to be longer than zero to have a direction, but short enough not to show as
    // an extra piece of dash.
    EXPECT_LE(first[0].start.y, 0.00001);
    EXPECT_NEAR(first[1].end.x, 3, 1e-9);
    // So the stroke has the corner's miter there, not a butt end.
    GOPathContourSet copy = GeomSet({square});
    // The miter tip is at (-1, -1). With butt ends alone, the two dashes meeting here would leave
    // this corner empty.
    EXPECT_TRUE(GOPathGeometry::HitTestStroke(GeomAround(-0.9, -0.9), GeomMatrix(), s, copy, 0.01));
}

TEST(GOPathGeometryTest, HostileCoordinatesEndWithoutHanging) {
    // NaN, both infinities, values whose products overflow, and one so small that its reciprocal
    // is close to overflowing.
    const double values[] = {kGeomNaN, kGeomInf, -kGeomInf, 1e308, -1e308, 1e-308};
    for (double v : values) {
        GeomPath path;
        GPathBuffer& b = path.Add();
        b.AppendMoveTo(GeomPoint(0, 0));
        b.AppendCurveTo(GeomPoint(v, 1), GeomPoint(2, v), GeomPoint(3, 0));
        b.AppendLineTo(GeomPoint(v, v));
        b.AppendLineTo(GeomPoint(5, 5));
        b.AppendClose();
        GOLineState s = GeomStroked(2, GOLineState::kRoundCap, GOLineState::kMiterJoin);
        // With a fill rule as well as the stroke, both kinds of test get the extreme values.
        s.SetFillRule(GOLineState::kNonZero);
        s.SetDash(GeomDashes({1, 1}), 0);
        // The results are not checked, since no particular answer is expected; the test passes
        // when each call returns.
        GOPathGeometry::HitTest(GeomAround(1, 1, 1), path.table, GeomMatrix(), s, 0.01);
        // Here the extreme value is in the matrix, so it also affects whatever is computed from
        // the inverse.
        GOPathGeometry::HitTest(GeomAround(1, 1, 1), path.table, GeomMatrix(v, 0, 0, 1, 0, 0), s, 0.01);
        GeomRect box;
        GOPathGeometry::GetStrokedBoundingBox(box, path.table, GeomMatrix(), s);
        // From here the width, miter limit, dash phase and last argument are extreme at once, on
        // top of the coordinates.
        s.SetLineWidth(v);
        s.SetMiterLimit(v);
        s.SetDash(GeomDashes({1, 1}), v);
        GOPathGeometry::HitTest(GeomAround(1, 1, 1), path.table, GeomMatrix(), s, v);
    }
}

}  // namespace
