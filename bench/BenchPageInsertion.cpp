// Inserting pages one by one into a new document, at the end and at the
// front, from 1,000 to 10,000 pages. The time per page stays near constant:
// inherited attributes are pushed down the page tree once per document, not
// on every insertion, and each insertion walks one path of a tree whose
// nodes hold at most 10 kids.
//
// Built only where the benchmarks are linked with the document model.
#if __has_include("GODocument.h")

#include <benchmark/benchmark.h>

#include "GAFileLayer.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GRectBase.h"

namespace {

void BM_InsertPagesOneByOne(benchmark::State& state) {
    const int32_t pages = static_cast<int32_t>(state.range(0));
    const bool atFront = state.range(1) != 0;
    RegisterFileLayer();
    if (!GOInitialize()) {
        state.SkipWithError("the document model does not start");
        return;
    }
    for (auto _ : state) {
        GODocument document(true);
        for (int32_t i = 0; i < pages; ++i)
            document.InsertNewPage(atFront ? 0 : i, GRectBase<double>(0, 0, 612, 792));
        benchmark::DoNotOptimize(document.GetPageCount());
    }
    state.SetItemsProcessed(state.iterations() * pages);
    state.counters["us_per_page"] = benchmark::Counter(static_cast<double>(state.iterations()) * pages / 1e6,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    GOTerminate();
}

BENCHMARK(BM_InsertPagesOneByOne)
    ->ArgNames({"pages", "front"})
    ->ArgsProduct({{1000, 2000, 5000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

#endif
