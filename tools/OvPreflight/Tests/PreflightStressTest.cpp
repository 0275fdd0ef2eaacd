// Runs of the preflight tool at once for one user: five loops of runs share
// one home, which starts empty, so that the runs make its folders, read and
// replace its caches and settings together. Every run succeeds. The five
// loops' first runs meet in the empty home and every later run replaces the
// caches while others read them; the benchmark of parallel runs times the
// same loops at five times the runs.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "GFFileManager.h"
#include "OvTestSupport.h"
#include "PreflightWarmFontCache.h"

namespace {

TEST(PreflightStressTest, RunsInParallelLoopsSharingOneHomeAllSucceed) {
    constexpr int kLoops = 5;
    constexpr int kRunsPerLoop = 8;
    ovtest::ScratchDir scratch;
    const std::string input = scratch.File("blank.pdf");
    std::ofstream(input, std::ios::binary) << ovtest::PreflightBlankPagePdf();
    const std::string home = scratch.File("home");
    ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(scratch.File("tmp").c_str(), 0700), 0);

    // Per run its exit status and what it printed; each loop writes into a
    // folder of its own, only the home is shared.
    std::vector<std::vector<int>> statuses(kLoops, std::vector<int>(kRunsPerLoop, -1));
    std::vector<std::vector<std::string>> outputs(kLoops, std::vector<std::string>(kRunsPerLoop));
    std::vector<std::thread> loops;
    for (int loop = 0; loop < kLoops; ++loop) {
        const std::string out = scratch.File("out" + std::to_string(loop));
        ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
        loops.emplace_back([&, loop, out] {
            const std::vector<std::string> args = {"env",
                                                   "-u",
                                                   "XDG_CONFIG_HOME",
                                                   "-u",
                                                   "XDG_CACHE_HOME",
                                                   "-u",
                                                   "XDG_DATA_HOME",
                                                   "HOME=" + home,
                                                   "TMPDIR=" + scratch.File("tmp"),
                                                   OV_PREFLIGHT_TOOL,
                                                   "--quiet",
                                                   "--out",
                                                   out,
                                                   input};
            ovtest::ToolStreams streams;
            streams.output = out + "/tool.txt";
            streams.errorsToOutput = true;
            for (int run = 0; run < kRunsPerLoop; ++run) {
                statuses[loop][run] = ovtest::RunTool(args, streams);
                if (statuses[loop][run] != 0) outputs[loop][run] = ovtest::ReadFileBytes(streams.output);
            }
        });
    }
    for (std::thread& loop : loops) loop.join();

    for (int loop = 0; loop < kLoops; ++loop)
        for (int run = 0; run < kRunsPerLoop; ++run)
            EXPECT_EQ(statuses[loop][run], 0) << "loop " << loop << ", run " << run << ":\n" << outputs[loop][run];

    // The runs replaced the font cache whole, one after another: one whole
    // cache is left and no file that was being written.
    std::vector<std::string> caches;
    const std::string folder = home + "/.cache/Palvenne";
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (std::string(entry->d_name).find("fontscache") != std::string::npos) caches.push_back(entry->d_name);
        closedir(dir);
    }
    ASSERT_EQ(caches.size(), 1u) << folder;
    std::vector<GFFileManager::Entry> entries;
    EXPECT_TRUE(GFFileManager::DecodeCache(ovtest::ReadFileBytes(folder + "/" + caches[0]), entries));
    EXPECT_FALSE(entries.empty());
}

}  // namespace
