// The page-edge selection over one page of 100,000 paths, most of them
// inside the safe area and some in the margin strips, each iteration
// walking the page with the selection and taking its answers off again;
// and the same page with every contour of one compound path judged alone.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchPdfSupport.h"
#include "GOVSelectCloseToPageEdge.h"
#include "GOVSelectOperator.h"

namespace {

constexpr int kBenchEdgePaths = 100000;

// Every tenth path lies in a margin strip along the left or bottom edge.
std::string BenchEdgeContent(bool compound) {
    std::string content;
    uint32_t seed = 7;
    for (int i = 0; i < kBenchEdgePaths; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int a = static_cast<int>((seed >> 8) % 500);
        seed = seed * 1103515245u + 12345u;
        const int b = static_cast<int>((seed >> 8) % 700);
        const bool edge = i % 10 == 0;
        const int x = edge ? (i % 20 == 0 ? 22 : 50 + a) : 50 + a;
        const int y = edge && i % 20 != 0 ? 22 : 50 + b;
        content += std::to_string(x) + " " + std::to_string(y) + " 3 3 re" + (compound ? "\n" : " f\n");
    }
    if (compound) content += "f\n";
    return content;
}

struct BenchEdgeFile : ovbench::OnePageFile {
    explicit BenchEdgeFile(bool compound)
        : ovbench::OnePageFile(compound ? "compound" : "paths", "/MediaBox [0 0 612 792] /TrimBox [20 20 592 772]",
                               BenchEdgeContent(compound)) {}
};

void BenchEdgeRun(benchmark::State& state, BenchEdgeFile& file, bool dubious) {
    if (!file.Page()) {
        state.SkipWithError("no file");
        return;
    }
    for (auto _ : state) {
        GOVSelectCloseToPageEdge select(10, 10, 10, 10, false, 4, 3, 3, 3, 3, false, dubious);
        GOVSelectOperator pop(GOVSelectOperator::kPop);
        file.Walk(select);
        file.Walk(pop);
    }
    state.SetItemsProcessed(state.iterations() * kBenchEdgePaths);
}

void BM_PageEdgeSelectionOverPaths(benchmark::State& state) {
    static BenchEdgeFile file(false);
    BenchEdgeRun(state, file, false);
}
BENCHMARK(BM_PageEdgeSelectionOverPaths)->Unit(benchmark::kMillisecond);

void BM_PageEdgeSelectionOverSubPaths(benchmark::State& state) {
    static BenchEdgeFile file(true);
    BenchEdgeRun(state, file, true);
}
BENCHMARK(BM_PageEdgeSelectionOverSubPaths)->Unit(benchmark::kMillisecond);

}  // namespace
