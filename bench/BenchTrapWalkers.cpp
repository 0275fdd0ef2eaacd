// The trap engine's boundary walkers and edge sampling over planar maps of
// 10^3 to 10^5 boundaries: a k by k grid of overlapping squares, each an
// element of its own, so that every overlap is a fill of its own.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "BenchTrapGrid.h"

namespace {

using namespace GeoMapper;

// Two benchmarks run over the boundaries collected from one cached grid map per size. The first
// exhausts a forward and a backward walker on both sides of every boundary and counts what they
// yield; the second wraps each boundary in a list and samples it evenly and at given fractions.
// Both only read the shared maps.
struct BTWMap : BenchTrapGrid {
    explicit BTWMap(int k) : BenchTrapGrid(k, 140) {}
};

BTWMap& BTWMapOf(int k) {
    // A map is built on first request and kept until the program ends, so runs with the same k but
    // another limit reuse it. Building happens before the timed loop.
    static std::map<int, std::unique_ptr<BTWMap>> maps;
    auto& slot = maps[k];
    if (!slot) slot.reset(new BTWMap(k));
    return *slot;
}

void BM_TrapWalkers(benchmark::State& state) {
    BTWMap& map = BTWMapOf(int(state.range(0)));
    const double limit = double(state.range(1));
    int64_t yields = 0;
    for (auto _ : state) {
        for (const Trapper::TBoundary& b : map.boundaries)
            for (int32_t side : {0, 1}) {
                Trapper::TForwardWalker forward(b, side, limit);
                Trapper::TBackwardWalker backward(b, side, limit);
                Trapper::TCollapsion c;
                while (forward.Next(c)) ++yields;
                while (backward.Next(c)) ++yields;
            }
    }
    benchmark::DoNotOptimize(yields);
    state.counters["boundaries"] = double(map.boundaries.size());
    // Each boundary is walked four times, by two walkers on each of two sides: 10 boundaries over
    // 5 iterations count as 200 walks, which the library divides by the elapsed time.
    state.counters["walks/s"] =
        benchmark::Counter(double(4 * map.boundaries.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TrapWalkers)
    ->Args({10, 0})
    ->Args({10, 60})
    ->Args({32, 0})
    ->Args({32, 60})
    ->Args({100, 0})
    ->Args({100, 60})
    ->Unit(benchmark::kMillisecond);

void BM_TrapSampling(benchmark::State& state) {
    BTWMap& map = BTWMapOf(int(state.range(0)));
    // The number of fractions must match the 7 passed to SampleAt.
    const double fractions[] = {0.05, 0.2, 0.35, 0.5, 0.65, 0.8, 0.95};
    // The arrays are made once, outside the timed loop, and reused for every boundary.
    Trapper::TPointArray chain(16), first(16), second(16);
    for (auto _ : state) {
        for (const Trapper::TBoundary& b : map.boundaries) {
            Trapper::TCollapsionList list(Trapper::TCollapsion::Boundary(b, 1));
            list.SampleEvenly(8, chain);
            // The evenly spaced samples are dropped here, so SampleAt receives three arrays with a
            // count of zero.
            chain.Truncate(0);
            first.Truncate(0);
            second.Truncate(0);
            list.SampleAt(7, fractions, &chain, 20.0, &first, &second);
        }
        benchmark::DoNotOptimize(chain.Count());
    }
    state.counters["boundaries"] = double(map.boundaries.size());
    state.counters["chains/s"] =
        benchmark::Counter(double(map.boundaries.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TrapSampling)->Arg(10)->Arg(32)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
