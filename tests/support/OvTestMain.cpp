#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "OvTestSupport.h"
#include "OvToolCache.h"

namespace {

// The program's own temporary folder, in the one it was given: TMPDIR
// names it for the tests and for every program they start, so that shards
// of one program running side by side never meet on a file name, and the
// per-user folder the engine keeps in the temporary folder is this run's.
// It is open to every account and sticky, as the machine's temporary
// folder is, for the steps tests run as another user.
ovtest::ScratchDir* gTemporary = nullptr;
pid_t gOwner = 0;

// When the program ends: the engine's per-user folder goes with the
// program's folder; anything else there is what a test did not remove:
// the folder is kept for the run's check to report it, and the program
// fails, naming what is left.
void RemoveTemporaryFolder() {
    // A child forked by a test that ends through exit() runs this too; the
    // folder is its parent's.
    if (!gTemporary || getpid() != gOwner) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(gTemporary->File("Palvenne-" + std::to_string(geteuid())), ec);
    std::string left;
    for (const auto& entry : fs::directory_iterator(gTemporary->Path(), ec)) {
        left += "\n  " + entry.path().filename().string();
    }
    if (!left.empty()) {
        std::fprintf(stderr, "%s: the tests left these in their temporary folder %s:%s\n",
                     program_invocation_short_name, gTemporary->Path().c_str(), left.c_str());
        std::fflush(nullptr);
        // The folder stays with its ScratchDir; ending here skips the rest of
        // the exit, which has nothing left to report.
        _exit(1);
    }
    delete gTemporary;
    gTemporary = nullptr;
}

// Names the folder to the programs the tests start.
constexpr const char* kProgramFolder = "OV_TEST_PROGRAM_TMPDIR";

void MakeTemporaryFolder() {
    // A test program a test starts again (a death test, a test that needs a
    // fresh process, one expected to end abruptly) works in its parent's
    // folder, which outlives it: what it leaves is the parent's to report.
    const char* given = std::getenv("TMPDIR");
    const char* parents = std::getenv(kProgramFolder);
    if (given && parents && std::strcmp(given, parents) == 0) return;
    gTemporary = new ovtest::ScratchDir();
    gOwner = getpid();
    if (chmod(gTemporary->Path().c_str(), 01777) != 0) std::perror("chmod");
    setenv("TMPDIR", gTemporary->Path().c_str(), 1);
    setenv(kProgramFolder, gTemporary->Path().c_str(), 1);
    std::atexit(RemoveTemporaryFolder);
}

}  // namespace

int main(int argc, char** argv) {
    // Tests that need a fresh process start their own program again with a
    // filter naming one test: that run is not one shard of ctest's, whatever
    // shard its parent was.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--gtest_filter=", 15) == 0) {
            unsetenv("GTEST_TOTAL_SHARDS");
            unsetenv("GTEST_SHARD_INDEX");
        }
    }
    MakeTemporaryFolder();
    ovtest::toolcache::PinStore();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
