#include "GAllocator.h"
#include "GException.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr size_t P = GAllocator::kGranularity;

int32_t AllocatorTestSlots(size_t size) {
    return static_cast<int32_t>(GAllocator::kChunkSize / GAllocator::RoundedSize(size));
}

// Fills `chunks` new chunks of the pool, oldest chunk's blocks first.
std::vector<void*> AllocatorTestFill(GAllocator& a, size_t size, int32_t chunks) {
    std::vector<void*> blocks;
    for (int32_t i = 0; i < AllocatorTestSlots(size) * chunks; ++i) blocks.push_back(a.Allocate(size));
    return blocks;
}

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

// When the cursor's chunk is full, the first chunk of the list (the newest)
// with a free slot serves, before any new chunk is made.
TEST(GAllocator, FullCursorMovesToTheNewestChunkWithAFreeSlot) {
    GAllocator a;
    const size_t size = 16;
    const int32_t slots = AllocatorTestSlots(size);
    const std::vector<void*> blocks = AllocatorTestFill(a, size, 5);
    ASSERT_EQ(a.ChunkCount(size), 5);
    void* inSecond = blocks[1 * slots + 7];
    void* inFourth = blocks[3 * slots + 9];
    a.Free(inSecond, size);
    a.Free(inFourth, size);
    EXPECT_EQ(a.Allocate(size), inFourth);
    EXPECT_EQ(a.Allocate(size), inSecond);
    EXPECT_EQ(a.ChunkCount(size), 5);
    for (void* b : blocks) a.Free(b, size);
}

// Releases in an order that the release cursor keeps missing, over enough
// chunks that the allocator's chunk index has to grow several times.
TEST(GAllocator, ReleasesFindTheirChunkAmongMany) {
    GAllocator a;
    const size_t size = 16;
    const int32_t slots = AllocatorTestSlots(size);
    const int32_t chunks = 200;
    const std::vector<void*> blocks = AllocatorTestFill(a, size, chunks);
    ASSERT_EQ(a.ChunkCount(size), chunks);
    // Every other chunk, newest first in the list, so each release lands in
    // another chunk than the one before.
    for (int32_t slot = 0; slot < 3; ++slot)
        for (int32_t c = 0; c < chunks; c += 2) a.Free(blocks[c * slots + slot], size);
    for (int32_t index = 0; index < chunks; ++index) {
        const int32_t c = chunks - 1 - index;  // the list holds the newest chunk first
        EXPECT_EQ(a.FreeSlotsInChunk(size, index), c % 2 == 0 ? 3 : 0) << c;
    }
    EXPECT_EQ(a.ReleaseCounter(), 3 * chunks / 2);
    for (int32_t i = 0; i < slots * chunks; ++i) {
        if ((i / slots) % 2 == 0 && i % slots < 3) continue;
        a.Free(blocks[i], size);
    }
    EXPECT_EQ(a.Purge(-1), static_cast<size_t>(chunks) * GAllocator::kChunkSize);
    EXPECT_EQ(a.ChunkCount(size), 0);
}

// A purge that gives some chunks back leaves the others findable.
TEST(GAllocator, ChunksThatSurviveAPurgeStillTakeTheirReleases) {
    GAllocator a;
    const size_t size = 64;
    const int32_t slots = AllocatorTestSlots(size);
    const std::vector<void*> blocks = AllocatorTestFill(a, size, 40);
    // Chunks 0, 10, 20 and 30 keep one block each; the others become wholly free.
    std::vector<void*> kept;
    for (int32_t i = 0; i < slots * 40; ++i) {
        if (i % (slots * 10) == 0) {
            kept.push_back(blocks[i]);
        } else {
            a.Free(blocks[i], size);
        }
    }
    EXPECT_EQ(a.Purge(-1), 36u * GAllocator::kChunkSize);
    ASSERT_EQ(a.ChunkCount(size), 4);
    for (void* b : kept) EXPECT_TRUE(a.IsFromPool(b, size));
    // Allocation starts again from the first chunk of the list.
    void* again = a.Allocate(size);
    EXPECT_EQ(a.FreeSlotsInChunk(size, 0), slots - 2);
    a.Free(again, size);
    const int32_t counted = a.ReleaseCounter();
    for (void* b : kept) a.Free(b, size);
    EXPECT_EQ(a.ReleaseCounter(), counted + 4);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(a.FreeSlotsInChunk(size, i), slots);
    EXPECT_EQ(a.Purge(-1), 4u * GAllocator::kChunkSize);
}

// Blocks that no chunk of the pool holds are refused without touching any
// chunk: from the general heap, from another pool, from another allocator.
TEST(GAllocator, ForeignBlocksNeverReachAChunk) {
    GAllocator a;
    GAllocator other;
    void* own = a.Allocate(32);
    void* otherPool = a.Allocate(48);
    void* otherAllocator = other.Allocate(32);
    void* heap = std::malloc(32);
    const int32_t freeBefore = a.FreeSlotsInChunk(32, 0);
    const int32_t otherPoolFree = a.FreeSlotsInChunk(48, 0);

    const struct {
        const char* what;
        void* block;
    } foreign[] = {{"general heap", heap}, {"another pool", otherPool}, {"another allocator", otherAllocator}};
    for (const auto& f : foreign) {
        EXPECT_FALSE(a.IsFromPool(f.block, 32)) << f.what;
        a.Free(f.block, 32);
        EXPECT_EQ(a.FreeSlotsInChunk(32, 0), freeBefore) << f.what;
        EXPECT_EQ(a.FreeSlotsInChunk(48, 0), otherPoolFree) << f.what;
        EXPECT_EQ(a.ReleaseCounter(), 0) << f.what;
    }
    // Every block is still where it was: none of them comes out again.
    void* next = a.Allocate(32);
    EXPECT_NE(next, own);
    for (const auto& f : foreign) EXPECT_NE(next, f.block) << f.what;

    std::free(heap);
    other.Free(otherAllocator, 32);
    a.Free(next, 32);
    a.Free(otherPool, 48);
    a.Free(own, 32);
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

TEST(GAllocator, ThreadsSharingOneAllocatorNeverShareABlock) {
    // Each thread fills its blocks with its own byte and checks them before
    // it gives them back: a block handed to two threads at once shows as a
    // foreign byte (or as a report of the address checker).
    GAllocator a;
    constexpr int kThreads = 4;
    constexpr int kRounds = 100;
    constexpr int kBlocks = 64;
    std::vector<int> foreign(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&a, &foreign, t] {
            const unsigned char mark = static_cast<unsigned char>(0x40 + t);
            std::vector<std::pair<unsigned char*, size_t>> held;
            for (int round = 0; round < kRounds; ++round) {
                for (int i = 0; i < kBlocks; ++i) {
                    // Small, medium and large sizes, all three paths.
                    const size_t size = static_cast<size_t>(8 + ((round * kBlocks + i) * 37) % 1500);
                    auto* block = static_cast<unsigned char*>(a.Allocate(size));
                    std::memset(block, mark, size);
                    held.emplace_back(block, size);
                }
                for (const auto& [block, size] : held) {
                    for (size_t k = 0; k < size; ++k) {
                        if (block[k] != mark) {
                            ++foreign[t];
                            break;
                        }
                    }
                    a.Free(block, size);
                }
                held.clear();
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(foreign[t], 0) << "thread " << t;
    // Every slot came back: a purge gives every chunk up.
    a.Purge(-1);
    for (size_t size = P; size <= GAllocator::kSmallLimit; size += P) EXPECT_EQ(a.ChunkCount(size), 0) << size;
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
