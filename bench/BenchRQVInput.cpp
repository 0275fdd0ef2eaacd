// The offset engine's input side over a closed wavy contour of n tiny
// segments, half of it outside the working box: feeding it through the
// input engine, and feeding plus the cut to the working box. Time should
// grow linearly with n.
#include <benchmark/benchmark.h>

#include <cmath>

#include "RQVEngineData.h"
#include "RQVInputEngine.h"

namespace {

void BenchFeed(RQV::TInputEngine& e, int64_t n) {
    // The owned edge in the middle gives a working box of about 40000 a side.
    e.SetOwner(1);
    e.MoveTo(ADT::TIntPoint{-1000, 0});
    e.LineTo(ADT::TIntPoint{1000, 0});
    e.SetOwner(0);
    e.Close();
    const double turns = 8;
    for (int64_t i = 0; i < n; ++i) {
        const double a = 2 * M_PI * turns * double(i) / double(n);
        const double r = 10000 + 30000 * double(i) / double(n) + 3 * std::sin(double(i));
        const ADT::TIntPoint p{int32_t(std::lround(r * std::cos(a))), int32_t(std::lround(r * std::sin(a)))};
        if (i == 0)
            e.MoveTo(p);
        else
            e.LineTo(p);
    }
    e.Close();
}

void BM_RQVInput(benchmark::State& state) {
    for (auto _ : state) {
        RQV::TEngineData data;
        RQV::TInputEngine input(data);
        BenchFeed(input, state.range(0));
        benchmark::DoNotOptimize(data.contourList);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RQVInput)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);

void BM_RQVInputAndClip(benchmark::State& state) {
    for (auto _ : state) {
        RQV::TEngineData data;
        RQV::TInputEngine input(data);
        BenchFeed(input, state.range(0));
        input.ClipToWorkingBox(9000);
        benchmark::DoNotOptimize(data.contourList);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RQVInputAndClip)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);

}  // namespace
