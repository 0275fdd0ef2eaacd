// The line-width selection and check over documents of many stroked paths
// (100,000 and 1,000,000: 10,000 per page on pages sharing one content
// stream, a tenth of them thin and a tenth inside a form scaled ten times),
// and the path-length check over one path of 1,000,000 and 10,000,000
// segments. The time per path, and per segment, stays flat as the input
// grows: the width is read from the element and the walk's matrix, the
// node count from the stored path data.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchPdfSupport.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GODocument.h"
#include "GOVActor.h"
#include "GOVCheckLineWidth.h"
#include "GOVCheckPathLength.h"
#include "GOVScope.h"
#include "GOVSelectLineWidth.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GPathName.h"
#include "GrReportDatabase.h"
#include "GrReportLayerStart.h"

namespace {

constexpr int kPathsPerPage = 10000;

bool BenchLineArtWritePaths(const std::string& path, int paths) {
    const int pages = paths / kPathsPerPage;
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int p = 0; p < pages; ++p) kids += std::to_string(6 + p) + " 0 R ";
    pdf.Object(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    std::string content, form;
    for (int i = 0; i < kPathsPerPage * 8 / 10; ++i)
        content += (i % 9 == 0 ? "0.1 w " : "1 w ") + std::to_string(i % 600) + " 10 m 300 400 l S\n";
    for (int i = 0; i < kPathsPerPage / 10; ++i) form += "0.02 w " + std::to_string(i % 60) + " 1 m 30 40 l S\n";
    content += "q 10 0 0 10 0 0 cm /Fx Do Q\n";
    for (int i = 0; i < kPathsPerPage / 10 - 1; ++i) content += "0 w 1 1 m 2 2 l S\n";
    pdf.Stream(3, content);
    pdf.Object(4, "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Length " + std::to_string(form.size()) +
                      " >>\nstream\n" + form + "\nendstream");
    pdf.Object(5, "<< /XObject << /Fx 4 0 R >> >>");
    for (int p = 0; p < pages; ++p)
        pdf.Object(6 + p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 3 0 R /Resources 5 0 R >>");
    return pdf.Save(path);
}

bool BenchLineArtWriteLongPath(const std::string& path, int segments) {
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Count 1 /Kids [4 0 R] >>");
    std::string content = "0 0 m\n";
    content.reserve(static_cast<size_t>(segments) * 8);
    for (int i = 1; i < segments; ++i) content += std::to_string(i % 500) + " " + std::to_string(i % 700) + " l\n";
    content += "S\n";
    pdf.Stream(3, content);
    pdf.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 3 0 R >>");
    return pdf.Save(path);
}

// Runs the chain over every page of the file into a report database, as
// a preflight run records its hits.
void BenchLineArtRun(benchmark::State& state, const std::string& path, GOVTable& chain, const char* unit,
                     int count) {
    RegisterFileLayer();
    if (!GrReportLayerStart()) {
        state.SkipWithError("the report layer does not start");
        return;
    }
    const double ms = ovbench::TimeOurs(state, [&] {
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GODocument document{GPathName(path.c_str())};
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    });
    state.counters[unit] = count;
    state.counters["ours_ms"] = ms;
    state.counters[std::string("ours_ns_per_") + unit] = ms * 1e6 / count;
    GrReportLayerStop();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

void BM_LineWidthSelectionAndCheck(benchmark::State& state) {
    const int paths = static_cast<int>(state.range(0));
    ovbench::ScratchFolder scratch("ovbench-linewidth");
    const std::string path = scratch.Path() + "/paths.pdf";
    if (scratch.Path().empty() || !BenchLineArtWritePaths(path, paths)) {
        state.SkipWithError("could not write the document");
        return;
    }
    GOVTable chain;
    chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    chain.Append(new GOVSelectLineWidth(1, 0.25));
    auto* check = new GOVCheckLineWidth(0.25, 1);
    check->SetLevel(3);
    chain.Append(check);
    BenchLineArtRun(state, path, chain, "path", paths);
}

void BM_PathLengthCheck(benchmark::State& state) {
    const int segments = static_cast<int>(state.range(0));
    ovbench::ScratchFolder scratch("ovbench-pathlength");
    const std::string path = scratch.Path() + "/path.pdf";
    if (scratch.Path().empty() || !BenchLineArtWriteLongPath(path, segments)) {
        state.SkipWithError("could not write the document");
        return;
    }
    GOVTable chain;
    chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    auto* check = new GOVCheckPathLength(1000);
    check->SetLevel(3);
    chain.Append(check);
    BenchLineArtRun(state, path, chain, "segment", segments);
}

BENCHMARK(BM_LineWidthSelectionAndCheck)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PathLengthCheck)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
