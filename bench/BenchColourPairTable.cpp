// The colour-pair table of a page and its decisions over maps of 10^2 to
// 10^4 fills: a k by k grid of abutting squares, each an element of its
// own. Decisions are asked of a colour-pair table (keyed by its
// dictionary) and of a table of the same rules searched in order.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "BenchTrapGrid.h"
#include "TRuleTable.h"

namespace {

using namespace GeoMapper;

// Answers the rule table's questions with constants, so the benchmarks measure the table itself
// and no ink arithmetic. Every index gets the same graph.
class BCPDataBase : public Trapper::TDataBase {
public:
    explicit BCPDataBase(TGraph* graph) : fGraph(graph) {}
    TGraph* GetGraph(int32_t) override { return fGraph; }
    TGraph* GetCachedGraph() override { return fGraph; }
    int32_t InkCount(Trapper::TFillRef) override { return 1; }
    int32_t CountStrongerInks(Trapper::TFillRef, Trapper::TFillRef, int32_t* countA, double, Trapper::TSample,
                              Trapper::TSample, int32_t, int32_t, int32_t, int32_t) override {
        // One stronger ink on the first side against two on the second, whichever fills are asked
        // about, so the sides are never equal.
        if (countA) *countA = 1;
        return 2;
    }

private:
    // Not owned: the grid that holds the graph must outlive this object.
    TGraph* fGraph;
};

struct BCPMap : BenchTrapGrid {
    // The base is built first, so its graph and boundaries are ready for the database and the
    // pairs. Destruction runs the other way, and the database goes before the graph it points to.
    explicit BCPMap(int k) : BenchTrapGrid(k, 100), database(new BCPDataBase(graph.get())) {
        for (const Trapper::TBoundary& b : boundaries)
            pairs.push_back({Trapper::BoundaryFill(b, 0), Trapper::BoundaryFill(b, 1)});
    }
    std::unique_ptr<BCPDataBase> database;
    std::vector<std::pair<Trapper::TFillRef, Trapper::TFillRef>> pairs;
};

// Keeps each grid for the life of the process, because the framework may call a benchmark several
// times and both benchmarks use the same sizes. The map holds pointers, so a returned reference
// stays valid when other sizes are added.
BCPMap& BCPMapOf(int k) {
    static std::map<int, std::unique_ptr<BCPMap>> maps;
    auto& slot = maps[k];
    if (!slot) slot.reset(new BCPMap(k));
    return *slot;
}

Trapper::TAction BCPTrap() {
    Trapper::TAction a;
    a.SetTrap(true);
    a.SetDirection(2);
    return a;
}

// Makes the template for the colour-pair table: one rule with null for both patterns, whose
// variant is the same constant functor that the builder itself received.
std::unique_ptr<Trapper::TRuleTable> BCPBuilder(BCPMap& map) {
    Trapper::TRuleFunctor* functor = new Trapper::TConstantRuleFunctor(BCPTrap());
    std::unique_ptr<Trapper::TRuleTable> builder(
        Trapper::TRuleTable::MakeBuilder(map.database.get(), false, functor, 0.0));
    builder->AddRule(nullptr, nullptr, 0)->AddVariant(functor)->AddEmptyPlace();
    return builder;
}

void BM_MakeColourPairTable(benchmark::State& state) {
    BCPMap& map = BCPMapOf(int(state.range(0)));
    // Made outside the loop, so only the making and destruction of the colour-pair table are
    // timed.
    auto builder = BCPBuilder(map);
    int32_t rules = 0;
    for (auto _ : state) {
        std::unique_ptr<Trapper::TRuleTable> table(
            Trapper::TRuleTable::MakeColourPairTable(map.database.get(), *builder, {}));
        rules = table->RuleCount();
    }
    state.counters["fills"] = double(map.attributes.size());
    state.counters["rules"] = double(rules);
}
// The argument is the side of the grid: 10, 32 and 100 give 100, 1,024 and 10,000 squares.
BENCHMARK(BM_MakeColourPairTable)->Arg(10)->Arg(32)->Arg(100)->Unit(benchmark::kMillisecond);

// range(1): 1 the colour-pair table with its dictionary, 0 the same rules
// in a table searched in order.
void BM_ColourPairDecide(benchmark::State& state) {
    BCPMap& map = BCPMapOf(int(state.range(0)));
    auto builder = BCPBuilder(map);
    std::unique_ptr<Trapper::TRuleTable> table(
        Trapper::TRuleTable::MakeColourPairTable(map.database.get(), *builder, {}));
    if (state.range(1) == 0) {
        // Takes over the patterns of every rule in the same order, but is made by the plain
        // constructor, so the two modes differ in how a rule is found.
        std::unique_ptr<Trapper::TRuleTable> scanned(new Trapper::TRuleTable(map.database.get(), false, nullptr, 0));
        for (int32_t i = 0; i < table->RuleCount(); ++i) {
            const Trapper::TRule* rule = table->RuleAt(i);
            scanned->AddRule(rule->FirstPattern(), rule->SecondPattern(), 0)
                ->AddVariant(new Trapper::TConstantRuleFunctor(BCPTrap()));
        }
        table = std::move(scanned);
    }
    // Summed over all passes and handed to DoNotOptimize, so the decisions cannot be dropped as
    // unused.
    int64_t traps = 0;
    for (auto _ : state) {
        Trapper::TAction out;
        for (const auto& p : map.pairs)
            traps += table->Decide(out, p.first, p.second, static_cast<const Trapper::TCollapsion*>(nullptr)).IsTrap();
    }
    benchmark::DoNotOptimize(traps);
    state.counters["pairs"] = double(map.pairs.size());
    // Pairs times passes over the elapsed time: 200 pairs in 1,000 passes taking 0.1 s would show
    // 2 million decisions per second.
    state.counters["decisions/s"] =
        benchmark::Counter(double(map.pairs.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
// Each size runs in both modes next to each other, so the gain from the dictionary can be read off
// for each grid.
BENCHMARK(BM_ColourPairDecide)
    ->Args({10, 1})
    ->Args({10, 0})
    ->Args({32, 1})
    ->Args({32, 0})
    ->Args({100, 1})
    ->Args({100, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
