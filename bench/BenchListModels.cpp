/*
 * Measures what it costs to keep lists, selections and listeners in step with changes. Two
 * benchmarks send the same 100,000 item changes through a list of 10,000, one finding the sender
 * by linear search and one using KvelUIDefaultListModel, so their times can be compared directly.
 * The others shift a sparse selection under single insertions and removals, and join and leave
 * large numbers of broadcasters. Random positions come from fixed seeds, which keeps runs
 * repeatable.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "Broadcaster.h"
#include "KvelUIListModel.h"
#include "KvelUISelection.h"
#include "Listener.h"

namespace {

constexpr uint32_t kListItems = 10000;
constexpr int kChanges = 100000;

class Leaf : public KvelUI::KvelUIModel {};

// The list as it was before the position map: an item's 'modc' is matched
// to its first position by a linear search.
class LinearSearchList : public KvelUI::KvelUIListModel, public KvelSys::Listener {
public:
    // The list owns its items. It stops listening first, while the items still exist, and only
    // then deletes them.
    ~LinearSearchList() override {
        StopListening();
        for (KvelUI::KvelUIModel* item : fItems) delete item;
    }
    uint32_t GetSize() override { return static_cast<uint32_t>(fItems.size()); }
    KvelUI::KvelUIModel* GetItem(uint32_t index) override { return fItems.at(index); }
    void Append(KvelUI::KvelUIModel* item) {
        fItems.push_back(item);
        item->AddListener(this);
    }
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t code, KvelSys::BroadcastParameter*) override {
        if (code != KvelUI::kModelChanged) return true;
        // The search costs time in proportion to the item's position, about 5,000 comparisons on
        // average for random positions among 10,000. An item appended twice is reported at its
        // first position only.
        auto it = std::find(fItems.begin(), fItems.end(), sender);
        if (it != fItems.end()) {
            const auto index = static_cast<uint32_t>(it - fItems.begin());
            ItemsChanged(index, index);
        }
        return true;
    }

private:
    std::vector<KvelUI::KvelUIModel*> fItems;
};

// Which items change, the same for both lists.
std::vector<uint32_t> ChangedPositions() {
    std::mt19937 random(120);
    std::vector<uint32_t> positions(kChanges);
    for (uint32_t& position : positions) position = random() % kListItems;
    return positions;
}

void BM_ItemChangesLinearSearch(benchmark::State& state) {
    LinearSearchList list;
    for (uint32_t i = 0; i < kListItems; ++i) list.Append(new Leaf);
    const std::vector<uint32_t> positions = ChangedPositions();
    for (auto _ : state)
        for (uint32_t position : positions) benchmark::DoNotOptimize(list.GetItem(position)->Changed());
    state.SetItemsProcessed(state.iterations() * kChanges);
}
BENCHMARK(BM_ItemChangesLinearSearch)->Unit(benchmark::kMillisecond);

void BM_ItemChangesPositionMap(benchmark::State& state) {
    KvelUI::KvelUIDefaultListModel list;
    for (uint32_t i = 0; i < kListItems; ++i) list.AppendItem(new Leaf);
    const std::vector<uint32_t> positions = ChangedPositions();
    for (auto _ : state)
        for (uint32_t position : positions) benchmark::DoNotOptimize(list.GetItem(position)->Changed());
    state.SetItemsProcessed(state.iterations() * kChanges);
}
BENCHMARK(BM_ItemChangesPositionMap)->Unit(benchmark::kMillisecond);

// Insertions and removals of single items that the selection follows,
// with a tenth of the items selected.
void BM_SelectionShifts(benchmark::State& state) {
    // The generator lives outside the loop, so each iteration continues the sequence with new
    // positions, while the selection is rebuilt untimed to start from the same state.
    std::mt19937 random(122);
    for (auto _ : state) {
        state.PauseTiming();
        KvelUI::KvelUIListSelection selection;
        for (int32_t i = 0; i < static_cast<int32_t>(kListItems); i += 10) selection.SetSelected(i, true);
        state.ResumeTiming();
        for (int i = 0; i < kChanges; ++i) {
            const auto at = static_cast<int32_t>(random() % kListItems);
            // Insertions on even steps and removals on odd ones cancel out, so the notional list
            // stays at 10,000 or 10,001 items and a position of at most 9,999 is valid for either.
            if (i % 2)
                selection.ItemsRemoved(at, at);
            else
                selection.ItemsInserted(at, at);
        }
        benchmark::DoNotOptimize(selection.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * kChanges);
}
BENCHMARK(BM_SelectionShifts)->Unit(benchmark::kMillisecond);

// One listener of 10^5 broadcasters (a list listening to each of its items):
// it joins each, then half of them go first and it leaves the rest.
void BM_ListenerOfManyBroadcasters(benchmark::State& state) {
    class Counting : public KvelSys::Listener {
    public:
        bool ListenToMessage(KvelSys::Broadcaster*, uint32_t, KvelSys::BroadcastParameter*) override { return true; }
    };
    const auto count = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        Counting listener;
        std::vector<std::unique_ptr<KvelSys::Broadcaster>> items(count);
        for (auto& item : items) {
            item = std::make_unique<KvelSys::Broadcaster>();
            item->AddListener(&listener);
        }
        // Destroys the later half while the listener is still joined to them; with 100,000 items,
        // 50,000 go here and StopListening leaves the other 50,000. Joining is part of the
        // measured time too.
        items.resize(count / 2);
        listener.StopListening();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListenerOfManyBroadcasters)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
