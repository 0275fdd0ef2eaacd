/*
 * Hands out memory in three ways: straight from the heap with a byte count, from blocks of one
 * item size, or from blocks kept per byte size. In the block allocators a free item stores the
 * link to the next free one in its own first word, and each block stores the link to the next
 * block in its header. Allocate pops the free list and carves a new block when the list is empty;
 * Free pushes the item back. The functions at the end share one counted heap allocator, which
 * lives while its registration count is above zero.
 */
#include "TAllocator.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "TException.h"

namespace ADT {

namespace {

// Room at the start of a block for the link to the next block; 8 bytes keep the items behind it
// 8-byte aligned.
constexpr size_t kTAHeader = 8;
// Blocks larger than this are refused before the system is asked.
constexpr uint64_t kTAMaxBlock = uint64_t(1) << 40;

// For example 13 becomes 20, and clearing the low three bits gives 16.
size_t TARound8(size_t n) { return (n + 7) & ~size_t(7); }

// The stride of an item: its size rounded up to whole 8-byte words, at
// least one word (the free-list link).
size_t TAStride(size_t size) { return size < 8 ? 8 : TARound8(size); }

void*& TALink(void* item) { return *static_cast<void**>(item); }

// Threads the items of a new block into a free list in address order.
void* TACarve(void* block, size_t stride, int32_t items) {
    char* first = static_cast<char*>(block) + kTAHeader;
    for (int32_t i = 0; i + 1 < items; ++i) TALink(first + i * stride) = first + (i + 1) * stride;
    TALink(first + (items - 1) * stride) = nullptr;
    return first;
}

int64_t TACountList(void* list) {
    int64_t n = 0;
    for (void* item = list; item; item = TALink(item)) ++n;
    return n;
}

void TAFreeBlocks(void*& blocks) {
    while (blocks) {
        // The link lies inside the block, so it is read before the block is freed. The caller's
        // list head ends up null.
        void* next = TALink(blocks);
        std::free(blocks);
        blocks = next;
    }
}

// Both start from constants, so they are valid before any static constructor registers.
TBasicAllocator* gTABasic = nullptr;
int32_t gTARegistrations = 0;

}  // namespace

TAllocator::~TAllocator() = default;

void TAllocator::PrintStatistics(std::ostream&) const {}

void TAllocator::Reset() { ADT_THROW_ACCESS(); }

void* TBasicAllocator::Allocate(size_t size) {
    // An empty request still gets a distinct byte but counts as 0, so freeing it with size 0 keeps
    // the counter balanced.
    void* item = std::malloc(size ? size : 1);
    if (item) fBytes += static_cast<int64_t>(size);
    return item;
}

void TBasicAllocator::Free(void* item, size_t size) {
    if (!item) return;
    fBytes -= static_cast<int64_t>(size);
    std::free(item);
}

void TBasicAllocator::PrintStatistics(std::ostream& out) const {
    out << "Basic Allocator Statistics:" << std::endl << "allocated bytes: " << fBytes << std::endl;
}

TFixedSizeAllocator::TFixedSizeAllocator(size_t itemSize, int32_t itemsPerBlock)
    : fItemsPerBlock(itemsPerBlock > 0 ? itemsPerBlock : 1), fStride(TAStride(itemSize)) {
    const uint64_t bytes = uint64_t(fStride) * uint64_t(fItemsPerBlock) + kTAHeader;
    // The largest size_t marks a refused block size, which Allocate checks before calling malloc.
    // 256 items of 56 bytes give 14336 + 8 = 14344 bytes.
    fBlockBytes = bytes > kTAMaxBlock ? std::numeric_limits<size_t>::max() : static_cast<size_t>(bytes);
}

TFixedSizeAllocator::~TFixedSizeAllocator() { ReleaseBlocks(); }

void* TFixedSizeAllocator::Allocate(size_t size) {
    if (!fFreeList) {
        if (fBlockBytes == std::numeric_limits<size_t>::max()) return nullptr;
        void* block = std::malloc(fBlockBytes);
        if (!block) return nullptr;
        TALink(block) = fBlocks;
        fBlocks = block;
        ++fBlockCount;
        fTotalItems += fItemsPerBlock;
        fFreeList = TACarve(block, fStride, fItemsPerBlock);
    }
    fBytesInUse += static_cast<int64_t>(size);
    void* item = fFreeList;
    // The link must be taken before the item is returned, because the caller may overwrite its
    // first word.
    fFreeList = TALink(item);
    return item;
}

void TFixedSizeAllocator::Free(void* item, size_t size) {
    if (!item) return;
    fBytesInUse -= static_cast<int64_t>(size);
    // The last item freed is the next one handed out.
    TALink(item) = fFreeList;
    fFreeList = item;
}

int64_t TFixedSizeAllocator::CountFreeItems() const { return TACountList(fFreeList); }

void TFixedSizeAllocator::ReleaseBlocks() {
    TAFreeBlocks(fBlocks);
    fFreeList = nullptr;
    fTotalItems = 0;
    fBlockCount = 0;
    fBytesInUse = 0;
}

void TFixedSizeAllocator::Collect() {
    // All or nothing: one live item keeps every block, since the free list does not tell which
    // block an item belongs to.
    if (CountFreeItems() == fTotalItems) ReleaseBlocks();
}

void TFixedSizeAllocator::Reset() { ReleaseBlocks(); }

void TFixedSizeAllocator::PrintStatistics(std::ostream& out) const {
    const int64_t free = CountFreeItems();
    out << "Fixed Size Allocator Statistics:" << std::endl
        << "item size: " << fStride << ", used: " << fTotalItems - free << ", free: " << free
        << ", total bytes: " << fBlockCount * static_cast<int64_t>(fBlockBytes) << std::endl;
}

TSmallAllocator::TSmallAllocator(size_t blockSize) {
    const size_t usable = blockSize < 1024 ? 1024 : TARound8(blockSize);
    fBlockBytes = usable + kTAHeader;
    for (int32_t size = 0; size < kClasses; ++size) {
        fFreeLists[size] = nullptr;
        fTotalItems[size] = 0;
        fBlocks[size] = nullptr;
        fBlockCounts[size] = 0;
        // Class 0 is never handed out, but its stride of 8 keeps the next division valid. For size
        // 20 the stride is 24, so 1024 usable bytes hold 42 items.
        fStrides[size] = TAStride(static_cast<size_t>(size));
        fItemsPerBlock[size] = static_cast<int32_t>(usable / fStrides[size]);
    }
}

TSmallAllocator::~TSmallAllocator() {
    for (int32_t size = 1; size < kClasses; ++size) ReleaseBlocks(static_cast<size_t>(size));
}

void* TSmallAllocator::Allocate(size_t size) {
    if (size == 0 || size >= kClasses) ADT_THROW_ACCESS();
    if (!fFreeLists[size]) {
        void* block = std::malloc(fBlockBytes);
        if (!block) return nullptr;
        TALink(block) = fBlocks[size];
        fBlocks[size] = block;
        ++fBlockCounts[size];
        fTotalItems[size] += fItemsPerBlock[size];
        fFreeLists[size] = TACarve(block, fStrides[size], fItemsPerBlock[size]);
    }
    fBytesInUse += static_cast<int64_t>(size);
    void* item = fFreeLists[size];
    fFreeLists[size] = TALink(item);
    return item;
}

void TSmallAllocator::Free(void* item, size_t size) {
    if (!item || fFreeDisabled) return;
    // Sizes 17 to 24 share a stride but not a list, so an item must come back with the size it was
    // allocated with.
    if (size == 0 || size >= kClasses) ADT_THROW_ACCESS();
    fBytesInUse -= static_cast<int64_t>(size);
    TALink(item) = fFreeLists[size];
    fFreeLists[size] = item;
}

int64_t TSmallAllocator::CountFreeItems(size_t size) const {
    return size > 0 && size < kClasses ? TACountList(fFreeLists[size]) : 0;
}

void TSmallAllocator::ReleaseBlocks(size_t size) {
    TAFreeBlocks(fBlocks[size]);
    fFreeLists[size] = nullptr;
    fTotalItems[size] = 0;
    fBlockCounts[size] = 0;
}

void TSmallAllocator::Collect() {
    for (int32_t size = 1; size < kClasses; ++size)
        if (fBlocks[size] && CountFreeItems(static_cast<size_t>(size)) == fTotalItems[size])
            ReleaseBlocks(static_cast<size_t>(size));
}

void TSmallAllocator::Reset() {
    for (int32_t size = 1; size < kClasses; ++size) ReleaseBlocks(static_cast<size_t>(size));
    // The byte count spans all classes, so releasing a single class leaves it alone and it is
    // cleared here.
    fBytesInUse = 0;
}

void TSmallAllocator::PrintStatistics(std::ostream& out) const {
    out << "Small Size Allocator Statistics:" << std::endl;
    int64_t system = 0;
    for (int32_t size = 1; size < kClasses; ++size) {
        if (!fBlocks[size]) continue;
        const int64_t free = CountFreeItems(static_cast<size_t>(size));
        const int64_t total = fBlockCounts[size] * static_cast<int64_t>(fBlockBytes);
        system += total;
        out << "item size: " << size << ", used: " << fTotalItems[size] - free << ", free: " << free
            << ", total bytes: " << total << std::endl;
    }
    out << "bytes in use: " << fBytesInUse << std::endl << "system bytes allocated: " << system << std::endl;
}

TBasicAllocator* BasicAllocator() { return gTABasic; }

void InitBasicAllocator() {
    if (gTARegistrations++ == 0) gTABasic = new TBasicAllocator();
}

void ReleaseBasicAllocator() {
    // A surplus release is ignored, so the count never drops below zero.
    if (gTARegistrations <= 0) return;
    if (--gTARegistrations == 0) {
        delete gTABasic;
        gTABasic = nullptr;
    }
}

void* AllocateItems(int64_t count, size_t size) {
    if (count < 0) ADT_THROW_MEMORY();
    if (count == 0) return nullptr;
    const uint64_t limit = uint64_t(std::numeric_limits<ptrdiff_t>::max());
    // Dividing the limit avoids overflowing the product: with 64-bit sizes and 8-byte items, 2^60
    // items are refused and 2^60 - 1 pass.
    if (size != 0 && uint64_t(count) > limit / size) ADT_THROW_MEMORY();
    TBasicAllocator* basic = BasicAllocator();
    void* items = basic ? basic->Allocate(static_cast<size_t>(count) * size) : nullptr;
    if (!items) ADT_THROW_MEMORY();
    return items;
}

void FreeItems(void* items, int64_t count, size_t size) {
    if (!items) return;
    if (TBasicAllocator* basic = BasicAllocator())
        basic->Free(items, static_cast<size_t>(count) * size);
    else
        std::free(items);
}

}  // namespace ADT
