#pragma once
// The engine's pooled allocator. Small blocks (up to 128 bytes) come from
// fixed-size slots carved out of 32 KB chunks, medium blocks (up to 1024
// bytes) from per-size free lists that keep released blocks for reuse, and
// large blocks straight from the heap. Releases are sized: the caller passes
// the size again and no block carries a header.
//
// Sizes are rounded up to the native pointer size, so that every block is
// aligned for pointers and doubles and a free slot can hold its link.
//
// A chunk's 32 KB are aligned on 32 KB, and an index keyed by that aligned
// address finds the chunk of a released block in constant time, however many
// chunks a pool has.
#include <cstddef>
#include <cstdint>

#include "platform/PlatformFastLock.h"
#include "platform/PlatformSync.h"

class GAllocator {
public:
    static constexpr size_t kGranularity = sizeof(void*);
    static constexpr size_t kSmallLimit = 128;
    static constexpr size_t kMediumLimit = 1024;
    static constexpr size_t kChunkSize = 32768;
    static constexpr size_t kReserveSize = 1048576;
    static constexpr int32_t kPurgeReleaseCount = 10000000;
    static constexpr int32_t kIdlePurgeLimit = 1000;

    // The process-wide allocator, made on first use; it lives until the process ends.
    static GAllocator* Instance();

    // A private allocator (tests use one so that other engine code does not
    // disturb what they count). Only the process-wide one handles low memory.
    GAllocator();
    ~GAllocator();
    GAllocator(const GAllocator&) = delete;
    GAllocator& operator=(const GAllocator&) = delete;

    // A block of at least `size` bytes; throws GMemoryException when the heap is exhausted.
    void* Allocate(size_t size);
    // Returns a block; `size` is the size it was allocated with. Null is ignored.
    void Free(void* block, size_t size);
    // Gives cached memory back to the heap; `limit` bounds the number of medium
    // blocks released (-1: no bound). Returns the number of bytes released.
    size_t Purge(int32_t limit);
    // A bounded purge for idle time.
    size_t PurgeIdle();

    static size_t RoundedSize(size_t size) {
        if (size == 0) size = 1;
        return (size + kGranularity - 1) & ~(kGranularity - 1);
    }

    // Inspection, for tests and diagnostics.
    int32_t ChunkCount(size_t size) const;
    int32_t FreeSlotsInChunk(size_t size, int32_t chunkIndex) const;
    int32_t CachedMediumBlocks(size_t size) const;
    int32_t ReleaseCounter() const { return fReleaseCounter; }
    bool IsFromPool(const void* block, size_t size) const;

private:
    struct Chunk;
    struct Pool;

    static constexpr size_t kPoolCount = kSmallLimit / kGranularity;
    static constexpr size_t kMediumCount = kMediumLimit / kGranularity + 1;

    Pool* PoolFor(size_t rounded) const { return fPools[rounded / kGranularity - 1]; }
    void** MediumListFor(size_t rounded) { return &fMedium[rounded / kGranularity]; }
    size_t PurgeLocked(int32_t limit);

    // The chunk whose 32 KB hold `block`, or null.
    Chunk* ChunkHolding(const void* block) const;
    // Room in the index for one more chunk; may throw GMemoryException.
    void ReserveIndex();
    void IndexChunk(Chunk* chunk);
    // Room in the pool's table of chunks by age for one more chunk.
    void ReserveAge(Pool* pool);
    // Indexes the chunks that the pools still have, after a purge.
    void RebuildIndex();

    friend void GAllocatorNewHandler();

    // Not recursive: nothing under it allocates through the engine.
    mutable ovplatform::FastLock fLock;
    Pool* fPools[kPoolCount];
    void* fMedium[kMediumCount];
    // Open addressing, linear probing; a power-of-two capacity at most half full.
    Chunk** fIndex;
    size_t fIndexCapacity;
    size_t fIndexCount;
    bool fReleased;
    int32_t fReleaseCounter;
};

// Base of engine classes whose objects come from the pooled allocator.
class GFastAllocatable {
public:
    static void* operator new(size_t size) { return GAllocator::Instance()->Allocate(size); }
    static void operator delete(void* block, size_t size) { GAllocator::Instance()->Free(block, size); }
};

// The engine's new-handler: gives back the emergency reserve, sends the
// low-memory signal (102) so that its receivers drop their caches, purges, and
// either lets the allocation be retried or throws GMemoryException.
void GAllocatorNewHandler();
