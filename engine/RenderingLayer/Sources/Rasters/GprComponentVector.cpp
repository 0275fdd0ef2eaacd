#include "GprComponentVector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "GAllocator.h"
#include "GException.h"
#include "platform/PlatformMemory.h"
#include "platform/PlatformSync.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define GPR_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define GPR_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define GPR_POISON(p, n) ((void)(p), (void)(n))
#define GPR_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

// A raster plane is written all over soon after it is made: one of two
// large pages or more is aligned on them and asks the system for large
// pages. The allocator hands large blocks to the heap's free, which takes
// these as well.
constexpr size_t kLargePage = size_t(2) << 20;

// A block from the heap by `get`; as the allocator does, the new handler
// frees memory or throws while there is none.
template <class Get>
void* HeapBlock(Get get) {
    for (;;) {
        if (void* p = get()) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw GMemoryException();
        handler();
    }
}

// Rendering makes and drops rasters of the same rectangle over and over
// (a page's group, the page on its paper, the next page of the same size):
// their planes are kept when dropped, up to a bound, and the next plane of
// that size or smaller takes one instead of asking the heap, which
// maps such blocks afresh and has every page of them faulted in again. The
// bound holds a page at 150 dpi and an image as large beside it. A kept
// block reads as freed memory to the address checker until it is taken.
constexpr size_t kKeptBlockMin = size_t(256) << 10;
constexpr size_t kKeptBytesMax = size_t(160) << 20;
constexpr size_t kKeptBlocksMax = 48;

class KeptBlocks {
public:
    // Room for every kept block at once: keeping one never allocates.
    KeptBlocks() { fBlocks.reserve(kKeptBlocksMax); }
    // The smallest kept block of `bytes` up to twice as many (the newest
    // of those), its size in `bytes`; null when there is none. Pages a
    // little smaller than the last (a letter page after an A4 one), and
    // images smaller than the page, take kept blocks rather than new ones;
    // a kept block is held memory already, so a larger one costs nothing
    // more while it serves.
    void* Take(size_t& bytes) {
        ovplatform::CriticalSectionGuard guard(fLock);
        const size_t most = 2 * bytes;
        size_t best = fBlocks.size();
        for (size_t i = fBlocks.size(); i-- > 0;) {
            const size_t size = fBlocks[i].bytes;
            if (size < bytes || size > most) continue;
            if (best == fBlocks.size() || size < fBlocks[best].bytes) best = i;
        }
        if (best == fBlocks.size()) return nullptr;
        void* p = fBlocks[best].data;
        bytes = fBlocks[best].bytes;
        fBlocks.erase(fBlocks.begin() + static_cast<std::ptrdiff_t>(best));
        fBytes -= bytes;
        GPR_UNPOISON(p, bytes);
        return p;
    }
    // Keeps the block, giving the oldest back to the heap while the bound
    // is passed; false when the block is not one to keep.
    bool Keep(void* data, size_t bytes) {
        if (bytes < kKeptBlockMin || bytes > kKeptBytesMax) return false;
        std::vector<void*> released;
        {
            ovplatform::CriticalSectionGuard guard(fLock);
            while (!fBlocks.empty() && (fBytes + bytes > kKeptBytesMax || fBlocks.size() >= kKeptBlocksMax)) {
                GPR_UNPOISON(fBlocks.front().data, fBlocks.front().bytes);
                released.push_back(fBlocks.front().data);
                fBytes -= fBlocks.front().bytes;
                fBlocks.erase(fBlocks.begin());
            }
            GPR_POISON(data, bytes);
            fBlocks.push_back(Block{data, bytes});
            fBytes += bytes;
        }
        for (void* p : released) std::free(p);
        return true;
    }

private:
    struct Block {
        void* data;
        size_t bytes;
    };
    ovplatform::CriticalSection fLock;
    std::vector<Block> fBlocks;
    size_t fBytes = 0;
};

// Never destroyed: a raster dropped while the program ends still finds it.
KeptBlocks& Kept() {
    static KeptBlocks* kept = new KeptBlocks;
    return *kept;
}

// A block of large pages of at least `bytes`, its size in `bytes`: all of
// its last page is the block's, so that planes of nearly the same size
// come in the same sizes and a kept one serves the next.
void* AllocateLargePages(size_t& bytes) {
    const size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    void* p = HeapBlock([&] { return std::aligned_alloc(kLargePage, rounded); });
    ovplatform::AdviseLargePages(p, rounded);
    bytes = std::min(rounded, static_cast<size_t>(INT32_MAX) * sizeof(double));
    return p;
}

// A kept block of at least `bytes`, its size in `bytes`, or null.
void* TakeKept(size_t& bytes) {
    if (bytes < kKeptBlockMin) return nullptr;
    return Kept().Take(bytes);
}

// Room for `capacity` values at least; `capacity` becomes the block's.
double* AllocateValues(int32_t& capacity) {
    if (capacity < 0) throw GMemoryException();
    size_t bytes = static_cast<size_t>(capacity) * sizeof(double);
    void* p = TakeKept(bytes);
    if (!p && bytes >= 2 * kLargePage) p = AllocateLargePages(bytes);
    if (p) {
        capacity = static_cast<int32_t>(bytes / sizeof(double));
        return static_cast<double*>(p);
    }
    return static_cast<double*>(GAllocator::Instance()->Allocate(bytes));
}

// `capacity` values of 0 (all bytes 0) at least, `capacity` becoming the
// block's, released as FreeValues releases any block. The allocator takes
// large blocks straight from the heap and gives them back to it: one of
// those comes zeroed from the heap, which need not write the pages it maps
// afresh; a smaller one is the allocator's, and a plane of large pages is
// written, zeroed, and so is a kept one (as far as the values asked for).
double* AllocateZeroes(int32_t& capacity) {
    if (capacity < 0) throw GMemoryException();
    const size_t bytes = static_cast<size_t>(capacity) * sizeof(double);
    if (bytes >= 2 * kLargePage || GAllocator::RoundedSize(bytes) <= GAllocator::kMediumLimit) {
        double* data = AllocateValues(capacity);
        std::memset(data, 0, bytes);
        return data;
    }
    size_t kept = bytes;
    if (void* p = TakeKept(kept)) {
        std::memset(p, 0, bytes);
        capacity = static_cast<int32_t>(kept / sizeof(double));
        return static_cast<double*>(p);
    }
    return static_cast<double*>(HeapBlock([&] { return std::calloc(1, bytes); }));
}

void FreeValues(double* data, int32_t capacity) {
    if (!data) return;
    const size_t bytes = static_cast<size_t>(capacity) * sizeof(double);
    if (Kept().Keep(data, bytes)) return;
    GAllocator::Instance()->Free(data, bytes);
}

}  // namespace

GprComponentVector::GprComponentVector() : fData(nullptr), fCount(0), fCapacity(kInitialCapacity) {
    fData = AllocateValues(fCapacity);
}

GprComponentVector::GprComponentVector(const GTable<double>& values)
    : fData(nullptr), fCount(values.Count()), fCapacity(values.Count()) {
    fData = AllocateValues(fCapacity);
    if (fCount > 0) std::memcpy(fData, values.Data(), static_cast<size_t>(fCount) * sizeof(double));
}

GprComponentVector::GprComponentVector(const GprComponentVector& other)
    : fData(nullptr), fCount(other.fCount), fCapacity(other.fCapacity) {
    fData = AllocateValues(fCapacity);
    if (fCount > 0) std::memcpy(fData, other.fData, static_cast<size_t>(fCount) * sizeof(double));
}

GprComponentVector& GprComponentVector::operator=(const GprComponentVector& other) {
    if (this != &other) Assign(other);
    return *this;
}

GprComponentVector::~GprComponentVector() { FreeValues(fData, fCapacity); }

void GprComponentVector::Replace(int32_t capacity, bool keep) {
    double* data = AllocateValues(capacity);
    if (keep && fCount > 0) std::memcpy(data, fData, static_cast<size_t>(fCount) * sizeof(double));
    FreeValues(fData, fCapacity);
    fData = data;
    fCapacity = capacity;
}

void GprComponentVector::Reserve(int32_t n) {
    if (fCapacity >= n) return;
    const int64_t doubled = 2 * static_cast<int64_t>(fCapacity);
    Replace(static_cast<int32_t>(std::min<int64_t>(INT32_MAX, std::max<int64_t>(n, doubled))), true);
}

void GprComponentVector::Assign(const GprComponentVector& other) {
    if (this == &other) return;
    if (fCapacity < other.fCount) {
        fCount = 0;
        Replace(other.fCount, false);
    }
    fCount = other.fCount;
    if (fCount > 0) std::memcpy(fData, other.fData, static_cast<size_t>(fCount) * sizeof(double));
}

void GprComponentVector::Fill(int32_t n, double x) {
    if (n < 0) n = 0;
    if (fCapacity < n && x == 0 && !std::signbit(x)) {
        // A new block of zeros (all bytes 0): a large one comes from the
        // heap without a pass over it.
        const int64_t doubled = 2 * static_cast<int64_t>(fCapacity);
        int32_t capacity = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, std::max<int64_t>(n, doubled)));
        double* data = AllocateZeroes(capacity);
        FreeValues(fData, fCapacity);
        fData = data;
        fCapacity = capacity;
        fCount = n;
        return;
    }
    Reserve(n);
    fCount = n;
    std::fill(fData, fData + n, x);
}

void GprComponentVector::Resize(int32_t n) {
    if (n < 0) n = 0;
    Reserve(n);
    if (n > fCount) std::fill(fData + fCount, fData + n, 0.0);
    fCount = n;
}

void GprComponentVector::ResizeUnwritten(int32_t n) {
    if (n < 0) n = 0;
    Reserve(n);
    fCount = n;
}
