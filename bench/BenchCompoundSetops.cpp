// Compound union and offset through the planar map over 10^3 to 10^6
// segments, beside Clipper's union and offset of the same input: for the
// union two wavy rings of n / 2 points each, the second shifted so that
// their outlines cross all round; for the offset one wavy ring of n points
// grown by 3 pt (3000 units) with round joins at an arc tolerance of one
// unit. Each run's peak memory is taken in a child process (counter
// peakKB, less what the process held).
#include <benchmark/benchmark.h>

#include <clipper.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "BenchPdfSupport.h"
#include "Compound.h"
#include "CompoundSetops.h"
#include "PathBuilder.h"

namespace {

using CSRing = std::vector<KvelObj::Point>;

// Builds the closed outlines that feed union and offset in two libraries, so that both work on the
// same integer coordinates. Each ring becomes a Compound through CSCompound or a Clipper path
// through CSClipperPaths before timing starts. Every benchmark wraps its operation in one lambda,
// which the timed loop runs first and CSPeak then runs once more to measure memory. The ring has
// 40 waves, and its first point isn't repeated at the end, since both consumers close it.
CSRing CSWavyRing(int64_t n, int32_t shift) {
    CSRing ring;
    for (int64_t i = 0; i < n; ++i) {
        const double a = 2 * M_PI * static_cast<double>(i) / static_cast<double>(n);
        const double r = 5000000 + 100000 * std::sin(40 * a);
        // The shift moves both axes. For i = 0 the angle is 0 and the radius 5,000,000, giving
        // (15,000,000, 10,000,000) before the shift.
        ring.push_back(KvelObj::PointFromDoubles(10000000 + r * std::cos(a) + shift, 10000000 + r * std::sin(a) + shift));
    }
    return ring;
}

std::unique_ptr<KvelObj::Compound> CSCompound(const CSRing& ring) {
    // Initialises the object library once, before the first path is built, however many rings
    // follow.
    static const bool ready = (KvelObj::Initialize(), true);
    (void)ready;
    KvelObj::PathBuilder builder;
    // Needs a ring with at least one point. n points give n - 1 lines, and Close adds the last
    // segment.
    builder.MoveTo(ring[0]);
    for (size_t i = 1; i < ring.size(); ++i) builder.LineTo(ring[i]);
    return std::unique_ptr<KvelObj::Compound>(new KvelObj::Compound(KvelObj::AsOutline(builder.Close())));
}

ClipperLib::Paths CSClipperPaths(const CSRing& ring) {
    ClipperLib::Path p;
    for (const KvelObj::Point& q : ring) p.push_back({q.x.value, q.y.value});
    return ClipperLib::Paths(1, p);
}

// On both axes this moves the ring about 106,000 units diagonally, less than the 200,000 between a
// wave's crest and trough.
constexpr int32_t kCSShift = 75000;
constexpr int32_t kCSDistance = 3000;

void CSPeak(benchmark::State& state, const std::function<void()>& once) {
    const long floor = ovbench::ResidentKb();
    const long peak = ovbench::PeakKbOfChild(once);
    // A negative peak is passed on unchanged instead of having the floor taken off. Otherwise a
    // peak of 250,000 over a floor of 90,000 reports 160,000.
    state.counters["peakKB"] = static_cast<double>(peak < 0 ? peak : peak - floor);
}

void BM_CompoundUnite(benchmark::State& state) {
    const int64_t n = state.range(0);
    const auto first = CSCompound(CSWavyRing(n / 2, 0));
    const auto second = CSCompound(CSWavyRing(n / 2, kCSShift));
    auto once = [&] {
        // The result is freed inside the lambda, so its destruction is part of the measured time.
        std::unique_ptr<KvelObj::Compound> result(KvelObj::UniteCompounds({first.get(), second.get()}));
        benchmark::DoNotOptimize(result.get());
    };
    for (auto _ : state) once();
    CSPeak(state, once);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_CompoundUniteClipper(benchmark::State& state) {
    const int64_t n = state.range(0);
    const ClipperLib::Paths first = CSClipperPaths(CSWavyRing(n / 2, 0));
    const ClipperLib::Paths second = CSClipperPaths(CSWavyRing(n / 2, kCSShift));
    auto once = [&] {
        // A new Clipper for each run makes loading the paths part of the time and keeps earlier
        // input out of the union.
        ClipperLib::Clipper clipper;
        clipper.AddPaths(first, ClipperLib::ptSubject, true);
        clipper.AddPaths(second, ClipperLib::ptClip, true);
        ClipperLib::Paths solution;
        clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        benchmark::DoNotOptimize(solution.size());
    };
    for (auto _ : state) once();
    CSPeak(state, once);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_CompoundOffset(benchmark::State& state) {
    const int64_t n = state.range(0);
    // One ring carries all n points here, where the union splits them over two.
    const auto ring = CSCompound(CSWavyRing(n, 0));
    auto once = [&] {
        std::unique_ptr<KvelObj::Compound> result(KvelObj::OffsetCompound(*ring, kCSDistance, 0, nullptr));
        benchmark::DoNotOptimize(result.get());
    };
    for (auto _ : state) once();
    CSPeak(state, once);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_CompoundOffsetClipper(benchmark::State& state) {
    const int64_t n = state.range(0);
    const ClipperLib::Paths ring = CSClipperPaths(CSWavyRing(n, 0));
    auto once = [&] {
        // The arguments are the miter limit, which round joins don't use, and the arc tolerance in
        // units.
        ClipperLib::ClipperOffset offset(2.0, 1.0);
        offset.AddPaths(ring, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        ClipperLib::Paths solution;
        offset.Execute(solution, kCSDistance);
        benchmark::DoNotOptimize(solution.size());
    };
    for (auto _ : state) once();
    CSPeak(state, once);
    state.SetItemsProcessed(state.iterations() * n);
}

void CSArgs(benchmark::internal::Benchmark* b) {
    // Gives four sizes: 1,000, 10,000, 100,000 and 1,000,000.
    for (int64_t n = 1000; n <= 1000000; n *= 10) b->Arg(n);
}

BENCHMARK(BM_CompoundUnite)->Apply(CSArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompoundUniteClipper)->Apply(CSArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompoundOffset)->Apply(CSArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompoundOffsetClipper)->Apply(CSArgs)->Unit(benchmark::kMillisecond);

}  // namespace
