// One trap run of the trap builder over planar maps of 10^3 to 10^5
// boundary runs (a k by k grid of overlapping squares, every pair of fills
// trapping), beside Clipper's offset of the same boundaries as open
// lines by the same width: the work should grow about linearly in the
// runs, as the peer's does.
#include <benchmark/benchmark.h>

#include <clipper.hpp>
#include <map>
#include <memory>

#include "BenchTrapGrid.h"
#include "TBoundaryRun.h"
#include "TRuleTable.h"
#include "TTrapBuilder.h"

namespace {

// The grid hands out its map and counts the trap maps it is given.
class BTRDataBase : public Trapper::TDataBase {
public:
    explicit BTRDataBase(GeoMapper::TGraph* graph) : fGraph(graph) {}
    GeoMapper::TGraph* GetGraph(int32_t) override { return fGraph; }
    GeoMapper::TGraph* GetCachedGraph() override { return fGraph; }
    int32_t InkCount(Trapper::TFillRef) override { return 1; }
    int32_t CountStrongerInks(Trapper::TFillRef, Trapper::TFillRef, int32_t* countA, double, Trapper::TSample,
                              Trapper::TSample, int32_t, int32_t, int32_t, int32_t) override {
        if (countA) *countA = 0;
        return 0;
    }
    void TagElements(GeoMapper::TGraph*, int32_t) override { ++maps; }
    int64_t maps = 0;

private:
    GeoMapper::TGraph* fGraph;
};

struct BTRMap : BenchTrapGrid {
    explicit BTRMap(int k) : BenchTrapGrid(k, 140) {}
};

BTRMap& BTRMapOf(int k) {
    static std::map<int, std::unique_ptr<BTRMap>> maps;
    auto& slot = maps[k];
    if (!slot) slot.reset(new BTRMap(k));
    return *slot;
}

void BM_TrapRun(benchmark::State& state) {
    BTRMap& map = BTRMapOf(int(state.range(0)));
    BTRDataBase db(map.graph.get());
    Trapper::TAction trap;
    trap.SetTrap(true);
    trap.SetDirection(2);
    trap.distance = 8;
    Trapper::TRuleFunctor* functor = new Trapper::TConstantRuleFunctor(trap);
    std::unique_ptr<Trapper::TRuleTable> rules(Trapper::TRuleTable::MakeBuilder(&db, false, functor, 0));
    rules->AddRule(nullptr, nullptr, 0)->AddVariant(functor)->AddEmptyPlace();
    const Trapper::TEngineParameters parameters;
    for (auto _ : state) Trapper::TTrapBuilder(db, *rules, parameters, 0);
    benchmark::DoNotOptimize(db.maps);
    state.counters["runs"] = double(map.boundaries.size());
    state.SetComplexityN(int64_t(map.boundaries.size()));
}
BENCHMARK(BM_TrapRun)->Arg(10)->Arg(32)->Arg(100)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The peer: every boundary offset on its own by the same width.
void BM_TrapRunClipperOffset(benchmark::State& state) {
    BTRMap& map = BTRMapOf(int(state.range(0)));
    ClipperLib::Paths lines;
    for (const Trapper::TBoundary& b : map.boundaries) {
        ClipperLib::Path line;
        GeoMapper::TRunPointWalk walk(b, true);
        ADT::TIntPoint p;
        while (walk.Next(p)) line.push_back(ClipperLib::IntPoint(p.x, p.y));
        lines.push_back(line);
    }
    for (auto _ : state) {
        int64_t count = 0;
        for (const ClipperLib::Path& line : lines) {
            ClipperLib::ClipperOffset offset(2.0, 1.0);
            offset.AddPath(line, ClipperLib::jtMiter, ClipperLib::etOpenButt);
            ClipperLib::Paths result;
            offset.Execute(result, 8);
            count += int64_t(result.size());
        }
        benchmark::DoNotOptimize(count);
    }
    state.counters["runs"] = double(map.boundaries.size());
    state.SetComplexityN(int64_t(map.boundaries.size()));
}
BENCHMARK(BM_TrapRunClipperOffset)->Arg(10)->Arg(32)->Arg(100)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
