// The embedding fix over a generated document of 10,000 pages that all show
// one unembedded Helvetica, beside `gs -sDEVICE=pdfwrite
// -dEmbedAllFonts=true` doing the same: the fix writes the program once for
// the document, so the file grows by about one compressed program, not by
// one per page. Time and peak memory of both, and the growth of the file.
#include <benchmark/benchmark.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "BenchPdfSupport.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOStandardFontMetrics.h"
#include "GOVChangeEmbedFont.h"
#include "GrReportLayerStart.h"

namespace {

double BenchFontEmbeddingKb(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) / 1024.0 : -1;
}

// `pages` pages, each with its own content stream, sharing one resource
// dictionary whose only font is an unembedded Helvetica.
bool BenchFontEmbeddingWrite(const std::string& path, int pages) {
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    const int first = 5;
    for (int p = 0; p < pages; ++p) kids += std::to_string(first + 2 * p) + " 0 R ";
    pdf.Object(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    pdf.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    pdf.Object(4, "<< /Font << /F0 3 0 R >> >>");
    for (int p = 0; p < pages; ++p) {
        pdf.Object(first + 2 * p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                                      std::to_string(first + 2 * p + 1) + " 0 R /Resources 4 0 R >>");
        pdf.Stream(first + 2 * p + 1,
                   "BT /F0 12 Tf 72 720 Td (Page " + std::to_string(p + 1) + " of the embedding run) Tj ET\n");
    }
    return pdf.Save(path);
}

// With `embed` off the document is only opened and saved: the size the
// growth is measured from, whatever the writer changes in the layout.
void BenchFontEmbeddingRun(const std::string& path, const std::string& target, bool embed = true) {
    ovbench::RunFixAndSave(path, target, embed ? new GOVChangeEmbedFont(0, 1, 0) : nullptr);
}

void BM_FontEmbeddingBesideGhostscript(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    ovbench::ScratchFolder scratch("ovbench-fontembedding");
    const std::string path = scratch.Path() + "/fonts.pdf", ours = scratch.Path() + "/ours.pdf",
                      saved = scratch.Path() + "/saved.pdf", theirs = scratch.Path() + "/gs.pdf";
    if (scratch.Path().empty() || !BenchFontEmbeddingWrite(path, pages)) {
        state.SkipWithError("could not write the document");
        return;
    }
    RegisterFileLayer();
    if (!GrReportLayerStart()) {
        state.SkipWithError("the report layer does not start");
        return;
    }
    const double ms = ovbench::TimeOurs(state, [&] { BenchFontEmbeddingRun(path, ours); });
    const long peak = ovbench::PeakKbOfChild([&] { BenchFontEmbeddingRun(path, ours); });
    const ovbench::ToolMeasure tool = ovbench::MeasureTool(
        {"gs", "-q", "-sDEVICE=pdfwrite", "-dEmbedAllFonts=true", "-o", theirs, path}, 1);
    const GOStandardFontMetrics* helvetica = GOStandardFontMetrics::Get("Helvetica");
    BenchFontEmbeddingRun(path, saved, false);
    const double before = BenchFontEmbeddingKb(path);
    state.counters["ours_ms"] = ms;
    state.counters["ours_peak_mb"] = peak / 1024.0;
    state.counters["growth_kb"] = BenchFontEmbeddingKb(ours) - BenchFontEmbeddingKb(saved);
    state.counters["program_kb"] = helvetica ? BenchFontEmbeddingKb(helvetica->ProgramPath()) : -1;
    state.counters["gs_ms"] = tool.ms;
    state.counters["gs_peak_mb"] = tool.peakKb / 1024.0;
    state.counters["gs_size_change_kb"] = BenchFontEmbeddingKb(theirs) - before;
    if (tool.Ok() && ms > 0) state.counters["ratio"] = ms / tool.ms;
    GrReportLayerStop();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

BENCHMARK(BM_FontEmbeddingBesideGhostscript)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
