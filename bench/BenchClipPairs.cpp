// Clip-and-paint pairs at one save level, as a page that clips every object
// again without "Q" gives them to the parser: each "W n" adds a clip to the
// graphics state's group, each painted object holds the group in force.
// Reports the time per pair and the peak memory of a child that builds the
// N pairs; both must grow linearly with N (the groups share their members).
// Run each size in a process of its own (--benchmark_filter=.../N/): a
// process that built a larger run before reuses memory already touched.
//
// Built only where the benchmarks are linked with the document model.
#if __has_include("GOGraphicsState.h")

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchPdfSupport.h"
#include "GOClipPath.h"
#include "GOElement.h"
#include "GOGraphicsState.h"
#include "GOVisitor.h"

namespace {

class BenchClipElement : public GOElement {
public:
    explicit BenchClipElement(const GOGraphicsState& state) : GOElement(state) {}
    GOObject* Clone(GOCloneStrategy&) const override { return nullptr; }
    void Accept(GOVisitor& visitor) override { visitor.VisitElement(this); }
};

void BenchClipPairsBuild(int64_t pairs) {
    GOGraphicsState state;
    std::vector<std::unique_ptr<BenchClipElement>> elements;
    elements.reserve(static_cast<size_t>(pairs));
    for (int64_t i = 0; i < pairs; ++i) {
        state.AddClip(new GOClipPath());
        elements.emplace_back(new BenchClipElement(state));
    }
    benchmark::DoNotOptimize(elements.data());
}

void BM_ClipPaintPairs(benchmark::State& state) {
    const int64_t pairs = state.range(0);
    for (auto _ : state) BenchClipPairsBuild(pairs);
    const long peakKb = ovbench::PeakKbOfChild([&] { BenchClipPairsBuild(pairs); });
    state.counters["s_per_pair"] = benchmark::Counter(static_cast<double>(pairs),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
    state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024.0;
}

BENCHMARK(BM_ClipPaintPairs)->Arg(10000)->Arg(30000)->Arg(100000)->Arg(300000)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

#endif
