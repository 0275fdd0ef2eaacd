// Even-odd union of 10^3 to 10^6 segments through the recombine sweep
// beside Clipper's union of the same input: one wavy polygon, a grid of
// small squares, a random soup of long edges with many crossings, and one
// square with a grid of square holes (one figure of many contours). The
// sweep grows about as (n + k) log n for n segments and k crossings.
#include <benchmark/benchmark.h>

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "DBPathCursor.h"
#include "DBPaths.h"
#include "KvelDB.h"
#include "Recombine.h"

namespace {

using BenchRing = std::vector<std::pair<int32_t, int32_t>>;  // (row, column)

class BenchEvenOdd : public KvelSetop::CRecombine::ICallBack {
public:
    explicit BenchEvenOdd(const std::vector<KvelDB::Path*>& inputs) : fInputs(inputs) {}
    void SetRecombine(KvelSetop::CRecombine*) override {}
    int32_t GetKind() override { return 0; }
    int32_t ReverseValue(int32_t operand) override { return operand; }
    bool IsPartner(bool, int32_t, bool, int32_t) override { return true; }
    int32_t OutsideLabel() override { return 0; }
    int32_t CrossLabel(int32_t label, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { return label ^ 1; }
    int32_t TouchLabel(int32_t label, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { return label; }
    int32_t SplitLabel(int32_t label) override { return label; }
    void ReleaseLabel(int32_t) override {}
    int32_t FillOf(int32_t label) override { return label & 1; }
    int32_t EdgeClass(int32_t, int32_t, int32_t) override { return 0; }
    void TakeOutput(KvelDB::List* group, int32_t, bool) override {
        ++outputs;
        KvelDB::objdel(group);
    }
    bool NextInput(const KvelDB::Path** path, int32_t* first, int32_t* last, int32_t* top, int32_t* operand) override {
        if (fNext == fInputs.size()) return false;
        const KvelDB::Path* p = fInputs[fNext];
        *path = p;
        *first = 0;
        *last = static_cast<int32_t>(KvelDB::patcountrc(p, 1.0)) - 1;
        *top = p->top;
        *operand = static_cast<int32_t>(fNext++);
        return true;
    }
    bool CheckLabels(const std::vector<KvelSetop::CSegment*>&) override { return true; }
    int64_t outputs = 0;

private:
    const std::vector<KvelDB::Path*>& fInputs;
    size_t fNext = 0;
};

// kind 0 one polygon of n points, 1 a grid of n / 4 squares, 2 a soup of
// n / 8 octagons of long random chords, 3 the grid of kind 1 as holes in
// one square around it.
std::vector<BenchRing> BenchRecombineInput(int kind, int64_t n) {
    std::vector<BenchRing> rings;
    std::mt19937 random(130);
    if (kind == 0) {
        BenchRing ring;
        for (int64_t i = 0; i < n; ++i) {
            const double a = 2 * M_PI * static_cast<double>(i) / static_cast<double>(n);
            const double r = 10000000 + 200000 * std::sin(40 * a);
            ring.push_back({static_cast<int32_t>(r * std::sin(a)), static_cast<int32_t>(r * std::cos(a))});
        }
        rings.push_back(ring);
    } else if (kind == 1 || kind == 3) {
        const int64_t side = static_cast<int64_t>(std::sqrt(static_cast<double>(n / 4))) + 1;
        for (int64_t i = 0; i < side * side && static_cast<int64_t>(rings.size()) * 4 < n; ++i) {
            const int32_t r = static_cast<int32_t>((i / side) * 100), c = static_cast<int32_t>((i % side) * 100);
            rings.push_back({{r, c}, {r, c + 60}, {r + 60, c + 60}, {r + 60, c}});
        }
        if (kind == 3) {
            const int32_t far = static_cast<int32_t>(side * 100 + 20);
            rings.push_back({{-20, -20}, {-20, far}, {far, far}, {far, -20}});
        }
    } else {
        std::uniform_int_distribution<int32_t> coordinate(0, 1000000);
        for (int64_t i = 0; i < n / 8; ++i) {
            BenchRing ring;
            const int32_t cr = coordinate(random), cc = coordinate(random);
            for (int k = 0; k < 8; ++k) ring.push_back({cr + coordinate(random) / 50, cc + coordinate(random) / 50});
            rings.push_back(ring);
        }
    }
    return rings;
}

// Closed database paths through the rings, by ascending top.
std::vector<KvelDB::Path*> BenchPaths(const std::vector<BenchRing>& rings) {
    std::vector<KvelDB::Path*> paths;
    for (const BenchRing& ring : rings) {
        KvelDB::Path* p = KvelDB::patnew(ring[0].first, ring[0].second);
        for (size_t i = 1; i < ring.size(); ++i) KvelDB::patlin(p, ring[i].first, ring[i].second);
        KvelDB::patclose(p);
        paths.push_back(p);
    }
    std::stable_sort(paths.begin(), paths.end(), [](const KvelDB::Path* a, const KvelDB::Path* b) { return a->top < b->top; });
    return paths;
}

void BM_Recombine(benchmark::State& state) {
    const std::vector<BenchRing> rings = BenchRecombineInput(static_cast<int>(state.range(0)), state.range(1));
    std::vector<KvelDB::Path*> paths = BenchPaths(rings);
    int32_t failures = 0;
    for (auto _ : state) {
        BenchEvenOdd callBack(paths);
        failures = KvelSetop::CRecombine::Recombine(&callBack, -1);
        benchmark::DoNotOptimize(callBack.outputs);
    }
    state.counters["failures"] = failures;
    state.SetItemsProcessed(state.iterations() * state.range(1));
    for (KvelDB::Path* p : paths) KvelDB::objdel(p);
}

// Clipper's even-odd union of the rings, timed.
void BenchClipperUnion(benchmark::State& state, const std::vector<BenchRing>& rings) {
    ClipperLib::Paths subject;
    for (const BenchRing& ring : rings) {
        ClipperLib::Path p;
        for (const auto& point : ring) p.push_back({point.second, point.first});
        subject.push_back(p);
    }
    for (auto _ : state) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(subject, ClipperLib::ptSubject, true);
        ClipperLib::Paths solution;
        clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        benchmark::DoNotOptimize(solution.size());
    }
}

void BM_RecombineClipperUnion(benchmark::State& state) {
    BenchClipperUnion(state, BenchRecombineInput(static_cast<int>(state.range(0)), state.range(1)));
    state.SetItemsProcessed(state.iterations() * state.range(1));
}

void BenchRecombineArgs(benchmark::internal::Benchmark* b) {
    for (int kind = 0; kind < 4; ++kind)
        for (int64_t n = 1000; n <= 1000000; n *= 10) b->Args({kind, n});
}

// Hostile shapes: identical squares stacked (kind 0), a comb of teeth
// hanging from one row (kind 1), tall slivers side by side whose tops come
// one row after another in shuffled columns, so that each joins a wide
// active list somewhere in its middle (kind 2), by count.
std::vector<BenchRing> BenchHostileInput(int kind, int64_t n) {
    std::vector<BenchRing> rings;
    if (kind == 0) {
        for (int64_t i = 0; i < n; ++i) rings.push_back({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    } else if (kind == 2) {
        std::vector<int32_t> columns(static_cast<size_t>(n));
        for (int64_t i = 0; i < n; ++i) columns[static_cast<size_t>(i)] = static_cast<int32_t>(i * 20);
        std::shuffle(columns.begin(), columns.end(), std::mt19937(261));
        for (int64_t i = 0; i < n; ++i) {
            const int32_t top = static_cast<int32_t>(i), bottom = static_cast<int32_t>(2 * n - i), c = columns[static_cast<size_t>(i)];
            rings.push_back({{top, c}, {top, c + 10}, {bottom, c + 10}, {bottom, c}});
        }
    } else {
        BenchRing ring{{0, 0}};
        for (int64_t i = 0; i < n; ++i) {
            const int32_t c = static_cast<int32_t>(i * 20);
            ring.push_back({0, c + 10});
            ring.push_back({100, c + 10});
            ring.push_back({100, c + 20});
        }
        const int32_t end = static_cast<int32_t>(n * 20 + 10);
        ring.push_back({0, end});
        ring.push_back({-50, end});
        ring.push_back({-50, 0});
        rings.push_back(ring);
    }
    return rings;
}

void BM_RecombineHostile(benchmark::State& state) {
    const std::vector<KvelDB::Path*> paths = BenchPaths(BenchHostileInput(static_cast<int>(state.range(0)), state.range(1)));
    int32_t failures = 0;
    for (auto _ : state) {
        BenchEvenOdd callBack(paths);
        failures = KvelSetop::CRecombine::Recombine(&callBack, -1);
        benchmark::DoNotOptimize(callBack.outputs);
    }
    state.counters["failures"] = failures;
    for (KvelDB::Path* p : paths) KvelDB::objdel(p);
}

void BM_RecombineHostileClipperUnion(benchmark::State& state) {
    BenchClipperUnion(state, BenchHostileInput(static_cast<int>(state.range(0)), state.range(1)));
}

void BenchRecombineHostileArgs(benchmark::internal::Benchmark* b) {
    b->Args({0, 1000})->Args({0, 3000})->Args({0, 10000});
    b->Args({1, 10000})->Args({1, 30000})->Args({1, 100000});
    b->Args({2, 10000})->Args({2, 100000});
}

BENCHMARK(BM_Recombine)->Apply(BenchRecombineArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecombineHostile)->Apply(BenchRecombineHostileArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
// Clipper's union slows down far more on these shapes (a thousand stacked
// squares take it over a minute, 10^5 teeth or slivers longer still): it
// is run on the sizes it ends in seconds.
BENCHMARK(BM_RecombineHostileClipperUnion)
    ->Args({0, 100})
    ->Args({0, 300})
    ->Args({1, 10000})
    ->Args({1, 30000})
    ->Args({2, 10000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_RecombineClipperUnion)->Apply(BenchRecombineArgs)->Unit(benchmark::kMillisecond);

}  // namespace
