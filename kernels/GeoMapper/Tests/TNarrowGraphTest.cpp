// Narrow regions treated inside the map build: with the default options
// and a positive width the snapped map shows the fills of the treated
// exact map (slivers between neighbours absorbed), its area per fill is
// within the snapping bound of the treated exact map's, its structure
// holds, and widths that turn the treatment off leave the map as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <tuple>

#include "GMNarrowSupport.h"

namespace {

using namespace GeoMapper;
using gmtest::Box;
using gmtest::IPt;
using gmtest::NarrowMap;
using gmtest::Outline;
using gmtest::Polygon;

// A stack of transparent elements built into a map with the options.
struct NGBuilt : NarrowMap {
    NGBuilt(const std::vector<Polygon>& polys, const TGraphOptions& options) : NarrowMap(polys, &options) {}
};

TGraphOptions NGOptions(double w, int32_t mode) {
    TGraphOptions o;
    o.neckWidth = w;
    o.neckMode = mode;
    return o;
}

// The bounded regions per covering set.
std::map<std::set<int>, int> NGRegionCounts(const NarrowMap& m) {
    std::map<std::set<int>, int> out;
    const TGraph& g = *m.graph;
    for (const TContourNode* n : gmtest::NodesOf(g.UnboundedRegion()))
        if (n != g.UnboundedRegion() && IsRegion(*n)) ++out[m.Cover(n->fill)];
    return out;
}

// Every chain of the integer map ascends and has different fills on its
// two closed sides; every link, ring and node agrees.
void NGExpectSound(const TGraph& g) {
    const TIntMap* map = g.GetIntMap();
    ASSERT_NE(map, nullptr);
    gmtest::ExpectConsistent(*map);
    for (const TCutChain* c = map->chains->firstChain; c; c = c->next) {
        for (int32_t k = c->FirstValidIndex(); k < c->LastVertexIndex(); ++k)
            ASSERT_LT(CompareYX(c->Vertex(k), c->Vertex(k + 1)), 0) << "chain " << c->serial;
        if (c == map->frame1 || c == map->frame2) continue;
        ASSERT_TRUE(c->side[0].flags & TChainSide::kContourValid);
        ASSERT_TRUE(c->side[1].flags & TChainSide::kContourValid);
        EXPECT_TRUE(IsClosed(*c->side[0].contour));
        EXPECT_TRUE(IsClosed(*c->side[1].contour));
        EXPECT_NE(RegionFill(*c->side[0].contour), RegionFill(*c->side[1].contour)) << "chain " << c->serial;
    }
}

// The snapped map against the treated exact map: the same regions per
// covering set, and per set twice the area within twice the boundary
// length (plus 4) of the exact one.
void NGExpectLikeExact(const NarrowMap& snapped, const NarrowMap& exact, const std::string& what) {
    EXPECT_EQ(NGRegionCounts(snapped), NGRegionCounts(exact)) << what;
    const auto want = gmtest::ExactMapAreas(*exact.graph, exact.elements);
    const auto got = gmtest::MapAreas(*snapped.graph, snapped.elements);
    for (const auto& kv : want) {
        auto it = got.find(kv.first);
        ASSERT_TRUE(it != got.end()) << what;
        const double bound = 2 * it->second.length + 4;
        EXPECT_LE(std::fabs(mpq_class(mpq_class(mpz_class(std::to_string(it->second.area2))) - kv.second).get_d()),
                  bound)
            << what;
    }
    for (const auto& kv : got)
        if (!kv.first.empty() && !want.count(kv.first)) {
            EXPECT_LE(std::fabs(double(kv.second.area2)), 2 * kv.second.length + 4) << what;
        }
}

// The whole map, chain by chain: points and the covering sets of both
// sides.
using NGChainSig = std::tuple<std::vector<std::pair<long long, long long>>, std::set<int>, std::set<int>>;
std::vector<NGChainSig> NGSignature(const NGBuilt& b) {
    std::vector<NGChainSig> out;
    for (const TCutChain* c = b.graph->GetMap()->chains->firstChain; c; c = c->next) {
        std::vector<std::pair<long long, long long>> points;
        for (int32_t k = c->FirstValidIndex(); k <= c->LastVertexIndex(); ++k) {
            const TPointRef p = c->Vertex(k);
            points.emplace_back(RoundX(p), RoundY(p));
        }
        const TFill* f0 = (c->side[0].flags & TChainSide::kContourValid) ? RegionFill(*c->side[0].contour) : nullptr;
        const TFill* f1 = (c->side[1].flags & TChainSide::kContourValid) ? RegionFill(*c->side[1].contour) : nullptr;
        out.emplace_back(points, b.Cover(f0), b.Cover(f1));
    }
    return out;
}

// Pieces of one fill left side by side by a treatment become one region,
// as the build merges them at its end.
void NGMergeEqualFills(NarrowMap& m) {
    for (int pass = 0; pass < 2; ++pass) MergeEqualFillRegions(m.map->nodes, *m.map->chains);
}

// The seeded fixtures of the exact-map treatment, sized so that only the
// sliver is narrow (the build treats every region): a gap between four
// elements, a narrow ring between nested ones, two squares joined by a
// long neck; the sliver's covering set.
struct NGFixture {
    std::vector<Polygon> polys;
    std::set<int> cover;
    double w = 0;
    int mode = 0;
};

NGFixture NGMake(std::mt19937_64& rng, int iter) {
    auto r = [&](long long lo, long long hi) { return lo + (long long)(rng() % uint64_t(hi - lo + 1)); };
    const long long kFar = (1LL << 29) - 2;
    const long long unit = iter % 4 == 0 ? 1 : (iter % 4 == 1 ? 13 : (iter % 4 == 2 ? 1000 : 1 << 20));
    const long long ox = r(-kFar / 2, kFar / 4), oy = r(-kFar / 2, kFar / 4);
    const long long g = r(1, 3) * unit, len = r(20, 40) * unit, side = r(8, 12) * unit;
    const bool flip = (iter / 3) % 2 == 1;
    auto box = [&](long long x0, long long y0, long long x1, long long y1) {
        return flip ? Box(oy + y0, ox + x0, oy + y1, ox + x1) : Box(ox + x0, oy + y0, ox + x1, oy + y1);
    };
    NGFixture f;
    const int kind = iter % 3;
    if (kind == 0) {
        f.polys = {box(0, 0, side, len), box(side + g, 0, 2 * side + g, len), box(0, len, 2 * side + g, len + side),
                   box(0, -side, 2 * side + g, 0)};
    } else if (kind == 1) {
        f.polys = {box(0, 0, len + 2 * side, len + 2 * side), box(side, side, len + side, len + side),
                   box(side + g, side + g, len + side - g, len + side - g)};
        f.cover = {0, 1};
    } else {
        const long long a = side, c = g, d = r(8, 12) * unit;
        std::vector<IPt> local = {{side, side},         {side + a, side},         {side + a, side + c},
                                  {side + a + d, side + c}, {side + a + d, side},     {side + 2 * a + d, side},
                                  {side + 2 * a + d, side + a + 2 * c}, {side + a + d, side + a + 2 * c},
                                  {side + a + d, side + 2 * c}, {side + a, side + 2 * c}, {side + a, side + a + 2 * c},
                                  {side, side + a + 2 * c}};
        for (IPt& p : local) p = flip ? IPt{oy + p.y, ox + p.x} : IPt{ox + p.x, oy + p.y};
        f.polys = {box(0, 0, 2 * side + 2 * a + d, 2 * side + a + 2 * c), Outline(local)};
        f.cover = {0, 1};
    }
    f.mode = int(r(0, 2));
    f.w = double(g) * (1.1 + double(r(0, 10)) / 10);
    return f;
}

TEST(GMNarrowGraph, TheSnappedMapShowsTheFillsOfTheTreatedExactMap) {
    std::mt19937_64 rng(2702690);
    int absorbed = 0, kept = 0;
    for (int iter = 0; iter < 240; ++iter) {
        const NGFixture f = NGMake(rng, iter);
        const std::string what = "fixture " + std::to_string(iter);
        // The exact map treated region by region, as the treatment's own
        // checks do it: only the sliver is narrow.
        NarrowMap m(f.polys);
        std::map<std::set<int>, int> before;
        for (TContourNode* n : m.Regions()) ++before[m.Cover(n->fill)];
        TContourNode* sliver = nullptr;
        for (TContourNode* n : m.Regions())
            if (m.Cover(n->fill) == f.cover) sliver = n;
        ASSERT_NE(sliver, nullptr) << what;
        m.map->TreatNarrowRegion(sliver, NGOptions(f.w, f.mode));
        NGMergeEqualFills(m);
        gmtest::ExpectConsistent(*m.map);
        std::map<std::set<int>, int> after;
        for (TContourNode* n : m.Regions()) ++after[m.Cover(n->fill)];
        (after[f.cover] < before[f.cover] ? absorbed : kept)++;

        // The default build with the width, snapped.
        NGBuilt snapped(f.polys, NGOptions(f.w, f.mode));
        NGExpectSound(*snapped.graph);
        NGExpectLikeExact(snapped, m, what);

        // The exact map kept by a one-sweep build is that treated map.
        TGraphOptions keep = NGOptions(f.w, f.mode);
        keep.secondStage = 0;
        keep.noChainMerge = 1;
        NGBuilt exact(f.polys, keep);
        EXPECT_EQ(NGRegionCounts(exact), NGRegionCounts(m)) << what;
        EXPECT_EQ(gmtest::ExactMapAreas(*exact.graph, exact.elements), gmtest::ExactMapAreas(*m.graph, m.elements))
            << what;
        gmtest::ExpectConsistent(*exact.graph->GetMap());
    }
    EXPECT_GT(absorbed, 80);
    EXPECT_GT(kept, 10);
}

TEST(GMNarrowGraph, ASmallSquareTakesItsNeighboursFillInTheSnappedMap) {
    // The 2 x 2 square between four neighbours goes to the first-walked
    // one, inside a wide element to that element; the one of an L round two
    // of its sides goes to the L. Narrow neighbours are treated too, as the
    // exact map kept by a one-sweep build shows.
    const std::vector<Polygon> four{Box(0, 0, 2, 2), Box(-9, 0, 0, 2), Box(2, 0, 11, 2), Box(0, -9, 2, 0),
                                    Box(0, 2, 2, 11)};
    const std::vector<Polygon> wide{Box(0, 0, 2, 2), Box(-9, -9, 11, 11)};
    const std::vector<Polygon> ell{Box(0, 0, 2, 2), Outline({{2, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 2}, {2, 2}}),
                                   Box(-3, 0, 0, 2), Box(0, -3, 2, 0)};
    int k = 0;
    for (const std::vector<Polygon>* polys : {&four, &wide, &ell}) {
        const TGraphOptions o = NGOptions(3, k == 2 ? 0 : 2);
        const std::string what = "fixture " + std::to_string(k);
        NGBuilt snapped(*polys, o);
        NGExpectSound(*snapped.graph);
        TGraphOptions keep = o;
        keep.secondStage = 0;
        keep.noChainMerge = 1;
        NGBuilt exact(*polys, keep);
        gmtest::ExpectConsistent(*exact.graph->GetMap());
        NGExpectLikeExact(snapped, exact, what);
        const auto counts = NGRegionCounts(snapped);
        EXPECT_EQ(counts.count({0}) + counts.count({0, 1}), 0u) << what;
        if (k == 1) {
            // Only the square is narrow: the map is the treatment's own.
            NarrowMap m(*polys);
            TContourNode* r = m.Region({0, 1});
            ASSERT_NE(r, nullptr);
            m.map->TreatNarrowRegion(r, o);
            NGMergeEqualFills(m);
            NGExpectLikeExact(snapped, m, what);
            EXPECT_EQ(gmtest::ExactMapAreas(*exact.graph, exact.elements), gmtest::ExactMapAreas(*m.graph, m.elements));
        }
        if (k == 2) {
            EXPECT_EQ(counts.at({1}), 1) << what;
        }
        ++k;
    }
}

TEST(GMNarrowGraph, WidthsThatTurnTheTreatmentOffLeaveTheMapAsItWas) {
    std::mt19937_64 rng(2702691);
    for (int iter = 0; iter < 30; ++iter) {
        const NGFixture f = NGMake(rng, iter);
        TGraphOptions none;
        NGBuilt plain(f.polys, none);
        const auto want = NGSignature(plain);
        for (double w : {0.0, -1.0, -std::numeric_limits<double>::infinity(), std::nan("")}) {
            NGBuilt b(f.polys, NGOptions(w, f.mode));
            EXPECT_EQ(NGSignature(b), want) << iter << " width " << w;
        }
        // The sliver stays when nothing treats it.
        EXPECT_GE(NGRegionCounts(plain)[f.cover], 1);
    }
}

TEST(GMNarrowGraph, HugeWidthsAreClampedAndEndInASoundMap) {
    std::mt19937_64 rng(2702692);
    for (int iter = 0; iter < 12; ++iter) {
        const NGFixture f = NGMake(rng, iter);
        for (double w : {1e308, std::numeric_limits<double>::infinity(), 4294967296.0}) {
            for (int mode = 0; mode < 3; ++mode) {
                NGBuilt snapped(f.polys, NGOptions(w, mode));
                NGExpectSound(*snapped.graph);
                TGraphOptions keep = NGOptions(w, mode);
                keep.secondStage = 0;
                keep.noChainMerge = 1;
                NGBuilt exact(f.polys, keep);
                gmtest::ExpectConsistent(*exact.graph->GetMap());
                NGExpectLikeExact(snapped, exact,
                                  std::to_string(iter) + " width " + std::to_string(w));
            }
        }
    }
}

TEST(GMNarrowGraph, ACombOfNarrowTeethEndsInASoundSnappedMap) {
    const int teeth = 200;
    const Polygon comb = gmtest::Comb(teeth);
    const std::vector<Polygon> polys{Box(-20, -20, 4 * teeth + 20, 50), comb};
    for (int mode = 0; mode <= 2; ++mode) {
        NGBuilt snapped(polys, NGOptions(3, mode));
        NGExpectSound(*snapped.graph);
        TGraphOptions keep = NGOptions(3, mode);
        keep.secondStage = 0;
        keep.noChainMerge = 1;
        NGBuilt exact(polys, keep);
        NGExpectLikeExact(snapped, exact, "mode " + std::to_string(mode));
        // The teeth go to the element around, but in the whole-sliver mode,
        // where the comb's back is a thick piece: there the teeth cut off
        // keep the comb's fill and join its back again.
        EXPECT_EQ(NGRegionCounts(snapped).at({0, 1}), 1) << mode;
        const mpq_class back = 2 * 10 * 4 * teeth - 10, whole = back + 2 * 2 * 20 * teeth;
        EXPECT_TRUE(gmtest::ExactMapAreas(*exact.graph, exact.elements).at({0, 1}) == (mode == 1 ? whole : back))
            << mode;
    }
}

// Counts the steps of a build.
struct NGProgress : TProgress {
    void Begin(int32_t total) override { totalSteps = total; }
    void Step() override { ++steps; }
    void End() override { ++ends; }
    int32_t totalSteps = 0, steps = 0, ends = 0;
};

TEST(GMNarrowGraph, ATreatedBuildStillSpreadsAThousandSteps) {
    std::mt19937_64 rng(2702693);
    for (int iter = 0; iter < 6; ++iter) {
        const NGFixture f = NGMake(rng, iter);
        NGProgress progress;
        TGraphOptions o = NGOptions(f.w, f.mode);
        o.progress = &progress;
        NGBuilt b(f.polys, o);
        EXPECT_EQ(progress.totalSteps, 1000);
        EXPECT_EQ(progress.steps, 1000);
        EXPECT_EQ(progress.ends, 1);
    }
}

}  // namespace
