// The PDF report written over a report database of N findings (each its own
// check, at the document, in turns error, warning and fix) with the default
// layout, and saved. Reports the time per finding and the peak memory of a
// child that writes the report once. A finished page is written and lets go
// of its objects, so what the write itself holds does not grow with the
// findings; the report document does, by its pages, until it is saved.
// Run each size in a process of its own (--benchmark_filter=.../N$).
//
// Built only where the benchmarks are linked with the report generator.
#if __has_include("GrPDFReportGenerator.h")

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchPdfSupport.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GOInitialize.h"
#include "GAutoPtr.h"
#include "GBuffer.h"
#include "GName.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GrAnyObjectID.h"
#include "GrPDFReportGenerator.h"
#include "GrRDBHolder.h"
#include "GrRecord.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "GrReportCategory.h"
#include "GrReportDatabase.h"
#include "GrReportGeneratorLayer.h"
#include "GrReportStartUp.h"
#include "GrValueBuffer.h"
#include "GrValueNumber.h"

namespace {

GPathName BenchPDFReportPath(const std::string& path) { return GPathName(GString(path, GUTF8Encoding::Instance())); }

void BenchPDFReportFill(GrRDBHolder& holder, int64_t findings) {
    GrReportDatabase* database = holder.GetMain(true);
    for (int64_t i = 0; i < findings; ++i) {
        const int32_t kind = static_cast<int32_t>(i % 3);
        GrRecordConfiguration* configuration =
            database->GetConfigurationStore().CreateConfiguration(kind == 0 ? 3 : 2, false);
        configuration->GetContext()->SetText(GBuffer("enUS"),
                                             GString(("Font is not embedded: F" + std::to_string(i)).c_str()));
        const int32_t category = kind == 2 ? GrReportCategory::kFix : GrReportCategory::kCheck;
        configuration->GetConstants()->SetOwnedValue(
            GName("Category"), GAutoPtr<GrValue>(new GrValueBuffer(GBuffer(GrReportCategory::GetName(category)))));
        database->AddRecord(configuration)
            ->AddValue(GName("Instances"), GAutoPtr<GrValue>(new GrValueNumber(static_cast<int32_t>(i))),
                       GAutoPtr<GrObjectID>(new GrAnyObjectID(static_cast<int32_t>(i))));
    }
    database->Commit();
}

void BenchPDFReportWrite(GrRDBHolder& holder, const std::string& report) {
    GADoc document;
    document.Open();
    {
        GrPDFReportGenerator generator(&holder, BenchPDFReportPath("/jobs/checked.pdf"), document, GPathName());
        generator.Run();
    }
    document.Save(GADocSaveParams(0, BenchPDFReportPath(report), 0, 0));
    document.Close();
}

void BM_PDFReportFindings(benchmark::State& state) {
    const int64_t findings = state.range(0);
    ovbench::ScratchFolder scratch("ovbench-pdfreport");
    if (scratch.Path().empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string report = scratch.Path() + "/report.pdf";
    RegisterFileLayer();
    if (!GOInitialize()) {
        state.SkipWithError("the object model did not start");
        return;
    }
    GrReportGeneratorLayer::SetAlternateFontsFile(GPathName("/nonexistent/AlternateFont.rep"));
    if (!GrReportStartUp()) {
        state.SkipWithError("the report layer did not start");
        return;
    }
    {
        GrRDBHolder holder;
        BenchPDFReportFill(holder, findings);
        for (auto _ : state) BenchPDFReportWrite(holder, report);
        const long peakKb = ovbench::PeakKbOfChild([&] { BenchPDFReportWrite(holder, report); });
        state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024.0;
    }
    GrReportShutDown();
    GOTerminate();
    state.counters["s_per_finding"] = benchmark::Counter(static_cast<double>(findings),
                                                         benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}

BENCHMARK(BM_PDFReportFindings)
    ->ArgNames({"findings"})
    ->Arg(1000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

#endif
