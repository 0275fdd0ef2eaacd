#include "RQVSweepOrders.h"

#include <cstring>
#include <ostream>

#include "TException.h"

namespace RQV {

using ADT::TDoublePoint;

namespace {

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

uint32_t IndexOf(const TFrontElement* e) { return e ? e->index : 0xFFFFFFFFu; }
uint32_t IndexOf(const TActive2Boundary* b) { return b ? b->index : 0xFFFFFFFFu; }

GeoMapper::TPointRef RefOf(const TEvent2Info& e) {
    GeoMapper::TPointRef r;
    if (e.form == 2)
        r.integer = &e.grid;
    else
        r.exact = &e.exact;
    return r;
}

}  // namespace

int32_t CircleOrder(const TCircle& a, const TCircle& b) {
    if (int32_t r = Less(a.radius, b.radius)) return r;
    if (int32_t r = Less(a.kind, b.kind)) return r;
    if (int32_t r = Less(a.centre.x, b.centre.x)) return r;
    if (int32_t r = Less(a.centre.y, b.centre.y)) return r;
    if (int32_t r = ByIndexGreaterFirst(a.first, b.first)) return r;
    return ByIndexGreaterFirst(a.second, b.second);
}

int32_t EventOrder(const TEvent2Info& a, const TEvent2Info& b) {
    if (a.form == 1 || b.form == 1) {
        if (int32_t r = Less(a.position.y, b.position.y)) return r;
        if (int32_t r = Less(a.position.x, b.position.x)) return r;
    } else if (int32_t r = GeoMapper::CompareYX(RefOf(a), RefOf(b))) {
        return r;
    }
    if (int32_t r = Less(a.type, b.type)) return r;
    if (a.type == 4) {
        bool ea = a.first && a.first->next && a.first->next->side == 1;
        bool eb = b.first && b.first->next && b.first->next->side == 1;
        if (ea != eb) return ea ? -1 : 1;
        return Less(IndexOf(a.first), IndexOf(b.first));
    }
    if (a.type != 2) return Less(IndexOf(a.boundary), IndexOf(b.boundary));
    // The right-hand pair of an end event's boundary is its next boundary's.
    const TActive2Boundary* na = a.boundary ? a.boundary->next : nullptr;
    const TActive2Boundary* nb = b.boundary ? b.boundary->next : nullptr;
    bool ea = na && na->second && na->second->side == 1;
    bool eb = nb && nb->second && nb->second->side == 1;
    if (ea != eb) return ea ? 1 : -1;
    return Less(IndexOf(a.first), IndexOf(b.first));
}

int32_t SegmentOrder(const ADT::TIntSegment& s, const ADT::TIntSegment& t, const TSweepPosition& at) {
    int32_t r = 0;
    if (at.form == 1)
        r = ADT::CompareAtSweep(s, t, at.position, at.side);
    else if (at.form == 2)
        r = ADT::CompareAtSweep(s, t, at.grid, at.side);
    else
        r = ADT::CompareAtSweep(s, t, at.exact, at.side);
    if (r != 0) return r;
    if (s.dy != 0) {
        if (s.dy > 0 && t.dy < 0) return -1;
        if (s.dy < 0 && t.dy > 0) return 1;
        return 0;
    }
    if (!((s.dx > 0 && t.dx < 0) || (s.dx < 0 && t.dx > 0))) return 0;
    // P's x against s's end and start x, in P's own form.
    auto compareX = [&](int64_t x) -> int32_t {
        if (at.form == 1) return Less(at.position.x, double(x));
        GeoMapper::TPointRef p;
        if (at.form == 2)
            p.integer = &at.grid;
        else
            p.exact = &at.exact;
        return GeoMapper::CompareX(p, static_cast<int32_t>(x));
    };
    if (compareX(s.EndX()) == 0) return -1;
    if (compareX(s.x) == 0) return 1;
    return 0;
}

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

TEventQueue::TEventQueue(TEngineData& data, int32_t capacity) : ADT::TALTHeap(capacity), fData(data) {
    if (!fData.eventAllocator) {
        fData.eventAllocator.reset(new (std::nothrow) ADT::TFixedSizeAllocator(kEventItemBytes, 256));
        if (!fData.eventAllocator) ADT_THROW_MEMORY();
    }
    ++fData.eventQueueUses;
}

TEventQueue::~TEventQueue() {
    if (--fData.eventQueueUses == 0) fData.eventAllocator.reset();
}

int32_t TEventQueue::Compare(const void* a, const void* b) const {
    return EventOrder(*static_cast<const TEvent2Info*>(a), *static_cast<const TEvent2Info*>(b));
}

void TEventQueue::PrintKey(std::ostream& out, const void* key) const {
    out << *static_cast<const TEvent2Info*>(key);
}

TEvent2Info* TEventQueue::NewEvent() {
    char* item = static_cast<char*>(fData.eventAllocator->Allocate(kEventItemBytes));
    uintptr_t at = reinterpret_cast<uintptr_t>(item) + sizeof(void*);
    at = (at + alignof(TEvent2Info) - 1) & ~uintptr_t(alignof(TEvent2Info) - 1);
    char* record = reinterpret_cast<char*>(at);
    std::memcpy(record - sizeof(void*), &item, sizeof(void*));
    return new (record) TEvent2Info();
}

void TEventQueue::FreeEvent(TEvent2Info* event) {
    if (!event) return;
    void* item;
    std::memcpy(&item, reinterpret_cast<char*>(event) - sizeof(void*), sizeof(void*));
    event->~TEvent2Info();
    fData.eventAllocator->Free(item, kEventItemBytes);
}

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

}  // namespace RQV
