// Opening a large PDF (10,000 pages, written here) and reading every one of
// its objects, stream data decoded, against `qpdf --check` doing the same
// work on the same file in the same run; the ratio of the two times is
// printed. Once with a classic cross-reference table, once with object and
// cross-reference streams (when qpdf is there to make that form).
//
// Built only where the benchmarks are linked with the file layer.
#if __has_include("GADocNativeFactory.h")

#include <benchmark/benchmark.h>

#include <string>

#include "BenchPdfSupport.h"

namespace {

constexpr int kPages = 10000;

// The generated files, made once per run in a private folder.
struct LargeFiles {
    ovbench::ScratchFolder folder{"ovbench-docnative"};
    std::string classic;
    std::string compressed;  // empty without qpdf

    LargeFiles() {
        if (folder.Path().empty() || !ovbench::WriteSharedResourcePages(folder.Path() + "/classic.pdf", kPages))
            return;
        classic = folder.Path() + "/classic.pdf";
        const std::string out = folder.Path() + "/compressed.pdf";
        if (ovbench::Run({"qpdf", "--object-streams=generate", classic, out})) compressed = out;
    }
};

const LargeFiles& Files() {
    static const LargeFiles files;
    return files;
}

void WalkAgainstQpdf(benchmark::State& state, bool compressed) {
    const std::string path = compressed ? Files().compressed : Files().classic;
    if (path.empty()) {
        state.SkipWithError("the file could not be made (is qpdf installed?)");
        return;
    }
    ovbench::CompareWithTool(
        state, [&] { benchmark::DoNotOptimize(ovbench::OpenAndRead(path, true).streamBytes); },
        {"qpdf", "--check", path}, "qpdf_check_ms", compressed ? "object streams" : "classic table",
        "open and walk", "qpdf --check");
}

void BM_OpenAndWalkClassic(benchmark::State& state) { WalkAgainstQpdf(state, false); }
void BM_OpenAndWalkObjectStreams(benchmark::State& state) { WalkAgainstQpdf(state, true); }

BENCHMARK(BM_OpenAndWalkClassic)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenAndWalkObjectStreams)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

#endif
