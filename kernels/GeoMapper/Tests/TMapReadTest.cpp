// Reading a finished map: region selectors, boundary runs and envelopes,
// the point locator, the region walk and the graph-wide run iterator,
// against exact brute-force oracles over seeded random maps.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <random>
#include <set>

#include <clipper.hpp>

#include "GMMapOracle.h"
#include "TPointLocator.h"

namespace {

using namespace GeoMapper;
using gmtest::IPt;
using gmtest::Polygon;

// Turns test polygons into a finished graph: one stack element for each polygon, so elements[k] is
// the attribute standing for polys[k], which the oracle test uses to name the expected fill.
// Members are destroyed in reverse order, so the graph goes first, then the stack, and the
// attributes last; keep that order when adding members, because the stack is handed raw pointers
// to the attributes and the graph is built from the stack.
struct MRBuilt {
    explicit MRBuilt(const std::vector<Polygon>& polys) {
        for (const Polygon& p : polys) {
            own.emplace_back(new TTransparentElementAttribute());
            // The path gets a raw pointer, which survives growth of own because the vector moves
            // only the unique_ptrs, not the attributes they hold.
            Input::TPath* path = stack.GetRoot()->AddElement(own.back().get());
            path->fillRule = p.rule;
            for (const auto& c : p.contours)
                for (size_t i = 0; i < c.size(); ++i) {
                    // No closing LineTo is sent for a contour. The oracles below close it
                    // themselves by taking the vertex index modulo the contour's size.
                    if (i == 0)
                        path->MoveTo(int32_t(c[i].x), int32_t(c[i].y));
                    else
                        path->LineTo(int32_t(c[i].x), int32_t(c[i].y));
                }
            elements.push_back(own.back().get());
        }
        graph.reset(new TGraph(stack));
    }
    // Builds a fresh locator for each call, which suits a few probes; loops over many points keep
    // one locator instead. Tests tell regions apart by comparing the node of the result.
    TGraph::TRegion At(int32_t x, int32_t y) const {
        TGraph::TRegion r;
        TGraph::TPointLocator(*graph).Locate(ADT::TIntPoint{x, y}, r);
        return r;
    }
    std::vector<std::unique_ptr<TTransparentElementAttribute>> own;
    Input::TStack stack;
    std::vector<const TElementAttribute*> elements;
    std::unique_ptr<TGraph> graph;
};

Polygon MRBox(long long x0, long long y0, long long x1, long long y1) {
    Polygon p;
    p.contours.push_back({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    return p;
}

// Collects the runs of the whole graph, the frame's included, so a test after one particular
// outline has to filter the result, as the tests below do by bounding box.
std::vector<TGraph::TRun> MRRuns(const TGraph& g) {
    std::vector<TGraph::TRun> out;
    TGraph::TBoundaryIterator it(g);
    while (it.Next()) out.push_back(MakeRun(it.currentChain));
    return out;
}

// Region selectors.

TEST(GMRegionSelector, OneRegionFollowsItsHandle) {
    MRBuilt b({MRBox(0, 0, 10, 10), MRBox(20, 0, 30, 10)});
    const TGraph::TRegion a = b.At(5, 5), c = b.At(25, 5);
    ASSERT_TRUE(a.node && c.node && a.node != c.node);
    TGraph::TRegion handle = a;
    TGraph::TOneRegionSelector selector(handle);
    EXPECT_TRUE(selector.SelectRegion(a));
    EXPECT_FALSE(selector.SelectRegion(c));
    // The selector was built before this assignment, yet must now answer for the other square. It
    // refers to the caller's variable rather than to a copy, which the address check on
    // OneRegion() confirms, so the variable has to outlive the selector.
    handle = c;
    EXPECT_FALSE(selector.SelectRegion(a));
    EXPECT_TRUE(selector.SelectRegion(c));
    EXPECT_EQ(selector.OneRegion(), &handle);
    EXPECT_EQ(selector.RegionSet(), nullptr);
}

TEST(GMRegionSelector, FillSelectorsAndSets) {
    MRBuilt b({MRBox(0, 0, 10, 10)});
    TNonEmptyFillSelector nonEmpty;
    EXPECT_FALSE(nonEmpty.SelectRegion(TGraph::TRegion()));
    TGraph::TRegion none;
    none.valid = 1;  // a side without a region
    EXPECT_FALSE(nonEmpty.SelectRegion(none));
    EXPECT_TRUE(nonEmpty.SelectRegion(b.At(5, 5)));
    // The unbounded region's fill has no element.
    EXPECT_FALSE(nonEmpty.SelectRegion(b.At(50, 50)));
    EXPECT_EQ(nonEmpty.OneRegion(), nullptr);
    EXPECT_EQ(nonEmpty.RegionSet(), nullptr);
    TRegionSet set;
    EXPECT_TRUE(set.Insert(b.At(5, 5)));
    // (6, 6) lies in the same square as (5, 5), so this is a duplicate and Insert reports false.
    // With the region that has no node refused as well, the set ends with one member.
    EXPECT_FALSE(set.Insert(b.At(6, 6)));
    EXPECT_FALSE(set.Insert(none));
    TGraph::TRegionSetSelector selector(set);
    EXPECT_TRUE(selector.SelectRegion(b.At(5, 5)));
    EXPECT_FALSE(selector.SelectRegion(b.At(50, 50)));
    ASSERT_NE(selector.RegionSet(), nullptr);
    EXPECT_EQ(selector.RegionSet()->size(), 1u);
}

// Boundary runs.

TEST(GMBoundaryRun, ClosedLoopIsOneRunWithEmptyWindow) {
    MRBuilt b({MRBox(0, 0, 10, 10)});
    int squares = 0;
    for (const TGraph::TRun& run : MRRuns(*b.graph)) {
        const ADT::TIntBox box = RunBox(run);
        // The frame's runs come through this loop too. Only the run whose box is exactly the
        // square is examined, and the count after the loop keeps the test from passing when no run
        // matches.
        if (box.xMin != 0 || box.xMax != 10 || box.yMin != 0 || box.yMax != 10) continue;
        ++squares;
        EXPECT_TRUE(run.closed);
        // A closed run has no end where other runs could meet it, so the window is empty whichever
        // end is asked for. The length below is the square's perimeter, 4 * 10 = 40.
        EXPECT_TRUE(TRunWindow(run, true, 1, 0, 1).IsEmpty());
        EXPECT_TRUE(TRunWindow(run, false, 0, 1, 1).IsEmpty());
        EXPECT_NEAR(RunLength(run), 40.0, 1e-9);
    }
    EXPECT_EQ(squares, 1);
}

TEST(GMBoundaryRun, OneChainRunBetweenPointsOfHigherDegree) {
    MRBuilt b({MRBox(0, 0, 10, 10), MRBox(10, 0, 20, 10)});
    int shared = 0;
    for (const TGraph::TRun& run : MRRuns(*b.graph)) {
        const ADT::TIntBox box = RunBox(run);
        // The shared edge is the only run lying wholly on x = 10. The rest of each square's
        // outline also touches that line, but its box spans 0 to 10 or 10 to 20. Three boundary
        // pieces meet at (10, 0) and at (10, 10), which is what cuts the outline into separate
        // runs.
        if (box.xMin != 10 || box.xMax != 10) continue;
        ++shared;
        EXPECT_FALSE(run.closed);
        EXPECT_EQ(run.first, run.last);
        EXPECT_EQ(run.first, run.made);
        // Its window from the end, one step: the runs at that end.
        TRunWindow window(run, true, 1, 0, 1);
        EXPECT_FALSE(window.IsEmpty());
        TGraph::TRun taken;
        int32_t side;
        // The bound of 10 inside the loop ends the test if the window keeps yielding runs without
        // finishing; a window of one step at such a point needs far fewer.
        int takes = 0;
        while (window.Take(taken, side)) ASSERT_LT(++takes, 10);
        EXPECT_GE(takes, 1);
        // The regions on its two sides are the two squares.
        const TGraph::TRegion left = RegionOfSide(run.first, 0), right = RegionOfSide(run.first, 1);
        EXPECT_TRUE(left.node && right.node && left.node != right.node);
        EXPECT_TRUE(FillOfSide(run.first, 0) && FillOfSide(run.first, 1));
        TGraph::TRun next;
        EXPECT_TRUE(NextRun(run, true, next, side));
        EXPECT_TRUE(NextRun(run, false, next, side));
    }
    EXPECT_EQ(shared, 1);
}

TEST(GMBoundaryRun, TopEnvelopeSideHasNoRegion) {
    MRBuilt b({MRBox(0, 0, 10, 10)});
    const TIntMap* map = b.graph->GetMap();
    for (const TCutChain* frame : {map->frame1, map->frame2}) {
        int without = 0;
        // Counts the sides without a region instead of naming one, so the test does not depend on
        // which side of a frame chain faces outwards. Both frame chains must have exactly one, and
        // its fill must be null as well.
        for (int s = 0; s < 2; ++s)
            if (!RegionOfSide(frame, s).node) {
                ++without;
                EXPECT_EQ(FillOfSide(frame, s), nullptr);
            }
        EXPECT_EQ(without, 1);
    }
}

TEST(GMBoundaryRun, EmptyRunBoxAndCache) {
    const TGraph::TRun empty;
    const ADT::TIntBox box = RunBox(empty);
    // The limits are inverted, minimum above maximum, so the box is recognisably empty, and
    // merging it with another box by min and max gives that other box unchanged.
    EXPECT_EQ(box.xMin, INT32_MAX);
    EXPECT_EQ(box.xMax, INT32_MIN);
    EXPECT_EQ(box.yMin, INT32_MAX);
    EXPECT_EQ(box.yMax, INT32_MIN);
    EXPECT_TRUE(IsEmptyBox(box));
    EXPECT_FALSE(RunMeetsBox(empty, ADT::TIntBox{0, 10, 0, 10}));
    EXPECT_EQ(RunLength(empty), 0.0);
    TGraph::TBoundaryBoxCache cache(4);
    EXPECT_TRUE(IsEmptyBox(cache.Get(empty)));
    MRBuilt b({MRBox(0, 0, 10, 10)});
    for (const TGraph::TRun& run : MRRuns(*b.graph)) {
        // The initialisers run from left to right, so the second Get asks for a run the cache has
        // just seen. The first and the repeated answer must both agree with the box computed
        // directly.
        const ADT::TIntBox direct = RunBox(run), cached = cache.Get(run), again = cache.Get(run);
        EXPECT_EQ(direct.xMin, cached.xMin);
        EXPECT_EQ(direct.yMax, again.yMax);
    }
}

TEST(GMBoundaryRun, MolerMorrisonAndBoxTest) {
    EXPECT_NEAR(MolerMorrison(3, 4), 5.0, 1e-12);
    EXPECT_NEAR(MolerMorrison(-5, 12), 13.0, 1e-12);
    EXPECT_EQ(MolerMorrison(0, 0), 0.0);
    // Squaring 1e300 would give 1e600, beyond the range of a double, so a plain square root of the
    // sum of squares would return infinity. The tolerance of 1e288 is about 1e-12 relative to the
    // result.
    EXPECT_NEAR(MolerMorrison(1e300, 1e300), std::sqrt(2.0) * 1e300, 1e288);
    const ADT::TIntBox box{0, 10, 0, 10};
    // The near misses matter most. From (-5, 8) to (2, 20) the segment's own bounding box overlaps
    // the box, but at x = 0 it is already at y of about 16.6, so it misses; from (-5, 6) to (3,
    // 12) it is at 9.75 there and hits. Touching only the corner (10, 10) counts as a hit, and so
    // does crossing with both ends outside.
    struct Case {
        ADT::TIntPoint p, q;
        bool hit;
    } cases[] = {{{5, 5}, {50, 50}, true},   {{-5, 5}, {15, 5}, true},   {{5, -5}, {5, 15}, true},
                 {{-5, -5}, {-1, 20}, false}, {{-5, 6}, {3, 12}, true},  {{-5, 8}, {2, 20}, false},
                 {{11, 0}, {20, -3}, false},  {{10, 10}, {20, 20}, true}, {{-10, 20}, {20, -10}, true}};
    for (const Case& c : cases) EXPECT_EQ(SegmentMeetsBox(c.p, c.q, box), c.hit) << c.p.x << "," << c.p.y;
}

TEST(GMEnvelope, SelectionWithUnboundedRunsAroundTheOthers) {
    MRBuilt b({MRBox(0, 0, 10, 10), MRBox(20, 0, 30, 10)});
    TRegionSet set;
    // (100, 100) is outside both squares, so the set holds just the unbounded region and the
    // selection is the plane with two holes in it.
    set.Insert(b.At(100, 100));
    TGraph::TRegionSetSelector selector(set);
    TGraph::TEnvelope envelope(*b.graph, selector);
    EXPECT_TRUE(envelope.OutsideSelected());
    gmtest::AreaSink sink;
    envelope.Draw(sink);
    // The frame, less the two squares.
    gmtest::AreaSink frame;
    TGraph::TRegion::ExportOutline(b.graph->UnboundedRegion(), frame, false);
    EXPECT_EQ(sink.area2, frame.area2);
    int contours = 0;
    TGraph::TEnvelope::TContourEnumerator it(envelope);
    TCutChain* c;
    int32_t s;
    while (it.Next(c, s)) ++contours;
    // The frame bounds no region: only the holes round the squares.
    EXPECT_EQ(contours, 2);
}

TEST(GMEnvelope, AllAndNoRegions) {
    MRBuilt b({MRBox(0, 0, 10, 10), MRBox(5, 5, 15, 15)});
    TNonEmptyFillSelector nonEmpty;
    TGraph::TEnvelope envelope(*b.graph, nonEmpty);
    EXPECT_FALSE(envelope.OutsideSelected());
    gmtest::AreaSink sink;
    envelope.Draw(sink);
    // area2 is twice the area. The squares overlap in a 5 by 5 corner, so their union is 100 + 100
    // - 25 = 175; an overlap counted twice would give 400 here instead of 350.
    EXPECT_EQ(sink.area2, 2 * 175);
    EXPECT_TRUE(envelope.FirstRegionInside().node);
    struct All : TGraph::TRegionSelector {
        // Every region, the unbounded one included.
        bool SelectRegion(const TGraph::TRegion& r) const override { return r.node != nullptr; }
    } all;
    struct None : TGraph::TRegionSelector {
        bool SelectRegion(const TGraph::TRegion&) const override { return false; }
    } none;
    // The casts give both pointers one type, without which the braced list could not be deduced.
    // The two selectors are the extremes: with all regions or none selected, no boundary between
    // two regions separates selected from unselected, so such a boundary must not appear in the
    // envelope.
    for (const TGraph::TRegionSelector* selector : {static_cast<const TGraph::TRegionSelector*>(&all),
                                                    static_cast<const TGraph::TRegionSelector*>(&none)}) {
        TGraph::TEnvelope e(*b.graph, *selector);
        gmtest::AreaSink s2;
        e.Draw(s2);
        TGraph::TEnvelope::TBoundaryIterator runs(e);
        int n = 0;
        while (runs.Next()) {
            ++n;
            const TIntMap* map = b.graph->GetMap();
            // Only the frame faces a side without a region.
            EXPECT_TRUE(runs.currentChain == map->frame1 || runs.currentChain == map->frame2);
        }
        EXPECT_EQ(n, selector == &all ? 2 : 0);
        // All: the frame round the whole plane; none: nothing.
        if (selector == &all)
            EXPECT_GT(s2.area2, 0);
        else
            EXPECT_EQ(s2.area2, 0);
    }
}

// Point locator and region walk.

TEST(GMPointLocator, SquareCases) {
    MRBuilt b({MRBox(0, 0, 10, 10)});
    const TContourNode* root = b.graph->UnboundedRegion();
    const TGraph::TRegion inside = b.At(5, 5);
    ASSERT_TRUE(inside.IsValid() && inside.node && inside.node != root);
    EXPECT_EQ(b.At(-50, 3).node, root);
    EXPECT_EQ(b.At(50, 3).node, root);
    EXPECT_EQ(b.At(5, 50).node, root);
    // Together these cases fix a half-open rule: the square owns x in (0, 10] and y in [0, 10). A
    // point on a border shared by two regions therefore belongs to just one of them, and a change
    // to the comparisons in the locator shows up here first.
    EXPECT_EQ(b.At(0, 5).node, root);           // left edge: the outside
    EXPECT_EQ(b.At(10, 5).node, inside.node);   // right edge: the square
    EXPECT_EQ(b.At(20, 0).node, root);          // the bottom edge is not counted
    EXPECT_EQ(b.At(20, 10).node, root);
    EXPECT_EQ(b.At(5, 10).node, root);          // a horizontal edge: the region above it
    EXPECT_EQ(b.At(5, 0).node, inside.node);
    EXPECT_EQ(b.At(0, 0).node, root);           // corners: the region just above and left
    EXPECT_EQ(b.At(10, 0).node, inside.node);
    EXPECT_EQ(b.At(10, 10).node, root);
    TGraph::TRun run;
    double d2;
    ASSERT_TRUE(TGraph::TPointLocator(*b.graph).LocateNearestBoundary(ADT::TIntPoint{3, 5}, run, d2));
    // From (3, 5) the left edge is 3 away, the horizontal edges 5 and the right edge 7, so the
    // squared distance is 3 * 3 = 9, compared exactly.
    EXPECT_EQ(d2, 9.0);
}

TEST(GMRegionWalk, WithAndWithoutTheUnbounded) {
    MRBuilt b({MRBox(0, 0, 10, 10)});
    for (bool include : {false, true}) {
        TGraph::TRegionWalk walk(*b.graph, include);
        std::vector<const TContourNode*> seen;
        TGraph::TRegion r;
        while (walk.Next(r)) seen.push_back(r.node);
        ASSERT_EQ(seen.size(), include ? 2u : 1u);
        // The order is checked as well as the count: when the unbounded region is included it
        // comes first, so the square is last in both passes. A call after the end must go on
        // returning false.
        EXPECT_EQ(seen.back(), b.At(5, 5).node);
        if (include) {
            EXPECT_EQ(seen.front(), b.graph->UnboundedRegion());
        }
        EXPECT_FALSE(walk.Next(r));
    }
}

// Oracles over seeded random maps.

Polygon MRRandomPolygon(std::mt19937& rng, bool grid) {
    std::uniform_int_distribution<int> n(3, 7), coord(-1000, 1000), rule(10, 13);
    Polygon p;
    p.rule = rule(rng);
    const int contours = n(rng) > 5 ? 2 : 1;
    for (int k = 0; k < contours; ++k) {
        std::vector<IPt> pts;
        const int m = n(rng);
        for (int i = 0; i < m; ++i) {
            long long x = coord(rng), y = coord(rng);
            // Integer division truncates towards zero, so 999 becomes 750 and anything from -249
            // to 249 becomes 0. That leaves nine values on each axis, which makes coincident
            // vertices and overlapping or axis-parallel edges common.
            if (grid) x = x / 250 * 250, y = y / 250 * 250;
            pts.push_back({x, y});
        }
        p.contours.push_back(pts);
    }
    return p;
}

// The exported polygons of a region: 1 strictly inside, 0 on a boundary,
// -1 outside (outer contour less holes).
int MRInside(const std::vector<std::vector<ADT::TIntPoint>>& rings, long long px, long long py) {
    int crossings = 0;
    for (const auto& ring : rings)
        for (size_t i = 0; i < ring.size(); ++i) {
            const ADT::TIntPoint& a = ring[i];
            const ADT::TIntPoint& c = ring[(i + 1) % ring.size()];
            // The sign tells on which side of edge a-c the point lies, and zero means it is on the
            // line through them. The range test that follows narrows the line to the edge, and for
            // an edge of no length to that single point.
            const __int128 cross = __int128(c.x - a.x) * (py - a.y) - __int128(c.y - a.y) * (px - a.x);
            if (cross == 0 && std::min(a.x, c.x) <= px && px <= std::max(a.x, c.x) && std::min(a.y, c.y) <= py &&
                py <= std::max(a.y, c.y))
                return 0;
            // One comparison strict and the other not, in effect: a ring passing through a vertex
            // at height py is counted once there, and horizontal edges are never counted.
            if ((a.y > py) != (c.y > py)) {
                // x of the crossing > px?
                const bool up = c.y > a.y;
                // For the edge (10, 0) to (10, 10) and the point (5, 5), cross is 50 and the edge
                // goes up, so it counts. For (0, 10) to (0, 0) cross is also 50 but the edge goes
                // down, so it lies to the left and does not.
                if ((cross > 0) == up) ++crossings;
            }
        }
    return crossings % 2 ? 1 : -1;
}

// Keeps the rings it is sent while still passing each point to AreaSink, so area2 goes on
// accumulating. LineTo appends to the last ring and so needs a MoveTo before it. The using
// declarations bring back the base overloads that the two overrides would otherwise hide.
class RingSink : public gmtest::AreaSink {
public:
    void MoveTo(const ADT::TIntPoint& p) override {
        rings.push_back({p});
        gmtest::AreaSink::MoveTo(p);
    }
    void LineTo(const ADT::TIntPoint& p) override {
        rings.back().push_back(p);
        gmtest::AreaSink::LineTo(p);
    }
    using gmtest::AreaSink::LineTo;
    using gmtest::AreaSink::MoveTo;
    std::vector<std::vector<ADT::TIntPoint>> rings;
};

// Vertex order is kept, and with it each ring's orientation, on which the non-zero fill rule of
// the Clipper calls depends.
ClipperLib::Paths MRPaths(const std::vector<std::vector<ADT::TIntPoint>>& rings) {
    ClipperLib::Paths out;
    for (const auto& ring : rings) {
        ClipperLib::Path path;
        for (const ADT::TIntPoint& p : ring) path.push_back(ClipperLib::IntPoint(p.x, p.y));
        out.push_back(path);
    }
    return out;
}

// Winding number of the unsnapped input polygon, summed over its contours. An upward edge to the
// right of the point adds one and a downward edge to the right takes one away: for MRBox(0, 0, 10,
// 10) and (5, 5) only the edge at x = 10 counts, giving 1. Each edge includes its lower end but
// not its upper, so a shared vertex is not counted twice.
int MRWinding(const Polygon& p, long long px, long long py) {
    int w = 0;
    for (const auto& c : p.contours)
        for (size_t i = 0; i < c.size(); ++i) {
            const IPt& a = c[i];
            const IPt& e = c[(i + 1) % c.size()];
            if (a.y <= py && e.y > py && (e.x - a.x) * (py - a.y) - (px - a.x) * (e.y - a.y) > 0) ++w;
            if (e.y <= py && a.y > py && (e.x - a.x) * (py - a.y) - (px - a.x) * (e.y - a.y) < 0) --w;
        }
    return w;
}

double MREdgeDistance(const std::vector<Polygon>& polys, double px, double py) {
    double best = HUGE_VAL;
    for (const Polygon& p : polys)
        for (const auto& c : p.contours)
            for (size_t i = 0; i < c.size(); ++i) {
                const double ax = c[i].x, ay = c[i].y, bx = c[(i + 1) % c.size()].x, by = c[(i + 1) % c.size()].y;
                const double vx = bx - ax, vy = by - ay, l2 = vx * vx + vy * vy;
                // Position of the nearest point along the edge, 0 at a and 1 at b. Repeated
                // vertices make l2 zero, and t = 0 then avoids the division and measures to the
                // vertex. Without the clamp on the next line the distance would be to the endless
                // line instead of the edge.
                double t = l2 > 0 ? ((px - ax) * vx + (py - ay) * vy) / l2 : 0;
                t = std::max(0.0, std::min(1.0, t));
                best = std::min(best, std::hypot(px - ax - t * vx, py - ay - t * vy));
            }
    return best;
}

TEST(GMMapReadOracle, SeededRandomMaps) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        std::vector<Polygon> polys;
        // Seeds give one to four polygons in turn, and every fifth seed uses the coarse grid, so 8
        // of the 40 maps are rich in coincident geometry.
        const int count = 1 + int(seed % 4);
        for (int i = 0; i < count; ++i) polys.push_back(MRRandomPolygon(rng, seed % 5 == 0));
        MRBuilt b(polys);
        const TGraph& g = *b.graph;
        const TContourNode* root = g.UnboundedRegion();
        // Region walk: every region once.
        std::vector<const TContourNode*> regions;
        {
            TGraph::TRegionWalk walk(g, true);
            TGraph::TRegion r;
            while (walk.Next(r)) regions.push_back(r.node);
            // Equal sizes show that no region was visited twice, and equality with the set
            // gathered from the node tree shows that none was missed or added.
            std::set<const TContourNode*> unique(regions.begin(), regions.end()), expected;
            for (const TContourNode* n : gmtest::NodesOf(root))
                if (IsRegion(*n)) expected.insert(n);
            EXPECT_EQ(unique.size(), regions.size());
            EXPECT_EQ(unique, expected);
        }
        // The unbounded region is left out on purpose: a point that no outline holds is expected
        // to be in it.
        std::map<const TContourNode*, RingSink> outlines;
        for (const TContourNode* n : regions)
            if (n != root) TGraph::TRegion::ExportOutline(n, outlines[n], false);
        // Locate against a brute-force test over every region.
        TGraph::TPointLocator locator(g);
        // The range is wider than the polygons' -1000 to 1000, so some probes fall outside
        // everything.
        std::uniform_int_distribution<int> coord(-1100, 1100);
        for (int i = 0; i < 200; ++i) {
            const int32_t x = coord(rng), y = coord(rng);
            const TContourNode* holder = nullptr;
            bool onBoundary = false;
            for (const auto& [n, sink] : outlines) {
                const int in = MRInside(sink.rings, x, y);
                if (in == 0) onBoundary = true;
                if (in > 0) holder = n;
            }
            TGraph::TRegion r;
            locator.Locate(ADT::TIntPoint{x, y}, r);
            ASSERT_TRUE(r.IsValid());
            // On a boundary the brute-force test cannot say which neighbour the locator should
            // choose, so only the validity of the answer is checked there.
            if (onBoundary) continue;
            EXPECT_EQ(r.node, holder ? holder : root) << x << "," << y;
            // The map's edges are snapped and can lie slightly off the input's, so the winding
            // numbers of the input are trusted as an oracle only for points more than one unit
            // from an input edge.
            if (MREdgeDistance(polys, x, y) > 1) {
                std::set<const TElementAttribute*> expected, got;
                for (size_t k = 0; k < polys.size(); ++k)
                    if (gmtest::RuleHolds(polys[k].rule, MRWinding(polys[k], x, y))) expected.insert(b.elements[k]);
                if (const TFill* f = RegionFill(*r.node))
                    for (int e = 0; e < f->elementCount; ++e)
                        got.insert(static_cast<const Input::TElement*>(f->elements[e]->object)->attribute);
                EXPECT_EQ(got, expected) << x << "," << y;
            }
            // Nearest boundary against a scan of the region's runs.
            TGraph::TRun nearest;
            double d2;
            if (locator.LocateNearestBoundary(ADT::TIntPoint{x, y}, nearest, d2)) {
                double brute = HUGE_VAL;
                TGraph::TRegion::TBoundaryIterator runs(r);
                while (runs.Next()) brute = std::min(brute, SquaredDistanceToRun({x, y}, MakeRun(runs.currentChain)));
                // Compared without tolerance: the locator has to return the very double that
                // SquaredDistanceToRun gives for the closest run of the region found above.
                EXPECT_EQ(d2, brute);
            }
        }
        // Vertices and points on edges: a region whose closure holds them.
        for (const Polygon& p : polys)
            for (const auto& c : p.contours)
                for (size_t i = 0; i < c.size(); ++i) {
                    const IPt& a = c[i];
                    const IPt& e = c[(i + 1) % c.size()];
                    for (const IPt& q : {a, IPt{(a.x + e.x) / 2, (a.y + e.y) / 2}}) {
                        TGraph::TRegion r;
                        locator.Locate(ADT::TIntPoint{int32_t(q.x), int32_t(q.y)}, r);
                        ASSERT_TRUE(r.IsValid() && r.node);
                        // Besides having no outline to test, the root must not reach
                        // outlines[r.node]: the lookup would insert an empty entry for it, and the
                        // later loops over outlines would then treat it as one more region.
                        if (r.node != root) {
                            EXPECT_GE(MRInside(outlines[r.node].rings, q.x, q.y), 0) << q.x << "," << q.y;
                        }
                    }
                }
        // Every run once; the run lengths sum to the chains' lengths.
        std::set<const TCutChain*> made;
        double runLength = 0, chainLength = 0;
        for (const TGraph::TRun& run : MRRuns(g)) {
            EXPECT_TRUE(made.insert(run.made).second);
            runLength += RunLength(run);
        }
        for (const TCutChain* c = g.GetMap()->chains->firstChain; c; c = c->next)
            for (int32_t k = c->FirstValidIndex(); k < c->LastVertexIndex(); ++k) {
                const ADT::TIntPoint p = RoundToIntPoint(c->Vertex(k)), q = RoundToIntPoint(c->Vertex(k + 1));
                chainLength += std::hypot(double(q.x) - p.x, double(q.y) - p.y);
            }
        // The expected length comes from the chains' rounded vertices, independently of how they
        // are joined into runs. The tolerance is relative, with 1 added so that it does not vanish
        // for a map of no length.
        EXPECT_NEAR(runLength, chainLength, 1e-6 * (1 + chainLength));
        // The envelope of a random set has the summed area of its regions.
        TRegionSet set;
        long long area2 = 0;
        // Regions do not overlap, so the area of a selection is the sum of its members' areas.
        // About half are picked at random; when none is, both sides must be zero.
        for (const auto& [n, sink] : outlines)
            if (rng() % 2 && set.Insert(TGraph::TRegion(n))) area2 += sink.area2;
        TGraph::TRegionSetSelector selector(set);
        RingSink drawn;
        TGraph::TEnvelope(g, selector).Draw(drawn);
        EXPECT_EQ(drawn.area2, area2);
        // It covers what the non-zero union of the regions' outlines does.
        ClipperLib::Paths envelopeRings = MRPaths(drawn.rings), regionRings, unionRings, difference;
        for (const TGraph::TRegion& r : set.Regions())
            for (const ClipperLib::Path& ring : MRPaths(outlines[r.node].rings)) regionRings.push_back(ring);
        ClipperLib::Clipper unite;
        unite.AddPaths(regionRings, ClipperLib::ptSubject, true);
        unite.Execute(ClipperLib::ctUnion, unionRings, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        // Equal areas could still lie in different places. The symmetric difference of the
        // envelope and the union has to be empty too.
        ClipperLib::Clipper xorer;
        xorer.AddPaths(envelopeRings, ClipperLib::ptSubject, true);
        xorer.AddPaths(unionRings, ClipperLib::ptClip, true);
        xorer.Execute(ClipperLib::ctXor, difference, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        double left = 0;
        // Area is signed by orientation, so without fabs an outer ring and a hole could cancel and
        // hide a difference.
        for (const ClipperLib::Path& ring : difference) left += std::fabs(ClipperLib::Area(ring));
        EXPECT_EQ(left, 0.0);
        // And a fill selector's, scanning the map.
        long long covered2 = 0;
        for (const auto& [n, sink] : outlines)
            if (RegionFill(*n) && RegionFill(*n)->elementCount > 0) covered2 += sink.area2;
        TNonEmptyFillSelector nonEmpty;
        gmtest::AreaSink union2;
        TGraph::TEnvelope(g, nonEmpty).Draw(union2);
        EXPECT_EQ(union2.area2, covered2);
    }
}

// A long edge passing by 66,000 hot points (the tops of short vertical
// segments below it) is routed through more hot squares than one input
// chain holds: it goes in pieces, and the snapped triangle keeps its area
// within its perimeter and its inside.
TEST(GMMapReadHostile, ARouteLongerThanAnInputChainKeepsItsEdge) {
    Polygon triangle, posts;
    triangle.rule = 10;
    posts.rule = 10;
    triangle.contours.push_back({{0, 0}, {140000, 1}, {0, 50}});
    // Each post has two vertices and no area, so it adds hot points but no fill. The triangle's
    // lower edge rises only 1 in 140000 and at x = 66000 is about 0.47 above the last post's top,
    // still within half a unit of it.
    for (long long x = 1; x <= 66000; ++x) posts.contours.push_back({{x, 0}, {x, -3}});
    MRBuilt b({triangle, posts});
    TNonEmptyFillSelector nonEmpty;
    gmtest::AreaSink sink;
    TGraph::TEnvelope(*b.graph, nonEmpty).Draw(sink);
    // Twice the triangle's area is 140000 * 50 = 7000000. The perimeter is about 140000 + 140000 +
    // 50 = 280050, doubled because area2 is doubled, which allows the outline to shift by about
    // one unit along its whole length.
    EXPECT_LE(std::llabs(sink.area2 - 7000000LL), 2LL * 280050) << sink.area2;
    // At y = 2 these points are above the lower edge, which stays under 1, and below the upper
    // one, which is still at 15 when x = 100000.
    for (const int32_t x : {10, 40000, 100000}) {
        const TGraph::TRegion r = b.At(x, 2);
        ASSERT_NE(r.node, nullptr);
        ASSERT_NE(RegionFill(*r.node), nullptr);
        EXPECT_GT(RegionFill(*r.node)->elementCount, 0) << x;
    }
}

TEST(GMMapReadHostile, ManyRegionsWalkedLocatedDrawn) {
    Polygon p;
    p.rule = 10;
    const int side = 320;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            // Squares of side 2 at a pitch of 4 never touch, so each of the 320 * 320 = 102400 is
            // a region of its own. Each has area 4, which gives the doubled total of 819200
            // expected from the envelope.
            const long long x = i * 4, y = j * 4;
            p.contours.push_back({{x, y}, {x + 2, y}, {x + 2, y + 2}, {x, y + 2}});
        }
    MRBuilt b({p});
    TGraph::TRegionWalk walk(*b.graph, false);
    TGraph::TRegion r;
    size_t n = 0;
    while (walk.Next(r)) ++n;
    EXPECT_EQ(n, size_t(side) * side);
    TNonEmptyFillSelector nonEmpty;
    gmtest::AreaSink sink;
    TGraph::TEnvelope(*b.graph, nonEmpty).Draw(sink);
    EXPECT_EQ(sink.area2, 2LL * 4 * side * side);
    TGraph::TPointLocator locator(*b.graph);
    for (int k = 0; k < 20; ++k) {
        // (4k + 1, 4k + 1) is the centre of the k-th square on the diagonal, clear of the edges
        // and their tie rules.
        locator.Locate(ADT::TIntPoint{4 * k + 1, 4 * k + 1}, r);
        EXPECT_NE(r.node, b.graph->UnboundedRegion());
    }
}

}  // namespace
