// Every page of the corpus rendered at 150 dpi in CMYK after one start-up,
// beside mutool (CMYK) and pdftoppm (RGB, no anti-aliasing) rendering the
// same pages: the median and 95th-percentile time per page of each, their
// ratios, and the bench's peak memory. And one A4 page of paths at 300 dpi,
// whose rendering must stay within 300 MB: a rendered image holds one band
// at a time, not the page.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GBuffer.h"
#include "GException.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVSelectOperator.h"
#include "GPathName.h"
#include "GprLayer.h"
#include "GprRenderedImage.h"
#include "GprRenderedImageStreams.h"
#include "GrReportLayerStart.h"

namespace {

constexpr uint32_t kBenchRenderDpi = 150;

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())));
    return values[at];
}

long PeakKbOfSelf() {
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Renders the page (everything selected, its crop box in its media box) and
// reads all its bytes; false when the engine refuses it.
bool BenchRenderPage(GODocument& document, int32_t index, uint32_t dpi) {
    try {
        GOContextScope documentScope(&document);
        GSharedObject<GOPage> page = document.GetPage(index);
        if (!page) return false;
        GOContextScope pageScope(page.Get());
        GOVSelectOperator select(GOVSelectOperator::kSelectAll);
        page->Accept(select);
        GprRenderedImage image(*page, page->GetBox(2, true), dpi);
        GprRenderedImageOutputPreviewStream stream(image);
        GBuffer chunk;
        while (stream.Read(chunk, 1 << 20) > 0) {
        }
        return true;
    } catch (const GException&) {
        return false;
    }
}

bool BenchRenderStart(benchmark::State& state) {
    RegisterFileLayer();
    if (!GrReportLayerStart() || !ovbench::StartVisitorLayers() || !GprLayerStart()) {
        state.SkipWithError("the engine does not start");
        return false;
    }
    return true;
}

void BenchRenderStop() {
    GprLayerStop();
    GrReportLayerStop();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

void BM_RenderCorpusPagesBesidePeers(benchmark::State& state) {
    if (!BenchRenderStart(state)) return;
    const std::string r = std::to_string(kBenchRenderDpi);
    std::vector<double> ours, mutool, pdftoppm;
    int32_t refused = 0;
    for (auto _ : state) {
        for (const std::string& file : ovbench::CorpusFiles()) {
            std::unique_ptr<GODocument> document;
            int32_t pages = 0;
            try {
                document = std::make_unique<GODocument>(GPathName(file.c_str()));
                pages = document->GetPageCount();
            } catch (const GException&) {
                continue;
            }
            for (int32_t index = 0; index < pages; ++index) {
                const auto start = std::chrono::steady_clock::now();
                if (!BenchRenderPage(*document, index, kBenchRenderDpi)) {
                    ++refused;
                    continue;
                }
                ours.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                const std::string n = std::to_string(index + 1);
                const ovbench::ToolMeasure mu = ovbench::MeasureTool(
                    {"mutool", "draw", "-q", "-A", "0", "-c", "cmyk", "-r", r, "-o", "/dev/null", "-F", "pam", file, n}, 1);
                if (mu.Ok()) mutool.push_back(mu.ms);
                const ovbench::ToolMeasure pp = ovbench::MeasureTool(
                    {"pdftoppm", "-aa", "no", "-aaVector", "no", "-r", r, "-f", n, "-l", n, file, "/dev/null"}, 1);
                if (pp.Ok()) pdftoppm.push_back(pp.ms);
            }
        }
    }
    const double median = Percentile(ours, 0.5), p95 = Percentile(ours, 0.95);
    state.counters["pages"] = static_cast<double>(ours.size());
    state.counters["refused"] = refused;
    state.counters["ours_median_ms"] = median;
    state.counters["ours_p95_ms"] = p95;
    state.counters["mutool_median_ms"] = Percentile(mutool, 0.5);
    state.counters["mutool_p95_ms"] = Percentile(mutool, 0.95);
    state.counters["pdftoppm_median_ms"] = Percentile(pdftoppm, 0.5);
    state.counters["pdftoppm_p95_ms"] = Percentile(pdftoppm, 0.95);
    if (!mutool.empty()) state.counters["ratio_mutool"] = median / Percentile(mutool, 0.5);
    if (!pdftoppm.empty()) state.counters["ratio_pdftoppm"] = median / Percentile(pdftoppm, 0.5);
    state.counters["peak_mb"] = PeakKbOfSelf() / 1024.0;
    BenchRenderStop();
}

void BM_RenderA4At300Dpi(benchmark::State& state) {
    ovbench::ScratchFolder scratch("ovbench-render-a4");
    const std::string path = scratch.Path() + "/a4.pdf";
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Count 1 /Kids [4 0 R] >>");
    std::string content;
    for (int i = 0; i < 200; ++i)
        content += std::to_string(i % 4 * 0.25) + " 0.5 0 0 k " + std::to_string(i * 3 % 590) + " " +
                   std::to_string(i * 7 % 830) + " 40 30 re f\n";
    pdf.Stream(3, content);
    pdf.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 3 0 R >>");
    if (scratch.Path().empty() || !pdf.Save(path)) {
        state.SkipWithError("could not write the page");
        return;
    }
    if (!BenchRenderStart(state)) return;
    const auto run = [&] {
        GODocument document{GPathName(path.c_str())};
        if (!BenchRenderPage(document, 0, 300)) throw GException();
    };
    const double ms = ovbench::TimeOurs(state, run);
    // The child starts as a copy of this process: what it holds is the
    // floor under the peak.
    const long floorKb = ovbench::ResidentKb();
    const long peak = ovbench::PeakKbOfChild(run);
    state.counters["ours_ms"] = ms;
    state.counters["peak_mb"] = peak / 1024.0;
    state.counters["floor_mb"] = floorKb / 1024.0;
    state.counters["under_300_mb"] = peak > 0 && peak - floorKb < 300 * 1024 ? 1 : 0;
    BenchRenderStop();
}

}  // namespace

BENCHMARK(BM_RenderCorpusPagesBesidePeers)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderA4At300Dpi)->Iterations(3)->Unit(benchmark::kMillisecond);
