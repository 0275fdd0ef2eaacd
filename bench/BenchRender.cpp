// Every page of the corpus rendered at 150 dpi in CMYK after one start-up,
// beside mutool (CMYK) and pdftoppm (RGB, no anti-aliasing) rendering the
// same pages: the median and 95th-percentile time per page of each, their
// ratios, and the bench's peak memory. And one A4 page of paths at 300 dpi,
// whose rendering must stay within 300 MB: a rendered image holds one band
// at a time, not the page. The pages with images, soft masks and Type 3
// text are timed apart beside the peers, and a page of many elements under
// one soft mask shows what rendering the mask's group anew for each element
// costs.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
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

using ovbench::Percentile;

long PeakKbOfSelf() {
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Renders the page (everything selected, its crop box in its media box) and
// reads all its bytes; false when the engine refuses it.
bool BenchRenderPage(GODocument& document, int32_t index, uint32_t dpi) {
    return ovbench::WithSelectedPage(document, index, [dpi](GOPage& page) {
        GprRenderedImage image(page, GprPageRenderBox(page, GOPage::kCropBox), dpi);
        GprRenderedImageOutputPreviewStream stream(image);
        GBuffer chunk;
        while (stream.Read(chunk, 1 << 20) > 0) {
        }
    });
}

bool BenchRenderStart(benchmark::State& state) { return ovbench::StartRenderingLayers(state); }

void BenchRenderStop() { ovbench::StopRenderingLayers(); }

void BM_RenderCorpusPagesBesidePeers(benchmark::State& state) {
    if (!BenchRenderStart(state)) return;
    const std::string r = std::to_string(kBenchRenderDpi);
    std::vector<double> ours, mutool, pdftoppm;
    int32_t refused = 0;
    for (auto _ : state) {
        ovbench::ForEachCorpusPage([&](const std::string& file, GODocument& document, int32_t index) {
            const auto start = std::chrono::steady_clock::now();
            if (!BenchRenderPage(document, index, kBenchRenderDpi)) {
                ++refused;
                return;
            }
            ours.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            const std::string n = std::to_string(index + 1);
            const ovbench::ToolMeasure mu = ovbench::MeasureTool(
                {"mutool", "draw", "-q", "-A", "0", "-c", "cmyk", "-r", r, "-o", "/dev/null", "-F", "pam", file, n}, 1);
            if (mu.Ok()) mutool.push_back(mu.ms);
            const ovbench::ToolMeasure pp = ovbench::MeasureTool(
                {"pdftoppm", "-aa", "no", "-aaVector", "no", "-r", r, "-f", n, "-l", n, file, "/dev/null"}, 1);
            if (pp.Ok()) pdftoppm.push_back(pp.ms);
        });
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

// One A4 page of `content` with `resources`, and `objects` from number 5 on.
bool BenchWriteA4Page(const std::string& path, const std::string& content, const std::string& resources,
                      const std::vector<std::string>& objects) {
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Count 1 /Kids [4 0 R] >>");
    pdf.Stream(3, content);
    pdf.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 3 0 R /Resources << " + resources +
                      " >> >>");
    for (size_t i = 0; i < objects.size(); ++i) pdf.Object(static_cast<int>(5 + i), objects[i]);
    return pdf.Save(path);
}

// The file's first page rendered and read; an engine refusal throws.
void BenchRenderFirstPage(const std::string& path, uint32_t dpi) {
    GODocument document{GPathName(path.c_str())};
    if (!BenchRenderPage(document, 0, dpi)) throw GException();
}

// The pages of the corpus with images ("images"), soft masks ("smask") or
// Type 3 text ("type3"), by file: the page numbers from 1 under each kind,
// as the render comparison's page classifier tells them.
std::map<std::string, std::map<std::string, std::vector<int32_t>>> BenchPageKinds(
    const std::vector<std::string>& files) {
    std::map<std::string, std::map<std::string, std::vector<int32_t>>> kinds;
    const std::string script = std::string(OV_SOURCE_ROOT) + "/engine/VisitorLayer/Tests/Support/render_page_kinds.py";
    std::string command = "/usr/bin/python3 '" + script + "'";
    for (const std::string& file : files) command += " '" + file + "'";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return kinds;
    char line[4096];
    while (std::fgets(line, sizeof line, out)) {
        std::vector<std::string> cols;
        std::string col;
        for (const char* c = line; *c && *c != '\n'; ++c) {
            if (*c == '\t') {
                cols.push_back(col);
                col.clear();
            } else {
                col += *c;
            }
        }
        cols.push_back(col);
        if (cols.size() != 6) continue;
        const int32_t number = std::atoi(cols[1].c_str());
        if (cols[2] == "1") kinds[cols[0]]["images"].push_back(number);
        if (cols[3] == "1") kinds[cols[0]]["smask"].push_back(number);
        if (cols[4] == "1") kinds[cols[0]]["type3"].push_back(number);
    }
    pclose(out);
    return kinds;
}

void BM_RenderImageSoftMaskType3Pages(benchmark::State& state) {
    const std::vector<std::string> files = ovbench::CorpusFiles();
    const auto kinds = BenchPageKinds(files);
    if (kinds.empty()) {
        state.SkipWithError("no pages classified");
        return;
    }
    if (!BenchRenderStart(state)) return;
    const std::string r = std::to_string(kBenchRenderDpi);
    std::map<std::string, std::vector<double>> ours, mutool, pdftoppm;
    int32_t refused = 0;
    for (auto _ : state) {
        for (const auto& file : kinds) {
            std::unique_ptr<GODocument> document;
            try {
                document = std::make_unique<GODocument>(GPathName(file.first.c_str()));
            } catch (const GException&) {
                continue;
            }
            for (const auto& kind : file.second) {
                for (int32_t number : kind.second) {
                    const auto start = std::chrono::steady_clock::now();
                    if (!BenchRenderPage(*document, number - 1, kBenchRenderDpi)) {
                        ++refused;
                        continue;
                    }
                    ours[kind.first].push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                    const std::string n = std::to_string(number);
                    const ovbench::ToolMeasure mu = ovbench::MeasureTool(
                        {"mutool", "draw", "-q", "-A", "0", "-c", "cmyk", "-r", r, "-o", "/dev/null", "-F", "pam", file.first, n},
                        1);
                    if (mu.Ok()) mutool[kind.first].push_back(mu.ms);
                    const ovbench::ToolMeasure pp = ovbench::MeasureTool(
                        {"pdftoppm", "-aa", "no", "-aaVector", "no", "-r", r, "-f", n, "-l", n, file.first, "/dev/null"},
                        1);
                    if (pp.Ok()) pdftoppm[kind.first].push_back(pp.ms);
                }
            }
        }
    }
    for (const auto& kind : ours) {
        const std::string& k = kind.first;
        const double median = Percentile(kind.second, 0.5);
        state.counters[k + "_pages"] = static_cast<double>(kind.second.size());
        state.counters[k + "_ours_median_ms"] = median;
        state.counters[k + "_ours_p95_ms"] = Percentile(kind.second, 0.95);
        state.counters[k + "_mutool_median_ms"] = Percentile(mutool[k], 0.5);
        state.counters[k + "_pdftoppm_median_ms"] = Percentile(pdftoppm[k], 0.5);
        if (!mutool[k].empty()) state.counters[k + "_ratio_mutool"] = median / Percentile(mutool[k], 0.5);
        if (!pdftoppm[k].empty()) state.counters[k + "_ratio_pdftoppm"] = median / Percentile(pdftoppm[k], 0.5);
    }
    state.counters["refused"] = refused;
    state.counters["peak_mb"] = PeakKbOfSelf() / 1024.0;
    BenchRenderStop();
}

// 20 small squares painted under one luminosity soft mask over the whole
// page, and the same page without the mask: each square renders the mask's
// group again, over the group's box.
constexpr int kMaskedSquares = 20;

void BM_RenderSoftMaskPerElement(benchmark::State& state) {
    ovbench::ScratchFolder scratch("ovbench-render-smask");
    const bool masked = state.range(0) != 0;
    const std::string path = scratch.Path() + "/smask.pdf";
    std::string content = masked ? "/G1 gs\n" : "";
    for (int i = 0; i < kMaskedSquares; ++i)
        content += "0.2 0.5 0 0 k " + std::to_string(i * 37 % 560) + " " + std::to_string(i * 53 % 800) +
                   " 30 30 re f\n";
    const std::string group = "0.8 g 0 0 595 421 re f 0.3 g 0 421 595 421 re f";
    if (scratch.Path().empty() ||
        !BenchWriteA4Page(path, content, "/ExtGState << /G1 << /SMask << /S /Luminosity /G 5 0 R >> >> >>",
                          {"<< /Type /XObject /Subtype /Form /BBox [0 0 595 842] /Group << /S /Transparency >> "
                           "/Length " +
                           std::to_string(group.size()) + " >>\nstream\n" + group + "\nendstream"})) {
        state.SkipWithError("could not write the page");
        return;
    }
    if (!BenchRenderStart(state)) return;
    const auto run = [&] { BenchRenderFirstPage(path, kBenchRenderDpi); };
    const double ms = ovbench::TimeOurs(state, run);
    state.counters["ours_ms"] = ms;
    state.counters["per_element_ms"] = ms / kMaskedSquares;
    BenchRenderStop();
}

void BM_RenderA4At300Dpi(benchmark::State& state) {
    ovbench::ScratchFolder scratch("ovbench-render-a4");
    const std::string path = scratch.Path() + "/a4.pdf";
    std::string content;
    for (int i = 0; i < 200; ++i)
        content += std::to_string(i % 4 * 0.25) + " 0.5 0 0 k " + std::to_string(i * 3 % 590) + " " +
                   std::to_string(i * 7 % 830) + " 40 30 re f\n";
    if (scratch.Path().empty() || !BenchWriteA4Page(path, content, "", {})) {
        state.SkipWithError("could not write the page");
        return;
    }
    if (!BenchRenderStart(state)) return;
    const auto run = [&] { BenchRenderFirstPage(path, 300); };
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
BENCHMARK(BM_RenderImageSoftMaskType3Pages)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSoftMaskPerElement)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
