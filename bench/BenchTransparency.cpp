// The transparency selection and check and the blend-mode check over a
// generated document of 1,000 and 10,000 pages, each with an ExtGState of
// its own (alternately a fill alpha of 0.5 and the blend mode Multiply),
// against `mutool info` reading the same pages' resources. The tests judge
// each object from its graphics state alone, so the time per page stays
// flat as the document grows.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchPdfSupport.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GODocument.h"
#include "GOVActor.h"
#include "GOVCheckBlendModes.h"
#include "GOVCheckTransparency.h"
#include "GOVScope.h"
#include "GOVSelectTransparency.h"
#include "GOVTable.h"
#include "GPathName.h"
#include "GrReportLayerStart.h"

namespace {

bool BenchTransparencyWrite(const std::string& path, int pages) {
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    // Page p is object 4 + 2p, its ExtGState 5 + 2p.
    for (int p = 0; p < pages; ++p) kids += std::to_string(4 + 2 * p) + " 0 R ";
    pdf.Object(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    pdf.Stream(3, "0 0 1 rg 0 0 100 100 re f q /G0 gs 1 0 0 rg 50 50 100 100 re f Q 0 0 m 200 200 l S");
    for (int p = 0; p < pages; ++p) {
        pdf.Object(4 + 2 * p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 3 0 R "
                              "/Resources << /ExtGState << /G0 " +
                                  std::to_string(5 + 2 * p) + " 0 R >> >> >>");
        pdf.Object(5 + 2 * p, p % 2 ? "<< /Type /ExtGState /BM /Multiply >>" : "<< /Type /ExtGState /ca 0.5 >>");
    }
    return pdf.Save(path);
}

void BM_TransparencyChecksAgainstMutool(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    ovbench::ScratchFolder scratch("ovbench-transparency");
    const std::string path = scratch.Path() + "/transparency.pdf";
    if (scratch.Path().empty() || !BenchTransparencyWrite(path, pages)) {
        state.SkipWithError("could not write the document");
        return;
    }
    RegisterFileLayer();
    if (!GrReportLayerStart()) {
        state.SkipWithError("the report layer does not start");
        return;
    }
    {
        GOVTable chain;
        chain.Append(new GOVSelectTransparency(0, 0, 0));
        auto* check = new GOVCheckTransparency(0, 0, 0);
        check->LinkNew();
        chain.Append(check);
        auto* blend = new GOVCheckBlendModes();
        blend->LinkNew();
        chain.Append(blend);
        ovbench::CompareWithTool(
            state,
            [&] {
                GODocument document{GPathName(path.c_str())};
                GOVDefaultActor actor;
                actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
            },
            {"mutool", "info", path}, "mutool_ms", std::to_string(pages) + " pages", "transparency checks",
            "mutool info");
        state.counters["pages"] = pages;
        if (state.counters.count("ours_ms"))
            state.counters["ours_us_per_page"] = state.counters["ours_ms"] * 1000.0 / pages;
    }
    GrReportLayerStop();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

BENCHMARK(BM_TransparencyChecksAgainstMutool)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
