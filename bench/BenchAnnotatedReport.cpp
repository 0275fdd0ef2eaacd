// The annotated report of a long file through the main job: 2,000 pages
// (one page with a square annotation, repeated by qpdf), so that the
// annotation check gives one item on every page and the report gets a
// highlight, a group and a page bookmark per page. Reports the job's time
// with and without the annotated report, and qpdf --check of the report.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchMainJobSupport.h"
#include "BenchPdfSupport.h"

namespace {

// The page repeated `pages` times by qpdf.
bool BenchAnnotatedFile(const std::string& folder, int pages, std::string& file) {
    const std::string one = folder + "/one.pdf";
    ovbench::PdfText pdf;
    pdf.Object(1, "<</Type/Catalog/Pages 2 0 R>>");
    pdf.Object(2, "<</Type/Pages/Kids[3 0 R]/Count 1>>");
    pdf.Object(3, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 300 200]/Contents 4 0 R/Annots[5 0 R]>>");
    pdf.Stream(4, "0.2 0.4 0.8 rg 20 20 260 160 re f\n");
    pdf.Object(5, "<</Type/Annot/Subtype/Square/Rect[10 10 60 60]/C[1 0 0]>>");
    if (!pdf.Save(one)) return false;
    file = folder + "/long.pdf";
    std::vector<std::string> args = {"qpdf", "--empty", "--pages"};
    for (int i = 0; i < pages; ++i) args.push_back(one);
    args.insert(args.end(), {"--", file});
    return ovbench::Run(args);
}

void BM_AnnotatedReportOfALongFile(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    ovbench::ScratchFolder scratch("ovbench-annotated");
    std::string file;
    if (scratch.Path().empty() || !BenchAnnotatedFile(scratch.Path(), pages, file)) {
        state.SkipWithError("could not make the file");
        return;
    }
    std::vector<double> plain, annotated;
    int refused = 0;
    for (auto _ : state) {
        refused += ovbench::PreflightFiles({file}, scratch.Path(), &plain, false);
        refused += ovbench::PreflightFiles({file}, scratch.Path(), &annotated, true);
    }
    if (refused > 0 || plain.empty() || annotated.empty()) {
        state.SkipWithError("the job refused the file");
        return;
    }
    const std::string report = scratch.Path() + "/long annotated.pdf";
    const ovbench::ToolMeasure check = ovbench::MeasureTool({"qpdf", "--check", report}, 1);
    state.counters["pages"] = pages;
    state.counters["job_ms"] = plain[0];
    state.counters["annotated_job_ms"] = annotated[0];
    state.counters["annotated_ms_per_page"] = (annotated[0] - plain[0]) / pages;
    state.counters["report_qpdf_ok"] = check.Ok() ? 1 : 0;
    std::printf("%d pages, an item on each: the job %.0f ms, with the annotated report %.0f ms (%.2f ms a page); "
                "qpdf --check of the report %s\n",
                pages, plain[0], annotated[0], (annotated[0] - plain[0]) / pages, check.Ok() ? "passes" : "fails");
}
BENCHMARK(BM_AnnotatedReportOfALongFile)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
