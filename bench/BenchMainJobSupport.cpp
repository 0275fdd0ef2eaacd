/*
 * Runs a list of files through one preflight engine inside the calling process, for benchmarks
 * that need timings or a count of refusals. The build's resource folder is registered before the
 * engine starts, and the job's text output goes to a string stream instead of the console.
 */
#include "BenchMainJobSupport.h"

#include <chrono>
#include <sstream>

#include "FileSpec.h"
#include "PreflightJob.h"
#include "ResourceLocations.h"

namespace ovbench {

namespace {

// The assembled resource folder of the build, which the benchmark program
// does not lie beside.
class BenchMainJobResources : public KvelSys::ResourceProvider {
public:
    bool GetFolder(KvelSys::FileSpec& folder, bool) override {
        folder = KvelSys::FileSpec(std::string(OV_RESOURCES_DIR));
        folder.SetToFolder();
        return true;
    }
};

}  // namespace

int PreflightFiles(const std::vector<std::string>& files, const std::string& out, std::vector<double>* msPerFile,
                   bool annotated) {
    std::ostringstream quiet;
    int refused = 0;
    BenchMainJobResources resources;
    KvelSys::ResourceLocations::Push(&resources);
    // Unregisters the provider on every way out, exceptions included. Being declared before the
    // engine, it is destroyed after it, so the resources stay registered for the engine's whole
    // life.
    struct Pop {
        BenchMainJobResources& resources;
        ~Pop() { KvelSys::ResourceLocations::Pop(&resources); }
    } pop{resources};
    PreflightEngine engine(quiet);
    for (const std::string& file : files) {
        PreflightArguments arguments;
        arguments.file = file;
        arguments.outputFolder = out;
        arguments.annotated = annotated;
        // Emptied for each file so that output does not pile up over a long list.
        quiet.str(std::string());
        const auto start = std::chrono::steady_clock::now();
        if (PreflightFile(arguments, quiet, quiet) == 2) ++refused;
        if (msPerFile)
            msPerFile->push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return refused;
}

}  // namespace ovbench
