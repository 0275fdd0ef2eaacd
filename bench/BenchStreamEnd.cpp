// Where stored stream data end when their Length does not say it: the
// search for "endstream" is linear in the data (the time per byte stays the
// same from one to sixteen megabytes), and a right Length costs the same
// whatever the data's size.
#include <benchmark/benchmark.h>

#include <string>

#include "GANativeStreamEnd.h"
#include "GBuffer.h"
#include "GMemoryInStream.h"

namespace {

// Page-content-like data with many near misses ("end", "obj" words and
// numbers before them), then "endstream".
GBuffer StreamBytes(int64_t size) {
    static const char kPiece[] = "1 0 0 1 72 720 cm (endob objective 12 0 ob) Tj endstrea 3 4 objx ";
    std::string text;
    text.reserve(static_cast<size_t>(size) + 32);
    while (static_cast<int64_t>(text.size()) < size) text += kPiece;
    text.resize(static_cast<size_t>(size));
    text += "\nendstream\nendobj\n";
    GBuffer bytes;
    bytes.Assign(text.data(), static_cast<int32_t>(text.size()));
    return bytes;
}

void BM_StreamEndWithoutLength(benchmark::State& state) {
    const GBuffer bytes = StreamBytes(state.range(0));
    for (auto _ : state) {
        GMemoryInStream in(bytes);
        benchmark::DoNotOptimize(FindStreamDataEnd(in, -1).length);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_StreamEndWithoutLength)->Arg(1 << 20)->Arg(4 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

void BM_StreamEndWithRightLength(benchmark::State& state) {
    const GBuffer bytes = StreamBytes(state.range(0));
    for (auto _ : state) {
        GMemoryInStream in(bytes);
        benchmark::DoNotOptimize(FindStreamDataEnd(in, state.range(0)).length);
    }
}
BENCHMARK(BM_StreamEndWithRightLength)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace
