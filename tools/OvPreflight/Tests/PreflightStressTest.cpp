// Many runs of the preflight tool at once for one user: five loops of runs
// share one home, which starts empty, so that the runs make its folders,
// read and replace its caches and settings together. Every run succeeds.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "GFFileManager.h"
#include "OvTestSupport.h"

namespace {

// A one-page file without content: the least a run can check.
std::string BlankPagePdf() {
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets) {
        const std::string digits = std::to_string(offset);
        pdf += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

TEST(PreflightStressTest, RunsInParallelLoopsSharingOneHomeAllSucceed) {
    constexpr int kLoops = 5;
    constexpr int kRunsPerLoop = 40;
    ovtest::ScratchDir scratch;
    const std::string input = scratch.File("blank.pdf");
    std::ofstream(input, std::ios::binary) << BlankPagePdf();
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
