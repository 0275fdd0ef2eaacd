// The largest page size over a file of 2,000 pages of three sizes in turn:
// the document scan reads every page's box once, then every page that is
// smaller gets the new box; and then the saving of the changed file. The
// time per page stays flat.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchPdfSupport.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVActor.h"
#include "GOVChangePageBox.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GPathName.h"
#include "GrReportDatabase.h"
#include "GrReportLayerStart.h"

namespace {

bool BenchPageBoxWritePages(const std::string& path, int pages) {
    static const char* const kSizes[] = {"[0 0 595 842]", "[0 0 612 792]", "[0 0 420 595]"};
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int p = 0; p < pages; ++p) kids += std::to_string(4 + p) + " 0 R ";
    pdf.Object(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    pdf.Stream(3, "0 0 1 rg 40 40 100 100 re f\n");
    for (int p = 0; p < pages; ++p)
        pdf.Object(4 + p, std::string("<< /Type /Page /Parent 2 0 R /MediaBox ") + kSizes[p % 3] +
                              " /Contents 3 0 R /Resources << >> >>");
    return pdf.Save(path);
}

void BM_PageBoxLargest(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    ovbench::ScratchFolder scratch("ovbench-pagebox");
    const std::string path = scratch.Path() + "/pages.pdf";
    const std::string saved = scratch.Path() + "/saved.pdf";
    if (scratch.Path().empty() || !BenchPageBoxWritePages(path, pages)) {
        state.SkipWithError("could not write the document");
        return;
    }
    RegisterFileLayer();
    if (!GrReportLayerStart()) {
        state.SkipWithError("the report layer does not start");
        return;
    }
    const double ms = ovbench::TimeOurs(state, [&] {
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GODocument document{GPathName(path.c_str())};
        GOVTable chain;
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
        auto* fix = new GOVChangePageBox(GOVChangePageBox::kLargest, GOPage::kMediaBox, 0, 0.1, 0, 1, 0);
        fix->SetLevel(2);
        chain.Append(fix);
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
        document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    });
    state.counters["page"] = pages;
    state.counters["ours_ms"] = ms;
    state.counters["ours_ms_per_page"] = ms / pages;
    GrReportLayerStop();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

BENCHMARK(BM_PageBoxLargest)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
