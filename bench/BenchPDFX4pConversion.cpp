// The PDF/X-4p to PDF/X-4 conversion over a run of documents that each
// refer to an installed CMYK profile: the first document reads the
// installed profiles, every later one is matched against what was read
// (profiles_read_per_later_document stays 0), so a long run does not hash
// the profile folder once per document.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "GADict.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GAString.h"
#include "GCColorManipulation.h"
#include "GICCProfileReader.h"
#include "GName.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOOutputIntent.h"
#include "GOVChangePDFX4pOutpIntToX4.h"
#include "GOVLayer.h"
#include "GPathName.h"
#include "GrReportDatabase.h"

namespace {

const char kBenchX4pProfile[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

// One document converted: a fresh document whose only output intent refers
// to the profile by its digest.
double BenchX4pConvertOne(const GBuffer& checkSum) {
    GODocument document(true);
    GOOutputIntent* intent = document.AddOutputIntent();
    intent->SetSubtype(GString("GTS_PDFX"));
    const GADoc doc = document.GetGADoc();
    GADict reference(doc, kGADirect);
    reference.Put(GName("CheckSum"), GAString(doc, checkSum, kGADirect));
    reference.Put(GName("ProfileCS"), GAString(doc, GBuffer("CMYK"), kGADirect));
    intent->SetDestOutputProfileRef(reference);
    const auto start = std::chrono::steady_clock::now();
    GOVChangePDFX4pOutpIntToX4 fix;
    fix.EnableLogging(true);
    fix.PrepareConfiguration();
    document.PushSelection(true);
    fix.VisitDocument(&document);
    fix.EndDocument(&document);
    document.Pop();
    fix.FinishLogging();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PDFX4pConversionPerDocument(benchmark::State& state) {
    if (!std::filesystem::exists(kBenchX4pProfile)) {
        state.SkipWithError("no installed CMYK profile");
        return;
    }
    RegisterFileLayer();
    if (!GOInitialize() || !GOVLayerStart()) {
        state.SkipWithError("the engine does not start");
        return;
    }
    {
        GrReportDatabase database;
        GrReportDatabaseScope scope(&database);
        GICCProfileReader reader{GPathName(kBenchX4pProfile)};
        uint8_t digest[16];
        reader.GetDigest(digest);
        const GBuffer checkSum(digest, 16);
        const int64_t before = GCColorManipulation::GetProfileReadCount();
        const double first = BenchX4pConvertOne(checkSum);
        const int64_t afterFirst = GCColorManipulation::GetProfileReadCount();
        double later = 0;
        int64_t documents = 0;
        for (auto _ : state) {
            later += BenchX4pConvertOne(checkSum);
            ++documents;
        }
        state.counters["first_document_s"] = first;
        state.counters["later_document_s"] = documents ? later / static_cast<double>(documents) : 0;
        state.counters["profiles_read_by_first_document"] = static_cast<double>(afterFirst - before);
        state.counters["profiles_read_per_later_document"] =
            documents ? static_cast<double>(GCColorManipulation::GetProfileReadCount() - afterFirst) /
                            static_cast<double>(documents)
                      : 0;
    }
    GOVLayerStop();
    GOTerminate();
    SetObjectLayerHooks(GAObjectLayerHooks());
}
BENCHMARK(BM_PDFX4pConversionPerDocument)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
