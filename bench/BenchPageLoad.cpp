// Opening a 2,000-page file (pages made by qpdf from one corpus page) as an
// editable document and loading every page (boxes, rotation, user unit,
// notes and content binding), then the index of the last page; beside
// pdfinfo opening the same file and printing the boxes and rotation of its
// pages, and qpdf writing the JSON of all its pages.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "ContentClasses.h"

namespace {

constexpr int kBenchPageLoadPages = 2000;

std::string BenchPageLoadFile(const std::string& folder) {
    const std::string source = ovbench::CorpusFolder() + "/160F-2019.pdf";
    const std::string target = folder + "/pages.pdf";
    std::vector<std::string> args = {"qpdf", "--empty", "--pages"};
    for (int i = 0; i < kBenchPageLoadPages; ++i) {
        args.push_back(source);
        args.push_back("1");
    }
    args.insert(args.end(), {"--", target});
    return ovbench::Run(args) ? target : std::string();
}

void BM_PageLoad(benchmark::State& state) {
    ovbench::StartedLayers layers;
    ovbench::ScratchFolder folder("benchpageload");
    const std::string file = BenchPageLoadFile(folder.Path());
    if (!layers.Started() || file.empty()) {
        state.SkipWithError("no engine or no qpdf");
        return;
    }
    KvelDoc::OpenOptions options;
    options.flags = KvelDoc::Document::kReadOnly;
    size_t pages = 0;
    int32_t lastIndex = -1;
    // The open is counted, as pdfinfo's run opens the file too.
    for (auto _ : state) {
        KvelDoc::Document document{KvelSys::FileSpec(file), options};
        for (auto it = document.PagesBegin(); it != document.PagesEnd(); ++it) {
            (*it)->EnsureLoaded();
            benchmark::DoNotOptimize((*it)->GetBox(KvelDoc::kTrimBox));
        }
        lastIndex = (*(document.PagesEnd() - 1))->GetPageIndex();
        benchmark::DoNotOptimize(lastIndex);
        pages = document.GetPageCount();
    }
    if (pages != static_cast<size_t>(kBenchPageLoadPages)) state.SkipWithError("the file has not the pages asked for");
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["last_index"] = lastIndex;
    // pdfinfo's time grows faster than the page count: over all 2,000
    // pages it had not finished after half an hour, so it prints the first
    // tenth of them (its open reads the whole page tree all the same).
    const ovbench::ToolMeasure pdfinfo =
        ovbench::MeasureTool({"pdfinfo", "-box", "-f", "1", "-l", std::to_string(kBenchPageLoadPages / 10), file}, 1);
    const ovbench::ToolMeasure qpdf = ovbench::MeasureTool({"qpdf", "--json", "--json-key=pages", file}, 3);
    state.counters["pdfinfo_box_first_tenth_ms"] = pdfinfo.ms;
    state.counters["qpdf_json_pages_ms"] = qpdf.ms;
}
BENCHMARK(BM_PageLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
