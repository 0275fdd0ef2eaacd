// A list frame's rows over 10^5 and 10^6 string items: building the row
// list in model order, stably sorted by the string comparator, through a
// filter that keeps half of the items, and one scroll step's worth of row
// lookups (the model indices of the rows that fit, 30 rows from a middle
// row), and one scroll step of a list view whose panes have recording
// imps: the bar's step, the rows re-bound and their cells given their
// texts.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchRecordingImps.h"
#include "KvelUIImpFactory.h"
#include "KvelUIListFrameRows.h"
#include "KvelUIListHeaderTestSupport.h"
#include "KvelUIPaneListView.h"
#include "KvelUIScrollTestSupport.h"
#include "KvelUIStringModels.h"
#include "KvelUIValueModels.h"

namespace {

class BenchText : public KvelUI::KvelUIStringModel {
public:
    explicit BenchText(KvelSys::Core::uni16string value) : fValue(std::move(value)) {}
    KvelSys::Core::uni16string GetValue() override { return fValue; }

private:
    KvelSys::Core::uni16string fValue;
};

// Items numbered in a scrambled order, so that sorting has work to do.
class BenchStrings : public KvelUI::KvelUIListModel {
public:
    explicit BenchStrings(uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) {
            const std::string digits = std::to_string((uint64_t(i) * 7919u) % count + 1000000u);
            fItems.push_back(std::make_unique<BenchText>(KvelSys::Core::uni16string(digits.begin(), digits.end())));
        }
    }
    uint32_t GetSize() override { return uint32_t(fItems.size()); }
    KvelUI::KvelUIModel* GetItem(uint32_t index) override { return fItems[index].get(); }

private:
    std::vector<std::unique_ptr<BenchText>> fItems;
};

class EvenFilter : public KvelUI::KvelUIModelFilter {
public:
    bool Accept(KvelUI::KvelUIModel* model) override {
        const KvelSys::Core::uni16string value = static_cast<BenchText*>(model)->GetValue();
        return (value.back() - u'0') % 2 == 0;
    }
};

BenchStrings& Model(uint32_t count) {
    static BenchStrings small(100000), large(1000000);
    return count == 100000 ? small : large;
}

void Build(benchmark::State& state, bool sorted, bool filtered) {
    BenchStrings& model = Model(uint32_t(state.range(0)));
    KvelUI::KvelUIStringModelComparator comparator;
    EvenFilter filter;
    KvelUI::KvelUIListFrameColumns columns;
    columns.filters = {filtered ? &filter : nullptr};
    columns.comparators = {sorted ? &comparator : nullptr};
    columns.columnMap = {0};
    KvelUI::KvelUIListFrameRows rows;
    for (auto _ : state) {
        rows.Rebuild(model, nullptr, columns, 0, false);
        benchmark::DoNotOptimize(rows.GetCount());
    }
}

void BM_ListFrameRowsBuild(benchmark::State& state) { Build(state, false, false); }
void BM_ListFrameRowsSort(benchmark::State& state) { Build(state, true, false); }
void BM_ListFrameRowsFilter(benchmark::State& state) { Build(state, false, true); }

void BM_ListFrameScrollStep(benchmark::State& state) {
    BenchStrings& model = Model(uint32_t(state.range(0)));
    KvelUI::KvelUIListFrameColumns columns;
    columns.filters = {nullptr};
    columns.comparators = {nullptr};
    columns.columnMap = {0};
    KvelUI::KvelUIListFrameRows rows;
    rows.Rebuild(model, nullptr, columns, 0, false);
    int32_t first = rows.GetCount() / 2;
    for (auto _ : state) {
        // Back to the top before the rows run out, so that every step
        // looks up a full page.
        if (++first + 30 > rows.GetCount()) first = 0;
        for (int32_t row = first; row < first + 30 && row < rows.GetCount(); ++row)
            benchmark::DoNotOptimize(model.GetItem(uint32_t(rows.At(row).modelIndex)));
    }
}

// The recording imps of the panes a list view is made of; the others have
// none.
class RecordingImps : public KvelUI::KvelUIImpFactory {
public:
#define OV_BENCH_PANE_IMP(name) \
    KvelUI::KvelUIPaneImp* name(KvelUI::KvelUIPane* pane) override { return Make(#name, pane); }
    OV_KVELUI_PANE_IMPS(OV_BENCH_PANE_IMP)
#undef OV_BENCH_PANE_IMP
    KvelUI::KvelUIToolbarImp* CreateToolbarImp(KvelUI::KvelUIToolbar*) override { return nullptr; }
    KvelUI::KvelUIWindowImp* CreateWindowImp(KvelUI::KvelUIWindow* window) override {
        return new kveluitest::RecordingWindowImp(window);
    }
    KvelUI::KvelUIWindowImp* CreatePreferencesWindowImp(KvelUI::KvelUIWindow*) override { return nullptr; }
    KvelUI::KvelUIApplicationImp* CreateApplicationImp(KvelUI::KvelUIApplication*) override { return nullptr; }

private:
    static KvelUI::KvelUIPaneImp* Make(const char* operation, KvelUI::KvelUIPane* pane) {
        if (std::strcmp(operation, "CreateScrollBarImp") == 0) return new kveluitest::RecordingScrollBarImp(pane);
        if (std::strcmp(operation, "CreateListHeaderImp") == 0) return new kveluitest::RecordingListHeaderImp(pane);
        if (std::strcmp(operation, "CreatePaneImp") == 0 || std::strcmp(operation, "CreateContainingImp") == 0 ||
            std::strcmp(operation, "CreateWindowPaneImp") == 0)
            return new kveluitest::RecordingPaneImp(pane);
        return nullptr;
    }
};

}  // namespace

KvelUI::KvelUIImpFactory* benchui::MakeRecordingImps() { return new RecordingImps; }

namespace {

void BM_ListViewScrollStepRecorded(benchmark::State& state) {
    KvelUI::SetDefaultImpFactoryMaker(&benchui::MakeRecordingImps);
    BenchStrings& model = Model(uint32_t(state.range(0)));
    kveluitest::TestRoot root = kveluitest::MakeTestRoot(KvelUI::MakeRect(0, 0, 600, 400));
    auto* view = new KvelUI::KvelUIPaneListView(root.get(), 0, nullptr);
    view->SetFrame(KvelUI::MakeRect(0, 0, 600, 400));
    view->SetRenderer(0, new benchui::TextCells);
    view->SetModel(&model);
    KvelUI::KvelUIPaneScrollBar* bar = view->GetVerticalScrollBar();
    const int32_t last = bar->GetValues().total - bar->GetValues().visible;
    if (view->GetRowHeight() == 0 || last <= 0) {
        state.SkipWithError("the list view made no rows");
        view->SetModel(nullptr);
        return;
    }
    for (auto _ : state) {
        if (view->GetListFrame()->GetFirstRow() >= last) {
            state.PauseTiming();
            bar->Step(4);
            state.ResumeTiming();
        }
        bar->Step(1);
    }
    view->SetModel(nullptr);
}

BENCHMARK(BM_ListFrameRowsBuild)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFrameRowsSort)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFrameRowsFilter)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFrameScrollStep)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_ListViewScrollStepRecorded)->Arg(100000)->Arg(1000000);

}  // namespace
