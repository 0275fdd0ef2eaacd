// Runs of the main job at once for one user, as a batch script or several
// operators' scripts start them: five loops of forty runs over a one-page
// file share one home, which starts empty, so that the runs make its
// folders and read and replace its caches and settings together. Reports
// the time per run and counts the runs that did not succeed (the test keeps
// the same loops on fewer runs).
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "BenchPdfSupport.h"

namespace {

void BM_ParallelRunsSharingOneHome(benchmark::State& state) {
    constexpr int kLoops = 5;
    constexpr int kRunsPerLoop = 40;
    ovbench::ScratchFolder scratch("ovbench-parallelruns");
    if (scratch.Path().empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string input = scratch.Path() + "/blank.pdf";
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    if (!pdf.Save(input) || mkdir((scratch.Path() + "/tmp").c_str(), 0700) != 0) {
        state.SkipWithError("cannot write the input");
        return;
    }
    std::atomic<int> failed{0};
    double msPerRun = 0;
    int iteration = 0;
    for (auto _ : state) {
        // Every iteration starts from an empty home of its own.
        const std::string home = scratch.Path() + "/home" + std::to_string(iteration);
        mkdir(home.c_str(), 0700);
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> loops;
        for (int loop = 0; loop < kLoops; ++loop) {
            const std::string out = scratch.Path() + "/out" + std::to_string(iteration) + "-" + std::to_string(loop);
            mkdir(out.c_str(), 0700);
            loops.emplace_back([&, out] {
                const std::vector<std::string> args = {"env", "-u", "XDG_CONFIG_HOME", "-u", "XDG_CACHE_HOME", "-u",
                                                       "XDG_DATA_HOME", "HOME=" + home,
                                                       "TMPDIR=" + scratch.Path() + "/tmp", OV_PREFLIGHT_TOOL,
                                                       "--quiet", "--out", out, input};
                for (int run = 0; run < kRunsPerLoop; ++run)
                    if (!ovbench::Run(args)) ++failed;
            });
        }
        for (std::thread& loop : loops) loop.join();
        msPerRun = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                   (kLoops * kRunsPerLoop);
        ++iteration;
    }
    state.counters["runs"] = kLoops * kRunsPerLoop;
    state.counters["ms_per_run"] = msPerRun;
    state.counters["failed"] = failed.load();
    std::printf("%d loops of %d runs sharing one home: %.1f ms a run, %d runs failed\n", kLoops, kRunsPerLoop,
                msPerRun, failed.load());
    if (failed.load() != 0) state.SkipWithError("runs failed");
}
BENCHMARK(BM_ParallelRunsSharingOneHome)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
