/*
 * Supplies the working parts of a plane sweep: a queue of event points, an exact left-to-right
 * order of segments at the current point, and pools for events and active entries. Chain starts
 * wait in one heap, while later vertices and crossings wait in another; NextEvent merges the two
 * and hands out what lies at the smallest point. The active list asks the comparator for its
 * order, which depends on the comparator's current point and mode. Events come from the context
 * and go back to it, so the context must outlive the source.
 */
#include "TSweepLists.h"

#include <cmath>
#include <new>
#include <ostream>

#include "TException.h"
#include "TPointMeasure.h"

namespace GeoMapper {

namespace {

using i128 = __int128;

int32_t SLSign(i128 v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }
int32_t SLSign(const ADT::TBigInt& v) { return ADT::TBigInt::Compare(v, ADT::TBigInt::Zero()); }

struct SLVector {
    int64_t x0, y0, dx, dy;
};

SLVector SLOf(const TSegment& s) {
    const ADT::TIntPoint& a = s.Start();
    const ADT::TIntPoint& b = s.End();
    // Widened before subtracting, because two 32-bit coordinates can differ by more than 32 bits
    // hold.
    return {a.x, a.y, int64_t(b.x) - a.x, int64_t(b.y) - a.y};
}

// dx/dy against dx/dy, a horizontal segment's being infinite.
int32_t SLCompareInverseSlopes(const SLVector& a, const SLVector& b) {
    // Two horizontals tie, and a horizontal ranks above any other. The cross product below keeps
    // its sign only when both dy are positive, so segments must run towards larger y. Example: 1/2
    // against 3/4 gives 1*4 - 3*2 = -2, so a is less.
    const bool ha = a.dy == 0, hb = b.dy == 0;
    if (ha || hb) return ha == hb ? 0 : (ha ? 1 : -1);
    return SLSign(i128(a.dx) * b.dy - i128(b.dx) * a.dy);
}

// The x of a segment on the line through an integer point, as n / d (d > 0).
void SLXAtInteger(const SLVector& s, const ADT::TIntPoint& p, i128& n, i128& d) {
    // A horizontal has no single x on the line, so it is taken to pass through the point itself.
    if (s.dy == 0) {
        n = p.x;
        d = 1;
        return;
    }
    // Kept as a fraction to avoid rounding. From (0,0) to (4,2) at y = 1: n = 0*2 + 1*4 = 4, d =
    // 2, so x is 2.
    n = i128(s.x0) * s.dy + i128(int64_t(p.y) - s.y0) * s.dx;
    d = s.dy;
}

// The same through an exact point (X, Y, W); d may be negative.
void SLXAtExact(const SLVector& s, const ADT::TRatPoint& p, ADT::TBigInt& n, ADT::TBigInt& d) {
    if (s.dy == 0) {
        n = p.X();
        d = p.W();
        return;
    }
    const ADT::TBigInt x0(int32_t(s.x0)), y0(int32_t(s.y0)), dx(int32_t(s.dx)), dy(int32_t(s.dy));
    n = x0 * dy * p.W() + (p.Y() - y0 * p.W()) * dx;
    d = dy * p.W();
}

int32_t SLCompareRatios(const ADT::TBigInt& n1, const ADT::TBigInt& d1, const ADT::TBigInt& n2,
                        const ADT::TBigInt& d2) {
    // Cross-multiplying flips the result for each negative denominator, which the two extra signs
    // undo. Example: 1/-2 against 1/3 gives 3 + 2 = 5, positive, times -1 and 1, so less.
    return SLSign(n1 * d2 - n2 * d1) * SLSign(d1) * SLSign(d2);
}

}  // namespace

void TSweepPoint::SetExact(const ADT::TRatPoint& p) {
    ADT::TBigInt qx, rx, qy, ry;
    // A point whose two divisions leave no remainder is stored as an integer, so comparisons at it
    // use the cheaper 128-bit path. (6,4,2) becomes (3,2), while (3,4,2) stays rational.
    if (ADT::TBigInt::Divide(p.X(), p.W(), qx, rx) && ADT::TBigInt::Divide(p.Y(), p.W(), qy, ry) && rx.IsZero() &&
        ry.IsZero()) {
        exact = false;
        integer = ADT::TIntPoint{ToInt32Checked(qx), ToInt32Checked(qy)};
        return;
    }
    exact = true;
    rational = p;
}

std::ostream& operator<<(std::ostream& out, const TSweepPoint& p) {
    if (!p.exact) return out << "(" << p.integer.x << "," << p.integer.y << ")" << std::endl;
    return out << "(" << p.rational.XDouble() << ", " << p.rational.YDouble() << ") intersection" << std::endl;
}

int32_t CompareEventPoints(const TEventPoint& a, const TEventPoint& b) {
    // The key is the floor of y, so differing keys settle the order without exact arithmetic. y =
    // 5/2 has key 2 and precedes y = 3, but against y = 2 the keys tie and the full comparison
    // decides.
    if (a.key != b.key) return a.key < b.key ? -1 : 1;
    return CompareYX(a.point.Ref(), b.point.Ref());
}

// The segment order.

int32_t TSegmentComparator::SideOfPoint(const TSegment& s) const {
    // The result is positive when the segment crosses the point's row right of the point, negative
    // when left, and 0 when it passes through or is horizontal.
    const SLVector v = SLOf(s);
    if (v.dy == 0) return 0;
    if (!point.exact) {
        i128 n, d;
        SLXAtInteger(v, point.integer, n, d);
        return SLSign(n - i128(point.integer.x) * d);
    }
    ADT::TBigInt n, d;
    SLXAtExact(v, point.rational, n, d);
    return SLCompareRatios(n, d, point.rational.X(), point.rational.W());
}

int32_t TSegmentComparator::Compare(const TSegment& a, const TSegment& b) const {
    if (a.chain == b.chain && a.index == b.index) return 0;
    const SLVector va = SLOf(a), vb = SLOf(b);
    const int64_t aMin = va.dx < 0 ? va.x0 + va.dx : va.x0, aMax = va.dx < 0 ? va.x0 : va.x0 + va.dx;
    const int64_t bMin = vb.dx < 0 ? vb.x0 + vb.dx : vb.x0, bMax = vb.dx < 0 ? vb.x0 : vb.x0 + vb.dx;
    // Separate x ranges settle the order without any products; ranges that merely touch go on to
    // the exact test.
    if (aMax < bMin) return -1;
    if (bMax < aMin) return 1;
    int32_t order, g;
    if (!point.exact) {
        i128 na, da, nb, db;
        SLXAtInteger(va, point.integer, na, da);
        SLXAtInteger(vb, point.integer, nb, db);
        order = SLSign(na * db - nb * da);
        g = SLSign(na - i128(point.integer.x) * da);
    } else {
        ADT::TBigInt na, da, nb, db;
        SLXAtExact(va, point.rational, na, da);
        SLXAtExact(vb, point.rational, nb, db);
        order = SLCompareRatios(na, da, nb, db);
        // g tells on which side of the point the shared crossing lies, so it matters only when the
        // two x values tie.
        g = order ? 0 : SLCompareRatios(na, da, point.rational.X(), point.rational.W());
    }
    if (order) return order;
    // In mode 0, segments that meet at the point count as equal, so a lookup can find the bundle
    // passing through it.
    if (mode == 0 && g == 0) return 0;
    const int32_t slopes = SLCompareInverseSlopes(va, vb);
    // A meeting left of the point is already swept, so the order just above it holds: smaller
    // dx/dy first. One to the right is still ahead and keeps the order from below, the reverse. At
    // the point itself, a positive mode picks the order above and a negative mode the one below.
    // Coincident segments give 0 either way.
    if (g < 0 || (g == 0 && mode > 0)) return slopes;
    return -slopes;
}

// The active list.

int32_t TActiveList::Compare(const void* a, const void* b) const {
    const TActiveEntry* x = static_cast<const TActiveEntry*>(a);
    const TActiveEntry* y = static_cast<const TActiveEntry*>(b);
    if (x == y) return 0;
    return fComparator.Compare(x->key, y->key);
}

void TActiveList::PrintKey(std::ostream& out, const void* key) const {
    out << static_cast<const TActiveEntry*>(key)->key;
}

// The build's context.

TSweepContext::TSweepContext() : fEntries(sizeof(TActiveEntry), 1024) {}

TSweepContext::~TSweepContext() {
    // Only idle objects are released here, so events and entries still in use must be handed back
    // before the context goes.
    for (int32_t i = 0; i < fIdleEvents.Count(); ++i) delete fIdleEvents[i];
    for (int32_t i = 0; i < fIdleEntries.Count(); ++i) {
        fIdleEntries[i]->~TActiveEntry();
        fEntries.Free(fIdleEntries[i], sizeof(TActiveEntry));
    }
}

// Event points hold exact points, which need more alignment than the
// block allocators give: they come from the aligned allocation.
TEventPoint* TSweepContext::NewEvent() {
    TEventPoint* e;
    if (fIdleEvents.Count() > 0) {
        e = fIdleEvents[fIdleEvents.Count() - 1];
        fIdleEvents.Truncate(fIdleEvents.Count() - 1);
    } else {
        e = new (std::nothrow) TEventPoint();
        if (!e) ADT_THROW_MEMORY();
    }
    ++fLiveEvents;
    return e;
}

void TSweepContext::FreeEvent(TEventPoint* e) {
    if (!e) return;
    --fLiveEvents;
    // The exact point keeps its storage; the rest starts afresh.
    e->index = 0;
    // Resetting here lets NewEvent hand out a reused event as it is. The rational part may still
    // hold an old value, so the exact flag must be consulted first.
    e->chain = nullptr;
    e->point.exact = false;
    e->key = 0;
    e->info = nullptr;
    e->item = nullptr;
    // If the idle list cannot grow, the event is deleted instead, so the failure does not escape
    // into callers such as the source's destructor.
    try {
        fIdleEvents.Append(e);
    } catch (...) {
        delete e;
    }
}

TActiveEntry* TSweepContext::NewEntry(const TSegment& key) {
    TActiveEntry* e;
    if (fIdleEntries.Count() > 0) {
        e = fIdleEntries[fIdleEntries.Count() - 1];
        fIdleEntries.Truncate(fIdleEntries.Count() - 1);
    } else {
        void* memory = fEntries.Allocate(sizeof(TActiveEntry));
        if (!memory) ADT_THROW_MEMORY();
        try {
            e = new (memory) TActiveEntry();
        } catch (...) {
            fEntries.Free(memory, sizeof(TActiveEntry));
            throw;
        }
    }
    e->key = key;
    ++fLiveEntries;
    return e;
}

void TSweepContext::FreeEntry(TActiveEntry* e) {
    if (!e) return;
    // The entry owns its cached state; a state that must survive has to be taken out before this
    // call.
    delete e->info.cachedState;
    --fLiveEntries;
    // The edge arrays keep their storage.
    e->info.pending = nullptr;
    e->info.edges.Truncate(0);
    e->info.chains.Truncate(0);
    e->info.openChain = nullptr;
    e->info.cachedState = nullptr;
    e->info.fill = nullptr;
    e->info.flags = 0;
    e->node = nullptr;
    try {
        fIdleEntries.Append(e);
    } catch (...) {
        e->~TActiveEntry();
        fEntries.Free(e, sizeof(TActiveEntry));
    }
}

int32_t TSweepContext::NextRandom() {
    // Computes 16807 * state modulo 2147483647 without leaving 32 bits, using 2147483647 = 16807 *
    // 127773 + 2836. State 1 gives 16807. The state must start between 1 and 2147483646: 0 would
    // lead to 2147483647 and stay there.
    const int32_t q = randomState / 127773, r = randomState % 127773;
    int32_t s = 16807 * r - 2836 * q;
    if (s <= 0) s += 2147483647;
    randomState = s;
    return s;
}

bool TSweepContext::DrawCaching(int64_t liveStateEntries) {
    // The chance of true is about 1 - m * m and falls as more state entries are live: certain at
    // 0, about 75% at 250000, and none from 500000 on, since u is above 0.
    const double m = liveStateEntries >= 500000 ? 1.0 : double(liveStateEntries) / 500000.0;
    const float u = float(double(NextRandom()) * (1.0 / 2147483648.0));
    return double(u) <= 1.0 - m * m;
}

// The event source.

void PrintEventPoint(std::ostream& out, const TEventPoint& e) { out << e.point; }

namespace {

int32_t SLFollowCapacity(int32_t n) {
    // Grows linearly for small inputs and with the square root beyond: 100 gives 200, 10000 gives
    // 200 + 512 = 712.
    const int64_t twice = 2 * int64_t(n);
    return twice < 512 ? int32_t(twice) : int32_t(2 * std::sqrt(double(n))) + 512;
}

}  // namespace

TEventSource::TEventSource(TSweepContext& context, TActiveList& list, int32_t n)
    : fContext(context), fList(list), fFirst(n > 0 ? n : 0), fFollow(SLFollowCapacity(n > 0 ? n : 0)) {}

TEventSource::~TEventSource() {
    for (THeap* h : {&fFirst, &fFollow}) {
        while (TEventPoint* e = TopOf(*h)) {
            h->PopTop();
            fContext.FreeEvent(e);
        }
    }
}

void TEventSource::AddFirstVertex(const Input::TInputChain* chain) {
    if (!chain || chain->count < 1) return;
    TEventPoint* e = fContext.NewEvent();
    e->index = 0;
    e->chain = chain;
    e->point.SetInteger(chain->points[0]);
    e->key = chain->points[0].y;
    try {
        // The heap's handle is kept in the event; for follow-ups and crossings, Withdraw uses it
        // to remove an event from the middle.
        e->item = fFirst.Insert(e, 0);
    } catch (...) {
        fContext.FreeEvent(e);
        throw;
    }
}

TEventPoint* TEventSource::AddFollowUp(const Input::TInputChain* chain, int32_t index, TActiveEntry* info) {
    // The index must name an existing vertex of the chain. The returned event stays valid only
    // until it is withdrawn or NextEvent consumes it.
    if (!chain || index < 0 || index >= chain->count) ADT_THROW_ACCESS();
    TEventPoint* e = fContext.NewEvent();
    e->index = index;
    e->chain = chain;
    e->point.SetInteger(chain->points[index]);
    e->key = chain->points[index].y;
    e->info = info;
    try {
        e->item = fFollow.Insert(e, 0);
    } catch (...) {
        fContext.FreeEvent(e);
        throw;
    }
    return e;
}

TEventPoint* TEventSource::AddCrossing(const ADT::TRatPoint& p, TActiveEntry* info) {
    TEventPoint* e = fContext.NewEvent();
    try {
        // A negative index marks a crossing, which NextEvent treats differently from a vertex.
        e->index = -1;
        e->point.SetExact(p);
        // Read after SetExact, which may have turned the point into an integer one. A crossing at
        // y = 7/2 gets key 3.
        e->key = e->point.exact ? FloorY(e->point.Ref()) : e->point.integer.y;
        e->info = info;
        e->item = fFollow.Insert(e, 0);
    } catch (...) {
        fContext.FreeEvent(e);
        throw;
    }
    return e;
}

void TEventSource::Withdraw(TEventPoint* e) {
    if (!e) return;
    // The event must still be waiting in the follow-up heap. Entries that point to it are not
    // updated here, so the caller must drop such pointers.
    if (!fFollow.Remove(e->item)) ADT_THROW_ACCESS();
    fContext.FreeEvent(e);
}

bool TEventSource::NextEvent(TSweepPoint& current, ADT::TDynArray<TActiveEntry*>& entries,
                             ADT::TDynArray<TSegment>& starts) {
    entries.Clear();
    starts.Clear();
    TEventPoint* f = TopOf(fFirst);
    TEventPoint* u = TopOf(fFollow);
    if (!f && !u) return false;
    // On a tie the follow-up heap goes first; starts at the same point are then collected below,
    // so one call reports both.
    const bool follow = u && (!f || CompareEventPoints(*f, *u) >= 0);
    if (follow) {
        // Copied, not referenced, because the event is recycled inside the loop while its point is
        // still needed.
        current = u->point;
        const int32_t key = u->key;
        while (u && u->key == key && CompareYX(u->point.Ref(), current.Ref()) == 0) {
            fFollow.PopTop();
            if (TActiveEntry* info = u->info) {
                // Several events at one point can name the same entry, which must be reported
                // once.
                entries.AppendUnique(info);
                if (u->index < 0) {
                    // Cleared only if it still refers to this event, which is about to be
                    // recycled; a different pending event is left alone.
                    if (info->info.pending == u) info->info.pending = nullptr;
                    // A crossing is recorded on its left entry alone, so the right neighbour is
                    // added from the list, whose order must not have changed yet.
                    if (TActiveEntry* right = fList.Next(info)) entries.AppendUnique(right);
                }
            }
            fContext.FreeEvent(u);
            u = TopOf(fFollow);
        }
        if (!f || f->key != key || CompareYX(f->point.Ref(), current.Ref()) != 0) return true;
    } else {
        current = f->point;
    }
    const int32_t key = f->key;
    while (f && f->key == key && CompareYX(f->point.Ref(), current.Ref()) == 0) {
        fFirst.PopTop();
        // A start has no active entry yet, so the chain's first segment is returned for the caller
        // to insert.
        starts.Append(TSegment{f->chain, 0});
        fContext.FreeEvent(f);
        f = TopOf(fFirst);
    }
    return true;
}

}  // namespace GeoMapper
