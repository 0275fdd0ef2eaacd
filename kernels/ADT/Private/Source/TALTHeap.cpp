/*
 * Keeps items in a 1-based slot array, where the children of slot s are 2s and 2s + 1, and stores
 * in each item its own slot so that it can be removed by handle. Slot changes go through Place,
 * which keeps array and item in agreement. Equal keys met while moving items are flagged as ties,
 * but TopIsUnique compares keys afresh.
 */
#include "TALTHeap.h"

#include <limits>

#include "TException.h"

namespace ADT {

namespace {

// A path from a slot of a heap of up to 2^31 - 1 items to the root.
constexpr int32_t kHeapPath = 33;

void THTie(TALTHeapItem* a, TALTHeapItem* b) {
    a->position |= TALTHeapItem::kTie;
    b->position |= TALTHeapItem::kTie;
}

}  // namespace

TALTHeap::TALTHeap(int32_t sizeHint, TFixedSizeAllocator* allocator) {
    const int32_t n = sizeHint > 0 ? sizeHint : 1;
    // Slot 0 is unused and Insert grows the array once fCount + 2 reaches its size, so n items fit
    // in n + 2 slots without growing.
    fSlots.Resize(n < std::numeric_limits<int32_t>::max() - 2 ? n + 2 : n);
    const int32_t perBlock = n < 32 ? 32 : (n > 16192 ? 16192 : n);
    fOwnsAllocator = allocator == nullptr;
    fAllocator = allocator ? allocator : new TFixedSizeAllocator(sizeof(TALTHeapItem), perBlock);
}

TALTHeap::~TALTHeap() {
    if (fOwnsAllocator) {
        delete fAllocator;
        return;
    }
    // A caller's allocator lives on, so the items go back one by one. Keys are not freed; they
    // belong to the caller.
    for (int32_t slot = 1; slot <= fCount; ++slot) fAllocator->Free(fSlots[slot], sizeof(TALTHeapItem));
}

int32_t TALTHeap::Compare(const void*, const void*) const { return 0; }

void TALTHeap::PrintKey(std::ostream&, const void*) const {}

void TALTHeap::PrintData(std::ostream& out, int32_t data) const { out << data << std::endl; }

void TALTHeap::Place(int32_t slot, TALTHeapItem* item) {
    fSlots[slot] = item;
    // Only the slot bits are replaced: a tie flag, once set, survives moves.
    item->position = (item->position & TALTHeapItem::kTie) | static_cast<uint32_t>(slot);
}

TALTHeapItem* TALTHeap::Insert(const void* key, int32_t data) {
    if (int64_t(fCount) + 2 >= fSlots.Size()) {
        const int64_t slots = int64_t(fCount) * 2 + 2;
        if (slots > std::numeric_limits<int32_t>::max()) ADT_THROW_MEMORY();
        fSlots.Resize(static_cast<int32_t>(slots));
    }
    // Allocated before fCount changes, so a failure leaves the items as they were.
    void* memory = fAllocator->Allocate(sizeof(TALTHeapItem));
    if (!memory) ADT_THROW_MEMORY();
    auto* item = new (memory) TALTHeapItem{key, data, 0};
    ++fCount;

    int32_t path[kHeapPath];
    int32_t k = 0;
    for (int32_t slot = fCount; slot >= 1; slot /= 2) path[k++] = slot;
    int32_t lo = 0;
    int32_t hi = k;
    int32_t place = -1;
    // path[0] is the new, still empty slot; mid is at least 1, so it is never read. With 10 items
    // the path is 10, 5, 2, 1. A key above slot 2's item but below the root's ends with lo = 2:
    // the items of 5 and 2 move down to 10 and 5, and the new one takes slot 2.
    while (lo < hi - 1) {
        const int32_t mid = (lo + hi) / 2;
        TALTHeapItem* other = fSlots[path[mid]];
        const int32_t c = Compare(key, other->key);
        if (c < 0) {
            lo = mid;
        } else if (c > 0) {
            hi = mid;
        } else {
            THTie(item, other);
            place = mid - 1;
            break;
        }
    }
    if (place < 0) place = lo;
    for (int32_t j = 0; j < place; ++j) Place(path[j], fSlots[path[j + 1]]);
    Place(path[place], item);
    return item;
}

bool TALTHeap::PopTop() {
    if (fCount == 0) return false;
    RemoveAt(1);
    return true;
}

bool TALTHeap::Remove(TALTHeapItem* item) {
    if (!item) ADT_THROW_ACCESS();
    const int32_t slot = item->Slot();
    // Rejects an item whose recorded slot does not hold it, such as one from another heap.
    if (slot < 1 || slot > fCount || fSlots[slot] != item) ADT_THROW_ACCESS();
    RemoveAt(slot);
    return true;
}

void TALTHeap::RemoveAt(int32_t slot) {
    TALTHeapItem* removed = fSlots[slot];
    TALTHeapItem* last = fSlots[fCount];
    fSlots[fCount] = nullptr;
    --fCount;
    if (last != removed) {
        int32_t hole = slot;
        while (2 * hole <= fCount) {
            int32_t child = 2 * hole;
            if (child + 1 <= fCount) {
                const int32_t c = Compare(fSlots[child + 1]->key, fSlots[child]->key);
                if (c < 0)
                    ++child;
                else if (c == 0)
                    THTie(fSlots[child], fSlots[child + 1]);
            }
            Place(hole, fSlots[child]);
            hole = child;
        }
        // The climb may pass the slot where the removal began, since the last item can come from
        // another branch and be smaller than the parents here.
        while (hole > 1) {
            const int32_t parent = hole / 2;
            const int32_t c = Compare(fSlots[parent]->key, last->key);
            if (c <= 0) {
                if (c == 0) THTie(fSlots[parent], last);
                break;
            }
            Place(hole, fSlots[parent]);
            hole = parent;
        }
        Place(hole, last);
    }
    fAllocator->Free(removed, sizeof(TALTHeapItem));
}

bool TALTHeap::TopIsUnique() const {
    // Every item equal to the top lies below a child of the top that equals
    // it too, so the two children decide; the tie flags are not trusted.
    if (fCount <= 1) return true;
    if (Compare(fSlots[1]->key, fSlots[2]->key) == 0) return false;
    return fCount < 3 || Compare(fSlots[1]->key, fSlots[3]->key) != 0;
}

}  // namespace ADT
