// A tree view over 10^5 and 10^6 nodes (top-level nodes of 99 leaves
// each) whose panes have recording imps: opening every node at once, and
// building the rows again over the whole opened tree.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchRecordingImps.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUIPaneTreeView.h"
#include "KvelUIValueModels.h"

namespace {

// An in-memory tree of string nodes serves as the model of a tree view, and a small fixture wires
// up the root pane, view, renderer and model for each benchmark. The trees are static and shared
// between runs, while each run makes its own view and detaches the model at its end. One benchmark
// times expanding everything from a collapsed state, the other times rebuilding rows that are
// already expanded.
class BenchNode : public KvelUI::KvelUIStringModel {
public:
    explicit BenchNode(std::string value) : fValue(std::move(value)) {}
    KvelSys::Core::uni16string GetValue() override { return {fValue.begin(), fValue.end()}; }
    std::vector<std::unique_ptr<BenchNode>> children;

private:
    std::string fValue;
};

class BenchTree : public KvelUI::KvelUITreeModel {
public:
    explicit BenchTree(int32_t nodes) : fRoot("root") {
        // Each step adds one top-level node and its 99 leaves, so 100,000 gives 1,000 top-level
        // nodes. The root is not counted, and a remainder below 100 is dropped.
        for (int32_t i = 0; i < nodes / 100; ++i) {
            fRoot.children.push_back(std::make_unique<BenchNode>("n" + std::to_string(i)));
            for (int j = 0; j < 99; ++j)
                fRoot.children.back()->children.push_back(std::make_unique<BenchNode>("c" + std::to_string(j)));
        }
    }
    KvelUI::KvelUIModel* GetRoot() override { return &fRoot; }
    int32_t GetChildCount(KvelUI::KvelUIModel* model) override { return int32_t(N(model)->children.size()); }
    KvelUI::KvelUIModel* GetChild(KvelUI::KvelUIModel* model, int32_t index) override {
        return N(model)->children[size_t(index)].get();
    }
    // The root is never reported as a leaf, even if it has no children.
    bool IsLeaf(KvelUI::KvelUIModel* model) override { return model != &fRoot && N(model)->children.empty(); }
    // The cast is unchecked, so only nodes of this tree may be passed in.
    static BenchNode* N(KvelUI::KvelUIModel* model) { return static_cast<BenchNode*>(model); }

private:
    BenchNode fRoot;
};

BenchTree& Tree(int64_t nodes) {
    // Both trees are built on the first call, whichever is asked for, so the first run also waits
    // for the large one. Any count other than 100,000 selects the large tree.
    static BenchTree small(100000), large(1000000);
    return nodes == 100000 ? small : large;
}

struct TreeBench {
    explicit TreeBench(int64_t nodes) : root(kveluitest::MakeTestRoot(KvelUI::MakeRect(0, 0, 600, 400))) {
        // The recording imps are set as the default before the view is created.
        KvelUI::SetDefaultImpFactoryMaker(&benchui::MakeRecordingImps);
        view = new KvelUI::KvelUIPaneTreeView(root.get(), 0, nullptr);
        view->SetFrame(KvelUI::MakeRect(0, 0, 600, 400));
        view->SetRenderer(0, new benchui::TextCells);
        view->SetRootVisible(false);
        view->SetModel(&Tree(nodes));
    }
    // This body runs before the root member is destroyed, so the view can still be used to let go
    // of the shared tree.
    ~TreeBench() { view->SetModel(nullptr); }
    kveluitest::TestRoot root;
    KvelUI::KvelUIPaneTreeView* view = nullptr;
};

void BM_TreeExpandAll(benchmark::State& state) {
    TreeBench bench(state.range(0));
    KvelUI::KvelUIPaneTreeViewFrame& frame = *bench.view->GetTreeFrame();
    for (auto _ : state) {
        frame.ApplyExpansion(KvelUI::KvelUITreePath(), true, KvelUI::kModifierShift | KvelUI::kModifierAlt);
        benchmark::DoNotOptimize(frame.GetRowCount());
        // Collapsing again is not timed; it makes the next iteration start from closed nodes.
        state.PauseTiming();
        frame.ApplyExpansion(KvelUI::KvelUITreePath(), false, KvelUI::kModifierShift | KvelUI::kModifierAlt);
        state.ResumeTiming();
    }
}

void BM_TreeRowRebuild(benchmark::State& state) {
    TreeBench bench(state.range(0));
    KvelUI::KvelUIPaneTreeViewFrame& frame = *bench.view->GetTreeFrame();
    // Everything is expanded once before the loop, so only the rebuilding is measured.
    frame.ApplyExpansion(KvelUI::KvelUITreePath(), true, KvelUI::kModifierShift | KvelUI::kModifierAlt);
    // Starts at the value TreeBench gave the view, so the first flip is already a real change.
    bool visible = false;
    for (auto _ : state) {
        // Showing or hiding the root empties the rows; the refresh builds
        // them again over every opened node.
        visible = !visible;
        frame.SetRootVisible(visible);
        benchmark::DoNotOptimize(frame.GetRowCount());
    }
}

BENCHMARK(BM_TreeExpandAll)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeRowRebuild)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
