// Outlines of 10^3 to 10^6 points in the editor's geometry: transforming a
// compound, drawing it into a contour engine and projecting a point onto
// the outline. Each walks the points once, so each grows linearly.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "BenchContourSink.h"
#include "Compound.h"
#include "PathBuilder.h"
#include "Segments.h"

namespace {

// A closed polygon of n points on a wavy circle about (10^7, 10^7).
std::unique_ptr<KvelObj::Compound> BenchOutlineCompound(int64_t n) {
    // Runs at each call, so the geometry is initialized before the first point is made, whichever
    // benchmarks a filter picks.
    KvelObj::Initialize();
    KvelObj::PathBuilder builder;
    for (int64_t i = 0; i < n; ++i) {
        const double a = 2 * M_PI * static_cast<double>(i) / static_cast<double>(n);
        // The 50 waves keep the radius between 8.9 and 9.1 million, so every coordinate stays
        // positive. At the smallest size, 1000 points, each wave still has 20 points.
        const double r = 9000000 + 100000 * std::sin(50 * a);
        const KvelObj::Point p = KvelObj::PointFromDoubles(1e7 + r * std::cos(a), 1e7 + r * std::sin(a));
        if (i == 0)
            builder.MoveTo(p);
        else
            builder.LineTo(p);
    }
    return std::make_unique<KvelObj::Compound>(KvelObj::AsOutline(builder.Close()));
}

void BM_OutlineTransformCompound(benchmark::State& state) {
    const auto compound = BenchOutlineCompound(state.range(0));
    // 0.8 squared plus 0.6 squared is 1, so the matrix turns and shifts without scaling, and the
    // image's coordinates stay about as large as the source's.
    const KvelObj::Transformation m(0.8, 0.6, -0.6, 0.8, 1000, -2000);
    for (auto _ : state) {
        // The unique_ptr takes over the returned compound and frees it within the iteration, so
        // the measured time includes the release.
        std::unique_ptr<KvelObj::Compound> image(KvelObj::TransformCompound(m, compound.get()));
        benchmark::DoNotOptimize(image.get());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

void BM_OutlineDrawTo(benchmark::State& state) {
    const auto compound = BenchOutlineCompound(state.range(0));
    BenchCountingSink sink;
    for (auto _ : state) compound->DrawTo(sink, false);
    benchmark::DoNotOptimize(sink.calls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

void BM_OutlineProjectOntoOutline(benchmark::State& state) {
    const auto compound = BenchOutlineCompound(state.range(0));
    // Borrowed from compound, which has to outlive the loop. The projected point lies about 2.24
    // million from the centre, well inside the ring, so no edge is close to it.
    const KvelObj::Outline* outline = *compound->begin();
    for (auto _ : state)
        benchmark::DoNotOptimize(KvelObj::ProjectOntoOutline(KvelObj::Point(12000000, 9000000), outline));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

// RangeMultiplier has to precede Range, which uses it to build the sizes 1000, 10000, 100000 and
// 1000000.
BENCHMARK(BM_OutlineTransformCompound)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_OutlineDrawTo)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_OutlineProjectOntoOutline)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
