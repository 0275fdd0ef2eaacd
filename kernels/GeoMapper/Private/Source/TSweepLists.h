#pragma once
// The first sweep's lists and queues. The sweep line is horizontal and
// moves upwards: an event point comes before another when its y is smaller,
// on equal y when its x is smaller. The event source yields the event
// points in that order from two heaps (first vertices of the input chains,
// and follow-ups: next vertices of active segments and predicted
// crossings); the active list keeps the entries whose segments cross the
// sweep line, left to right, compared exactly at the sweep position.
//
// Every small record comes from the build's own context, never from a
// process-wide pool, so two builds on two threads cannot disturb each
// other; the state-cache generator lives there too and starts at 1 for
// every build, so the same input always caches the same states.
#include <cstdint>
#include <iosfwd>

#include "TALTHeap.h"
#include "TAVLTree.h"
#include "TAllocator.h"
#include "TArray.h"
#include "TFillPool.h"
#include "TInputStack.h"
#include "TRatPoint.h"
#include "TSweep2Order.h"

namespace GeoMapper {

class TCutChain;
struct TActiveEntry;

// A sweep position: an input point, or an exact point that is not an
// integer point (exact points with integer coordinates are held as
// integers, so that equal positions have one form).
struct TSweepPoint {
    bool exact = false;
    ADT::TIntPoint integer;
    ADT::TRatPoint rational;

    TPointRef Ref() const { return exact ? TPointRef{nullptr, &rational} : TPointRef{&integer, nullptr}; }
    void SetInteger(const ADT::TIntPoint& p) {
        exact = false;
        integer = p;
    }
    // Integral values become integer points.
    void SetExact(const ADT::TRatPoint& p);
};

// "(x,y)" for an input point, "(X/W, Y/W) intersection" with the ratios as
// doubles for an exact one.
std::ostream& operator<<(std::ostream& out, const TSweepPoint& p);

// An event: point `index` of an input chain, or (index < 0) a crossing.
struct TEventPoint {
    int32_t index = 0;
    const Input::TInputChain* chain = nullptr;
    TSweepPoint point;
    // y, or floor(Y/W).
    int32_t key = 0;
    // The entry the follow-up belongs to (a crossing: the left one).
    TActiveEntry* info = nullptr;
    ADT::TALTHeapItem* item = nullptr;
};

// The exact order of event points: key, then y, then x.
int32_t CompareEventPoints(const TEventPoint& a, const TEventPoint& b);

// One of the segments an active entry stands for, with its queued end.
struct TActiveEdge {
    const Input::TInputChain* chain = nullptr;
    int32_t index = 0;
    TEventPoint* endEvent = nullptr;
    TSegment Segment() const { return TSegment{chain, index}; }
    bool operator==(const TActiveEdge& o) const { return chain == o.chain && index == o.index; }
};

struct TActiveInfo {
    enum : uint32_t { kBoundary = 2 };
    TEventPoint* pending = nullptr;
    // Coincident input edges, in input chain order: the first is the one a
    // cut chain follows.
    ADT::TDynArray<TActiveEdge> edges{1};
    ADT::TDynArray<const Input::TInputChain*> chains{1};
    TCutChain* openChain = nullptr;
    TFillComputingState* cachedState = nullptr;
    TFill* fill = nullptr;
    uint32_t flags = 0;
    bool IsBoundary() const { return (flags & kBoundary) != 0; }
};

// An active entry: its key segment (of its edges, the one reaching
// farthest) and its info.
struct TActiveEntry {
    TSegment key;
    TActiveInfo info;
    ADT::TAVLNode* node = nullptr;
};

// The segment order at the sweep position. Mode -1 orders just before the
// point, 0 at it, +1 just after it.
class TSegmentComparator {
public:
    void Set(const TSweepPoint& p, int32_t sweepMode) {
        point = p;
        mode = sweepMode;
    }
    int32_t Compare(const TSegment& a, const TSegment& b) const;
    // The sign of (the segment's x on the sweep line) - (the point's x); 0
    // for a horizontal segment.
    int32_t SideOfPoint(const TSegment& s) const;

    TSweepPoint point;
    int32_t mode = 0;
};

// A sweep's entries in a tree, each keyed by itself and knowing its node:
// its neighbours along the list (null at the ends or off the list).
template <class TEntry>
class TSweepEntryList : public ADT::TAVLTree {
public:
    // The new info replaces the old.
    int32_t Merge(int32_t, int32_t newData) const override { return newData; }

    static TEntry* EntryOf(ADT::TAVLNode* n) { return static_cast<TEntry*>(const_cast<void*>(n->key)); }
    TEntry* Next(const TEntry* e) const {
        ADT::TAVLNode* n = e && e->node ? e->node->next : nullptr;
        return n && n != Nil() ? EntryOf(n) : nullptr;
    }
    TEntry* Previous(const TEntry* e) const {
        ADT::TAVLNode* n = e && e->node ? e->node->previous : nullptr;
        return n && n != Nil() ? EntryOf(n) : nullptr;
    }
};

// The entries crossing the sweep line, left to right.
class TActiveList : public TSweepEntryList<TActiveEntry> {
public:
    explicit TActiveList(TSegmentComparator& comparator) : fComparator(comparator) {}
    int32_t Compare(const void* a, const void* b) const override;
    void PrintKey(std::ostream& out, const void* key) const override;
    TSegmentComparator& Comparator() const { return fComparator; }

private:
    TSegmentComparator& fComparator;
};

// The small records and the generator of one build.
class TSweepContext {
public:
    TSweepContext();
    TSweepContext(const TSweepContext&) = delete;
    TSweepContext& operator=(const TSweepContext&) = delete;
    ~TSweepContext();

    TEventPoint* NewEvent();
    void FreeEvent(TEventPoint* e);
    TActiveEntry* NewEntry(const TSegment& key);
    // Frees the cached state with it.
    void FreeEntry(TActiveEntry* e);
    int64_t LiveEvents() const { return fLiveEvents; }
    int64_t LiveEntries() const { return fLiveEntries; }

    // The minimal standard generator (16807 mod 2^31 - 1, Schrage's
    // method); the next state.
    int32_t NextRandom();
    // Whether a derived state is stored: u <= 1 - m^2 with m = min(1, L /
    // 500000), L the live state entries of this thread, u the next draw
    // times 2^-31 in single precision.
    bool DrawCaching(int64_t liveStateEntries);

    int32_t randomState = 1;

private:
    ADT::TFixedSizeAllocator fEntries;
    // Freed events and entries kept for reuse, with the storage of their
    // exact points and edge arrays: a sweep frees as many as it makes.
    ADT::TDynArray<TEventPoint*> fIdleEvents{64};
    ADT::TDynArray<TActiveEntry*> fIdleEntries{64};
    int64_t fLiveEvents = 0;
    int64_t fLiveEntries = 0;
};

// A heap of a sweep's events in the sweep's order.
template <class TEvent, int32_t (*Order)(const TEvent&, const TEvent&), void (*Print)(std::ostream&, const TEvent&)>
class TSweepEventHeap : public ADT::TALTHeap {
public:
    explicit TSweepEventHeap(int32_t n) : ADT::TALTHeap(n) {}
    int32_t Compare(const void* a, const void* b) const override {
        return Order(*static_cast<const TEvent*>(a), *static_cast<const TEvent*>(b));
    }
    void PrintKey(std::ostream& out, const void* key) const override { Print(out, *static_cast<const TEvent*>(key)); }
    // Null when empty.
    TEvent* TopEvent() const {
        const ADT::TALTHeapItem* top = Top();
        return top ? static_cast<TEvent*>(const_cast<void*>(top->key)) : nullptr;
    }
};

// Its point.
void PrintEventPoint(std::ostream& out, const TEventPoint& e);

// The two heaps of the first sweep.
class TEventSource {
public:
    TEventSource(TSweepContext& context, TActiveList& list, int32_t n);
    TEventSource(const TEventSource&) = delete;
    TEventSource& operator=(const TEventSource&) = delete;
    // Frees the events still queued.
    ~TEventSource();

    void AddFirstVertex(const Input::TInputChain* chain);
    // A next-vertex event (chain, index) or a crossing at an exact point,
    // for the entry's info.
    TEventPoint* AddFollowUp(const Input::TInputChain* chain, int32_t index, TActiveEntry* info);
    TEventPoint* AddCrossing(const ADT::TRatPoint& p, TActiveEntry* info);
    // Takes a queued follow-up out and frees it.
    void Withdraw(TEventPoint* e);
    // The next position: its point, the entries that have an event there
    // (a crossing's entry and its right neighbour), the segments that start
    // there as first segments of input chains. False when both heaps are
    // empty.
    bool NextEvent(TSweepPoint& current, ADT::TDynArray<TActiveEntry*>& entries, ADT::TDynArray<TSegment>& starts);
    int32_t Queued() const { return fFirst.Count() + fFollow.Count(); }

private:
    using THeap = TSweepEventHeap<TEventPoint, CompareEventPoints, PrintEventPoint>;
    static TEventPoint* TopOf(const THeap& h) { return h.TopEvent(); }

    TSweepContext& fContext;
    TActiveList& fList;
    THeap fFirst;
    THeap fFollow;
};

}  // namespace GeoMapper
