#include "GAllocator.h"
#include "GException.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr size_t P = GAllocator::kGranularity;

TEST(GAllocator, RoundsToPointerSize) {
    EXPECT_EQ(GAllocator::RoundedSize(1), P);
    EXPECT_EQ(GAllocator::RoundedSize(P), P);
    EXPECT_EQ(GAllocator::RoundedSize(P + 1), 2 * P);
    EXPECT_EQ(GAllocator::RoundedSize(129), 128 + P);
    EXPECT_EQ(GAllocator::RoundedSize(1025), 1024 + P);
}

TEST(GAllocator, SmallRequestsShareThePoolOfTheirRoundedSize) {
    GAllocator a;
    std::vector<void*> blocks;
    for (size_t n = 1; n <= P; ++n) {
        void* b = a.Allocate(n);
        EXPECT_TRUE(a.IsFromPool(b, P)) << n;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % alignof(void*), 0u);
        blocks.push_back(b);
    }
    EXPECT_EQ(a.ChunkCount(P), 1);
    for (size_t n = 1; n <= P; ++n) a.Free(blocks[n - 1], n);
}

TEST(GAllocator, FullChunkMakesANewChunkAtTheHead) {
    GAllocator a;
    const size_t size = 12;
    const int32_t slots = static_cast<int32_t>(GAllocator::kChunkSize / GAllocator::RoundedSize(size));
    std::vector<void*> blocks;
    for (int32_t i = 0; i < slots; ++i) blocks.push_back(a.Allocate(size));
    EXPECT_EQ(a.ChunkCount(size), 1);
    EXPECT_EQ(a.FreeSlotsInChunk(size, 0), 0);
    void* extra = a.Allocate(size);
    EXPECT_EQ(a.ChunkCount(size), 2);
    // The new chunk is the head of the list and served the request.
    EXPECT_EQ(a.FreeSlotsInChunk(size, 0), slots - 1);
    EXPECT_EQ(a.FreeSlotsInChunk(size, 1), 0);
    a.Free(extra, size);
    for (void* b : blocks) a.Free(b, size);
}

TEST(GAllocator, MediumBlocksAreCachedByRoundedSize) {
    GAllocator a;
    void* b = a.Allocate(129);
    a.Free(b, 130);
    EXPECT_EQ(a.CachedMediumBlocks(129), 1);
    void* again = a.Allocate(128 + P);  // same rounded size
    EXPECT_EQ(again, b);
    EXPECT_EQ(a.CachedMediumBlocks(129), 0);
    a.Free(again, 128 + P);
}

TEST(GAllocator, LargeBlocksGoStraightToTheHeap) {
    GAllocator a;
    void* b = a.Allocate(1025);
    a.Free(b, 1025);
    EXPECT_EQ(a.CachedMediumBlocks(1024), 0);
    EXPECT_EQ(a.Purge(-1), 0u);
}

TEST(GAllocator, NullReleaseIsIgnoredAndNotCounted) {
    GAllocator a;
    a.Free(nullptr, 16);
    EXPECT_EQ(a.ReleaseCounter(), 0);
    void* b = a.Allocate(16);
    a.Free(b, 16);
    EXPECT_EQ(a.ReleaseCounter(), 1);
}

TEST(GAllocator, BoundedPurgeTakesLargestListsFirstAndLeavesChunks) {
    GAllocator a;
    // 1,500 cached medium blocks: 700 of 1024 bytes, 800 of 256 bytes.
    std::vector<void*> big, mid;
    for (int i = 0; i < 700; ++i) big.push_back(a.Allocate(1024));
    for (int i = 0; i < 800; ++i) mid.push_back(a.Allocate(256));
    for (void* b : big) a.Free(b, 1024);
    for (void* b : mid) a.Free(b, 256);
    void* small = a.Allocate(16);
    a.Free(small, 16);  // a wholly free chunk
    ASSERT_EQ(a.ChunkCount(16), 1);

    size_t released = a.PurgeIdle();
    EXPECT_EQ(released, 700u * 1024 + 300u * 256);
    EXPECT_EQ(a.CachedMediumBlocks(1024), 0);
    EXPECT_EQ(a.CachedMediumBlocks(256), 500);
    EXPECT_EQ(a.ChunkCount(16), 1);

    // Fewer than the bound: the rest goes, and every wholly free chunk with it.
    released = a.PurgeIdle();
    EXPECT_EQ(released, 500u * 256 + GAllocator::kChunkSize);
    EXPECT_EQ(a.ChunkCount(16), 0);
}

TEST(GAllocator, ChunkWithASlotInUseSurvivesPurge) {
    GAllocator a;
    void* keep = a.Allocate(40);
    void* other = a.Allocate(40);
    a.Free(other, 40);
    a.Purge(-1);
    EXPECT_EQ(a.ChunkCount(40), 1);
    a.Free(keep, 40);
    a.Purge(-1);
    EXPECT_EQ(a.ChunkCount(40), 0);
}

TEST(GAllocator, ReleasedSlotsAreReused) {
    GAllocator a;
    void* first = a.Allocate(24);
    a.Free(first, 24);
    void* second = a.Allocate(20);
    EXPECT_EQ(first, second);
    a.Free(second, 20);
}

TEST(GAllocator, ExhaustedHeapThrowsMemoryExceptionCatchableAsBadAlloc) {
    GAllocator* a = GAllocator::Instance();
    const size_t impossible = size_t(1) << 50;
    EXPECT_THROW(a->Allocate(impossible), GMemoryException);
    bool caughtAsBadAlloc = false;
    try {
        a->Allocate(impossible);
    } catch (const std::bad_alloc& e) {
        caughtAsBadAlloc = true;
        EXPECT_STREQ(e.what(), "bad allocation");
    }
    EXPECT_TRUE(caughtAsBadAlloc);
    // The allocator still works afterwards.
    void* b = a->Allocate(64);
    ASSERT_NE(b, nullptr);
    a->Free(b, 64);
}

TEST(GAllocator, FastAllocatableObjectsUseThePool) {
    struct Node : GFastAllocatable {
        double values[3];
    };
    Node* n = new Node();
    EXPECT_TRUE(GAllocator::Instance()->IsFromPool(n, sizeof(Node)));
    delete n;
}

}  // namespace
