// The ink-coverage check (more than 300 %, windows of 2 x 2 points) over
// every page of the corpus after one start-up, beside Ghostscript's ink_cov
// device and mutool drawing the same page in CMYK, both at 72 dpi: the
// median and 95th-percentile time per page of each and the ratios of the
// medians. The check's time holds the page's render, the area search and,
// on pages with heavy ink, the highlight form.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GException.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVCheckInkCoverage.h"
#include "GPathName.h"
#include "GprLayer.h"
#include "GrReportDatabase.h"
#include "GrReportLayerStart.h"

namespace {

// The check over one page; false when the page could not be judged.
bool BenchInkCheckPage(GODocument& document, int32_t index, int32_t& hits) {
    try {
        GOContextScope documentScope(&document);
        GSharedObject<GOPage> page = document.GetPage(index);
        if (!page) return false;
        GOContextScope pageScope(page.Get());
        GOVCheckInkCoverage check(300, 6, 0.0, 1);
        check.SetLevel(3);
        check.SetFailureLevel(3);
        check.EnableLogging(true);
        check.PrepareConfiguration();
        check.LogPage(page.Get());
        hits += check.GetRects().Count() > 0;
        return true;
    } catch (const GException&) {
        return false;
    }
}

void BM_InkCoverageCorpusPagesBesidePeers(benchmark::State& state) {
    RegisterFileLayer();
    if (!GrReportLayerStart() || !ovbench::StartVisitorLayers() || !GprLayerStart()) {
        state.SkipWithError("the engine does not start");
        return;
    }
    std::vector<double> ours, gs, mutool;
    int32_t refused = 0, hits = 0;
    for (auto _ : state) {
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        ovbench::ForEachCorpusPage([&](const std::string& file, GODocument& document, int32_t index) {
            const auto start = std::chrono::steady_clock::now();
            if (!BenchInkCheckPage(document, index, hits)) {
                ++refused;
                return;
            }
            ours.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            const std::string n = std::to_string(index + 1);
            const ovbench::ToolMeasure g =
                ovbench::MeasureTool({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-r72", "-sDEVICE=ink_cov",
                                      "-dFirstPage=" + n, "-dLastPage=" + n, "-sOutputFile=/dev/null", file},
                                     1);
            if (g.Ok()) gs.push_back(g.ms);
            const ovbench::ToolMeasure mu = ovbench::MeasureTool(
                {"mutool", "draw", "-q", "-A", "0", "-c", "cmyk", "-r", "72", "-o", "/dev/null", "-F", "pam", file, n}, 1);
            if (mu.Ok()) mutool.push_back(mu.ms);
        });
    }
    const double median = ovbench::Percentile(ours, 0.5);
    state.counters["pages"] = static_cast<double>(ours.size());
    state.counters["refused"] = refused;
    state.counters["hits"] = hits;
    state.counters["ours_median_ms"] = median;
    state.counters["ours_p95_ms"] = ovbench::Percentile(ours, 0.95);
    state.counters["gs_median_ms"] = ovbench::Percentile(gs, 0.5);
    state.counters["gs_p95_ms"] = ovbench::Percentile(gs, 0.95);
    state.counters["mutool_median_ms"] = ovbench::Percentile(mutool, 0.5);
    state.counters["mutool_p95_ms"] = ovbench::Percentile(mutool, 0.95);
    if (!gs.empty()) state.counters["ratio_gs"] = median / ovbench::Percentile(gs, 0.5);
    if (!mutool.empty()) state.counters["ratio_mutool"] = median / ovbench::Percentile(mutool, 0.5);
    GprLayerStop();
    GrReportLayerStop();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

BENCHMARK(BM_InkCoverageCorpusPagesBesidePeers)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
