// A record of the report database holding up to a million identifiers:
// dropping duplicate and incomplete identifiers and handing out the objects
// look identifiers up in hashed tables, so the time per identifier stays
// the same as the record grows. Half of the identifiers are areas, which
// compare within a tolerance but hash exactly; the tables still find them.
//
// Built only where the benchmarks are linked with the report layer.
#if __has_include("GrRecord.h")

#include <benchmark/benchmark.h>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GName.h"
#include "GStringTable.h"
#include "GrAnyObjectID.h"
#include "GrAreaID.h"
#include "GrRecord.h"
#include "GrRecordCollection.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "GrRecordObject.h"
#include "GrReportDatabase.h"
#include "GrValueNumber.h"

namespace {

constexpr int32_t kBenchRecordMessage = 5201095;

// Every object is logged under both variables of the message, once more
// under "Size" for every fourth (a duplicate), and every tenth only under
// "Instances" (incomplete).
void BenchRecordFill(GrRecord& record, int32_t objects) {
    for (int32_t i = 0; i < objects; ++i) {
        const bool area = i % 2 == 1;
        const auto id = [area, i]() -> GAutoPtr<GrObjectID> {
            if (!area) return GAutoPtr<GrObjectID>(new GrAnyObjectID(i));
            GTable<GRectBase<double>> rects;
            rects.Append(GRectBase<double>(i, 0, i + 1, 1));
            return GAutoPtr<GrObjectID>(new GrAreaID(rects, i));
        };
        if (i % 10 != 9) record.AddValue(GName("Size"), GAutoPtr<GrValue>(new GrValueNumber(i % 100)), id());
        if (i % 4 == 0) record.AddValue(GName("Size"), GAutoPtr<GrValue>(new GrValueNumber(i % 100)), id());
        record.AddValue(GName("Instances"), GAutoPtr<GrValue>(new GrValueNumber(1)), id());
    }
}

struct BenchRecordSetup {
    BenchRecordSetup() {
        RegisterFileLayer();
        InitializeObjectLayer();
        GStringTable::GetOrCreateTable(GString("enUS"))->Set(kBenchRecordMessage, GString("%Size%"), nullptr);
        GrRecordConfigStore& store = database.GetConfigurationStore();
        GrRecordContext* context = store.NewContext();
        context->SetStringID(kBenchRecordMessage);
        configuration = store.GetOrCreate(context, store.NewConstants(), 3, false);
    }
    ~BenchRecordSetup() { TerminateObjectLayer(); }
    GrReportDatabase database;
    GrRecordConfiguration* configuration = nullptr;
};

void BM_RecordNormalise(benchmark::State& state) {
    const int32_t objects = static_cast<int32_t>(state.range(0));
    BenchRecordSetup setup;
    for (auto _ : state) {
        state.PauseTiming();
        GrRecordCollection collection(&setup.database);
        GrRecord* record = collection.GetOrCreateRecord(setup.configuration);
        BenchRecordFill(*record, objects);
        state.ResumeTiming();
        record->DropDuplicateIDs();
        record->DropIncompleteIDs();
        benchmark::DoNotOptimize(record);
    }
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_RecordNormalise)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_RecordGetObjects(benchmark::State& state) {
    const int32_t objects = static_cast<int32_t>(state.range(0));
    BenchRecordSetup setup;
    GrRecordCollection collection(&setup.database);
    GrRecord* record = collection.GetOrCreateRecord(setup.configuration);
    BenchRecordFill(*record, objects);
    for (auto _ : state) {
        GTable<GrRecordObject*> out;
        record->GetObjects(out);
        benchmark::DoNotOptimize(out.Count());
        state.PauseTiming();
        for (int32_t i = out.Count() - 1; i >= 0; --i) delete out[i];
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_RecordGetObjects)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

#endif
