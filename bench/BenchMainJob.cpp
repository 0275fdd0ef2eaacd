// The main job over the whole corpus after one start of the engine: every
// file preflighted with the default profile, its report and listing written,
// end to end; beside it qpdf --check of the same files. Reports the time per
// file and per page of both and the peak memory of a child that does the
// whole corpus.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <stdexcept>
#include <vector>

#include "BenchMainJobSupport.h"
#include "BenchPdfSupport.h"

extern char** environ;

namespace {

// The page count qpdf reads; 0 for a file it cannot, and for a count no
// file holds (a page tree's claim of billions of pages).
int BenchMainJobPages(const std::string& file, const std::string& scratch) {
    const std::string out = scratch + "/pages.txt";
    std::vector<char*> argv;
    std::string args[] = {"qpdf", "--show-npages", file};
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return 0;
    std::ifstream in(out);
    long long pages = 0;
    in >> pages;
    return pages > 0 && pages < 1000000 ? static_cast<int>(pages) : 0;
}

void BM_MainJobCorpus(benchmark::State& state) {
    const std::vector<std::string> files = ovbench::CorpusFiles();
    ovbench::ScratchFolder scratch("ovbench-mainjob");
    if (files.empty() || scratch.Path().empty()) {
        state.SkipWithError("needs the corpus");
        return;
    }
    int pages = 0;
    for (const std::string& file : files) pages += BenchMainJobPages(file, scratch.Path());
    int refused = 0;
    double oursMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        try {
            refused = ovbench::PreflightFiles(files, scratch.Path());
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        oursMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const long peakKb = ovbench::PeakKbOfChild([&] { ovbench::PreflightFiles(files, scratch.Path()); });
    double qpdfMs = 0;
    long qpdfPeakKb = 0;
    {
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& file : files) {
            long peak = 0;
            ovbench::Run({"qpdf", "--check", file}, &peak);
            if (peak > qpdfPeakKb) qpdfPeakKb = peak;
        }
        qpdfMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const double n = static_cast<double>(files.size());
    state.counters["files"] = n;
    state.counters["pages"] = pages;
    state.counters["refused"] = refused;
    state.counters["ours_ms_per_file"] = oursMs / n;
    state.counters["ours_ms_per_page"] = pages > 0 ? oursMs / pages : 0;
    state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["qpdf_check_ms_per_file"] = qpdfMs / n;
    state.counters["qpdf_check_ms_per_page"] = pages > 0 ? qpdfMs / pages : 0;
    state.counters["qpdf_peak_mb"] = static_cast<double>(qpdfPeakKb) / 1024.0;
    std::printf("main job over %d files (%d pages): %.1f ms a file, %.2f ms a page, peak %.1f MB; "
                "qpdf --check %.1f ms a file, peak %.1f MB\n",
                static_cast<int>(n), pages, oursMs / n, pages > 0 ? oursMs / pages : 0, peakKb / 1024.0, qpdfMs / n,
                qpdfPeakKb / 1024.0);
}
BENCHMARK(BM_MainJobCorpus)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
