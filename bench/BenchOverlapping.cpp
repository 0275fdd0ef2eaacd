// The overlapping selection: the box comparison alone over N against N
// boxes (N up to 100,000; the reported complexity should be about linear),
// and the selection over one page of 100,000 paths against 100,000 paths,
// where each iteration pushes the two selections and runs it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "BenchPdfSupport.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOVDefaultSelect.h"
#include "GOVLayer.h"
#include "GOVSelectOperator.h"
#include "GOVSelectOverlapping.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "GTable.h"

namespace {

typedef GRectBase<double> BenchBox;

// Small boxes spread over a square that grows with their number, so that
// each box has a few neighbours whatever N is.
void BenchOverlapBoxes(int64_t n, uint32_t seed, GTable<BenchBox>& out) {
    const double side = 10.0 * std::sqrt(static_cast<double>(n));
    for (int64_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double x = (seed >> 8) % 100000 / 100000.0 * side;
        seed = seed * 1103515245u + 12345u;
        const double y = (seed >> 8) % 100000 / 100000.0 * side;
        out.Append(BenchBox(x, y, x + 4, y + 4));
    }
}

void BM_OverlappingBoxes(benchmark::State& state) {
    GTable<BenchBox> first, second;
    BenchOverlapBoxes(state.range(0), 1, first);
    BenchOverlapBoxes(state.range(0), 2, second);
    for (auto _ : state) {
        GTable<bool> hits = GOVSelectOverlapping::Overlapping(first, second);
        benchmark::DoNotOptimize(hits);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OverlappingBoxes)->RangeMultiplier(4)->Range(1 << 10, 100000)->Complexity()->Unit(benchmark::kMillisecond);

// Selects every other path, starting with the first or the second.
class BenchOverlapAlternate : public GOVDefaultSelect {
public:
    explicit BenchOverlapAlternate(int parity) : fParity(parity) {}
    GOVisitorBase* Clone() const override { return new BenchOverlapAlternate(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectPath(GOPath*) override { return fCount++ % 2 == fParity; }

private:
    int fParity;
    int fCount = 0;
};

// 200,000 small squares, each a path of its own.
std::string BenchOverlapContent() {
    GTable<BenchBox> boxes;
    BenchOverlapBoxes(200000, 3, boxes);
    std::string content;
    for (int32_t i = 0; i < boxes.Count(); ++i)
        content += std::to_string(static_cast<int>(boxes[i].left)) + " " +
                   std::to_string(static_cast<int>(boxes[i].bottom)) + " 4 4 re f\n";
    return content;
}

struct BenchOverlapFile : ovbench::OnePageFile {
    BenchOverlapFile() : ovbench::OnePageFile("overlap", "/MediaBox [0 0 4500 4500]", BenchOverlapContent()) {}
};

void BM_OverlappingSelectionOnOnePage(benchmark::State& state) {
    static BenchOverlapFile file;
    if (!file.Page()) {
        state.SkipWithError("no file");
        return;
    }
    for (auto _ : state) {
        BenchOverlapAlternate first(0), second(1);
        GOVSelectOverlapping overlapping;
        GOVSelectOperator pop(GOVSelectOperator::kPop);
        file.Walk(first);
        file.Walk(second);
        file.Walk(overlapping);
        file.Walk(pop);
    }
    state.SetItemsProcessed(state.iterations() * 200000);
}
BENCHMARK(BM_OverlappingSelectionOnOnePage)->Unit(benchmark::kMillisecond);

}  // namespace
