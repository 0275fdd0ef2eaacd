// Maps built by the sweep: the empty stack's one region, rules that hold at
// infinity, shared boundaries of identical outlines, crossings and
// coincidences, and seeded random inputs against an exact slab
// decomposition of the same polygons.
#include <clipper.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <thread>

#include "GMMapOracle.h"
#include "TGraph.h"

namespace {

using namespace GeoMapper;
using gmtest::IPt;
using gmtest::Polygon;

TTransparentElementAttribute gGBClear;
TOpaqueElementAttribute gGBOpaque;

// A stack of transparent elements (each fill lists every covering one),
// each with an attribute of its own unless one is given.
struct GBBuilt {
    // Element i of the stack comes from polys[i] and its attribute sits at elements[i], so the
    // oracles can report a covering set as indices instead of pointers. With a shared attribute
    // the entries of elements are equal and a lookup by attribute finds index 0, so tests that
    // compare areas per covering set must leave shared null.
    explicit GBBuilt(const std::vector<Polygon>& polys, const TGraphOptions* options = nullptr,
                   const TElementAttribute* shared = nullptr) {
        for (const Polygon& p : polys) {
            // The attributes are held by pointer, so the addresses handed to the stack stay put
            // while this vector grows.
            own.emplace_back(new TTransparentElementAttribute());
            const TElementAttribute* attribute = shared ? shared : own.back().get();
            Input::TPath* path = stack.GetRoot()->AddElement(attribute);
            path->fillRule = p.rule;
            for (const auto& c : p.contours)
                for (size_t i = 0; i < c.size(); ++i) {
                    // The closing edge is not written: a contour ends at its last vertex, and the
                    // oracles in this file join that one back to the first. Coordinates are
                    // narrowed to int32_t here, so test input has to fit that range.
                    if (i == 0)
                        path->MoveTo(int32_t(c[i].x), int32_t(c[i].y));
                    else
                        path->LineTo(int32_t(c[i].x), int32_t(c[i].y));
                }
            elements.push_back(attribute);
        }
        graph.reset(new TGraph(stack, options));
    }
    // Members are destroyed in reverse order, and the declaration order relies on it: the graph
    // goes first, then the stack whose elements the graph's fills point to, and last the
    // attributes those elements refer to. Keep graph below stack and stack below own.
    std::vector<std::unique_ptr<TTransparentElementAttribute>> own;
    Input::TStack stack;
    std::vector<const TElementAttribute*> elements;
    std::unique_ptr<TGraph> graph;
};

// The exact map's area per fill equals the exact slabs' one.
void GBExpectExactAreas(const GBBuilt& b, const std::vector<Polygon>& polys) {
    const auto want = gmtest::SlabAreas(polys);
    const auto got = gmtest::ExactMapAreas(*b.graph, b.elements);
    // Equal sizes together with every wanted key being found below mean that the two key sets are
    // the same, so a covering set that exists in the map alone is caught too.
    EXPECT_EQ(got.size(), want.size());
    for (const auto& kv : want) {
        auto it = got.find(kv.first);
        ASSERT_TRUE(it != got.end());
        // Both sides are rationals, so equality is meant literally and there is no tolerance to
        // tune.
        EXPECT_TRUE(it->second == kv.second) << it->second.get_str() << " vs " << kv.second.get_str();
    }
}

// The corners run from (x0, y0) along x first, and the edge from (x0, y1) back to the start is
// implied. Rule 10 is even-odd, as GBClipperRule maps it, so a box under the default rule covers
// its inside whichever way it is wound.
Polygon GBBox(long long x0, long long y0, long long x1, long long y1, int rule = 10) {
    Polygon p;
    p.rule = rule;
    p.contours.push_back({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    return p;
}

// Holes are nodes of the same tree and are left out. The unbounded region is counted, so a lone
// square gives 2 and an empty stack gives 1.
int GBRegionCount(const TGraph& g) {
    int n = 0;
    for (const TContourNode* c : gmtest::NodesOf(g.UnboundedRegion()))
        if (IsRegion(*c)) ++n;
    return n;
}

// Every chain ascends; the two sides of every chain have different fills;
// every side has a closed contour.
void GBCheckStructure(const TGraph& g) {
    // The rounded map must exist: a build with secondStage = 0 has a null GetIntMap(), so those
    // tests compare areas and do not come here.
    const TChainList& list = *g.GetIntMap()->chains;
    for (const TCutChain* c = list.firstChain; c; c = c->next) {
        // The comparison is strict, which also rules out two equal vertices in a row. A chain
        // whose edge shrank to a point under rounding would fail here.
        for (int32_t k = c->FirstValidIndex(); k < c->LastVertexIndex(); ++k)
            ASSERT_LT(CompareYX(c->Vertex(k), c->Vertex(k + 1)), 0) << "chain " << c->serial;
        // The two frame chains are part of the list and must ascend as well, but they bound no
        // pair of regions, so the side checks do not apply to them.
        if (c == g.GetIntMap()->frame1 || c == g.GetIntMap()->frame2) continue;
        // These are ASSERTs because the contour pointers are dereferenced just below. A failed
        // ASSERT leaves this helper and not the calling test, so the caller carries on with its
        // other checks.
        ASSERT_TRUE(c->side[0].flags & TChainSide::kContourValid);
        ASSERT_TRUE(c->side[1].flags & TChainSide::kContourValid);
        EXPECT_TRUE(IsClosed(*c->side[0].contour));
        EXPECT_TRUE(IsClosed(*c->side[1].contour));
        // A chain with the same fill on both sides separates nothing and should have gone in the
        // merge. Finding one means that equal neighbouring regions were left apart.
        EXPECT_NE(RegionFill(*c->side[0].contour), RegionFill(*c->side[1].contour)) << "chain " << c->serial;
        for (int s = 0; s < 2; ++s) {
            // The links between chain sides must agree in both directions: the side that follows
            // this one, on the side number NextSide() names, has to point back here. Walks along
            // an outline and the removal of a chain depend on that.
            const TCutChain* n = c->side[s].next;
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->side[c->side[s].NextSide()].previous, c);
        }
    }
}

// Per covering set, the boundary length of the exact map's regions.
std::map<std::set<int>, gmtest::MapArea> GBExactLengths(const TGraph& g,
                                                        const std::vector<const TElementAttribute*>& elements) {
    // Lengths are gathered per contour node first, since a chain knows the contours beside it but
    // not the region that a hole belongs to. The second loop joins the two.
    std::map<const TContourNode*, double> perNode;
    for (const TCutChain* c = g.GetMap()->chains->firstChain; c; c = c->next) {
        double length = 0;
        for (int32_t k = c->FirstValidIndex(); k < c->LastVertexIndex(); ++k) {
            mpq_class x0, y0, x1, y1;
            gmtest::PointOf(c->Vertex(k), x0, y0);
            gmtest::PointOf(c->Vertex(k + 1), x1, y1);
            // The differences are formed in rationals and converted afterwards, so nearby points
            // with large coordinates do not lose their distance to cancellation.
            length += std::hypot(mpq_class(x1 - x0).get_d(), mpq_class(y1 - y0).get_d());
        }
        // A chain bounds what lies on both of its sides, so its full length goes to each contour
        // that is valid.
        for (int s = 0; s < 2; ++s)
            if (c->side[s].flags & TChainSide::kContourValid) perNode[c->side[s].contour] += length;
    }
    std::map<std::set<int>, gmtest::MapArea> out;
    for (const TContourNode* n : gmtest::NodesOf(g.UnboundedRegion())) {
        // The root is left out, so its boundary adds nothing to the length of the empty covering
        // set.
        if (n == g.UnboundedRegion() || !IsRegion(*n)) continue;
        std::set<int> cover;
        if (const TFill* f = n->fill)
            for (int i = 0; i < f->elementCount; ++i) {
                const auto* e = static_cast<const Input::TElement*>(f->elements[i]->object);
                auto it = std::find(elements.begin(), elements.end(), e->attribute);
                // An element whose attribute is not in the list shows up as -1, so it stays
                // visible as a covering set of its own and is not mistaken for a known element.
                cover.insert(it == elements.end() ? -1 : int(it - elements.begin()));
            }
        double length = perNode[n];
        // A region is bounded by its own outline and by its direct child holes. Regions inside
        // those holes are nodes of their own and are added under their own covering sets.
        for (const TContourNode* h = n->firstChild; h; h = h->nextSibling) length += perNode[h];
        out[cover].length += length;
    }
    return out;
}

// Per covering set, the area of the map within the length of its
// boundary (the rounded map's, or the exact one's where rounding narrowed
// or closed a region) of the exact slabs' one.
void GBExpectAreas(const GBBuilt& b, const std::vector<Polygon>& polys, bool exact) {
    // Areas are doubled throughout, which keeps them whole numbers for grid polygons. With exact
    // set the bound is zero, so pass it only when the input's crossings all fall on grid points.
    const auto want = gmtest::SlabAreas(polys);
    const auto got = gmtest::MapAreas(*b.graph, b.elements);
    std::map<std::set<int>, gmtest::MapArea> unrounded;
    // A region that rounding closed has no boundary left in the rounded map, and its bound would
    // shrink to the constant 4. The same polygons are therefore built once more without rounding
    // to learn how long that boundary was.
    if (!exact) {
        TGraphOptions keep;
        keep.secondStage = 0;
        keep.noChainMerge = 1;
        // This second build has attributes of its own, but the covering sets are index sets, so
        // its lengths can be looked up with the keys of the first build.
        GBBuilt e(polys, &keep);
        unrounded = GBExactLengths(*e.graph, e.elements);
    }
    auto lengthOf = [&](const std::set<int>& cover) {
        auto it = got.find(cover);
        auto ut = unrounded.find(cover);
        return std::max(it == got.end() ? 0.0 : it->second.length, ut == unrounded.end() ? 0.0 : ut->second.length);
    };
    for (const auto& kv : want) {
        auto it = got.find(kv.first);
        // A covering set that is absent from the map counts as area 0. That passes if the region
        // was a sliver within its bound and fails if a real region was lost.
        const long long have = it == got.end() ? 0 : it->second.area2;
        // Moving a boundary of length L sideways by up to one unit changes the area by about L,
        // hence 2 * L in doubled area, plus a little slack. A 10 by 10 box has length 40, so its
        // doubled area of 200 may be off by 84.
        const double bound = exact ? 0 : 2 * lengthOf(kv.first) + 4;
        EXPECT_LE(std::fabs(mpq_class(mpq_class(mpz_class(std::to_string(have))) - kv.second).get_d()), bound)
            << "cover of " << kv.first.size() << " elements";
    }
    for (const auto& kv : got) {
        // The other direction: a covering set that the slabs do not have may appear only as a
        // sliver made by rounding. The empty set is skipped because the space outside the polygons
        // carries it too.
        if (kv.first.empty() || want.count(kv.first)) continue;
        EXPECT_LE(std::fabs(double(kv.second.area2)), exact ? 0 : 2 * lengthOf(kv.first) + 4);
    }
}

TEST(GMGraphBuild, AnEmptyStackHasOneRegionWithTheEmptyFill) {
    Input::TStack s;
    TGraph g(s, nullptr);
    EXPECT_EQ(GBRegionCount(g), 1);
    ASSERT_NE(g.UnboundedFill(), nullptr);
    EXPECT_EQ(g.UnboundedFill()->elementCount, 0);
    EXPECT_EQ(g.UnboundedRegion()->kind, TContourNode::kClosedRegion);
    // These two are frame1 and frame2, present even without input. Chain counts in other tests
    // include them, and loops over chains step past them.
    EXPECT_EQ(g.GetIntMap()->chains->chainCount, 2);
}

TEST(GMGraphBuild, ASquareIsOneRegionInsideAHole) {
    const std::vector<Polygon> polys{GBBox(0, 0, 10, 10)};
    GBBuilt b(polys);
    GBCheckStructure(*b.graph);
    EXPECT_EQ(GBRegionCount(*b.graph), 2);
    // All vertices are grid points and no edges cross, so rounding has nothing to move and the
    // areas must match with a bound of zero.
    GBExpectAreas(b, polys, true);
    // The tree alternates: the unbounded region has a hole as its child, and the square's region
    // is the child of that hole.
    const TContourNode* root = b.graph->UnboundedRegion();
    ASSERT_NE(root->firstChild, nullptr);
    EXPECT_TRUE(IsHole(*root->firstChild));
    ASSERT_NE(root->firstChild->firstChild, nullptr);
    EXPECT_EQ(root->firstChild->firstChild->fill->elementCount, 1);
}

TEST(GMGraphBuild, RuleZeroCoversTheUnboundedRegion) {
    const std::vector<Polygon> polys{GBBox(0, 0, 10, 10, 101)};
    GBBuilt b(polys);
    GBCheckStructure(*b.graph);
    // Under this rule the element lists outside its outline, so the expectations are the reverse
    // of the plain square's: one element in the unbounded fill, none inside the box.
    EXPECT_EQ(b.graph->UnboundedFill()->elementCount, 1);
    int inside = 0;
    for (const TContourNode* n : gmtest::NodesOf(b.graph->UnboundedRegion()))
        if (IsRegion(*n) && n != b.graph->UnboundedRegion()) {
            ++inside;
            EXPECT_EQ(n->fill->elementCount, 0);
        }
    EXPECT_EQ(inside, 1);
}

TEST(GMGraphBuild, IdenticalOutlinesShareOneBoundary) {
    const std::vector<Polygon> polys{GBBox(0, 0, 10, 10), GBBox(0, 0, 10, 10)};
    GBBuilt b(polys);
    GBCheckStructure(*b.graph);
    // The two regions are the outside and one square whose fill lists both elements. Outlines kept
    // apart would have left something extra between them.
    EXPECT_EQ(GBRegionCount(*b.graph), 2);
    GBExpectAreas(b, polys, true);
    // The square's chains follow the later element's outline, which ranks
    // first in the input chain order.
    const Input::TPath* later = b.stack.GetRoot()->children->Tail()->value->kind == Input::TObject::kElement
                                    ? static_cast<const Input::TElement*>(b.stack.GetRoot()->children->Tail()->value)->path
                                    : nullptr;
    for (const TCutChain* c = b.graph->GetIntMap()->chains->firstChain; c; c = c->next)
        if (c != b.graph->GetIntMap()->frame1 && c != b.graph->GetIntMap()->frame2) {
            ASSERT_NE(c->vertices, nullptr);
            EXPECT_EQ(c->vertices->path, later);
        }
}

TEST(GMGraphBuild, OverlappingAndNestedBoxes) {
    const std::vector<Polygon> polys{GBBox(0, 0, 10, 10), GBBox(5, 5, 15, 15), GBBox(2, 2, 4, 4), GBBox(-20, -20, 30, 30)};
    GBBuilt b(polys);
    GBCheckStructure(*b.graph);
    // The first two boxes cross at (10, 5) and (5, 10). Crossings of upright and level grid edges
    // are grid points themselves, so the zero bound holds here too.
    GBExpectAreas(b, polys, true);
}

TEST(GMGraphBuild, EqualNeighbouringFillsAreOneRegion) {
    // Two opaque boxes side by side: one element shows in both, so one
    // region covers them; with transparent ones two regions.
    const std::vector<Polygon> polys{GBBox(0, 0, 10, 10), GBBox(10, 0, 20, 10), GBBox(0, 0, 20, 10)};
    GBBuilt opaque(polys, nullptr, &gGBOpaque);
    GBCheckStructure(*opaque.graph);
    // The third box lies on top and covers the other two, so the edge at x = 10 is hidden under
    // it. What remains is the outside and one region of 20 by 10.
    EXPECT_EQ(GBRegionCount(*opaque.graph), 2);
    GBBuilt clear(polys);
    GBCheckStructure(*clear.graph);
    // With transparent elements the left half lists the first and third box, the right half the
    // second and third. The fills differ across x = 10, which gives two regions and the outside.
    EXPECT_EQ(GBRegionCount(*clear.graph), 3);
}

TEST(GMGraphBuild, EqualFillsKeptApartDuringTheSweepAreMergedAfterwards) {
    // Boxes sharing edges under one opaque element on top: with equal fills
    // merged afterwards the map has the regions of the one-pass merge.
    std::vector<Polygon> polys;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) polys.push_back(GBBox(10 * i, 10 * j, 10 * i + 10, 10 * j + 10));
    polys.push_back(GBBox(5, 5, 25, 25));
    polys.push_back(GBBox(12, 12, 14, 14));
    TGraphOptions later;
    // These neck options select the path where regions of equal fill are kept apart in the sweep
    // and joined after it. The other build takes the default path and serves as the reference.
    later.neckMode = 1;
    later.neckWidth = 0.5;
    GBBuilt merged(polys, nullptr, &gGBOpaque);
    GBBuilt apart(polys, &later, &gGBOpaque);
    GBCheckStructure(*apart.graph);
    EXPECT_EQ(GBRegionCount(*apart.graph), GBRegionCount(*merged.graph));
    // Equal region counts alone would not show a boundary left cut into more pieces than needed,
    // so the number of chains is compared as well.
    EXPECT_EQ(apart.graph->GetMap()->chains->chainCount, merged.graph->GetMap()->chains->chainCount);
    // One opaque attribute everywhere: one region of the grid's outline.
    EXPECT_EQ(GBRegionCount(*apart.graph), 2);
}

TEST(GMGraphBuild, RemovingChainsMergesRegionsAndSplitsLoops) {
    // Transparent boxes in a row, then every inner chain removed: one
    // region with the row's outline remains, and its area is the sum.
    const std::vector<Polygon> polys{GBBox(0, 0, 10, 10), GBBox(10, 0, 20, 10), GBBox(20, 0, 30, 10), GBBox(3, 3, 6, 6)};
    GBBuilt b(polys);
    TIntMap& map = *b.graph->GetMap();
    // The chains are collected before the first removal, because RemoveCutChain changes the map
    // and the list must not be altered while it is walked.
    std::vector<TCutChain*> inner;
    for (TCutChain* c = map.chains->firstChain; c; c = c->next) {
        if (c == map.frame1 || c == map.frame2) continue;
        // Both neighbours must be regions other than the root. That picks the walls at x = 10 and
        // x = 20: the row's outline has the hole in the root on one side, and the small box has
        // its surrounding hole on one side, so both outlines stay.
        if (IsRegion(*c->side[0].contour) && IsRegion(*c->side[1].contour) && c->side[0].contour != map.root &&
            c->side[1].contour != map.root)
            inner.push_back(c);
    }
    ASSERT_FALSE(inner.empty());
    for (TCutChain* c : inner) RemoveCutChain(map.nodes, c);
    // The row is one region with the small box as its hole, the small box
    // a region inside that hole.
    std::multiset<long long> areas;
    for (const TContourNode* n : gmtest::NodesOf(map.root))
        if (IsRegion(*n) && n != map.root) {
            gmtest::AreaSink sink;
            TGraph::TRegion::ExportOutline(n, sink, false);
            areas.insert(sink.area2);
            if (sink.area2 == 2 * 9) {
                ASSERT_NE(n->parent, nullptr);
                const TContourNode* hole = static_cast<const TContourNode*>(n->parent);
                EXPECT_TRUE(IsHole(*hole));
                EXPECT_TRUE(hole->parent != map.root);
            }
        }
    // The row covers 30 * 10 = 300 and loses the small box's 9, leaving 291, doubled to 582. The
    // small box itself gives 18. A multiset also fails if either region turns up twice.
    EXPECT_EQ(areas, (std::multiset<long long>{2 * 9, 2 * 291}));
}

TEST(GMGraphBuild, CrossingsOffTheGridAreRoundedIntoMonotoneChains) {
    // A star whose edges cross at many points that are not grid points.
    Polygon star;
    star.contours.push_back({{0, 0}, {100, 31}, {13, -47}, {47, 53}, {61, -41}});
    const std::vector<Polygon> polys{star, GBBox(20, -20, 70, 20)};
    GBBuilt b(polys);
    GBCheckStructure(*b.graph);
    GBExpectAreas(b, polys, false);
}

TEST(GMGraphBuild, ManyEdgesThroughOnePoint) {
    Polygon fan;
    for (int i = 0; i < 12; ++i) {
        // The triangles start 30 degrees apart and are 0.3 radians wide, about 17 degrees, so they
        // do not overlap but all meet at the origin. That puts two edges of each of the twelve at
        // one point, well inside the box added below.
        const double a = i * 3.14159265358979 / 6;
        fan.contours.push_back({{0, 0}, {(long long)std::lround(100 * std::cos(a)), (long long)std::lround(100 * std::sin(a))},
                                {(long long)std::lround(100 * std::cos(a + 0.3)), (long long)std::lround(100 * std::sin(a + 0.3))}});
    }
    fan.rule = 11;
    const std::vector<Polygon> polys{fan, GBBox(-50, -50, 50, 50)};
    GBBuilt b(polys);
    GBCheckStructure(*b.graph);
    GBExpectAreas(b, polys, false);
}

TEST(GMGraphBuild, CollinearOverlapsAndCoincidentVertices) {
    Polygon a;
    a.contours.push_back({{0, 0}, {40, 0}, {40, 40}, {0, 40}});
    Polygon c;
    c.contours.push_back({{10, 0}, {30, 0}, {20, 40}});
    Polygon d;
    // The vertex (20, 20) lies on the straight line from (0, 0) to (40, 40), so this contour has a
    // vertex in the middle of a collinear run.
    d.contours.push_back({{0, 0}, {20, 20}, {40, 40}, {0, 40}});
    const std::vector<Polygon> polys{a, c, d, GBBox(40, 10, 50, 30)};
    GBBuilt b(polys);
    GBCheckStructure(*b.graph);
    // The triangle's left edge from (10, 0) to (20, 40) meets the diagonal at (40/3, 40/3), which
    // is off the grid and rounds to (13, 13). The areas therefore need the rounding bound.
    GBExpectAreas(b, polys, false);
}

// The sequence of draws is part of the test data: adding, dropping or reordering one changes the
// polygons of all seeds. The standard distributions may also differ between libraries, so a
// failing seed is tied to the library it was seen with.
Polygon GBRandomPolygon(std::mt19937& rng, long long scale, bool grid) {
    std::uniform_int_distribution<int> n(3, 7), coord(-1000, 1000), rule(10, 13);
    Polygon p;
    p.rule = rule(rng);
    // n draws from 3 to 7, so 6 and 7 give a second contour, two times in five.
    const int contours = n(rng) > 5 ? 2 : 1;
    for (int k = 0; k < contours; ++k) {
        std::vector<IPt> pts;
        const int m = n(rng);
        for (int i = 0; i < m; ++i) {
            long long x = coord(rng), y = coord(rng);
            if (grid) {
                // Integer division drops towards zero, so 999 becomes 750 and the range -249 to
                // 249 becomes 0. Nine values per axis remain, which makes shared vertices and
                // collinear edges frequent.
                x = x / 250 * 250;
                y = y / 250 * 250;
            }
            // The product is formed before the division, in 64 bits: 1000 times the largest scale
            // used here is about 5.4e11. At scale 20 a draw of 37 becomes 740 / 1000 = 0, so small
            // scales pile vertices onto each other.
            pts.push_back({x * scale / 1000, y * scale / 1000});
        }
        p.contours.push_back(pts);
    }
    return p;
}

TEST(GMGraphBuild, SeededRandomPolygonsAgainstExactSlabs) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
        // The three scales alternate with the seed: coordinates close to 2^29, a middling range,
        // and a tiny one where most things coincide. Every fifth seed also uses the coarse grid.
        const long long scale = seed % 3 == 0 ? (1LL << 29) - 2 : (seed % 3 == 1 ? 1000 : 20);
        std::vector<Polygon> polys;
        const int count = 1 + int(seed % 4);
        for (int i = 0; i < count; ++i) polys.push_back(GBRandomPolygon(rng, scale, seed % 5 == 0));
        GBBuilt b(polys);
        SCOPED_TRACE(seed);
        GBCheckStructure(*b.graph);
        GBExpectAreas(b, polys, false);
    }
}

TEST(GMGraphBuild, TheExactMapMatchesTheExactSlabsArea) {
    TGraphOptions exact;
    exact.secondStage = 0;
    exact.noChainMerge = 1;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
        // At scale 1 a coordinate is 0 unless the draw was exactly -1000 or 1000, so these seeds
        // mostly give polygons collapsed onto the origin, with zero-length edges and no area.
        const long long scale = seed % 3 == 0 ? (1LL << 29) - 2 : (seed % 3 == 1 ? 1000 : 1);
        std::vector<Polygon> polys;
        const int count = 1 + int(seed % 4);
        for (int i = 0; i < count; ++i) polys.push_back(GBRandomPolygon(rng, scale, seed % 5 == 0));
        GBBuilt b(polys, &exact);
        SCOPED_TRACE(seed);
        // With the second stage off the map keeps its rational vertices and no rounded map exists.
        // The comparison below needs that, since it allows no deviation.
        ASSERT_NE(b.graph->GetRatMap(), nullptr);
        EXPECT_EQ(b.graph->GetIntMap(), nullptr);
        GBExpectExactAreas(b, polys);
    }
}

// With many state entries alive, most derived states are not kept: fills
// are then derived leftwards from a carried state or after walks to the
// left, and must come out the same.
TEST(GMGraphBuild, SparselyKeptStatesGiveTheSameAreas) {
    Input::TStack ballastStack;
    ballastStack.GetRoot()->AddElement(&gGBOpaque);
    const Input::TObject* element = static_cast<const Input::TObject*>(ballastStack.GetRoot()->children->Tail()->value);
    // The states must stay alive during the builds below, because the test depends on their
    // entries still being in use. They also refer to the element of ballastStack, which is
    // declared earlier and so destroyed after them.
    std::vector<std::unique_ptr<TFillComputingState>> ballast;
    // The loop ends through its own effect: each new state with one added element raises the
    // number of entries in use.
    while (WindingEntriesInUse() < 350000) {
        ballast.emplace_back(new TFillComputingState());
        ballast.back()->Add(element, 1);
    }
    TGraphOptions exact;
    exact.secondStage = 0;
    exact.noChainMerge = 1;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        std::mt19937 rng(seed);
        const long long scale = seed % 2 ? 1000 : 20;
        std::vector<Polygon> polys;
        const int count = 2 + int(seed % 4);
        for (int i = 0; i < count; ++i) polys.push_back(GBRandomPolygon(rng, scale, seed % 5 == 0));
        SCOPED_TRACE(seed);
        GBBuilt b(polys, &exact);
        GBExpectExactAreas(b, polys);
        // The same polygons go through the default options as well, so that both stages run under
        // the ballast and not just the exact sweep.
        GBBuilt snapped(polys);
        GBCheckStructure(*snapped.graph);
        GBExpectAreas(snapped, polys, false);
    }
}

// An edge whose two sides keep one fill (a winding of 1 against 2 under the
// non-zero rule) goes in the merge; the chain it had cut then meets only
// its own continuation there, and the two become one chain.
TEST(GMGraphBuild, ChainsLeftMeetingOnlyTheirContinuationAreJoined) {
    TGraphOptions exact;
    exact.secondStage = 0;
    exact.noChainMerge = 1;
    Polygon e;
    e.rule = 11;
    e.contours.push_back({{0, 0}, {30, 0}, {30, 30}, {0, 30}});
    // Both contours wind the same way, so where the strip crosses the square the winding is 2
    // against 1 beside it. Non-zero fills both alike, and the strip's edges inside the square
    // disappear from the map.
    e.contours.push_back({{10, -10}, {20, -10}, {20, 40}, {10, 40}});
    // This outline is cut by the strip's edges at (10, 5), (20, 5), (10, 25) and (20, 25). Once
    // those edges are gone, nothing but the outline itself is left at the four points.
    const std::vector<Polygon> polys{e, GBBox(5, 5, 25, 25)};
    GBBuilt b(polys, &exact);
    const TIntMap& map = *b.graph->GetRatMap();
    for (const TCutChain* c = map.chains->firstChain; c; c = c->next) {
        if (c == map.frame1 || c == map.frame2) continue;
        const TCutChain* n = c->side[1].next;
        // The two chains name each other as the next one at that end, which means that no third
        // chain meets them there.
        const bool alone = n && n != c && n->side[0].next == c && c->side[1].NextSide() == 1;
        // Such a pair should have been joined if both run along the same input vertices and the
        // second starts at the index where the first stops, or at the one after it.
        EXPECT_FALSE(alone && n->vertices == c->vertices && (n->first == c->last || n->first == c->last + 1))
            << "chains " << c->serial << " and " << n->serial;
    }
    // The second box's outline: its two input chains, one cut chain each.
    int onBox = 0;
    for (const TCutChain* c = map.chains->firstChain; c; c = c->next)
        if (c->vertices && c->vertices->count == 3 && c->vertices->points[0].x == 5 && c->vertices->points[0].y == 5)
            ++onBox;
    // The box splits into two ascending input chains of three points, (5,5) (25,5) (25,25) and
    // (5,5) (5,25) (25,25). A cut that was not undone would show the same vertex array on more
    // than two chains.
    EXPECT_EQ(onBox, 2);
    GBExpectExactAreas(b, polys);
}

TEST(GMGraphBuild, TheSameInputGivesTheSameMap) {
    std::mt19937 rng(7);
    std::vector<Polygon> polys;
    for (int i = 0; i < 4; ++i) polys.push_back(GBRandomPolygon(rng, 1000, false));
    // The list holds the vertices chain by chain in list order, so the test fails if the order of
    // the chains changes, even when the shape is the same.
    auto describe = [&]() {
        GBBuilt b(polys);
        std::vector<long long> out;
        for (const TCutChain* c = b.graph->GetIntMap()->chains->firstChain; c; c = c->next)
            for (int32_t k = c->FirstValidIndex(); k <= c->LastVertexIndex(); ++k) {
                const TPointRef p = c->Vertex(k);
                out.push_back(p.integer->x);
                out.push_back(p.integer->y);
            }
        return out;
    };
    EXPECT_EQ(describe(), describe());
}

TEST(GMGraphBuild, BuildsOnTwoThreadsDoNotDisturbEachOther) {
    std::mt19937 rng(11);
    std::vector<Polygon> polys;
    for (int i = 0; i < 5; ++i) polys.push_back(GBRandomPolygon(rng, 1000, false));
    GBBuilt reference(polys);
    const auto want = gmtest::MapAreas(*reference.graph, reference.elements);
    bool same[2] = {false, false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t]() {
            bool ok = true;
            for (int r = 0; r < 20; ++r) {
                GBBuilt b(polys);
                const auto got = gmtest::MapAreas(*b.graph, b.elements);
                if (got.size() != want.size()) ok = false;
                // The sizes are compared first and then each wanted set is looked up, so an extra
                // region fails as well as a lost one. Failures go into a flag and are reported on
                // the main thread.
                for (const auto& kv : want)
                    if (!got.count(kv.first) || got.at(kv.first).area2 != kv.second.area2) ok = false;
            }
            same[t] = ok;
        });
    for (auto& th : threads) th.join();
    EXPECT_TRUE(same[0]);
    EXPECT_TRUE(same[1]);
}

TEST(GMGraphBuild, HostileInputsEndInABoundedMap) {
    // Two thousand identical squares share four chains.
    {
        std::vector<Polygon> polys(2000, GBBox(-7, -7, 9, 9));
        GBBuilt b(polys, nullptr, &gGBOpaque);
        // The two frame chains plus the two ascending chains from (-7, -7) to (9, 9), one along
        // each side of the square, however many copies are stacked.
        EXPECT_EQ(b.graph->GetMap()->chains->chainCount, 2 + 2);
        GBCheckStructure(*b.graph);
    }
    // A circle of ten thousand vertices.
    {
        Polygon circle;
        circle.contours.emplace_back();
        for (int i = 0; i < 10000; ++i) {
            const double t = 2 * 3.14159265358979 * i / 10000;
            // The radius of 4e8 stays within int32_t, and neighbouring vertices are about 250000
            // units apart, so none of them coincide after rounding to the grid.
            circle.contours.back().push_back({std::llround(400000000 * std::cos(t)), std::llround(400000000 * std::sin(t))});
        }
        const std::vector<Polygon> polys{circle};
        GBBuilt b(polys);
        GBCheckStructure(*b.graph);
        EXPECT_EQ(GBRegionCount(*b.graph), 2);
    }
    // Three hundred random segments (two-point contours) in a small square:
    // thousands of crossings rounded onto few grid points.
    {
        std::mt19937 rng(3);
        std::uniform_int_distribution<int> c(-40, 40);
        Polygon soup;
        // A two-point contour runs to its second point and back, so it encloses nothing and there
        // are no areas worth comparing. The structure of the result is what counts. Braced lists
        // are evaluated left to right, which keeps the draws in a fixed order.
        for (int i = 0; i < 300; ++i) soup.contours.push_back({{c(rng), c(rng)}, {c(rng), c(rng)}});
        const std::vector<Polygon> polys{soup};
        GBBuilt b(polys);
        GBCheckStructure(*b.graph);
    }
}

TEST(GMGraphBuild, TheFillWalkYieldsTheFillsInUse) {
    const std::vector<Polygon> polys{GBBox(0, 0, 10, 10), GBBox(5, 5, 15, 15)};
    GBBuilt b(polys);
    TGraph::TFillWalk walk(*b.graph);
    int n = 0;
    // Next returns false when the fills are used up, which ends the loop.
    for (TFill* f; walk.Next(f);) {
        EXPECT_GT(f->useCount, 0);
        ++n;
    }
    // The four fills are the empty one outside, the first box alone, the second alone, and both
    // together in the square from (5, 5) to (10, 10).
    EXPECT_EQ(n, 4);
}

// Snap rounding, checked from outside: the hot points are the grid points
// nearest (halves up) to every input vertex and every crossing of two
// input edges, found pair by pair in exact rationals.
mpq_class GBQ(long long v) { return mpq_class(mpz_class(std::to_string(v))); }

// Adds one half and takes the floor. The floor has to go towards minus infinity: -2.75 becomes
// -2.25 and then -3, where a division that truncates would give -2.
long long GBRoundHalfUp(const mpq_class& v) {
    mpq_class h = v + mpq_class(1, 2);
    mpz_class f;
    mpz_fdiv_q(f.get_mpz_t(), h.get_num_mpz_t(), h.get_den_mpz_t());
    return f.get_si();
}

std::set<std::pair<long long, long long>> GBHotPoints(const std::vector<Polygon>& polys) {
    struct E {
        IPt a, b;
    };
    std::vector<E> edges;
    std::set<std::pair<long long, long long>> hot;
    for (const Polygon& p : polys)
        for (const auto& c : p.contours)
            for (size_t i = 0; i < c.size(); ++i) {
                hot.insert({c[i].x, c[i].y});
                // The index wraps around, so the closing edge is included and a two-point contour
                // yields its edge in both directions.
                edges.push_back({c[i], c[(i + 1) % c.size()]});
            }
    for (size_t i = 0; i < edges.size(); ++i)
        for (size_t j = i + 1; j < edges.size(); ++j) {
            const E &e = edges[i], &f = edges[j];
            const long long rx = e.b.x - e.a.x, ry = e.b.y - e.a.y, sx = f.b.x - f.a.x, sy = f.b.y - f.a.y;
            const mpq_class den = GBQ(rx) * GBQ(sy) - GBQ(ry) * GBQ(sx);
            // Parallel edges, and edges of zero length, have no single crossing. If they overlap,
            // the overlap begins and ends at input vertices, which are hot already.
            if (den == 0) continue;
            const mpq_class qx = GBQ(f.a.x - e.a.x), qy = GBQ(f.a.y - e.a.y);
            // t runs along e and u along f. For the edges (0,0)-(5,2) and (5,0)-(0,2) den is 5 * 2
            // + 2 * 5 = 20 and both t and u are 10 / 20, so they cross at (2.5, 1), which rounds
            // to (3, 1).
            const mpq_class t = (qx * GBQ(sy) - qy * GBQ(sx)) / den, u = (qx * GBQ(ry) - qy * GBQ(rx)) / den;
            // Both ends are included, so an edge that merely touches another counts as crossing it
            // and makes the touching point hot.
            if (t < 0 || t > 1 || u < 0 || u > 1) continue;
            hot.insert({GBRoundHalfUp(GBQ(e.a.x) + t * GBQ(rx)), GBRoundHalfUp(GBQ(e.a.y) + t * GBQ(ry))});
        }
    return hot;
}

// Whether the segment a-b meets the half-open unit square centred on h:
// the points of the segment with h - 1/2 <= coordinate < h + 1/2.
bool GBMeetsCell(const ADT::TIntPoint& a, const ADT::TIntPoint& b, long long hx, long long hy) {
    mpq_class lo = 0, hi = 1;
    bool openLo = false, openHi = false;
    const long long p[2] = {a.x, a.y}, d[2] = {(long long)b.x - a.x, (long long)b.y - a.y}, h[2] = {hx, hy};
    for (int k = 0; k < 2; ++k) {
        const mpq_class c0 = GBQ(h[k]) - mpq_class(1, 2), c1 = GBQ(h[k]) + mpq_class(1, 2);
        // A coordinate that does not change cannot be divided by. It is either inside the
        // half-open range for the whole segment or rules the cell out.
        if (d[k] == 0) {
            if (GBQ(p[k]) < c0 || GBQ(p[k]) >= c1) return false;
            continue;
        }
        // c0 <= p + t d < c1.
        mpq_class t0 = (c0 - GBQ(p[k])) / GBQ(d[k]), t1 = (c1 - GBQ(p[k])) / GBQ(d[k]);
        bool open0 = false, open1 = true;
        // When the coordinate falls, the segment enters through the upper side, which is outside
        // the cell, and leaves through the lower one, which is inside. The open marks must change
        // places along with the values.
        if (d[k] < 0) {
            std::swap(t0, t1);
            std::swap(open0, open1);
        }
        // On a tie the end is open if either range leaves it out. Without the tie case, an open
        // end that arrives second would be lost.
        if (t0 > lo || (t0 == lo && open0)) {
            if (t0 > lo) openLo = open0;
            else openLo = openLo || open0;
            lo = t0;
        }
        if (t1 < hi || (t1 == hi && open1)) {
            if (t1 < hi) openHi = open1;
            else openHi = openHi || open1;
            hi = t1;
        }
    }
    // A range reduced to one value counts only if both ends are closed. For (0,0)-(1,1) and the
    // cell of (1, 0), x asks for t >= 1/2 and y for t < 1/2, so lo and hi are both 1/2 with the
    // upper end open: no meeting.
    return lo < hi || (lo == hi && !openLo && !openHi);
}

// Every vertex of the map is a hot point, and no edge of the map meets the
// cell of a hot point other than those of its own two ends.
void GBExpectSnapped(const TGraph& g, const std::vector<Polygon>& polys) {
    const auto hot = GBHotPoints(polys);
    const TIntMap* map = g.GetIntMap();
    ASSERT_NE(map, nullptr);
    for (const TCutChain* c = map->chains->firstChain; c; c = c->next) {
        if (c == map->frame1 || c == map->frame2) continue;
        std::vector<ADT::TIntPoint> v;
        for (int32_t k = c->FirstValidIndex(); k <= c->LastVertexIndex(); ++k) v.push_back(RoundToIntPoint(c->Vertex(k)));
        for (const ADT::TIntPoint& p : v) ASSERT_TRUE(hot.count({p.x, p.y})) << p.x << "," << p.y;
        for (size_t k = 0; k + 1 < v.size(); ++k) {
            const ADT::TIntPoint a = v[k], b = v[k + 1];
            for (const auto& h : hot) {
                if ((h.first == a.x && h.second == a.y) || (h.first == b.x && h.second == b.y)) continue;
                // A cheap test before the rational one. A cell reaches half a unit from its
                // centre, so a centre more than one unit outside the edge's box cannot be met and
                // nothing relevant is dropped.
                if (h.first < std::min(a.x, b.x) - 1 || h.first > std::max(a.x, b.x) + 1 ||
                    h.second < std::min(a.y, b.y) - 1 || h.second > std::max(a.y, b.y) + 1)
                    continue;
                ASSERT_FALSE(GBMeetsCell(a, b, h.first, h.second))
                    << "edge " << a.x << "," << a.y << " - " << b.x << "," << b.y << " passes " << h.first << ","
                    << h.second;
            }
        }
    }
}

// The map of the polygons (default options unless given): sound, within
// the area bound, snapped.
void GBExpectSnappedMap(const std::vector<Polygon>& polys, const TGraphOptions* options = nullptr) {
    GBBuilt b(polys, options);
    // The second stage replaces the rational map, so a finished default build has the rounded one
    // alone.
    ASSERT_NE(b.graph->GetIntMap(), nullptr);
    EXPECT_EQ(b.graph->GetRatMap(), nullptr);
    GBCheckStructure(*b.graph);
    GBExpectAreas(b, polys, false);
    GBExpectSnapped(*b.graph, polys);
}

TEST(GMGraphBuild, TheCellMeetingOracleTakesLowerSidesInAndUpperOnesOut) {
    // The oracle itself: a segment along the lower side of a cell is in it,
    // one along the upper side is not; a corner belongs to one cell.
    EXPECT_TRUE(GBMeetsCell({-3, 0}, {3, 0}, 0, 0));
    EXPECT_TRUE(GBMeetsCell({-3, 1}, {3, 1}, 0, 1));
    EXPECT_FALSE(GBMeetsCell({-3, 1}, {3, 1}, 0, 0));
    EXPECT_FALSE(GBMeetsCell({-3, 1}, {3, 1}, 5, 1));
    EXPECT_FALSE(GBMeetsCell({0, 0}, {1, 1}, 1, 0));
    EXPECT_FALSE(GBMeetsCell({0, 0}, {1, 1}, 0, 1));
    // At height t the segment is at x = 2t. It lies in the cell of (1, 0) for t from 1/4 up to 1/2
    // and in the cell of (1, 1) from 1/2 up to 3/4, so it meets both, one straight after the
    // other.
    EXPECT_TRUE(GBMeetsCell({0, 0}, {2, 1}, 1, 0));
    EXPECT_TRUE(GBMeetsCell({0, 0}, {2, 1}, 1, 1));
    EXPECT_EQ(GBRoundHalfUp(mpq_class(-5, 2)), -2);
    EXPECT_EQ(GBRoundHalfUp(mpq_class(5, 2)), 3);
}

TEST(GMGraphBuild, TheDefaultMapIsSnappedThroughEveryHotPoint) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed * 7919);
        // Small scales, where rounding moves edges by a good share of
        // their length, and crossings off the grid.
        const long long scale = seed % 4 == 0 ? 12 : (seed % 4 == 1 ? 40 : (seed % 4 == 2 ? 150 : 1000));
        std::vector<Polygon> polys;
        const int count = 1 + int(seed % 4);
        for (int i = 0; i < count; ++i) polys.push_back(GBRandomPolygon(rng, scale, seed % 5 == 0));
        if (seed % 6 == 0) {
            // A star through one point and a collinear overlap.
            Polygon star;
            // The contour returns to (0, 0) in the middle, so four of its edges meet there, and
            // the box added next has its lower side running through the same point.
            star.contours.push_back({{0, 0}, {scale / 2, 3}, {scale / 3, scale / 2}, {0, 0}, {-scale / 2, scale / 3},
                                     {-scale / 3, -scale / 2}});
            polys.push_back(star);
            polys.push_back(GBBox(-scale / 4, 0, scale / 4, scale / 5));
        }
        SCOPED_TRACE(seed);
        GBExpectSnappedMap(polys);
        // An ASSERT inside the helpers returns from the helper alone. This check ends the loop at
        // the first failing seed, whose number is in the trace.
        if (HasFailure()) break;
    }
}

TEST(GMGraphBuild, SnappedSegmentSoupsAndThinWedges) {
    // Thin triangles (segments there and back, a little apart) crossing in
    // a small square: every crossing is a hot point a few units from the
    // others.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> coord(-30, 30), off(0, 1);
        std::vector<Polygon> polys;
        for (int i = 0; i < 12; ++i) {
            Polygon p;
            p.rule = 11;
            const IPt a{coord(rng), coord(rng)}, b{coord(rng), coord(rng)};
            // The third vertex is one up from b and at most one to the right, so the two long
            // edges start together at a and end about a unit apart. After snapping they often fall
            // onto the same grid points.
            p.contours.push_back({a, b, {b.x + off(rng), b.y + 1}});
            polys.push_back(p);
        }
        SCOPED_TRACE(seed);
        GBExpectSnappedMap(polys);
        if (HasFailure()) break;
    }
}

TEST(GMGraphBuild, KeepingCoincidentChainsApartStillSnaps) {
    std::mt19937 rng(4242);
    std::vector<Polygon> polys;
    for (int i = 0; i < 4; ++i) polys.push_back(GBRandomPolygon(rng, 60, false));
    TGraphOptions apart;
    // Leaving out the chain merge affects chains that coincide and not the rounding, so the
    // snapped map must still pass the same checks.
    apart.noChainMerge = 1;
    GBExpectSnappedMap(polys, &apart);
}

// Counts what the builds tell their observer; each meeting is followed by
// exactly one point.
class GBObserver : public TGraphObserver {
public:
    void SweepBegins() override {
        EXPECT_EQ(open, 0);
        ++open;
        ++begins;
    }
    void SweepEnds() override {
        EXPECT_EQ(open, 1);
        --open;
        ++ends;
    }
    // pending is set here and cleared by the point that follows, so two meetings in a row or a
    // point without a meeting fail at once.
    void Meeting(int32_t kind) override {
        EXPECT_EQ(kind, 1);
        EXPECT_FALSE(pending);
        pending = true;
        ++meetings;
    }
    void ExactPoint(const ADT::TRatPoint&) override {
        EXPECT_TRUE(pending);
        pending = false;
        ++exact;
        // begins has already been raised for the running sweep, hence the minus one. A point
        // reported before the first sweep would index in front of the array.
        exactPerSweep[begins - 1]++;
    }
    void InputPoint(const ADT::TIntPoint&) override {
        EXPECT_TRUE(pending);
        pending = false;
        ++input;
    }
    int open = 0, begins = 0, ends = 0, meetings = 0, exact = 0, input = 0;
    int exactPerSweep[2] = {0, 0};
    bool pending = false;
};

TEST(GMGraphBuild, TheObserverIsToldOfSweepsAndMeetingPoints) {
    // A box and a triangle crossing off the grid, and a shared corner.
    Polygon tri;
    tri.contours.push_back({{3, -1}, {8, 12}, {-2, 7}});
    const std::vector<Polygon> polys{GBBox(0, 0, 10, 10), tri, GBBox(10, 10, 20, 20)};
    {
        GBObserver seen;
        TGraphOptions o;
        o.observer = &seen;
        o.secondStage = 0;
        GBBuilt b(polys, &o);
        EXPECT_EQ(seen.begins, 1);
        EXPECT_EQ(seen.ends, 1);
        // The triangle's edge from (3, -1) to (8, 12) crosses y = 0 at x = 3 + 5/13, which no
        // integer point can describe.
        EXPECT_GT(seen.exact, 0);
        // The corner (10, 10) belongs to both boxes, so that meeting is reported with an input
        // point.
        EXPECT_GT(seen.input, 0);
        EXPECT_EQ(seen.meetings, seen.exact + seen.input);
    }
    {
        // Snapped input meets only at grid points.
        GBObserver seen;
        TGraphOptions o;
        o.observer = &seen;
        GBBuilt b(polys, &o);
        EXPECT_EQ(seen.begins, 2);
        EXPECT_EQ(seen.ends, 2);
        EXPECT_GT(seen.exactPerSweep[0], 0);
        EXPECT_EQ(seen.exactPerSweep[1], 0);
        EXPECT_EQ(seen.meetings, seen.exact + seen.input);
    }
    {
        GBBuilt b(polys);
        EXPECT_NE(b.graph->GetIntMap(), nullptr);
    }
}

// Twice the area of each element's part of the map: the regions whose
// fill lists it.
std::vector<double> GBElementAreas(const GBBuilt& b) {
    std::vector<double> out(b.elements.size(), 0);
    for (const auto& kv : gmtest::MapAreas(*b.graph, b.elements))
        for (int i : kv.first)
            if (i >= 0) out[size_t(i)] += double(kv.second.area2);
    return out;
}

// Meant for rules 10 to 13. Other numbers end up in the default case and would be treated as
// negative winding.
ClipperLib::PolyFillType GBClipperRule(int rule) {
    switch (rule) {
        case 10: return ClipperLib::pftEvenOdd;
        case 11: return ClipperLib::pftNonZero;
        case 12: return ClipperLib::pftPositive;
        default: return ClipperLib::pftNegative;
    }
}

// Twice the area Clipper's union of the polygon under its rule covers.
double GBClipperArea2(const Polygon& p) {
    ClipperLib::Paths in, out;
    for (const auto& c : p.contours) {
        ClipperLib::Path path;
        for (const IPt& q : c) path.push_back(ClipperLib::IntPoint(q.x, q.y));
        in.push_back(path);
    }
    ClipperLib::Clipper clip;
    clip.AddPaths(in, ClipperLib::ptSubject, true);
    // The subject paths are the only input, so the union resolves the polygon's own overlaps under
    // the rule given for subjects. The clip rule has no paths to act on.
    clip.Execute(ClipperLib::ctUnion, out, GBClipperRule(p.rule), GBClipperRule(p.rule));
    double area = 0;
    // Clipper returns holes wound opposite to outer paths, so their signed areas subtract in the
    // sum.
    for (const auto& path : out) area += ClipperLib::Area(path);
    return 2 * area;
}

double GBPerimeter(const Polygon& p) {
    double l = 0;
    for (const auto& c : p.contours)
        for (size_t i = 0; i < c.size(); ++i)
            l += std::hypot(double(c[(i + 1) % c.size()].x - c[i].x), double(c[(i + 1) % c.size()].y - c[i].y));
    return l;
}

TEST(GMGraphBuild, ElementAreasPerRuleAgreeWithClipperUnions) {
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        std::mt19937 rng(seed * 31);
        const long long scale = seed % 2 ? 1000 : 100000;
        std::vector<Polygon> polys;
        for (int i = 0; i < 4; ++i) {
            polys.push_back(GBRandomPolygon(rng, scale, false));
            // The drawn rule is replaced, so that the four polygons of a seed have the four rules
            // between them and the assignment shifts with the seed.
            polys.back().rule = 10 + int((seed + uint32_t(i)) % 4);
        }
        SCOPED_TRACE(seed);
        // Mode 0 checks the exact map and mode 1 the rounded default one, against the same Clipper
        // areas.
        for (int mode = 0; mode < 2; ++mode) {
            TGraphOptions exact;
            exact.secondStage = 0;
            exact.noChainMerge = 1;
            GBBuilt b(polys, mode ? nullptr : &exact);
            const std::vector<double> got = mode ? GBElementAreas(b) : std::vector<double>();
            std::vector<double> exactAreas(polys.size(), 0);
            if (!mode)
                for (const auto& kv : gmtest::ExactMapAreas(*b.graph, b.elements))
                    for (int i : kv.first)
                        if (i >= 0) exactAreas[size_t(i)] += kv.second.get_d();
            for (size_t i = 0; i < polys.size(); ++i) {
                const double want = GBClipperArea2(polys[i]);
                const double have = mode ? got[i] : exactAreas[i];
                // Clipper rounds its own crossings onto the grid.
                const double bound = 2 * GBPerimeter(polys[i]) + 4;
                EXPECT_LE(std::fabs(have - want), bound) << "element " << i << " rule " << polys[i].rule << " mode " << mode;
            }
        }
    }
}

// Counts a build's progress steps.
class GBProgress : public TProgress {
public:
    void Begin(int32_t total) override {
        ++begins;
        this->total = total;
    }
    void Step() override {
        EXPECT_EQ(ends, 0);
        ++steps;
        // secondTotal comes from the base class. The first step that finds it set is taken as the
        // second stage's first one, so the steps before it are steps - 1.
        if (secondTotal > 0 && !atSecondStage) {
            atSecondStage = true;
            stepsBeforeSecond = steps - 1;
        }
    }
    void End() override { ++ends; }
    int begins = 0, ends = 0, steps = 0, total = 0, stepsBeforeSecond = -1;
    bool atSecondStage = false;
};

TEST(GMGraphBuild, ProgressSpreadsAThousandStepsOverBothSweeps) {
    std::mt19937 rng(77);
    std::vector<Polygon> polys;
    for (int i = 0; i < 30; ++i) polys.push_back(GBRandomPolygon(rng, 1000, false));
    for (int secondStage = 0; secondStage < 2; ++secondStage) {
        GBProgress progress;
        TGraphOptions o;
        o.progress = &progress;
        o.secondStage = secondStage;
        GBBuilt b(polys, &o);
        EXPECT_EQ(progress.begins, 1);
        EXPECT_EQ(progress.ends, 1);
        EXPECT_EQ(progress.total, 1000);
        // The total is the same with one sweep as with two, so a caller can size its display from
        // Begin alone.
        EXPECT_EQ(progress.steps, 1000);
        if (secondStage) {
            // The first sweep's chain ends give half of the steps.
            EXPECT_TRUE(progress.atSecondStage);
            // The first sweep may fall up to ten steps short of its half, which the second one
            // makes up, but it must not run past it.
            EXPECT_GE(progress.stepsBeforeSecond, 490);
            EXPECT_LE(progress.stepsBeforeSecond, 500);
        }
    }
}

TEST(GMGraphBuild, HotPointsRoundHalvesUp) {
    // Two bow ties crossing themselves at x = 2.5 and x = -2.5: their
    // crossings snap to 3 and -2.
    Polygon right, left;
    right.contours.push_back({{0, 0}, {5, 2}, {5, 0}, {0, 2}});
    left.contours.push_back({{-5, 0}, {0, 2}, {0, 0}, {-5, 2}});
    const std::vector<Polygon> polys{right, left};
    GBBuilt b(polys);
    GBCheckStructure(*b.graph);
    GBExpectSnapped(*b.graph, polys);
    std::set<std::pair<int32_t, int32_t>> vertices;
    const TIntMap* map = b.graph->GetIntMap();
    for (const TCutChain* c = map->chains->firstChain; c; c = c->next)
        if (c != map->frame1 && c != map->frame2)
            for (int32_t k = c->FirstValidIndex(); k <= c->LastVertexIndex(); ++k) {
                const ADT::TIntPoint p = RoundToIntPoint(c->Vertex(k));
                vertices.insert({p.x, p.y});
            }
    // The two ties together single out rounding up. Halves to even would give 2 and -2, halves
    // away from zero 3 and -3. Only rounding up gives 3 and -2.
    EXPECT_TRUE(vertices.count({3, 1}));
    EXPECT_TRUE(vertices.count({-2, 1}));
    EXPECT_FALSE(vertices.count({2, 1}));
    EXPECT_FALSE(vertices.count({-3, 1}));
}

}  // namespace
