/*
 * Exercises the edge builder and the line walk that turn outlines into spans. Points pass from an
 * enumerator into chains that run one way in y; a shape keeps these as edges, and CrossingsAt cuts
 * them at a line and returns crossings that pair up as spans under the fill rule. Lines must be
 * asked for from top to bottom, because the walk does not go back. The segment factory and edge
 * pool belong to resources shared through ResourceManager, so tests that use them directly create
 * a manager first. One test compares the spans of random outlines with independently computed
 * winding numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "Compound.h"
#include "Edges.h"
#include "PathBuilder.h"
#include "Segments.h"

namespace {

using namespace KvelSc;

// The static is initialised once however often this is called, so the library is started a single
// time.
void Ready() {
    static const bool done = (KvelObj::Initialize(), true);
    (void)done;
}

// One document unit per sample, y turned downward over a square of `size`.
ConverterGeometry UnitGeometry(int32_t size) {
    ConverterGeometry g;
    g.Set(KvelObj::Rectangle(0, 0, size, size), size, size, false);
    return g;
}

std::vector<double> Xs(const CrossingList& list) {
    std::vector<double> out;
    for (const Crossing& c : list) out.push_back(c.x);
    return out;
}

// A contour through the given device points.
class ListEnumerator : public PointEnumerator {
public:
    explicit ListEnumerator(std::vector<Point> points) : fPoints(std::move(points)) {}
    // The position is not rewound, so a second walk over the same points needs a new enumerator.
    bool Next(Point& p) override {
        if (fAt >= fPoints.size()) return false;
        p = fPoints[fAt++];
        return true;
    }

private:
    std::vector<Point> fPoints;
    size_t fAt = 0;
};

// Positions are read in pairs: {0, 10, 20, 30} is a span from 0 to 10 and one from 20 to 30.
CrossingList Spans(std::initializer_list<double> xs) {
    CrossingList out;
    for (double x : xs) {
        Crossing c;
        c.x = x;
        out.push_back(c);
    }
    return out;
}

// The horizontal sides make no edge, so two remain. The contour runs down the left side and up the
// right, which the crossings record as down 1 and 0.
TEST(EdgesTest, RectangleHasALeftEdgeDownAndARightEdgeUp) {
    ResourceManager manager;
    Intersections shape(0, true);
    shape.AddRectangle(0, 0, 10, 5);
    ASSERT_EQ(shape.EdgeCount(), 2u);
    const CrossingList& at = shape.CrossingsAt(2.5);
    EXPECT_EQ(Xs(at), (std::vector<double>{0, 10}));
    EXPECT_EQ(at[0].down, 1);
    EXPECT_EQ(at[1].down, 0);
    EXPECT_NE(at[0].segment, nullptr);
}

TEST(EdgesTest, RepeatedAndHorizontalPointsAreFolded) {
    ResourceManager manager;
    SegmentFactory& f = ConverterResources::Current()->FirstFactory();
    EXPECT_TRUE(f.AddPoint({0, 0}));
    EXPECT_TRUE(f.AddPoint({0, 5}));
    EXPECT_TRUE(f.AddPoint({0, 5}));
    ASSERT_EQ(f.points.size(), 2u);
    // A horizontal run is kept as its two ends: (3, 5) becomes the third point, then (6, 5) takes
    // its place, leaving (0, 0), (0, 5) and (6, 5).
    EXPECT_TRUE(f.AddPoint({3, 5}));
    EXPECT_TRUE(f.AddPoint({6, 5}));
    ASSERT_EQ(f.points.size(), 3u);
    EXPECT_EQ(f.points[1].x, 0);
    EXPECT_EQ(f.points[2].x, 6);
    // Reversing the direction is refused.
    EXPECT_TRUE(f.AddPoint({6, 9}));
    EXPECT_FALSE(f.AddPoint({6, 1}));
    f.Clear();
}

// The left side is met as a chain from 5 to 10 at the start and as one from 0 to 5 at the end.
// Joined they are a single edge, so the count is 2 and not 3, and lines above and below the
// starting point both cross at 0.
TEST(EdgesTest, FirstAndLastChainsOfAContourJoin) {
    ResourceManager manager;
    Intersections shape(0, false);
    // Starts half way down the left side.
    ListEnumerator contour({{0, 5}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
    shape.AddContour(contour);
    EXPECT_EQ(shape.EdgeCount(), 2u);
    EXPECT_EQ(Xs(shape.CrossingsAt(2.5)), (std::vector<double>{0, 10}));
    EXPECT_EQ(Xs(shape.CrossingsAt(7.5)), (std::vector<double>{0, 10}));
}

TEST(EdgesTest, CrossingsOnlyWithinTheEdgesHeight) {
    ResourceManager manager;
    Intersections shape(0, false);
    shape.AddRectangle(0, 2, 10, 5);
    EXPECT_TRUE(shape.CrossingsAt(1.5).empty());
    // An edge includes its top but not its bottom: 2.0 crosses and 5.0 does not. Rectangles
    // stacked at y 5 would therefore not both claim that line.
    EXPECT_EQ(shape.CrossingsAt(2.0).size(), 2u);
    EXPECT_EQ(shape.CrossingsAt(4.999).size(), 2u);
    EXPECT_TRUE(shape.CrossingsAt(5.0).empty());
    // Finished edges are gone.
    EXPECT_EQ(shape.EdgeCount(), 0u);
}

TEST(EdgesTest, NestedSquaresByFillRule) {
    ResourceManager manager;
    // Both squares run the same way, so the winding inside the inner one is 2. Rule 1, nonzero
    // winding, fills it; rule 0, even-odd, leaves a hole from 3 to 7.
    for (int32_t rule : {1, 0}) {
        Intersections shape(rule, false);
        ListEnumerator outer({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
        ListEnumerator inner({{3, 3}, {3, 7}, {7, 7}, {7, 3}});
        shape.AddContour(outer);
        shape.AddContour(inner);
        const std::vector<double> xs = Xs(shape.CrossingsAt(5));
        if (rule == 1)
            EXPECT_EQ(xs, (std::vector<double>{0, 10}));
        else
            EXPECT_EQ(xs, (std::vector<double>{0, 3, 7, 10}));
    }
}

TEST(EdgesTest, AnOddCrossingIsDropped) {
    ResourceManager manager;
    Intersections shape(0, false);
    // Three upright chains cross at 1, 4 and 8. Spans need pairs, so 1 and 4 stay and 8, which has
    // no partner, is left out.
    for (double x : {1.0, 4.0, 8.0}) {
        SegmentFactory& f = ConverterResources::Current()->FirstFactory();
        f.AddPoint({x, 0});
        f.AddPoint({x, 10});
        shape.AppendEdge(f.FinishEdge());
    }
    EXPECT_EQ(Xs(shape.CrossingsAt(5)), (std::vector<double>{1, 4}));
}

TEST(EdgesTest, ALineAboveTheLastOneHasNoCrossings) {
    ResourceManager manager;
    Intersections shape(0, false);
    shape.AddRectangle(0, 0, 10, 10);
    EXPECT_EQ(shape.CrossingsAt(5).size(), 2u);
    EXPECT_TRUE(shape.CrossingsAt(4).empty());
    EXPECT_EQ(shape.CrossingsAt(6).size(), 2u);
}

TEST(EdgesTest, TouchingSpansDoNotIntersect) {
    CrossingList out;
    IntersectCrossings(out, Spans({0, 10}), Spans({10, 20}));
    EXPECT_TRUE(out.empty());
    IntersectCrossings(out, Spans({0, 10, 20, 30}), Spans({5, 25}));
    EXPECT_EQ(Xs(out), (std::vector<double>{5, 10, 20, 25}));
}

// A span that overlaps several spans of the other list swallows them all.
TEST(EdgesTest, UnionIsTheUnionOfTheSpans) {
    CrossingList out;
    UniteCrossings(out, Spans({0, 10}), Spans({2, 3, 5, 6}));
    EXPECT_EQ(Xs(out), (std::vector<double>{0, 10}));
    UniteCrossings(out, Spans({2, 3, 5, 6}), Spans({0, 10}));
    EXPECT_EQ(Xs(out), (std::vector<double>{0, 10}));
    // The span 3 to 9 bridges 0 to 4 and 8 to 12, so the three become 0 to 12, while 20 to 21
    // meets nothing and stays.
    UniteCrossings(out, Spans({0, 4, 8, 12}), Spans({3, 9, 20, 21}));
    EXPECT_EQ(Xs(out), (std::vector<double>{0, 12, 20, 21}));
    UniteCrossings(out, Spans({0, 1}), Spans({5, 6}));
    EXPECT_EQ(Xs(out), (std::vector<double>{0, 1, 5, 6}));
    UniteCrossings(out, Spans({}), Spans({5, 6}));
    EXPECT_EQ(Xs(out), (std::vector<double>{5, 6}));
}

// The bottom of this chain lies below ymin + height by a rounding, so the
// last line still finds the edge active: the walk stays on its segments.
TEST(EdgesTest, ARoundedBottomKeepsTheWalkOnTheChain) {
    ResourceManager manager;
    const double top = -3.7023046134634217, bottom = 0.5;
    // The case depends on this rounding: if top plus height did not exceed bottom, the edge would
    // already be finished at the last line and the walk would go untested.
    ASSERT_GT(top + (bottom - top), bottom);
    Intersections shape(0, true);
    SegmentFactory& f = ConverterResources::Current()->FirstFactory();
    const int32_t n = 12;
    // Twelve segments zigzag between x 0 and 1. The last point takes bottom itself instead of a
    // computed value, and its x is 0 because 12 is even.
    for (int32_t i = 0; i <= n; ++i) f.AddPoint({double(i % 2), i == n ? bottom : top + (bottom - top) * i / n});
    shape.AppendEdge(f.FinishEdge());
    // This edge supplies a second crossing at x 5; a lone crossing would be dropped as odd and
    // leave nothing to check.
    SegmentFactory& g = ConverterResources::Current()->FirstFactory();
    g.AddPoint({5, bottom});
    g.AddPoint({5, top});
    shape.AppendEdge(g.FinishEdge());
    const CrossingList& at = shape.CrossingsAt(bottom);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0].x, 0.0, 1e-9);
    EXPECT_EQ(at[0].segment, at[0].nextSegment);
}

TEST(EdgesTest, RectangleCornersMapThroughTheTransformation) {
    ResourceManager manager;
    const ConverterGeometry g = UnitGeometry(100000);
    // A 10 x 20 pt rectangle moved 5 pt right (translations count thousandths).
    BoundingBoxEnumerator corners(g, KvelObj::RectangleBase<KvelObj::PdfCoordinateSystem>(0, 0, 10, 20),
                                  KvelObj::Transformation(1, 0, 0, 1, 5000, 0));
    std::vector<Point> seen;
    Point p;
    while (corners.Next(p)) seen.push_back(p);
    // Four corners, and the first again to close the contour. The height of 20 points is 20000
    // samples, so with y turned downward the rectangle lies between 80000 and 100000.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].x, 5000);
    EXPECT_EQ(seen[0].y, 100000 - 20000);
    EXPECT_EQ(seen[2].x, 15000);
    EXPECT_EQ(seen[2].y, 100000);
    EXPECT_EQ(seen[4].x, seen[0].x);
    Intersections shape(1, false);
    BoundingBoxEnumerator again(g, KvelObj::RectangleBase<KvelObj::PdfCoordinateSystem>(0, 0, 10, 20),
                                KvelObj::Transformation(1, 0, 0, 1, 5000, 0));
    shape.AddContour(again);
    EXPECT_EQ(Xs(shape.CrossingsAt(90000)), (std::vector<double>{5000, 15000}));
}

// Seeded outlines of lines and curves, with holes and self-crossings, against
// the winding number of their flattened points at every pixel centre.
TEST(EdgesTest, SpansHoldExactlyTheCentresInside) {
    Ready();
    ResourceManager manager;
    const int32_t size = 32;
    const ConverterGeometry g = UnitGeometry(size);
    // The fixed seed makes a failing shape repeatable on one build. The distribution's results may
    // differ between standard libraries, so nothing below expects particular shapes.
    std::mt19937 random(301);
    std::uniform_int_distribution<int32_t> coordinate(0, size - 1);
    int64_t checked = 0, insideCount = 0;
    for (int32_t shapeIndex = 0; shapeIndex < 2000; ++shapeIndex) {
        const int32_t rule = shapeIndex % 2 == 0 ? 1 : 0;
        KvelObj::Compound compound;
        const int32_t contours = 1 + shapeIndex % 3;
        for (int32_t k = 0; k < contours; ++k) {
            KvelObj::PathBuilder builder;
            builder.MoveTo(KvelObj::Point(coordinate(random), coordinate(random)));
            const int32_t count = 2 + static_cast<int32_t>(random() % 8);
            for (int32_t i = 0; i < count; ++i) {
                const KvelObj::Point end(coordinate(random), coordinate(random));
                if (random() % 4 == 0)
                    builder.CurveTo(KvelObj::Point(coordinate(random), coordinate(random)),
                                    KvelObj::Point(coordinate(random), coordinate(random)), end);
                else
                    builder.LineTo(end);
            }
            compound.Append(KvelObj::AsOutline(builder.Close()));
        }
        // The oracle's polygons: the same flattened points in device space.
        std::vector<std::vector<Point>> rings;
        for (auto it = compound.begin(); it != compound.end(); ++it) {
            OutlinePointEnumerator points(*it, g);
            std::vector<Point> ring;
            Point p;
            while (points.Next(p)) ring.push_back(p);
            rings.push_back(ring);
        }
        Intersections shape(rule, false);
        shape.AddOutlines(compound, g);
        for (int32_t k = 0; k < size; ++k) {
            const double y = k + 0.5;
            const std::vector<double> xs = Xs(shape.CrossingsAt(y));
            ASSERT_EQ(xs.size() % 2, 0u);
            for (int32_t j = 0; j < size; ++j) {
                const double x = j + 0.5;
                int32_t winding = 0;
                bool onBoundary = false;
                for (const auto& ring : rings) {
                    for (size_t i = 0; i < ring.size(); ++i) {
                        const Point& a = ring[i];
                        const Point& b = ring[(i + 1) % ring.size()];
                        // A side counts when y separates its ends, an end exactly on the line
                        // going with the smaller y. Two sides that run on through such a vertex
                        // thus count once, and horizontal sides, which would divide by zero below,
                        // are skipped.
                        if ((a.y <= y) == (b.y <= y)) continue;
                        const double cx = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
                        // Within 1e-7 of a side, rounding could put the centre on either side in
                        // the two computations, so it is not compared.
                        if (std::fabs(cx - x) < 1e-7) onBoundary = true;
                        // Sides to the right of x are summed: plus 1 where y grows along the side,
                        // minus 1 where it falls.
                        if (cx > x) winding += b.y > a.y ? 1 : -1;
                    }
                }
                if (onBoundary) continue;
                // The winding can be negative, and -3 % 2 is -1, so the remainder is compared with
                // 0 and not with 1.
                const bool inside = rule == 1 ? winding != 0 : (winding % 2) != 0;
                bool covered = false;
                for (size_t i = 0; i + 1 < xs.size(); i += 2) covered = covered || (xs[i] <= x && x < xs[i + 1]);
                ASSERT_EQ(covered, inside) << "shape " << shapeIndex << " rule " << rule << " at " << x << ", " << y;
                ++checked;
                insideCount += inside ? 1 : 0;
            }
        }
    }
    // There are 2000 * 32 * 32 = 2,048,000 centres. The two floors keep the test from passing
    // because nearly all were skipped or lay outside.
    EXPECT_GT(checked, 1500000);
    EXPECT_GT(insideCount, 200000);
}

// Edges are freed with their shape: successive shapes reuse the pool.
TEST(EdgesTest, EdgesAreFreedWithTheirShape) {
    ResourceManager manager;
    EdgePool& pool = ConverterResources::Current()->GetEdgePool();
    const size_t before = pool.Live();
    {
        Intersections shape(0, false);
        for (int32_t i = 0; i < 100; ++i) shape.AddRectangle(i, 0, i + 0.5, 10);
        EXPECT_EQ(pool.Live(), before + 200);
        shape.CrossingsAt(5);
    }
    EXPECT_EQ(pool.Live(), before);
}

TEST(EdgesTest, ResourcesLiveWithTheirManagers) {
    EXPECT_EQ(ResourceManager::LiveCount(), 0);
    EXPECT_EQ(ConverterResources::Current(), nullptr);
    {
        ResourceManager a;
        const auto resources = ConverterResources::Current();
        ASSERT_NE(resources, nullptr);
        {
            // A nested manager joins the resources already there, and its end leaves them in
            // place; they go with the outer one.
            ResourceManager b;
            EXPECT_EQ(ConverterResources::Current(), resources);
        }
        EXPECT_EQ(ConverterResources::Current(), resources);
    }
    EXPECT_EQ(ConverterResources::Current(), nullptr);
    // A shape without a manager keeps resources of its own.
    Intersections shape(0, false);
    shape.AddRectangle(0, 0, 1, 1);
    EXPECT_EQ(shape.CrossingsAt(0.5).size(), 2u);
}

// A zigzag of a million points, far coordinates, one repeated point.
TEST(EdgesTest, HostileContours) {
    ResourceManager manager;
    {
        std::vector<Point> zigzag;
        const int32_t n = 1000000;
        zigzag.reserve(n);
        // The y direction reverses at each inner point, so nearly every step becomes an edge of
        // its own.
        for (int32_t i = 0; i < n; ++i) zigzag.push_back({double(i), i % 2 == 0 ? 0.0 : 100.0});
        ListEnumerator contour(zigzag);
        Intersections shape(1, false);
        shape.AddContour(contour);
        EXPECT_GT(shape.EdgeCount(), 900000u);
        EXPECT_EQ(shape.CrossingsAt(50).size() % 2, 0u);
        EXPECT_EQ(shape.CrossingsAt(150).size(), 0u);
        EXPECT_EQ(shape.EdgeCount(), 0u);
    }
    {
        // In thousandths of a point this is 2,147,483,000, just inside the signed 32-bit range;
        // the crossings must still come back exact.
        const double far = 2147483.0 * 1000;
        ListEnumerator contour({{-far, -far}, {-far, far}, {far, far}, {far, -far}});
        Intersections shape(0, false);
        shape.AddContour(contour);
        EXPECT_EQ(Xs(shape.CrossingsAt(0.5)), (std::vector<double>{-far, far}));
    }
    {
        // A contour without height makes no edge, whether it is one repeated point or a flat line.
        ListEnumerator contour({{3, 3}, {3, 3}, {3, 3}});
        Intersections shape(0, false);
        shape.AddContour(contour);
        EXPECT_EQ(shape.EdgeCount(), 0u);
        ListEnumerator flat({{0, 3}, {5, 3}, {9, 3}});
        shape.AddContour(flat);
        EXPECT_EQ(shape.EdgeCount(), 0u);
    }
    // The editor's range ends at 2,147,483 pt: past it the corners are refused.
    const ConverterGeometry g = UnitGeometry(100);
    EXPECT_NO_THROW(BoundingBoxEnumerator(g, KvelObj::RectangleBase<KvelObj::PdfCoordinateSystem>(-2147483, -2147483, 2147483, 2147483),
                                          KvelObj::Transformation()));
    // One point more is 2,147,484,000 thousandths, past the 2,147,483,647 a signed 32-bit number
    // can hold. The constructor itself throws, before a corner is read.
    EXPECT_THROW(BoundingBoxEnumerator(g, KvelObj::RectangleBase<KvelObj::PdfCoordinateSystem>(0, 0, 2147484, 1),
                                       KvelObj::Transformation()),
                 std::out_of_range);
}

}  // namespace
