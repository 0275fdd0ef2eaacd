/*
 * Pending events are held in two structures under one order, ComesAfter: a tree for the events at
 * row fBandRow and a binary heap for the others. Current reads the tree's leftmost entry and Pop
 * erases it; when the tree runs empty, KeepInvariant has Advance move the heap's next row into it,
 * so an empty tree means an empty heap. A segment's queuePosition tells where it sits, so Remove
 * and Reschedule reach it without a search. Callers change a segment's event fields first, then
 * call Reschedule before other entries are compared with it.
 */
#include "EventQueue.h"

#include "RecombinePredicates.h"

namespace KvelSetop {

namespace {

int32_t LastSlot(const std::vector<CSegment*>& array) { return static_cast<int32_t>(array.size()) - 1; }

constexpr uint32_t kFirstSeed = 0x9E3779B9u;

}  // namespace

// Slot 0 holds a dummy, so that slot n has its parent at n / 2 and its children at 2n and 2n + 1,
// and so that no entry gets position -0, which would read as kQueueNever.
EventQueue::EventQueue() { fHeap.push_back(nullptr); }

EventQueue::~EventQueue() = default;

// Within a row, bits 4 to 7 of kind rank the events. In one group two leaving events tie, starts
// go by column1 first, and the rest goes by activePosition. A tie gives false both ways, which
// BandInsert relies on to put a new entry behind its equals.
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
    Clear();
    fBandRow = -40000000;
    fSeed = kFirstSeed;
}

void EventQueue::Clear() {
    fRoot = nullptr;
    fHeap.assign(1, nullptr);
}

CSegment* EventQueue::Current() const { return fRoot == nullptr ? nullptr : Leftmost(fRoot); }

CSegment* EventQueue::Leftmost(CSegment* node) {
    while (node->bandLeft != nullptr) node = node->bandLeft;
    return node;
}

CSegment* EventQueue::After(const CSegment* segment) const {
    if (!InBand(segment)) return Current();
    if (segment->bandRight != nullptr) return Leftmost(segment->bandRight);
    const CSegment* node = segment;
    while (node->bandParent != nullptr && node == node->bandParent->bandRight) node = node->bandParent;
    return node->bandParent;
}

CSegment* EventQueue::Before(const CSegment* segment) {
    if (segment->bandLeft != nullptr) {
        CSegment* node = segment->bandLeft;
        while (node->bandRight != nullptr) node = node->bandRight;
        return node;
    }
    const CSegment* node = segment;
    while (node->bandParent != nullptr && node == node->bandParent->bandLeft) node = node->bandParent;
    return node->bandParent;
}

std::vector<CSegment*> EventQueue::Band() const {
    std::vector<CSegment*> band;
    for (CSegment* s = Current(); s != nullptr; s = After(s)) band.push_back(s);
    return band;
}

// x must have a parent. It rises above it while the left-to-right sequence stays the same: with x
// left of p, the subtree between them passes from x's right to p's left.
void EventQueue::Rotate(CSegment* x) {
    CSegment* p = x->bandParent;
    CSegment* g = p->bandParent;
    if (x == p->bandLeft) {
        p->bandLeft = x->bandRight;
        if (x->bandRight != nullptr) x->bandRight->bandParent = p;
        x->bandRight = p;
    } else {
        p->bandRight = x->bandLeft;
        if (x->bandLeft != nullptr) x->bandLeft->bandParent = p;
        x->bandLeft = p;
    }
    p->bandParent = x;
    x->bandParent = g;
    if (g == nullptr)
        fRoot = x;
    else if (g->bandLeft == p)
        g->bandLeft = x;
    else
        g->bandRight = x;
}

void EventQueue::BandRaise(CSegment* segment) {
    while (segment->bandParent != nullptr && segment->bandParent->bandPriority < segment->bandPriority) Rotate(segment);
}

void EventQueue::BandInsert(CSegment* segment) {
    // An xorshift step draws the priority; a nonzero seed never becomes zero, and Reset restores
    // the seed so that the same calls build the same tree.
    fSeed ^= fSeed << 13;
    fSeed ^= fSeed >> 17;
    fSeed ^= fSeed << 5;
    segment->bandPriority = fSeed;
    segment->bandLeft = segment->bandRight = segment->bandParent = nullptr;
    segment->queuePosition = kQueueBand;
    if (fRoot == nullptr) {
        fRoot = segment;
        return;
    }
    CSegment* node = fRoot;
    for (;;) {
        CSegment*& child = ComesAfter(node, segment) ? node->bandLeft : node->bandRight;
        if (child == nullptr) {
            child = segment;
            break;
        }
        node = child;
    }
    segment->bandParent = node;
    BandRaise(segment);
}

// The place is given, not compared, so the band may depart from ComesAfter here. The segment keeps
// the priority drawn at its BandInsert.
void EventQueue::BandInsertAfter(CSegment* segment, CSegment* before) {
    segment->bandLeft = segment->bandRight = nullptr;
    segment->queuePosition = kQueueBand;
    if (before->bandRight == nullptr) {
        before->bandRight = segment;
        segment->bandParent = before;
    } else {
        CSegment* node = Leftmost(before->bandRight);
        node->bandLeft = segment;
        segment->bandParent = node;
    }
    BandRaise(segment);
}

// Only links and priorities are read, so an entry whose row or kind has already changed can still
// be taken out. Rotating up the child of higher priority sinks the entry to a leaf and keeps the
// others in order.
void EventQueue::BandErase(CSegment* segment) {
    while (segment->bandLeft != nullptr || segment->bandRight != nullptr) {
        CSegment* left = segment->bandLeft;
        CSegment* right = segment->bandRight;
        Rotate(right == nullptr || (left != nullptr && left->bandPriority > right->bandPriority) ? left : right);
    }
    CSegment* parent = segment->bandParent;
    if (parent == nullptr)
        fRoot = nullptr;
    else if (parent->bandLeft == segment)
        parent->bandLeft = nullptr;
    else
        parent->bandRight = nullptr;
    segment->bandParent = nullptr;
    segment->queuePosition = kQueueDone;
}

void EventQueue::Advance() {
    fBandRow = fHeap[1]->eventRow;
    while (fHeap.size() > 1 && fHeap[1]->eventRow == fBandRow) {
        CSegment* root = fHeap[1];
        HeapRemoval(1);
        BandInsert(root);
    }
}

void EventQueue::KeepInvariant() {
    if (fRoot == nullptr && fHeap.size() > 1) Advance();
}

void EventQueue::Push(CSegment* segment) {
    if (fRoot == nullptr) {
        fBandRow = segment->eventRow;
        BandInsert(segment);
    } else if (segment->eventRow == fBandRow) {
        BandInsert(segment);
    } else {
        HeapAppend(segment);
    }
}

void EventQueue::Pop() {
    if (fRoot == nullptr) return;
    BandErase(Current());
    KeepInvariant();
}

void EventQueue::Remove(CSegment* segment) {
    const int32_t position = segment->queuePosition;
    if (position < 0) {
        HeapRemoval(-position);
        segment->queuePosition = kQueueDone;
    } else if (position == kQueueBand) {
        BandErase(segment);
        KeepInvariant();
    }
}

void EventQueue::Reschedule(CSegment* segment) {
    const int32_t position = segment->queuePosition;
    if (position == kQueueNever) return;
    if (position < 0) {
        const int32_t slot = -position;
        if (segment->eventRow > fBandRow) {
            if (slot != 1 && !ComesAfter(segment, fHeap[slot / 2]))
                SiftUp(slot);
            else
                SiftDown(slot);
            return;
        }
        // Now due at the band's row or before it, the segment leaves the heap. With band row 10
        // and new row 7, the whole band goes to the heap and restarts at 7 with this segment
        // alone.
        HeapRemoval(slot);
        if (segment->eventRow < fBandRow) {
            fBandRow = segment->eventRow;
            BandToHeap(nullptr);
        }
        BandInsert(segment);
        return;
    }
    if (position == kQueueBand) {
        // If this was the band's sole entry, KeepInvariant refills the band: with band row 10, new
        // row 14 and 12 waiting in the heap, the band moves on to 12 and this segment stays in the
        // heap.
        if (fBandRow < segment->eventRow) {
            BandErase(segment);
            HeapAppend(segment);
            KeepInvariant();
        } else if (fBandRow == segment->eventRow) {
            // An entry still in order among its neighbours stays, so that a
            // re-sorted event keeps its place among equal ones.
            const CSegment* before = Before(segment);
            const CSegment* after = After(segment);
            if ((before != nullptr && ComesAfter(before, segment)) || (after != nullptr && ComesAfter(segment, after))) {
                BandErase(segment);
                BandInsert(segment);
            }
        } else {
            fBandRow = segment->eventRow;
            BandToHeap(segment);
        }
        return;
    }
    // An entry already run or taken out is queued afresh.
    if (fRoot == nullptr) {
        Push(segment);
    } else if (segment->eventRow > fBandRow) {
        HeapAppend(segment);
    } else {
        if (segment->eventRow < fBandRow) {
            fBandRow = segment->eventRow;
            BandToHeap(nullptr);
        }
        BandInsert(segment);
    }
}

void EventQueue::BandToHeap(const CSegment* keep) {
    // From the last entry down, as the band's order would hand them out in
    // reverse.
    const std::vector<CSegment*> band = Band();
    // The band was listed by its links alone, so `keep` may already carry its earlier row. The
    // root is dropped first so that `keep` starts the new tree by itself.
    fRoot = nullptr;
    for (size_t i = band.size(); i-- > 0;) {
        CSegment* moving = band[i];
        moving->bandLeft = moving->bandRight = moving->bandParent = nullptr;
        if (moving != keep) HeapAppend(moving);
    }
    if (keep != nullptr) BandInsert(const_cast<CSegment*>(keep));
}

// The follower is read before the erase, which cuts the segment's links. Called for A, a band A,
// B, C becomes B, A, C; the last entry has no follower and stays.
void EventQueue::SwapWithNext(CSegment* segment) {
    if (!InBand(segment)) return;
    CSegment* next = After(segment);
    if (next == nullptr) return;
    BandErase(segment);
    BandInsertAfter(segment, next);
}

void EventQueue::Place(int32_t slot, CSegment* segment) {
    fHeap[static_cast<size_t>(slot)] = segment;
    segment->queuePosition = -slot;
}

void EventQueue::HeapAppend(CSegment* segment) {
    Private::AppendOrAbort(fHeap, segment);
    segment->queuePosition = -LastSlot(fHeap);
    SiftUp(LastSlot(fHeap));
}

// The last entry fills the gap and may have to go either way: with rows 10, 20, 11, 25, 21, 12 in
// slots 1 to 6, emptying slot 4 puts 12 below 20, so it rises to slot 2. The removed segment's
// queuePosition is left for the caller to set.
void EventQueue::HeapRemoval(int32_t slot) {
    CSegment* last = fHeap.back();
    const int32_t lastSlot = LastSlot(fHeap);
    fHeap.pop_back();
    if (slot == lastSlot) return;
    Place(slot, last);
    if (slot != 1 && !ComesAfter(last, fHeap[slot / 2]))
        SiftUp(slot);
    else
        SiftDown(slot);
}

void EventQueue::SiftUp(int32_t slot) {
    CSegment* moving = fHeap[slot];
    while (slot > 1 && ComesAfter(fHeap[slot / 2], moving)) {
        Place(slot, fHeap[slot / 2]);
        slot /= 2;
    }
    Place(slot, moving);
}

void EventQueue::SiftDown(int32_t slot) {
    CSegment* moving = fHeap[slot];
    const int32_t last = LastSlot(fHeap);
    while (slot <= last / 2) {
        int32_t child = 2 * slot;
        if (child + 1 <= last && ComesAfter(fHeap[child], fHeap[child + 1])) ++child;
        if (ComesAfter(fHeap[child], moving)) break;
        Place(slot, fHeap[child]);
        slot = child;
    }
    Place(slot, moving);
}

void EventQueue::Schedule(CSegment* q, CSegment* p, int32_t row) {
    const int32_t position = q->queuePosition;
    // Reschedule would queue a finished entry afresh, so such entries are turned away here; a
    // leaving event may be moved but is not reclassified.
    if (position == kQueueNever || position == kQueueDone) return;
    if (q->kind != kEventLeaving) Classify(*q, *p, row);
    Reschedule(q);
}

}  // namespace KvelSetop
