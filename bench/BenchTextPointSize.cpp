// The text point-size check over 1,000,000 text objects (1,000 pages
// sharing one content stream of 1,000 texts, a tenth of them in a scaled
// form), beside mutool writing the structured text of the same file, which
// works out the same sizes. The run records its hits into a report
// database; it counts the texts judged and those found below the size, and
// fails unless every text was judged.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "BenchPdfSupport.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GODocument.h"
#include "GOVActor.h"
#include "GOVCheckTextPointSize.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOVTextPointSize.h"
#include "GOTextBase.h"
#include "GPathName.h"
#include "GrReportDatabase.h"
#include "GrReportLayerStart.h"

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

// The check, counting the texts it judges and those below its size.
class BenchCountingPointSize : public GOVCheckTextPointSize {
public:
    BenchCountingPointSize(int64_t* judged, int64_t* smaller)
        : GOVCheckTextPointSize(5.0, 1, -1), fJudged(judged), fSmaller(smaller) {}
    GOVisitorBase* Clone() const override { return new BenchCountingPointSize(*this); }
    void LogTextBase(GOTextBase* object) override {
        ++*fJudged;
        if (GOVTextPointSize::OnPage(*object) < 5.0) ++*fSmaller;
        GOVCheckTextPointSize::LogTextBase(object);
    }

private:
    int64_t* fJudged;
    int64_t* fSmaller;
};

void BenchTextPointSizeRun(const std::string& path, int64_t& judged, int64_t& smaller) {
    GOVTable chain;
    chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    auto* check = new BenchCountingPointSize(&judged, &smaller);
    // At level 1 (the default) a check logs, and so judges, nothing.
    check->SetLevel(3);
    chain.Append(check);
    // Into a report database, as a preflight run records its hits.
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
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
    // Without the engine's layers started the walk meets no text at all.
    RegisterFileLayer();
    if (!GrReportLayerStart()) {
        state.SkipWithError("the report layer does not start");
        return;
    }
    int64_t judged = 0, smaller = 0;
    ovbench::CompareWithTool(state, [&] { BenchTextPointSizeRun(path, judged, smaller); },
                             {"mutool", "draw", "-q", "-F", "stext", "-o", "/dev/null", path}, "mutool_ms",
                             std::to_string(pages * kBenchTextsPerPage) + " text objects", "point-size check",
                             "mutool stext");
    state.counters["judged"] = static_cast<double>(judged);
    state.counters["smaller"] = static_cast<double>(smaller);
    std::printf("judged %lld texts, %lld below 5 pt\n", static_cast<long long>(judged), static_cast<long long>(smaller));
    // Every text once per run, and per page 100 texts of 4 pt and 80 form
    // texts placed at half of 6 to 9 pt.
    const int64_t runs = std::max<int64_t>(1, state.iterations());
    if (judged != runs * pages * kBenchTextsPerPage || smaller != runs * pages * 180)
        state.SkipWithError("the check did not judge every text");
    GrReportLayerStop();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

}  // namespace

BENCHMARK(BM_TextPointSizeBesideMutool)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
