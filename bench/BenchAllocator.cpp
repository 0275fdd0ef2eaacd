/*
 * Times GAllocator beside malloc and free for blocks of 16, 64 and 512 bytes. Both sides follow
 * the same pattern, and one counted item is an allocation together with its release.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "GAllocator.h"

namespace {

void BM_GAllocatorSmall(benchmark::State& state) {
    GAllocator* a = GAllocator::Instance();
    const size_t size = static_cast<size_t>(state.range(0));
    std::vector<void*> blocks(1000);
    for (auto _ : state) {
        // All 1,000 blocks are held before the first is released, so no allocation reuses a block
        // freed in the same iteration.
        for (void*& b : blocks) b = a->Allocate(size);
        for (void* b : blocks) a->Free(b, size);
    }
    state.SetItemsProcessed(state.iterations() * blocks.size());
}
BENCHMARK(BM_GAllocatorSmall)->Arg(16)->Arg(64)->Arg(512);

void BM_MallocSmall(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    std::vector<void*> blocks(1000);
    for (auto _ : state) {
        for (void*& b : blocks) b = std::malloc(size);
        for (void* b : blocks) std::free(b);
    }
    state.SetItemsProcessed(state.iterations() * blocks.size());
}
BENCHMARK(BM_MallocSmall)->Arg(16)->Arg(64)->Arg(512);

}  // namespace
