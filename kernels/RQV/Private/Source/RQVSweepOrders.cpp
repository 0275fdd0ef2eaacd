/*
 * Defines the orders that drive the sweep and the offset run: circles by radius, sweep events by y
 * and then x, and boundaries from left to right along the sweep line. Each comparison gives -1, 0
 * or 1, and the queues and the active list reach them through their Compare methods. Boundary
 * order depends on the list's current position, which is why it also needs the x of segments and
 * bisectors there. Queues and lists over one TEngineData share its allocators, counted by use, and
 * the pop functions clear the links that point back at a popped record.
 */
#include "RQVSweepOrders.h"

#include <cstring>
#include <ostream>

#include "TException.h"

namespace RQV {

using ADT::TDoublePoint;

namespace {

// Only the less-than operator is used, so values that are neither less nor greater give 0, a NaN
// included.
template <typename T>
int32_t Less(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Pool index order, the greater first; null after every record.
int32_t ByIndexGreaterFirst(const TFrontElement* a, const TFrontElement* b) {
    if (a == b) return 0;
    if (!a || !b) return a ? -1 : 1;
    return -Less(a->index, b->index);
}

// A missing element gets the largest index and so comes last when indices are compared in rising
// order.
uint32_t IndexOf(const TFrontElement* e) { return e ? e->index : 0xFFFFFFFFu; }
uint32_t IndexOf(const TActive2Boundary* b) { return b ? b->index : 0xFFFFFFFFu; }

// The grid point for form 2, else the exact one.
GeoMapper::TPointRef PointRef(int32_t form, const ADT::TIntPoint& grid, const ADT::TRatPoint& exact) {
    // The reference holds only addresses, so the points passed in must live as long as it does.
    GeoMapper::TPointRef r;
    if (form == 2)
        r.integer = &grid;
    else
        r.exact = &exact;
    return r;
}

GeoMapper::TPointRef RefOf(const TEvent2Info& e) { return PointRef(e.form, e.grid, e.exact); }

}  // namespace

// The doubles are compared without a tolerance, so that the order stays strict. At equal radius a
// meeting (kind 1) comes before a collapse (kind 2), whatever their centres. The element indices
// settle what is still tied.
int32_t CircleOrder(const TCircle& a, const TCircle& b) {
    if (int32_t r = Less(a.radius, b.radius)) return r;
    if (int32_t r = Less(a.kind, b.kind)) return r;
    if (int32_t r = Less(a.centre.x, b.centre.x)) return r;
    if (int32_t r = Less(a.centre.y, b.centre.y)) return r;
    if (int32_t r = ByIndexGreaterFirst(a.first, b.first)) return r;
    return ByIndexGreaterFirst(a.second, b.second);
}

// One event of form 1 is enough to compare both by their double positions, so position has to be
// filled for the other forms too. Two events without form 1 are compared through their grid or
// exact points. Type and then the records' indices decide between events at one point.
int32_t EventOrder(const TEvent2Info& a, const TEvent2Info& b) {
    if (a.form == 1 || b.form == 1) {
        if (int32_t r = Less(a.position.y, b.position.y)) return r;
        if (int32_t r = Less(a.position.x, b.position.x)) return r;
    } else if (int32_t r = GeoMapper::CompareYX(RefOf(a), RefOf(b))) {
        return r;
    }
    if (int32_t r = Less(a.type, b.type)) return r;
    // At one point, an event whose first element is followed by one with side 1 goes first, and
    // otherwise the lower index of the first element wins.
    if (a.type == 4) {
        bool ea = a.first && a.first->next && a.first->next->side == 1;
        bool eb = b.first && b.first->next && b.first->next->side == 1;
        if (ea != eb) return ea ? -1 : 1;
        return Less(IndexOf(a.first), IndexOf(b.first));
    }
    // Types other than 2 and 4 fall back on the order in which their boundaries were made, with a
    // missing boundary last.
    if (a.type != 2) return Less(IndexOf(a.boundary), IndexOf(b.boundary));
    // The right-hand pair of an end event's boundary is its next boundary's.
    const TActive2Boundary* na = a.boundary ? a.boundary->next : nullptr;
    const TActive2Boundary* nb = b.boundary ? b.boundary->next : nullptr;
    bool ea = na && na->second && na->second->side == 1;
    bool eb = nb && nb->second && nb->second->side == 1;
    // Side 1 goes last here, the reverse of type 4.
    if (ea != eb) return ea ? 1 : -1;
    return Less(IndexOf(a.first), IndexOf(b.first));
}

// The x order at the sweep position decides first, and the directions of the segments matter only
// when that gives 0.
int32_t SegmentOrder(const ADT::TIntSegment& s, const ADT::TIntSegment& t, const TSweepPosition& at) {
    int32_t r = 0;
    if (at.form == 1)
        r = ADT::CompareAtSweep(s, t, at.position, at.side);
    else if (at.form == 2)
        r = ADT::CompareAtSweep(s, t, at.grid, at.side);
    else
        r = ADT::CompareAtSweep(s, t, at.exact, at.side);
    if (r != 0) return r;
    // Of two segments that tie, the rising one goes before the falling one: dy 3 against dy -2
    // gives -1. Two that both rise or both fall stay equal, as does a sloping s against a
    // horizontal t.
    if (s.dy != 0) {
        if (s.dy > 0 && t.dy < 0) return -1;
        if (s.dy < 0 && t.dy > 0) return 1;
        return 0;
    }
    // A horizontal s is told apart only from a t that runs the other way in x.
    if (!((s.dx > 0 && t.dx < 0) || (s.dx < 0 && t.dx > 0))) return 0;
    // P's x against s's end and start x, in P's own form.
    auto compareX = [&](int64_t x) -> int32_t {
        // Form 1 has only a double to offer. The other forms compare without rounding, but need
        // the coordinate to fit in 32 bits.
        if (at.form == 1) return Less(at.position.x, double(x));
        return GeoMapper::CompareX(PointRef(at.form, at.grid, at.exact), static_cast<int32_t>(x));
    };
    if (compareX(s.EndX()) == 0) return -1;
    if (compareX(s.x) == 0) return 1;
    return 0;
}

// Only the record is filled. The element's queued field, which PopCircle resets, is left to the
// caller.
void FillCollapse(TCircle& circle, TFrontElement* element, double radius, const TDoublePoint& centre) {
    circle.kind = 2;
    circle.first = element;
    circle.second = nullptr;
    circle.radius = radius;
    circle.centre = centre;
}

void FillMeeting(TCircle& circle, TFrontElement* first, TFrontElement* second, double radius,
                 const TDoublePoint& centre) {
    circle.kind = 1;
    circle.first = first;
    circle.second = second;
    circle.radius = radius;
    circle.centre = centre;
}

// At most one of the two references changes, the first being tried before the second. The elements
// are the last keys of CircleOrder, so the change can move a meeting only among circles of equal
// radius, kind and centre.
void RetargetMeeting(TCircle& meeting, const TFrontElement* old, TFrontElement* replacement) {
    if (meeting.kind != 1) return;
    if (meeting.first == old)
        meeting.first = replacement;
    else if (meeting.second == old)
        meeting.second = replacement;
}

int32_t TCircleQueue::Compare(const void* a, const void* b) const {
    return CircleOrder(*static_cast<const TCircle*>(a), *static_cast<const TCircle*>(b));
}

void TCircleQueue::PrintKey(std::ostream& out, const void* key) const { out << *static_cast<const TCircle*>(key); }

namespace {

// The allocator's items are aligned to 8 bytes and an event's exact point
// may need 16: each item has room to align the record, with the item's
// own address kept just in front of it.
constexpr size_t kEventItemBytes = sizeof(TEvent2Info) + alignof(TEvent2Info) + sizeof(void*);

}  // namespace

// The first queue makes the allocator and later ones share it. The count rises only after that has
// succeeded, because a constructor that throws gets no matching destructor call.
TEventQueue::TEventQueue(TEngineData& data, int32_t capacity) : ADT::TALTHeap(capacity), fData(data) {
    if (!fData.eventAllocator) {
        fData.eventAllocator.reset(new (std::nothrow) ADT::TFixedSizeAllocator(kEventItemBytes, 256));
        if (!fData.eventAllocator) ADT_THROW_MEMORY();
    }
    ++fData.eventQueueUses;
}

// Events live in the shared allocator's memory, so none may be used once the last queue is gone.
TEventQueue::~TEventQueue() {
    if (--fData.eventQueueUses == 0) fData.eventAllocator.reset();
}

int32_t TEventQueue::Compare(const void* a, const void* b) const {
    return EventOrder(*static_cast<const TEvent2Info*>(a), *static_cast<const TEvent2Info*>(b));
}

void TEventQueue::PrintKey(std::ostream& out, const void* key) const {
    out << *static_cast<const TEvent2Info*>(key);
}

// With 8-byte pointers and an alignment of 16, an item at 1008 gives 1016 after the room for the
// pointer, rounded up to 1024 for the record. The item's address then lies at 1016, directly
// before the record.
TEvent2Info* TEventQueue::NewEvent() {
    char* item = static_cast<char*>(fData.eventAllocator->Allocate(kEventItemBytes));
    uintptr_t at = reinterpret_cast<uintptr_t>(item) + sizeof(void*);
    at = (at + alignof(TEvent2Info) - 1) & ~uintptr_t(alignof(TEvent2Info) - 1);
    char* record = reinterpret_cast<char*>(at);
    std::memcpy(record - sizeof(void*), &item, sizeof(void*));
    return new (record) TEvent2Info();
}

// Takes only records from NewEvent, since the allocator's own address is read from the bytes
// before the record. That address, not the aligned one, has to go back to Free.
void TEventQueue::FreeEvent(TEvent2Info* event) {
    if (!event) return;
    void* item;
    std::memcpy(&item, reinterpret_cast<char*>(event) - sizeof(void*), sizeof(void*));
    event->~TEvent2Info();
    fData.eventAllocator->Free(item, kEventItemBytes);
}

// Returns null on an empty queue. Before the item leaves the heap, a meeting's two corners or the
// collapsing element are reset to 0xFFFFFFFF, so that they no longer refer to it. Circles of other
// kinds have no such link to clear.
TCircle* PopCircle(TCircleQueue& queue) {
    ADT::TALTHeapItem* top = queue.Top();
    if (!top) return nullptr;
    TCircle* circle = const_cast<TCircle*>(static_cast<const TCircle*>(top->key));
    if (circle->kind == 1) {
        for (TFrontElement* e : {circle->first, circle->second})
            if (e && e->corner) e->corner->meeting = 0xFFFFFFFFu;
    } else if (circle->kind == 2 && circle->first) {
        circle->first->queued = 0xFFFFFFFFu;
    }
    queue.PopTop();
    return circle;
}

// A boundary's pending link is cleared for type 1 only, so that it does not keep pointing at an
// event the caller may free.
TEvent2Info* PopEvent(TEventQueue& queue) {
    ADT::TALTHeapItem* top = queue.Top();
    if (!top) return nullptr;
    TEvent2Info* event = const_cast<TEvent2Info*>(static_cast<const TEvent2Info*>(top->key));
    if (event->type == 1 && event->boundary) event->boundary->pending = nullptr;
    queue.PopTop();
    return event;
}

std::ostream& operator<<(std::ostream& out, const TCircle& circle) {
    switch (circle.kind) {
        case 1: out << "Meeting point, "; break;
        case 2: out << "End of fireplace"; break;
        case 3: out << "End of right fireplace boundary"; break;
        default: out << "Invalid mode"; break;
    }
    return out << ", radius " << circle.radius << " at (" << circle.centre.x << ", " << circle.centre.y << ")"
               << std::endl;
}

std::ostream& operator<<(std::ostream& out, const TActive2Boundary& boundary) {
    static const char* const kNames[] = {"Bisector: ", "LeftOfFront: ", "RightOfFront: ", "PlaceHolderConvex: ",
                                         "PlaceHolderReflex: "};
    // The names start at kind 1, and the range test keeps other kinds from reading outside the
    // table.
    out << (boundary.kind >= 1 && boundary.kind <= 5 ? kNames[boundary.kind - 1] : "??? ");
    out << static_cast<const void*>(boundary.group) << " ";
    if ((boundary.kind == 1 || boundary.kind == 3) && boundary.first && boundary.first->segment) {
        const RQV::TIntSegment& s = *boundary.first->segment;
        out << "Corner ";
        if (boundary.first->side == 1)
            out << "(" << s.EndX() << ", " << s.EndY() << ")";
        else
            out << static_cast<const ADT::TIntSegment&>(s);
    }
    return out << std::endl;
}

std::ostream& operator<<(std::ostream& out, const TEvent2Info&) { return out << "Event" << std::endl; }

// Forms 2 and 3 compute the crossing exactly and round once at the end, while the remaining case
// works in doubles throughout.
double SegmentX(const ADT::TIntSegment& s, const TSweepPosition& at) {
    if (at.form == 2) return ADT::XAtYInt(s, at.grid).ToDouble();
    if (at.form == 3) return ADT::XAtYExact(s, at.exact).ToDouble();
    return ADT::XAtY(s, at.position);
}

namespace {

// A Bisector's and a LeftOfFront's right-hand pair is their next
// boundary's; the others carry their own.
const TActive2Boundary* RightPair(const TActive2Boundary& b) {
    // A Bisector or LeftOfFront at the end of its chain gives null, which callers have to check.
    return b.kind == 1 || b.kind == 2 ? b.next : &b;
}

TFrontElement* RightFirst(const TActive2Boundary& b) {
    const TActive2Boundary* p = RightPair(b);
    return p ? p->first : nullptr;
}

ADT::TRatPoint ExactEnd(const ADT::TIntSegment& s) {
    return ADT::TRatPoint(ADT::TIntPoint{static_cast<int32_t>(s.EndX()), static_cast<int32_t>(s.EndY())});
}

// The joint of s's end with t's start, exactly: their meeting, else the
// shared point, else the joint projected onto the other line.
ADT::TRatPoint Joint(const ADT::TIntSegment& s, const ADT::TIntSegment& t, bool atEndOfS) {
    ADT::TRatPoint out;
    if (ADT::IntersectOriented(s, t, out)) return out;
    ADT::TIntPoint end{static_cast<int32_t>(s.EndX()), static_cast<int32_t>(s.EndY())};
    ADT::TIntPoint start = t.Start();
    if (end.x == start.x && end.y == start.y) return ADT::TRatPoint(end);
    // For lines without a meeting or a shared point, atEndOfS picks the joint: true projects the
    // end of s onto t, false projects the start of t onto s.
    if (atEndOfS) return ADT::PointAt(t, ADT::ProjectionParameter(t, end));
    return ADT::PointAt(s, ADT::ProjectionParameter(s, start));
}



// An element with side 1 stands for its segment's end point, so its x does not change with the
// sweep. A missing element counts as 0.
double ElementX(const TFrontElement* e, const TSweepPosition& at) {
    if (!e || !e->segment) return 0;
    if (e->side == 1) return double(e->segment->EndX());
    return SegmentX(*e->segment, at);
}

}  // namespace

// Borders and placeholders take the x of their front's segment at the sweep. A Bisector tries the
// breakpoint of its two fronts first and falls back on the points where their sites join. When
// elements or segments are missing, the sweep's own x is returned.
double BoundaryX(const TActive2Boundary& b, const TEngineData& data, const TSweepPosition& at) {
    if (b.kind != 1) {
        const TFrontElement* e = b.kind == 2 ? RightFirst(b) : b.first;
        return e && e->segment ? SegmentX(*e->segment, at) : at.position.x;
    }
    const TFrontElement* a = b.first;
    const TFrontElement* c = RightFirst(b);
    if (!a || !c || !a->segment || !c->segment) return at.position.x;
    // When an end point lies on the sweep's row, its x is taken directly, with a tested before c,
    // and no breakpoint is computed.
    if (at.form == 2) {
        for (const TFrontElement* e : {a, c})
            if (e->side == 1 && e->segment->EndY() == at.grid.y) return double(e->segment->EndX());
    }
    // A ray is passed on only when both fronts come from the same point and a has a corner.
    const RQV::TIntSegment* ray = SameSitePoint(a, c) && a->corner ? a->corner->ray : nullptr;
    double radius;
    TDoublePoint centre;
    if (SweepBreakpoint(*a, *c, ray, at.position.y, data.tolerance, -1, radius, centre)) return centre.x;
    // Without a breakpoint, a horizontal segment running left puts the boundary at the sweep
    // position itself.
    for (const TFrontElement* e : {a, c})
        if (e->side == 0 && e->segment->dy == 0 && e->segment->dx < 0) return at.position.x;
    // From here on pa is the point where a's site ends and pc the one where c's begins. Where
    // neighbouring segments do not share that end, their joint is used in its place.
    ADT::TRatPoint pa, pc;
    if (a->side == 1) {
        pa = ExactEnd(*a->segment);
    } else {
        TFrontElement* run = a->next ? RunEnd(a->next) : nullptr;
        if (!run || !run->segment || run->side == 1 ||
            (run->segment->x == a->segment->EndX() && run->segment->y == a->segment->EndY()))
            pa = ExactEnd(*a->segment);
        else
            pa = Joint(*a->segment, *run->segment, true);
    }
    const TActive2Boundary* pair = RightPair(b);
    const TFrontElement* other = pair ? pair->second : nullptr;
    if (c->side == 1) {
        pc = ExactEnd(*c->segment);
    } else if (!other || !other->segment || other->side == 1 ||
               (other->segment->EndX() == c->segment->x && other->segment->EndY() == c->segment->y)) {
        pc = ADT::TRatPoint(c->segment->Start());
    } else {
        pc = Joint(*other->segment, *c->segment, false);
    }
    // With pa at x 2 and pc at x 6 the boundary is put at 4. Form 1 stops there, as it has no
    // exact position to test against the points.
    double mean = (pa.XDouble() + pc.XDouble()) / 2;
    if (at.form == 1) return mean;
    GeoMapper::TPointRef sweep = PointRef(at.form, at.grid, at.exact);
    GeoMapper::TPointRef ra{nullptr, &pa}, rc{nullptr, &pc};
    // A sweep exactly at one of the points takes that point's x, so pa (2, 5) with the sweep at
    // (2, 5) gives 2 and not the mean. For an end-point front, being on the same row is enough.
    if (GeoMapper::CompareYX(ra, sweep) == 0) return pa.XDouble();
    if (GeoMapper::CompareYX(rc, sweep) == 0) return pc.XDouble();
    if (a->side == 1 && GeoMapper::CompareY(ra, sweep) == 0) return pa.XDouble();
    if (c->side == 1 && GeoMapper::CompareY(rc, sweep) == 0) return pc.XDouble();
    return mean;
}

// Both tests are strict: with a ending at y 3 and c starting at y 5, a sweep at 5 gives false and
// one at 5.5 gives true. Missing elements give false.
bool PastSites(const TActive2Boundary& b, const TSweepPosition& at) {
    const TFrontElement* a = b.first;
    const TFrontElement* c = RightFirst(b);
    if (!a || !c || !a->segment || !c->segment) return false;
    double y = at.position.y;
    if (!(y > double(a->segment->EndY()))) return false;
    return y > double(c->side == 1 ? c->segment->EndY() : c->segment->y);
}

namespace {

// Elements are compared by their whole segments even when they stand for an end point, and a
// missing one ties with everything.
int32_t ElementOrder(const TFrontElement* s, const TFrontElement* t, const TSweepPosition& at) {
    if (!s || !t || !s->segment || !t->segment) return 0;
    return SegmentOrder(*s->segment, *t->segment, at);
}

// -1 when b follows a along the group's chain, +1 when it precedes it.
int32_t ChainOrder(const TActive2Boundary& a, const TActive2Boundary& b) {
    if (&a == &b) return 0;
    // The chain is searched forward and then backward, at a cost that grows with the group's
    // length. Meeting a again ends the search in a chain that closes on itself, and a boundary
    // that is not found gives 0.
    for (const TActive2Boundary* p = a.next; p && p != &a; p = p->next)
        if (p == &b) return -1;
    for (const TActive2Boundary* p = a.previous; p && p != &a; p = p->previous)
        if (p == &b) return 1;
    return 0;
}

// Ranks a group's kinds from left to right: LeftOfFront, then Bisector, then the rest.
int32_t KindRank(int32_t kind) { return kind == 2 ? 0 : kind == 1 ? 1 : 2; }

// Compares c with the group's left and right border fronts. Both before c gives -1 and both after
// gives 1. Mixed results or a tie give 0, meaning that c lies inside or on a border and the single
// boundary has to decide. A PlaceHolderConvex is held against the right border only.
int32_t GroupAgainst(const TActive2Group& g, const TActive2Boundary& c, const TSweepPosition& at) {
    if (!g.first || !g.last) return 0;
    if (c.kind == 4) return ElementOrder(g.last->first, c.first, at);
    int32_t r1 = ElementOrder(RightFirst(*g.first), c.first, at);
    int32_t r2 = ElementOrder(g.last->first, c.first, at);
    if (r1 < 0 && r2 < 0) return -1;
    if (r1 > 0 && r2 > 0) return 1;
    return 0;
}

// Reached when the whole group could not be placed against c. The left border then goes before c
// and the right border after it. A Bisector is compared by x, and at equal x it comes after c.
int32_t InGroupAgainst(const TActive2Boundary& a, const TActive2Boundary& c, const TEngineData& data,
                       const TSweepPosition& at) {
    switch (a.kind) {
        case 1: {
            if (!c.first || !c.first->segment) return 0;
            return SegmentX(*c.first->segment, at) <= BoundaryX(a, data, at) ? 1 : -1;
        }
        case 2: return -1;
        case 3: return 1;
        default: return 0;
    }
}

int32_t SameGroup(const TActive2Boundary& a, const TActive2Boundary& b, const TEngineData& data,
                  const TSweepPosition& at) {
    if (a.kind == 1 && b.kind == 1) {
        const TActive2Group& g = *a.group;
        double xa = BoundaryX(a, data, at), xb = BoundaryX(b, data, at);
        double gl = g.first ? ElementX(RightFirst(*g.first), at) : xa;
        double gr = g.last ? ElementX(g.last->first, at) : xb;
        double t = data.tolerance;
        // Positions count only when the bisectors lie more than the tolerance inside the group's
        // borders and more than the tolerance apart. With borders 0 and 10, tolerance 0.01 and
        // bisectors at 3 and 6, the result is -1. Closer ones follow the chain, which rounding
        // cannot upset.
        if ((xa > gl + t && xb < gr - t) || (xb > gl + t && xa < gr - t)) {
            if (xb > xa + t) return -1;
            if (xa > xb + t) return 1;
        }
        return ChainOrder(a, b);
    }
    // Placeholders have no rank within a group and tie with its other boundaries.
    if (a.kind >= 4 || b.kind >= 4 || a.kind < 1 || b.kind < 1) return 0;
    return Less(KindRank(a.kind), KindRank(b.kind));
}

}  // namespace

// Two boundaries without a group compare by their fronts alone. Different groups compare by their
// right borders, so a group ending at x 5 goes before one ending at x 9, even when it lies inside
// it.
int32_t BoundaryOrder(const TActive2Boundary& a, const TActive2Boundary& b, const TEngineData& data,
                      const TSweepPosition& at) {
    if (!a.group && !b.group) return ElementOrder(a.first, b.first, at);
    if (a.group && b.group) {
        if (a.group != b.group) {
            const TActive2Boundary* la = a.group->last;
            const TActive2Boundary* lb = b.group->last;
            return la && lb ? ElementOrder(la->first, lb->first, at) : 0;
        }
        return SameGroup(a, b, data, at);
    }
    if (a.group) {
        if (int32_t r = GroupAgainst(*a.group, b, at)) return r;
        return InGroupAgainst(a, b, data, at);
    }
    // The helpers expect the grouped boundary first, so the arguments are swapped and the result
    // is negated.
    if (int32_t r = GroupAgainst(*b.group, a, at)) return -r;
    return -InGroupAgainst(b, a, data, at);
}

}  // namespace RQV

namespace RQV {

// Only the boundary allocator is tested, so the two must exist together or not at all. That is why
// a failure of either one releases both before the throw.
TActive2List::TActive2List(TEngineData& data) : data(data) {
    if (!data.boundaryAllocator) {
        data.boundaryAllocator.reset(new (std::nothrow) ADT::TFixedSizeAllocator(sizeof(TActive2Boundary), 256));
        data.groupAllocator.reset(new (std::nothrow) ADT::TFixedSizeAllocator(sizeof(TActive2Group), 256));
        if (!data.boundaryAllocator || !data.groupAllocator) {
            data.boundaryAllocator.reset();
            data.groupAllocator.reset();
            ADT_THROW_MEMORY();
        }
    }
    ++data.activeListUses;
}

// The last list takes the memory of boundaries and groups with it, so no pointer to them may be
// used afterwards.
TActive2List::~TActive2List() {
    if (--data.activeListUses == 0) {
        data.boundaryAllocator.reset();
        data.groupAllocator.reset();
    }
}

void TActive2List::PrintKey(std::ostream& out, const void* key) const {
    out << *static_cast<const TActive2Boundary*>(key);
}

// The result depends on the list's position, which has to be at the current sweep point before
// entries are compared.
int32_t TActive2List::Compare(const void* a, const void* b) const {
    return BoundaryOrder(*static_cast<const TActive2Boundary*>(a), *static_cast<const TActive2Boundary*>(b), data,
                         position);
}

TActive2Boundary* TActive2List::NewBoundary(int32_t kind) {
    void* memory = data.boundaryAllocator->Allocate(sizeof(TActive2Boundary));
    if (!memory) ADT_THROW_MEMORY();
    TActive2Boundary* b = new (memory) TActive2Boundary();
    b->kind = kind;
    // The count lives in the engine data and freeing does not lower it, so indices keep rising
    // across lists and give EventOrder a stable tie-break.
    b->index = data.boundaryCount++;
    return b;
}

// Only the memory is given back. The caller must first take the boundary out of its chain and the
// list, and clear links to it.
void TActive2List::FreeBoundary(TActive2Boundary* boundary) {
    if (boundary) data.boundaryAllocator->Free(boundary, sizeof(TActive2Boundary));
}

TActive2Group* TActive2List::NewGroup() {
    void* memory = data.groupAllocator->Allocate(sizeof(TActive2Group));
    if (!memory) ADT_THROW_MEMORY();
    return new (memory) TActive2Group();
}

void TActive2List::FreeGroup(TActive2Group* group) {
    if (group) data.groupAllocator->Free(group, sizeof(TActive2Group));
}

}  // namespace RQV
