#pragma once
// The recombine sweep's pending events. Events at the current sweep row sit
// in a sorted array (the band) so that the many re-classifications at one
// row cost a binary search and a short shift; later events wait in a binary
// heap. An entry is a pointer to its segment, which carries the fields the
// order reads and its own queue position; the queue never owns segments.
#include <cstdint>
#include <vector>

#include "RecombineRecords.h"

namespace KvelSetop {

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
    bool IsEmpty() const { return fNext == static_cast<int64_t>(fBand.size()); }
    CSegment* Current() const { return IsEmpty() ? nullptr : fBand[fNext]; }
    void Push(CSegment* segment);
    void Pop();
    void Remove(int32_t queuePosition);
    void Reschedule(int32_t queuePosition);
    void SwapWithNext(int32_t slot);
    // Decides the next event of the left segment q of a neighbouring pair
    // from its relation to the right one p at the sweep row, and reschedules q.
    void Schedule(CSegment* q, CSegment* p, int32_t row);

    int32_t Next() const { return fNext; }
    int32_t BandRow() const { return fBandRow; }
    const std::vector<CSegment*>& Band() const { return fBand; }
    const std::vector<CSegment*>& Heap() const { return fHeap; }

private:
    void Advance();
    void KeepInvariant();
    void Resort(int32_t slot);
    void BandMove(int32_t from, int32_t behind);
    void BandRemoval(int32_t slot);
    void HeapRemoval(int32_t slot);
    void HeapAppend(CSegment* segment);
    void SiftUp(int32_t slot);
    void SiftDown(int32_t slot);
    // Every band event still to run except `keep` goes to the heap.
    void BandToHeap(const CSegment* keep);
    void Place(std::vector<CSegment*>& array, int32_t slot, CSegment* segment, int32_t sign);

    std::vector<CSegment*> fBand;
    int32_t fNext = 1;
    int32_t fBandRow = -40000000;
    std::vector<CSegment*> fHeap;
};

}  // namespace KvelSetop
