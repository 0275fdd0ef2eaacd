#pragma once
// Records of one type from a block allocator made at the first allocation.
// A failed allocation throws TMemoryException.
#include <cstdint>

#include "TAllocator.h"
#include "TException.h"

namespace ADT {

template <class T>
class TMemPool {
public:
    // 256, 512 or 1024 records a block.
    explicit TMemPool(int32_t recordsPerBlock = 256) : fRecordsPerBlock(recordsPerBlock) {}
    TMemPool(const TMemPool&) = delete;
    TMemPool& operator=(const TMemPool&) = delete;
    ~TMemPool() { delete fAllocator; }

    // Uninitialised storage for one record.
    void* Allocate() {
        if (!fAllocator) fAllocator = new TFixedSizeAllocator(sizeof(T), fRecordsPerBlock);
        void* record = fAllocator->Allocate(sizeof(T));
        if (!record) ADT_THROW_MEMORY();
        ++fCount;
        return record;
    }
    void Free(void* record) {
        if (!record || !fAllocator) return;
        fAllocator->Free(record, sizeof(T));
        --fCount;
    }
    int32_t Count() const { return fCount; }
    TFixedSizeAllocator* GetAllocator() const { return fAllocator; }

private:
    int32_t fRecordsPerBlock;
    TFixedSizeAllocator* fAllocator = nullptr;
    int32_t fCount = 0;
};

}  // namespace ADT
