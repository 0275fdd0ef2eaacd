// Matching a stored page signature against the one made again, for pages of
// 10,000 to 1,000,000 paths painted under one clip. The time per path stays
// the same as the page grows: leaves are aligned in one pass, and the clip
// in force is found by replaying the stored signature once, not once per run.
//
// Built only where the benchmarks are linked with the document model.
#if __has_include("GOPageSignature.h")

#include <benchmark/benchmark.h>

#include "GBuffer.h"
#include "GOPageSignature.h"

namespace {

void BenchSignaturePage(GOPageSignature& s, int32_t paths) {
    s.AddEntry(GOPageSignature::kBeginPage, 0, nullptr);
    s.AddEntry(GOPageSignature::kBeginPageContent, -1, nullptr);
    s.AddEntry(GOPageSignature::kBeginClippingGroup, 1, nullptr);
    s.AddEntry(GOPageSignature::kClipSubPath, -1, nullptr);
    s.AddEntry(GOPageSignature::kClipPath, 1, nullptr);
    s.AddEntry(GOPageSignature::kEndClippingGroup, -1, nullptr);
    for (int32_t i = 0; i < paths; ++i) {
        s.AddEntry(GOPageSignature::kSubPath, -1, nullptr);
        s.AddEntry(GOPageSignature::kPath, 1, nullptr);
    }
    s.AddEntry(GOPageSignature::kEndPageContent, -1, nullptr);
    s.AddEntry(GOPageSignature::kEndPage, -1, nullptr);
}

void BM_MatchPageSignature(benchmark::State& state) {
    const int32_t paths = static_cast<int32_t>(state.range(0));
    GOPageSignature made;
    BenchSignaturePage(made, paths);
    GBuffer bytes;
    made.Serialize(bytes);
    const GOPageSignature stored(bytes);
    GOPageSignature::Mapping m;
    for (auto _ : state) {
        const bool matched = GOPageSignature::Match(stored, made, m, false);
        benchmark::DoNotOptimize(matched);
        if (!matched) state.SkipWithError("the signatures do not match");
    }
    state.SetItemsProcessed(state.iterations() * paths);
    state.counters["ns_per_path"] = benchmark::Counter(static_cast<double>(state.iterations()) * paths / 1e9,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_MatchPageSignature)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

#endif
