// Opening the corpus merged into one file of over a thousand pages and
// saving it in full, beside `mutool clean` on the same file: CPU time and
// peak memory of each, both measured as child processes (our side a fork of
// this one, started while it holds little), and their ratios. The merge is
// made once by qpdf in the run's private folder: the corpus files qpdf
// reads, merged once, then that merge taken from as many copies (under
// their own names, so that no object is shared between them) as make 1,000
// pages.
//
// Run it pinned as the peer is compared, e.g.
// `taskset -c 0,1 ovbench --benchmark_filter=BM_SaveCorpusMerge`.
#if __has_include("GADocNativeFactory.h")

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "GAllocator.h"

extern char** environ;

namespace {

constexpr int kMergePages = 1000;
constexpr int kRounds = 3;

// What one child process used.
struct ChildUsage {
    double cpuSeconds = -1;
    long peakKb = -1;
    bool Ok() const { return cpuSeconds >= 0; }
};

double UsageSeconds(const struct rusage& usage) {
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

ChildUsage Waited(pid_t pid) {
    ChildUsage result;
    int status = 0;
    struct rusage usage = {};
    if (wait4(pid, &status, 0, &usage) != pid) return result;
    // qpdf and mutool answer 3 for warnings only.
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3)) return result;
    result.cpuSeconds = UsageSeconds(usage);
    result.peakKb = usage.ru_maxrss;
    return result;
}

ChildUsage RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return ChildUsage();
    return Waited(pid);
}

ChildUsage RunForked(const std::function<void()>& work) {
    // The child starts with what this process holds: what is only cached
    // goes back first.
    GAllocator::Instance()->Purge(-1);
    malloc_trim(0);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return ChildUsage();
    if (pid == 0) {
        int code = 0;
        try {
            work();
        } catch (...) {
            code = 1;
        }
        _exit(code);
    }
    return Waited(pid);
}

int MergePageCount(const std::string& file, const std::string& folder) {
    const std::string out = folder + "/npages.txt";
    const std::string command = "qpdf --show-npages '" + file + "' > '" + out + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return 0;
    std::ifstream in(out);
    int pages = 0;
    in >> pages;
    return pages;
}

bool MergeExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && info.st_size > 0;
}

// The corpus files that qpdf reads, one by one: a damaged file that qpdf
// refuses would make it refuse the whole merge.
std::vector<std::string> QpdfReadable() {
    std::vector<std::string> readable;
    for (const std::string& file : ovbench::CorpusFiles()) {
        if (RunProgram({"qpdf", "--show-npages", file}).Ok()) readable.push_back(file);
    }
    return readable;
}

// The merge of at least kMergePages pages in the folder; empty when it
// could not be made.
std::string MakeMerge(const std::string& folder, int& pages) {
    pages = 0;
    if (folder.empty()) return std::string();
    const std::string once = folder + "/corpus-once.pdf";
    std::vector<std::string> merge = {"qpdf", "--empty", "--pages"};
    const std::vector<std::string> files = QpdfReadable();
    if (files.empty()) return std::string();
    merge.insert(merge.end(), files.begin(), files.end());
    merge.insert(merge.end(), {"--", once});
    RunProgram(merge);
    const int oncePages = MergePageCount(once, folder);
    if (!MergeExists(once) || oncePages <= 0) return std::string();
    const int copies = (kMergePages + oncePages - 1) / oncePages;
    std::vector<std::string> all = {"qpdf", "--empty", "--pages"};
    std::error_code error;
    for (int i = 0; i < copies; ++i) {
        const std::string copy = folder + "/copy-" + std::to_string(i) + ".pdf";
        std::filesystem::copy_file(once, copy, std::filesystem::copy_options::overwrite_existing, error);
        if (error) return std::string();
        all.push_back(copy);
    }
    const std::string target = folder + "/corpus-merge.pdf";
    all.insert(all.end(), {"--", target});
    RunProgram(all);
    pages = MergePageCount(target, folder);
    return MergeExists(target) && pages >= kMergePages ? target : std::string();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_SaveCorpusMerge(benchmark::State& state) {
    ovbench::StartedLayers layers;
    ovbench::ScratchFolder folder("ovbench-savemerge");
    int pages = 0;
    const std::string file = MakeMerge(folder.Path(), pages);
    if (!layers.Started() || file.empty()) {
        state.SkipWithError("no engine, no corpus or no qpdf");
        return;
    }
    const std::string ours = folder.Path() + "/ours.pdf";
    const std::string theirs = folder.Path() + "/theirs.pdf";
    const std::vector<std::string> mutool = {"mutool", "clean", file, theirs};
    std::vector<double> oursCpu;
    std::vector<double> theirsCpu;
    long oursKb = -1;
    long theirsKb = -1;
    for (auto _ : state) {
        // Alternated rounds, so that neither side always meets a warmer
        // cache.
        for (int round = 0; round < kRounds; ++round) {
            const ChildUsage a = RunForked([&] { ovbench::OpenAndSave(file, ours); });
            const ChildUsage b = RunProgram(mutool);
            if (!a.Ok()) {
                state.SkipWithError("our save failed");
                return;
            }
            if (!b.Ok()) {
                state.SkipWithError("mutool clean failed");
                return;
            }
            oursCpu.push_back(a.cpuSeconds);
            theirsCpu.push_back(b.cpuSeconds);
            oursKb = std::max(oursKb, a.peakKb);
            theirsKb = std::max(theirsKb, b.peakKb);
        }
    }
    const double cpu = Median(oursCpu);
    const double peerCpu = Median(theirsCpu);
    state.counters["pages"] = pages;
    state.counters["objects"] = ovbench::ObjectNumbers(file);
    state.counters["ours_cpu_s"] = cpu;
    state.counters["mutool_cpu_s"] = peerCpu;
    state.counters["ours_peak_kb"] = static_cast<double>(oursKb);
    state.counters["mutool_peak_kb"] = static_cast<double>(theirsKb);
    state.counters["ratio_cpu"] = cpu / peerCpu;
    state.counters["ratio_peak"] = static_cast<double>(oursKb) / static_cast<double>(theirsKb);
    std::printf(
        "corpus merge (%d pages): open and full save %.2f CPU-s, %.1f MB; mutool clean %.2f CPU-s, %.1f MB; "
        "ratios %.2f (CPU), %.2f (memory); this process held %.1f MB when it forked\n",
        pages, cpu, oursKb / 1024.0, peerCpu, theirsKb / 1024.0, cpu / peerCpu,
        static_cast<double>(oursKb) / static_cast<double>(theirsKb), ovbench::ResidentKb() / 1024.0);
}
BENCHMARK(BM_SaveCorpusMerge)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

#endif
