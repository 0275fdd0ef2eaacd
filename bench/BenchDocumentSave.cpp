// Opening a thousand-page file (pages made by qpdf from one corpus page) as
// an editable document and saving it optimised to a new file, beside the
// engine's own open and full save of the same file and `qpdf in out`, in the
// same run: times and peak memory (each measured in a child process). No
// page content is read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "ContentClasses.h"
#include "ContentParseException.h"
#include "DocumentSave.h"
#include "GADocSaveParams.h"
#include "GODocument.h"
#include "GPathName.h"
#include "PdfBindings.h"

namespace {

void BM_DocumentSaveThousandPages(benchmark::State& state) {
    ovbench::StartedLayers layers;
    ovbench::ScratchFolder folder("benchdocsave");
    const std::string file = ovbench::ThousandPageFile(folder.Path());
    if (!layers.Started() || file.empty()) {
        state.SkipWithError("no engine or no qpdf");
        return;
    }
    int read = 0;
    KvelDoc::SetContentReader(
        [&read](KvelDoc::Content&, GOContent*, GODocument*, KvelSys::StatusReporting*) { ++read; });
    const std::string out = folder.Path() + "/saved.pdf";
    auto openAndSave = [&] {
        KvelDoc::OpenOptions options;
        KvelDoc::Document document{KvelSys::FileSpec(file), options};
        if (!document.SaveAs(KvelSys::FileSpec(out), KvelDoc::WriteOptions())) state.SkipWithError("save failed");
    };
    for (auto _ : state) openAndSave();
    const long oursKb = ovbench::PeakKbOfChild(openAndSave);
    const std::string engineOut = folder.Path() + "/engine.pdf";
    auto engineSave = [&] {
        GODocument engine{GPathName(file.c_str())};
        engine.Save(GADocSaveParams(0, GPathName(engineOut.c_str()), 0, 0));
    };
    const auto start = std::chrono::steady_clock::now();
    engineSave();
    const double engineMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const long engineKb = ovbench::PeakKbOfChild(engineSave);
    const ovbench::ToolMeasure qpdf = ovbench::MeasureTool({"qpdf", file, folder.Path() + "/qpdf.pdf"}, 3);
    KvelDoc::SetContentReader(KvelDoc::ContentReader());
    state.counters["contents_read"] = read;
    state.counters["peak_kb"] = static_cast<double>(oursKb);
    state.counters["engine_save_ms"] = engineMs;
    state.counters["engine_peak_kb"] = static_cast<double>(engineKb);
    state.counters["qpdf_ms"] = qpdf.ms;
    state.counters["qpdf_peak_kb"] = static_cast<double>(qpdf.peakKb);
}
BENCHMARK(BM_DocumentSaveThousandPages)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
