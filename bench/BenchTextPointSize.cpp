// The text point-size check over 1,000,000 text objects (1,000 pages
// sharing one content stream of 1,000 texts, a tenth of them in a scaled
// form), beside mutool writing the structured text of the same file, which
// works out the same sizes.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchPdfSupport.h"
#include "GODocument.h"
#include "GOVActor.h"
#include "GOVCheckTextPointSize.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GPathName.h"

namespace {

constexpr int kBenchTextsPerPage = 1000;

bool BenchTextPointSizeWrite(const std::string& path, int pages) {
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    const int first = 7;
    std::string kids;
    for (int p = 0; p < pages; ++p) kids += std::to_string(first + p) + " 0 R ";
    pdf.Object(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    pdf.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    pdf.Object(4, "<< /Font << /F0 3 0 R >> /XObject << /Fm 6 0 R >> >>");
    std::string content, form;
    const int inForm = kBenchTextsPerPage / 10;
    for (int t = 0; t < kBenchTextsPerPage - inForm; ++t)
        content += "BT /F0 " + std::to_string(4 + t % 9) + " Tf " + std::to_string(t % 40 * 15) + " " +
                   std::to_string(t / 40 * 8) + " Td (t) Tj ET\n";
    for (int t = 0; t < inForm; ++t)
        form += "BT /F0 " + std::to_string(6 + t % 5) + " Tf " + std::to_string(t % 20 * 30) + " " +
                std::to_string(t / 20 * 20) + " Td (f) Tj ET\n";
    pdf.Stream(5, content + "q /Fm Do Q\n");
    pdf.Object(6, "<< /Length " + std::to_string(form.size()) +
                      " /Type /XObject /Subtype /Form /BBox [0 0 612 792] /Matrix [0.5 0 0 0.5 0 400]"
                      " /Resources << /Font << /F0 3 0 R >> >> >>\nstream\n" + form + "\nendstream");
    for (int p = 0; p < pages; ++p)
        pdf.Object(first + p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R /Resources 4 0 R >>");
    return pdf.Save(path);
}

void BenchTextPointSizeRun(const std::string& path) {
    GOVTable chain;
    chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    chain.Append(new GOVCheckTextPointSize(5.0, 1, -1));
    GODocument document{GPathName(path.c_str())};
    GOVDefaultActor actor;
    actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
}

void BM_TextPointSizeBesideMutool(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    ovbench::ScratchFolder scratch("ovbench-textsize");
    const std::string path = scratch.Path() + "/sizes.pdf";
    if (scratch.Path().empty() || !BenchTextPointSizeWrite(path, pages)) {
        state.SkipWithError("could not write the document");
        return;
    }
    ovbench::CompareWithTool(state, [&] { BenchTextPointSizeRun(path); },
                             {"mutool", "draw", "-q", "-F", "stext", "-o", "/dev/null", path}, "mutool_ms",
                             std::to_string(pages * kBenchTextsPerPage) + " text objects", "point-size check",
                             "mutool stext");
}

}  // namespace

BENCHMARK(BM_TextPointSizeBesideMutool)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
