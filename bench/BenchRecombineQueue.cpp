// 10^4 to 10^6 sweep events through the recombine queue's band and heap:
// every event pushed, most rescheduled once to a later row, all taken in
// order; beside std::priority_queue and std::multimap doing the same. All
// three grow as n log n.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <queue>
#include <random>
#include <vector>

#include "EventQueue.h"

namespace {

using KvelSetop::CSegment;

// Events on rows 0 to n/16 (about 16 per row, as a sweep's active pieces
// meet), kinds of the step group, distinct active positions.
std::vector<CSegment> BenchQueueEvents(int64_t n) {
    std::mt19937 random(132);
    std::vector<CSegment> events(static_cast<size_t>(n));
    const int32_t rows = static_cast<int32_t>(n / 16 + 1);
    for (int64_t i = 0; i < n; ++i) {
        CSegment& s = events[static_cast<size_t>(i)];
        s.eventRow = std::uniform_int_distribution<int32_t>(0, rows)(random);
        s.kind = KvelSetop::kEventStep;
        s.activePosition = i;
    }
    return events;
}

void BM_RecombineQueue(benchmark::State& state) {
    std::vector<CSegment> events = BenchQueueEvents(state.range(0));
    KvelSetop::EventQueue queue;
    for (auto _ : state) {
        queue.Reset();
        for (CSegment& s : events) {
            s.queuePosition = 0;
            queue.Push(&s);
        }
        // Each taken event is moved on once, as a step to its next vertex.
        while (!queue.IsEmpty()) {
            CSegment* current = queue.Current();
            if (current->kind == KvelSetop::kEventStep) {
                current->kind = KvelSetop::kEventEnd;
                current->eventRow += 3;
                queue.Reschedule(current);
            } else {
                current->kind = KvelSetop::kEventStep;
                current->eventRow -= 3;
                queue.Pop();
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

struct BenchQueueKey {
    int64_t row;
    int32_t group;
    int64_t position;
    bool operator<(const BenchQueueKey& o) const {
        if (row != o.row) return row < o.row;
        if (group != o.group) return group < o.group;
        return position < o.position;
    }
    bool operator>(const BenchQueueKey& o) const { return o < *this; }
};

void BM_RecombineQueuePriorityQueue(benchmark::State& state) {
    const std::vector<CSegment> events = BenchQueueEvents(state.range(0));
    for (auto _ : state) {
        std::priority_queue<BenchQueueKey, std::vector<BenchQueueKey>, std::greater<BenchQueueKey>> queue;
        for (const CSegment& s : events) queue.push({s.eventRow, 0x40, s.activePosition});
        while (!queue.empty()) {
            BenchQueueKey key = queue.top();
            queue.pop();
            if (key.group == 0x40) queue.push({key.row + 3, 0x70, key.position});
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

void BM_RecombineQueueMultimap(benchmark::State& state) {
    const std::vector<CSegment> events = BenchQueueEvents(state.range(0));
    for (auto _ : state) {
        std::multimap<BenchQueueKey, const CSegment*> queue;
        for (const CSegment& s : events) queue.emplace(BenchQueueKey{s.eventRow, 0x40, s.activePosition}, &s);
        while (!queue.empty()) {
            auto first = queue.begin();
            const BenchQueueKey key = first->first;
            const CSegment* segment = first->second;
            queue.erase(first);
            if (key.group == 0x40) queue.emplace(BenchQueueKey{key.row + 3, 0x70, key.position}, segment);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

BENCHMARK(BM_RecombineQueue)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecombineQueuePriorityQueue)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecombineQueueMultimap)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);

}  // namespace
