// The narrow-region treatment over exact maps of 10^2 to 10^4 slivers:
// uncovered gaps one unit wide between rows of boxes and the bars above
// and below them, each given to its enclosing neighbour (width 4, the
// piecewise mode), beside the same calls with width 0, which only look at
// each region. Building the map is not timed there; the default build of
// the same input with width 4 (exact map, treatment, snapping of the
// treated map) stands beside the default build with width 0.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "TGraph.h"
#include "TNarrowRegion.h"

namespace {

using namespace GeoMapper;

struct BenchSlivers {
    // With options: only the stack is made, for the caller to build.
    explicit BenchSlivers(int64_t n, bool build = true) {
        const int perRow = 100;
        const int rows = int((n + perRow - 1) / perRow);
        auto box = [&](int x0, int y0, int x1, int y1) {
            attributes.emplace_back(new TTransparentElementAttribute());
            Input::TPath* p = stack.GetRoot()->AddElement(attributes.back().get());
            p->MoveTo(x0, y0);
            p->LineTo(x1, y0);
            p->LineTo(x1, y1);
            p->LineTo(x0, y1);
        };
        const int width = perRow * 11 + 10;
        for (int r = 0; r <= rows; ++r) box(0, 12 * r - 2, width, 12 * r);
        for (int r = 0; r < rows; ++r)
            for (int i = 0; i <= perRow; ++i) box(11 * i, 12 * r, 11 * i + 10, 12 * r + 10);
        if (!build) return;
        // The exact map is kept only by a one-sweep build.
        TGraphOptions options;
        options.secondStage = 0;
        options.noChainMerge = 1;
        graph.reset(new TGraph(stack, &options));
        map = static_cast<TRatMapBuilder*>(graph->GetRatMap());
        std::vector<const TContourNode*> todo{map->root};
        while (!todo.empty()) {
            const TContourNode* node = todo.back();
            todo.pop_back();
            if (node != map->root && IsRegion(*node) && node->fill && node->fill->elementCount == 0)
                slivers.push_back(const_cast<TContourNode*>(node));
            for (const TContourNode* c = node->firstChild; c; c = c->nextSibling) todo.push_back(c);
        }
    }
    std::vector<std::unique_ptr<TTransparentElementAttribute>> attributes;
    Input::TStack stack;
    std::unique_ptr<TGraph> graph;
    TRatMapBuilder* map = nullptr;
    std::vector<TContourNode*> slivers;
};

void BenchTreat(benchmark::State& state, double width) {
    size_t slivers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchSlivers b(state.range(0));
        slivers = b.slivers.size();
        TGraphOptions options;
        options.neckWidth = width;
        options.neckMode = 2;
        state.ResumeTiming();
        for (TContourNode* r : b.slivers) b.map->TreatNarrowRegion(r, options);
        state.PauseTiming();
        b.graph.reset();
        state.ResumeTiming();
    }
    state.counters["slivers"] = double(slivers);
    state.SetComplexityN(state.range(0));
}

void BenchBuild(benchmark::State& state, double width) {
    BenchSlivers b(state.range(0), false);
    TGraphOptions options;
    options.neckWidth = width;
    options.neckMode = 2;
    size_t chains = 0;
    for (auto _ : state) {
        TGraph graph(b.stack, &options);
        chains = size_t(graph.GetMap()->chains->chainCount);
    }
    state.counters["chains"] = double(chains);
    state.SetComplexityN(state.range(0));
}

void BM_NarrowRegionTreatment(benchmark::State& state) { BenchTreat(state, 4); }
void BM_NarrowRegionWidthZero(benchmark::State& state) { BenchTreat(state, 0); }

BENCHMARK(BM_NarrowRegionTreatment)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);
BENCHMARK(BM_NarrowRegionWidthZero)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

void BM_NarrowRegionSnappedBuild(benchmark::State& state) { BenchBuild(state, 4); }
void BM_NarrowRegionSnappedBuildWidthZero(benchmark::State& state) { BenchBuild(state, 0); }

BENCHMARK(BM_NarrowRegionSnappedBuild)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NarrowRegionSnappedBuildWidthZero)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);

}  // namespace
