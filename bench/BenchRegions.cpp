// Union and intersection of two regions of 10,000 runs each, the clips of
// a text page's glyphs: 100 lines of 100 glyph boxes, the second page's
// glyphs a few pixels off the first's. Each operation walks both operands'
// bands and runs once, so the time per operation should grow with the
// runs, not with their product.
#include <benchmark/benchmark.h>

#include <vector>

#include "RessImpl.h"

namespace {

using VOZOrivu::Private::RessBandEdge;
using VOZOrivu::Private::RessHandle;
using VOZOrivu::Private::RessSpan;

// Lines of `glyphs` boxes 7 pixels wide, 2 apart, 10 rows high, 4 rows of
// leading between lines.
RessHandle BenchGlyphClips(int lines, int glyphs, int dx, int dy) {
    std::vector<RessBandEdge> edges;
    std::vector<RessSpan> spans;
    for (int line = 0; line < lines; ++line) {
        const int top = dy + line * 14;
        if (line > 0) edges.push_back({top - 4, static_cast<int32_t>(spans.size())});
        edges.push_back({top, static_cast<int32_t>(spans.size())});
        for (int glyph = 0; glyph < glyphs; ++glyph) spans.push_back({dx + glyph * 9, dx + glyph * 9 + 7});
    }
    edges.push_back({dy + (lines - 1) * 14 + 10, static_cast<int32_t>(spans.size())});
    return VOZOrivu::Private::MakeBandedRegion(edges, spans);
}

enum BenchRegionOp { kBenchUnite = 0, kBenchIntersect = 1 };

// Arguments: the operation, the glyphs per line (the runs are 100 times
// as many).
void BM_RegionCombine(benchmark::State& state) {
    const int glyphs = static_cast<int>(state.range(1));
    const RessHandle a = BenchGlyphClips(100, glyphs, 0, 0);
    const RessHandle b = BenchGlyphClips(100, glyphs, 3, 5);
    const bool unite = state.range(0) == kBenchUnite;
    int64_t area = 0;
    for (auto _ : state) {
        const RessHandle result = unite ? a->Unite(*b) : a->Intersect(*b);
        benchmark::DoNotOptimize(result.get());
        area = result ? result->Area() : 0;
    }
    state.counters["runs"] = 100.0 * glyphs;
    state.counters["area"] = static_cast<double>(area);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_RegionCombine)
    ->ArgNames({"op", "glyphs"})
    ->Args({kBenchUnite, 10})
    ->Args({kBenchUnite, 100})
    ->Args({kBenchIntersect, 10})
    ->Args({kBenchIntersect, 100});

}  // namespace
