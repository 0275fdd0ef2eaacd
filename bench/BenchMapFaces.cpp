// Map faces: inserting a chord across a square region with n holes (the
// holes above the chord move into the new region, filtered by its box),
// and walking a region's boundary of n chains, by the contour walker and
// by the boundary iterator that reports each run once. Both should grow
// linearly with n.
#include <benchmark/benchmark.h>

#include <vector>

#include "TGraph.h"
#include "TIntMap.h"

namespace {

using namespace GeoMapper;
using ADT::TIntPoint;

struct BenchFace {
    // A counter-clockwise ring through the points; +1 a region, -1 a hole.
    TContourNode* Ring(const std::vector<TIntPoint>& pts, int32_t orientation, TContourNode* hint,
                       std::vector<std::pair<TIntCutChain*, int32_t>>* edges = nullptr) {
        std::vector<std::pair<TIntCutChain*, int32_t>> ring;
        for (size_t i = 0; i < pts.size(); ++i) {
            const TIntPoint a = pts[i], b = pts[(i + 1) % pts.size()];
            const bool up = a.y < b.y || (a.y == b.y && a.x < b.x);
            const TIntPoint lo = up ? a : b, hi = up ? b : a;
            ring.emplace_back(list.NewIntChain(nullptr, &lo, 0, &hi, 0, TCutChain::kFinished, 1, true), up ? 1 : 0);
        }
        TContourNode* node = nullptr;
        for (size_t i = 0; i < ring.size(); ++i) {
            const auto& a = ring[i];
            const auto& b = ring[(i + 1) % ring.size()];
            node = LinkChains(nodes, a.first, a.second, b.first, b.second, orientation, hint);
        }
        if (edges) *edges = ring;
        return node;
    }
    TChainList list;
    ADT::TFixedSizeAllocator nodes{sizeof(TContourNode), 256};
};

void BM_MapFacesInsertWithHoles(benchmark::State& state) {
    const int64_t n = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        BenchFace f;
        const int32_t side = 4 * int32_t(n) + 4;
        std::vector<std::pair<TIntCutChain*, int32_t>> edges;
        TContourNode* region = f.Ring({{0, 0}, {side, 0}, {side, side}, {0, side}}, 1, nullptr, &edges);
        for (int64_t i = 0; i < n; ++i) {
            const int32_t x = 2 + 4 * int32_t(i), y = 2 + int32_t((i * 7919) % (side - 4));
            f.Ring({{x, y}, {x, y + 1}, {x + 1, y + 1}, {x + 1, y}}, -1, region);
        }
        const TIntPoint lo{side, 0}, hi{0, side};
        TIntCutChain* chord = f.list.NewIntChain(nullptr, &lo, 0, &hi, 0, TCutChain::kFinished, 1, true);
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            InsertChain(f.nodes, chord, edges[0].first, edges[0].second, edges[2].first, edges[2].second));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MapFacesInsertWithHoles)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

// A region whose outer ring has n chains, hung under a hole so it is
// bounded.
struct BenchRing : BenchFace {
    explicit BenchRing(int64_t n) {
        std::vector<TIntPoint> pts;
        const int32_t m = int32_t(n / 2);
        for (int32_t i = 0; i < m; ++i) pts.push_back({2 * i, (i % 2)});
        for (int32_t i = m - 1; i >= 0; --i) pts.push_back({2 * i, 10 + (i % 2)});
        region = Ring(pts, 1, nullptr);
        outside = NewContourNode(nodes, region->head, 1 - region->headSide, -1, nullptr, nullptr);
        LinkUnder(region, outside);
    }
    TContourNode* region = nullptr;
    TContourNode* outside = nullptr;
};

void BM_MapFacesRegionWalk(benchmark::State& state) {
    BenchRing r(state.range(0));
    for (auto _ : state) {
        TGraph::TBoundaryWalker walker(r.region, false);
        TCutChain* c;
        int32_t s;
        int64_t chains = 0;
        while (walker.Next(c, s)) ++chains;
        benchmark::DoNotOptimize(chains);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MapFacesRegionWalk)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);

void BM_MapFacesRegionBoundaryIterator(benchmark::State& state) {
    BenchRing r(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // The run-head cache starts cold every round.
        for (TCutChain* c = r.list.firstChain; c; c = c->next) c->flags &= ~(3u << 5);
        state.ResumeTiming();
        TGraph::TRegion::TBoundaryIterator it{TGraph::TRegion(r.region)};
        int64_t runs = 0;
        while (it.Next()) ++runs;
        benchmark::DoNotOptimize(runs);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MapFacesRegionBoundaryIterator)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);

}  // namespace
