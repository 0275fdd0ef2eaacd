// The shipped action list "Compress streams and objects" over every file of
// the corpus, each opened, fixed and saved in full, beside `qpdf
// --object-streams=generate --compress-streams=y in.pdf out.pdf` on the same
// files. Reports the time per file of each, their ratio, and the size of
// the outputs against the inputs (ours, qpdf's, and ours against qpdf's).
// Files the engine refuses (encrypted, damaged beyond repair) are left out
// of both sides and counted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "GADocSaveParams.h"
#include "GException.h"
#include "GODocument.h"
#include "GOVActor.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GOVisitorBase.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GTable.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GmActionListVisitors.h"
#include "GrReportDatabase.h"
#include "GrReportLayerStart.h"
#include "LibraryResources.h"

namespace {

// Compares a stored action list with the qpdf command over a corpus, in time and output size.
// BenchCompressRun does one file on the engine's side: it reads the actions, opens the document,
// runs them and saves. The benchmark loops over the files, times both tools, and adds a file to
// the totals only when both succeed, so the sums cover the same set. The visitor and report layers
// must be started before the list is opened, and the report layer is stopped on each exit after
// that. A size that can't be read counts as 0.
double BenchCompressSize(const std::string& path) {
    std::error_code error;
    const uintmax_t bytes = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<double>(bytes);
}

// Runs the stored list over the file and saves it; false when the engine
// refused the file.
bool BenchCompressRun(GmActionListFile& list, const std::string& path, const std::string& target) {
    try {
        // The visitors are built anew from the stored list for each file, so the time of reading
        // the actions is included.
        GTable<GOVisitorBase*> built;
        ReadStoredActions(*list.GetActionList(), built);
        GOVTable chain;
        for (int32_t i = 0; i < built.Count(); ++i) chain.Append(built[i]);
        // Declared before the document, so the document is destroyed first, while the report
        // database is still current.
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GODocument document{GPathName(path.c_str())};
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
        document.Save(GADocSaveParams(0, GPathName(target.c_str()), 0, 0));
        return true;
    } catch (...) {
        // Any exception, from reading the actions to saving, counts as a refusal. The caller then
        // doesn't look at the target.
        return false;
    }
}

void BM_CompressActionListBesideQpdf(benchmark::State& state) {
    const std::vector<std::string> files = ovbench::CorpusFiles();
    ovbench::ScratchFolder scratch("ovbench-compress");
    const OrShippedFile* shipped = FindShippedActionList("Compress streams and objects");
    if (files.empty() || scratch.Path().empty() || !shipped) {
        state.SkipWithError("needs the corpus and the shipped list");
        return;
    }
    // The report layer is started only if the visitor layers did start.
    if (!ovbench::StartVisitorLayers() || !GrReportLayerStart()) {
        state.SkipWithError("the engine does not start");
        return;
    }
    const std::string listPath = std::string(OV_RESOURCES_DIR) + "/" + kOrActionListFolder + "/" + shipped->file;
    GPathName listName;
    listName.SetFromPlatform(GString(listPath.c_str(), GUTF8Encoding::Instance()));
    GmActionListFile list(listName, false);
    if (!list.IsValid()) {
        state.SkipWithError("the shipped list does not open");
        // From here on the report layer is running, so this early return has to stop it.
        GrReportLayerStop();
        return;
    }
    // Both outputs are reused for every file, so their sizes must be taken before the next file is
    // processed.
    const std::string ours = scratch.Path() + "/ours.pdf";
    const std::string theirs = scratch.Path() + "/theirs.pdf";
    double oursMs = 0, qpdfMs = 0, inputBytes = 0, oursBytes = 0, qpdfBytes = 0;
    int fixed = 0, refused = 0, qpdfFailed = 0;
    for (auto _ : state) {
        // Cleared on each pass, so the figures describe the last pass and not a sum over several.
        oursMs = qpdfMs = inputBytes = oursBytes = qpdfBytes = 0;
        fixed = refused = qpdfFailed = 0;
        for (const std::string& file : files) {
            auto start = std::chrono::steady_clock::now();
            const bool done = BenchCompressRun(list, file, ours);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (!done) {
                ++refused;
                // Leaves before qpdf is run, so a refused file costs neither side any time.
                continue;
            }
            start = std::chrono::steady_clock::now();
            // The time includes starting the qpdf process, while ours runs inside this one.
            const bool qpdfDone =
                ovbench::Run({"qpdf", "--object-streams=generate", "--compress-streams=y", file, theirs});
            const double theirMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (!qpdfDone) {
                ++qpdfFailed;
                // Drops our time for this file as well. Of 100 files with 3 refused and 2 failed
                // by qpdf, 95 enter the totals.
                continue;
            }
            ++fixed;
            oursMs += ms;
            qpdfMs += theirMs;
            inputBytes += BenchCompressSize(file);
            oursBytes += BenchCompressSize(ours);
            qpdfBytes += BenchCompressSize(theirs);
        }
    }
    GrReportLayerStop();
    // Without a fixed file the averages and ratios below would divide by zero.
    if (fixed == 0) {
        state.SkipWithError("no file was fixed");
        return;
    }
    state.counters["files"] = fixed;
    state.counters["refused"] = refused;
    state.counters["ours_ms_per_file"] = oursMs / fixed;
    state.counters["qpdf_ms_per_file"] = qpdfMs / fixed;
    // A ratio of totals, so slow files weigh more than quick ones; above 1 means ours took longer.
    // With 300 ms against 200 ms it is 1.5.
    state.counters["time_ratio"] = oursMs / qpdfMs;
    state.counters["ours_size_ratio"] = oursBytes / inputBytes;
    state.counters["qpdf_size_ratio"] = qpdfBytes / inputBytes;
    state.counters["ours_to_qpdf_size"] = oursBytes / qpdfBytes;
    // Also names the files qpdf failed on by number, which no counter carries.
    std::printf("Compress streams and objects, %d files (%d refused, %d refused by qpdf): ours %.1f ms a file, "
                "qpdf %.1f ms a file, time ratio %.2f; size after/before ours %.3f, qpdf %.3f, ours/qpdf %.3f\n",
                fixed, refused, qpdfFailed, oursMs / fixed, qpdfMs / fixed, oursMs / qpdfMs, oursBytes / inputBytes,
                qpdfBytes / inputBytes, oursBytes / qpdfBytes);
}

// One pass over the corpus is enough. The benchmark's own time covers both tools together, so read
// the counters for each side.
BENCHMARK(BM_CompressActionListBesideQpdf)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
