#pragma once
// The recombine sweep's pending events. Events at the current sweep row sit
// in the band, a search tree (a treap threaded through the segments) so that
// the many re-classifications at one row cost a logarithmic search however
// wide the row is; later events wait in a binary heap. An entry is its
// segment, which carries the fields the order reads and its own queue
// position; the queue never owns segments.
#include <cstdint>
#include <vector>

#include "RecombineRecords.h"

namespace KvelSetop {

// Queue positions besides heap slots (negative).
constexpr int32_t kQueueNever = 0;
constexpr int32_t kQueueDone = 1;
constexpr int32_t kQueueBand = 2;

class EventQueue {
public:
    EventQueue();
    virtual ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // The event order: true when a comes after b. Rows are compared in 64
    // bits so that rows far apart never wrap.
    static bool ComesAfter(const CSegment* a, const CSegment* b);

    void Reset();
    void Clear();
    bool IsEmpty() const { return fRoot == nullptr; }
    CSegment* Current() const;
    void Push(CSegment* segment);
    // The current event is done.
    void Pop();
    void Remove(CSegment* segment);
    // Moves a segment's entry after its event row or kind changed.
    void Reschedule(CSegment* segment);
    // Exchanges a band entry with the one that follows it.
    void SwapWithNext(CSegment* segment);
    // The band entry after a band entry; for any other segment the band's
    // first; null past the band's end.
    CSegment* After(const CSegment* segment) const;
    static bool InBand(const CSegment* segment) { return segment->queuePosition == kQueueBand; }
    // Decides the next event of the left segment q of a neighbouring pair
    // from its relation to the right one p at the sweep row, and reschedules q.
    void Schedule(CSegment* q, CSegment* p, int32_t row);

    int32_t BandRow() const { return fBandRow; }
    // The band's events in their order.
    std::vector<CSegment*> Band() const;
    const std::vector<CSegment*>& Heap() const { return fHeap; }

private:
    void Advance();
    void KeepInvariant();
    // Band: equal events keep their placing order, a new one goes behind
    // every event that does not come after it.
    void BandInsert(CSegment* segment);
    void BandInsertAfter(CSegment* segment, CSegment* before);
    void BandErase(CSegment* segment);
    void BandRaise(CSegment* segment);
    void Rotate(CSegment* child);
    static CSegment* Leftmost(CSegment* node);
    static CSegment* Before(const CSegment* segment);
    // Every band event except `keep` goes to the heap.
    void BandToHeap(const CSegment* keep);
    void HeapRemoval(int32_t slot);
    void HeapAppend(CSegment* segment);
    void SiftUp(int32_t slot);
    void SiftDown(int32_t slot);
    void Place(int32_t slot, CSegment* segment);

    CSegment* fRoot = nullptr;
    int32_t fBandRow = -40000000;
    uint32_t fSeed = 0x9E3779B9u;
    std::vector<CSegment*> fHeap;
};

}  // namespace KvelSetop
