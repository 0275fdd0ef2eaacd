// Opening the corpus merged into one file of over a thousand pages and
// saving it in full, beside `mutool clean` on the same file: CPU time and
// peak memory of each, both measured as fresh child processes (our side the
// build's open-and-save program, since a fork of this one would start with
// the pages this process holds), and their ratios. The merge is
// made once by qpdf in the run's private folder: the corpus files qpdf
// reads, merged once, then that merge taken from as many copies (under
// their own names, so that no object is shared between them) as make 1,000
// pages.
//
// Run it pinned as the peer is compared, e.g.
// `taskset -c 0,1 ovbench --benchmark_filter=BM_SaveCorpusMerge`.
#if __has_include("GADocNativeFactory.h")

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"

namespace {

constexpr int kMergePages = 1000;
constexpr int kRounds = 5;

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
        if (ovbench::Run({"qpdf", "--show-npages", file})) readable.push_back(file);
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
    ovbench::Run(merge);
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
    ovbench::Run(all);
    pages = MergePageCount(target, folder);
    return MergeExists(target) && pages >= kMergePages ? target : std::string();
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
            const ovbench::ChildUsage a = ovbench::UsageOfProgram({OV_OPEN_SAVE_TOOL, file, ours});
            const ovbench::ChildUsage b = ovbench::UsageOfProgram(mutool);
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
    const double cpu = ovbench::Percentile(oursCpu, 0.5);
    const double peerCpu = ovbench::Percentile(theirsCpu, 0.5);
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
        "ratios %.2f (CPU), %.2f (memory)\n",
        pages, cpu, oursKb / 1024.0, peerCpu, theirsKb / 1024.0, cpu / peerCpu,
        static_cast<double>(oursKb) / static_cast<double>(theirsKb));
}
BENCHMARK(BM_SaveCorpusMerge)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

#endif
