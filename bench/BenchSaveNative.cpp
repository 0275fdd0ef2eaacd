// Opening a PDF file and saving it in full, against `qpdf in.pdf out.pdf`
// doing the same on the same file in the same run; the ratio of the two
// times is printed. Once on a generated file of 5,000 pages (each with its
// own content stream and annotation, sharing fonts and resources), once on
// the largest file of the corpus when the corpus is there (OV_CORPUS_DIR,
// or the shared folder beside the project).
//
// Built only where the benchmarks are linked with the file layer.
#if __has_include("GADocNativeFactory.h")

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchPdfSupport.h"

namespace {

constexpr int kPages = 5000;

// The private folder of the run, with the generated file and the outputs.
struct Inputs {
    ovbench::ScratchFolder folder{"ovbench-savenative"};
    std::string generated;
    std::string largest;  // empty without a corpus

    Inputs() {
        if (folder.Path().empty()) return;
        if (ovbench::WriteSharedResourcePages(folder.Path() + "/generated.pdf", kPages))
            generated = folder.Path() + "/generated.pdf";
        std::error_code error;
        uintmax_t size = 0;
        for (const std::string& file : ovbench::CorpusFiles()) {
            const uintmax_t bytes = std::filesystem::file_size(file, error);
            if (!error && bytes > size) {
                size = bytes;
                largest = file;
            }
        }
    }
};

const Inputs& Files() {
    static const Inputs inputs;
    return inputs;
}

void SaveAgainstQpdf(benchmark::State& state, bool corpus) {
    const std::string path = corpus ? Files().largest : Files().generated;
    if (path.empty()) {
        state.SkipWithError(corpus ? "no corpus" : "the file could not be made");
        return;
    }
    const std::string ours = Files().folder.Path() + "/ours.pdf";
    const std::string theirs = Files().folder.Path() + "/theirs.pdf";
    ovbench::CompareWithTool(
        state, [&] { ovbench::OpenAndSave(path, ours); }, {"qpdf", path, theirs}, "qpdf_ms",
        corpus ? path : "generated 5,000 pages", "open and full save", "qpdf in.pdf out.pdf");
}

void BM_SaveGenerated(benchmark::State& state) { SaveAgainstQpdf(state, false); }
void BM_SaveLargestCorpusFile(benchmark::State& state) { SaveAgainstQpdf(state, true); }

BENCHMARK(BM_SaveGenerated)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveLargestCorpusFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

#endif
