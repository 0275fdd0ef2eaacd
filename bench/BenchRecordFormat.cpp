// The record checks of the report interpreters over a type of up to a
// hundred thousand first-format records: each record is selected once, and
// a selection costs the same however many records the type holds, so the
// time per record stays the same as the type grows.
//
// Built only where the benchmarks are linked with the report generator.
#if __has_include("GODBWalkerRoutines.h")

#include <benchmark/benchmark.h>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GODBWalkerRoutines.h"
#include "XARecordCursor.h"
#include "XAReportDatabase.h"

namespace {

// An engine record type: the front end reads every record of it.
constexpr int32_t kBenchFormatType = 5;

struct BenchFormatSetup {
    explicit BenchFormatSetup(int32_t records) {
        RegisterFileLayer();
        InitializeObjectLayer();
        doc.Open();
        database = new XAReportDatabase(doc, false, XAReportDatabase::kReadOnly);
        GAArray array(doc, kGADirect);
        for (int32_t i = 0; i < records; ++i) {
            GADict record(doc, kGADirect);
            GAArray formats(doc, kGADirect);
            formats.Append(GANumber(doc, 1, kGADirect));
            record.Put(XAReportDatabase::EncodeKey(29), formats);
            record.Put(XAReportDatabase::EncodeKey(7), GANumber(doc, i % 2 ? 13 : 15, kGADirect));
            array.Append(record);
        }
        database->GetRoot().Put(XAReportDatabase::EncodeKey(kBenchFormatType), array);
    }
    ~BenchFormatSetup() {
        delete database;
        doc.Close();
        doc = GADoc();
        TerminateObjectLayer();
    }
    GADoc doc;
    XAReportDatabase* database = nullptr;
};

void BM_RecordFormatReadable(benchmark::State& state) {
    const int32_t records = static_cast<int32_t>(state.range(0));
    BenchFormatSetup setup(records);
    XARecordCursor cursor(*setup.database, kBenchFormatType);
    for (auto _ : state) {
        benchmark::DoNotOptimize(IsRecordFormatReadable(cursor, kBenchFormatType, 2));
        benchmark::DoNotOptimize(WorstRecordKind(cursor, kBenchFormatType));
    }
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_RecordFormatReadable)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

#endif
