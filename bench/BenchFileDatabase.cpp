// The file database over a root of 5,000 stored action lists (in 50 folders
// of 100): a cold load that opens every file, a load from the root's cache
// file that opens none, and 1,000 lookups of paths in the loaded tree.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GOInitialize.h"
#include "GUTF8Encoding.h"
#include "GfmFileBaseFactory.h"
#include "GfmFileDatabase.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GmtActionDBClient.h"

namespace {

// Measures loading a folder tree of action lists into the file database, with or without a cache
// file, and looking up paths in the loaded tree. The tree is created under /tmp on first use and
// shared by all benchmarks of the process. Each benchmark starts the object model and registers
// the client for action lists, builds its databases, and stops everything again. Databases must be
// gone before that stop, and a root is added before pending roots are processed.
GPathName BenchFileDatabasePath(const std::string& text) { return GPathName(GString(text.c_str(), GUTF8Encoding::Instance())); }

constexpr int kBenchFileDatabaseFolders = 50;
constexpr int kBenchFileDatabaseFiles = 100;

// The root, made once per process.
const std::string& BenchFileDatabaseRoot() {
    // Stays empty until the first call has made the folder, so later calls return the same path
    // and the files are written once.
    static std::string root;
    if (!root.empty()) return root;
    // A writable array, because mkdtemp replaces the six X characters in place.
    char pattern[] = "/tmp/ovbench-filedb-XXXXXX";
    root = mkdtemp(pattern);
    const std::string first = root + "/first.kxl";
    {
        // One list is written in full and then copied. The inner scope destroys the file object
        // before the first copy is taken.
        GmActionListFile file(BenchFileDatabasePath(first), true);
        file.GetActionList()->SetName(GString("Checks"));
        file.WriteToFile();
    }
    for (int f = 0; f < kBenchFileDatabaseFolders; ++f) {
        const std::string folder = root + "/folder" + std::to_string(f);
        mkdir(folder.c_str(), 0700);
        for (int i = 0; i < kBenchFileDatabaseFiles; ++i)
            GFileSystem::CopyFile(BenchFileDatabasePath(first),
                                  BenchFileDatabasePath(folder + "/list" + std::to_string(i) + ".kxl"), true, false);
    }
    // The pattern file goes away so that the root holds just the 50 folders with their 5,000
    // copies.
    GFileSystem::DeleteFile(BenchFileDatabasePath(first));
    return root;
}

// The file type is looked up after the object model is up, and the client is registered for that
// type. If the model fails to start, false is returned with no client registered, and the callers
// leave without calling the stop function.
bool BenchFileDatabaseStart() {
    RegisterFileLayer();
    if (!GOInitialize()) return false;
    GFileType* type = GFileType::FindByKind(kFileTypeActionList);
    GfmFileBaseFactory::Instance().RegisterClient(type, new GmtActionDBClient(), true);
    return true;
}

// Takes things down in the reverse order of the start: clients first, then the object model, and
// last the hooks, which are replaced by a default set.
void BenchFileDatabaseStop() {
    GfmFileBaseFactory::Instance().UnregisterAll();
    GOTerminate();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

void BM_FileDatabaseLoad(benchmark::State& state) {
    if (!BenchFileDatabaseStart()) {
        state.SkipWithError("the object model did not start");
        return;
    }
    const bool fromCache = state.range(0) != 0;
    const std::string& root = BenchFileDatabaseRoot();
    // The cache lies beside the root and not inside it, so it is not part of the tree being
    // loaded.
    const GPathName cache = BenchFileDatabasePath(root + ".cache");
    GFileType* type = GFileType::FindByKind(kFileTypeActionList);
    if (fromCache) {
        // An untimed load with the same root and cache path, so that the cache exists when timing
        // begins. The scope ends this database before the timed one is created.
        GfmFileDatabase db;
        db.AddRoot(0, BenchFileDatabasePath(root), type, cache, true);
        db.ProcessPendingRoots();
    }
    for (auto _ : state) {
        GfmFileDatabase db;
        // A new database each time, so nothing loaded earlier is reused in memory. The cold case
        // passes an empty cache path and false.
        db.AddRoot(0, BenchFileDatabasePath(root), type, fromCache ? cache : GPathName(), fromCache);
        db.ProcessPendingRoots();
        benchmark::DoNotOptimize(db.GetTreeRoot());
    }
    BenchFileDatabaseStop();
}

void BM_FileDatabaseFindIndexPath(benchmark::State& state) {
    if (!BenchFileDatabaseStart()) {
        state.SkipWithError("the object model did not start");
        return;
    }
    const std::string& root = BenchFileDatabaseRoot();
    {
    // The inner scope destroys the database and the paths before the object model is stopped
    // below.
    GfmFileDatabase db;
    db.AddRoot(0, BenchFileDatabasePath(root), GFileType::FindByKind(kFileTypeActionList),
               BenchFileDatabasePath(root + ".cache"), true);
    db.ProcessPendingRoots();
    GTable<GPathName> paths;
    // The multipliers spread the lookups over the folders: i = 57 gives folder49/list41.kxl. The
    // pattern repeats after 100 steps, so 100 different paths are looked up ten times each.
    for (int i = 0; i < 1000; ++i)
        paths.Append(BenchFileDatabasePath(root + "/folder" + std::to_string((i * 7) % kBenchFileDatabaseFolders) +
                                           "/list" + std::to_string((i * 13) % kBenchFileDatabaseFiles) + ".kxl"));
    for (auto _ : state) {
        int found = 0;
        for (int32_t i = 0; i < paths.Count(); ++i) {
            GfmIndexPath indexPath;
            found += db.FindIndexPath(paths[i], indexPath) ? 1 : 0;
        }
        // A single miss marks the run as failed, so the time of unsuccessful lookups is not taken
        // for a result.
        if (found != paths.Count()) state.SkipWithError("a path was not found");
        benchmark::DoNotOptimize(found);
    }
    }
    BenchFileDatabaseStop();
}

}  // namespace

// Argument 0 loads without a cache and 1 with it; each is timed for a single load.
BENCHMARK(BM_FileDatabaseLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FileDatabaseFindIndexPath)->Unit(benchmark::kMillisecond);
