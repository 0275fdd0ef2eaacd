/*
 * Builds the result graph, whose segments have two halves, each linked by next and previous around
 * the area on its side. A LayInitialGraph function must run first: it opens graph segments at the
 * joints and stores them in graphSegment and graphSide of the element before the joint.
 * AddFinalFront or FinishGraph later reads these two fields and ends the segments at the distance
 * through EndGraphSegment, which may replace them by the last piece of a parabola. JoinAreas makes
 * the links between halves and keeps the area records consistent with them.
 */
#include "RQVGraphAssembly.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "RQVCircleConstructions.h"
#include "TException.h"

namespace RQV {

using ADT::TDoublePoint;
using ADT::TIntPoint;

namespace {

TGraphSegment* NewGraph(TEngineData& data) {
    TGraphSegment* g = data.NewGraphSegment();
    if (!g) ADT_THROW_MEMORY();
    return g;
}

TDoublePoint Doubles(const TIntPoint& p) { return TDoublePoint{double(p.x), double(p.y)}; }

// Every half reached from (g, side) along next links, g's own included;
// bounded by the number of graph segments.
template <typename F>
void WalkArea(const TEngineData& data, TGraphSegment* g, int32_t side, F&& fn) {
    const uint32_t bound = data.graphSegments.NextIndex() + 1;
    TGraphSegment* at = g;
    int32_t s = side;
    for (uint32_t steps = 0; at && steps <= bound; ++steps) {
        // The callback runs before the link is read, so it may change the area of the half but
        // must leave next and flags intact.
        fn(at->half[s]);
        TGraphSegment::THalf& h = at->half[s];
        TGraphSegment* next = h.next;
        s = h.flags & 1;
        at = next;
        if (at == g && s == side) break;
    }
}

// A grid point per joint, shared with the previous joint where both round
// to the same point.
struct TJointPoints {
    TIntPoint* last = nullptr;
    TIntPoint* Point(TEngineData& data, const TDoublePoint& p) {
        TIntPoint q{ADT::RoundToGridEven(p.x), ADT::RoundToGridEven(p.y)};
        if (last && last->x == q.x && last->y == q.y) return last;
        last = data.NewPoint(q.x, q.y);
        if (!last) ADT_THROW_MEMORY();
        return last;
    }
};

// Where the joint of e and its next element starts: the corner's fixed
// point, the origin of its ray, or the end of e's segment.
TDoublePoint JointPosition(const TFrontElement& e) {
    if (e.corner && e.corner->kind == 1 && !e.corner->ray) return e.corner->position;
    if (e.corner && e.corner->ray) return TDoublePoint{double(e.corner->ray->x), double(e.corner->ray->y)};
    return Doubles(EndOf(*e.segment));
}

// The joint at the distance: FrontCorner, else the corner's fixed point,
// else where the joint started.
TDoublePoint FinalPosition(TEngineData& data, const TFrontElement& e) {
    double r;
    // FrontCorner fills p on success; the fallback covers a joint that has no position at the
    // distance.
    TDoublePoint p;
    if (!FrontCorner(&e, data.distance, r, p)) p = JointPosition(e);
    if (data.tracer) {
        data.tracer->Step();
        data.tracer->MarkCircle(p, data.distance);
    }
    return p;
}

template <typename F>
void ForEachElement(TWavefrontEngine& engine, F&& fn) {
    for (TFrontComponent* c = engine.componentList; c; c = c->next) {
        TFrontElement* first = c->first;
        if (!first) continue;
        const uint32_t bound = engine.elements.NextIndex() + 1;
        TFrontElement* e = first;
        for (uint32_t k = 0; e && k <= bound; ++k) {
            // The next link is read before the callback, so the walk does not depend on what the
            // callback does to e.
            TFrontElement* next = e->next;
            fn(*c, *e);
            e = next;
            if (e == first) break;
        }
    }
}

void SetPoint(TGraphSegment& g, int32_t side, TIntPoint* p) { g.half[side & 1].point = p; }

}  // namespace

// Four cases keep one area per chain: both halves without an area get a new one, a half without
// one takes the other's, two different areas are merged, and two halves already in the same area
// are just linked, which closes its cycle. The sides are reduced to their lowest bit, and the
// record is entered before any area changes.
void JoinAreas(TOffsetResult& result, TGraphSegment& x, int32_t xSide, TGraphSegment& y, int32_t ySide,
               uint32_t owner, const TAreaOwnerMaxDistance* record) {
    xSide &= 1;
    ySide &= 1;
    TGraphSegment::THalf& p = x.half[xSide];
    TGraphSegment::THalf& q = y.half[ySide];
    if (record) RecordOwnerDistance(result, owner, *record);
    if (!q.area) {
        if (!p.area) AddArea(result, x, xSide, owner);
        q.area = p.area;
    } else if (!p.area) {
        // X now precedes y, so the area that began at y has to begin at x.
        p.area = q.area;
        q.area->first = &x;
        q.area->side = xSide;
    } else if (p.area != q.area) {
        TArea* old;
        // A half with a previous link lies inside its chain, so the halves from y onward are
        // relabelled into its area. Without one, x is the start of its chain: relabelling this
        // half and moving the start of y's area to x is enough, and no walk is needed.
        if (p.previous) {
            old = q.area;
            TArea* into = p.area;
            WalkArea(result.data, &y, ySide, [&](TGraphSegment::THalf& h) {
                if (h.area == old) h.area = into;
            });
        } else {
            old = p.area;
            p.area = q.area;
            q.area->first = &x;
            q.area->side = xSide;
        }
        // The emptied area is removed only after the relabelling, which still compares against it.
        RemoveArea(result, *old);
    }
    p.next = &y;
    // Bit 0 of the flags holds the side on which the next half lies, bit 1 the side of the
    // previous half. Joining side 1 of x to side 0 of y clears bit 0 in p and sets bit 1 in q; the
    // other bits are kept.
    p.flags = static_cast<uint8_t>((p.flags & ~1) | ySide);
    q.previous = &x;
    q.flags = static_cast<uint8_t>((q.flags & ~2) | (xSide << 1));
}

void RecordOwnerDistance(TOffsetResult& result, uint32_t owner, const TAreaOwnerMaxDistance& record) {
    if (owner == 0) return;
    if (!result.owners) result.owners.reset(new TOwnerTable(8, 0u, TAreaOwnerMaxDistance()));
    // An entry of distance 5 with a clear flag that meets a record of distance 3 with a set flag
    // becomes distance 5 with a set flag.
    if (TAreaOwnerMaxDistance* entry = result.owners->Find(owner)) {
        if (record.flag) entry->flag = 1;
        entry->distance = std::max(entry->distance, record.distance);
    } else {
        result.owners->Insert(owner, record);
    }
}

bool OwnerDistance(const TOffsetResult& result, uint32_t owner, TAreaOwnerMaxDistance* out) {
    TAreaOwnerMaxDistance value;
    bool found = result.owners && result.owners->Lookup(owner, value);
    // The output is written in both cases, so a caller never reads a stale value after a miss.
    if (out) *out = found ? value : TAreaOwnerMaxDistance();
    return found;
}

// The position t along the line gives the foot q, and the curve point lies from q along the line's
// normal, as far from the line as from the focus. On entry half[side] of g is the end still being
// drawn, and the same holds for the replaced g on return; the last piece is left for the caller to
// end. Each early return leaves g and side as they were, so that the joint becomes one straight
// piece.
void ParabolicArc(TOffsetResult& result, TGraphSegment*& g, uint8_t& side, uint32_t ownerBefore, uint32_t ownerAfter,
                  const RQV::TIntSegment& line, const TIntPoint& focus, const TDoublePoint& start,
                  const TDoublePoint& end) {
    TEngineData& data = result.data;
    const double length = line.length;
    if (!(length >= 0.5)) return;
    const long double d2 = ADT::DistanceSquared(line, Doubles(focus));
    const double d = std::sqrt(double(d2));
    const double ux = line.dx / length, uy = line.dy / length;
    // The signed distance of the focus from the line, the same all along.
    const double gSigned = ux * (focus.y - line.y) - uy * (focus.x - line.x);
    // A focus practically on the line gives no usable parabola, and the shift below divides by
    // this distance.
    if (!(std::fabs(gSigned) >= 0.0001) || !(d > 0)) return;
    auto along = [&](const TDoublePoint& p) { return ux * (p.x - line.x) + uy * (p.y - line.y); };
    const double ts = along(start), te = along(end);
    const double lambda = (te - ts) * (te - ts);
    const double tol = data.tolerance;
    // With a span of at most sqrt(2 * d * tol) along the line, one piece is enough. The negated
    // comparison also returns on NaN.
    if (!(lambda * lambda > 4 * double(d2) * tol * tol)) return;
    // A chord over a span h deviates from the parabola by h * h / (8 * d), so this count keeps the
    // deviation within a quarter of the tolerance. For d = 4, tol = 0.5 and a span of 10, sqrt(100
    // / 4) = 5 gives 6 pieces.
    double pieces = std::floor(std::sqrt(lambda / (2 * d * tol))) + 1;
    // Hostile distances cannot make an unbounded number of pieces.
    if (!(pieces <= kMaxJoinSteps)) pieces = kMaxJoinSteps;
    const int32_t n = static_cast<int32_t>(pieces);
    for (int32_t k = 1; k < n; ++k) {
        const double t = ts + (te - ts) * k / n;
        const TDoublePoint q{line.x + ux * t, line.y + uy * t};
        const double fx = q.x - focus.x, fy = q.y - focus.y;
        // Setting the distance to the focus equal to the distance to the line gives this shift.
        // For the line from (0, 0) to (10, 0) and the focus (0, 4), t = 4 gives 32 / 8 = 4 and the
        // point (4, 4), which is 4 away from both.
        const double shift = (fx * fx + fy * fy) / (2 * gSigned);
        const TDoublePoint p{q.x - uy * shift, q.y + ux * shift};
        TIntPoint* cache = nullptr;
        SetEndPoint(data, *g, side, p, cache);
        TGraphSegment* fresh = NewGraph(data);
        SetPoint(*fresh, 0, cache);
        // The area before the joint runs forward from g to the fresh piece, the area after it runs
        // back from the fresh piece to g. An unowned side has no area and is not linked.
        if (ownerBefore != 0) JoinAreas(result, *g, side, *fresh, 1, ownerBefore, nullptr);
        if (ownerAfter != 0) JoinAreas(result, *fresh, 0, *g, 1 - side, ownerAfter, nullptr);
        g = fresh;
        // The fresh piece starts at half 0, so from here on its open end is half 1 whatever side
        // the first piece had.
        side = 1;
    }
}

// Since g and side are references that the parabola may move to its last piece, a caller that
// keeps them in an element has to store them back. A null g is ignored.
void EndGraphSegment(TOffsetResult& result, TGraphSegment*& g, uint8_t& side, const TFrontElement& e,
                     const TFrontElement& next, const TDoublePoint& point, TIntPoint*& cache) {
    if (!g) return;
    const ADT::TIntPoint* begin = g->half[1 - (side & 1)].point;
    // Only a joint between a segment front and an end-point front is curved. Without a known begin
    // point the curve has no start, and a straight piece is ended instead.
    if (begin && e.segment && next.segment && e.side != next.side) {
        const TFrontElement& endPoint = e.side == 1 ? e : next;
        const TFrontElement& segment = e.side == 1 ? next : e;
        ParabolicArc(result, g, side, e.owner, next.owner, *segment.segment, EndOf(*endPoint.segment),
                     Doubles(*begin), point);
    }
    SetEndPoint(result.data, *g, side, point, cache);
}

int32_t JoinSteps(double distance, double tolerance) {
    // This keeps the argument of acos above 0 and avoids a division by a zero distance.
    if (distance <= tolerance / 2) return 4;
    // At distance 10 and tolerance 1, acos(0.95) is about 0.3176, the quotient about 9.89 and the
    // result 10.
    double m = std::ceil(M_PI / std::acos(1 - (tolerance / 2) / distance));
    // The negated test also catches infinity: a zero tolerance makes acos return 0, and the count
    // becomes the maximum.
    if (!(m <= kMaxJoinSteps)) return kMaxJoinSteps;
    return static_cast<int32_t>(m);
}

// Walks each component joint by joint with one open chain, the half that the next half of the same
// owner must follow. An owned segment front adds a graph segment along the input on side 1. A
// split adds a spoke that ends the chain on its side 1 and starts the following owner's chain on
// its side 0.
void LayInitialGraph(TOffsetResult& result, TWavefrontEngine& engine) {
    TEngineData& data = result.data;
    for (TFrontComponent* c = engine.componentList; c; c = c->next) {
        TFrontElement* first = c->first;
        if (!first) continue;
        TJointPoints points;
        TIntPoint* previousJoint = nullptr;
        TGraphSegment* chain = nullptr;
        int32_t chainSide = 1;
        // This half has no predecessor until the walk comes round, so it is kept for closing the
        // cycle after the loop.
        TGraphSegment* opened = nullptr;  // the first half opened before any spoke
        int32_t openedSide = 1;
        bool initial = true;
        const uint32_t bound = engine.elements.NextIndex() + 1;
        TFrontElement* e = first;
        for (uint32_t k = 0; e && e->next && k <= bound; ++k) {
            TFrontElement& n = *e->next;
            if (e->owner != 0 || n.owner != 0) {
                TIntPoint* joint = points.Point(data, JointPosition(*e));
                // Continues the chain with (g, side) for the owner, or opens it.
                auto extend = [&](TGraphSegment& g, int32_t side, uint32_t owner) {
                    if (chain) {
                        JoinAreas(result, *chain, chainSide, g, side, owner, nullptr);
                    } else {
                        AddArea(result, g, side, owner);
                        if (initial && !opened) {
                            opened = &g;
                            openedSide = side;
                        }
                    }
                };
                if (e->side == 0 && e->owner != 0) {
                    TGraphSegment* g = NewGraph(data);
                    // For the first element no previous joint is known yet, and this point stays
                    // null until the closing step below fills it.
                    SetPoint(*g, 0, previousJoint);
                    SetPoint(*g, 1, joint);
                    extend(*g, 1, e->owner);
                    chain = g;
                    chainSide = 1;
                }
                if (SplitTest(data, *e, n, true)) {
                    TGraphSegment* spoke = NewGraph(data);
                    SetPoint(*spoke, 0, joint);
                    if (e->owner != 0) extend(*spoke, 1, e->owner);
                    // The chain of e's owner stops at the spoke. It must be cleared even when n is
                    // unowned, or a later owned element would be linked to the wrong area.
                    chain = nullptr;
                    if (n.owner != 0) {
                        AddArea(result, *spoke, 0, n.owner);
                        chain = spoke;
                        chainSide = 0;
                    }
                    // Half 0 is fixed at the joint, so half 1 is the end that moves with the
                    // front.
                    e->graphSegment = spoke;
                    e->graphSide = 1;
                    initial = false;
                }
                previousJoint = joint;
            }
            e = e->next;
            if (e == first) break;
        }
        // The last half is linked to the first one. By now previousJoint is the joint before the
        // first element, which is the start point that was missing there.
        if (opened && chain) {
            TGraphSegment::THalf& start = opened->half[1 - openedSide];
            if (!start.point) start.point = previousJoint;
            uint32_t owner = opened->half[openedSide].area ? opened->half[openedSide].area->owner : 0;
            JoinAreas(result, *chain, chainSide, *opened, openedSide, owner, nullptr);
        }
    }
}

// Unlike mode 0, nothing is laid along the input, and the two halves of a spoke each start an area
// of their own without being linked to a neighbouring spoke.
void LayInitialGraphMode1(TOffsetResult& result, TWavefrontEngine& engine) {
    TEngineData& data = result.data;
    for (TFrontComponent* c = engine.componentList; c; c = c->next) {
        TFrontElement* first = c->first;
        if (!first) continue;
        TJointPoints points;
        const uint32_t bound = engine.elements.NextIndex() + 1;
        TFrontElement* e = first;
        for (uint32_t k = 0; e && e->next && k <= bound; ++k) {
            TFrontElement& n = *e->next;
            if ((e->owner != 0 || n.owner != 0) && SplitTest(data, *e, n, true)) {
                TGraphSegment* g = NewGraph(data);
                SetPoint(*g, 0, points.Point(data, JointPosition(*e)));
                if (e->owner != 0) AddArea(result, *g, 1, e->owner);
                if (n.owner != 0) AddArea(result, *g, 0, n.owner);
                e->graphSegment = g;
                e->graphSide = 1;
            } else if (e->owner != 0 || n.owner != 0) {
                // A joint without a split still passes through the point cache, so a following
                // split that rounds to the same grid point shares its record.
                points.Point(data, JointPosition(*e));
            }
            e = e->next;
            if (e == first) break;
        }
    }
}

// Lays the front on side 0 and links it against the walk: each new front piece precedes the one
// before it. At a joint, open and openSide name the half that the next piece must precede, S is
// the position of the previous joint and E that of the current one. Joining at a joint also
// records the full distance for the owner, while the chords inside a round join do not.
void AddFinalFront(TOffsetResult& result, TWavefrontEngine& engine) {
    TEngineData& data = result.data;
    const double D = data.distance;
    const TAreaOwnerMaxDistance full{D, 1};
    const int32_t m = JoinSteps(D, data.tolerance);
    for (TFrontComponent* c = engine.componentList; c; c = c->next) {
        TFrontElement* first = c->first;
        if (!first) continue;
        TGraphSegment* open = nullptr;
        int32_t openSide = 0;
        TGraphSegment* firstFront = nullptr;
        TDoublePoint S;
        TIntPoint* sPoint = nullptr;
        bool haveS = false;
        const uint32_t bound = engine.elements.NextIndex() + 1;
        TFrontElement* p = first;
        for (uint32_t k = 0; p && p->next && k <= bound; ++k) {
            TFrontElement& n = *p->next;
            if (p->owner == 0 && n.owner == 0) {
                // The joint's position is not computed here, so S would be stale for the next
                // element.
                haveS = false;
                p = p->next;
                if (p == first) break;
                continue;
            }
            const TDoublePoint E = FinalPosition(data, *p);
            TIntPoint* ePoint = nullptr;
            if (p->owner != 0) {
                if (!open) {
                    // The walk may start in the middle of an owned stretch, where the previous
                    // joint has not been visited yet.
                    if (!haveS && p->previous) {
                        S = FinalPosition(data, *p->previous);
                        haveS = true;
                    }
                    open = NewGraph(data);
                    openSide = 0;
                    if (haveS) SetEndPoint(data, *open, 0, S, sPoint);
                    AddArea(result, *open, 0, p->owner);
                    // The last joint leads back to the first element and must join this segment
                    // instead of making a second one.
                    if (!firstFront) firstFront = open;
                }
                if (p->side == 1 && haveS && m >= 2) {
                    const TIntPoint centre = EndOf(*p->segment);
                    const double cx = centre.x, cy = centre.y;
                    double r0x = S.x - cx, r0y = S.y - cy;
                    const double r1x = E.x - cx, r1y = E.y - cy;
                    auto cross1 = [&](double x, double y) { return x * r1y - y * r1x; };
                    // An end lying at most a quarter turn counter-clockwise from the start, or in
                    // the same direction, needs no chords between; otherwise the arc is followed
                    // clockwise.
                    if (!(cross1(r0x, r0y) >= 0 && r0x * r1x + r0y * r1y >= 0)) {
                        const double a = 2 * M_PI / m, ca = std::cos(a), sa = std::sin(a);
                        double tx = r0x, ty = r0y;
                        for (int32_t step = 0; step < m; ++step) {
                            const double before = cross1(tx, ty);
                            const double nx = tx * ca + ty * sa, ny = -tx * sa + ty * ca;
                            tx = nx;
                            ty = ny;
                            // The cross product turning from negative to non-negative means that
                            // the step has passed E. With m = 10, a quarter turn emits points at
                            // 36 and 72 degrees and stops at 108, so three chords result.
                            if (cross1(tx, ty) >= 0 && before < 0) break;
                            TIntPoint* q = nullptr;
                            SetEndPoint(data, *open, 1, TDoublePoint{cx + tx, cy + ty}, q);
                            TGraphSegment* fresh = NewGraph(data);
                            SetPoint(*fresh, 0, q);
                            JoinAreas(result, *fresh, 0, *open, 0, p->owner, nullptr);
                            open = fresh;
                        }
                    }
                }
                SetEndPoint(data, *open, 1, E, ePoint);
            }
            if (p->graphSegment) {
                TGraphSegment* spoke = p->graphSegment;
                uint8_t spokeSide = p->graphSide;
                EndGraphSegment(result, spoke, spokeSide, *p, n, E, ePoint);
                // The parabola may have replaced the spoke, and the joins below must use its last
                // piece.
                p->graphSegment = spoke;
                p->graphSide = spokeSide;
                if (p->owner != 0 && open) JoinAreas(result, *spoke, spokeSide, *open, 0, p->owner, &full);
                open = nullptr;
                if (n.owner != 0) {
                    open = spoke;
                    // The other half of the spoke belongs to n, whose front piece has to precede
                    // it.
                    openSide = 1 - spokeSide;
                }
            } else if (p->owner != 0) {
                openSide = 0;
            }
            if (n.owner != 0) {
                TGraphSegment* front;
                if (&n == first && firstFront) {
                    front = firstFront;
                } else {
                    front = NewGraph(data);
                    SetEndPoint(data, *front, 0, E, ePoint);
                    if (!open) AddArea(result, *front, 0, n.owner);
                }
                if (open) JoinAreas(result, *front, 0, *open, openSide, n.owner, &full);
                open = front;
                openSide = 0;
            } else {
                open = nullptr;
            }
            S = E;
            sPoint = ePoint;
            haveS = true;
            p = p->next;
            if (p == first) break;
        }
    }
}

void FinishGraph(TOffsetResult& result, TWavefrontEngine& engine) {
    TEngineData& data = result.data;
    // Bits per graph segment: 1 and 2 say that a joint still draws its half 1 or half 0 end, 4 and
    // 8 that pruning starts along side 1 or side 0, and 16 that it has been pruned.
    ADT::THashTable<TGraphSegment*, uint32_t> flags(8, nullptr, 0u);
    if (data.pruning) {
        ForEachElement(engine, [&](TFrontComponent&, TFrontElement& e) {
            if (!e.graphSegment) return;
            uint32_t f = 0;
            flags.Lookup(e.graphSegment, f);
            flags.Set(e.graphSegment, f | (e.graphSide ? 1u : 2u));
        });
        std::vector<TGraphSegment*> listed;
        for (TArea* a = result.areas; a; a = a->next) {
            TGraphSegment* g = a->first;
            if (!g) continue;
            const int32_t s = a->side & 1;
            uint32_t f = 0;
            flags.Lookup(g, f);
            const uint32_t carriedOther = s == 1 ? 2u : 1u;
            const TArea* other = g->half[1 - s].area;
            // A segment dangles when nothing precedes it on this side and no joint is drawing its
            // other end. It is kept when its two sides have different owners or one has no area,
            // since it then bounds an area.
            if (g->half[s].previous || (f & carriedOther) || !other || other->owner != a->owner) continue;
            flags.Set(g, f | (s == 1 ? 4u : 8u));
            // Candidates are collected first because pruning removes and merges entries of the
            // area list being read here.
            listed.push_back(g);
        }
        const uint32_t bound = data.graphSegments.NextIndex() + 1;
        for (TGraphSegment* g : listed) {
            uint32_t f = 0;
            flags.Lookup(g, f);
            if (f & 16u) continue;
            int32_t s = (f & 4u) ? 1 : 0;
            TGraphSegment* at = g;
            for (uint32_t steps = 0; at && steps <= bound; ++steps) {
                TGraphSegment::THalf& walked = at->half[s];
                TGraphSegment::THalf& back = at->half[1 - s];
                // Areas and links are copied before the halves are cleared, as the steps below
                // still need them.
                TArea* area = walked.area;
                TArea* otherArea = back.area;
                TGraphSegment* next = walked.next;
                const int32_t nextSide = walked.flags & 1;
                TGraphSegment* previous = back.previous;
                const int32_t previousSide = (back.flags >> 1) & 1;
                if (next && next->half[nextSide].previous == at) next->half[nextSide].previous = nullptr;
                if (previous && previous->half[previousSide].next == at) previous->half[previousSide].next = nullptr;
                for (TGraphSegment::THalf* h : {&walked, &back}) {
                    h->area = nullptr;
                    h->next = h->previous = nullptr;
                    h->flags = 0;
                }
                uint32_t fa = 0;
                flags.Lookup(at, fa);
                flags.Set(at, fa | 16u);
                // Nothing follows, so the segment was the last of its chain and its areas have no
                // halves left.
                if (!next) {
                    if (area) RemoveArea(result, *area);
                    if (otherArea && otherArea != area) RemoveArea(result, *otherArea);
                    break;
                }
                if (area) {
                    // The area may have started at the pruned segment, so its start moves on.
                    area->first = next;
                    area->side = nextSide;
                }
                // When the same segment comes next on one side and previous on the other, it now
                // dangles itself, and the walk goes on with it.
                if (previous == next) {
                    at = next;
                    s = nextSide;
                    continue;
                }
                // Other segments meet at this end, so the two neighbours are linked across the gap
                // and pruning stops.
                if (previous && area) JoinAreas(result, *previous, previousSide, *next, nextSide, area->owner, nullptr);
                break;
            }
        }
    }
    ForEachElement(engine, [&](TFrontComponent&, TFrontElement& e) {
        if (!e.graphSegment || !e.next) return;
        uint32_t f = 0;
        flags.Lookup(e.graphSegment, f);
        // Pruned segments may still be referenced by elements and must not be ended. Without
        // pruning the table is empty and this test lets all of them through.
        if (f & 16u) return;
        const TDoublePoint p = FinalPosition(data, e);
        TIntPoint* cache = nullptr;
        TGraphSegment* g = e.graphSegment;
        uint8_t side = e.graphSide;
        EndGraphSegment(result, g, side, e, *e.next, p, cache);
        e.graphSegment = g;
        e.graphSide = side;
    });
}

}  // namespace RQV
