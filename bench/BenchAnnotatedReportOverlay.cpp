// The annotated report's highlight of one item with many areas on one
// page: growing the areas, sorting them into groups that do not overlap
// (every area is compared with the groups made so far) and writing the
// overlay's appearance. Three layouts of 5,000 areas: apart (one group),
// in overlapping pairs (two groups) and all overlapping one another (a
// group and a clip each, the worst case).
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchPdfSupport.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOTintValue.h"
#include "GrAnnotatedReportHighlights.h"
#include "GrAnnotatedReportSummary.h"

namespace {

GOVQuad BenchAROBox(double left, double bottom, double right, double top) {
    GOVQuad quad;
    quad.corners[0] = GPointBase<double>(left, bottom);
    quad.corners[1] = GPointBase<double>(right, bottom);
    quad.corners[2] = GPointBase<double>(right, top);
    quad.corners[3] = GPointBase<double>(left, top);
    return quad;
}

// Arguments: areas, layout (0 apart, 1 overlapping pairs, 2 all overlapping).
void BM_AnnotatedReportOverlay(benchmark::State& state) {
    if (!ovbench::StartVisitorLayers()) {
        state.SkipWithError("the engine's layers did not start");
        return;
    }
    const int64_t count = state.range(0);
    const int64_t layout = state.range(1);
    GTable<GOVQuad> areas;
    for (int64_t i = 0; i < count; ++i) {
        // 2-unit squares 15 apart stay apart after growing by 5.
        const double x = static_cast<double>(i % 100) * 15;
        const double y = static_cast<double>(i / 100) * 15;
        if (layout == 0) areas.Append(BenchAROBox(x, y, x + 2, y + 2));
        const double pair = static_cast<double>((i / 2) % 50) * 30 + (i % 2) * 1.5;
        if (layout == 1) areas.Append(BenchAROBox(pair, y, pair + 2, y + 2));
        if (layout == 2) areas.Append(BenchAROBox(i * 0.01, 100, 200 + i * 0.01, 300));
    }
    GTable<GOVQuad> grown;
    for (int32_t i = 0; i < areas.Count(); ++i) {
        GOVQuad quad = areas[i];
        InflateQuad(quad, GrAnnotatedReportHighlights::kAreaMargin);
        grown.Append(quad);
    }
    const int64_t groups = static_cast<int64_t>(GroupQuads(grown).size());
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<GODocument> document(new GODocument(true));
        document->InsertNewPage(0, GRectBase<double>(0, 0, 612, 792));
        std::unique_ptr<GrAnnotatedReportSummary> summary(
            new GrAnnotatedReportSummary(document.get(), nullptr, GTable<GrReportItem*>()));
        GOColorSpec colour(GOObjectFactory::GetInstance()->GetDeviceGraySpace(), new GOTintValue(0));
        std::unique_ptr<GrAnnotatedReportHighlights> highlights(
            new GrAnnotatedReportHighlights(document.get(), summary.get(), colour));
        state.ResumeTiming();
        benchmark::DoNotOptimize(highlights->MakeOverlay(0, areas));
        state.PauseTiming();
        highlights.reset();
        summary.reset();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["groups"] = static_cast<double>(groups);
    state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK(BM_AnnotatedReportOverlay)
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Args({5000, 2})
    ->Unit(benchmark::kMillisecond);
