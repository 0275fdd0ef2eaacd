/*
 * Advances a closed, doubly linked front by taking circles from a queue, each standing for the
 * collapse of one element or the meeting of two. ProcessEvents hands a popped circle to
 * HandleCollapse or HandleMeeting, which withdraw the queued collapses around it, end or join
 * graph segments at the point, relink the elements and let Reschedule queue new collapses. A
 * handle is a circle's pool index and also finds its queue item in circleItems; elements and
 * corners keep handles so that an event can be taken back. Without a queue ProcessEvents returns
 * at once, so events have to be scheduled first.
 */
#include "RQVEvents.h"

#include <cmath>
#include <vector>

#include "RQVCircleConstructions.h"
#include "TException.h"

namespace RQV {

using ADT::TDoublePoint;
using ADT::TIntPoint;

namespace {

// RemoveElement and SkipElement null the links and the component, so an event that still points at
// an element gone from the front fails here.
bool Attached(const TFrontElement* e) { return e && e->next && e->previous && e->component; }

// A missing corner counts as kind 1, so code that finds kind 1 still has to test the pointer
// before using it.
int32_t KindOf(const TFrontCorner* k) { return k ? k->kind : 1; }

bool Parallel(const ADT::TIntSegment& x, const ADT::TIntSegment& y) {
    if (ADT::Turn(x, y) != 0) return false;
    // A zero turn also holds for opposite directions; the sign of the dot product tells them
    // apart. With components of -2^31 the two products add up to 2^63, one more than int64_t
    // holds.
    return (__int128)x.dx * y.dx + (__int128)x.dy * y.dy > 0;
}

// X in the counter-clockwise sweep from U to V.
bool In(const ADT::TIntSegment& x, const ADT::TIntSegment& u, const ADT::TIntSegment& v) { return InSweep(u, x, v); }

double Cosine(const ADT::TIntSegment& a, const ADT::TIntSegment& b) {
    double la = std::hypot(double(a.dx), double(a.dy)), lb = std::hypot(double(b.dx), double(b.dy));
    // Below every real cosine, so a ray of zero length loses any comparison with a proper one.
    if (!(la > 0) || !(lb > 0)) return -2;
    return (double(a.dx) * b.dx + double(a.dy) * b.dy) / (la * lb);
}

RQV::TIntSegment Direction(const TIntPoint& at, int64_t dx, int64_t dy) {
    ADT::TIntSegment s;
    s.x = at.x;
    s.y = at.y;
    // Tested before the casts, because the difference of two grid coordinates may need 33 bits:
    // 2000000000 - (-2000000000) is 4000000000 and throws.
    if (dx > INT32_MAX || dx < -INT32_MAX || dy > INT32_MAX || dy < -INT32_MAX) ADT_THROW_ACCESS();
    s.dx = static_cast<int32_t>(dx);
    s.dy = static_cast<int32_t>(dy);
    return RQV::TIntSegment(s);
}

// Combines two wedge results for one corner when the first was not 0. A new direction is
// remembered, Raise(2, 1) = 2, but a later death wins, Raise(2, 0) = 0.
int32_t Raise(int32_t first, int32_t second) { return first == 2 && second == 1 ? 2 : second; }

}  // namespace

TCircle* TEventRun::NewCircle() {
    TCircle* c = engine.spare;
    // ProcessEvents parks the circle it has just finished here; it is used again under its old
    // index before the pool grows.
    if (c) {
        engine.spare = nullptr;
    } else {
        uint32_t i = engine.circles.Push(TCircle());
        if (i == engine.circles.indexLimit) ADT_THROW_MEMORY();
        c = &engine.circles.At(i);
        c->index = i;
    }
    // The reset below would wipe the index, which is the circle's handle and its place in
    // circleItems.
    const uint32_t index = c->index;
    *c = TCircle();
    c->index = index;
    c->radius = -1.0;
    return c;
}

void TEventRun::Queue(TCircle* c) {
    if (!engine.circleQueue)
        engine.circleQueue.reset(new TCircleQueue(static_cast<int32_t>(engine.elements.NextIndex())));
    // Slots are addressed by circle index; new ones start as null, meaning that the circle has no
    // item in the queue.
    if (engine.circleItems.size() <= c->index) engine.circleItems.resize(size_t(c->index) + 1, nullptr);
    engine.circleItems[c->index] = engine.circleQueue->Insert(c, 0);
}

void TEventRun::ScheduleCollapse(TFrontElement& e, double radius, const TDoublePoint& point) {
    TCircle* c = NewCircle();
    FillCollapse(*c, &e, radius, point);
    Queue(c);
    // Overwrites any earlier handle, so an older collapse of e must be withdrawn first or it can
    // no longer be found through e.
    e.queued = c->index;
}

void TEventRun::ScheduleMeeting(TFrontElement& first, TFrontElement& second, double radius, const TDoublePoint& point) {
    TCircle* c = NewCircle();
    FillMeeting(*c, &first, &second, radius, point);
    Queue(c);
    // Both corners keep the handle, so the meeting can be cancelled from either side.
    if (first.corner) first.corner->meeting = c->index;
    if (second.corner) second.corner->meeting = c->index;
}

void TEventRun::Withdraw(TFrontElement* e) {
    if (!e || e->queued == kNoHandle) return;
    const uint32_t h = e->queued;
    e->queued = kNoHandle;
    // The slot is null once the circle has been popped, which keeps an item from being removed
    // from the queue twice.
    if (h < engine.circleItems.size() && engine.circleItems[h]) {
        engine.circleQueue->Remove(engine.circleItems[h]);
        engine.circleItems[h] = nullptr;
    }
}

void TEventRun::WithdrawMeeting(uint32_t h) {
    if (h == kNoHandle || h >= engine.circles.NextIndex()) return;
    TCircle& c = engine.circles.At(h);
    if (h < engine.circleItems.size() && engine.circleItems[h]) {
        engine.circleQueue->Remove(engine.circleItems[h]);
        engine.circleItems[h] = nullptr;
    }
    // A corner may have been given another meeting since, so only a handle equal to h is cleared.
    for (TFrontElement* e : {c.first, c.second})
        if (e && e->corner && e->corner->meeting == h) e->corner->meeting = kNoHandle;
}

void TEventRun::Reschedule(std::initializer_list<TFrontElement*> elements) {
    struct TFound {
        TFrontElement* e;
        double radius;
        TDoublePoint centre;
    };
    std::vector<TFound> found;
    for (TFrontElement* e : elements) {
        if (!Attached(e)) continue;
        Withdraw(e);
        double r;
        TDoublePoint c;
        if (ElementCollapse(*e, data, r, c)) found.push_back(TFound{e, r, c});
    }
    // An element may be listed twice, as when CancelMeeting leaves a ring of two and y is w. Both
    // entries are found, but the second sees the handle set by the first and is skipped.
    for (const TFound& f : found)
        if (f.e->queued == kNoHandle) ScheduleCollapse(*f.e, f.radius, f.centre);
}

void TEventRun::QueueInitialCollapses() {
    for (TFrontComponent* comp = engine.componentList; comp; comp = comp->next) {
        std::vector<TFrontElement*> cycle;
        // Ends the walk over a chain that never comes back to its first element.
        const uint32_t bound = engine.elements.NextIndex() + 1;
        for (TFrontElement* e = comp->first; e && cycle.size() <= bound;) {
            cycle.push_back(e);
            e = e->next;
            if (e == comp->first) break;
        }
        const size_t n = cycle.size();
        if (n < 3) continue;
        std::vector<double> radius(n);
        std::vector<TDoublePoint> centre(n);
        // An element without a collapse gets a radius just past the run's distance, so it is not
        // queued itself and does not hide a neighbour that is within the distance.
        for (size_t i = 0; i < n; ++i)
            if (!ElementCollapse(*cycle[i], data, radius[i], centre[i])) radius[i] = data.distance + 1;
        for (size_t i = 0; i < n; ++i) {
            const double r = radius[i];
            if (!(r <= data.distance)) continue;
            const bool low = i == 0 ? r <= radius[n - 1] : r <= radius[i - 1] && r <= radius[(i + 1) % n];
            // Equal neighbours are both queued: radii 9, 3, 3, 7 with a distance of 10 queue the
            // two middle elements. One passed over can still be queued by Reschedule when an event
            // beside it is handled.
            if (low) ScheduleCollapse(*cycle[i], r, centre[i]);
        }
    }
}

void TEventRun::ProcessEvents() {
    while (engine.circleQueue && engine.circleQueue->Count() > 0) {
        // Every event withdraws what it changes; one that cycles anyway
        // ends the run.
        if (++handled > kEventsPerElement * (engine.elements.NextIndex() + 16)) ADT_THROW_ACCESS();
        TCircle* c = PopCircle(*engine.circleQueue);
        // The item has left the queue, so a later Withdraw with this handle must find nothing to
        // remove.
        if (c->index < engine.circleItems.size()) engine.circleItems[c->index] = nullptr;
        if (data.tracer) {
            data.tracer->Step();
            data.tracer->MarkCircle(c->centre, c->radius);
        }
        // The handlers work from a copy, so changes they make to circles in the pool do not reach
        // their own point and radius.
        const TCircle event = *c;
        if (event.kind == 1 && Attached(event.first) && Attached(event.second))
            HandleMeeting(*event.first, *event.second, event.centre, event.radius);
        else if (event.kind == 2 && Attached(event.first))
            HandleCollapse(*event.first, event.centre, event.radius);
        // Parked only after the handler returns, so the circles it schedules cannot take over the
        // record of the event in progress.
        engine.spare = c;
    }
}

// Unlinks the component from the list only; its elements keep their component pointer, so callers
// move or clear them themselves.
void TEventRun::RemoveComponent(TFrontComponent& c) {
    if (c.previous) c.previous->next = c.next;
    if (c.next) c.next->previous = c.previous;
    if (engine.componentList == &c) engine.componentList = c.next;
    c.previous = c.next = nullptr;
}

void TEventRun::RemoveElement(TFrontElement& e) {
    Withdraw(&e);
    TFrontComponent* c = e.component;
    // The last element of a ring takes its component with it. Removing a ring's elements one after
    // another therefore ends by unlinking the component.
    if (!e.next || e.next == &e) {
        if (c) {
            c->first = nullptr;
            RemoveComponent(*c);
        }
    } else {
        TFrontElement* before = e.previous;
        TFrontElement* after = e.next;
        before->next = after;
        after->previous = before;
        // These described the joint from the predecessor to e, which is gone. Callers that keep a
        // corner or graph segment there must assign it after the removal.
        before->corner = nullptr;
        before->graphSegment = nullptr;
        before->graphSide = 1;
        if (c && c->first == &e) c->first = after;
    }
    e.next = e.previous = nullptr;
    e.component = nullptr;
}

// Drops e in favour of its successor f. Unlike RemoveElement it leaves the predecessor's corner
// and graph segment alone, so that joint now leads to f; what e held for its own joint is lost.
TFrontElement* TEventRun::SkipElement(TFrontElement& e, TFrontElement& f) {
    Withdraw(&e);
    TFrontElement* before = e.previous;
    if (before) before->next = &f;
    f.previous = before;
    if (e.component && e.component->first == &e) e.component->first = &f;
    e.corner = nullptr;
    e.graphSegment = nullptr;
    e.next = e.previous = nullptr;
    e.component = nullptr;
    return &f;
}

// Labels the chain along next with both ends included; the bound ends the walk if `to` is never
// reached.
void TEventRun::Relabel(TFrontElement& from, TFrontElement& to, TFrontComponent* component) {
    const uint32_t bound = engine.elements.NextIndex() + 1;
    TFrontElement* e = &from;
    for (uint32_t k = 0; e && k <= bound; ++k) {
        e->component = component;
        if (e == &to) break;
        e = e->next;
    }
}

TFrontComponent* TEventRun::SplitComponent(TFrontElement& first, TFrontElement& last) {
    TFrontComponent* c = engine.NewComponent();
    // The box is copied from the old component, not computed anew for the part split off. The ring
    // is not closed here either: HandleMeeting links last back to first.
    if (first.component) c->box = first.component->box;
    c->first = &first;
    Relabel(first, last, c);
    c->next = engine.componentList;
    if (engine.componentList) engine.componentList->previous = c;
    engine.componentList = c;
    return c;
}

// The joints q-s and p-n touch, and q and p exchange successors. A ring q s x p n y becomes the
// two rings q n y and p s x; if q and p were in separate rings, the same exchange makes them one.
void TEventRun::HandleMeeting(TFrontElement& q, TFrontElement& p, const TDoublePoint& point, double radius) {
    TFrontElement& s = *q.next;
    TFrontElement& n = *p.next;
    for (TFrontElement* e : {&q, &s, &p, &n}) Withdraw(e);
    const TAreaOwnerMaxDistance record{radius, 0};
    if (&s == p.previous) {
        // The ring is just q, s, p, n, so both halves would have two elements and the whole
        // component ends here. The graph segments of s and n are ended at the point and their
        // areas joined, 1 - side being the other side of a segment.
        if (&n == q.previous) {
            if (s.graphSegment && n.graphSegment) {
                TIntPoint* cache = nullptr;
                TGraphSegment* gs = s.graphSegment;
                uint8_t ss = s.graphSide;
                EndGraphSegment(result, gs, ss, s, *s.next, point, cache);
                TGraphSegment* gn = n.graphSegment;
                uint8_t sn = n.graphSide;
                EndGraphSegment(result, gn, sn, n, *n.next, point, cache);
                if (s.owner != 0) JoinAreas(result, *gs, ss, *gn, 1 - sn, s.owner, &record);
                if (n.owner != 0) JoinAreas(result, *gn, sn, *gs, 1 - ss, n.owner, &record);
            }
            for (TFrontElement* e : {&s, &p, &n, &q}) RemoveElement(*e);
            return;
        }
        TGraphSegment* g = s.graphSegment;
        const uint8_t side = s.graphSide;
        RemoveElement(s);
        RemoveElement(p);
        // The half with s and p has vanished. Both removals clear q's corner and graph segment, so
        // the new corner and the segment taken over from s can only be set now.
        q.corner = engine.CornerAt(q, n, point);
        if (g) {
            q.graphSegment = g;
            q.graphSide = side;
        }
        Reschedule({&q, &n});
        return;
    }
    // The mirror case: n and q vanish, and p goes on with the segment of n.
    if (&n == q.previous) {
        TGraphSegment* g = n.graphSegment;
        const uint8_t side = n.graphSide;
        RemoveElement(n);
        RemoveElement(q);
        p.corner = engine.CornerAt(p, s, point);
        if (g) {
            p.graphSegment = g;
            p.graphSide = side;
        }
        Reschedule({&p, &s});
        return;
    }
    if (q.component == p.component) {
        TFrontComponent* old = q.component;
        SplitComponent(s, p);
        // The old first element may lie in the part s to p that was split off, while q surely
        // stays.
        if (old) old->first = &q;
    } else {
        TFrontComponent* other = p.component;
        // Two rings become one: all of p's ring, from n round to p, moves to q's component, and
        // the emptied one is unlinked.
        Relabel(n, p, q.component);
        if (other) {
            other->first = nullptr;
            RemoveComponent(*other);
        }
    }
    q.next = &n;
    n.previous = &q;
    p.next = &s;
    s.previous = &p;
    q.corner = engine.CornerAt(q, n, point);
    p.corner = engine.CornerAt(p, s, point);
    // Different owners are separated in every mode. One shared owner other than 0 is not separated
    // in mode 0, is in mode 1 unless SameSitePoint holds, and is in the other modes.
    const bool separate = s.owner != n.owner ||
                          (s.owner != 0 && data.mode != 0 && (data.mode != 1 || !SameSitePoint(&s, &n)));
    if (separate) {
        TGraphSegment* g = data.NewGraphSegment();
        if (!g) ADT_THROW_MEMORY();
        // Both joints draw the same segment from opposite sides, q on side 0 and p on side 1.
        q.graphSegment = g;
        q.graphSide = 0;
        p.graphSegment = g;
        p.graphSide = 1;
        if (q.owner != 0) AddArea(result, *g, 0, q.owner);
        if (p.owner != 0) AddArea(result, *g, 1, p.owner);
    }
    Reschedule({&q, &n});
    Reschedule({&p, &s});
}

// Cuts the corner's wedge, the counter-clockwise sweep from thirdRay to secondRay, down to its
// overlap with the sweep from forward to back. With a wedge from 0 to 90 degrees, forward at 30
// and back at 120, it becomes 30 to 90. A direction at 45 then stays and gives 1; one at 10 has to
// move to 30, giving 2, or 0 if that is too far.
int32_t TEventRun::Narrow(TFrontCorner& k, const RQV::TIntSegment& back, const RQV::TIntSegment& forward,
                          const TIntPoint& at, bool shareRays) {
    (void)at;
    if (!k.ray || !k.secondRay || !k.thirdRay) return 1;
    const RQV::TIntSegment& B = *k.secondRay;
    const RQV::TIntSegment& F = *k.thirdRay;
    // The last alternative covers two wedges that have both shrunk to the same single ray.
    const bool alive = (!In(forward, B, back) && !Parallel(back, forward)) || (!In(F, back, B) && !Parallel(B, F)) ||
                       (Parallel(back, forward) && Parallel(B, F) && Parallel(B, back));
    if (!alive) return 0;
    const bool takeBack = In(back, F, B) || Parallel(back, F);
    const bool takeForward = In(forward, F, B) || Parallel(forward, B);
    // Both new bounds lie in the old wedge but in the wrong order, so the overlap would be two
    // pieces. With a wedge from 0 to 90, back at 20 and forward at 60 leave 0 to 20 and 60 to 90,
    // and the corner dies.
    if (takeBack && takeForward && (In(back, F, forward) || In(forward, back, B))) return 0;
    auto keep = [&](const RQV::TIntSegment& ray) {
        // A shared ray is kept by address, so it must live as long as the corner; HandleCollapse
        // passes rays already held by the other corner. WedgeUpdate passes temporaries and needs
        // the stored copy.
        return shareRays ? const_cast<RQV::TIntSegment*>(&ray) : engine.StoreRay(ray);
    };
    if (takeBack) k.secondRay = keep(back);
    if (takeForward) k.thirdRay = keep(forward);
    const RQV::TIntSegment& nb = *k.secondRay;
    const RQV::TIntSegment& nf = *k.thirdRay;
    const RQV::TIntSegment& D = *k.ray;
    if (In(D, nf, nb) || Parallel(D, nf) || Parallel(D, nb)) return 1;
    // The larger cosine means the smaller angle, so this is the bound nearer to the direction D.
    const RQV::TIntSegment& bound = Cosine(D, nb) > Cosine(D, nf) ? nb : nf;
    RQV::TIntSegment right = RightFactorRay(D, data.secondWedgeFactor);
    RQV::TIntSegment left = LeftFactorRay(D, data.secondWedgeFactor);
    // D may only turn within the sweep that secondWedgeFactor allows around it; a bound beyond
    // that ends the corner.
    if (!In(bound, right, left)) return 0;
    k.ray = engine.StoreRay(bound);
    return 2;
}

int32_t TEventRun::WedgeUpdate(TFrontCorner& k, const TFrontElement& neighbour, const TIntPoint& at) {
    if (k.kind == 1) {
        if (!k.ray) k.position = TDoublePoint{double(at.x), double(at.y)};
        return 1;
    }
    if (k.kind != 2 || !neighbour.segment) return 1;
    RQV::TIntSegment reference;
    if (neighbour.side == 0) {
        reference = *neighbour.segment;
    } else {
        const TIntPoint e = EndOf(*neighbour.segment);
        // At the end point itself there is no direction to build, so the corner lives unchanged.
        if (e.x == at.x && e.y == at.y) return 1;
        // The vector from the end point to `at`, turned a quarter clockwise: end (0, 0) and at (0,
        // 5) give (5, 0).
        reference = Direction(at, int64_t(at.y) - e.y, int64_t(e.x) - at.x);
    }
    const double f = data.wedgeFactor;
    return Narrow(k, BackwardFactorRay(reference, at, f), ForwardFactorRay(reference, at, f), at, false);
}

// Cancels the meeting held by a corner and takes the other element v out of the front. a and b are
// the caller's neighbours of e and are passed by reference, since v may be one of them.
void TEventRun::CancelMeeting(TFrontCorner& corner, TFrontElement& holder, TFrontElement& e, TFrontElement*& a,
                              TFrontElement*& b) {
    const uint32_t h = corner.meeting;
    if (h == kNoHandle || h >= engine.circles.NextIndex()) return;
    TCircle& c = engine.circles.At(h);
    TFrontElement* v = c.first == &holder ? c.second : c.first;
    if (!Attached(v)) {
        WithdrawMeeting(h);
        return;
    }
    // Read before SkipElement, which clears the links of v.
    TFrontElement* w = v->previous;
    TFrontElement* x = v->next;
    TFrontElement* y = x->next;
    for (TFrontElement* z : {w, v, x, y}) Withdraw(z);
    WithdrawMeeting(h);
    SkipElement(*v, *x);
    // Here v was e's successor, so b moves on to x. e is not rescheduled, as its own collapse is
    // being handled.
    if (&e == w) {
        b = x;
        Reschedule({x, y});
    } else if (&e == y) {
        a = x;
        Reschedule({w, x});
    } else {
        Reschedule({w, x, y});
    }
}

// Removes e from between a and b. First vA and vB settle whether the corners A (a to e) and B (e
// to b) live on, then the graph is updated at the point, and last the front is relinked by how
// many corners live: both, one or none.
void TEventRun::HandleCollapse(TFrontElement& e, const TDoublePoint& point, double radius) {
    TFrontElement* a = e.previous;
    TFrontElement* b = e.next;
    if (!a || !b || a == &e) return;
    TFrontCorner* A = a->corner;
    TFrontCorner* B = e.corner;
    const int32_t kA = KindOf(A), kB = KindOf(B);
    const bool same = a->segment == b->segment && a->side == b->side;
    const bool triangle = b->next == a;
    const TIntPoint at{ADT::RoundToGridEven(point.x), ADT::RoundToGridEven(point.y)};
    int32_t vA = 0, vB = 0;
    if (!triangle) {
        if (same) {
            if (kA == 2 && kB == 2) {
                RQV::TIntSegment t;
                const TIntPoint end = EndOf(*a->segment);
                if (a->side == 1 && !(end.x == at.x && end.y == at.y))
                    t = Direction(at, int64_t(at.x) - end.x, int64_t(at.y) - end.y);
                else
                    t = NormalRay(*a->segment, at);
                // At most one corner goes on when a and b are the same site. The turn from t to
                // A's ray picks which, and it must also fit the other corner's wedge.
                if (!A->ray || ADT::Turn(t, *A->ray) <= 0) {
                    vB = B->ray && ADT::Turn(*B->ray, t) > 0 && A->secondRay && A->thirdRay
                             ? Narrow(*B, *A->secondRay, *A->thirdRay, at, true)
                             : 0;
                } else {
                    vA = B->secondRay && B->thirdRay ? Narrow(*A, *B->secondRay, *B->thirdRay, at, true) : 0;
                }
            } else {
                vA = kA != 1;
                vB = kB != 1;
            }
        } else if (kA == 1 && kB == 1) {
        } else if (kA == 3) {
            // A corner of kind 3 gives way to the other one. Cancelling its meeting can also
            // replace a or b.
            vB = 1;
            CancelMeeting(*A, *a, e, a, b);
        } else if (kB == 3) {
            vA = 1;
            CancelMeeting(*B, e, e, a, b);
        } else {
            if (kA == 1) {
                vA = 1;
                if (A && !A->ray) A->position = point;
            }
            if (kB == 1) {
                vB = 1;
                if (B && !B->ray) B->position = point;
            }
            if (kA == 2) {
                const int32_t w1 = WedgeUpdate(*A, e, at);
                // A corner that dies against e is not tested against b; otherwise the second test
                // works on the rays the first has already narrowed.
                vA = w1 ? Raise(w1, WedgeUpdate(*A, *b, at)) : 0;
            }
            if (kB == 2) {
                const int32_t w1 = WedgeUpdate(*B, e, at);
                vB = w1 ? Raise(w1, WedgeUpdate(*B, *a, at)) : 0;
            }
            // A kind 1 corner does not outlive its dead kind 2 partner; with both at 0, a new
            // corner is made at the point.
            if (kA == 2 && vA == 0 && kB == 1) vB = 0;
            if (kB == 2 && vB == 0 && kA == 1) vA = 0;
        }
    } else {
        // Copies take the replacements, so a and b still name the original elements and the test
        // below notices if one has left the front.
        TFrontElement* la = a;
        TFrontElement* lb = b;
        if (KindOf(b->corner) == 3)
            CancelMeeting(*b->corner, *b, e, la, lb);
        else if (kA == 3)
            CancelMeeting(*A, *a, e, la, lb);
        else if (kB == 3)
            CancelMeeting(*B, e, e, la, lb);
    }
    if (!Attached(a) || !Attached(b)) return;
    for (TFrontElement* z : {&e, a, b}) Withdraw(z);

    const TAreaOwnerMaxDistance record{radius, 0};
    TIntPoint* cache = nullptr;
    TGraphSegment* r = nullptr;
    int32_t rA = 1, rB = 0;  // the sides of r that carry a's and b's owners
    uint8_t rSide = 1;       // the side a joint drawing r draws
    bool continued = false;
    if (triangle) {
        if (b->graphSegment) {
            TGraphSegment* g = b->graphSegment;
            uint8_t side = b->graphSide;
            EndGraphSegment(result, g, side, *b, *a, point, cache);
            r = g;
            rB = side;
            rA = 1 - side;
        }
        for (TFrontElement* z : {a, &e, b}) RecordOwnerDistance(result, z->owner, record);
    } else if (SplitTest(data, *a, *b, !a->graphSegment && !e.graphSegment)) {
        // Only a result of 1, an unchanged corner, lets its segment run on through the point. A
        // result of 2 has a new direction and starts a new segment.
        if (vA == 1 && a->graphSegment && !e.graphSegment) {
            r = a->graphSegment;
            rSide = a->graphSide;
            continued = true;
        } else if (vB == 1 && e.graphSegment && !a->graphSegment) {
            r = e.graphSegment;
            rSide = e.graphSide;
            continued = true;
        } else {
            r = data.NewGraphSegment();
            if (!r) ADT_THROW_MEMORY();
            SetEndPoint(data, *r, 0, point, cache);
            if (a->owner != 0) AddArea(result, *r, 1, a->owner);
            if (b->owner != 0) AddArea(result, *r, 0, b->owner);
        }
    }
    if (!continued) {
        TGraphSegment* ag = a->graphSegment;
        uint8_t as = a->graphSide;
        if (ag) EndGraphSegment(result, ag, as, *a, e, point, cache);
        TGraphSegment* eg = e.graphSegment;
        uint8_t es = e.graphSide;
        if (eg) EndGraphSegment(result, eg, es, e, *b, point, cache);
        a->graphSegment = ag;
        a->graphSide = as;
        e.graphSegment = eg;
        e.graphSide = es;
        // Up to three segments meet at the point, and each owner's area passes between two of
        // them: a between ag and r, b between r and eg, e between eg and ag. Where one segment is
        // missing, the lines with a negated test join the other two for the owner whose area now
        // spans the gap.
        if (r && ag && a->owner) JoinAreas(result, *ag, as, *r, rA, a->owner, &record);
        if (r && ag && !eg && e.owner) JoinAreas(result, *r, rB, *ag, 1 - as, e.owner, &record);
        if (r && eg && b->owner) JoinAreas(result, *r, rB, *eg, 1 - es, b->owner, &record);
        if (r && eg && !ag && a->owner) JoinAreas(result, *eg, es, *r, rA, a->owner, &record);
        if (eg && ag && e.owner) JoinAreas(result, *eg, es, *ag, 1 - as, e.owner, &record);
        if (!r && ag && eg && b->owner) JoinAreas(result, *ag, as, *eg, 1 - es, b->owner, &record);
    }

    if (triangle) {
        for (TFrontElement* z : {a, &e, b}) RemoveElement(*z);
        return;
    }
    auto retarget = [&](TFrontCorner* k, const TFrontElement* from, TFrontElement* to) {
        // A meeting's circle names its elements, so when its corner passes to another element the
        // circle has to follow.
        if (k && k->kind == 3 && k->meeting != kNoHandle && k->meeting < engine.circles.NextIndex())
            RetargetMeeting(engine.circles.At(k->meeting), from, to);
    };
    // Both corners live and change places, so e stays in the ring as a new element between a and b
    // instead of being removed.
    if (vA && vB) {
        a->corner = B;
        e.corner = A;
        retarget(A, a, &e);
        retarget(B, &e, a);
        bool siteOfA;
        if (kA == 1)
            siteOfA = true;
        else if (kB == 1)
            siteOfA = false;
        else
            siteOfA = (e.graphSegment && !a->graphSegment) ||
                      ((e.graphSegment != nullptr) == (a->graphSegment != nullptr) && kB == 2);
        const uint32_t ownerA = a->owner, ownerB = b->owner;
        if (siteOfA) {
            CopySite(e, *a);
            // e takes the site of one neighbour and the owner of the other. As a copy of a's site
            // with b's owner, the owners differ at the joint a-e, which therefore carries r, while
            // the joint e-b needs none.
            e.owner = ownerB;
            a->graphSegment = r;
            a->graphSide = rSide;
            e.graphSegment = nullptr;
            e.graphSide = 1;
        } else {
            CopySite(e, *b);
            e.owner = ownerA;
            e.graphSegment = r;
            e.graphSide = rSide;
            a->graphSegment = nullptr;
            a->graphSide = 1;
        }
        if (e.side == 1)
            Reschedule({a, &e, b});
        else
            Reschedule({a, b});
        return;
    }
    if (vA || vB) {
        TFrontCorner* living = vA ? A : B;
        RemoveElement(e);
        // Set after the removal of e, which clears a's corner and segment. B was held by e and
        // needs its meeting retargeted; A was a's already.
        a->corner = living;
        if (!vA) retarget(B, &e, a);
        a->graphSegment = r;
        a->graphSide = rSide;
        Reschedule({a, b});
        return;
    }
    RemoveElement(e);
    // No corner lives. Two different sites, or a segment to draw, need a new corner between a and
    // b; otherwise they are one site, and b alone carries on.
    if (!same || r) {
        a->corner = engine.CornerAt(*a, *b, point);
        a->graphSegment = r;
        a->graphSide = rSide;
        Reschedule({a, b});
    } else {
        SkipElement(*a, *b);
        Reschedule({b});
    }
}

}  // namespace RQV
