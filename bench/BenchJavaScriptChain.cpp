// The JavaScript selection over an open action that chains a million
// actions through their Next entries, the last one a script: the file
// opened and the chain walked to its end, beside pdfinfo -js reading the
// same file for its scripts.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchPdfSupport.h"
#include "GODocument.h"
#include "GOVSelectJavascript.h"
#include "GPathName.h"

namespace {

bool BenchJavaScriptChainWrite(const std::string& path, int count) {
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R /OpenAction 4 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
    for (int i = 0; i < count - 1; ++i)
        pdf.Object(4 + i, "<</S/GoTo/D[3 0 R/Fit]/Next " + std::to_string(i + 5) + " 0 R>>");
    pdf.Object(3 + count, "<< /S /JavaScript /JS (app.alert\\(1\\)) >>");
    return pdf.Save(path);
}

void BM_JavaScriptChainBesidePdfinfo(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    ovbench::ScratchFolder scratch("ovbench-jschain");
    const std::string path = scratch.Path() + "/chain.pdf";
    if (scratch.Path().empty() || !BenchJavaScriptChainWrite(path, count)) {
        state.SkipWithError("could not write the document");
        return;
    }
    bool everyRunFound = true;
    ovbench::CompareWithTool(
        state,
        [&] {
            GODocument document{GPathName(path.c_str())};
            GOVSelectJavascript select;
            everyRunFound = select.SelectDocument(&document) && everyRunFound;
        },
        {"pdfinfo", "-js", path}, "pdfinfo_ms", std::to_string(count) + " chained actions", "JavaScript selection",
        "pdfinfo -js");
    if (!everyRunFound) state.SkipWithError("the script at the chain's end was not found");
}

}  // namespace

BENCHMARK(BM_JavaScriptChainBesidePdfinfo)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
