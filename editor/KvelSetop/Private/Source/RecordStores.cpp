/*
 * Supplies the record stores with their memory blocks through one replaceable allocator, where
 * null restores the heap default.
 */
#include "RecombineRecords.h"

namespace KvelSetop {
namespace Private {

namespace {

void* AllocateFromHeap(size_t size) { return ::operator new(size, std::nothrow); }

BlockAllocator gAllocator = &AllocateFromHeap;

}  // namespace

BlockAllocator SetBlockAllocator(BlockAllocator allocator) {
    BlockAllocator previous = gAllocator;
    gAllocator = allocator != nullptr ? allocator : &AllocateFromHeap;
    return previous;
}

void* AllocateBlock(size_t size) { return gAllocator(size); }

// Does not consult gAllocator, so a replacement must hand out memory that operator delete can
// release.
void FreeBlock(void* block) { ::operator delete(block); }

}  // namespace Private
}  // namespace KvelSetop
