#include "GAllocator.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "GEmptyMessage.h"
#include "GException.h"
#include "GSignal.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define OV_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define OV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define OV_POISON(p, n) ((void)(p), (void)(n))
#define OV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

struct GAllocator::Chunk {
    char* block;
    void* freeList;
    uint32_t elementSize;
    int32_t freeCount;
    int32_t slotCount;
    Chunk* next;

    bool Holds(const void* p) const {
        const char* c = static_cast<const char*>(p);
        return c >= block && c < block + kChunkSize;
    }
};

struct GAllocator::Pool {
    uint32_t elementSize;
    Chunk* chunks;
    Chunk* allocCursor;
    Chunk* releaseCursor;
};

namespace {

// Heap blocks come through here rather than the global operator new so that
// the new-handler protocol works the same under every runtime (sanitizer
// runtimes replace operator new with one that never calls the handler).
//
// `held` is the allocator's lock, which the caller holds once. It is let go
// while the handler runs: the handler broadcasts the low-memory signal, whose
// receivers free memory, possibly on other threads that would otherwise wait
// for this lock while we wait for their signal.
void* HeapAllocate(size_t size, ovplatform::CriticalSection& held) {
    for (;;) {
        void* p = std::malloc(size);
        if (p) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw GMemoryException();
        held.Leave();
        try {
            handler();
        } catch (...) {
            held.Enter();
            throw;
        }
        held.Enter();
    }
}

void HeapFree(void* p) { std::free(p); }

void* ReadLink(void* slot) {
    OV_UNPOISON(slot, sizeof(void*));
    void* next;
    std::memcpy(&next, slot, sizeof(void*));
    return next;
}

void WriteLink(void* slot, void* next) {
    OV_UNPOISON(slot, sizeof(void*));
    std::memcpy(slot, &next, sizeof(void*));
}

GAllocator* gInstance = nullptr;
void* gReserve = nullptr;  // taken and given back under the instance's lock
std::new_handler gPreviousHandler = nullptr;
// Counts the handler's runs on this thread, so that a receiver of the
// low-memory signal that runs out of memory itself fails at once. Other
// threads that run out meanwhile run the handler in their own right.
thread_local int32_t gHandlerAllowance = 1;

// Receivers of this signal drop their caches before the allocator purges.
constexpr int32_t kLowMemorySignal = 102;

}  // namespace

GAllocator* GAllocator::Instance() {
    if (!gInstance) {
        gInstance = new GAllocator();
        gReserve = std::malloc(kReserveSize);
        gPreviousHandler = std::set_new_handler(GAllocatorNewHandler);
    }
    return gInstance;
}

GAllocator::GAllocator() : fReleased(false), fReleaseCounter(0) {
    for (size_t i = 0; i < kPoolCount; ++i) {
        Pool* pool = static_cast<Pool*>(std::malloc(sizeof(Pool)));
        if (!pool) throw GMemoryException();
        pool->elementSize = static_cast<uint32_t>((i + 1) * kGranularity);
        pool->chunks = nullptr;
        pool->allocCursor = nullptr;
        pool->releaseCursor = nullptr;
        fPools[i] = pool;
    }
    for (size_t i = 0; i < kMediumCount; ++i) fMedium[i] = nullptr;
}

GAllocator::~GAllocator() {
    PurgeLocked(-1);
    for (size_t i = 0; i < kPoolCount; ++i) {
        Chunk* c = fPools[i]->chunks;
        while (c) {
            Chunk* next = c->next;
            OV_UNPOISON(c->block, kChunkSize);
            HeapFree(c->block);
            HeapFree(c);
            c = next;
        }
        std::free(fPools[i]);
    }
}

void* GAllocator::Allocate(size_t size) {
    const size_t rounded = RoundedSize(size);
    ovplatform::CriticalSectionGuard guard(fLock);

    if (rounded <= kSmallLimit) {
        Pool* pool = PoolFor(rounded);
        Chunk* chunk = pool->allocCursor;
        if (!chunk || chunk->freeCount == 0) {
            chunk = nullptr;
            for (Chunk* c = pool->chunks; c; c = c->next) {
                pool->allocCursor = c;
                if (c->freeCount > 0) {
                    chunk = c;
                    break;
                }
            }
            if (!chunk) {
                Chunk* fresh = static_cast<Chunk*>(HeapAllocate(sizeof(Chunk), fLock));
                try {
                    fresh->block = static_cast<char*>(HeapAllocate(kChunkSize, fLock));
                } catch (...) {
                    HeapFree(fresh);
                    throw;
                }
                fresh->elementSize = pool->elementSize;
                fresh->slotCount = static_cast<int32_t>(kChunkSize / pool->elementSize);
                fresh->freeCount = fresh->slotCount;
                char* slot = fresh->block;
                for (int32_t i = 0; i + 1 < fresh->slotCount; ++i, slot += pool->elementSize)
                    WriteLink(slot, slot + pool->elementSize);
                WriteLink(slot, nullptr);
                OV_POISON(fresh->block, kChunkSize);
                fresh->freeList = fresh->block;
                fresh->next = pool->chunks;
                pool->chunks = fresh;
                pool->allocCursor = fresh;
                chunk = fresh;
            }
        }
        void* slot = chunk->freeList;
        chunk->freeList = ReadLink(slot);
        --chunk->freeCount;
        OV_UNPOISON(slot, size ? size : 1);
        return slot;
    }

    if (rounded <= kMediumLimit) {
        void** list = MediumListFor(rounded);
        if (*list) {
            void* block = *list;
            *list = ReadLink(block);
            OV_UNPOISON(block, size);
            return block;
        }
        return HeapAllocate(rounded, fLock);
    }

    return HeapAllocate(size, fLock);
}

void GAllocator::Free(void* block, size_t size) {
    if (!block) return;
    const size_t rounded = RoundedSize(size);
    ovplatform::CriticalSectionGuard guard(fLock);

    if (rounded <= kSmallLimit) {
        Pool* pool = PoolFor(rounded);
        Chunk* chunk = pool->releaseCursor;
        if (!chunk || !chunk->Holds(block)) {
            chunk = nullptr;
            for (Chunk* c = pool->chunks; c; c = c->next) {
                if (c->Holds(block)) {
                    chunk = c;
                    pool->releaseCursor = c;
                    break;
                }
            }
        }
        if (!chunk) return;  // not ours: outside the contract, but never corrupt a chunk
        OV_UNPOISON(block, rounded);
        WriteLink(block, chunk->freeList);
        OV_POISON(block, rounded);
        chunk->freeList = block;
        ++chunk->freeCount;
    } else if (rounded <= kMediumLimit) {
        void** list = MediumListFor(rounded);
        OV_UNPOISON(block, rounded);
        WriteLink(block, *list);
        // The link stays readable: a cached block is reachable only through
        // the block before it, and the leak checker must see that pointer.
        OV_POISON(static_cast<char*>(block) + sizeof(void*), rounded - sizeof(void*));
        *list = block;
    } else {
        HeapFree(block);
    }

    if (++fReleaseCounter > kPurgeReleaseCount) {
        fReleaseCounter = 0;
        PurgeLocked(-1);
    }
}

size_t GAllocator::Purge(int32_t limit) {
    ovplatform::CriticalSectionGuard guard(fLock);
    return PurgeLocked(limit);
}

size_t GAllocator::PurgeIdle() { return Purge(kIdlePurgeLimit); }

size_t GAllocator::PurgeLocked(int32_t limit) {
    size_t total = 0;
    for (size_t index = kMediumCount; index-- > 0;) {
        const size_t rounded = index * kGranularity;
        void*& head = fMedium[index];
        while (head) {
            void* block = head;
            head = ReadLink(block);
            OV_UNPOISON(block, rounded);
            HeapFree(block);
            total += rounded;
            if (limit != -1 && --limit == 0) return total;
        }
    }
    for (size_t i = 0; i < kPoolCount; ++i) {
        Pool* pool = fPools[i];
        Chunk** link = &pool->chunks;
        while (*link) {
            Chunk* c = *link;
            if (c->freeCount == c->slotCount) {
                *link = c->next;
                OV_UNPOISON(c->block, kChunkSize);
                HeapFree(c->block);
                HeapFree(c);
                total += kChunkSize;
            } else {
                link = &c->next;
            }
        }
        pool->allocCursor = nullptr;
        pool->releaseCursor = nullptr;
    }
    return total;
}

int32_t GAllocator::ChunkCount(size_t size) const {
    ovplatform::CriticalSectionGuard guard(fLock);
    int32_t n = 0;
    for (Chunk* c = PoolFor(RoundedSize(size))->chunks; c; c = c->next) ++n;
    return n;
}

int32_t GAllocator::FreeSlotsInChunk(size_t size, int32_t chunkIndex) const {
    ovplatform::CriticalSectionGuard guard(fLock);
    Chunk* c = PoolFor(RoundedSize(size))->chunks;
    for (int32_t i = 0; c && i < chunkIndex; ++i) c = c->next;
    return c ? c->freeCount : -1;
}

int32_t GAllocator::CachedMediumBlocks(size_t size) const {
    ovplatform::CriticalSectionGuard guard(fLock);
    int32_t n = 0;
    for (void* b = fMedium[RoundedSize(size) / kGranularity]; b; b = ReadLink(b)) ++n;
    return n;
}

bool GAllocator::IsFromPool(const void* block, size_t size) const {
    ovplatform::CriticalSectionGuard guard(fLock);
    for (Chunk* c = PoolFor(RoundedSize(size))->chunks; c; c = c->next)
        if (c->Holds(block)) return true;
    return false;
}

void GAllocatorNewHandler() {
    struct AllowanceGuard {
        AllowanceGuard() { --gHandlerAllowance; }
        ~AllowanceGuard() { ++gHandlerAllowance; }
    } allowance;
    if (gHandlerAllowance < 0) throw GMemoryException();

    GAllocator* allocator = gInstance;
    void* reserve = nullptr;
    if (allocator) {
        ovplatform::CriticalSectionGuard guard(allocator->fLock);
        reserve = gReserve;
        gReserve = nullptr;
        allocator->fReleased = false;
    }
    std::free(reserve);

    // Not under the allocator's lock: receivers free memory, on this thread
    // or on others.
    GSignal<GEmptyMessage>::Get(kLowMemorySignal)->Send(GEmptyMessage());

    bool released = false;
    if (allocator) {
        ovplatform::CriticalSectionGuard guard(allocator->fLock);
        if (allocator->PurgeLocked(-1) > 0) allocator->fReleased = true;
        released = allocator->fReleased;
    }
    if (gPreviousHandler) gPreviousHandler();
    if (!released) throw GMemoryException();
    reserve = std::malloc(GAllocator::kReserveSize);
    if (allocator && reserve) {
        ovplatform::CriticalSectionGuard guard(allocator->fLock);
        if (!gReserve) {
            gReserve = reserve;
            reserve = nullptr;
        }
    }
    std::free(reserve);
}
