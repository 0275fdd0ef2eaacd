// The scan converter's fills and shading areas: the edge cases in one
// table, then the record and edge counts that the pixels alone do not show.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EdgeTable.h"
#include "FixedCurve.h"
#include "RessImpl_MRess.h"
#include "RessImpl_Rect.h"
#include "ScanTestSupport.h"
#include "VOZOrivuException.h"

namespace ScanTest {
namespace {

using VOZOrivu::Private::EdgeTable;
using VOZOrivu::Private::FixedSegment;
using VOZOrivu::Private::RessImpl_MRess;
using VOZOrivu::Private::RessImpl_Rect;

using E = OutlineElement;

struct Case {
    const char* name;
    Outline outline;
    int32_t kind;
    std::string pixels;  // Describe() of the region
    float flatness = 0.2f;
    RessRect bounds = kAllRows;
    bool fails = false;
};

Outline Rectangle(double x0, double y0, double x1, double y1) {
    OutlineBuilder builder;
    builder.AddRect(x0, y0, x1, y1);
    return builder.Take();
}

// The same rectangle with a point in the middle of each side, so that it is
// not taken for a rectangle.
Outline RectanglePolygon(double x0, double y0, double x1, double y1) {
    const double xm = (x0 + x1) / 2;
    const double ym = (y0 + y1) / 2;
    return Polygon({{x0, y0}, {xm, y0}, {x1, y0}, {x1, ym}, {x1, y1}, {xm, y1}, {x0, y1}, {x0, ym}});
}

// A circle of four curves.
Outline Circle(double cx, double cy, double r) {
    const double k = 0.5522847498 * r;
    OutlineBuilder builder;
    builder.MoveTo({cx + r, cy});
    builder.CurveTo({cx + r, cy + k}, {cx + k, cy + r}, {cx, cy + r});
    builder.CurveTo({cx - k, cy + r}, {cx - r, cy + k}, {cx - r, cy});
    builder.CurveTo({cx - r, cy - k}, {cx - k, cy - r}, {cx, cy - r});
    builder.CurveTo({cx + k, cy - r}, {cx + r, cy - k}, {cx + r, cy});
    builder.ClosePath();
    return builder.Take();
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    const auto add = [&](Case c) { cases.push_back(std::move(c)); };
    // Fills: every pixel the shape touches.
    add({"rectangle touches columns 10 to 19, rows 5 to 7", Rectangle(10.2, 5.0, 20.0, 7.5), 0, "5..7:[10,20)"});
    add({"zero-height segment inside a row fills it along its length",
         Polygon({{2.3, 5.5}, {8.7, 5.5}}), 0, "5..5:[2,9)"});
    add({"zero-height segment on a row boundary fills nothing", Polygon({{2.3, 5.0}, {8.7, 5.0}}), 0, ""});
    // Edges ending inside the last row do not count there: only their own
    // pixels are filled.
    add({"tip at the largest y inside a row", Polygon({{0, 0}, {40, 0}, {20, 10.5}}), 0,
         "0..0:[0,40) 1..1:[2,38) 2..2:[4,36) 3..3:[6,34) 4..4:[8,32) 5..5:[10,30) 6..6:[11,29) "
         "7..7:[13,27) 8..8:[15,25) 9..9:[17,23) 10..10:[19,21)"});
    // Edges starting inside the first row count there.
    add({"tip at the smallest y inside a row", Polygon({{20, 0.5}, {40, 10}, {0, 10}}), 0,
         "0..0:[19,21) 1..1:[17,23) 2..2:[15,25) 3..3:[13,27) 4..4:[11,29) 5..5:[8,32) 6..6:[6,34) "
         "7..7:[4,36) 8..8:[2,38) 9..9:[0,40)"});
    const Outline squares =
        Polygons({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{5, 5}, {15, 5}, {15, 15}, {5, 15}}});
    add({"overlapping squares, nonzero: the union", squares, 0, "0..4:[0,10) 5..9:[0,15) 10..14:[5,15)"});
    add({"overlapping squares, even-odd: the overlap is empty", squares, 1,
         "0..4:[0,10) 5..9:[0,5)[10,15) 10..14:[5,15)"});
    add({"kinds 2 and 3 are the nonzero and even-odd fills", squares, 3,
         "0..4:[0,10) 5..9:[0,5)[10,15) 10..14:[5,15)"});
    add({"rows all before the clip give nothing", RectanglePolygon(0, 0, 10, 10), 0, "", 0.2f, {0, 20, 100, 30}});
    add({"the clip cuts the rows", RectanglePolygon(0.5, 0.5, 10, 10), 0, "3..5:[0,10)", 0.2f, {0, 3, 100, 6}});
    add({"a path starting with a lineto fails",
         Raw({E(E::kLine, 1, 1), E(E::kLine, 5, 1), E(E::kLine, 5, 5), E(E::kLine, 1, 4)}, 1, 1, 5, 5), 0, "",
         0.2f, kAllRows, true});
    add({"an unknown kind fails", RectanglePolygon(0, 0, 10, 10), 7, "", 0.2f, kAllRows, true});
    add({"strokes are refused with the same failure", RectanglePolygon(0, 0, 10, 10), 4, "", 0.2f, kAllRows,
         true});
    add({"an empty outline is no failure", Outline(), 0, ""});

    // Shading areas: pixel centres.
    add({"square: only pixel (1, 1) has its centre inside", Rectangle(0.6, 0.6, 2.4, 2.4), 5, "1..1:[1,2)"});
    add({"the same square as a polygon", RectanglePolygon(0.6, 0.6, 2.4, 2.4), 5, "1..1:[1,2)"});
    add({"the same square filled: every pixel it touches", Rectangle(0.6, 0.6, 2.4, 2.4), 0, "0..2:[0,3)"});
    add({"the same square as a filled polygon", RectanglePolygon(0.6, 0.6, 2.4, 2.4), 0, "0..2:[0,3)"});
    add({"a sliver covering no row centre", RectanglePolygon(1, 5.6, 10, 5.8), 5, ""});
    add({"the sliver filled: the row it lies in", RectanglePolygon(1, 5.6, 10, 5.8), 0, "5..5:[1,10)"});
    add({"a thin vertical sliver covers no column centre", RectanglePolygon(5.1, 1, 5.3, 9), 5, ""});
    add({"with at least a pixel per span: one pixel per row", RectanglePolygon(5.1, 1, 5.3, 9), 6, "1..8:[5,6)"});
    add({"the clip rows limit centre sampling", RectanglePolygon(0, 0, 4, 10), 5, "2..3:[0,4)", 0.2f,
         {0, 2, 10, 4}});
    add({"they do not limit kind 6", RectanglePolygon(0, 0, 4, 10), 6, "0..9:[0,4)", 0.2f, {0, 2, 10, 4}});
    add({"kind 6 refuses a path starting with a lineto",
         Raw({E(E::kLine, 1, 1), E(E::kLine, 5, 1), E(E::kLine, 5, 5)}, 1, 1, 5, 5), 6, "", 0.2f, kAllRows, true});
    return cases;
}

TEST(ScanConverter, EdgeCases) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        if (c.fails) {
            try {
                Convert(c.outline, c.kind, c.flatness, c.bounds);
                ADD_FAILURE() << "no failure";
            } catch (const VOZOrivu::Exception& failure) {
                EXPECT_EQ(failure.Text(), "Scan-conversion of path failed");
            }
            continue;
        }
        EXPECT_EQ(Describe(Convert(c.outline, c.kind, c.flatness, c.bounds)), c.pixels);
    }
}

// Where rounding the rules' positions once per row would break the pixel
// rule: each case failed so before it was mended.
TEST(ScanConverter, PixelRuleHoldsWhereRoundingWouldBreakIt) {
    // Steep edges ending above the centre of their last row: that row
    // holds the pixel their last part passes, not one beside it.
    EXPECT_EQ(Describe(Convert(Polygon({{3.0, 0}, {19.8, 0}, {11.4, 9.3}}), 0)),
              "0..0:[3,20) 1..1:[4,19) 2..2:[5,18) 3..3:[6,17) 4..4:[7,16) 5..5:[7,15) 6..6:[8,14) 7..7:[9,14) "
              "8..8:[10,13) 9..9:[11,12)");
    // A sliver in the right half of pixel -23 passes no pixel centre: it
    // is drawn in the pixel it lies in, not the next one.
    EXPECT_EQ(Describe(Convert(Polygon({{-22.065082329548744, -22.03751583629246},
                                        {-22.152180325695337, -22.312536945457815},
                                        {-22.064890166863474, -22.114227758010124}}),
                               0)),
              "-23..-23:[-23,-22)");
    // A skewed quadrilateral within one pixel is a pixel rectangle, but
    // its box holds a centre that it does not.
    EXPECT_EQ(Describe(Convert(Polygon({{-1.0269351680042376, -44.48330038388378},
                                        {-1.229445425829772, -44.822911784000212},
                                        {-1.366447479676338, -44.54057545955002},
                                        {-1.5113478264593658, -44.562708376717076}}),
                               5)),
              "");
    // Positions are not summed row by row down a tall edge: the edge from
    // (19.11, -20.99) to (5.76, 22.00) crosses the centre of row 3 at
    // x = 11.5027, just right of pixel 11's centre.
    const RessHandle tall = Convert(Polygon({{5.7559471008231169, 21.998035872602703},
                                             {13.824578754224492, 34.574705364391278},
                                             {23.484176716199677, 24.944733760823279},
                                             {7.0940193148837443, 20.407768288315271},
                                             {70.038581342200303, 8.7483153002054515},
                                             {52.138841101404182, 33.732023855294358},
                                             {19.110180661821538, -20.987278718500399}}),
                                    5);
    ASSERT_TRUE(tall);
    EXPECT_FALSE(tall->Contains(11, 3));
    EXPECT_TRUE(tall->Contains(12, 3));
}

TEST(ScanConverter, RectanglesSkipTheEdges) {
    const RessHandle region = Convert(Rectangle(10.2, 5.0, 20.0, 7.5), 0);
    ASSERT_TRUE(region);
    EXPECT_NE(dynamic_cast<const RessImpl_Rect*>(region.get()), nullptr);
    EXPECT_EQ(region->Box(), (RessRect{10, 5, 20, 8}));
}

TEST(ScanConverter, TallBarIsOneRowRecord) {
    // Two pixels wide, a thousand rows tall, with points along its sides.
    std::vector<Point2D> bar;
    for (int y = 0; y <= 1000; y += 100) bar.push_back({10, double(y)});
    for (int y = 1000; y >= 0; y -= 100) bar.push_back({12, double(y)});
    const RessHandle region = Convert(Polygon(bar), 0);
    ASSERT_TRUE(region);
    EXPECT_EQ(Describe(region), "0..999:[10,12)");
    const auto* banded = dynamic_cast<const RessImpl_MRess*>(region.get());
    ASSERT_NE(banded, nullptr);
    EXPECT_EQ(banded->Edges().size(), 2u);
    EXPECT_EQ(ScanConverter::Instance().Lists().rows.size(), 2u);
}

bool CountPiece(void* sink, const FixedSegment& piece) {
    auto* table = static_cast<EdgeTable*>(sink);
    return table->AddFillEdge(piece.x0, piece.y0, piece.x1, piece.y1);
}

TEST(ScanConverter, CurveWithinOneUnitMakesAtMostOneEdge) {
    // All four points within a unit of each other, in every arrangement of
    // a small square of units.
    const int32_t base = 4096 * 7 + 1000;
    for (int mask = 0; mask < 256; ++mask) {
        const auto p = [&](int k) { return base + ((mask >> k) & 1); };
        EdgeTable table;
        ASSERT_TRUE(table.Init(0, 20, 0, 20));
        ASSERT_TRUE(VOZOrivu::Private::FlattenCurveFixed(&table, {p(0), p(1), p(2), p(3)}, {p(4), p(5), p(6), p(7)},
                                                         CountPiece, 819));
        EXPECT_LE(table.EdgesMade(), 1u) << mask;
    }
}

struct Pieces {
    std::vector<FixedSegment> list;
    static bool Add(void* sink, const FixedSegment& piece) {
        static_cast<Pieces*>(sink)->list.push_back(piece);
        return true;
    }
};

TEST(ScanConverter, CurvePiecesJoinUpToTheCurvesEnd) {
    // Halving the differences in integers rounds (a difference of 1 halves
    // to two halves of 0): the pieces still run from p0 to p3 without a
    // gap, each within the flatness of the curve.
    const FixedSegment first{1, 3, 4096 * 40 + 7, 4096 * 90 + 1};
    const FixedSegment second{-4096 * 30 + 5, 4096 * 70 + 3, 4096 * 60 + 1, 11};
    for (const int32_t flatness : {819, 100, 8, 0}) {
        SCOPED_TRACE(flatness);
        Pieces pieces;
        ASSERT_TRUE(VOZOrivu::Private::FlattenCurveFixed(&pieces, first, second, Pieces::Add, flatness));
        ASSERT_GT(pieces.list.size(), 4u);
        EXPECT_EQ(pieces.list.front().x0, first.x0);
        EXPECT_EQ(pieces.list.front().y0, first.y0);
        EXPECT_EQ(pieces.list.back().x1, second.x1);
        EXPECT_EQ(pieces.list.back().y1, second.y1);
        for (size_t i = 1; i < pieces.list.size(); ++i) {
            EXPECT_EQ(pieces.list[i].x0, pieces.list[i - 1].x1);
            EXPECT_EQ(pieces.list[i].y0, pieces.list[i - 1].y1);
        }
    }
    // A callback's refusal stops the flattening.
    const auto refuse = [](void*, const FixedSegment&) { return false; };
    EXPECT_FALSE(VOZOrivu::Private::FlattenCurveFixed(nullptr, first, second, refuse, 819));
}

TEST(ScanConverter, CentresIgnoreTheFlatness) {
    // A circle under kind 5 is flattened to a pixel whatever the parameters
    // say; a fill follows them.
    const Outline circle = Circle(50.3, 40.7, 30.2);
    const std::string fine = Describe(Convert(circle, 5, 0.01f));
    EXPECT_FALSE(fine.empty());
    EXPECT_EQ(Describe(Convert(circle, 5, 1.0f)), fine);
    EXPECT_EQ(Describe(Convert(circle, 5, 25.0f)), fine);
    EXPECT_NE(Describe(Convert(circle, 0, 25.0f)), Describe(Convert(circle, 0, 0.01f)));
}

TEST(ScanConverter, ResultIsHandedOver) {
    const long before = VOZOrivu::Private::RessImpl::LiveCount();
    {
        const RessHandle region = Convert(RectanglePolygon(0, 0, 10, 10), 0);
        ASSERT_TRUE(region);
        EXPECT_EQ(region->ReferenceCount(), 1);
        EXPECT_FALSE(ScanConverter::Instance().Result());
    }
    EXPECT_EQ(VOZOrivu::Private::RessImpl::LiveCount(), before);
}

}  // namespace
}  // namespace ScanTest
