// Costs at scale, so that their growth with the size of a file shows:
// opening a file and saving it in full, opening it and reading every object
// reachable from the trailer, and the same with every stream decoded. The
// files: all files of the corpus merged into one by qpdf, and generated
// files of 50,000 pages sharing fonts and resources, and of 1/16 and 1/4 of
// that. On each file `qpdf in out` and `mutool clean in out` are timed in the
// same run; the ratios of the median times are printed, with the peak memory
// of each side measured in a child process, and our time per object.
//
// Built only where the benchmarks are linked with the file layer.
#if __has_include("GADocNativeFactory.h")

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "BenchPdfSupport.h"

namespace {

constexpr int kScaleRuns = 5;

// A file of the benchmark; no pages: the merged corpus.
struct ScaleInput {
    const char* name;
    int pages;
};

const ScaleInput kScaleInputs[] = {{"merged-corpus", 0}, {"pages-3125", 3125}, {"pages-12500", 12500},
                                   {"pages-50000", 50000}};

enum class ScaleOp { kSave, kReadObjects, kReadStreams };

struct ScaleOpInfo {
    ScaleOp op;
    const char* name;
    const char* what;
};

const ScaleOpInfo kScaleOps[] = {{ScaleOp::kSave, "save", "open and full save"},
                                 {ScaleOp::kReadObjects, "read-objects", "open and read every object"},
                                 {ScaleOp::kReadStreams, "read-streams", "open and read every stream decoded"}};

// A made file with the peers' measures on it.
struct ScaleFile {
    std::string path;  // empty when it could not be made
    int32_t objects = 0;
    long floorKb = -1;  // this process when the peers were measured
    ovbench::ToolMeasure qpdf;
    ovbench::ToolMeasure mutool;
};

class ScaleFiles {
public:
    // Made, and measured with the peers, on first use.
    const ScaleFile& Get(const ScaleInput& input) {
        auto found = fFiles.find(input.name);
        if (found != fFiles.end()) return found->second;
        ScaleFile& file = fFiles[input.name];
        if (fFolder.Path().empty()) return file;
        const std::string path = fFolder.Path() + "/" + input.name + ".pdf";
        if (!Make(input, path)) return file;
        {
            ovbench::StartedLayers layers;
            if (!layers.Started()) return file;
            file.objects = ovbench::ObjectNumbers(path);
        }
        file.path = path;
        file.floorKb = ovbench::ResidentKb();
        file.qpdf = ovbench::MeasureTool({"qpdf", path, Output("qpdf")}, kScaleRuns);
        file.mutool = ovbench::MeasureTool({"mutool", "clean", path, Output("mutool")}, kScaleRuns);
        return file;
    }

    std::string Output(const char* who) const { return fFolder.Path() + "/" + who + "-out.pdf"; }

private:
    static bool Make(const ScaleInput& input, const std::string& path) {
        if (input.pages > 0) return ovbench::WriteSharedResourcePages(path, input.pages);
        std::vector<std::string> merge = {"qpdf", "--empty", "--pages"};
        const std::vector<std::string> corpus = ovbench::CorpusFiles();
        if (corpus.empty()) return false;
        merge.insert(merge.end(), corpus.begin(), corpus.end());
        merge.push_back("--");
        merge.push_back(path);
        return ovbench::Run(merge);
    }

    ovbench::ScratchFolder fFolder{"ovbench-scale"};
    std::map<std::string, ScaleFile> fFiles;
};

ScaleFiles& Scale() {
    static ScaleFiles files;
    return files;
}

void ScaleRun(ScaleOp op, const std::string& path) {
    switch (op) {
        case ScaleOp::kSave:
            ovbench::OpenAndSave(path, Scale().Output("ours"));
            break;
        case ScaleOp::kReadObjects:
            benchmark::DoNotOptimize(ovbench::OpenAndRead(path, false).objects);
            break;
        case ScaleOp::kReadStreams:
            benchmark::DoNotOptimize(ovbench::OpenAndRead(path, true).streamBytes);
            break;
    }
}

double ScaleMb(long kb) { return kb < 0 ? -1 : kb / 1024.0; }

void BM_Scale(benchmark::State& state, const ScaleInput& input, const ScaleOpInfo& info) {
    const ScaleFile& file = Scale().Get(input);
    if (file.path.empty()) {
        state.SkipWithError(input.pages ? "the file could not be made" : "no corpus, or qpdf could not merge it");
        return;
    }
    // First, while this process holds little of its own.
    const long peakKb = ovbench::PeakKbOfChild([&] {
        ovbench::StartedLayers layers;
        if (!layers.Started()) throw 1;
        ScaleRun(info.op, file.path);
    });
    const double ms = ovbench::TimeOurs(state, [&] { ScaleRun(info.op, file.path); });
    if (ms <= 0) return;
    state.counters["ours_ms"] = ms;
    state.counters["ours_peak_mb"] = ScaleMb(peakKb);
    state.counters["objects"] = file.objects;
    state.counters["us_per_object"] = file.objects ? ms * 1000 / file.objects : -1;
    std::printf("%s, %s: ours %.1f ms, peak %.1f MB; %d objects, %.2f us per object (peaks include %.1f MB "
                "that this process held)\n",
                input.name, info.what, ms, ScaleMb(peakKb), file.objects, file.objects ? ms * 1000 / file.objects : -1.0,
                ScaleMb(file.floorKb));
    const struct {
        const char* name;
        const char* command;
        const ovbench::ToolMeasure& measure;
    } peers[] = {{"qpdf", "qpdf in out", file.qpdf}, {"mutool", "mutool clean in out", file.mutool}};
    for (const auto& peer : peers) {
        const std::string name = peer.name;
        if (!peer.measure.Ok()) {
            state.counters[name + "_ms"] = -1;
            std::printf("    %s: did not run\n", peer.command);
            continue;
        }
        state.counters[name + "_ms"] = peer.measure.ms;
        state.counters[name + "_peak_mb"] = ScaleMb(peer.measure.peakKb);
        state.counters["ratio_" + name] = ms / peer.measure.ms;
        state.counters["memory_ratio_" + name] =
            peakKb > 0 && peer.measure.peakKb > 0 ? static_cast<double>(peakKb) / peer.measure.peakKb : -1;
        std::printf("    %s: %.1f ms, peak %.1f MB; time ratio %.2f, memory ratio %.2f\n", peer.command,
                    peer.measure.ms,
                    ScaleMb(peer.measure.peakKb), ms / peer.measure.ms,
                    state.counters["memory_ratio_" + name].value);
    }
    std::fflush(stdout);
}

const bool kScaleRegistered = [] {
    for (const ScaleOpInfo& info : kScaleOps) {
        for (const ScaleInput& input : kScaleInputs) {
            const std::string name = std::string("BM_Scale/") + info.name + "/" + input.name;
            benchmark::RegisterBenchmark(name.c_str(), [&input, &info](benchmark::State& state) {
                BM_Scale(state, input, info);
            })->Unit(benchmark::kMillisecond)->Iterations(kScaleRuns)->UseRealTime();
        }
    }
    return true;
}();

}  // namespace

#endif
