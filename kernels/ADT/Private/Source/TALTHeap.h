#pragma once
// An addressable binary heap of untyped keys, each with a 32-bit data word,
// ordered by the derived class's Compare (negative: nearer the top).
// Insertion finds its place by a binary search on the path to the root, so
// it needs O(log log n) comparisons; removal moves the hole down to a leaf
// and the last item up from there. An item handle stays valid until its
// item is removed. Items come from a fixed-size allocator, the caller's or
// the heap's own.
#include <cstdint>
#include <iostream>

#include "TAllocator.h"
#include "TArray.h"

namespace ADT {

struct TALTHeapItem {
    static constexpr uint32_t kTie = 0x80000000u;

    const void* key;
    int32_t data;
    // The slot index; the top bit is set once the item compared equal with
    // another one while moving.
    uint32_t position;

    int32_t Slot() const { return static_cast<int32_t>(position & ~kTie); }
    bool HasTie() const { return (position & kTie) != 0; }
};

class TALTHeap {
public:
    // Slots for `sizeHint` items (0 counts as 1); without an allocator the
    // heap makes its own, `sizeHint` items a block (32 to 16192).
    explicit TALTHeap(int32_t sizeHint = 0, TFixedSizeAllocator* allocator = nullptr);
    TALTHeap(const TALTHeap&) = delete;
    TALTHeap& operator=(const TALTHeap&) = delete;
    virtual ~TALTHeap();

    virtual int32_t Compare(const void* a, const void* b) const;
    virtual void PrintKey(std::ostream& out, const void* key) const;
    virtual void PrintData(std::ostream& out, int32_t data) const;

    // TMemoryException, and the heap unchanged, when there is no room.
    TALTHeapItem* Insert(const void* key, int32_t data);
    // Null on an empty heap.
    TALTHeapItem* Top() const { return fCount > 0 ? fSlots[1] : nullptr; }
    bool PopTop();
    // TAccessException for a null item.
    bool Remove(TALTHeapItem* item);
    // False exactly when another item compares equal to the top.
    bool TopIsUnique() const;
    int32_t Count() const { return fCount; }
    // The item of a slot (1 to Count()).
    TALTHeapItem* At(int32_t slot) const { return fSlots[slot]; }

private:
    void Place(int32_t slot, TALTHeapItem* item);
    void RemoveAt(int32_t slot);

    int32_t fCount = 0;
    TArray<TALTHeapItem*> fSlots;
    TFixedSizeAllocator* fAllocator;
    bool fOwnsAllocator;
};

// A heap of keys of type T (compared by operator<) with data D.
template <class T, class D = int32_t>
class TQueue : public TALTHeap {
public:
    explicit TQueue(int32_t sizeHint = 0, TFixedSizeAllocator* allocator = nullptr) : TALTHeap(sizeHint, allocator) {}
    TALTHeapItem* Insert(const T* key, D data) { return TALTHeap::Insert(key, static_cast<int32_t>(data)); }
    int32_t Compare(const void* a, const void* b) const override {
        const T& x = *static_cast<const T*>(a);
        const T& y = *static_cast<const T*>(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    void PrintKey(std::ostream& out, const void* key) const override { out << *static_cast<const T*>(key); }
    void PrintData(std::ostream& out, int32_t data) const override { out << static_cast<D>(data) << std::endl; }
};

}  // namespace ADT
