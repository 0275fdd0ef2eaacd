// Laying out a 6-level tree of 10^4 leaves whose heights follow their
// widths (rows and columns in turn, fan-outs 4, 4, 5, 5, 5, 5): the minimum
// and the frames, with the children's answers kept for the pass and asked
// again at every use.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "KvelUIBoxLayout.h"

namespace {

// A wrapping text: its area kept, height = ceil(area / width).
class TextLeaf : public KvelUI::KvelUILayout {
public:
    explicit TextLeaf(int32_t area) : fArea(area) {}
    void SetFrame(int32_t, int32_t, int32_t width, int32_t) override { fWidth = width; }
    void GetMinimumSize(int32_t& width, int32_t& height) override {
        width = 8;
        height = 12;
    }
    bool HasHeightForWidth() override { return true; }
    int32_t GetHeightForWidth(int32_t width) override { return (fArea + std::max(width, 1) - 1) / std::max(width, 1); }
    int32_t fWidth = 0;

private:
    int32_t fArea;
};

constexpr int kFanOut[6] = {4, 4, 5, 5, 5, 5};

KvelUI::KvelUILayout* Build(int level, int32_t orientation, int& leaves) {
    if (level == 6) return new TextLeaf(100 + 7 * (leaves++ % 13));
    auto* box = new KvelUI::KvelUIBoxLayout(orientation, 2, 3);
    for (int i = 0; i < kFanOut[level]; ++i) box->AddLayout(Build(level + 1, 1 - orientation, leaves), i % 3);
    return box;
}

void LayOut(benchmark::State& state, bool cached) {
    int leaves = 0;
    std::unique_ptr<KvelUI::KvelUILayout> root(Build(0, 1, leaves));
    KvelUI::KvelUILayout::SetPassCacheEnabled(cached);
    for (auto _ : state) {
        int32_t w = 0, h = 0;
        root->GetMinimumSize(w, h);
        root->SetFrame(0, 0, w + 400, h + 300);
        benchmark::DoNotOptimize(w);
    }
    KvelUI::KvelUILayout::SetPassCacheEnabled(true);
    state.counters["leaves"] = leaves;
}

void BM_LayoutTreeKeptPerPass(benchmark::State& state) { LayOut(state, true); }
void BM_LayoutTreeAskedAgain(benchmark::State& state) { LayOut(state, false); }

}  // namespace

BENCHMARK(BM_LayoutTreeKeptPerPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutTreeAskedAgain)->Unit(benchmark::kMillisecond);
