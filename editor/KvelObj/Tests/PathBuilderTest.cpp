/*
 * Checks how outlines are built and copied: PathBuilder turns moves, lines and curves into an
 * outline in the database's form, and free functions make rectangles, ellipses and transformed,
 * closed or oriented copies. The tests build a source, run a function on it and read the result
 * back through Points() or Segments() as exact integer coordinates. Non-null results are raw
 * pointers that the caller has to free, hence the unique_ptr around them. Ready() comes before
 * direct use of PathBuilder or of the KvelDB functions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DBPathCursor.h"
#include "DBPaths.h"
#include "KvelObjTestSupport.h"

namespace {

using namespace kvelobjtest;

TEST(PathBuilderTest, EndPointsStayInTheWorkingArea) {
    Ready();
    PathBuilder builder;
    // The start is pulled in on both axes, x up to -9500000 and y down to 29500000, and
    // GetCurrentPoint() returns the limited value, not the one passed in.
    builder.MoveTo(Point(-20000000, 40000000));
    EXPECT_EQ(builder.GetCurrentPoint(), Point(-9500000, 29500000));
    builder.LineTo(Point(5, 6));
    EXPECT_EQ(builder.GetCurrentPoint(), Point(5, 6));
    std::unique_ptr<KvelDB::Path> path(builder.Finish());
    ASSERT_NE(dynamic_cast<Outline*>(path.get()), nullptr);
    EXPECT_TRUE(path->flags & KvelDB::kOpen);
    KvelDB::PathCursor cursor;
    KvelDB::pcstart(cursor, path.get(), false, -1, 1.0);
    // A database row counts down from y = 30000000 and a column counts up from x = -10000000, so
    // the limited start gives 30000000 - 29500000 = 500000 and -9500000 + 10000000 = 500000.
    int32_t row = 0, column = 0;
    ASSERT_NE(KvelDB::pcnext(cursor, &row, &column), KvelDB::kPointEnded);
    EXPECT_EQ(row, 500000);
    EXPECT_EQ(column, 500000);
}

TEST(PathBuilderTest, CurveControlsStayWhereTheDatabaseCanStoreThem) {
    Ready();
    PathBuilder builder;
    builder.MoveTo(Point(0, 0));
    // Only the end point is limited here: x = 40000000 becomes 29500000. The control (-12000000,
    // 31000000) stays, although an end point there would be moved, because shifting a control
    // changes the curve's shape.
    builder.CurveTo(Point(-12000000, 31000000), Point(1000, 2000), Point(40000000, 0));
    std::unique_ptr<Outline> kept(AsOutline(builder.Finish()));
    const std::vector<Segment> segments = Segments(kept.get());
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0], Segment(Point(0, 0), Point(-12000000, 31000000), Point(1000, 2000), Point(29500000, 0)));

    // Controls far outside would give rows past 32 bits: they are kept
    // within the database's range.
    builder.MoveTo(Point(0, 0));
    // With row = 30000000 - y and column = x + 10000000, the expected controls sit at row and
    // column -40000000 for the first and 40000000 for the second.
    builder.CurveTo(Point(INT32_MIN, INT32_MAX), Point(INT32_MAX, INT32_MIN), Point(10, 10));
    std::unique_ptr<Outline> far(AsOutline(builder.Close()));
    const std::vector<Segment> farSegments = Segments(far.get());
    // Close() also has to lead back to the start, so only the first segment is compared.
    ASSERT_FALSE(farSegments.empty());
    EXPECT_EQ(farSegments[0], Segment(Point(0, 0), Point(-50000000, 70000000), Point(30000000, -10000000), Point(10, 10)));
    EXPECT_TRUE(far->IsClosed());
}

TEST(PathBuilderTest, RectangleAndEllipse) {
    // Rectangle takes x, y, width and height, with y pointing up. The path starts at the top left,
    // y = 2 + 20 = 22, and runs clockwise; the start comes back as the last point.
    std::unique_ptr<Outline> rectangle(MakeRectanglePath(Rectangle(1, 2, 10, 20)));
    EXPECT_TRUE(rectangle->IsClosed());
    EXPECT_EQ(Points(rectangle.get()), (std::vector<Point>{{1, 22}, {11, 22}, {11, 2}, {1, 2}, {1, 22}}));

    // The arcs run clockwise from the top. Controls are offset by about 0.5523 of the half axis:
    // 500 + 276.1 gives 776 and 250 + 138.1 gives 388. On the left, 500 - 276.1 = 223.9 gives 223,
    // so the fraction is dropped, not rounded.
    std::unique_ptr<Outline> ellipse(MakeEllipsePath(Rectangle(0, 0, 1000, 500)));
    const std::vector<Segment> arcs = Segments(ellipse.get());
    ASSERT_EQ(arcs.size(), 4u);
    EXPECT_EQ(arcs[0].p0, Point(500, 500));
    EXPECT_EQ(arcs[0].c1, Point(776, 500));
    EXPECT_EQ(arcs[0].c2, Point(1000, 388));
    EXPECT_EQ(arcs[0].p3, Point(1000, 250));
    EXPECT_EQ(arcs[1].p3, Point(500, 0));
    EXPECT_EQ(arcs[2].c1, Point(223, 0));
    EXPECT_EQ(arcs[3].p3, Point(500, 500));

    // At a width of 1 the ellipse collapses to a vertical line: points and controls all land on
    // the box's right edge instead of being split between x = 0 and x = 1.
    std::unique_ptr<Outline> thin(MakeEllipsePath(Rectangle(0, 0, 1, 100)));
    for (const Segment& s : Segments(thin.get()))
        for (const Point& p : {s.p0, s.c1, s.c2, s.p3}) EXPECT_EQ(p.x, 1);
}

TEST(PathBuilderTest, TransformedOutlinesAndCompounds) {
    const auto open = Polygon({{0, 0}, {10, 0}, {10, 5}}, false);
    std::unique_ptr<Outline> same(TransformOutline(Transformation(), open.get()));
    EXPECT_FALSE(same->IsClosed());
    EXPECT_EQ(Points(same.get()), Points(open.get()));
    EXPECT_EQ(TransformOutline(Transformation(), nullptr), nullptr);

    // The matrix maps (x, y) to (-y, x), a quarter turn counterclockwise: (10, 5) becomes (-5,
    // 10).
    const Transformation quarter(0, 1, -1, 0, 0, 0);
    std::unique_ptr<Outline> turned(TransformOutline(quarter, open.get()));
    EXPECT_FALSE(turned->IsClosed());
    EXPECT_EQ(Points(turned.get()), (std::vector<Point>{{0, 0}, {0, 10}, {-5, 10}}));
    std::unique_ptr<Outline> ellipse(MakeEllipsePath(Rectangle(0, 0, 1000, 500)));
    std::unique_ptr<Outline> moved(TransformOutline(Transformation::Translation(10, 20), ellipse.get()));
    const std::vector<Segment> arcs = Segments(moved.get());
    ASSERT_EQ(arcs.size(), 4u);
    EXPECT_EQ(arcs[0], Segment(Point(510, 520), Point(786, 520), Point(1010, 408), Point(1010, 270)));
    EXPECT_TRUE(moved->IsClosed());

    Ready();
    std::unique_ptr<Outline> none(AsOutline(KvelDB::pathmake()));
    // An empty outline gives an empty outline, while a null pointer gives null, so a caller can
    // tell the two apart.
    std::unique_ptr<Outline> noneCopy(TransformOutline(quarter, none.get()));
    ASSERT_NE(noneCopy, nullptr);
    EXPECT_TRUE(noneCopy->IsEmpty());

    auto paint = std::make_shared<const KvelPaint::Paint>();
    Compound compound(Polygon({{0, 0}, {10, 0}, {10, 10}}, true).release());
    // Added to be left out: the image below holds one outline, although TransformOutline alone
    // does return a copy of an empty one.
    compound.Append(AsOutline(KvelDB::pathmake()));
    compound.SetPaint(paint);
    std::unique_ptr<Compound> image(TransformCompound(quarter, &compound));
    // The turned image carries no paint, whereas the identity transformation further down keeps
    // the same shared paint object.
    EXPECT_EQ(image->GetPaint(), nullptr);
    int32_t outlines = 0;
    for (Outline* o : *image) {
        ++outlines;
        EXPECT_EQ(Points(o), (std::vector<Point>{{0, 0}, {0, 10}, {-10, 10}, {0, 0}}));
    }
    EXPECT_EQ(outlines, 1);
    std::unique_ptr<Compound> copy(TransformCompound(Transformation(), &compound));
    EXPECT_EQ(copy->GetPaint(), paint);
    EXPECT_EQ(TransformCompound(quarter, nullptr), nullptr);
}

TEST(PathBuilderTest, ClosedAndOrientedCopies) {
    EXPECT_EQ(ClosedCopy(nullptr), nullptr);
    EXPECT_EQ(OrientedCopy(nullptr, true), nullptr);
    const auto dot = Polygon({{3, 3}}, false);
    // A single point has nothing to close or orient, so both functions answer null, as they do for
    // null input.
    EXPECT_EQ(ClosedCopy(dot.get()), nullptr);
    EXPECT_EQ(OrientedCopy(dot.get(), true), nullptr);

    const auto open = Polygon({{0, 0}, {10, 0}, {10, 10}}, false);
    std::unique_ptr<Outline> closed(ClosedCopy(open.get()));
    EXPECT_TRUE(closed->IsClosed());
    EXPECT_EQ(Points(closed.get()), (std::vector<Point>{{0, 0}, {10, 0}, {10, 10}, {0, 0}}));
    std::unique_ptr<Outline> already(ClosedCopy(closed.get()));
    EXPECT_EQ(Points(already.get()), Points(closed.get()));

    const bool orientation = closed->GetOrientation();
    std::unique_ptr<Outline> kept(OrientedCopy(closed.get(), orientation));
    EXPECT_EQ(Points(kept.get()), Points(closed.get()));
    // The reversed closed outline still starts at (0, 0); the open one below starts at its former
    // end, (10, 10).
    std::unique_ptr<Outline> flipped(OrientedCopy(closed.get(), !orientation));
    EXPECT_EQ(flipped->GetOrientation(), !orientation);
    EXPECT_TRUE(flipped->IsClosed());
    EXPECT_EQ(Points(flipped.get()), (std::vector<Point>{{0, 0}, {10, 10}, {10, 0}, {0, 0}}));

    std::unique_ptr<Outline> openFlipped(OrientedCopy(open.get(), !open->GetOrientation()));
    EXPECT_FALSE(openFlipped->IsClosed());
    EXPECT_EQ(Points(openFlipped.get()), (std::vector<Point>{{10, 10}, {10, 0}, {0, 0}}));

    EXPECT_EQ(NonEmptyOrNone(nullptr), nullptr);
    Ready();
    // The empty outline is passed in without being kept, so nobody but NonEmptyOrNone can free it.
    // A non-empty one comes back as the same pointer and stays the caller's to delete.
    EXPECT_EQ(NonEmptyOrNone(AsOutline(KvelDB::pathmake())), nullptr);
    Outline* full = Polygon({{1, 1}}, false).release();
    EXPECT_EQ(NonEmptyOrNone(full), full);
    delete full;
}

}  // namespace
