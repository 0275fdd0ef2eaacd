// The geometry kernel's containers at 10^4, 10^5 and 10^6 items beside
// their standard peers: the hash table of pointer keys (insert, look up,
// remove) beside
// std::unordered_map, the heap (insert, pop all) beside
// std::priority_queue, the AVL tree (insert, find, remove) beside std::map,
// and the box tree (insert, rebuild, 100 queries) beside a brute-force scan
// of the boxes. The counter "ns per item" should stay flat (O(1)) or grow by
// a constant step per tenfold (O(log n)).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <map>
#include <queue>
#include <random>
#include <unordered_map>
#include <vector>

#include "TALTHeap.h"
#include "TAVLTree.h"
#include "THashTable.h"
#include "TBoxTree.h"

namespace {

// The generator is seeded with n, so a kernel container and its standard peer get identical keys
// at the same size. Keys may repeat, so a container that holds each key once can end up with
// slightly fewer than n entries.
std::vector<uint32_t> BenchADTKeys(int64_t n) {
    std::mt19937 random(static_cast<uint32_t>(n));
    std::vector<uint32_t> keys(static_cast<size_t>(n));
    // The remainder is at most 0x7ffffffe, so keys run from 1 to 0x7fffffff. Leaving out 0 means
    // that BenchADTKey never makes a null pointer.
    for (auto& key : keys) key = 1 + random() % 0x7fffffffu;
    return keys;
}

// Call this after the timed loop, when state.iterations() holds the final count. The inverted rate
// is time / (n * 1e-9 * iterations): with n = 10,000 and 2 ms per iteration, 0.002 / 0.00001 shows
// as 200 ns.
void BenchADTPerItem(benchmark::State& state, int64_t n) {
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns per item"] =
        benchmark::Counter(static_cast<double>(n) * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}

class BenchADTNumberHeap : public ADT::TALTHeap {
public:
    using ADT::TALTHeap::TALTHeap;
    // The pointers are the numbers themselves and are never followed. Comparing instead of
    // subtracting keeps the sign right, since a difference of unsigned values could wrap or lose
    // bits in int32_t.
    int32_t Compare(const void* a, const void* b) const override {
        const uintptr_t x = reinterpret_cast<uintptr_t>(a);
        const uintptr_t y = reinterpret_cast<uintptr_t>(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
};

class BenchADTNumberTree : public ADT::TAVLTree {
public:
    // Gives the same numeric order as BenchADTNumberHeap. Because it looks at the value and not at
    // what is pointed to, Find and Remove can be handed a pointer made afresh by BenchADTKey.
    int32_t Compare(const void* a, const void* b) const override {
        const uintptr_t x = reinterpret_cast<uintptr_t>(a);
        const uintptr_t y = reinterpret_cast<uintptr_t>(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
};

// Goes through uintptr_t so that the 32-bit number is widened to pointer size first; the Compare
// methods cast it back the same way.
const void* BenchADTKey(uint32_t n) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(n)); }

// Pointer keys, as the kernel's tables mostly have (never dereferenced).
std::vector<void*> BenchADTPointers(int64_t n) {
    std::vector<void*> pointers;
    // The shift yields multiples of 8, like aligned addresses: key 5 becomes 40. Widening comes
    // before the shift because 0x7fffffff << 3 needs 34 bits and would lose its top bits in a
    // uint32_t.
    for (uint32_t key : BenchADTKeys(n)) pointers.push_back(reinterpret_cast<void*>(uintptr_t(key) << 3));
    return pointers;
}

// The keys are made before the loop and so are not timed, while building, filling, emptying and
// destroying the table are.
void BM_ADTHashTable(benchmark::State& state) {
    const std::vector<void*> keys = BenchADTPointers(state.range(0));
    for (auto _ : state) {
        ADT::TPtrHashDict<int32_t> table(0, -1);
        for (void* key : keys) table.Set(key, 1);
        int32_t value = 0;
        int64_t found = 0;
        for (void* key : keys) found += table.Lookup(key, value);
        for (void* key : keys) table.Remove(key);
        // Without a use of the sum the compiler could drop the lookups as dead code.
        benchmark::DoNotOptimize(found);
    }
    BenchADTPerItem(state, state.range(0));
}

void BM_StdUnorderedMap(benchmark::State& state) {
    const std::vector<void*> keys = BenchADTPointers(state.range(0));
    for (auto _ : state) {
        // No reserve() is called, so the rehashing while the map grows is part of the measured
        // time.
        std::unordered_map<void*, int32_t> table;
        for (void* key : keys) table[key] = 1;
        int64_t found = 0;
        for (void* key : keys) found += table.count(key);
        // Erasing a repeated key a second time finds nothing and does no harm.
        for (void* key : keys) table.erase(key);
        benchmark::DoNotOptimize(found);
    }
    BenchADTPerItem(state, state.range(0));
}

void BM_ADTHeap(benchmark::State& state) {
    const std::vector<uint32_t> keys = BenchADTKeys(state.range(0));
    for (auto _ : state) {
        BenchADTNumberHeap heap(static_cast<int32_t>(keys.size()));
        for (uint32_t key : keys) heap.Insert(BenchADTKey(key), 0);
        // Draining keeps no count of its own: the loop ends at the first result of PopTop that
        // tests as false.
        while (heap.PopTop()) {
        }
    }
    BenchADTPerItem(state, state.range(0));
}

void BM_StdPriorityQueue(benchmark::State& state) {
    const std::vector<uint32_t> keys = BenchADTKeys(state.range(0));
    for (auto _ : state) {
        // std::greater turns the default largest-first queue into one that pops the smallest key
        // first. The vector beneath starts empty and grows with the pushes.
        std::priority_queue<uint32_t, std::vector<uint32_t>, std::greater<uint32_t>> heap;
        for (uint32_t key : keys) heap.push(key);
        while (!heap.empty()) heap.pop();
    }
    BenchADTPerItem(state, state.range(0));
}

void BM_ADTAVLTree(benchmark::State& state) {
    const std::vector<uint32_t> keys = BenchADTKeys(state.range(0));
    for (auto _ : state) {
        BenchADTNumberTree tree;
        for (uint32_t key : keys) tree.Insert(BenchADTKey(key), 0);
        int64_t found = 0;
        // A miss is recognised by comparing with the tree's own Nil() marker, not with nullptr.
        // All lookups run before the first removal, so they search the full tree.
        for (uint32_t key : keys) found += tree.Find(BenchADTKey(key)) != tree.Nil();
        for (uint32_t key : keys) tree.Remove(BenchADTKey(key));
        benchmark::DoNotOptimize(found);
    }
    BenchADTPerItem(state, state.range(0));
}

void BM_StdMap(benchmark::State& state) {
    const std::vector<uint32_t> keys = BenchADTKeys(state.range(0));
    for (auto _ : state) {
        std::map<uint32_t, int32_t> tree;
        for (uint32_t key : keys) tree.emplace(key, 0);
        int64_t found = 0;
        for (uint32_t key : keys) found += tree.count(key);
        for (uint32_t key : keys) tree.erase(key);
        benchmark::DoNotOptimize(found);
    }
    BenchADTPerItem(state, state.range(0));
}

// Sides are 0 to 499 units long, so a box may shrink to a line or a point, and one starting at
// 999999 can reach 1000498. The fixed seed gives BM_ADTBoxTree and BM_BoxScan the same boxes.
std::vector<ADT::TIntBox> BenchADTBoxes(int64_t n) {
    std::mt19937 random(static_cast<uint32_t>(n) + 1);
    std::vector<ADT::TIntBox> boxes(static_cast<size_t>(n));
    for (auto& box : boxes) {
        box.xMin = static_cast<int32_t>(random() % 1000000);
        box.yMin = static_cast<int32_t>(random() % 1000000);
        box.xMax = box.xMin + static_cast<int32_t>(random() % 500);
        box.yMax = box.yMin + static_cast<int32_t>(random() % 500);
    }
    return boxes;
}

// 100 queries of 2,000 x 2,000 units.
const int32_t kBenchADTQueries = 100;

ADT::TIntBox BenchADTQuery(int32_t i) {
    ADT::TIntBox box;
    // Spreads the queries without random numbers: query 3 starts at (29919, 23757). The remainder
    // keeps xMax and yMax at or below 999999; with 100 queries it changes nothing yet, as 99 *
    // 9973 is 987327.
    box.xMin = (i * 9973) % 998000;
    box.yMin = (i * 7919) % 998000;
    box.xMax = box.xMin + 2000;
    box.yMax = box.yMin + 2000;
    return box;
}

void BM_ADTBoxTree(benchmark::State& state) {
    const std::vector<ADT::TIntBox> boxes = BenchADTBoxes(state.range(0));
    int64_t hits = 0;
    for (auto _ : state) {
        ADT::TBoxTree tree;
        for (const ADT::TIntBox& box : boxes) tree.Insert(box, nullptr, 0);
        // Rebuilding comes after the last insertion and before the first query, and its cost
        // counts in the timing.
        tree.Rebuild();
        // Reset in each iteration, so the counter shows the hits of one pass and can be held
        // against that of BM_BoxScan.
        hits = 0;
        for (int32_t q = 0; q < kBenchADTQueries; ++q) {
            // The handle carries one query: it goes to each NextHit call and is given back with
            // EndQuery before the next query begins.
            ADT::TBoxTree* handle = tree.BeginQuery(BenchADTQuery(q));
            while (tree.NextHit(handle)) ++hits;
            tree.EndQuery(handle);
        }
    }
    state.counters["hits"] = static_cast<double>(hits);
    BenchADTPerItem(state, state.range(0));
}

void BM_BoxScan(benchmark::State& state) {
    const std::vector<ADT::TIntBox> boxes = BenchADTBoxes(state.range(0));
    int64_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int32_t q = 0; q < kBenchADTQueries; ++q) {
            const ADT::TIntBox query = BenchADTQuery(q);
            // The comparisons include the borders, so boxes that merely touch count as hits: query
            // 0 spans 0 to 2000, and a box starting at x = 2000 still meets it in x.
            for (const ADT::TIntBox& b : boxes)
                hits += b.xMin <= query.xMax && query.xMin <= b.xMax && b.yMin <= query.yMax && query.yMin <= b.yMax;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = static_cast<double>(hits);
    BenchADTPerItem(state, state.range(0));
}

}  // namespace

BENCHMARK(BM_ADTHashTable)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdUnorderedMap)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ADTHeap)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdPriorityQueue)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ADTAVLTree)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdMap)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ADTBoxTree)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
// At 1,000,000 boxes one iteration makes 10^8 box tests. The time is divided by the boxes alone,
// so "ns per item" here covers 100 tests.
BENCHMARK(BM_BoxScan)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
