#pragma once
// The kernel's allocators. Block allocators hand out fixed-size items carved
// from blocks and recycle freed items through free lists; memory goes back
// to the system only through Collect, Reset or destruction. Items are
// placed at a stride that is a multiple of 8 bytes (a free item's first
// word and a block's link are native pointers) inside 8-byte aligned
// blocks. Byte counters are 64-bit.
//
// The process-wide basic allocator is made by the first kernel source file
// that registers with it (InitBasicAllocator, during static initialisation)
// and destroyed by the last release at exit.
#include <cstddef>
#include <cstdint>
#include <iostream>

namespace ADT {

class TAllocator {
public:
    TAllocator() = default;
    TAllocator(const TAllocator&) = delete;
    TAllocator& operator=(const TAllocator&) = delete;
    virtual ~TAllocator();

    // Null when the system refuses the memory.
    virtual void* Allocate(size_t size) = 0;
    // `size` is the size the item was allocated with.
    virtual void Free(void* item, size_t size) = 0;
    // Gives back the blocks that hold no live item.
    virtual void Collect() {}
    virtual void PrintStatistics(std::ostream& out = std::cout) const;
    // Frees every block at once; TAccessException where that is not
    // supported.
    virtual void Reset();
};

// The process heap, counted.
class TBasicAllocator : public TAllocator {
public:
    void* Allocate(size_t size) override;
    void Free(void* item, size_t size) override;
    void PrintStatistics(std::ostream& out = std::cout) const override;

    int64_t GetBytes() const { return fBytes; }

private:
    int64_t fBytes = 0;
};

class TFixedSizeAllocator : public TAllocator {
public:
    // Items of `itemSize` bytes, `itemsPerBlock` to a block (0 counts as 1).
    TFixedSizeAllocator(size_t itemSize, int32_t itemsPerBlock);
    ~TFixedSizeAllocator() override;

    // One item; the size only counts.
    void* Allocate(size_t size) override;
    void Free(void* item, size_t size) override;
    void Collect() override;
    void PrintStatistics(std::ostream& out = std::cout) const override;
    void Reset() override;

    int64_t GetBytesInUse() const { return fBytesInUse; }
    size_t GetBlockBytes() const { return fBlockBytes; }
    size_t GetStride() const { return fStride; }
    int64_t GetTotalItems() const { return fTotalItems; }
    int64_t GetBlockCount() const { return fBlockCount; }
    int64_t CountFreeItems() const;

private:
    void ReleaseBlocks();

    int64_t fBytesInUse = 0;
    size_t fBlockBytes;
    void* fFreeList = nullptr;
    int64_t fTotalItems = 0;
    void* fBlocks = nullptr;
    int64_t fBlockCount = 0;
    int32_t fItemsPerBlock;
    size_t fStride;
};

// Items of 1 to 255 bytes, one size class per byte count.
class TSmallAllocator : public TAllocator {
public:
    static constexpr int32_t kClasses = 256;

    explicit TSmallAllocator(size_t blockSize);
    ~TSmallAllocator() override;

    void* Allocate(size_t size) override;
    void Free(void* item, size_t size) override;
    void Collect() override;
    void PrintStatistics(std::ostream& out = std::cout) const override;
    void Reset() override;
    // From now on Free does nothing.
    void DisableFree() { fFreeDisabled = true; }

    int64_t GetBytesInUse() const { return fBytesInUse; }
    size_t GetBlockBytes() const { return fBlockBytes; }
    size_t GetStride(size_t size) const { return fStrides[size]; }
    int32_t GetItemsPerBlock(size_t size) const { return fItemsPerBlock[size]; }
    int64_t CountFreeItems(size_t size) const;

private:
    void ReleaseBlocks(size_t size);

    int64_t fBytesInUse = 0;
    bool fFreeDisabled = false;
    size_t fBlockBytes;
    void* fFreeLists[kClasses];
    int64_t fTotalItems[kClasses];
    void* fBlocks[kClasses];
    int64_t fBlockCounts[kClasses];
    size_t fStrides[kClasses];
    int32_t fItemsPerBlock[kClasses];
};

// The process-wide basic allocator (null before the first registration and
// after the last release).
TBasicAllocator* BasicAllocator();
void InitBasicAllocator();
void ReleaseBasicAllocator();

// Registers the source file that includes this header for its lifetime.
struct TBasicAllocatorRegistration {
    TBasicAllocatorRegistration() { InitBasicAllocator(); }
    ~TBasicAllocatorRegistration() { ReleaseBasicAllocator(); }
};
static const TBasicAllocatorRegistration kADTBasicAllocatorRegistration;

// Storage of `count` items of `size` bytes from the basic allocator;
// TMemoryException when the product overflows or the memory is refused.
void* AllocateItems(int64_t count, size_t size);
void FreeItems(void* items, int64_t count, size_t size);

}  // namespace ADT
