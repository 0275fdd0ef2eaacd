/*
 * Times GBuffer::FormatReal beside snprintf with five decimals. Both format the same 4,096
 * generated numbers in each iteration, and one counted item is one number.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

#include "GBuffer.h"

namespace {

// Numbers of the kind a content stream holds: coordinates and matrix entries.
std::vector<double> ContentNumbers() {
    // The fixed seed gives both benchmarks identical values on every call.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> coordinate(-2000.0, 2000.0);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    std::vector<double> values(4096);
    for (size_t i = 0; i < values.size(); ++i) {
        // The four kinds take turns: a fractional coordinate, a whole one (1234.56 is cut to
        // 1234), a fraction below 1 and one below 0.01, such as 0.5 * 0.01 = 0.005.
        switch (i % 4) {
            case 0: values[i] = coordinate(rng); break;
            case 1: values[i] = static_cast<int>(coordinate(rng)); break;
            case 2: values[i] = fraction(rng); break;
            default: values[i] = fraction(rng) * 0.01; break;
        }
    }
    return values;
}

void BM_FormatReal(benchmark::State& state) {
    const std::vector<double> values = ContentNumbers();
    GBuffer out;
    for (auto _ : state) {
        for (double v : values) {
            GBuffer::FormatReal(v, out, true);
            benchmark::DoNotOptimize(out.Data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_FormatReal);

void BM_SnprintfFixed5(benchmark::State& state) {
    const std::vector<double> values = ContentNumbers();
    // Ample room: the longest text, "-2000.00000 ", has 12 characters.
    char out[128];
    for (auto _ : state) {
        for (double v : values) {
            std::snprintf(out, sizeof out, "%.5f ", v);
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_SnprintfFixed5);

}  // namespace
