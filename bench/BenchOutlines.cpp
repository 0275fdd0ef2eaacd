// Building a device outline of a million line segments and a hundred
// thousand curves, and clipping it to the scan converter's coordinate limit.
// Every segment crosses the limit on one side, so each half-plane pass has
// work at every element; the time per element should stay flat as the
// outline grows.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Outline.h"

namespace {

using VOZOrivu::Private::Outline;
using VOZOrivu::Private::OutlineBuilder;
using VOZOrivu::Private::Point2D;

// A zigzag of `lines` segments across the left and right edges, then a
// subpath of `curves` curves whose ends lie inside and whose control points
// reach beyond the top edge.
void BenchBuildOutline(OutlineBuilder& b, int64_t lines, int64_t curves) {
    b.MoveTo(Point2D(0, -200000));
    for (int64_t i = 0; i < lines; ++i) b.LineTo(Point2D(i % 2 ? 300000.5 : -300000.5, -200000 + 0.3 * i));
    b.ClosePath();
    b.MoveTo(Point2D(0, 0));
    for (int64_t i = 0; i < curves; ++i) {
        const double x = static_cast<double>(i % 1000) * 100;
        b.CurveTo(Point2D(x, 400000), Point2D(x + 50, 400000), Point2D(x + 100, 0));
    }
    b.ClosePath();
}

// Arguments: lines, curves.
void BM_OutlineBuild(benchmark::State& state) {
    const int64_t lines = state.range(0);
    const int64_t curves = state.range(1);
    for (auto _ : state) {
        OutlineBuilder b;
        BenchBuildOutline(b, lines, curves);
        benchmark::DoNotOptimize(b.GetOutline().elements.data());
    }
    state.SetItemsProcessed(state.iterations() * (lines + curves));
    state.counters["s per element"] = benchmark::Counter(
        static_cast<double>(lines + curves), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Arguments: lines, curves, 1 for the stroke variant.
void BM_OutlineClipToLimit(benchmark::State& state) {
    const int64_t lines = state.range(0);
    const int64_t curves = state.range(1);
    const bool stroke = state.range(2) != 0;
    OutlineBuilder b;
    BenchBuildOutline(b, lines, curves);
    const Outline source = b.GetOutline();
    size_t elements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Outline copy = source;
        state.ResumeTiming();
        copy.ClipToLimit(stroke);
        elements = copy.elements.size();
        benchmark::DoNotOptimize(copy.elements.data());
    }
    state.counters["elements out"] = static_cast<double>(elements);
    state.SetItemsProcessed(state.iterations() * (lines + curves));
    state.counters["s per element"] = benchmark::Counter(
        static_cast<double>(lines + curves), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_OutlineBuild)->Args({1000000, 100000})->Args({100000, 10000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutlineClipToLimit)
    ->Args({1000000, 100000, 0})
    ->Args({1000000, 100000, 1})
    ->Args({100000, 10000, 0})
    ->Unit(benchmark::kMillisecond);
