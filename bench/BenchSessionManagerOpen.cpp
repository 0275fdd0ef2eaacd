// Opening a certified file with 100 stored sessions, each added by a
// certified incremental save: the session list rebuilt from the file and
// aligned with its revisions, and every stored session's state asked (which
// verifies the history once), against `qpdf --check` of the same file.
//
// Built only where the benchmarks are linked with the certify workflow.
#if __has_include("GcwSessionManager.h")

#include <benchmark/benchmark.h>

#include <string>

#include "BenchPdfSupport.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GODocument.h"
#include "GODocumentImp.h"
#include "GOInitialize.h"
#include "GPathName.h"
#include "GcwCoreLayer.h"
#include "GcwSessionManager.h"
#include "GcwStrings.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GflFlavorData.h"
#include "VP2HistoryXMP.h"

namespace {

constexpr int kSessions = 100;

void BenchSessionsStart() {
    static bool started = [] {
        RegisterFileLayer();
        if (!GOInitialize()) return false;
        GflFlavorData::SetFlavorData(new GflFlavorData("Ostrix Vudurudiz", "Ostrix Vudurudiz", "Ostrix Vudurudiz12.0",
                                                       "com.palvenne.engine", "9K", 12, 0, 4, 0, 48, 1, GString()));
        GcwRegisterStrings();
        VP2::Toolkit::Start();
        SetCertifyWorkflow(new GcwtCertifyWorkflowCoreImp());
        return GcwCoreLayerStart();
    }();
    (void)started;
}

// The history written by the manager itself, one incremental save per
// session; format 1 only, so that no signing key is needed.
struct CertifiedFile {
    ovbench::ScratchFolder folder{"ovbench-sessionmanager"};
    std::string path;

    CertifiedFile() {
        BenchSessionsStart();
        if (folder.Path().empty()) return;
        const std::string file = folder.Path() + "/certified.pdf";
        {
            GODocument document(true);
            document.EnsureCatalog();
            document.GetImp()->InsertNewPage(0, GRectBase<double>(0, 0, 300, 300));
            document.GetGADoc().Save(GADocSaveParams(0, GPathName(file.c_str()), 1, 4));
        }
        for (int k = 0; k < kSessions; ++k) {
            GODocument document{GPathName(file.c_str())};
            GcwSessionManager manager(document.GetGADoc(), GcwSessionManager::kWriteFormat1);
            if (!manager.IsCertified()) manager.StartCertification();
            document.SetInfoText(GName("Subject"), GString(std::to_string(k).c_str()));
            document.Save(GADocSaveParams(GADocSaveParams::kIncremental, GPathName(file.c_str()), 0, 0));
        }
        path = file;
    }
};

const CertifiedFile& File() {
    static const CertifiedFile file;
    return file;
}

void BM_OpenCertifiedHistory(benchmark::State& state) {
    const std::string& path = File().path;
    if (path.empty()) {
        state.SkipWithError("the certified file could not be made");
        return;
    }
    int32_t intact = 0;
    ovbench::CompareWithTool(
        state,
        [&] {
            GODocument document{GPathName(path.c_str())};
            GcwSessionManager manager(document.GetGADoc(), GcwSessionManager::kWriteFormat1);
            intact = 0;
            for (int32_t i = 0; i + 1 < manager.GetSessionCount(); ++i)
                if (manager.GetSessionAt(i)->GetState() == 1) ++intact;
            benchmark::DoNotOptimize(intact);
        },
        {"qpdf", "--check", path}, "qpdf_check_ms", "100 certified sessions", "open, rebuild and verify",
        "qpdf --check");
    state.counters["intact_sessions"] = intact;
}

BENCHMARK(BM_OpenCertifiedHistory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

#endif
