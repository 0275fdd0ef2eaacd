// The actor over a generated document of many pages: a chain of selections
// and fixes run page by page (time and peak memory; page-major order keeps
// the memory flat however many pages there are), and a chain whose last
// step deletes every other page during the run, so that every call of the
// earlier steps goes through a page-index map over the growing event lists.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "BenchPdfSupport.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOPathBase.h"
#include "GOVActor.h"
#include "GOVChange.h"
#include "GOVDefaultSelect.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GPathName.h"
#include "GrReportLayerStart.h"

namespace {

// `pages` pages in one flat page tree, all drawing one content stream of 20
// stroked paths.
bool BenchActorWritePages(const std::string& path, int pages) {
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    // Objects 1 to 3 are the catalog, the page tree and the shared content, so page p is object 4
    // + p; three pages give the kids "4 0 R 5 0 R 6 0 R".
    for (int p = 0; p < pages; ++p) kids += std::to_string(4 + p) + " 0 R ";
    pdf.Object(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    std::string content;
    // Path i runs from x = 10 + 20i to 20 + 20i, so the last one (i = 19) ends at x = 400, inside
    // the 612-unit page width.
    for (int i = 0; i < 20; ++i)
        content += std::to_string(10 + i * 20) + " 10 m " + std::to_string(20 + i * 20) + " 300 l S\n";
    pdf.Stream(3, content);
    for (int p = 0; p < pages; ++p)
        pdf.Object(4 + p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 3 0 R /Resources << >> >>");
    return pdf.Save(path);
}

// Selects every path base it is asked about, so the change step behind it in the chain gets as
// much work as possible.
class BenchActorSelectPaths : public GOVDefaultSelect {
public:
    BenchActorSelectPaths() { SetGroupingClass(kGroupAnywhere); }
    GOVisitorBase* Clone() const override { return new BenchActorSelectPaths(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectPathBase(GOPathBase*) override { return true; }
};

// Takes every selected path as changed without a report.
class BenchActorTouchPaths : public GOVDefaultChange {
public:
    BenchActorTouchPaths() {
        SetGroupingClass(kGroupAnywhere);
        GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAll));
    }
    GOVisitorBase* Clone() const override { return new BenchActorTouchPaths(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    int32_t ChangePath(GOPath*) override {
        ++changed;
        return 2;
    }
    // Static, so that the three touch steps of one chain, and any clones of them, add to a single
    // total.
    static long changed;
};

long BenchActorTouchPaths::changed = 0;

// Deletes the page after the one it visits, on every page.
class BenchActorDeleteNext : public GOVDefaultChange {
public:
    GOVisitorBase* Clone() const override { return new BenchActorDeleteNext(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    // Turns the visited page's document index into the run's current index where a map exists,
    // then deletes the page behind it. Of four pages, the visit to the first deletes the second,
    // and the visit to the third, by then at index 1, deletes the fourth. The last remaining page
    // has no successor, and the bound check leaves it alone.
    int32_t ChangeBeginPage(GOPage* page) override {
        GODocument* document = page->GetDocument();
        GOPageIndexMapBase* map = document->GetPageIndexMap();
        const int32_t view = map ? map->FromDocumentIndex(page->GetIndex()) : page->GetIndex();
        if (view + 1 < document->GetPageCount()) document->DeletePage(view + 1);
        return 2;
    }
};

// Opens the file afresh on each call and saves nothing here, so every run starts from the same
// pages even when the chain deletes some. Opening the document is therefore part of the measured
// time.
void BenchActorRun(const std::string& path, GOVTable& chain) {
    GODocument document{GPathName(path.c_str())};
    GOVDefaultActor actor;
    actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
}

void BM_ActorSelectAndChangeChain(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    ovbench::ScratchFolder scratch("ovbench-actor");
    const std::string path = scratch.Path() + "/pages.pdf";
    // Tested before any layer is started, so this return has nothing to shut down.
    if (scratch.Path().empty() || !BenchActorWritePages(path, pages)) {
        state.SkipWithError("could not write the document");
        return;
    }
    RegisterFileLayer();
    if (!GrReportLayerStart()) {
        state.SkipWithError("the report layer does not start");
        return;
    }
    {
        // The enclosing braces destroy the chain before GrReportLayerStop is called.
        GOVTable chain;
        // Three pairs make six steps. If each touch step gets all 20 paths of a page, 1,000 pages
        // give 3 * 20 * 1,000 = 60,000 changed paths per run.
        for (int i = 0; i < 3; ++i) {
            chain.Append(new BenchActorSelectPaths());
            chain.Append(new BenchActorTouchPaths());
        }
        double seconds = 0;
        // The function runs once per page count in the same process, so the total of the previous
        // size must be cleared.
        BenchActorTouchPaths::changed = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            BenchActorRun(path, chain);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        // Taken before the memory measurement, whose extra run of the chain belongs to no
        // iteration.
        state.counters["paths_changed_per_run"] =
            static_cast<double>(BenchActorTouchPaths::changed) / static_cast<double>(state.iterations());
        const long peak = ovbench::PeakKbOfChild([&] { BenchActorRun(path, chain); });
        state.counters["seconds_per_run"] = seconds / static_cast<double>(state.iterations());
        // One iteration over 1,000 pages in 4 seconds gives 250; the test avoids dividing by a
        // zero time.
        state.counters["pages_per_s"] = seconds > 0 ? pages * static_cast<double>(state.iterations()) / seconds : 0;
        state.counters["peak_mb"] = static_cast<double>(peak) / 1024.0;
    }
    GrReportLayerStop();
    SetObjectLayerHooks(GAObjectLayerHooks());
}
// The second size has ten times the pages, so memory that grows with the page count shows up when
// the two peak_mb values are compared.
BENCHMARK(BM_ActorSelectAndChangeChain)->Arg(1000)->Arg(10000)->Unit(benchmark::kSecond)->Iterations(1);

void BM_ActorDeletingPagesDuringARun(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    ovbench::ScratchFolder scratch("ovbench-actor-delete");
    const std::string path = scratch.Path() + "/pages.pdf";
    if (scratch.Path().empty() || !BenchActorWritePages(path, pages)) {
        state.SkipWithError("could not write the document");
        return;
    }
    RegisterFileLayer();
    if (!GrReportLayerStart()) {
        state.SkipWithError("the report layer does not start");
        return;
    }
    {
        // The earlier steps see every call through a map of the deleter's events.
        GOVTable chain;
        chain.Append(new BenchActorSelectPaths());
        chain.Append(new BenchActorTouchPaths());
        chain.Append(new BenchActorDeleteNext());
        double seconds = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            BenchActorRun(path, chain);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.counters["seconds_per_run"] = seconds / static_cast<double>(state.iterations());
        // Computed from the page count, not counted in the document: 500 pages give 250. An odd
        // count rounds down, since the last page has none after it to delete.
        state.counters["deleted_pages"] = pages / 2;
    }
    GrReportLayerStop();
    SetObjectLayerHooks(GAObjectLayerHooks());
}
// Four times the pages should take about four times as long if the cost per page stays level; a
// larger factor points to the growing event lists.
BENCHMARK(BM_ActorDeletingPagesDuringARun)->Arg(500)->Arg(2000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
