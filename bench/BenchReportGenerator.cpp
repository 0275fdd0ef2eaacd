// The report generator base over a report database of many records:
// collecting them into report items (every record is offered to the items
// of its configuration, newest first, up to the item limit), counting and
// ordering the items. One configuration puts every record before the same
// items; a thousand spread them. Time of one run, and the peak memory of a
// run in a child process beside that of the database alone.
//
// Built only where the benchmarks are linked with the report generator.
#if __has_include("GrReportGenerator.h")

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GBuffer.h"
#include "GName.h"
#include "GrAnyObjectID.h"
#include "GrRDBHolder.h"
#include "GrRecord.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "GrReportDatabase.h"
#include "GrReportGenerator.h"
#include "GrReportLayerStart.h"
#include "GrValueBuffer.h"
#include "GrValueNumber.h"
#include "GrValueString.h"
#include "ReportStringTable.h"

namespace {

class BenchGenerator : public GrReportGenerator {
public:
    using GrReportGenerator::GrReportGenerator;
    void WriteReport() override { SortItems(nullptr); }
};

// `records` warnings logged over `configurations` configurations at the
// database level; each names one of 200 objects, so that a configuration
// has up to 200 items.
struct BenchGeneratorSetup {
    BenchGeneratorSetup(int32_t records, int32_t configurations) {
        RegisterFileLayer();
        GrReportLayerStart();
        RegisterReportStrings();
        holder.reset(new GrRDBHolder());
        GrReportDatabase* database = holder->GetMain(true);
        std::vector<GrRecord*> logged;
        for (int32_t c = 0; c < configurations; ++c) {
            GrRecordConfiguration* configuration = database->GetConfigurationStore().CreateConfiguration(2, false);
            configuration->GetContext()->SetText(GBuffer("enUS"), GString("Object %Name% is too small"));
            configuration->GetConstants()->SetOwnedValue(GName("Category"),
                                                         GAutoPtr<GrValue>(new GrValueBuffer(GBuffer("Check"))));
            logged.push_back(database->AddRecord(configuration));
        }
        const GName instances("Instances");
        const GName name("Name");
        for (int32_t i = 0; i < records; ++i) {
            GrRecord* record = logged[static_cast<size_t>(i % configurations)];
            record->AddValue(instances, GAutoPtr<GrValue>(new GrValueNumber(i)),
                             GAutoPtr<GrObjectID>(new GrAnyObjectID(i)));
            record->AddValue(name, GAutoPtr<GrValue>(new GrValueString(GString((i / configurations) % 200))),
                             GAutoPtr<GrObjectID>(new GrAnyObjectID(i)));
        }
    }
    ~BenchGeneratorSetup() {
        holder.reset();
        GrReportLayerStop();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    std::unique_ptr<GrRDBHolder> holder;
};

void BM_ReportGeneratorRun(benchmark::State& state) {
    const int32_t records = static_cast<int32_t>(state.range(0));
    const int32_t configurations = static_cast<int32_t>(state.range(1));
    BenchGeneratorSetup setup(records, configurations);
    int32_t items = 0;
    for (auto _ : state) {
        BenchGenerator generator(setup.holder.get());
        generator.Run();
        items = generator.GetItemCount();
    }
    state.counters["items"] = items;
    state.SetItemsProcessed(state.iterations() * records);
    const long peak = ovbench::PeakKbOfChild([&] {
        BenchGenerator generator(setup.holder.get());
        generator.Run();
    });
    const long floor = ovbench::PeakKbOfChild([] {});
    state.counters["peak_run_mb"] = static_cast<double>(peak) / 1024.0;
    state.counters["peak_database_mb"] = static_cast<double>(floor) / 1024.0;
}
BENCHMARK(BM_ReportGeneratorRun)
    ->Args({10000, 1})
    ->Args({10000, 1000})
    ->Args({100000, 1})
    ->Args({100000, 1000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

#endif
