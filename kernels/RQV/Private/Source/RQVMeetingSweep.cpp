/*
 * Sweeps upward in y over the engine's front components to find where two separate parts of the
 * front come into contact, and schedules a meeting there. Run seeds the queue with local minima;
 * the event handlers then edit an ordered list of boundaries between front elements and queue
 * further events until none is left. When a region collapses or a front piece closes, the elements
 * beside it go to MeetingTest, which computes the contact and, through Contact, splits both front
 * elements and schedules the meeting. Each handler must set list.position before it compares or
 * checks boundaries, and dropped boundary records outlive the sweep's events because these may
 * still name them.
 */
#include "RQVMeetingSweep.h"

#include <cmath>
#include <vector>

#include "RQVCircleConstructions.h"
#include "TException.h"

namespace RQV {

using ADT::TDoublePoint;
using ADT::TIntPoint;
using ADT::TRational;
using ADT::TRatPoint;

namespace {

// Horizontal segments are split by dx so that each non-zero segment has one sense: (-5, 0) is
// downward and (5, 0) is up. A zero vector counts as up.
bool Downward(const ADT::TIntSegment& s) { return s.dy < 0 || (s.dy == 0 && s.dx < 0); }
bool Up(const ADT::TIntSegment& s) { return !Downward(s); }

// Steps over all pieces of e's run, so the result is the last piece of the preceding run, or null
// when there is none.
TFrontElement* Before(TFrontElement* e) {
    TFrontElement* s = RunStart(e);
    return s ? s->previous : nullptr;
}
TFrontElement* After(TFrontElement* e) {
    TFrontElement* s = RunEnd(e);
    return s ? s->next : nullptr;
}

// Where the joint of s's end and t's start began: their shared point, the
// meeting of their lines, else s's end projected onto t's line.
void JointPoint(const ADT::TIntSegment& s, const ADT::TIntSegment* t, TEvent2Info& ev) {
    // The shared point stays an exact grid point (form 2). A missing t, or one of zero length,
    // also falls back to s's end, as it gives no line to intersect.
    const TIntPoint end = EndOf(s);
    if (!t || (t->x == end.x && t->y == end.y) || (t->dx == 0 && t->dy == 0)) {
        ev.form = 2;
        ev.grid = end;
        ev.position = TDoublePoint{double(end.x), double(end.y)};
        return;
    }
    // The joint can lie beyond both ends: s from (0, 0) by (4, -4) and a vertical t at x = 6
    // starting at (6, -4) meet at (6, -6), so the event comes lower than either end. It is kept as
    // an exact rational point (form 3), with the doubles derived from it.
    TRational p;
    if (ADT::LineParameter(s, *t, p) == 1)
        ev.exact = ADT::PointAt(s, p);
    else
        ev.exact = ADT::PointAt(*t, ADT::ProjectionParameter(*t, end));
    ev.form = 3;
    ev.position = TDoublePoint{ev.exact.XDouble(), ev.exact.YDouble()};
}

// A corner sits at the end of its element, so this is the ray that closes e; the ray that opens e
// belongs to e->previous.
const RQV::TIntSegment* RayOf(const TFrontElement* e) { return e && e->corner ? e->corner->ray : nullptr; }

// A front piece is a group: a left end (kind 2), inner boundaries (kind 1) and a right end (kind
// 3), linked by previous and next and kept in the same order in the tree. A boundary's first is
// the element whose region ends at it, its second the element before that one on the front, and
// its corner the joint where first ends. A left end has no elements of its own.
class TSweep {
public:
    TSweep(TEventRun& run)
        : run(run),
          engine(run.engine),
          data(run.data),
          queue(data, static_cast<int32_t>(engine.elements.NextIndex())),
          list(data) {}

    ~TSweep() {
        while (TEvent2Info* ev = PopEvent(queue)) queue.FreeEvent(ev);
        // Boundaries still in the tree join those already dropped. Drop clears node when it
        // records a boundary, so no record is in both sets and each is freed once.
        for (TAVLNode* n = list.First(); n != list.Nil(); n = n->next) boundaries.push_back((TActive2Boundary*)n->key);
        for (TActive2Boundary* b : boundaries) list.FreeBoundary(b);
        for (TActive2Group* g : groups) list.FreeGroup(g);
    }

    void Run();

private:
    using TAVLNode = ADT::TAVLNode;

    TEventRun& run;
    TWavefrontEngine& engine;
    TEngineData& data;
    TEventQueue queue;
    TActive2List list;
    std::vector<TActive2Boundary*> boundaries;  // freed at the end only
    std::vector<TActive2Group*> groups;

    // Only fills the record; the caller links previous and next and puts it into the tree with
    // InsertAfter, which sets node.
    TActive2Boundary* New(int32_t kind, TActive2Group* g, TFrontElement* first, TFrontElement* second,
                          TFrontCorner* corner) {
        TActive2Boundary* b = list.NewBoundary(kind);
        b->group = g;
        b->first = first;
        b->second = second;
        b->corner = corner;
        return b;
    }
    TActive2Group* NewGroup() {
        TActive2Group* g = list.NewGroup();
        groups.push_back(g);
        return g;
    }
    // Out of the list; the record is kept until the end of the sweep, so
    // queued events that name it stay valid.
    void Drop(TActive2Boundary* b) {
        // A null node marks a boundary that has left the list. Handlers test it to ignore events
        // that name such a boundary, and a second Drop does nothing.
        if (!b || !b->node) return;
        WithdrawPending(b);
        list.Remove(static_cast<TAVLNode*>(b->node));
        b->node = nullptr;
        boundaries.push_back(b);
    }
    // The event pointer is read before the queue node is removed, because the node holds it.
    // Afterwards the event record is gone, so a caller that still needs its values must copy them
    // first, as End does.
    void WithdrawPending(TActive2Boundary* b) {
        if (!b || !b->pending) return;
        TEvent2Info* ev = const_cast<TEvent2Info*>(static_cast<const TEvent2Info*>(b->pending->key));
        queue.Remove(b->pending);
        b->pending = nullptr;
        queue.FreeEvent(ev);
    }
    void InsertAfter(TAVLNode* at, TActive2Boundary* b) { b->node = list.InsertAfter(at, b, 0); }
    TAVLNode* NodeOf(TActive2Boundary* b) { return b ? static_cast<TAVLNode*>(b->node) : nullptr; }

    // A left end closes no region, so it answers with the region to its right, which is its
    // successor's first.
    TFrontElement* ElementOf(const TActive2Boundary* b) {
        if (!b) return nullptr;
        if (b->kind == 2) return b->next ? b->next->first : nullptr;
        return b->first;
    }

    // Side is +1 when a handler opens or extends a front at the event point and -1 when it works
    // on what ends there.
    void SetPosition(const TEvent2Info& ev, int32_t side) {
        list.position.form = ev.form;
        list.position.position = ev.position;
        list.position.grid = ev.grid;
        list.position.exact = ev.exact;
        list.position.side = side;
    }

    void CircleCheck(TActive2Boundary* b);
    void FrontEndCheck(TActive2Boundary* b);
    void Start(TEvent2Info& ev);
    void Circle(TEvent2Info& ev);
    void Vanish(TActive2Boundary* v, const TDoublePoint& centre);
    void End(TEvent2Info& ev);
    void Vertex(TEvent2Info& ev);
    void QueueEnd(TActive2Boundary* b, const TEvent2Info& like);
    // Left ends carry null elements and are skipped. The two boundaries stand for the regions that
    // end at them, so for neighbours this tests two adjacent regions.
    void Test(TActive2Boundary* a, TActive2Boundary* b) {
        if (!a || !b || a->kind == 2 || b->kind == 2) return;
        MeetingTest(run, a->first, a->second, b->first, b->second);
    }
};

// Looks for the circle at which the region between b's predecessor and b shrinks to nothing, and
// queues it as b's pending event. The three elements are those of the regions before, at and
// after; the four corners are the joints that bound them.
void TSweep::CircleCheck(TActive2Boundary* b) {
    if (!b || !b->node || b->kind == 3 || b->kind == 2) return;
    TActive2Boundary* pr = b->previous;
    TActive2Boundary* sc = b->next;
    // With a left end as predecessor there is no region further left, so three neighbouring
    // elements do not exist.
    if (!pr || !sc || pr->kind == 2) return;
    TActive2Boundary* prpr = pr->previous;
    TFrontElement* a = ElementOf(pr);
    TFrontElement* e = ElementOf(b);
    TFrontElement* c = ElementOf(sc);
    if (!a || !e || !c) return;
    TFrontCorner* k0 = prpr ? prpr->corner : nullptr;
    double r;
    TDoublePoint centre;
    if (!CollapseCircle(*a, *e, *c, k0, pr->corner, b->corner, sc->corner, data.tolerance, -1, r, centre)) return;
    // The event lies at the circle's top, when the sweep has passed the whole circle. The front
    // faces left of its segments, so a leftward horizontal one lies above the circle and touches
    // it at its top; its integer y then replaces the rounded sum.
    double top = centre.y + r;
    for (TFrontElement* x : {a, e, c})
        if (x->side == 0 && x->segment->dy == 0 && x->segment->dx < 0) top = x->segment->y;
    // A circle already below the sweep by more than the tolerance is queued only if ZoneTest
    // accepts its centre.
    if (top < list.position.position.y - data.tolerance &&
        !ZoneTest(*a, *e, *c, k0, pr->corner, b->corner, sc->corner, 0, centre))
        return;
    // A boundary has at most one pending circle, so the new one replaces the old. The early
    // returns above leave an old event in place; Vanish and Start therefore withdraw events before
    // they change the neighbours.
    WithdrawPending(b);
    TEvent2Info* ev = queue.NewEvent();
    ev->type = 1;
    ev->boundary = b;
    ev->form = 1;
    ev->position = TDoublePoint{centre.x, top};
    ev->centre = centre;
    b->pending = queue.Insert(ev, 0);
}

// Queues the event at which an end of a front piece must move on to the next element. A right end
// follows the front forwards, a left end follows it backwards, since the front climbs in that
// direction there.
void TSweep::FrontEndCheck(TActive2Boundary* b) {
    if (!b) return;
    const uint32_t bound = engine.elements.NextIndex() + 1;
    if (b->kind == 1 || b->kind == 3) {
        TFrontElement* e = b->first;
        // Pieces of an end-point front have no upper end of their own, so the walk goes on to the
        // next segment. The count stops it on a chain that does not end.
        for (uint32_t k = 0; e && e->side == 1 && k <= bound; ++k) e = e->next;
        if (!e || e->side == 1 || !Up(*e->segment)) return;
        TEvent2Info* ev = queue.NewEvent();
        ev->type = 3;
        ev->boundary = b;
        ev->first = e;
        TFrontElement* n = e->next;
        // The next line is used only if it is another segment; before an end-point piece or
        // another piece of the same segment, the event is at the segment's own end.
        JointPoint(*e->segment, n && n->side == 0 && n->segment != e->segment ? n->segment : nullptr, *ev);
        queue.Insert(ev, 0);
        return;
    }
    if (b->kind != 2 || !b->next) return;
    TFrontElement* e = b->next->second;
    for (uint32_t k = 0; e && e->side == 1 && k <= bound; ++k) e = e->previous;
    if (!e || e->side == 1) return;
    TEvent2Info* ev = queue.NewEvent();
    // Seen backwards, a downward segment continues upward, so the left end extends (type 3). Any
    // other segment makes the joint a local maximum, where the piece ends or merges (type 2).
    ev->type = Downward(*e->segment) ? 3 : 2;
    ev->boundary = b;
    ev->first = e;
    TFrontElement* e0 = b->next->first;
    if (!e0) {
        queue.FreeEvent(ev);
        return;
    }
    if (e0->side == 1) {
        JointPoint(*e0->segment, nullptr, *ev);
    } else {
        // The start of e0's segment, or where the line before it meets it.
        TFrontElement* prev = e0->previous;
        const RQV::TIntSegment& s = *e0->segment;
        if (!prev || prev->side == 1 || prev->segment == e0->segment ||
            (prev->segment->EndX() == s.x && prev->segment->EndY() == s.y)) {
            ev->form = 2;
            ev->grid = s.Start();
            ev->position = TDoublePoint{double(s.x), double(s.y)};
        } else {
            JointPoint(*prev->segment, &s, *ev);
        }
    }
    queue.Insert(ev, 0);
}

// Copies the event into a new record because Run frees the current one when its handler returns.
void TSweep::QueueEnd(TActive2Boundary* b, const TEvent2Info& like) {
    TEvent2Info* ev = queue.NewEvent();
    ev->type = 2;
    ev->boundary = b;
    ev->first = like.first;
    ev->form = like.form;
    ev->grid = like.grid;
    ev->exact = like.exact;
    ev->position = like.position;
    queue.Insert(ev, 0);
}

// Opens the front at a local minimum. If the far side of the joint is a segment, a new
// three-boundary piece begins; if it is an end-point front, the minimum lies inside an existing
// region and splits that piece in two.
void TSweep::Start(TEvent2Info& ev) {
    SetPosition(ev, +1);
    TFrontElement* d = ev.first;
    TFrontElement* x = d->next;
    TFrontElement* last = RunEnd(x);
    TFrontElement* before = Before(d);
    if (!last || !before) return;
    // Serves only as a search key; its kinds 4 and 5 do not occur on boundaries in the list.
    TActive2Boundary placeholder;
    placeholder.kind = last->side == 0 ? 4 : 5;
    placeholder.first = d;
    TAVLNode* at = list.FindLess(&placeholder);
    if (last->side == 0) {
        TActive2Group* g = NewGroup();
        // From left to right the piece reads L, region of d, B, region of last, R.
        TActive2Boundary* L = New(2, g, nullptr, nullptr, before->corner);
        TActive2Boundary* B = New(1, g, d, before, d->corner);
        TActive2Boundary* R = New(3, g, last, d, last->corner);
        L->next = B;
        B->previous = L;
        B->next = R;
        R->previous = B;
        g->first = L;
        g->last = R;
        InsertAfter(at, L);
        InsertAfter(NodeOf(L), B);
        InsertAfter(NodeOf(B), R);
        FrontEndCheck(L);
        FrontEndCheck(R);
        return;
    }
    // A reflex minimum inside the region of Y's element.
    TAVLNode* yNode = at == list.Nil() ? list.First() : at->next;
    // The split needs two consecutive boundaries of one group around the point; otherwise nothing
    // is changed.
    if (at == list.Nil() || yNode == list.Nil()) return;
    TActive2Boundary* X = (TActive2Boundary*)at->key;
    TActive2Boundary* Y = (TActive2Boundary*)yNode->key;
    if (!X->group || X->group != Y->group || X->next != Y) return;
    TFrontElement* u = last;
    TFrontElement* z = RunEnd(u->next);
    TFrontElement* y = Y->first;
    if (!z || !y || z->side != 0) return;
    // Y's left neighbour is about to change, so a circle computed with X as neighbour no longer
    // holds.
    WithdrawPending(Y);
    double r;
    TDoublePoint c = ev.position;
    TDoublePoint found;
    if (TopCircle(TIntPoint{ADT::RoundToGridEven(ev.position.x), ADT::RoundToGridEven(ev.position.y)}, *y, data.tolerance, -1,
                  r, found))
        c = found;
    // The region of y is cut by the new end-point front u on both sides, hence one corner from y
    // to u and one from u back to y, both placed at the found centre or, failing that, at the
    // event position.
    TFrontCorner* k1 = engine.CornerAt(*y, *u, c);
    TFrontCorner* k2 = engine.CornerAt(*u, *y, c);
    TActive2Group* G = X->group;
    TActive2Boundary* b1 = New(1, G, Y->first, Y->second, k1);
    TActive2Boundary* b2 = New(1, G, u, d, u->corner);
    TActive2Boundary* b3 = New(3, G, z, u, z->corner);
    TActive2Boundary* b4 = New(2, G, nullptr, nullptr, before->corner);
    TActive2Boundary* b5 = New(1, G, d, before, d->corner);
    TActive2Boundary* b6 = New(1, G, u, d, k2);
    // The regions between these are, from left to right, y, u, z, then the gap between the ends b3
    // and b4, then d, u, y. They are linked as one chain first and cut at the gap below.
    TActive2Boundary* chain[8] = {X, b1, b2, b3, b4, b5, b6, Y};
    for (int i = 0; i < 7; ++i) {
        chain[i]->next = chain[i + 1];
        chain[i + 1]->previous = chain[i];
    }
    TAVLNode* node = at;
    for (int i = 1; i <= 6; ++i) {
        InsertAfter(node, chain[i]);
        node = NodeOf(chain[i]);
    }
    b3->next = nullptr;
    b4->previous = nullptr;
    TActive2Group* left = NewGroup();
    left->first = G->first;
    left->last = b3;
    // The part up to b3 moves to the new group, while b4 to Y keep G. The count bounds the walk if
    // the links should not reach b3.
    const uint32_t bound = data.boundaryCount + 1;
    uint32_t k = 0;
    for (TActive2Boundary* p = G->first; p && k <= bound; p = p->next, ++k) {
        p->group = left;
        if (p == b3) break;
    }
    G->first = b4;
    FrontEndCheck(b3);
    FrontEndCheck(b4);
    CircleCheck(b1);
    CircleCheck(b2);
    CircleCheck(b6);
    CircleCheck(Y);
}

// Removes the region that ends at v, between its neighbours pr and sc. Afterwards pr separates the
// elements that were on either side of it and gets a new corner at the centre.
void TSweep::Vanish(TActive2Boundary* v, const TDoublePoint& centre) {
    TActive2Boundary* pr = v->previous;
    TActive2Boundary* sc = v->next;
    if (!pr || !sc) return;
    WithdrawPending(pr);
    WithdrawPending(sc);
    // The tests come before the links change because the vanishing element touches each neighbour
    // for the last time here.
    Test(v, sc);
    Test(pr, v);
    Drop(v);
    pr->next = sc;
    sc->previous = pr;
    if (pr->kind != 2) {
        TFrontElement* a = ElementOf(pr);
        TFrontElement* c = ElementOf(sc);
        if (a && c) pr->corner = engine.CornerAt(*a, *c, centre);
    }
    CircleCheck(pr);
    CircleCheck(sc);
}

// Carries out a collapse, but first checks whether rounding has let a neighbouring region collapse
// earlier.
void TSweep::Circle(TEvent2Info& ev) {
    SetPosition(ev, -1);
    TActive2Boundary* p = ev.boundary;
    if (!p || !p->node) return;
    TActive2Boundary* q = p->previous;
    TActive2Boundary* r = q ? q->previous : nullptr;
    TActive2Boundary* s = p->next;
    const double t = data.tolerance;
    // Boundaries must not cross: with tolerance 0.5, r at x = 10 and q at x = 9 give 9.5 < 10, so
    // q's region is already gone and is removed instead. The event's own boundary p is not lost,
    // since it is then a neighbour of v and Vanish checks it again.
    TActive2Boundary* v = p;
    if (q && r && q->kind == 1 && r->kind == 1 && PastSites(*r, list.position) &&
        BoundaryX(*q, data, list.position) + t < BoundaryX(*r, data, list.position))
        v = q;
    else if (s && s->kind == 1 && PastSites(*s, list.position) &&
             BoundaryX(*s, data, list.position) + t < BoundaryX(*p, data, list.position))
        v = s;
    if (v != p) WithdrawPending(v);
    Vanish(v, ev.centre);
}

// Handles a local maximum reached by a left end. At an end-point front the piece merges with the
// one to its left; otherwise the piece closes, after its remaining inner regions have been
// collapsed one by one.
void TSweep::End(TEvent2Info& ev) {
    TActive2Boundary* b = ev.boundary;
    if (!b || !b->node || b->kind != 2 || !b->next) return;
    TActive2Boundary* N = b->next;
    const uint32_t bound = engine.elements.NextIndex() + 1;
    if (N->second && N->second->side == 1) {
        SetPosition(ev, +1);
        TFrontElement* e = N->second;
        // Inserts the end-point pieces backwards until the segment before them is reached. Each
        // insertion gives the former first inner boundary a real left neighbour, so its circle can
        // be checked for the first time.
        for (uint32_t k = 0; e && e->side == 1 && k <= bound; ++k) {
            TFrontElement* f = Before(e);
            if (!f) break;
            TActive2Boundary* nb = New(1, b->group, e, f, e->corner);
            nb->previous = b;
            nb->next = b->next;
            if (b->next) b->next->previous = nb;
            b->next = nb;
            InsertAfter(NodeOf(b), nb);
            b->corner = f->corner;
            CircleCheck(nb->next);
            e = f;
        }
        // Merge with the front piece just before b.
        TAVLNode* before = NodeOf(b)->previous;
        // The tree neighbour must be the right end of a different group; otherwise there is
        // nothing to merge with.
        if (before == list.Nil()) return;
        TActive2Boundary* R = (TActive2Boundary*)before->key;
        TActive2Group* G = R->group;
        if (R->kind != 3 || !G || G == b->group || !R->previous) return;
        TActive2Boundary* rp = R->previous;
        TActive2Boundary* bs = b->next;
        // One inner boundary takes the place of the two facing ends R and b. Events still queued
        // for either are ignored later because Drop clears their nodes.
        TActive2Boundary* nb = New(1, b->group, R->first, R->second, R->corner);
        Drop(R);
        Drop(b);
        nb->previous = rp;
        nb->next = bs;
        rp->next = nb;
        if (bs) bs->previous = nb;
        InsertAfter(NodeOf(rp), nb);
        // The left piece's boundaries join b's group, whose last stays valid; the emptied group
        // record remains until the sweep is destroyed.
        TActive2Group* g = nb->group;
        g->first = G->first;
        uint32_t k = 0;
        for (TActive2Boundary* p = G->first; p && k <= data.boundaryCount + 1; p = p->next, ++k) {
            p->group = g;
            if (p == rp) break;
        }
        G->first = G->last = nullptr;
        CircleCheck(nb);
        CircleCheck(nb->next);
        return;
    }
    SetPosition(ev, -1);
    TActive2Group* g = b->group;
    TActive2Boundary* R = g ? g->last : nullptr;
    if (!R) return;
    std::vector<TActive2Boundary*> inner;
    // Collects what lies strictly between the two ends; the size limit stops a chain that does not
    // lead to R.
    for (TActive2Boundary* p = b->next; p && p != R && inner.size() <= data.boundaryCount; p = p->next)
        inner.push_back(p);
    auto closeGroup = [&]() {
        Drop(b);
        for (TActive2Boundary* p : inner) Drop(p);
        Drop(R);
        g->first = g->last = nullptr;
    };
    // One inner boundary means two regions are left, which close against each other and are
    // tested. With none there is no pair to test.
    if (inner.size() <= 1) {
        if (inner.size() == 1) Test(inner[0], R);
        closeGroup();
        return;
    }
    TActive2Boundary* firstPending = nullptr;
    // Starts at 1 because the first inner boundary follows the left end and CircleCheck gives it
    // no circle. The earliest pending event in queue order is taken.
    for (size_t i = 1; i < inner.size(); ++i) {
        TActive2Boundary* v = inner[i];
        if (!v->pending) continue;
        if (!firstPending ||
            EventOrder(*(const TEvent2Info*)v->pending->key, *(const TEvent2Info*)firstPending->pending->key) < 0)
            firstPending = v;
    }
    if (firstPending) {
        // Copied first, because WithdrawPending frees the record. One circle is handled per pass
        // and the end is queued again: three inner boundaries take two collapses, and a third pass
        // tests and closes.
        TEvent2Info circle = *(const TEvent2Info*)firstPending->pending->key;
        WithdrawPending(firstPending);
        Circle(circle);
        QueueEnd(b, ev);
        return;
    }
    // With no circle pending, the collapse is recomputed for each inner region and the lowest top
    // is taken, the smaller centre x on a tie. If none is found, the piece closes without further
    // tests.
    TActive2Boundary* lowest = nullptr;
    double lowTop = 0;
    TDoublePoint lowCentre;
    for (size_t i = 1; i < inner.size(); ++i) {
        TActive2Boundary* v = inner[i];
        TActive2Boundary* pr = v->previous;
        TActive2Boundary* sc = v->next;
        if (!pr || !sc) continue;
        TFrontElement* a = ElementOf(pr);
        TFrontElement* e = ElementOf(v);
        TFrontElement* c = ElementOf(sc);
        if (!a || !e || !c) continue;
        double r, excess;
        TDoublePoint centre;
        TFrontCorner* k0 = pr->previous ? pr->previous->corner : nullptr;
        if (!CollapseCircleExcess(*a, *e, *c, k0, pr->corner, v->corner, sc->corner, data.tolerance, -1, r, centre,
                                  excess))
            continue;
        const double top = centre.y + r;
        if (!lowest || top < lowTop || (top == lowTop && centre.x < lowCentre.x)) {
            lowest = v;
            lowTop = top;
            lowCentre = centre;
        }
    }
    if (!lowest) {
        closeGroup();
        return;
    }
    TEvent2Info circle;
    circle.type = 1;
    circle.boundary = lowest;
    circle.form = 1;
    circle.position = TDoublePoint{lowCentre.x, lowTop};
    circle.centre = lowCentre;
    Circle(circle);
    QueueEnd(b, ev);
}

// Moves an end of a front piece past a joint. The end boundary keeps its record, and a new inner
// boundary takes over the joint it leaves behind.
void TSweep::Vertex(TEvent2Info& ev) {
    SetPosition(ev, +1);
    TActive2Boundary* b = ev.boundary;
    if (!b || !b->node) return;
    const uint32_t bound = engine.elements.NextIndex() + 1;
    if (b->kind == 1 || b->kind == 3) {
        TFrontElement* e = b->first;
        TFrontElement* f = b->second;
        // For a right end, nb separates e from the following run g, and b moves to the end of g.
        // The loop runs through end-point pieces until a segment is reached, whose upper end
        // FrontEndCheck then queues.
        for (uint32_t k = 0; e && k <= bound; ++k) {
            TFrontElement* g = RunEnd(e->next);
            if (!g) break;
            TActive2Boundary* nb = New(1, b->group, e, f, b->corner);
            nb->previous = b->previous;
            nb->next = b;
            if (b->previous) b->previous->next = nb;
            b->previous = nb;
            if (b->group && b->group->first == b) b->group->first = nb;
            InsertAfter(NodeOf(b)->previous, nb);
            b->first = g;
            b->second = e;
            b->corner = g->corner;
            CircleCheck(nb);
            if (g->side != 1) break;
            f = e;
            e = g;
        }
        FrontEndCheck(b);
        return;
    }
    if (b->kind != 2 || !b->next) return;
    // The mirror case for a left end: the new boundary goes just after b, and b takes the corner
    // before the run it has added.
    TFrontElement* e = b->next->second;
    for (uint32_t k = 0; e && k <= bound; ++k) {
        TFrontElement* f = Before(e);
        if (!f) break;
        TActive2Boundary* nb = New(1, b->group, e, f, e->corner);
        nb->previous = b;
        nb->next = b->next;
        if (b->next) b->next->previous = nb;
        b->next = nb;
        InsertAfter(NodeOf(b), nb);
        b->corner = f->corner;
        CircleCheck(nb->next);
        if (e->side == 0) {
            FrontEndCheck(b);
            return;
        }
        e = f;
    }
}

void TSweep::Run() {
    for (TFrontComponent* c = engine.componentList; c; c = c->next) {
        TFrontElement* first = c->first;
        if (!first) continue;
        const uint32_t bound = engine.elements.NextIndex() + 1;
        TFrontElement* d = first;
        for (uint32_t k = 0; d && k <= bound; ++k) {
            TFrontElement* next = d->next;
            // A minimum needs the last piece of a downward run followed, directly or across an
            // end-point front, by a different segment that goes up. Testing the run's end keeps a
            // split segment from giving several start events.
            if (d->side == 0 && Downward(*d->segment) && RunEnd(d) == d && next) {
                TFrontElement* x = RunEnd(next);
                TFrontElement* up = x && x->side == 1 ? x->next : x;
                if (up && up->side == 0 && Up(*up->segment) && up->segment != d->segment) {
                    TEvent2Info* ev = queue.NewEvent();
                    ev->type = 4;
                    ev->first = d;
                    ev->second = up;
                    JointPoint(*d->segment, next->side == 1 ? nullptr : up->segment, *ev);
                    queue.Insert(ev, 0);
                }
            }
            d = next;
            if (d == first) break;
        }
    }
    // Every event removes or replaces what it handles; a sweep that cycles
    // anyway ends the run.
    uint64_t handled = 0;
    // Fixed before the loop, so elements that contacts add during the sweep do not raise it.
    const uint64_t limit = uint64_t(kEventsPerElement) * (engine.elements.NextIndex() + 16);
    while (TEvent2Info* ev = PopEvent(queue)) {
        if (++handled > limit * 4) {
            // Freed here because the popped event is no longer in the queue; the destructor
            // releases the rest when the exception leaves.
            queue.FreeEvent(ev);
            ADT_THROW_ACCESS();
        }
        switch (ev->type) {
            case 1: Circle(*ev); break;
            case 2: End(*ev); break;
            case 3: Vertex(*ev); break;
            case 4: Start(*ev); break;
            default: break;
        }
        queue.FreeEvent(ev);
    }
}

// The end-point front's wedge: the rays of the joints before and after
// the pieces of its vertex.
bool Wedge(TFrontElement* v, const RQV::TIntSegment*& before, const RQV::TIntSegment*& after) {
    // False when either joint has no ray; the callers then accept the direction without a wedge
    // test.
    TFrontElement* b = Before(v);
    before = RayOf(b);
    after = RayOf(RunEnd(v));
    return before && after;
}

// cross(d, p - o) exactly.
__int128 Cross(const ADT::TIntSegment& s, const TIntPoint& p) {
    // Positive when p lies left of s, the side its front moves to. With coordinates within 2^30 a
    // product nears 2^62 and the difference 2^63, the edge of 64 bits.
    return (__int128)s.dx * ((__int128)p.y - s.y) - (__int128)s.dy * ((__int128)p.x - s.x);
}

// The piece of a site's front, from `from` up to `to`, that a contact ray
// falls into; null when an existing meeting already ties it to `other`.
TFrontElement* Piece(TFrontElement* from, TFrontElement* to, const RQV::TIntSegment& contact, TEngineData& data,
                     uint32_t bound, const TWavefrontEngine& engine, const RQV::TIntSegment& otherSite) {
    TFrontElement* e = from;
    // Stays the ray that opens the first piece; only the closing ray advances, so each step tests
    // the whole arc so far.
    const RQV::TIntSegment* opening = RayOf(from ? from->previous : nullptr);
    TRational contactAt;
    bool segment = to->side == 0;
    if (segment && ADT::LineParameter(*to->segment, contact, contactAt) != 1) return to;
    for (uint32_t k = 0; e && k <= bound; ++k) {
        const RQV::TIntSegment* closing = RayOf(e);
        bool here = e == to || !closing;
        if (!here) {
            if (segment) {
                // On a segment the first piece closing strictly beyond the contact is chosen: with
                // closing rays at 0.25 and 0.6 and the contact at 0.4, it is the second. A closing
                // ray exactly at the contact passes on to the next piece.
                TRational at;
                here = ADT::LineParameter(*to->segment, *closing, at) == 1 && TRational::Compare(at, contactAt) > 0;
            } else if (opening) {
                // Parallel rays of one sense enclose no arc yet. Otherwise the contact lies on the
                // arc when InSweep is false, the same reading that VertexSegment and VertexVertex
                // use.
                const bool parallel = ADT::Turn(*opening, *closing) == 0 &&
                                      (__int128)opening->dx * closing->dx + (__int128)opening->dy * closing->dy > 0;
                here = !parallel && !InSweep(*opening, contact, *closing);
            }
        }
        if (here) {
            // The handle is checked against the number of circles before it is used. Sites are
            // matched by the address of their segment, so callers must pass the element's own
            // segment and not a copy.
            if (e->corner && e->corner->kind == 3 && e->corner->meeting != kNoHandle &&
                e->corner->meeting < engine.circles.NextIndex()) {
                const TCircle& m = const_cast<TWavefrontEngine&>(engine).circles.At(e->corner->meeting);
                for (const TFrontElement* x : {m.first, m.second})
                    if (x && x->segment == &otherSite) return nullptr;
            }
            return e;
        }
        if (e == to) break;
        e = e->next;
    }
    (void)data;
    return to;
}

// Puts a copy of e just before it that ends at the contact ray; e itself keeps its corner and the
// rest of the run. Boundaries that hold e thus still point at the piece ending at their corner.
void PreSplit(TEventRun& run, TFrontElement& e, const RQV::TIntSegment& ray, TFrontElement*& copy) {
    TFrontElement* c = run.engine.NewElement();
    c->side = e.side;
    c->owner = e.owner;
    c->segment = e.segment;
    c->component = e.component;
    TFrontCorner* k = run.engine.NewCorner();
    k->kind = 3;
    k->ray = run.engine.StoreRay(ray);
    c->corner = k;
    c->previous = e.previous;
    c->next = &e;
    if (e.previous) e.previous->next = c;
    e.previous = c;
    copy = c;
}

bool Contact(TEventRun& run, TFrontElement* a1, TFrontElement* a2, TFrontElement* b1, TFrontElement* b2,
             const RQV::TIntSegment& rayA, const RQV::TIntSegment& rayB, double r, const TDoublePoint& point) {
    TEngineData& data = run.data;
    const uint32_t bound = run.engine.elements.NextIndex() + 1;
    // The run starts just after the second element. If that is no longer a piece of the same site,
    // the start is looked up again.
    TFrontElement* fromA = a2 && a2->next ? a2->next : a1;
    TFrontElement* fromB = b2 && b2->next ? b2->next : b1;
    if (fromA->segment != a1->segment || fromA->side != a1->side) fromA = RunStart(a1);
    if (fromB->segment != b1->segment || fromB->side != b1->side) fromB = RunStart(b1);
    // Both pieces are found before either is split, so a refused contact leaves the front
    // unchanged.
    TFrontElement* pa = Piece(fromA, a1, rayA, data, bound, run.engine, *b1->segment);
    TFrontElement* pb = Piece(fromB, b1, rayB, data, bound, run.engine, *a1->segment);
    if (!pa || !pb) return false;
    TFrontElement *ca = nullptr, *cb = nullptr;
    PreSplit(run, *pa, rayA, ca);
    PreSplit(run, *pb, rayB, cb);
    run.ScheduleMeeting(*ca, *cb, r, point);
    if (data.tracer) {
        data.tracer->Step();
        data.tracer->MarkPoint(TIntPoint{ADT::RoundToGridEven(point.x), ADT::RoundToGridEven(point.y)});
        data.tracer->MarkSegment(rayA.Start(), TIntPoint{rayA.dx, rayA.dy});
        data.tracer->MarkCircle(point, r);
    }
    return true;
}

// Contact of the end point V of v with the segment S. For S from (0, 0) by (10, 0) and V = (3, 4),
// the cross product is 40, r = 40 / 20 = 2 and the centre is (3, 2), at distance 2 from both.
bool VertexSegment(TEventRun& run, TFrontElement* v, TFrontElement* v2, TFrontElement* s, TFrontElement* s2) {
    const RQV::TIntSegment& S = *s->segment;
    const TIntPoint V = EndOf(*v->segment);
    const __int128 k = Cross(S, V);
    // V must lie strictly left of S. The negated comparisons here and below also refuse a NaN.
    if (k <= 0 || !(S.length > 0)) return false;
    const double r = double(k) / (2 * S.length);
    if (!(r <= run.data.distance)) return false;
    const TRational t = ADT::ProjectionParameter(S, V);
    const TRational zero = TRational::FromIntegers(0, 1), one = TRational::FromIntegers(1, 1);
    TFrontElement* before = Before(s);
    TFrontElement* after = After(s);
    // Where S starts at a shared point or after an end-point front, the foot must lie strictly
    // inside, as its end is a vertex. Where the previous line cuts S elsewhere, that crossing is
    // the limit and may itself be hit.
    if (!before || before->side == 1 || (before->segment->EndX() == S.x && before->segment->EndY() == S.y)) {
        if (TRational::Compare(t, zero) <= 0) return false;
    } else {
        TRational lo;
        if (ADT::LineParameter(S, *before->segment, lo) == 1 && TRational::Compare(t, lo) < 0) return false;
    }
    if (!after || after->side == 1 || (after->segment->x == S.EndX() && after->segment->y == S.EndY())) {
        if (TRational::Compare(t, one) >= 0) return false;
    } else {
        TRational hi;
        if (ADT::LineParameter(S, *after->segment, hi) == 1 && TRational::Compare(t, hi) > 0) return false;
    }
    ADT::TIntSegment toward;
    toward.x = V.x;
    toward.y = V.y;
    toward.dx = S.dy;
    toward.dy = -S.dx;
    const RQV::TIntSegment *rb, *ra;
    if (Wedge(v, rb, ra) && InSweep(*rb, toward, *ra)) return false;
    // Still starts at V: the segment side needs only the line of the ray, which is the same for
    // both directions.
    ADT::TIntSegment away = toward;
    away.dx = -S.dy;
    away.dy = S.dx;
    const TDoublePoint point{V.x + r * S.dy / S.length, V.y - r * S.dx / S.length};
    return Contact(run, v, v2, s, s2, RQV::TIntSegment(toward), RQV::TIntSegment(away), r, point);
}

// Contact of two end points halfway between them: (0, 0) and (6, 8) give r = 5 and the centre (3,
// 4). Coincident points have no direction and are refused.
bool VertexVertex(TEventRun& run, TFrontElement* v, TFrontElement* v2, TFrontElement* w, TFrontElement* w2) {
    const TIntPoint V = EndOf(*v->segment), W = EndOf(*w->segment);
    if (V.x == W.x && V.y == W.y) return false;
    const double r = std::hypot(double(W.x) - V.x, double(W.y) - V.y) / 2;
    if (!(r <= run.data.distance)) return false;
    ADT::TIntSegment vw, wv;
    vw.x = V.x;
    vw.y = V.y;
    // Subtracted in 64 bits and then narrowed; coordinates within 2^30 keep the result in 32 bits
    // except for the one difference of exactly 2^31.
    vw.dx = static_cast<int32_t>(int64_t(W.x) - V.x);
    vw.dy = static_cast<int32_t>(int64_t(W.y) - V.y);
    wv.x = W.x;
    wv.y = W.y;
    wv.dx = -vw.dx;
    wv.dy = -vw.dy;
    const RQV::TIntSegment *rb, *ra;
    if (Wedge(v, rb, ra) && InSweep(*rb, vw, *ra)) return false;
    if (Wedge(w, rb, ra) && InSweep(*rb, wv, *ra)) return false;
    const TDoublePoint point{(double(V.x) + W.x) / 2, (double(V.y) + W.y) / 2};
    return Contact(run, v, v2, w, w2, RQV::TIntSegment(vw), RQV::TIntSegment(wv), r, point);
}

}  // namespace

// Chooses the test by the kind of the two sites. The second elements may be null, as they serve
// only to find where the run begins.
bool MeetingTest(TEventRun& run, TFrontElement* a1, TFrontElement* a2, TFrontElement* b1, TFrontElement* b2) {
    if (!a1 || !b1 || !a1->segment || !b1->segment || !a1->next || !b1->next) return false;
    if (a1->side == 1) {
        if (b1->side == 1) return VertexVertex(run, a1, a2, b1, b2);
        return VertexSegment(run, a1, a2, b1, b2);
    }
    if (b1->side == 1) return VertexSegment(run, b1, b2, a1, a2);
    const RQV::TIntSegment& A = *a1->segment;
    const RQV::TIntSegment& B = *b1->segment;
    // Two segments give a meeting here only if they run in exactly opposite senses.
    if (ADT::Turn(A, B) != 0 || (__int128)A.dx * B.dx + (__int128)A.dy * B.dy >= 0) return false;
    const TRational zero = TRational::FromIntegers(0, 1), one = TRational::FromIntegers(1, 1);
    // The segments then face each other along one perpendicular: A from (0, 0) by (10, 0) and B
    // from (0, 6) by (-5, 0) share only x = 0. The contact is that of their start points, provided
    // both belong to end-point fronts; the branch below does the same for the ends.
    if (TRational::Compare(ADT::ProjectionParameter(A, B.Start()), zero) == 0) {
        TFrontElement* x = Before(a1);
        TFrontElement* y = Before(b1);
        if (x && y && x->side == 1 && y->side == 1) return VertexVertex(run, x, x->previous, y, y->previous);
    } else if (TRational::Compare(ADT::ProjectionParameter(A, EndOf(B)), one) == 0) {
        TFrontElement* x = After(a1);
        TFrontElement* y = After(b1);
        if (x && y && x->side == 1 && y->side == 1) return VertexVertex(run, x, x->previous, y, y->previous);
    }
    return false;
}

void MeetingSweep(TEventRun& run) {
    TSweep sweep(run);
    sweep.Run();
}

}  // namespace RQV
