// The report iterator over a document with records on every one of many
// pages, and the commit of such a database (which writes every page slice
// into the database document and reads the database back). The page-slice cache keeps at most a few hundred slices in memory
// and writes the others out; the count it keeps makes that check constant
// time, so walking the pages costs the same per page however many there
// are. Also measured: making the slices (which writes them out as it goes).
//
// Built only where the benchmarks are linked with the report layer.
#if __has_include("GrRDBIterator.h")

#include <benchmark/benchmark.h>

#include <memory>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GrAnyObjectID.h"
#include "GrRDBIterator.h"
#include "GrRDBPageSliceCache.h"
#include "GrRDBSliceDoc.h"
#include "GrRDBSlicePage.h"
#include "GrRecord.h"
#include "GrRecordConfigStore.h"
#include "GrRecordObject.h"
#include "GrReportDatabase.h"
#include "GrValueNumber.h"

namespace {

struct BenchIteratorSetup {
    explicit BenchIteratorSetup(int32_t pages) {
        RegisterFileLayer();
        GOInitialize();
        document.reset(new GODocument(true));
        for (int32_t i = 0; i < pages; ++i) document->InsertNewPage(i, GRectBase<double>(0, 0, 100, 100));
        database.reset(new GrReportDatabase());
        configuration = database->GetConfigurationStore().CreateConfiguration(4, false);
    }
    ~BenchIteratorSetup() {
        database.reset();
        document.reset();
        GOTerminate();
    }
    // One record with two objects on every page.
    GrRDBSliceDoc* Fill() {
        GrRDBSliceDoc* slice = database->FindOrCreateDocSlice(document->GetGADoc());
        const int32_t pages = document->GetPageCount();
        for (int32_t i = 0; i < pages; ++i) {
            GrRecord* record = slice->GetOrCreatePageSlice(*document->GetPage(i))->AddRecord(configuration);
            for (int32_t k = 0; k < 2; ++k)
                record->AddValue(GName("Instances"), GAutoPtr<GrValue>(new GrValueNumber(1)),
                                 GAutoPtr<GrObjectID>(new GrAnyObjectID(i * 2 + k)));
        }
        return slice;
    }
    std::unique_ptr<GODocument> document;
    std::unique_ptr<GrReportDatabase> database;
    GrRecordConfiguration* configuration = nullptr;
};

void BM_ReportPageSlicesFill(benchmark::State& state) {
    const int32_t pages = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<BenchIteratorSetup> setup(new BenchIteratorSetup(pages));
        state.ResumeTiming();
        GrRDBSliceDoc* slice = setup->Fill();
        state.PauseTiming();
        state.counters["in_memory"] = slice->GetPageCache().GetInMemoryCount();
        setup.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * pages);
}
BENCHMARK(BM_ReportPageSlicesFill)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReportIterator(benchmark::State& state) {
    const int32_t pages = static_cast<int32_t>(state.range(0));
    BenchIteratorSetup setup(pages);
    GrRDBSliceDoc* slice = setup.Fill();
    int64_t pairs = 0;
    int32_t peak = 0;
    for (auto _ : state) {
        GrRDBIterator iterator(setup.database.get());
        while (iterator.Next()) {
            ++pairs;
            peak = std::max(peak, slice->GetPageCache().GetInMemoryCount());
        }
    }
    state.counters["pairs_per_walk"] = static_cast<double>(pairs) / static_cast<double>(state.iterations());
    state.counters["peak_in_memory"] = peak;
    state.SetItemsProcessed(state.iterations() * pages);
}
BENCHMARK(BM_ReportIterator)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReportCommit(benchmark::State& state) {
    const int32_t pages = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<BenchIteratorSetup> setup(new BenchIteratorSetup(pages));
        setup->Fill();
        state.ResumeTiming();
        setup->database->Commit();
        state.PauseTiming();
        setup.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * pages);
}
BENCHMARK(BM_ReportCommit)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

#endif
