// Opening a thousand-page file (pages made by qpdf from one corpus page) as
// an editable document and reaching its last page, beside the engine's own
// open reaching the same page and qpdf counting the pages.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "ContentClasses.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GPathName.h"
#include "PdfBindings.h"

namespace {

void BM_DocumentOpenThousandPages(benchmark::State& state) {
    ovbench::StartedLayers layers;
    ovbench::ScratchFolder folder("benchdocopen");
    const std::string file = ovbench::ThousandPageFile(folder.Path());
    if (!layers.Started() || file.empty()) {
        state.SkipWithError("no engine or no qpdf");
        return;
    }
    KvelDoc::OpenOptions options;
    options.flags = KvelDoc::Document::kApplySecurity | KvelDoc::Document::kWorkOnFile;
    size_t pages = 0;
    for (auto _ : state) {
        KvelDoc::Document document{KvelSys::FileSpec(file), options};
        pages = document.GetPageCount();
        GOPage* last = (*(document.PagesEnd() - 1))->GetPdfPage()->GetPage();
        benchmark::DoNotOptimize(last);
        if (last != nullptr) last->Release();
    }
    state.counters["pages"] = static_cast<double>(pages);
    // The engine alone: open and reach the last page.
    const auto start = std::chrono::steady_clock::now();
    {
        GODocument engine{GPathName(file.c_str())};
        GSharedObject<GOPage> last = engine.GetPage(engine.GetPageCount() - 1);
        benchmark::DoNotOptimize(last.Get());
    }
    const double engineMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const ovbench::ToolMeasure qpdf = ovbench::MeasureTool({"qpdf", "--show-npages", file}, 3);
    state.counters["engine_open_ms"] = engineMs;
    state.counters["qpdf_npages_ms"] = qpdf.ms;
}
BENCHMARK(BM_DocumentOpenThousandPages)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
