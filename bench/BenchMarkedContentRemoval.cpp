// Removing every marked-content sequence of one page of 1,000, 10,000 and
// 100,000 sequences (every other one holding a sequence of its own, each
// around a square), beside qpdf reading and rewriting the same file. Ours
// opens the file, runs a select-all and the removal over the page as an
// action list would, and saves it. Counter "ours_ns_per_sequence" stays
// flat when the removal grows linearly (or as n log n).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "BenchPdfSupport.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOVRemoveMarkedContent.h"
#include "GrReportLayerStart.h"

namespace {

bool BenchMCWritePdf(const std::string& path, int32_t outer) {
    std::string content;
    content.reserve(static_cast<size_t>(outer) * 64);
    for (int32_t i = 0; i < outer; ++i) {
        char line[96];
        const int32_t x = (i * 7) % 590, y = (i * 13) % 590;
        if (i % 2 == 0)
            std::snprintf(line, sizeof line, "/P <</MCID %d>> BDC %d %d 5 5 re f EMC\n", i, x, y);
        else
            std::snprintf(line, sizeof line, "/Span BMC /Inner BMC %d %d 5 5 re f EMC EMC\n", x, y);
        content += line;
    }
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 600] /Contents 4 0 R >>");
    pdf.Stream(4, content);
    return pdf.Save(path);
}

void BM_RemoveMarkedContentBesideQpdf(benchmark::State& state) {
    const int32_t outer = static_cast<int32_t>(state.range(0));
    // Every odd line holds two sequences.
    const int64_t sequences = outer + outer / 2;
    ovbench::ScratchFolder scratch("ovbench-markedcontent");
    const std::string input = scratch.Path() + "/marked.pdf", ours = scratch.Path() + "/unmarked.pdf",
                      theirs = scratch.Path() + "/qpdf.pdf";
    if (scratch.Path().empty() || !BenchMCWritePdf(input, outer)) {
        state.SkipWithError("could not write the file");
        return;
    }
    RegisterFileLayer();
    if (!GrReportLayerStart() || !ovbench::StartVisitorLayers()) {
        state.SkipWithError("the engine does not start");
        return;
    }
    // Once untimed, so that the first size does not carry the engine's
    // first use.
    ovbench::RunFixAndSave(input, ours, new GOVRemoveMarkedContent());
    ovbench::CompareWithTool(
        state, [&] { ovbench::RunFixAndSave(input, ours, new GOVRemoveMarkedContent()); },
        {"qpdf", input, theirs}, "qpdf_ms", std::to_string(sequences) + " sequences", "remove and save",
        "qpdf rewrite");
    state.counters["sequences"] = static_cast<double>(sequences);
    if (state.counters.count("ours_ms"))
        state.counters["ours_ns_per_sequence"] = state.counters["ours_ms"] * 1e6 / static_cast<double>(sequences);
    GrReportLayerStop();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

}  // namespace

BENCHMARK(BM_RemoveMarkedContentBesideQpdf)
    ->Arg(667)
    ->Arg(6667)
    ->Arg(66667)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
