// The main job as an operator runs it: one run of the tool over every file
// of the corpus beside one run of the tool per file, both with the default
// profile and their outputs written. Reports the time per file of each and
// what the batch saves per file (the engine's start and stop, once instead of
// once a file), and whether the batch's summary counts the files as their
// own runs' exit codes do.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"

extern char** environ;

namespace {

// The tool with the arguments, its output stream into `out`, its error
// stream thrown away; the exit code, -1 when it did not end by itself.
int BenchBatchRunTool(const std::vector<std::string>& arguments, const std::string& out) {
    std::vector<std::string> args = {OV_PREFLIGHT_TOOL};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::string BenchBatchRunText(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

void BM_BatchRunCorpus(benchmark::State& state) {
    const std::vector<std::string> files = ovbench::CorpusFiles();
    ovbench::ScratchFolder scratch("ovbench-batchrun");
    if (files.empty() || scratch.Path().empty()) {
        state.SkipWithError("needs the corpus");
        return;
    }
    const std::string out = scratch.Path() + "/out";
    const std::string printed = scratch.Path() + "/printed.txt";
    std::vector<std::string> batch = {"--quiet", "--out", scratch.Path()};
    batch.insert(batch.end(), files.begin(), files.end());
    int counts[3] = {};
    int unexpected = 0;
    double separateMs = 0, batchMs = 0;
    std::string summary;
    int batchCode = -1;
    for (auto _ : state) {
        counts[0] = counts[1] = counts[2] = unexpected = 0;
        auto start = std::chrono::steady_clock::now();
        for (const std::string& file : files) {
            const int code = BenchBatchRunTool({file, "--quiet", "--out", scratch.Path()}, printed);
            if (code >= 0 && code <= 2) ++counts[code];
            else ++unexpected;
        }
        separateMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        batchCode = BenchBatchRunTool(batch, printed);
        batchMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        summary = BenchBatchRunText(printed);
    }
    const std::string expected = std::to_string(files.size()) + " files: " + std::to_string(counts[0]) +
                                 " without findings, " + std::to_string(counts[1]) + " with findings, " +
                                 std::to_string(counts[2]) + " not checked\n";
    const double n = static_cast<double>(files.size());
    state.counters["files"] = n;
    state.counters["separate_ms_per_file"] = separateMs / n;
    state.counters["batch_ms_per_file"] = batchMs / n;
    state.counters["saved_ms_per_file"] = (separateMs - batchMs) / n;
    state.counters["counts_match"] = summary == expected && unexpected == 0 ? 1 : 0;
    std::printf("%d files: %.1f ms a file in separate runs, %.1f ms a file in one batch, %.1f ms saved a file; "
                "batch summary %s the separate exit codes (%s)\n",
                static_cast<int>(n), separateMs / n, batchMs / n, (separateMs - batchMs) / n,
                summary == expected ? "matches" : "does NOT match", expected.substr(0, expected.size() - 1).c_str());
    if (unexpected) std::printf("%d separate runs did not end with 0, 1 or 2\n", unexpected);
    if (summary != expected || unexpected)
        state.SkipWithError(("batch exit " + std::to_string(batchCode) + ", summary: " + summary).c_str());
}
BENCHMARK(BM_BatchRunCorpus)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
