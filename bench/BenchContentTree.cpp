// Builds a content of 10^4 groups of 100 objects each, clones it and
// destroys both; reports the time per round and the peak memory of a child
// that does the same once.
#if __has_include("ContentClasses.h")
#include <benchmark/benchmark.h>

#include "BenchPdfSupport.h"
#include "ContentClasses.h"
#include "CopyContext.h"

namespace {

void BenchContentTreeRound(int groups, int perGroup) {
    KvelDoc::Content content;
    for (int g = 0; g < groups; ++g) {
        auto* group = new KvelDoc::Group;
        content.AddObject(group);
        for (int o = 0; o < perGroup; ++o) group->AddObject(new KvelDoc::Path);
    }
    KvelDoc::CopyContext context(nullptr, 0);
    KvelDoc::Content copy(content, context);
    benchmark::DoNotOptimize(copy.GetObjectCount());
}

void BM_ContentTree(benchmark::State& state) {
    const int groups = static_cast<int>(state.range(0));
    for (auto _ : state) BenchContentTreeRound(groups, 100);
    const long peakKb = ovbench::PeakKbOfChild([&] { BenchContentTreeRound(groups, 100); });
    state.counters["objects"] = static_cast<double>(groups) * 101;
    state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024.0;
}

}  // namespace

BENCHMARK(BM_ContentTree)->Arg(100)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif
