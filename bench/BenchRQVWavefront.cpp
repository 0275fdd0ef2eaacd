// The initial front of the offset engine over one clockwise star-shaped
// contour of n segments, every vertex alternating convex and reflex so
// that half the joints get end-point fronts. Only the build is timed;
// it should grow linearly with n.
#include <benchmark/benchmark.h>

#include <cmath>

#include "RQVInputEngine.h"
#include "RQVWavefront.h"

namespace {

void BM_RQVInitialWavefront(benchmark::State& state) {
    const int64_t n = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        RQV::TEngineData data;
        {
            RQV::TInputEngine input(data);
            input.SetOwner(1);
            for (int64_t i = 0; i < n; ++i) {
                // Clockwise: decreasing angle.
                const double a = -2 * M_PI * double(i) / double(n);
                const double r = (i % 2 ? 900000.0 : 1000000.0);
                const ADT::TIntPoint p{int32_t(std::lround(r * std::cos(a))), int32_t(std::lround(r * std::sin(a)))};
                if (i == 0)
                    input.MoveTo(p);
                else
                    input.LineTo(p);
            }
            input.Close();
        }
        state.ResumeTiming();
        RQV::TWavefrontEngine engine(data);
        engine.BuildInitialWavefront();
        benchmark::DoNotOptimize(engine.componentList);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_RQVInitialWavefront)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

}  // namespace
