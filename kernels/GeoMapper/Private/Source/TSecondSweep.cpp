/*
 * Sweeps the chains of an exact map upwards, records the integer points each chain is routed
 * through and, while fMap is set, builds an integer map from the stretches between those points.
 * Run seeds the queue, and each step goes to a handler that opens or closes a hot point's square,
 * moves a segment over a square's side, or ends and starts segments at a vertex. fPosition has to
 * be set before entries are inserted by comparison, and changed neighbours need a Retest. Leave
 * and Enter begin and end the pieces, and LinkHot joins them when a square closes.
 */
#include "TSecondSweep.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <ostream>
#include <unordered_set>

#include "TBoundaryRun.h"
#include "TChainMerge.h"
#include "TException.h"
#include "TGraphBuildSnap.h"
#include "TPointMeasure.h"

namespace GeoMapper {

namespace {

int32_t SSSign(const ADT::TBigInt& v) { return v.IsZero() ? 0 : v.Sign(); }

// The sign of a perturbation coordinate X/W (or Y/W).
int32_t SSSignOf(const ADT::TBigInt& v, const ADT::TBigInt& w) { return SSSign(v) * SSSign(w); }

// The perturbation terms of two events along one axis: none counts as 0.
int32_t SSComparePerturbation(const TEvent2Point& a, const TEvent2Point& b, bool yAxis) {
    const bool pa = a.IsCrossing() && a.exact, pb = b.IsCrossing() && b.exact;
    if (!pa && !pb) return 0;
    if (pa && pb)
        return yAxis ? ADT::TRatPoint::CompareY(a.exact->perturbation, b.exact->perturbation)
                     : ADT::TRatPoint::CompareX(a.exact->perturbation, b.exact->perturbation);
    // Only one event carries a perturbation here. The other counts as zero, so the sign of the one
    // present decides, turned round when it belongs to b.
    const ADT::TRatPoint& e = pa ? a.exact->perturbation : b.exact->perturbation;
    const int32_t s = yAxis ? SSSignOf(e.Y(), e.W()) : SSSignOf(e.X(), e.W());
    return pa ? s : -s;
}

// Exact comparisons of one coordinate of two points, integers compared as
// such.
int32_t SSCompareCoordinate(const TPointRef& p, const TPointRef& q, bool yAxis) {
    // Past this test at most one point is an integer, and the other has to hold an exact point,
    // since the comparisons below read it.
    if (p.integer && q.integer) {
        const int32_t a = yAxis ? p.integer->y : p.integer->x, b = yAxis ? q.integer->y : q.integer->x;
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // The exact point goes first in the call, so the answer is negated to stand for p against q.
    if (p.integer)
        return -(yAxis ? ADT::TRatPoint::CompareY(*q.exact, p.integer->y) : ADT::TRatPoint::CompareX(*q.exact, p.integer->x));
    if (q.integer)
        return yAxis ? ADT::TRatPoint::CompareY(*p.exact, q.integer->y) : ADT::TRatPoint::CompareX(*p.exact, q.integer->x);
    return yAxis ? ADT::TRatPoint::CompareY(*p.exact, *q.exact) : ADT::TRatPoint::CompareX(*p.exact, *q.exact);
}

bool SSHotOrClose(int32_t type) { return type == TEvent2Point::kHotPoint || type == TEvent2Point::kHotPointCloses; }

// Many events of one step may name one entry (a star of chains through
// one vertex): the stamp keeps the step linear.
void SSAppendOnce(ADT::TDynArray<TActive2Entry*>& list, TActive2Entry* item, uint64_t step) {
    if (!item || item->reported == step) return;
    item->reported = step;
    list.Append(item);
}

// A starting size of 2.1 times the chain count: 100 chains give 210.
int32_t SSMainCapacity(int32_t a) { return a / 10 + 2 * a; }

// Up to 170 chains the size is 3.1 times the count, so 100 give 310. From 171 on it grows with the
// square root: 1000 chains give 6 * sqrt(1100), cut to 198, plus 512, which is 710.
int32_t SSSecondCapacity(int32_t a) {
    if (3 * int64_t(a) < 512) return 3 * a + a / 10;
    return int32_t(6 * std::sqrt(double(a) + a / 10)) + 512;
}

}  // namespace

TEvent2Point::TEvent2Point(const TEvent2Point& other) { *this = other; }

TEvent2Point& TEvent2Point::operator=(const TEvent2Point& other) {
    if (this == &other) return *this;
    type = other.type;
    index = other.index;
    chain = other.chain;
    key = other.key;
    info = other.info;
    item = other.item;
    // The exact block is copied in depth, into the block already held if there is one. The other
    // members are plain copies, so info->pending and the heap item still belong to the event
    // copied from.
    if (other.exact)
        Exact() = *other.exact;
    else
        exact.reset();
    return *this;
}

TEvent2Exact& TEvent2Point::Exact() {
    if (!exact) {
        exact.reset(new (std::nothrow) TEvent2Exact());
        if (!exact) ADT_THROW_MEMORY();
    }
    return *exact;
}

TPointRef TEvent2Point::Point() const {
    // A hot point that belongs to no vertex has no chain and is read from its own block, as a
    // crossing is. Such a reference points into the event and lasts no longer than it does.
    if (IsCrossing() || !chain) return TPointRef{nullptr, exact ? &exact->point : nullptr};
    return chain->Vertex(index);
}

int32_t CompareEvent2Points(const TEvent2Point& a, const TEvent2Point& b) {
    if (&a == &b) return 0;
    // The integer key decides first and spares the exact comparison wherever two events differ in
    // it.
    if (a.key != b.key) return a.key < b.key ? -1 : 1;
    const TPointRef p = a.Point(), q = b.Point();
    // With no hot point involved, y comes before x, and each coordinate is followed by its
    // perturbation, since an infinitely small shift counts only where the coordinates themselves
    // tie. The type is the last resort.
    if (!SSHotOrClose(a.type) && !SSHotOrClose(b.type)) {
        if (const int32_t c = SSCompareCoordinate(p, q, true)) return c;
        if (const int32_t c = SSComparePerturbation(a, b, true)) return c;
        if (const int32_t c = SSCompareCoordinate(p, q, false)) return c;
        if (const int32_t c = SSComparePerturbation(a, b, false)) return c;
        return a.type < b.type ? -1 : (a.type > b.type ? 1 : 0);
    }
    // Equal keys and equal hot types mean the same row, so the rounded x is all that is left to
    // compare. Squares of one row thus open and close from west to east, and two events for the
    // same square compare equal.
    if (a.type != b.type) return a.type < b.type ? -1 : 1;
    const int32_t x = RoundX(p), y = RoundX(q);
    return x < y ? -1 : (x > y ? 1 : 0);
}

std::ostream& operator<<(std::ostream& out, const TEvent2Point& e) {
    out << e.type << ' ';
    const TPointRef p = e.Point();
    if (!e.IsCrossing() && p.integer) return out << "(" << p.integer->x << "," << p.integer->y << ")";
    if (!p.exact) return out << "()";
    const ADT::TRatPoint& x = *p.exact;
    out << "(" << x.X() << "," << x.Y() << "," << x.W() << ")";
    if (e.IsCrossing() && e.exact)
        out << " + EPS*" << "(" << e.exact->perturbation.X() << "," << e.exact->perturbation.Y() << ","
            << e.exact->perturbation.W() << ")";
    return out;
}

// The list.

int32_t TActive2List::Compare(const void* a, const void* b) const {
    const TActive2Entry* x = static_cast<const TActive2Entry*>(a);
    const TActive2Entry* y = static_cast<const TActive2Entry*>(b);
    if (x == y) return 0;
    return fPosition.Compare(x->key, y->key);
}

void TActive2List::PrintKey(std::ostream& out, const void* key) const {
    const TActive2Entry* e = static_cast<const TActive2Entry*>(key);
    out << fPosition.TraceValue(e->key).ToDouble() << " : ";
    if (e->key.IsProbe())
        out << "probe (" << e->key.d << "," << e->key.e << ")";
    else
        out << "segment " << e->key.k << " of chain " << (e->key.chain ? e->key.chain->serial : 0);
    out << '\n';
}

// Returns e when it went in, or the entry already standing at an equal place, in which case e gets
// no node. The callers here take the second outcome as an error.
TActive2Entry* TActive2List::Add(TActive2Entry* e) {
    ADT::TAVLNode* n = Insert(e, 0);
    TActive2Entry* at = EntryOf(n);
    if (at == e) e->node = n;
    return at;
}

// Removes what lies strictly between first and end. A null first means from the beginning of the
// list and a null end means up to its end, both by way of the Nil sentinel.
void TActive2List::RemoveEntries(TActive2Entry* first, TActive2Entry* end, ADT::TDynArray<TActive2Entry*>& removed) {
    ADT::TAVLNode* n = first ? first->node->next : Nil()->next;
    ADT::TAVLNode* stop = end ? end->node : Nil();
    while (n != stop && n != Nil()) {
        // The successor is read before Remove takes the node out of the list.
        ADT::TAVLNode* next = n->next;
        TActive2Entry* e = EntryOf(n);
        Remove(n);
        e->node = nullptr;
        removed.Append(e);
        n = next;
    }
}

// The queue.

void PrintEvent2Point(std::ostream& out, const TEvent2Point& e) { out << e << '\n'; }

TEvent2Queue::TEvent2Queue(TActive2List& list, int32_t chains)
    : fList(list), fMain(SSMainCapacity(chains < 0 ? 0 : chains)), fSecond(SSSecondCapacity(chains < 0 ? 0 : chains)) {}

// Queued events belong to the heaps, whose slots count from 1. The held, current and idle events
// are in neither heap and are deleted on their own.
TEvent2Queue::~TEvent2Queue() {
    for (THeap* h : {&fMain, &fSecond})
        for (int32_t slot = 1; slot <= h->Count(); ++slot)
            delete static_cast<TEvent2Point*>(const_cast<void*>(h->At(slot)->key));
    delete fHeld;
    delete fCurrent;
    for (int32_t i = 0; i < fIdle.Count(); ++i) delete fIdle[i];
}

TEvent2Point* TEvent2Queue::NewEvent() {
    TEvent2Point* e;
    // An idle event comes back with its fields reset by FreeEvent, but with its exact block still
    // attached, so a reused crossing need not allocate again.
    if (fIdle.Count() > 0) {
        e = fIdle[fIdle.Count() - 1];
        fIdle.Truncate(fIdle.Count() - 1);
    } else {
        e = new (std::nothrow) TEvent2Point();
        if (!e) ADT_THROW_MEMORY();
    }
    ++fLive;
    return e;
}

void TEvent2Queue::FreeEvent(TEvent2Point* e) {
    if (!e) return;
    --fLive;
    // The entry must not keep a pointer to an event that is about to be reused for something else.
    if (e->info && e->info->pending == e) e->info->pending = nullptr;
    e->type = 0;
    e->index = -1;
    e->chain = nullptr;
    e->key = 0;
    e->info = nullptr;
    e->item = nullptr;
    // When the idle list cannot grow, the event is deleted instead. No exception leaves this
    // function, which lets Insert call it while handling one.
    try {
        fIdle.Append(e);
    } catch (...) {
        delete e;
    }
}

// Takes over the event: if the heap cannot store it, the event is freed before the exception goes
// on, so callers must not touch it after a throw.
void TEvent2Queue::Insert(THeap& heap, TEvent2Point* e) {
    try {
        e->item = heap.Insert(e, 0);
    } catch (...) {
        FreeEvent(e);
        throw;
    }
}

TEvent2Point* TEvent2Queue::MakeVertex(int32_t type, TRatCutChain* chain, int32_t index, TActive2Entry* info) {
    if (!chain || index < chain->FirstValidIndex() || index > chain->LastVertexIndex()) ADT_THROW_ACCESS();
    const TPointRef p = chain->Vertex(index);
    int32_t key;
    if (type == TEvent2Point::kHotPoint || type == TEvent2Point::kHotPointCloses) {
        // In row 5 a square opens at key 18 and closes at 21, while an integer vertex at y = 5 has
        // key 20, so the vertex falls between the two. Row 6 opens at 22, after row 5 has closed.
        const int64_t k = 4 * int64_t(RoundY(p)) + (type == TEvent2Point::kHotPoint ? -2 : 1);
        if (k < INT32_MIN || k > INT32_MAX) ADT_THROW_ACCESS();
        key = int32_t(k);
    } else {
        key = p.integer ? 4 * p.integer->y : p.exact->HalfRowCode();
    }
    TEvent2Point* e = NewEvent();
    e->type = type;
    e->chain = chain;
    e->index = index;
    e->key = key;
    e->info = info;
    return e;
}

void TEvent2Queue::FlushHeld() {
    if (!fHeld) return;
    TEvent2Point* e = fHeld;
    // Cleared before the insertion, because Insert frees the event on failure and fHeld would then
    // name a freed one.
    fHeld = nullptr;
    // The entry's handle stays the event itself.
    Insert(fSecond, e);
}

// Keeps the rule that a held event is strictly smaller than everything in both heaps. It has to
// run before any new event is put into a heap.
void TEvent2Queue::FlushHeldNotSmallerThan(const TEvent2Point& e) {
    if (fHeld && CompareEvent2Points(*fHeld, e) >= 0) FlushHeld();
}

void TEvent2Queue::PushVertex(int32_t type, TRatCutChain* chain, int32_t index) {
    TEvent2Point* e = MakeVertex(type, chain, index, nullptr);
    FlushHeldNotSmallerThan(*e);
    Insert(fMain, e);
}

// The form with an entry feeds the second heap, which takes events raised during the sweep; the
// form without one feeds the main heap, filled before the sweep starts.
void TEvent2Queue::PushVertex(int32_t type, TRatCutChain* chain, int32_t index, TActive2Entry* info) {
    TEvent2Point* e = MakeVertex(type, chain, index, info);
    FlushHeldNotSmallerThan(*e);
    Insert(fSecond, e);
}

void TEvent2Queue::PushResume(const TEvent2Point& hot, TActive2Entry* info) {
    if (hot.chain) {
        // The closing event names the same vertex as the opening one, so both round to the same
        // square.
        PushVertex(TEvent2Point::kHotPointCloses, hot.chain, hot.index, info);
        return;
    }
    // A hot point of no vertex: its own point.
    TEvent2Point* e = NewEvent();
    e->type = TEvent2Point::kHotPointCloses;
    e->index = -1;
    e->Exact().point = hot.exact->point;
    // An opening key is 4y - 2 and a closing key 4y + 1, hence the 3: for row 5, 18 becomes 21.
    e->key = hot.key + 3;
    e->info = info;
    FlushHeldNotSmallerThan(*e);
    Insert(fSecond, e);
}

void TEvent2Queue::PushHotPoint(const ADT::TIntPoint& p) {
    const int64_t k = 4 * int64_t(p.y) - 2;
    if (k < INT32_MIN || k > INT32_MAX) ADT_THROW_ACCESS();
    TEvent2Point* e = NewEvent();
    e->type = TEvent2Point::kHotPoint;
    e->index = -1;
    e->Exact().point = ADT::TRatPoint(p);
    // The same key a vertex's hot point would get, so squares with and without a vertex open in
    // one common order.
    e->key = int32_t(k);
    FlushHeldNotSmallerThan(*e);
    Insert(fMain, e);
}

TEvent2Point* TEvent2Queue::PushCrossing(int32_t type, const ADT::TRatPoint& point,
                                         const ADT::TRatPoint& perturbation, TActive2Entry* info) {
    if (type != TEvent2Point::kCrossingLeft && type != TEvent2Point::kCrossingRight) ADT_THROW_ACCESS();
    TEvent2Point* e = NewEvent();
    e->type = type;
    e->index = -1;
    e->chain = nullptr;
    e->Exact().point = point;
    e->exact->perturbation = perturbation;
    e->key = point.HalfRowCode();
    e->info = info;
    // The newcomer is measured against the held event. If smaller, it takes that place and the old
    // one moves to the second heap; if equal, both go to the heap, so that they come out in one
    // step; if larger, it goes to the heap alone.
    if (fHeld) {
        const int32_t c = CompareEvent2Points(*e, *fHeld);
        if (c <= 0) FlushHeld();
        if (c < 0)
            fHeld = e;
        else
            Insert(fSecond, e);
    } else {
        // With nothing held, the newcomer may be held only if it is strictly smaller than the tops
        // of both heaps. An empty heap sets no limit.
        const TEvent2Point* second = TopOf(fSecond);
        const TEvent2Point* main = TopOf(fMain);
        if (second && CompareEvent2Points(*e, *second) >= 0)
            Insert(fSecond, e);
        else if (!main || CompareEvent2Points(*e, *main) < 0)
            fHeld = e;
        else
            Insert(fSecond, e);
    }
    // The left entry of the pair remembers its crossing, so that Retest or RemoveEntry can
    // withdraw it when the neighbours change.
    if (info) info->pending = e;
    return e;
}

void TEvent2Queue::Withdraw(TEvent2Point* e) {
    if (!e) return;
    if (e == fHeld) {
        fHeld = nullptr;
    } else if (e->item) {
        // The item knows its slot but not its heap. It belongs to the second heap exactly when
        // that slot there holds this very item, and otherwise to the main one.
        const int32_t slot = e->item->Slot();
        THeap& heap = (slot >= 1 && slot <= fSecond.Count() && fSecond.At(slot) == e->item) ? fSecond : fMain;
        heap.Remove(e->item);
    } else {
        // Neither queued nor held: not this queue's.
        ADT_THROW_ACCESS();
    }
    FreeEvent(e);
}

// Queues a hot point for vertex k and for the vertices after it, stopping at the first that rounds
// above the row. Several vertices in one square give equal events, which open it once.
void TEvent2Queue::QueueRow(TRatCutChain* chain, int32_t k, int32_t row, bool second) {
    for (int32_t j = k, last = chain->LastVertexIndex(); j <= last; ++j) {
        if (RoundY(chain->Vertex(j)) > row) break;
        if (second)
            PushVertex(TEvent2Point::kHotPoint, chain, j, nullptr);
        else
            PushVertex(TEvent2Point::kHotPoint, chain, j);
    }
}

// The first vertex is queued twice over: as the event that starts the chain, and as the hot point
// whose square has to be open by then.
void TEvent2Queue::QueueChainStart(TRatCutChain* chain) {
    const int32_t first = chain->FirstValidIndex();
    PushVertex(TEvent2Point::kVertex, chain, first);
    QueueRow(chain, first, RoundY(chain->Vertex(first)), false);
}

void TEvent2Queue::QueueNextVertex(TActive2Entry* entry) {
    TRatCutChain* chain = entry->key.chain;
    const int32_t v = entry->key.k;
    if (!chain || v + 1 > chain->LastVertexIndex()) ADT_THROW_ACCESS();
    PushVertex(TEvent2Point::kVertex, chain, v + 1, entry);
    const int32_t row = RoundY(chain->Vertex(v + 1));
    // Hot points are queued when the chain first reaches a new row. A next vertex in the same row
    // was already covered by the call that entered that row.
    if (row > RoundY(chain->Vertex(v))) QueueRow(chain, v + 1, row, true);
}

void TEvent2Queue::Collect(TEvent2Point* e, ADT::TDynArray<TActive2Entry*>& entries,
                           ADT::TDynArray<TRatCutChain*>& chains) {
    if (e->IsCrossing()) {
        if (e->info) {
            // The event is leaving the queue, so a later Retest must not try to withdraw it.
            if (e->info->pending == e) e->info->pending = nullptr;
            SSAppendOnce(entries, e->info, fStep);
            // A crossing is stored with its left entry only; the right one is whatever follows it
            // in the list now. Cross relies on this order of left, then right.
            SSAppendOnce(entries, fList.Next(e->info), fStep);
        }
        return;
    }
    if (e->type == TEvent2Point::kHotPoint) return;
    if (e->info)
        SSAppendOnce(entries, e->info, fStep);
    else if (e->type == TEvent2Point::kVertex && e->chain)
        // A chain's start is queued once (the sweep takes each chain once).
        chains.Append(e->chain);
}

bool TEvent2Queue::NextEvent(ADT::TDynArray<TActive2Entry*>& entries, ADT::TDynArray<TRatCutChain*>& chains) {
    entries.Clear();
    chains.Clear();
    ++fStep;
    // The previous event is freed only here, so a reference to Current() holds until the next
    // call.
    FreeEvent(fCurrent);
    fCurrent = nullptr;
    // The held event is strictly smaller than everything in the heaps, so it is taken without a
    // comparison and nothing there can equal it.
    if (fHeld) {
        fCurrent = fHeld;
        fHeld = nullptr;
        Collect(fCurrent, entries, chains);
        return true;
    }
    TEvent2Point* m = TopOf(fMain);
    TEvent2Point* s = TopOf(fSecond);
    if (!m && !s) return false;
    // On a tie the second heap goes first, so segments that end at a point are handled before
    // chains queued at the start that begin there.
    THeap& heap = (s && (!m || CompareEvent2Points(*s, *m) <= 0)) ? fSecond : fMain;
    fCurrent = TopOf(heap);
    heap.PopTop();
    fCurrent->item = nullptr;
    Collect(fCurrent, entries, chains);
    // Equal events of the same heap join this step, so all segments ending at one vertex are
    // replaced together. Only the heap just used is drained; an equal event in the other one makes
    // a step of its own.
    while (TEvent2Point* t = TopOf(heap)) {
        if (CompareEvent2Points(*t, *fCurrent) != 0) break;
        heap.PopTop();
        t->item = nullptr;
        Collect(t, entries, chains);
        FreeEvent(t);
    }
    return true;
}

}  // namespace GeoMapper

// The sweep.

namespace GeoMapper {

// Null, degenerate and repeated chains are dropped, and the rest keep their order. Every chain in
// fChains therefore has a segment to start with and is queued once. The clamp on the count keeps
// the heap size formulas within 32 bits.
TSecondSweep::TSecondSweep(const std::vector<TRatCutChain*>& chains, const std::vector<ADT::TIntPoint>& hotPoints,
                           const TGraphOptions* options)
    : fExtra(hotPoints), fOptions(options), fList(fPosition), fQueue(fList, int32_t(std::min<size_t>(chains.size(), INT32_MAX / 4))) {
    std::unordered_set<const TRatCutChain*> seen;
    for (TRatCutChain* c : chains)
        if (c && !c->IsDegenerate() && seen.insert(c).second) fChains.push_back(c);
}

TSecondSweep::~TSecondSweep() = default;

const std::vector<ADT::TIntPoint>& TSecondSweep::Route(const TRatCutChain* chain) const {
    static const std::vector<ADT::TIntPoint> none;
    auto it = fRoutes.find(chain);
    return it == fRoutes.end() ? none : it->second;
}

bool TSecondSweep::IsOpen(int32_t x, int32_t y) const { return fOpen.count({y, x}) != 0; }

// Entries belong to fEntries; the idle list only lends them out again. A reused entry is reset
// first, so no node or pending event of its former use remains.
TActive2Entry* TSecondSweep::NewEntry(const TSegment2& key) {
    TActive2Entry* e;
    if (!fIdleEntries.empty()) {
        e = fIdleEntries.back();
        fIdleEntries.pop_back();
        *e = TActive2Entry();
    } else {
        fEntries.emplace_back(new TActive2Entry());
        e = fEntries.back().get();
    }
    e->key = key;
    return e;
}

// Drops a point only when it repeats the last one: A, A, B, A is kept as A, B, A.
void TSecondSweep::RouteThrough(TRatCutChain* chain, const ADT::TIntPoint& p) {
    std::vector<ADT::TIntPoint>& route = fRoutes[chain];
    if (route.empty() || route.back().x != p.x || route.back().y != p.y) route.push_back(p);
}

// Renews the crossing between an entry and its right neighbour. An entry no longer in the list is
// passed over and a second call does no harm, so callers may hand in stale or repeated entries.
void TSecondSweep::Retest(TActive2Entry* left) {
    if (!left || !left->node) return;
    if (left->pending) fQueue.Withdraw(left->pending);
    TActive2Entry* right = fList.Next(left);
    // Only a probe and a segment are tested. Two segments belong to chains of a planar map and do
    // not cross, and two probes are both sides of squares.
    if (!right || left->key.IsProbe() == right->key.IsProbe()) return;
    ADT::TRatPoint first, second;
    int32_t code = 0;
    if (!left->key.CrossProbe(right->key, first, second, code)) return;
    fQueue.PushCrossing(code == -1 ? TEvent2Point::kCrossingLeft : TEvent2Point::kCrossingRight, first, second, left);
}

void TSecondSweep::RemoveEntry(TActive2Entry* entry, std::vector<TActive2Entry*>& dirty) {
    if (entry->pending) fQueue.Withdraw(entry->pending);
    // The left neighbour gets a new right neighbour, but its test is left to the caller, who runs
    // it once all removals and insertions are done.
    if (TActive2Entry* left = fList.Previous(entry)) dirty.push_back(left);
    fList.Remove(entry->node);
    entry->node = nullptr;
    fIdleEntries.push_back(entry);
}

// Probe d is the left side of the square at x = d and the right side of the one at d - 1, so
// neighbours share it. The column alone identifies it, because one row's squares close before the
// next row's open.
TActive2Entry* TSecondSweep::AddProbe(int32_t d, int32_t e) {
    auto it = fProbes.find(d);
    if (it != fProbes.end()) return it->second;
    TActive2Entry* probe = NewEntry(TSegment2::Probe(d, e));
    // An equal entry already in the list would mean a second probe at this place, which fProbes
    // should have ruled out.
    if (fList.Add(probe) != probe) ADT_THROW_ACCESS();
    fProbes[d] = probe;
    Retest(fList.Previous(probe));
    Retest(probe);
    return probe;
}

void TSecondSweep::OpenHotPoint(const TEvent2Point& e) {
    const ADT::TIntPoint p = RoundToIntPoint(e.Point());
    // The same square queued from both heaps opens once.
    if (IsOpen(p.x, p.y)) return;
    // Stays -1 when no map is built. The square then only routes chains and needs no place for
    // piece ends.
    int32_t hot = -1;
    if (fMap) {
        if (!fIdleHot.empty()) {
            hot = fIdleHot.back();
            fIdleHot.pop_back();
        } else {
            hot = int32_t(fHot.size());
            fHot.emplace_back();
        }
        fHot[size_t(hot)].p = p;
    }
    fOpen[{p.y, p.x}] = hot;
    ++fHotPoints;
    // Has to come before the probes, which find their place by comparison at this position.
    fPosition.Set(e.Point(), nullptr, -9);
    TActive2Entry* left = AddProbe(p.x, p.y);
    TActive2Entry* right = AddProbe(p.x + 1, p.y);
    // What passes the square's lower side.
    for (TActive2Entry* s = fList.Next(left); s && s != right; s = fList.Next(s)) {
        if (s->key.IsProbe()) continue;
        RouteThrough(s->key.chain, p);
        // Enter may give up the map and clear fMap, which is why the test is repeated for every
        // segment.
        if (fMap) Enter(s, hot, kBottomSide);
    }
    // Opening a square also queues its closing, so each open square gets exactly one closing
    // event.
    fQueue.PushResume(e, nullptr);
}

void TSecondSweep::CloseHotPoint(const TEvent2Point& e) {
    const ADT::TIntPoint p = RoundToIntPoint(e.Point());
    auto open = fOpen.find({p.y, p.x});
    if (open == fOpen.end()) return;
    const int32_t hot = open->second;
    // Taken out before the probes are looked at, so that this square no longer counts as open.
    fOpen.erase(open);
    fPosition.Set(e.Point(), nullptr, 9);
    if (fMap && hot >= 0) {
        // What leaves by the upper side, then the links round the point.
        auto l = fProbes.find(p.x), r = fProbes.find(p.x + 1);
        if (l == fProbes.end() || r == fProbes.end()) ADT_THROW_ACCESS();
        // Segments still between the two sides leave by the top, from west to east. Leave may
        // clear fMap, so the loop and the link after it test it again.
        for (TActive2Entry* s = fList.Next(l->second); fMap && s && s != r->second; s = fList.Next(s))
            if (!s->key.IsProbe()) Leave(s, hot, kTopSide);
        if (fMap) LinkHot(fHot[size_t(hot)], l->second);
        THot& h = fHot[size_t(hot)];
        // The lists are emptied before the slot goes idle, because OpenHotPoint sets only the
        // point when it takes the slot again.
        h.bottom.clear(), h.right.clear(), h.top.clear(), h.left.clear();
        fIdleHot.push_back(hot);
    }
    std::vector<TActive2Entry*> dirty;
    // A side stays while the square beyond it is open.
    for (int32_t d : {p.x, p.x + 1}) {
        // With squares open at 4 and 5 in one row, closing 4 removes probe 4 but leaves probe 5,
        // which is still the left side of square 5.
        if (IsOpen(d == p.x ? p.x - 1 : p.x + 1, p.y)) continue;
        auto it = fProbes.find(d);
        if (it == fProbes.end()) continue;
        TActive2Entry* probe = it->second;
        fProbes.erase(it);
        RemoveEntry(probe, dirty);
    }
    for (TActive2Entry* d : dirty) Retest(d);
}

void TSecondSweep::Cross(const TEvent2Point& e, const ADT::TDynArray<TActive2Entry*>& entries) {
    if (entries.Count() < 2) return;
    TActive2Entry* a = entries[0];
    TActive2Entry* b = entries[1];
    // Goes on only for a probe and a segment that are still direct neighbours.
    if (a->key.IsProbe() == b->key.IsProbe() || fList.Next(a) != b) return;
    TActive2Entry* probe = a->key.IsProbe() ? a : b;
    TActive2Entry* segment = a->key.IsProbe() ? b : a;
    TActive2Entry* before = fList.Previous(a);
    // The segment is moved past the probe by position, not by comparison, since the two meet at
    // this very point.
    fList.Remove(segment->node);
    ADT::TIntPoint entered{probe->key.d, probe->key.e};
    if (fMap) {
        // The square it leaves: the one whose right side the probe is when
        // it moves right, else the one whose left side.
        const ADT::TIntPoint from{segment == a ? probe->key.d - 1 : probe->key.d, probe->key.e};
        // For probe 5 a segment moving right leaves square 4 and enters 5; one moving left leaves
        // 5 and enters 4. Either square may not be open, and then nothing is recorded for it.
        auto it = fOpen.find({from.y, from.x});
        if (it != fOpen.end() && it->second >= 0) Leave(segment, it->second, segment == a ? kRightSide : kLeftSide);
    }
    if (segment == a) {
        // Rightward into the square whose left side the probe is.
        segment->node = fList.InsertAfter(probe->node, segment, 0);
    } else {
        // Leftward into the one whose right side it is.
        TActive2Entry* previous = fList.Previous(probe);
        // Without an entry before the probe, the null position puts the segment at the front of
        // the list.
        segment->node = fList.InsertAfter(previous ? previous->node : nullptr, segment, 0);
        entered.x = probe->key.d - 1;
    }
    if (IsOpen(entered.x, entered.y)) {
        RouteThrough(segment->key.chain, entered);
        if (fMap) Enter(segment, fOpen[{entered.y, entered.x}], segment == a ? kLeftSide : kRightSide);
    }
    (void)e;
    // The order is now before, b, a, so these three calls cover every pair whose neighbours
    // changed.
    Retest(before);
    Retest(b);
    Retest(a);
}

void TSecondSweep::Vertex(const TEvent2Point& e, const ADT::TDynArray<TActive2Entry*>& entries,
                          const ADT::TDynArray<TRatCutChain*>& chains) {
    const TPointRef v = e.Point();
    const ADT::TIntPoint p = RoundToIntPoint(v);
    std::vector<TActive2Entry*> dirty;
    std::vector<std::pair<TRatCutChain*, int32_t>> starts;
    for (int32_t i = 0; i < entries.Count(); ++i) {
        TActive2Entry* entry = entries[i];
        if (entry->key.IsProbe() || !entry->node) continue;
        TRatCutChain* chain = entry->key.chain;
        // The vertex the segment has just reached; its key holds the index of the lower one.
        const int32_t k = entry->key.k + 1;
        if (fMap && OpenPiece(chain) >= 0) {
            // Not routed into the square yet: it enters from below.
            auto it = fOpen.find({p.y, p.x});
            if (it != fOpen.end() && it->second >= 0) Enter(entry, it->second, kBottomSide);
        }
        RouteThrough(chain, p);
        RemoveEntry(entry, dirty);
        // With vertices up to index 4, reaching 3 starts segment 3, while reaching 4 ends the
        // chain and reports one finished item.
        if (k < chain->LastVertexIndex())
            starts.emplace_back(chain, k);
        else if (fOptions)
            ReportSecondStageItem(*fOptions);
    }
    for (int32_t i = 0; i < chains.Count(); ++i) {
        // It starts inside the square.
        if (fMap) OpenPiece(chains[i]) = -1;
        RouteThrough(chains[i], p);
        starts.emplace_back(chains[i], chains[i]->FirstValidIndex());
    }
    // Set after the segments that end here have gone and before those that start here are placed
    // by comparison.
    fPosition.Set(v, nullptr, 1);
    std::vector<TActive2Entry*> inserted;
    for (const auto& s : starts) {
        TActive2Entry* n = NewEntry(TSegment2::Segment(s.first, s.second));
        // Chains of a planar map never lie on one another.
        if (fList.Add(n) != n) ADT_THROW_ACCESS();
        inserted.push_back(n);
        fQueue.QueueNextVertex(n);
    }
    // Tested only when all new segments are in, so that each test sees its final neighbour. The
    // entries left of the removed segments follow, and one taken out meanwhile is passed over.
    for (TActive2Entry* n : inserted) {
        Retest(fList.Previous(n));
        Retest(n);
    }
    for (TActive2Entry* d : dirty) Retest(d);
}

void TSecondSweep::Run() {
    // Read once, because fMap may be cleared on the way; SweepEnds is then still told to the
    // observer that heard SweepBegins.
    TGraphObserver* observer = fMap && fOptions ? fOptions->observer : nullptr;
    if (observer) observer->SweepBegins();
    for (TRatCutChain* c : fChains) fQueue.QueueChainStart(c);
    // Further hot points only where no vertex rounds.
    std::unordered_set<uint64_t> vertices;
    // Packs x into the upper and y into the lower 32 bits. Going through unsigned keeps negative
    // values apart: (-1, 2) gives ffffffff in the upper half and 2 in the lower.
    const auto cell = [](const ADT::TIntPoint& p) { return (uint64_t(uint32_t(p.x)) << 32) | uint32_t(p.y); };
    if (!fExtra.empty())
        for (TRatCutChain* c : fChains)
            for (int32_t k = c->FirstValidIndex(), last = c->LastVertexIndex(); k <= last; ++k)
                vertices.insert(cell(RoundToIntPoint(c->Vertex(k))));
    for (const ADT::TIntPoint& p : fExtra)
        if (!vertices.count(cell(p))) fQueue.PushHotPoint(p);
    ADT::TDynArray<TActive2Entry*> entries{8};
    ADT::TDynArray<TRatCutChain*> chains{8};
    // Handlers push further events as they go, so the loop ends only when no event is held or
    // queued.
    while (fQueue.NextEvent(entries, chains)) {
        const TEvent2Point& e = *fQueue.Current();
        switch (e.type) {
            case TEvent2Point::kHotPoint: OpenHotPoint(e); break;
            case TEvent2Point::kHotPointCloses: CloseHotPoint(e); break;
            case TEvent2Point::kCrossingLeft:
            case TEvent2Point::kCrossingRight: Cross(e, entries); break;
            default: Vertex(e, entries, chains); break;
        }
    }
    if (observer) observer->SweepEnds();
}

// The integer map.

namespace {

bool SSSame(const ADT::TIntPoint& a, const ADT::TIntPoint& b) { return a.x == b.x && a.y == b.y; }

// The sweep order of integer points: lower y first, then smaller x.
bool SSBefore(const ADT::TIntPoint& a, const ADT::TIntPoint& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }

// Array vertex k of an exact chain equals p.
bool SSOnInput(const TRatCutChain* c, int32_t k, const ADT::TIntPoint& p) {
    // Array vertices have the indexes 1 to ArrayCount; a separate start or end point lies outside
    // that range and never counts as input.
    if (k < 1 || k > c->ArrayCount()) return false;
    const TPointRef v = c->Vertex(k);
    return v.integer && SSSame(*v.integer, p);
}

}  // namespace

// Rounding can turn a rising stretch round: from (3,5) to (1,5) the row is the same and x falls,
// so the integer chain has to run from (1,5) to (3,5). Until the piece has ended its far point is
// unknown and it counts as not reversed.
bool TSecondSweep::TPiece::Reversed() const { return ended && SSBefore(to, from); }

// Gives the index in fPieces of the stretch the chain is on between two squares, or -1 when there
// is none.
int32_t& TSecondSweep::OpenPiece(const TRatCutChain* chain) { return fOpenPiece.emplace(chain, -1).first->second; }

void TSecondSweep::Leave(TActive2Entry* entry, int32_t hot, TSide side) {
    TRatCutChain* c = entry->key.chain;
    THot& h = fHot[size_t(hot)];
    int32_t& open = OpenPiece(c);
    // A chain never routed into the square enters it here first.
    if (open >= 0) Enter(entry, hot, side);
    // The Enter above may have given up the map.
    if (!fMap) return;
    TPiece piece;
    piece.source = c;
    piece.from = h.p;
    const int32_t k = entry->key.k;
    // Vertex k sits at array index c->first + k - 1. With first 10 and k 3, a piece that starts on
    // vertex 3 begins at index 12; otherwise its first vertex is the next one, at 13.
    if (SSOnInput(c, k, h.p)) {
        piece.startOnInput = true;
        piece.first = c->first + k - 1;
    } else {
        piece.startOnInput = SSOnInput(c, k + 1, h.p);
        piece.first = c->first + k;
    }
    open = int32_t(fPieces.size());
    fPieces.push_back(piece);
    (side == kBottomSide ? h.bottom : side == kRightSide ? h.right : side == kTopSide ? h.top : h.left).push_back(open);
}

void TSecondSweep::Enter(TActive2Entry* entry, int32_t hot, TSide side) {
    TRatCutChain* c = entry->key.chain;
    THot& h = fHot[size_t(hot)];
    int32_t& open = OpenPiece(c);
    // Nothing to end: the chain started inside the square or has entered it before.
    if (open < 0) return;
    const int32_t index = open;
    open = -1;
    TPiece& piece = fPieces[size_t(index)];
    piece.to = h.p;
    piece.ended = true;
    const int32_t k = entry->key.k;
    piece.endOnInput = SSOnInput(c, k + 1, h.p);
    // The mirror of the rule in Leave. With first 10 and k 5, the last index is 15 when vertex 6
    // is the hot point itself and 14 otherwise. A last below first means no input vertex lies on
    // the stretch.
    piece.last = piece.endOnInput ? c->first + k : c->first + k - 1;
    // Out and back into one square: no stretch at all.
    if (piece.Empty()) return;
    if (fFurther) {
        fCrossed.clear();
        fFurther->Crossed(piece.from, piece.to, fCrossed);
        // Any point reported between the two ends abandons the integer map. With fMap null the
        // sweep still runs to its end and completes the routes.
        if (!fCrossed.empty()) {
            fAbandoned = true;
            fMap = nullptr;
            return;
        }
    }
    (side == kBottomSide ? h.bottom : side == kRightSide ? h.right : side == kTopSide ? h.top : h.left).push_back(index);
    // The chain was made at the piece's lower square before its end was known; now its range and
    // end can be filled in.
    if (piece.chain) FinishChain(piece);
}

// A reversed piece runs against its source, so the source's left and right change places.
TFill* TSecondSweep::FillOf(const TPiece& piece, int32_t side) const {
    return FillOfSide(piece.source, piece.Reversed() ? 1 - side : side);
}

// Makes the chain when a square first links the piece. A piece that has not ended gets an open
// chain with an empty array range, which Enter completes later.
TIntCutChain* TSecondSweep::ChainOf(TPiece& piece) {
    if (piece.chain) return piece.chain;
    const Input::TInputChain* array = piece.source->vertices;
    const int32_t at = array ? std::max(0, std::min<int32_t>(piece.first, array->count - 1)) : 1;
    piece.chain = fMap->chains->NewIntChain(array, &piece.from, at, nullptr, at, TCutChain::kOpen, 0, true);
    piece.chain->last = int16_t(piece.chain->first - 1);
    const bool reversed = piece.Reversed();
    for (int32_t s = 0; s < 2; ++s) piece.chain->side[s].level = piece.source->side[reversed ? 1 - s : s].level;
    if (piece.ended) FinishChain(piece);
    return piece.chain;
}

void TSecondSweep::FinishChain(TPiece& piece) {
    TIntCutChain* c = piece.chain;
    TChainList* list = fMap->chains;
    // Taken out of the list while its range and ends change, and registered again below in its
    // final form.
    list->Unregister(c);
    const bool reversed = piece.Reversed();
    // The input array serves only a piece that runs forward and holds at least one of its
    // vertices. A reversed piece, or one with first 13 and last 12, becomes a straight chain
    // between its two hot points.
    const bool array = !reversed && piece.source->vertices && piece.first <= piece.last;
    if (array) {
        c->flags &= ~TCutChain::kNoArray;
        c->first = int16_t(piece.first);
        c->last = int16_t(piece.last);
        // No separate start is needed when the first array vertex is the hot point itself; the
        // same goes for the end.
        c->hasStart = piece.startOnInput ? 0 : 1;
        c->start = piece.from;
        c->hasEnd = piece.endOnInput ? 0 : 1;
        c->end = piece.to;
    } else {
        // Between its two hot points only.
        c->flags |= TCutChain::kNoArray;
        c->last = int16_t(c->first - 1);
        c->hasStart = 1;
        // The ends are swapped for a reversed piece, so the chain starts at its lower point like
        // any other.
        c->start = reversed ? piece.to : piece.from;
        c->hasEnd = 1;
        c->end = reversed ? piece.from : piece.to;
    }
    for (int32_t s = 0; s < 2; ++s) c->side[s].level = piece.source->side[reversed ? 1 - s : s].level;
    c->flags = (c->flags & ~TCutChain::kStateMask) | TCutChain::kFinished;
    list->Register(c);
}

TContourNode* TSecondSweep::Around(const TActive2Entry* left, const ADT::TIntPoint& p) {
    // The face west of the point: right of the nearest chain left of it
    // that does not start there.
    const int64_t bound = int64_t(fList.Count()) + 1;
    int64_t steps = 0;
    for (const TActive2Entry* e = fList.Previous(left); e; e = fList.Previous(e)) {
        // A walk longer than the list itself means broken links, so it throws rather than running
        // on.
        if (++steps > bound) ADT_THROW_ACCESS();
        if (e->key.IsProbe()) continue;
        auto it = fOpenPiece.find(e->key.chain);
        // Skips chains that are not on a stretch between squares at the moment.
        if (it == fOpenPiece.end() || it->second < 0) continue;
        const TPiece& piece = fPieces[size_t(it->second)];
        if (SSSame(piece.from, p) || !piece.chain) continue;
        const TChainSide& side = piece.chain->side[0];
        if (side.flags & TChainSide::kContourValid) return side.contour;
    }
    // Nothing to the west bounds a face, so the point lies in the outermost one.
    return fMap->root;
}

void TSecondSweep::LinkHot(THot& hot, const TActive2Entry* left) {
    // The piece ends counterclockwise round the square from its lower left
    // corner.
    std::vector<int32_t> ring(hot.bottom);
    ring.insert(ring.end(), hot.right.begin(), hot.right.end());
    // Pieces were noted west to east on the top and in sweep order on the sides. Bottom and right
    // therefore already run counterclockwise, and top and left have to be read backwards.
    ring.insert(ring.end(), hot.top.rbegin(), hot.top.rend());
    ring.insert(ring.end(), hot.left.rbegin(), hot.left.rend());
    std::vector<int32_t> ends;
    std::vector<bool> leaves;
    for (int32_t i : ring) {
        TPiece& piece = fPieces[size_t(i)];
        if (piece.Empty()) continue;
        ends.push_back(i);
        // It leaves the point when its chain starts there.
        leaves.push_back(SSSame(piece.Reversed() ? piece.to : piece.from, hot.p));
    }
    const size_t n = ends.size();
    if (n == 0) return;
    // Those that leave run east to west counterclockwise, those that
    // arrive west to east: the ring starts at the first that leaves after
    // one that arrives, or, when all arrive, at the westernmost.
    size_t start = 0;
    bool anyLeaves = false, anyArrives = false;
    for (size_t i = 0; i < n; ++i) (leaves[i] ? anyLeaves : anyArrives) = true;
    if (anyLeaves && anyArrives) {
        for (size_t i = 0; i < n; ++i)
            if (leaves[i] && !leaves[(i + n - 1) % n]) {
                start = i;
                break;
            }
    } else if (anyArrives) {
        // Directions to the far ends, all in the lower half plane or due
        // west: the most clockwise from west first.
        auto direction = [&](size_t i) {
            const TPiece& piece = fPieces[size_t(ends[i])];
            const ADT::TIntPoint& far = SSSame(piece.from, hot.p) ? piece.to : piece.from;
            return std::make_pair(int64_t(far.x) - hot.p.x, int64_t(far.y) - hot.p.y);
        };
        for (size_t i = 1; i < n; ++i) {
            const auto a = direction(i), b = direction(start);
            // A positive product means end i lies clockwise of the best so far: due west (-1, 0)
            // against due south (0, -1) gives 1, so west wins. Coordinate differences take 33
            // bits, so their products need more than 64.
            const __int128 cross = __int128(a.first) * b.second - __int128(a.second) * b.first;
            if (cross > 0) start = i;
        }
    }
    std::vector<int32_t> opened, closed;
    for (size_t j = 0; j < n; ++j) {
        const size_t i = (start + j) % n;
        (leaves[i] ? opened : closed).push_back(ends[i]);
    }
    // Leaving ends were gathered from east to west; after this both lists run from west to east,
    // as the links below expect.
    std::reverse(opened.begin(), opened.end());
    std::vector<TIntCutChain*> in, out;
    // Pointers into fPieces stay good here because nothing in this function adds a piece.
    std::vector<TPiece*> inPiece;
    std::vector<const TPiece*> outPiece;
    for (int32_t i : closed) {
        in.push_back(ChainOf(fPieces[size_t(i)]));
        inPiece.push_back(&fPieces[size_t(i)]);
    }
    for (int32_t i : opened) {
        out.push_back(ChainOf(fPieces[size_t(i)]));
        outPiece.push_back(&fPieces[size_t(i)]);
    }
    ADT::TFixedSizeAllocator& nodes = fMap->nodes;
    // Neighbours that came from one point along one line are one chain.
    if (!fOptions || !fOptions->noChainMerge) {
        for (size_t i = 0; i + 1 < in.size();) {
            TCutChain* a = in[i];
            TCutChain* b = in[i + 1];
            const TIntCutChain* ia = static_cast<const TIntCutChain*>(a);
            const TIntCutChain* ib = static_cast<const TIntCutChain*>(b);
            const TPointRef sa = ia->Vertex(ia->FirstValidIndex()), sb = ib->Vertex(ib->FirstValidIndex());
            // Only neighbours that start at one point, with side 0 of the left one leading
            // straight to side 1 of the right one, may merge: nothing else lies between them
            // there.
            if (!SSSame(*sa.integer, *sb.integer) || a->side[0].next != b || a->side[0].NextSide() != 1) {
                ++i;
                continue;
            }
            // On a merge i stays where it is, so the surviving chain is tried against its next
            // neighbour as well.
            int32_t side = 0;
            if (MergeOverlappingChains(2, nodes, a, side) != TMergeResult::kMerged) {
                ++i;
                continue;
            }
            // The pieces keep no chain that the merge freed.
            if (a != in[i]) inPiece[i]->chain = nullptr;
            if (a != in[i + 1]) inPiece[i + 1]->chain = nullptr;
            if (a) {
                // The survivor may be the right chain, and then the left place in the list has to
                // name the right piece.
                if (a == in[i + 1]) inPiece[i] = inPiece[i + 1];
                in[i] = static_cast<TIntCutChain*>(a);
                in.erase(in.begin() + std::ptrdiff_t(i) + 1);
                inPiece.erase(inPiece.begin() + std::ptrdiff_t(i) + 1);
            } else {
                // Neither chain survived, so both places go. This can leave no arriving chain at
                // all, which the cases below allow for.
                in.erase(in.begin() + std::ptrdiff_t(i), in.begin() + std::ptrdiff_t(i) + 2);
                inPiece.erase(inPiece.begin() + std::ptrdiff_t(i), inPiece.begin() + std::ptrdiff_t(i) + 2);
            }
        }
    }
    const size_t k = in.size(), m = out.size();
    // Side 0 of each arriving chain meets side 1 of its eastern neighbour, which joins the face
    // between them at this point.
    for (size_t i = 0; i + 1 < k; ++i) LinkChains(nodes, in[i + 1], 1, in[i], 0, 1, nullptr);
    auto linkOpened = [&](TContourNode* hint) {
        for (size_t j = 0; j + 1 < m; ++j) {
            TContourNode* node = LinkChains(nodes, out[j], 0, out[j + 1], 1, 1, hint);
            // The faces that open above the point take their fill from the exact chain on their
            // western side.
            if (node && IsRegion(*node)) node->fill = FillOf(*outPiece[j], 0);
        }
    };
    // Chains both arrive and leave, so the face to the west runs on from the first arriving to the
    // first leaving chain, and the face to the east from the last to the last.
    if (k > 0 && m > 0) {
        TContourNode* leftRegion =
            (in[0]->side[1].flags & TChainSide::kContourValid) ? in[0]->side[1].contour.Get() : Around(left, hot.p);
        linkOpened(leftRegion);
        LinkChains(nodes, in[0], 1, out[0], 1, 1, leftRegion);
        LinkChains(nodes, out[m - 1], 0, in[k - 1], 0, 1, leftRegion);
    } else if (k > 0) {
        // Chains only arrive: the outermost two close round the top, with the surrounding face as
        // the hint.
        LinkChains(nodes, in[0], 1, in[k - 1], 0, -1, Around(left, hot.p));
    } else if (m > 0) {
        // Chains only leave: the outer contour is linked first, and its node is then the hint for
        // the faces between the chains.
        TContourNode* hole = LinkChains(nodes, out[m - 1], 0, out[0], 1, -1, Around(left, hot.p));
        linkOpened(hole);
    }
}

}  // namespace GeoMapper
