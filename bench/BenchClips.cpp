// The clip of 10,000 elements of a page: all under one clip (every element
// after the first answered from the cache) and under three clips taken in
// turn (every element analysed again: outline, scan conversion, region).
// Reports the time per element; the misses show what the one-entry cache
// saves on a page whose elements share their clip.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOClipPath.h"
#include "GOInitialize.h"
#include "GOSubPath.h"
#include "GSharedObject.h"
#include "GprClipManager.h"

namespace {

constexpr int64_t kBenchClipElements = 10000;

// A star of `points` tips around (cx, cy), under the non-zero rule.
GOClipPath* BenchClipStar(double cx, double cy, double radius, int points) {
    auto* clip = new GOClipPath();
    auto* sub = new GOSubPath();
    for (int i = 0; i < points; ++i) {
        const double angle = 3.14159265358979 * 2 * (2 * i % points) / points;
        const GPointBase<double> p(cx + radius * std::sin(angle), cy + radius * std::cos(angle));
        if (i == 0)
            sub->MoveTo(p);
        else
            sub->LineTo(p);
    }
    sub->Close();
    clip->AppendSubPath(sub);
    clip->SetFillRule(2);
    return clip;
}

bool BenchClipsStarted() {
    static const bool started = [] {
        RegisterFileLayer();
        return InitializeObjectLayer() && GOInitialize();
    }();
    return started;
}

// Argument: how many clips the elements take in turn.
void BM_ClipRegionPerElement(benchmark::State& state) {
    if (!BenchClipsStarted()) {
        state.SkipWithError("the document model did not start");
        return;
    }
    const int clips = static_cast<int>(state.range(0));
    std::vector<GSharedObject<GOClipPath>> shapes;
    for (int i = 0; i < clips; ++i) shapes.emplace_back(BenchClipStar(300 + 40 * i, 400, 250, 7));
    // A4 at 150 dpi, y downward.
    const GMatrixBase<double> device(150.0 / 72, 0, 0, -150.0 / 72, 0, 1754);
    for (auto _ : state) {
        GprClipManager manager(device, VOZOrivu::Private::RessRect{0, 0, 1240, 1754});
        int64_t painted = 0;
        for (int64_t element = 0; element < kBenchClipElements; ++element) {
            const VOZOrivu::Private::RessHandle region =
                manager.GetClipRegion(shapes[static_cast<size_t>(element % clips)].Get());
            painted += region ? 1 : 0;
        }
        benchmark::DoNotOptimize(painted);
    }
    state.counters["s_per_element"] =
        benchmark::Counter(static_cast<double>(kBenchClipElements),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ClipRegionPerElement)->ArgName("clips")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
