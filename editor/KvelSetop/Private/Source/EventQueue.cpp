#include "EventQueue.h"

#include <utility>

#include "RecombinePredicates.h"

namespace KvelSetop {

namespace {

int32_t LastSlot(const std::vector<CSegment*>& array) { return static_cast<int32_t>(array.size()) - 1; }

// The middle of the band's live part, where removals and moves switch from
// shifting the front to shifting the back.
bool InFrontHalf(int32_t slot, size_t length, int32_t next) {
    return static_cast<uint32_t>(slot) < (static_cast<uint32_t>(length) + static_cast<uint32_t>(next) - 1u) / 2u;
}

}  // namespace

EventQueue::EventQueue() {
    fBand.push_back(nullptr);
    fHeap.push_back(nullptr);
}

EventQueue::~EventQueue() = default;

bool EventQueue::ComesAfter(const CSegment* a, const CSegment* b) {
    const int64_t rows = static_cast<int64_t>(a->eventRow) - b->eventRow;
    if (rows != 0) return rows > 0;
    const int32_t groupA = a->kind & 0xF0;
    const int32_t groupB = b->kind & 0xF0;
    if (groupA != groupB) return groupA > groupB;
    if (a->kind == kEventLeaving) return false;
    if (a->kind == kEventStart && a->column1 != b->column1) return a->column1 > b->column1;
    return a->activePosition > b->activePosition;
}

void EventQueue::Reset() {
    fBand.assign(1, nullptr);
    fHeap.assign(1, nullptr);
    fNext = 1;
    fBandRow = -40000000;
}

void EventQueue::Clear() {
    fBand.assign(1, nullptr);
    fHeap.assign(1, nullptr);
    fNext = 1;
}

void EventQueue::Place(std::vector<CSegment*>& array, int32_t slot, CSegment* segment, int32_t sign) {
    array[slot] = segment;
    segment->queuePosition = sign * slot;
}

void EventQueue::Advance() {
    fBand.resize(1);
    fBandRow = fHeap[1]->eventRow;
    while (fHeap.size() > 1 && fHeap[1]->eventRow == fBandRow) {
        CSegment* root = fHeap[1];
        Private::AppendOrAbort(fBand, root);
        root->queuePosition = LastSlot(fBand);
        CSegment* last = fHeap.back();
        fHeap.pop_back();
        if (fHeap.size() > 1) {
            Place(fHeap, 1, last, -1);
            SiftDown(1);
        }
    }
    fNext = 1;
}

void EventQueue::KeepInvariant() {
    if (IsEmpty() && fHeap.size() > 1) Advance();
}

void EventQueue::Push(CSegment* segment) {
    if (IsEmpty()) {
        fBand.resize(1);
        Private::AppendOrAbort(fBand, segment);
        segment->queuePosition = 1;
        fNext = 1;
        fBandRow = segment->eventRow;
    } else if (segment->eventRow == fBandRow) {
        Private::AppendOrAbort(fBand, segment);
        segment->queuePosition = LastSlot(fBand);
        Resort(LastSlot(fBand));
    } else {
        HeapAppend(segment);
    }
}

void EventQueue::Pop() {
    ++fNext;
    KeepInvariant();
}

void EventQueue::Remove(int32_t position) {
    if (position == fNext) {
        Pop();
    } else if (position <= 0) {
        HeapRemoval(-position);
    } else {
        BandRemoval(position);
        KeepInvariant();
    }
}

void EventQueue::Reschedule(int32_t position) {
    if (position <= 0) {
        const int32_t slot = -position;
        CSegment* segment = fHeap[slot];
        if (segment->eventRow > fBandRow) {
            if (slot != 1 && !ComesAfter(segment, fHeap[slot / 2]))
                SiftUp(slot);
            else
                SiftDown(slot);
        } else {
            if (segment->eventRow < fBandRow) {
                fBandRow = segment->eventRow;
                HeapRemoval(slot);
                BandToHeap(nullptr);
            } else {
                HeapRemoval(slot);
            }
            Private::AppendOrAbort(fBand, segment);
            segment->queuePosition = LastSlot(fBand);
            Resort(LastSlot(fBand));
        }
        return;
    }
    CSegment* segment = fBand[position];
    if (fBandRow < segment->eventRow) {
        BandRemoval(position);
        HeapAppend(segment);
        KeepInvariant();
    } else if (fBandRow == segment->eventRow) {
        Resort(position);
    } else {
        fBandRow = segment->eventRow;
        BandToHeap(segment);
        fBand.resize(fNext);
        Private::AppendOrAbort(fBand, segment);
        segment->queuePosition = fNext;
    }
}

void EventQueue::BandToHeap(const CSegment* keep) {
    // From the last slot down, so that the band only ever loses its end.
    while (LastSlot(fBand) >= fNext) {
        CSegment* moving = fBand.back();
        fBand.pop_back();
        if (moving != keep) HeapAppend(moving);
    }
}

void EventQueue::SwapWithNext(int32_t slot) {
    CSegment* lower = fBand[slot];
    CSegment* upper = fBand[slot + 1];
    Place(fBand, slot, upper, 1);
    Place(fBand, slot + 1, lower, 1);
}

void EventQueue::Resort(int32_t slot) {
    CSegment* entry = fBand[slot];
    int32_t lo = fNext;
    int32_t hi = LastSlot(fBand);
    while (hi > lo + 1) {
        const int32_t mid = (lo + hi) / 2;
        const int32_t probe = mid == slot ? mid + 1 : mid;
        if (ComesAfter(fBand[probe], entry))
            hi = mid;
        else
            lo = mid;
    }
    if (lo != hi && fBand[hi] != nullptr && hi != slot && ComesAfter(entry, fBand[hi])) ++lo;
    if (lo == fNext && (lo == slot || ComesAfter(fBand[lo], entry))) lo = fNext - 1;
    BandMove(slot, lo);
}

void EventQueue::BandMove(int32_t from, int32_t behind) {
    CSegment* entry = fBand[from];
    if (from == behind || from == behind + 1) {
        entry->queuePosition = from;
    } else if (from < behind) {
        for (int32_t i = from + 1; i <= behind; ++i) Place(fBand, i - 1, fBand[i], 1);
        Place(fBand, behind, entry, 1);
    } else if (from == LastSlot(fBand) && fNext > 1 && InFrontHalf(behind, fBand.size(), fNext)) {
        // The slot below next held an event already run: moving the short
        // front side down into it is cheaper than moving the back side up.
        fBand.pop_back();
        const int32_t oldNext = fNext--;
        for (int32_t i = oldNext; i <= behind; ++i) Place(fBand, i - 1, fBand[i], 1);
        Place(fBand, behind, entry, 1);
    } else {
        for (int32_t i = from - 1; i > behind; --i) Place(fBand, i + 1, fBand[i], 1);
        Place(fBand, behind + 1, entry, 1);
    }
}

void EventQueue::BandRemoval(int32_t slot) {
    if (InFrontHalf(slot, fBand.size(), fNext)) {
        for (int32_t i = slot - 1; i >= fNext; --i) Place(fBand, i + 1, fBand[i], 1);
        ++fNext;
    } else {
        const int32_t last = LastSlot(fBand);
        for (int32_t i = slot + 1; i <= last; ++i) Place(fBand, i - 1, fBand[i], 1);
        fBand.pop_back();
    }
}

void EventQueue::HeapAppend(CSegment* segment) {
    Private::AppendOrAbort(fHeap, segment);
    segment->queuePosition = -LastSlot(fHeap);
    SiftUp(LastSlot(fHeap));
}

void EventQueue::HeapRemoval(int32_t slot) {
    CSegment* last = fHeap.back();
    const int32_t lastSlot = LastSlot(fHeap);
    fHeap.pop_back();
    if (slot == lastSlot) return;
    Place(fHeap, slot, last, -1);
    if (slot != 1 && !ComesAfter(last, fHeap[slot / 2]))
        SiftUp(slot);
    else
        SiftDown(slot);
}

void EventQueue::SiftUp(int32_t slot) {
    CSegment* moving = fHeap[slot];
    while (slot > 1 && ComesAfter(fHeap[slot / 2], moving)) {
        Place(fHeap, slot, fHeap[slot / 2], -1);
        slot /= 2;
    }
    Place(fHeap, slot, moving, -1);
}

void EventQueue::SiftDown(int32_t slot) {
    CSegment* moving = fHeap[slot];
    const int32_t last = LastSlot(fHeap);
    while (slot <= last / 2) {
        int32_t child = 2 * slot;
        if (child + 1 <= last && ComesAfter(fHeap[child], fHeap[child + 1])) ++child;
        if (ComesAfter(fHeap[child], moving)) break;
        Place(fHeap, slot, fHeap[child], -1);
        slot = child;
    }
    Place(fHeap, slot, moving, -1);
}

void EventQueue::Schedule(CSegment* q, CSegment* p, int32_t row) {
    const int32_t position = q->queuePosition;
    if (position == 0 || (position >= 1 && position < fNext)) return;
    if (q->kind != kEventLeaving) Classify(*q, *p, row);
    Reschedule(q->queuePosition);
}

}  // namespace KvelSetop
