// The font checks of a compliance run over many pages that share 20 fonts,
// beside pdffonts listing the same file: the checks judge each font once per
// page it is used on, so their cost grows with the pages (1,000 against
// 10,000 shows it).
#include <benchmark/benchmark.h>

#include <string>

#include "BenchPdfSupport.h"
#include "GODocument.h"
#include "GOPDFXSupport.h"
#include "GOVActor.h"
#include "GOVCheckFontEmbedded.h"
#include "GOVCheckMissingCharacters.h"
#include "GOVCheckOpenTypeEmbedded.h"
#include "GOVScope.h"
#include "GOVSelectFontEmbedded.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GPathName.h"

namespace {

constexpr int kBenchFontCount = 20;

// `pages` pages sharing one resource dictionary of 20 unembedded Type 1
// fonts and one content stream that shows a line in each.
bool BenchFontChecksWrite(const std::string& path, int pages) {
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    const int first = 5 + kBenchFontCount;
    for (int p = 0; p < pages; ++p) kids += std::to_string(first + p) + " 0 R ";
    pdf.Object(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    std::string fonts, content = "BT\n";
    for (int f = 0; f < kBenchFontCount; ++f) {
        pdf.Object(5 + f, "<< /Type /Font /Subtype /Type1 /BaseFont /BenchFont" + std::to_string(f) +
                              " /Encoding /WinAnsiEncoding >>");
        fonts += "/F" + std::to_string(f) + " " + std::to_string(5 + f) + " 0 R ";
        content += "/F" + std::to_string(f) + " 10 Tf 0 -12 Td (Font checks) Tj\n";
    }
    pdf.Object(3, "<< /Font << " + fonts + ">> >>");
    pdf.Stream(4, content + "ET\n");
    for (int p = 0; p < pages; ++p)
        pdf.Object(first + p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources 3 0 R >>");
    return pdf.Save(path);
}

// The checks of the PDF/X-1a font family, linked as a compliance run
// links them.
void BenchFontChecksRun(const std::string& path) {
    GOPDFXSupport::GOPartialPDFXCheck cell;
    cell.LinkNew();
    GOVTable chain;
    auto linked = [&](auto* check) {
        check->Link(cell);
        return check;
    };
    chain.Append(linked(new GOVCheckOpenTypeEmbedded(0)));
    chain.Append(new GOVSelectFontEmbedded(0));
    chain.Append(linked(new GOVCheckFontEmbedded(1, 0)));
    chain.Append(new GOVSelectFontEmbedded(1));
    chain.Append(linked(new GOVCheckMissingCharacters()));
    chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    GODocument document{GPathName(path.c_str())};
    GOVDefaultActor actor;
    actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    benchmark::DoNotOptimize(cell.HasFailed());
}

void BM_FontChecksBesidePdffonts(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    ovbench::ScratchFolder scratch("ovbench-fonts");
    const std::string path = scratch.Path() + "/fonts.pdf";
    if (scratch.Path().empty() || !BenchFontChecksWrite(path, pages)) {
        state.SkipWithError("could not write the document");
        return;
    }
    ovbench::CompareWithTool(state, [&] { BenchFontChecksRun(path); }, {"pdffonts", path}, "pdffonts_ms",
                             std::to_string(pages) + " pages, 20 fonts", "font checks", "pdffonts");
}

}  // namespace

BENCHMARK(BM_FontChecksBesidePdffonts)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
