// The contour engine chain over a long wavy contour of n tiny segments:
// the rough clipper into a counting sink, the offset engine with round
// joins and the clean-up, and the whole chain (clipper, measure, offset,
// curve stripper). Time should grow linearly with n. Clipper's offset of
// the same contour with round joins is the peer.
#include <benchmark/benchmark.h>
#include <clipper.hpp>

#include <cmath>

#include "BenchContourSink.h"
#include "OffsetEngine.h"
#include "TContourEngine.h"
#include "TRoughClipper.h"

namespace {

// A closed spiral-ish contour of n segments, each a few units long, half
// of it outside the box (-20000..20000)^2.
template <typename Engine>
void BenchDrawContour(Engine& e, int64_t n) {
    const double turns = 8;
    for (int64_t i = 0; i < n; ++i) {
        const double a = 2 * M_PI * turns * double(i) / double(n);
        const double r = 10000 + 30000 * double(i) / double(n) + 3 * std::sin(double(i));
        const double x = std::round(r * std::cos(a)), y = std::round(r * std::sin(a));
        if (i == 0)
            e.MoveTo(x, y);
        else
            e.LineTo(x, y);
    }
    e.Close();
}

ADT::TIntBox BenchBox() {
    ADT::TIntBox b;
    b.xMin = b.yMin = -20000;
    b.xMax = b.yMax = 20000;
    return b;
}

void BM_RoughClipper(benchmark::State& state) {
    for (auto _ : state) {
        BenchCountingSink sink;
        ADT::TRoughClipper clipper(&sink, BenchBox());
        BenchDrawContour(clipper, state.range(0));
        benchmark::DoNotOptimize(sink.calls);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RoughClipper)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);

void BM_OffsetEngine(benchmark::State& state) {
    for (auto _ : state) {
        BenchCountingSink sink;
        Offset::TEngine offset(&sink);
        offset.SetMode(4);
        offset.SetDistance(20);
        offset.postPass = 1;
        BenchDrawContour(offset, state.range(0));
        benchmark::DoNotOptimize(sink.calls);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OffsetEngine)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);

// Collects the drawn contour as Clipper's path.
struct BenchClipperPath {
    void MoveTo(double x, double y) { LineTo(x, y); }
    void LineTo(double x, double y) { path.push_back(ClipperLib::IntPoint(ClipperLib::cInt(x), ClipperLib::cInt(y))); }
    void Close() {}
    ClipperLib::Path path;
};

// The peer of BM_OffsetEngine: the same distance, round joins and arc
// tolerance (our default of one unit), its result resolved as Clipper
// always does.
void BM_ClipperOffset(benchmark::State& state) {
    for (auto _ : state) {
        BenchClipperPath input;
        BenchDrawContour(input, state.range(0));
        ClipperLib::ClipperOffset offset(2.0, 1.0);
        offset.AddPath(input.path, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        ClipperLib::Paths result;
        offset.Execute(result, 20);
        benchmark::DoNotOptimize(result.size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ClipperOffset)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oNLogN);

void BM_ContourChain(benchmark::State& state) {
    for (auto _ : state) {
        BenchCountingSink sink;
        ADT::TCurveStripper strip(&sink);
        Offset::TEngine offset(&strip);
        offset.SetMode(1);
        offset.SetDistance(20);
        offset.SetJoin(Offset::TEngine::kMiter, 4);
        offset.SetCaps(Offset::TEngine::kButtCap, &Offset::NoDirection, -1);
        ADT::TContourMeasureEngine measure(&offset);
        ADT::TRoughClipper clipper(&measure, BenchBox());
        BenchDrawContour(clipper, state.range(0));
        benchmark::DoNotOptimize(sink.calls);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ContourChain)->RangeMultiplier(10)->Range(1000, 1000000)->Complexity(benchmark::oN);

}  // namespace
