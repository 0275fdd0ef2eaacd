// Seeded narrow-region treatments: gaps between four neighbours, narrow
// rings between nested elements and necks of a single outline, at scales
// from single units to the frame's edge, in every mode; after each the
// bounded area is unchanged exactly, every link, ring and node agrees, the
// sliver's place shows its own fill or a neighbour's, and no small region
// with an enclosing neighbour is left. Then the hostile sizes: a strip of
// 10^5 vertices and a comb of 10^3 narrow teeth.
#include <gtest/gtest.h>

#include <random>

#include "GMNarrowSupport.h"
#include "TPointMeasure.h"

namespace {

using namespace GeoMapper;
using gmtest::Box;
using gmtest::IPt;
using gmtest::NarrowMap;
using gmtest::Outline;
using gmtest::Polygon;

TContourNode* NSRegionAt(const NarrowMap& m, const ADT::TRatPoint& p) {
    TPointRef ref;
    ref.exact = &p;
    for (TContourNode* n : m.Regions()) {
        if (PointInContour(*n, ref) != 1) continue;
        bool inHole = false;
        for (const TContourNode* h = n->firstChild; h; h = h->nextSibling) inHole |= PointInContour(*h, ref) != -1;
        if (!inHole) return n;
    }
    return nullptr;
}

std::set<TFill*> NSNeighbourFills(TContourNode* r) {
    std::set<TFill*> out;
    TGraph::TBoundaryWalker walker(r, false);
    TCutChain* c;
    int32_t s;
    while (walker.Next(c, s)) out.insert(NeighbourFill(*c, s));
    return out;
}

TEST(TNarrowRegionSeeded, SliversRingsAndNecksKeepAreaStructureAndFills) {
    std::mt19937_64 rng(2692120);
    const long long kFar = (1LL << 29) - 2;
    int absorbed = 0, kept = 0;
    for (int iter = 0; iter < 1000; ++iter) {
        auto r = [&](long long lo, long long hi) { return lo + (long long)(rng() % uint64_t(hi - lo + 1)); };
        const long long unit = iter % 4 == 0 ? 1 : (iter % 4 == 1 ? 13 : (iter % 4 == 2 ? 1000 : 1 << 20));
        const long long ox = r(-kFar / 2, kFar / 4), oy = r(-kFar / 2, kFar / 4);
        const long long g = r(1, 3) * unit, len = r(8, 40) * unit, side = r(4, 12) * unit;
        std::vector<Polygon> polys;
        std::set<int> cover;
        ADT::TRatPoint sample;
        const int kind = iter % 3;
        const bool flip = (iter / 3) % 2 == 1;
        auto box = [&](long long x0, long long y0, long long x1, long long y1) {
            return flip ? Box(oy + y0, ox + x0, oy + y1, ox + x1) : Box(ox + x0, oy + y0, ox + x1, oy + y1);
        };
        auto at = [&](long long twiceX, long long twiceY) {
            const long long x = flip ? 2 * oy + twiceY : 2 * ox + twiceX, y = flip ? 2 * ox + twiceX : 2 * oy + twiceY;
            return ADT::TRatPoint(ADT::TBigInt(int32_t(x >> 1)) + ADT::TBigInt(int32_t(x >> 1)) + ADT::TBigInt(int32_t(x & 1)),
                                  ADT::TBigInt(int32_t(y >> 1)) + ADT::TBigInt(int32_t(y >> 1)) + ADT::TBigInt(int32_t(y & 1)),
                                  ADT::TBigInt(2));
        };
        if (kind == 0) {
            // An uncovered gap between a left, a right, a top and a bottom
            // element.
            polys = {box(0, 0, side, len), box(side + g, 0, 2 * side + g, len), box(0, len, 2 * side + g, len + side),
                     box(0, -side, 2 * side + g, 0)};
            sample = at(2 * side + g, len);
        } else if (kind == 1) {
            // A narrow ring between nested elements inside a third.
            polys = {box(0, 0, len + 2 * side, len + 2 * side), box(side, side, len + side, len + side),
                     box(side + g, side + g, len + side - g, len + side - g)};
            cover = {0, 1};
            sample = at(len + 2 * side, 2 * side + g);
        } else {
            // Two squares joined by a neck, inside a larger element.
            const long long a = side, c = g, d = r(2, 6) * unit;
            std::vector<IPt> local = {{side, side}, {side + a, side}, {side + a, side + c}, {side + a + d, side + c},
                                      {side + a + d, side}, {side + 2 * a + d, side}, {side + 2 * a + d, side + a + 2 * c},
                                      {side + a + d, side + a + 2 * c}, {side + a + d, side + 2 * c}, {side + a, side + 2 * c},
                                      {side + a, side + a + 2 * c}, {side, side + a + 2 * c}};
            for (IPt& p : local) p = flip ? IPt{oy + p.y, ox + p.x} : IPt{ox + p.x, oy + p.y};
            polys = {box(0, 0, 2 * side + 2 * a + d, 2 * side + a + 2 * c), Outline(local)};
            cover = {0, 1};
            sample = at(2 * side + 2 * a + d, 2 * side + 3 * c);
        }
        NarrowMap m(polys);
        TContourNode* sliver = m.Region(cover);
        ASSERT_NE(sliver, nullptr) << iter;
        TFill* own = sliver->fill;
        std::set<TFill*> fills = NSNeighbourFills(sliver);
        fills.insert(own);
        ASSERT_EQ(NSRegionAt(m, sample), sliver) << iter;
        const mpq_class total = gmtest::BoundedArea2(*m.map);
        const int mode = int(r(0, 2));
        const double w = double(g) * (1.1 + double(r(0, 10)) / 10);
        const TGraphOptions o = [&] {
            TGraphOptions t;
            t.neckWidth = w;
            t.neckMode = mode;
            return t;
        }();
        TRemovedChains removed;
        TContourNode* treated = sliver;
        m.map->TreatNarrowRegion(treated, o, iter % 2 ? &removed : nullptr);
        for (int32_t i = 0; i < removed.Count(); ++i) {
            EXPECT_EQ(removed[i]->side[0].flags & TChainSide::kContourValid, 0);
            m.map->chains->Destroy(removed[i]);
        }
        gmtest::ExpectConsistent(*m.map);
        ASSERT_TRUE(gmtest::BoundedArea2(*m.map) == total) << iter;
        TContourNode* now = NSRegionAt(m, sample);
        ASSERT_NE(now, nullptr) << iter;
        EXPECT_TRUE(fills.count(now->fill)) << iter << ": a fill from nowhere";
        if (now->fill != own)
            ++absorbed;
        else
            ++kept;
        if (mode != 1 && now->fill == own && double(gmtest::RegionArea2(*m.map, now).get_d()) / 2 <= w * w) {
            TFill* e = FindEnclosingFill(now, w);
            EXPECT_TRUE(!e || e == now->fill) << iter << ": a small region left beside its enclosing fill";
        }
    }
    EXPECT_GT(absorbed, 400);
    EXPECT_GT(kept, 20);
}

TEST(TNarrowRegionSeeded, AStripOfAHundredThousandVertices) {
    const int n = 50000;
    Polygon strip;
    strip.contours.emplace_back();
    for (int i = 0; i <= n; ++i) strip.contours[0].push_back({1, i});
    for (int i = n; i >= 0; --i) strip.contours[0].push_back({0, i});
    for (int mode = 1; mode <= 2; ++mode) {
        NarrowMap m({strip, Box(-10, 0, 0, n), Box(1, 0, 11, n)});
        TContourNode* r = m.Region({0});
        ASSERT_NE(r, nullptr);
        const mpq_class total = gmtest::BoundedArea2(*m.map);
        TGraphOptions o;
        o.neckWidth = 3;
        o.neckMode = mode;
        m.map->TreatNarrowRegion(r, o);
        EXPECT_EQ(m.Region({0}), nullptr) << "the strip is given away whole in mode " << mode;
        EXPECT_TRUE(gmtest::BoundedArea2(*m.map) == total);
        gmtest::ExpectConsistent(*m.map);
    }
}

// The comb's teeth are cut off one by one, each cut walking the whole
// remaining outline: a thousand teeth by the box tree, fewer in the modes
// that walk the region's own contours.
TEST(TNarrowRegionSeeded, ACombOfAThousandNarrowTeeth) {
    for (int mode = 0; mode <= 2; ++mode) {
        const int teeth = mode == 0 ? 1000 : 300;
        const Polygon comb = gmtest::Comb(teeth);
        NarrowMap m({Box(-20, -20, 4 * teeth + 20, 50), comb});
        TContourNode* r = m.Region({0, 1});
        ASSERT_NE(r, nullptr);
        const mpq_class total = gmtest::BoundedArea2(*m.map);
        TGraphOptions o;
        o.neckWidth = 3;
        o.neckMode = mode;
        m.map->TreatNarrowRegion(r, o);
        EXPECT_TRUE(gmtest::BoundedArea2(*m.map) == total);
        gmtest::ExpectConsistent(*m.map);
        EXPECT_EQ(m.map->boundsReached, 0);
        // Every tooth cut off: given to the element around in the modes
        // that give pieces away; the whole-sliver mode keeps them, as the
        // comb's back is a thick piece.
        EXPECT_EQ(int(m.Regions().size()), mode == 1 ? teeth + 2 : 2) << mode;
        TContourNode* back = NSRegionAt(m, ADT::TRatPoint(ADT::TIntPoint{2, 5}));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(m.Cover(back->fill), (std::set<int>{0, 1}));
        // The back: 4 teeth wide, 10 high, less the slant at its right end.
        if (mode != 1) {
            EXPECT_TRUE(gmtest::RegionArea2(*m.map, back) == 2 * 10 * 4 * teeth - 10);
        }
    }
}

}  // namespace
