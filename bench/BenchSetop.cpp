// The front end's union, intersection and box clip of 10^3 to 10^6
// segments beside Clipper's union, intersection and rectangle clip of the
// same input: two wavy rings of n / 2 points each, the second shifted so
// that their outlines cross all round, and for the box clip one wavy ring
// of n points cut to a box through its middle. Each run's peak memory is
// taken in a child process (counter peakKB, less what a child that does
// nothing holds).
#include <benchmark/benchmark.h>

#include <clipper.hpp>

#include <cmath>
#include <functional>
#include <vector>

#include "BenchPdfSupport.h"
#include "DBPaths.h"
#include "KvelDB.h"
#include "SetopOperations.h"

namespace {

using SetopRing = std::vector<std::pair<int32_t, int32_t>>;  // (row, column)

SetopRing SetopWavyRing(int64_t n, int32_t shift) {
    SetopRing ring;
    for (int64_t i = 0; i < n; ++i) {
        const double a = 2 * M_PI * static_cast<double>(i) / static_cast<double>(n);
        const double r = 10000000 + 200000 * std::sin(40 * a);
        ring.push_back({static_cast<int32_t>(r * std::sin(a)) + shift, static_cast<int32_t>(r * std::cos(a)) + shift});
    }
    return ring;
}

KvelDB::Sequence* SetopSequence(const SetopRing& ring) {
    KvelDB::Path* p = KvelDB::patnew(ring[0].first, ring[0].second);
    for (size_t i = 1; i < ring.size(); ++i) KvelDB::patlin(p, ring[i].first, ring[i].second);
    KvelDB::patclose(p);
    KvelDB::Sequence* s = KvelDB::seqmake();
    KvelDB::objapp(s, p);
    return s;
}

ClipperLib::Paths SetopClipperPaths(const SetopRing& ring) {
    ClipperLib::Path p;
    for (const auto& point : ring) p.push_back({point.second, point.first});
    return ClipperLib::Paths(1, p);
}

constexpr int32_t kShift = 150000;
// The box clip's box: the ring's middle band.
constexpr int32_t kBoxTop = -3000000, kBoxLeft = -12000000, kBoxBottom = 3000000, kBoxRight = 12000000;

void SetopPeak(benchmark::State& state, const std::function<void()>& once) {
    // A child that does nothing: what a child holds of its own. The
    // parent's resident size is no floor, as a child does not count the
    // pages of the parent's that it never touches.
    const long floor = ovbench::PeakKbOfChild([] {});
    const long peak = ovbench::PeakKbOfChild(once);
    state.counters["peakKB"] = static_cast<double>(peak < 0 ? peak : peak - floor);
}

// kind 0 union, 1 intersection, 2 box clip.
void BM_Setop(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const int64_t n = state.range(1);
    KvelDB::Sequence* first = SetopSequence(SetopWavyRing(kind == 2 ? n : n / 2, 0));
    KvelDB::Sequence* second = SetopSequence(SetopWavyRing(n / 2, kShift));
    KvelSetop::Operations& ops = KvelSetop::Operations::Instance();
    auto once = [&] {
        KvelDB::Sequence* result = nullptr;
        int32_t simple = 0;
        if (kind == 0)
            result = ops.UniteObjects(first, second);
        else if (kind == 1)
            result = ops.IntersectObjects(first, second);
        else
            result = ops.BoxClip(first, kBoxTop, kBoxLeft, kBoxBottom, kBoxRight, &simple);
        benchmark::DoNotOptimize(result);
        if (result != nullptr) KvelDB::objdel(result);
    };
    for (auto _ : state) once();
    SetopPeak(state, once);
    state.SetItemsProcessed(state.iterations() * n);
    KvelDB::objdel(first);
    KvelDB::objdel(second);
}

void BM_SetopClipper(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const int64_t n = state.range(1);
    const ClipperLib::Paths first = SetopClipperPaths(SetopWavyRing(kind == 2 ? n : n / 2, 0));
    const ClipperLib::Paths second =
        kind == 2 ? ClipperLib::Paths(1, ClipperLib::Path{{kBoxLeft, kBoxTop}, {kBoxRight, kBoxTop}, {kBoxRight, kBoxBottom}, {kBoxLeft, kBoxBottom}})
                  : SetopClipperPaths(SetopWavyRing(n / 2, kShift));
    auto once = [&] {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(first, ClipperLib::ptSubject, true);
        clipper.AddPaths(second, ClipperLib::ptClip, true);
        ClipperLib::Paths solution;
        clipper.Execute(kind == 0 ? ClipperLib::ctUnion : ClipperLib::ctIntersection, solution, ClipperLib::pftEvenOdd,
                        ClipperLib::pftEvenOdd);
        benchmark::DoNotOptimize(solution.size());
    };
    for (auto _ : state) once();
    SetopPeak(state, once);
    state.SetItemsProcessed(state.iterations() * n);
}

void SetopArgs(benchmark::internal::Benchmark* b) {
    for (int kind = 0; kind < 3; ++kind)
        for (int64_t n = 1000; n <= 1000000; n *= 10) b->Args({kind, n});
}

BENCHMARK(BM_Setop)->Apply(SetopArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetopClipper)->Apply(SetopArgs)->Unit(benchmark::kMillisecond);

}  // namespace
