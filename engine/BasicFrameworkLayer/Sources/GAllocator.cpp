#include "GAllocator.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "GEmptyMessage.h"
#include "GException.h"
#include "GSignal.h"

// Chunks live in mapped slabs, which the leak checker does not scan unless
// they are registered as roots: under clang (which does not define
// __SANITIZE_ADDRESS__) as under g++, or every block reachable only from a
// chunk counts as leaked.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OV_ALLOCATOR_LEAK_ROOTS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define OV_ALLOCATOR_LEAK_ROOTS 1
#endif

#if defined(OV_ALLOCATOR_LEAK_ROOTS)
#include <sanitizer/lsan_interface.h>
#define OV_CHUNK_ROOT(p, n) __lsan_register_root_region((p), (n))
#define OV_CHUNK_UNROOT(p, n) __lsan_unregister_root_region((p), (n))
#else
#define OV_CHUNK_ROOT(p, n) ((void)(p), (void)(n))
#define OV_CHUNK_UNROOT(p, n) ((void)(p), (void)(n))
#endif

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
    int32_t age;  // its place among the pool's chunks, oldest 0
    Chunk* next;

    bool Holds(const void* p) const {
        const char* c = static_cast<const char*>(p);
        return c >= block && c < block + kChunkSize;
    }
};

// Besides the list, a pool keeps its chunks by age with one bit per chunk
// that has a free slot, and one summary bit per word of those bits: the first
// chunk of the list with a free slot (the newest) is found without walking
// past the full ones.
struct GAllocator::Pool {
    uint32_t elementSize;
    Chunk* chunks;
    Chunk* allocCursor;
    Chunk* releaseCursor;
    // One heap block: `ageCapacity` chunk pointers, then the bits, then the summary.
    Chunk** byAge;
    uint64_t* freeBits;
    uint64_t* freeWords;
    int32_t ageCount;
    int32_t ageCapacity;  // a multiple of 64

    static size_t BitWords(int32_t capacity) { return static_cast<size_t>(capacity) / 64; }
    static size_t SummaryWords(int32_t capacity) { return (BitWords(capacity) + 63) / 64; }
    static size_t AgeBlockSize(int32_t capacity) {
        return capacity * sizeof(Chunk*) + (BitWords(capacity) + SummaryWords(capacity)) * sizeof(uint64_t);
    }

    void MarkFree(int32_t age) {
        const size_t word = static_cast<size_t>(age) / 64;
        freeBits[word] |= uint64_t(1) << (age % 64);
        freeWords[word / 64] |= uint64_t(1) << (word % 64);
    }
    void MarkFull(int32_t age) {
        const size_t word = static_cast<size_t>(age) / 64;
        freeBits[word] &= ~(uint64_t(1) << (age % 64));
        if (!freeBits[word]) freeWords[word / 64] &= ~(uint64_t(1) << (word % 64));
    }
    Chunk* NewestWithFreeSlot() const {
        for (size_t s = SummaryWords(ageCount + 63); s-- > 0;) {
            if (!freeWords[s]) continue;
            const size_t word = s * 64 + 63 - __builtin_clzll(freeWords[s]);
            return byAge[word * 64 + 63 - __builtin_clzll(freeBits[word])];
        }
        return nullptr;
    }
    // Ages from the list again (newest first), after a purge unlinked chunks.
    void Renumber() {
        int32_t n = 0;
        for (Chunk* c = chunks; c; c = c->next) ++n;
        if (ageCapacity > 0) {
            std::memset(freeBits, 0, (BitWords(ageCapacity) + SummaryWords(ageCapacity)) * sizeof(uint64_t));
        }
        ageCount = n;
        for (Chunk* c = chunks; c; c = c->next) {
            c->age = --n;
            byAge[c->age] = c;
            if (c->freeCount > 0) MarkFree(c->age);
        }
    }
};

namespace {

// Runs `attempt` until it gives a block. Between attempts the engine's
// new-handler runs, as operator new would run it.
//
// `held` is the allocator's lock, which the caller holds once. It is let go
// while the handler runs: the handler broadcasts the low-memory signal, whose
// receivers free memory, possibly on other threads that would otherwise wait
// for this lock while we wait for their signal.
template <class Attempt>
auto AllocateRetrying(ovplatform::FastLock& held, Attempt attempt) {
    for (;;) {
        if (auto* p = attempt()) return p;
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

// Heap blocks come through here rather than the global operator new so that
// the new-handler protocol works the same under every runtime (sanitizer
// runtimes replace operator new with one that never calls the handler).
void* HeapAllocate(size_t size, ovplatform::FastLock& held) {
    return AllocateRetrying(held, [size] { return std::malloc(size); });
}

void HeapFree(void* p) { std::free(p); }

// Chunks are cut from mapped slabs of many chunks, not taken one by one from
// the heap: an aligned heap block leaves a gap up to its alignment in front
// of it, which doubled the address space of the pools and scattered the
// rest of the heap among those gaps. A slab is trimmed to the chunk
// alignment when it is mapped; each chunk is unmapped alone when it goes.
// Every allocator cuts from the same slab, under the slab's own lock.
constexpr size_t kChunksPerSlab = 32;

struct ChunkSlab {
    std::mutex lock;
    char* next = nullptr;
    size_t left = 0;  // chunks
};

ChunkSlab& TheChunkSlab() {
    static ChunkSlab* slab = new ChunkSlab();
    return *slab;
}

// A fresh slab's chunks, or false when the system has no room.
bool MapChunkSlab(ChunkSlab& slab) {
    const size_t chunk = GAllocator::kChunkSize;
    const size_t wanted = kChunksPerSlab * chunk;
    const size_t mapped = wanted + chunk;
    void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return false;
    char* start = static_cast<char*>(p);
    char* aligned = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(start) + chunk - 1) & ~(chunk - 1));
    if (aligned > start) munmap(start, static_cast<size_t>(aligned - start));
    char* end = start + mapped;
    if (end > aligned + wanted) munmap(aligned + wanted, static_cast<size_t>(end - (aligned + wanted)));
    slab.next = aligned;
    slab.left = kChunksPerSlab;
    return true;
}

// A chunk's aligned block.
char* ChunkAllocate(ovplatform::FastLock& held) {
    return AllocateRetrying(held, []() -> char* {
        ChunkSlab& slab = TheChunkSlab();
        std::lock_guard<std::mutex> guard(slab.lock);
        if (slab.left == 0 && !MapChunkSlab(slab)) return nullptr;
        char* block = slab.next;
        slab.next += GAllocator::kChunkSize;
        --slab.left;
        OV_CHUNK_ROOT(block, GAllocator::kChunkSize);
        return block;
    });
}

void ChunkFree(char* block) {
    OV_CHUNK_UNROOT(block, GAllocator::kChunkSize);
    munmap(block, GAllocator::kChunkSize);
}

uintptr_t AllocatorChunkBase(const void* p) {
    return reinterpret_cast<uintptr_t>(p) & ~static_cast<uintptr_t>(GAllocator::kChunkSize - 1);
}

// Chunks lie 32 KB apart; a multiplicative hash spreads such neighbours over
// the whole index (its top bits are the best mixed). `capacity` is a power of
// two, at least 2.
size_t AllocatorIndexSlot(uintptr_t base, size_t capacity) {
    const uint64_t key = static_cast<uint64_t>(base / GAllocator::kChunkSize);
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - __builtin_ctzll(capacity)));
}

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

GAllocator::GAllocator()
    : fIndex(nullptr), fIndexCapacity(0), fIndexCount(0), fReleased(false), fReleaseCounter(0) {
    // Made here, not on the first chunk: that is cut under the lock, where a
    // failing operator new would run the new-handler, which takes the lock.
    TheChunkSlab();
    for (size_t i = 0; i < kPoolCount; ++i) {
        Pool* pool = static_cast<Pool*>(std::malloc(sizeof(Pool)));
        if (!pool) throw GMemoryException();
        pool->elementSize = static_cast<uint32_t>((i + 1) * kGranularity);
        pool->chunks = nullptr;
        pool->allocCursor = nullptr;
        pool->releaseCursor = nullptr;
        pool->byAge = nullptr;
        pool->freeBits = nullptr;
        pool->freeWords = nullptr;
        pool->ageCount = 0;
        pool->ageCapacity = 0;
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
            ChunkFree(c->block);
            HeapFree(c);
            c = next;
        }
        HeapFree(fPools[i]->byAge);
        std::free(fPools[i]);
    }
    HeapFree(fIndex);
}

GAllocator::Chunk* GAllocator::ChunkHolding(const void* block) const {
    if (fIndexCount == 0) return nullptr;
    const uintptr_t base = AllocatorChunkBase(block);
    for (size_t i = AllocatorIndexSlot(base, fIndexCapacity);; i = (i + 1) & (fIndexCapacity - 1)) {
        Chunk* c = fIndex[i];
        if (!c) return nullptr;
        if (reinterpret_cast<uintptr_t>(c->block) == base) return c;
    }
}

void GAllocator::ReserveIndex() {
    if ((fIndexCount + 1) * 2 <= fIndexCapacity) return;
    const size_t capacity = fIndexCapacity ? fIndexCapacity * 2 : 64;
    // The handler may run while the block is made and purge; the old index
    // stays the valid one until the new one is filled from it.
    Chunk** fresh = static_cast<Chunk**>(HeapAllocate(capacity * sizeof(Chunk*), fLock));
    std::memset(fresh, 0, capacity * sizeof(Chunk*));
    Chunk** old = fIndex;
    const size_t oldCapacity = fIndexCapacity;
    fIndex = fresh;
    fIndexCapacity = capacity;
    fIndexCount = 0;
    for (size_t i = 0; i < oldCapacity; ++i)
        if (old[i]) IndexChunk(old[i]);
    HeapFree(old);
}

void GAllocator::IndexChunk(Chunk* chunk) {
    size_t i = AllocatorIndexSlot(reinterpret_cast<uintptr_t>(chunk->block), fIndexCapacity);
    while (fIndex[i]) i = (i + 1) & (fIndexCapacity - 1);
    fIndex[i] = chunk;
    ++fIndexCount;
}

void GAllocator::ReserveAge(Pool* pool) {
    if (pool->ageCount < pool->ageCapacity) return;
    const int32_t capacity = pool->ageCapacity ? pool->ageCapacity * 2 : 64;
    const size_t bytes = Pool::AgeBlockSize(capacity);
    char* block = static_cast<char*>(HeapAllocate(bytes, fLock));
    std::memset(block, 0, bytes);
    // Read after the block is made: the handler may have purged meanwhile.
    Chunk** old = pool->byAge;
    pool->byAge = reinterpret_cast<Chunk**>(block);
    pool->freeBits = reinterpret_cast<uint64_t*>(block + capacity * sizeof(Chunk*));
    pool->freeWords = pool->freeBits + Pool::BitWords(capacity);
    pool->ageCapacity = capacity;
    pool->Renumber();
    HeapFree(old);
}

void GAllocator::RebuildIndex() {
    if (fIndexCapacity == 0) return;
    std::memset(fIndex, 0, fIndexCapacity * sizeof(Chunk*));
    fIndexCount = 0;
    for (size_t i = 0; i < kPoolCount; ++i)
        for (Chunk* c = fPools[i]->chunks; c; c = c->next) IndexChunk(c);
}

void* GAllocator::Allocate(size_t size) {
    const size_t rounded = RoundedSize(size);
    ovplatform::FastLockGuardUnlessAlone guard(fLock);

    if (rounded <= kSmallLimit) {
        Pool* pool = PoolFor(rounded);
        Chunk* chunk = pool->allocCursor;
        if (!chunk || chunk->freeCount == 0) {
            chunk = pool->NewestWithFreeSlot();
            if (chunk) {
                pool->allocCursor = chunk;
            } else {
                ReserveIndex();
                ReserveAge(pool);
                Chunk* fresh = static_cast<Chunk*>(HeapAllocate(sizeof(Chunk), fLock));
                try {
                    fresh->block = ChunkAllocate(fLock);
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
                IndexChunk(fresh);
                fresh->age = pool->ageCount++;
                pool->byAge[fresh->age] = fresh;
                pool->MarkFree(fresh->age);
                pool->allocCursor = fresh;
                chunk = fresh;
            }
        }
        void* slot = chunk->freeList;
        chunk->freeList = ReadLink(slot);
        if (--chunk->freeCount == 0) pool->MarkFull(chunk->age);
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
    ovplatform::FastLockGuardUnlessAlone guard(fLock);

    if (rounded <= kSmallLimit) {
        Pool* pool = PoolFor(rounded);
        Chunk* chunk = pool->releaseCursor;
        if (!chunk || !chunk->Holds(block)) {
            chunk = ChunkHolding(block);
            // Not this pool's: outside the contract, but never corrupt a chunk.
            if (!chunk || chunk->elementSize != pool->elementSize) return;
            pool->releaseCursor = chunk;
        }
        OV_UNPOISON(block, rounded);
        WriteLink(block, chunk->freeList);
        OV_POISON(block, rounded);
        chunk->freeList = block;
        if (chunk->freeCount++ == 0) pool->MarkFree(chunk->age);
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
    ovplatform::FastLockGuard guard(fLock);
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
    bool chunksFreed = false;
    for (size_t i = 0; i < kPoolCount; ++i) {
        Pool* pool = fPools[i];
        Chunk** link = &pool->chunks;
        while (*link) {
            Chunk* c = *link;
            if (c->freeCount == c->slotCount) {
                *link = c->next;
                OV_UNPOISON(c->block, kChunkSize);
                ChunkFree(c->block);
                HeapFree(c);
                total += kChunkSize;
                chunksFreed = true;
            } else {
                link = &c->next;
            }
        }
        pool->allocCursor = nullptr;
        pool->releaseCursor = nullptr;
        pool->Renumber();
    }
    if (chunksFreed) RebuildIndex();
    return total;
}

int32_t GAllocator::ChunkCount(size_t size) const {
    ovplatform::FastLockGuard guard(fLock);
    int32_t n = 0;
    for (Chunk* c = PoolFor(RoundedSize(size))->chunks; c; c = c->next) ++n;
    return n;
}

int32_t GAllocator::FreeSlotsInChunk(size_t size, int32_t chunkIndex) const {
    ovplatform::FastLockGuard guard(fLock);
    Chunk* c = PoolFor(RoundedSize(size))->chunks;
    for (int32_t i = 0; c && i < chunkIndex; ++i) c = c->next;
    return c ? c->freeCount : -1;
}

int32_t GAllocator::CachedMediumBlocks(size_t size) const {
    ovplatform::FastLockGuard guard(fLock);
    int32_t n = 0;
    for (void* b = fMedium[RoundedSize(size) / kGranularity]; b; b = ReadLink(b)) ++n;
    return n;
}

bool GAllocator::IsFromPool(const void* block, size_t size) const {
    ovplatform::FastLockGuard guard(fLock);
    const Chunk* c = ChunkHolding(block);
    return c && c->elementSize == PoolFor(RoundedSize(size))->elementSize;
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
        ovplatform::FastLockGuard guard(allocator->fLock);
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
        ovplatform::FastLockGuard guard(allocator->fLock);
        if (allocator->PurgeLocked(-1) > 0) allocator->fReleased = true;
        released = allocator->fReleased;
    }
    if (gPreviousHandler) gPreviousHandler();
    if (!released) throw GMemoryException();
    reserve = std::malloc(GAllocator::kReserveSize);
    if (allocator && reserve) {
        ovplatform::FastLockGuard guard(allocator->fLock);
        if (!gReserve) {
            gReserve = reserve;
            reserve = nullptr;
        }
    }
    std::free(reserve);
}
