// Editable content walked into planar-map input and the map built from it,
// for pages of 10^2 to 10^5 filled objects in rows of overlapping squares
// (each square overlaps its right neighbour by a third).
#include <benchmark/benchmark.h>

#include <memory>

#include "ContentClasses.h"
#include "GeoMapperInputStack.h"
#include "PathBuilder.h"
#include "TGraph.h"
#include "TGraphOptions.h"

namespace {

// Measures how long a page of overlapping filled squares takes to become planar-map input, with
// and without building the map. Both benchmarks make their page once through BPPage, outside the
// timed loop, and walk it anew in each iteration. They populate with identical arguments, so the
// difference between their times is roughly the cost of the TGraph.
std::unique_ptr<KvelDoc::FormContent> BPPage(int64_t objects) {
    // The comma expression runs Initialize once per process, on the first call, before any content
    // object is made.
    static const bool ready = (KvelObj::Initialize(), true);
    (void)ready;
    auto content = std::make_unique<KvelDoc::FormContent>();
    KvelColor::TintList tints;
    // The lookup result is dereferenced unchecked, so separation index 0 must exist by now.
    tints.GetEntries().emplace_back(1.0f, &*KvelColor::SeparationManager::Instance().FindByIndex(0)->second);
    const auto paint = KvelPaint::MakeFlatPaint(tints);
    for (int64_t i = 0; i < objects; ++i) {
        auto* path = new KvelDoc::Path(KvelObj::MakeRectanglePath(
            KvelObj::Rectangle(int32_t(i % 300) * 2000, int32_t(i / 300) * 4000, 3000, 3000)));
        path->SetFillPaint(paint);
        content->AddObject(path);
    }
    return content;
}

void BM_PopulateAndBuildMap(benchmark::State& state) {
    const std::unique_ptr<KvelDoc::FormContent> page = BPPage(state.range(0));
    const GeoMapper::TGraphOptions options;
    for (auto _ : state) {
        KvelDoc::GeoMapperOpaqueInputStack stack(nullptr);
        stack.Populate(*page, KvelDoc::True<KvelDoc::ContentObject>(), false, false);
        // Declared after the stack, the graph is destroyed first; both teardowns are timed.
        const GeoMapper::TGraph graph(stack.GetStack(), &options);
        benchmark::DoNotOptimize(&graph);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PopulateAndBuildMap)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond);

void BM_PopulateOnly(benchmark::State& state) {
    const std::unique_ptr<KvelDoc::FormContent> page = BPPage(state.range(0));
    for (auto _ : state) {
        KvelDoc::GeoMapperOpaqueInputStack stack(nullptr);
        stack.Populate(*page, KvelDoc::True<KvelDoc::ContentObject>(), false, false);
        benchmark::DoNotOptimize(&stack);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PopulateOnly)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond);

}  // namespace
