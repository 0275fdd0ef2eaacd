#include "TIntMap.h"

#include <utility>

#include "TException.h"

namespace GeoMapper {

namespace {

bool IMHas(const TChainSide& side) { return (side.flags & TChainSide::kContourValid) != 0; }

void IMSetNext(TCutChain* c, int32_t s, TCutChain* next, int32_t nextSide) {
    TChainSide& record = c->side[s];
    record.next = next;
    record.flags = uint8_t((record.flags & ~TChainSide::kNextSide) | (nextSide ? TChainSide::kNextSide : 0));
}

void IMSetPrevious(TCutChain* c, int32_t s, TCutChain* previous, int32_t previousSide) {
    TChainSide& record = c->side[s];
    record.previous = previous;
    record.flags =
        uint8_t((record.flags & ~TChainSide::kPreviousSide) | (previousSide ? TChainSide::kPreviousSide : 0));
}

void IMSetContour(TCutChain* c, int32_t s, TContourNode* node) {
    c->side[s].contour = node;
    c->side[s].flags |= TChainSide::kContourValid;
}

// A node as parent: none for a top node or the root.
TContourNode* IMParent(TContourNode* node) {
    return node->flags & TContourNode::kRoot ? nullptr : static_cast<TContourNode*>(node->parent);
}

// `to` takes `from`'s children; without `to` they become top nodes.
void IMAdoptOrFree(TContourNode* to, TContourNode* from) {
    if (to) {
        Adopt(to, from);
        return;
    }
    while (TContourNode* child = from->firstChild) UnlinkFromParent(child);
}

// R leaves its place and takes S's: S's parent (or S's root role), S's
// position at the front of that parent's children.
void IMTakePlace(TContourNode* r, TContourNode* s) {
    TContourNode* parent = IMParent(s);
    UnlinkFromParent(r);
    const bool root = (s->flags & TContourNode::kRoot) != 0;
    void* owner = root ? s->parent : nullptr;
    UnlinkFromParent(s);
    if (root) {
        r->flags |= TContourNode::kRoot;
        r->parent = owner;
        s->flags &= uint8_t(~TContourNode::kRoot);
        s->parent = nullptr;
    } else if (parent) {
        LinkUnder(r, parent);
    } else {
        r->parent = nullptr;
    }
}

int64_t IMBound(const TCutChain* c) { return c && c->list ? 2 * int64_t(c->list->chainCount) + 2 : 2; }

}  // namespace

void Adopt(TContourNode* r, TContourNode* s) { MoveChildren(s, r); }

void Meet(TContourNode* r, TContourNode* s, bool firstForm) {
    const bool rHole = IsHole(*r), sHole = IsHole(*s);
    // The pair whose loops close this node kind: both regions (first form)
    // or both holes (second form).
    const bool closing = firstForm ? !rHole && !sHole : rHole && sHole;
    const bool keepBoth = firstForm ? rHole && sHole : !rHole && !sHole;
    if (closing) {
        r->kind = firstForm ? TContourNode::kClosedRegion : TContourNode::kClosedHole;
        Adopt(r, s);
        UnlinkFromParent(s);
        return;
    }
    if (keepBoth) {
        Adopt(r, s);
        UnlinkFromParent(s);
        return;
    }
    // R of the kind the form closes, S of the other: S's children go to R's
    // parent and S leaves.
    if (firstForm ? !rHole : rHole) {
        IMAdoptOrFree(IMParent(r), s);
        UnlinkFromParent(s);
        return;
    }
    // R of the other kind takes S's place as an open node of S's kind.
    IMAdoptOrFree(IMParent(s), r);
    IMTakePlace(r, s);
    if (firstForm) {
        r->kind = TContourNode::kOpenRegion;
        r->fill = s->fill;
    } else {
        r->kind = TContourNode::kOpenHole;
    }
    Adopt(r, s);
}

TContourNode* LinkChains(ADT::TFixedSizeAllocator& nodes, TCutChain* a, int32_t sa, TCutChain* b, int32_t sb,
                         int32_t orientation, TContourNode* hint) {
    if (!a || !b || (sa & ~1) || (sb & ~1)) ADT_THROW_ACCESS();
    IMSetNext(a, sa, b, sb);
    IMSetPrevious(b, sb, a, sa);
    TChainSide& ra = a->side[sa];
    TChainSide& rb = b->side[sb];
    TContourNode* na = IMHas(ra) ? ra.contour : nullptr;
    TContourNode* nb = IMHas(rb) ? rb.contour : nullptr;
    if (na && !nb) {
        IMSetContour(b, sb, na);
    } else if (na && na == nb) {
        na->kind = orientation == 1 ? TContourNode::kClosedRegion : TContourNode::kClosedHole;
    } else if (na && nb) {
        // The absorbed node forwards to the survivor instead of having its
        // loop relabelled; it stays allocated so that its sides can follow.
        Meet(na, nb, orientation == 1);
        nb->forward = na;
    } else if (nb) {
        IMSetContour(a, sa, nb);
        nb->head = a;
        nb->headSide = uint8_t(sa);
    } else {
        TContourNode* node = NewContourNode(nodes, a, sa, orientation == 1 ? 1 : -1, hint, nullptr);
        IMSetContour(a, sa, node);
        IMSetContour(b, sb, node);
    }
    return a->side[sa].contour;
}

void UnlinkChain(ADT::TFixedSizeAllocator& nodes, TCutChain* c, int32_t end) {
    if (!c || (end & ~1)) ADT_THROW_ACCESS();
    TChainSide& own = c->side[end];
    TCutChain* other = end == 1 ? own.previous : own.next;
    const int32_t otherSide = end == 1 ? own.PreviousSide() : own.NextSide();
    if (!other) return;
    if (end == 1) {
        if (other->side[otherSide].next == c) IMSetNext(other, otherSide, nullptr, 0);
        IMSetPrevious(c, 1, nullptr, 0);
    } else {
        if (other->side[otherSide].previous == c) IMSetPrevious(other, otherSide, nullptr, 0);
        IMSetNext(c, 0, nullptr, 0);
    }
    TContourNode* node = IMHas(own) ? own.contour : nullptr;
    if (!node) return;
    TChainSide& far = other->side[otherSide];
    const bool ownAlone = !own.next && !own.previous;
    const bool farAlone = !far.next && !far.previous;
    if (ownAlone) own.flags &= uint8_t(~TChainSide::kContourValid);
    if (farAlone && far.contour == node) far.flags &= uint8_t(~TChainSide::kContourValid);
    const bool held = (IMHas(own) && own.contour == node) || (IMHas(far) && far.contour == node);
    if (!held) {
        IMAdoptOrFree(IMParent(node), node);
        UnlinkFromParent(node);
        FreeContourNode(nodes, node);
        return;
    }
    // The head stays on a chain that still holds the node.
    if (node->head == c && node->headSide == end && ownAlone) {
        node->head = other;
        node->headSide = uint8_t(otherSide);
    }
}

TCutChain* CycleBottom(TCutChain* c, int32_t s) {
    const int64_t bound = IMBound(c);
    TCutChain* best = nullptr;
    TPointRef bestPoint;
    TCutChain* chain = c;
    int32_t side = s;
    for (int64_t steps = 0; chain; ++steps) {
        if (steps > bound) ADT_THROW_ACCESS();
        if (side == 0 && chain->LastVertexIndex() >= chain->FirstValidIndex()) {
            const TPointRef start = chain->Vertex(chain->FirstValidIndex());
            if (!best || CompareYX(start, bestPoint) < 0) {
                best = chain;
                bestPoint = start;
            }
        }
        const TChainSide& record = chain->side[side];
        chain = record.next;
        side = record.NextSide();
        if (chain == c && side == s) break;
    }
    return best;
}

bool BottomOrientation(TCutChain* c, int32_t s) {
    TCutChain* l = CycleBottom(c, s);
    if (!l || !l->IsFinished()) return false;
    TCutChain* attached = l->side[0].next;
    if (!attached || !attached->IsFinished()) return false;
    const int32_t lf = l->FirstValidIndex(), af = attached->FirstValidIndex();
    if (l->LastVertexIndex() < lf + 1 || attached->LastVertexIndex() < af + 1) return false;
    const TPointRef m = attached->Vertex(af);
    return Turn(l->Vertex(lf + 1), m, m, attached->Vertex(af + 1)) <= 0;
}

namespace {

TContourNode* IMRegionOf(TContourNode* node) { return IsHole(*node) ? IMParent(node) : node; }

// A region node made on (c, s) under the candidate, with the fill of the
// candidate's region, its cycle assigned and the region's holes moved in.
void IMSplitOff(ADT::TFixedSizeAllocator& nodes, TCutChain* c, int32_t s, TContourNode* candidate) {
    TContourNode* node = NewContourNode(nodes, c, s, 1, candidate, nullptr);
    node->fill = RegionFill(*candidate);
    AssignCycle(node, c, s);
    if (TContourNode* region = IMRegionOf(candidate)) RedistributeHoles(region, node, nullptr);
}

}  // namespace

bool InsertChain(ADT::TFixedSizeAllocator& nodes, TCutChain* x, TCutChain* a, int32_t sa, TCutChain* b, int32_t sb) {
    if (!x || (a && (sa & ~1)) || (b && (sb & ~1))) ADT_THROW_ACCESS();
    // Every check comes before the first change.
    if (a && (!a->side[sa].next || !IMHas(a->side[sa]))) return false;
    if (b && (!b->side[sb].next || !IMHas(b->side[sb]))) return false;
    TContourNode* p = a ? a->side[sa].contour : nullptr;
    TContourNode* q = b ? b->side[sb].contour : nullptr;
    if (p && q && IMRegionOf(p) != IMRegionOf(q)) return false;
    // Two chords from one position would cross each other there.
    if (a && b && a == b && sa == sb) return false;
    x->side[0].flags = x->side[1].flags = 0;
    x->side[0].contour = x->side[1].contour = nullptr;
    TCutChain* afterB = b ? b->side[sb].next : nullptr;
    const int32_t afterBSide = b ? b->side[sb].NextSide() : 0;
    TCutChain* afterA = a ? a->side[sa].next : nullptr;
    const int32_t afterASide = a ? a->side[sa].NextSide() : 0;
    if (b) {
        IMSetNext(b, sb, x, 0);
        IMSetPrevious(x, 0, b, sb);
        IMSetNext(x, 1, afterB, afterBSide);
        IMSetPrevious(afterB, afterBSide, x, 1);
    } else {
        IMSetNext(x, 1, x, 0);
        IMSetPrevious(x, 0, x, 1);
    }
    if (a) {
        IMSetNext(a, sa, x, 1);
        IMSetPrevious(x, 1, a, sa);
        IMSetNext(x, 0, afterA, afterASide);
        IMSetPrevious(afterA, afterASide, x, 0);
    } else {
        IMSetNext(x, 0, x, 1);
        IMSetPrevious(x, 1, x, 0);
    }
    if (!p || !q) {
        // X hangs into the face from one position (or stands alone).
        if (TContourNode* node = p ? p : q) {
            IMSetContour(x, 0, node);
            IMSetContour(x, 1, node);
        }
        return true;
    }
    if (p == q) {
        if (p->kind == TContourNode::kClosedHole) {
            p->head = x;
            p->headSide = uint8_t(BottomOrientation(x, 1) ? 1 : 0);
        }
        AssignCycle(p, p->head, p->headSide);
        const int32_t free = IMHas(x->side[0]) && x->side[0].contour == p ? 1 : 0;
        if (IMHas(x->side[free]) && x->side[free].contour == p) return true;  // the cycle did not split
        IMSplitOff(nodes, x, free, p);
        return true;
    }
    TContourNode* absorbed;
    if (p->kind == TContourNode::kClosedHole)
        absorbed = p;
    else if (q->kind == TContourNode::kClosedHole)
        absorbed = q;
    else if (q->kind == TContourNode::kOpenHole)
        absorbed = BottomOrientation(q->head, q->headSide) ? p : q;
    else
        absorbed = p;
    TContourNode* survivor = absorbed == p ? q : p;
    TCutChain* oldHead = absorbed->head;
    const int32_t oldSide = absorbed->headSide;
    const bool wasOpen = !IsClosed(*absorbed);
    AssignCycle(survivor, survivor->head, survivor->headSide);
    IMAdoptOrFree(Container(survivor), absorbed);
    UnlinkFromParent(absorbed);
    FreeContourNode(nodes, absorbed);
    if (wasOpen && oldHead) IMSplitOff(nodes, oldHead, oldSide, survivor);
    return true;
}

void LinkPast(TCutChain* x) {
    // At X's start the walk that came in on side 1 goes on where side 0
    // left; at its end the one that came in on side 0 goes on where side 1
    // left. A turn of X onto itself there needs no link.
    for (int32_t end = 0; end < 2; ++end) {
        const TChainSide& in = x->side[end == 0 ? 1 : 0];
        const TChainSide& out = x->side[end == 0 ? 0 : 1];
        TCutChain* previous = in.previous;
        const int32_t previousSide = in.PreviousSide();
        TCutChain* next = out.next;
        const int32_t nextSide = out.NextSide();
        if (!previous || !next || previous == x || next == x) continue;
        IMSetNext(previous, previousSide, next, nextSide);
        IMSetPrevious(next, nextSide, previous, previousSide);
        for (const TChainSide* side : {&in, &out}) {
            TContourNode* node = IMHas(*side) ? side->contour : nullptr;
            if (node && node->head == x) {
                node->head = next;
                node->headSide = uint8_t(nextSide);
            }
        }
    }
}

namespace {

// The lowest start of the chains round a loop.
TPointRef IMLowest(TCutChain* c, int32_t s) {
    const int64_t bound = IMBound(c);
    TPointRef best;
    bool any = false;
    TCutChain* chain = c;
    int32_t side = s;
    for (int64_t steps = 0; chain; ++steps) {
        if (steps > bound) ADT_THROW_ACCESS();
        if (chain->LastVertexIndex() >= chain->FirstValidIndex()) {
            const TPointRef p = chain->Vertex(chain->FirstValidIndex());
            if (!any || CompareYX(p, best) < 0) best = p;
            any = true;
        }
        const TChainSide& record = chain->side[side];
        TCutChain* next = record.next;
        side = record.NextSide();
        chain = next;
        if (chain == c && side == s) break;
    }
    return best;
}

bool IMReaches(TCutChain* from, int32_t fromSide, TCutChain* to, int32_t toSide) {
    const int64_t bound = IMBound(from);
    TCutChain* chain = from;
    int32_t side = fromSide;
    for (int64_t steps = 0; chain; ++steps) {
        if (steps > bound) ADT_THROW_ACCESS();
        if (chain == to && side == toSide) return true;
        const TChainSide& record = chain->side[side];
        TCutChain* next = record.next;
        side = record.NextSide();
        chain = next;
        if (chain == from && side == fromSide) break;
    }
    return false;
}

// Every region met across the loop that is not under the hole yet moves
// there.
void IMGatherInside(TContourNode* hole, TCutChain* c, int32_t s) {
    const int64_t bound = IMBound(c);
    TCutChain* chain = c;
    int32_t side = s;
    for (int64_t steps = 0; chain; ++steps) {
        if (steps > bound) ADT_THROW_ACCESS();
        const TChainSide& across = chain->side[1 - side];
        TContourNode* other = IMHas(across) ? across.contour : nullptr;
        if (other && other != hole && IsRegion(*other) && other->parent != hole && !(other->flags & TContourNode::kRoot)) {
            UnlinkFromParent(other);
            LinkUnder(other, hole);
        }
        const TChainSide& record = chain->side[side];
        TCutChain* next = record.next;
        side = record.NextSide();
        chain = next;
        if (chain == c && side == s) break;
    }
}

void IMFreeNode(ADT::TFixedSizeAllocator& nodes, TContourNode* node) {
    IMAdoptOrFree(IMParent(node), node);
    UnlinkFromParent(node);
    FreeContourNode(nodes, node);
}

}  // namespace

namespace {

// The walk back from (c, s) along a loop that is not closed yet: the
// sides before it take the node too (a closed loop is walked round once).
void IMAssignBackward(TContourNode* node, TCutChain* c, int32_t s) {
    const int64_t bound = IMBound(c);
    TCutChain* chain = c->side[s].previous;
    int32_t side = c->side[s].PreviousSide();
    for (int64_t steps = 0; chain && !(chain == c && side == s); ++steps) {
        if (steps > bound) ADT_THROW_ACCESS();
        IMSetContour(chain, side, node);
        const TChainSide& at = chain->side[side];
        side = at.PreviousSide();
        chain = at.previous;
    }
}

// A loop of the sweep's that the removal made a cycle (a free end turned
// back on itself closes it) is closed.
void IMCloseIfCycle(TContourNode* node, TCutChain* c, int32_t s) {
    if (!node || !c || IsClosed(*node)) return;
    const int64_t bound = IMBound(c);
    TCutChain* chain = c;
    int32_t side = s;
    for (int64_t steps = 0; chain; ++steps) {
        if (steps > bound) ADT_THROW_ACCESS();
        const TChainSide& at = chain->side[side];
        side = at.NextSide();
        chain = at.next;
        if (chain == c && side == s) {
            node->kind = IsRegion(*node) ? TContourNode::kClosedRegion : TContourNode::kClosedHole;
            return;
        }
    }
}

}  // namespace

void RemoveCutChain(ADT::TFixedSizeAllocator& nodes, TCutChain* x, bool destroy) {
    if (!x || !x->list) ADT_THROW_ACCESS();
    TChainSide& s0 = x->side[0];
    TChainSide& s1 = x->side[1];
    // Free ends turn back: at the start side 0 into side 1, at the end
    // side 1 into side 0.
    if (!s1.previous && !s0.next) {
        IMSetNext(x, 0, x, 1);
        IMSetPrevious(x, 1, x, 0);
    }
    if (!s1.next && !s0.previous) {
        IMSetNext(x, 1, x, 0);
        IMSetPrevious(x, 0, x, 1);
    }
    TContourNode* r0 = IMHas(s0) ? s0.contour : nullptr;
    TContourNode* r1 = IMHas(s1) ? s1.contour : nullptr;
    const bool alone = s0.next == x && s1.next == x;
    // The positions after X on its two sides, once it is gone.
    TCutChain* a = s1.next;
    int32_t as = s1.NextSide();
    if (a == x) {
        a = s0.next;
        as = s0.NextSide();
    }
    TCutChain* b = s0.next;
    int32_t bs = s0.NextSide();
    if (b == x) {
        b = s1.next;
        bs = s1.NextSide();
    }
    if (!alone) LinkPast(x);
    TChainList* list = x->list;
    for (TChainSide& side : x->side) side = TChainSide();
    if (alone) {
        if (r0) IMFreeNode(nodes, r0);
        if (r1 && r1 != r0) IMFreeNode(nodes, r1);
        if (destroy) list->Destroy(x);
        return;
    }
    if (r0 && r1 && r0 != r1) {
        // Two loops become one. A region inside a hole gives way to the
        // hole; of two regions or two holes the second gives way.
        TContourNode* keep = r1;
        TContourNode* gone = r0;
        if (IsRegion(*r1) && IsHole(*r0)) {
            keep = r0;
            gone = r1;
        }
        if (gone->flags & TContourNode::kRoot) std::swap(keep, gone);
        if (IsHole(*keep) && IsRegion(*gone))
            IMAdoptOrFree(IMParent(keep), gone);
        else
            Adopt(keep, gone);
        UnlinkFromParent(gone);
        FreeContourNode(nodes, gone);
        TCutChain* from = keep->head == x || !keep->head ? a : keep->head;
        const int32_t fromSide = keep->head == x || !keep->head ? as : keep->headSide;
        AssignCycle(keep, from, fromSide);
        // A loop still open (the sweep's) has sides behind the walk's start.
        if (from) IMAssignBackward(keep, from, fromSide);
        IMCloseIfCycle(keep, from, fromSide);
        if (destroy) list->Destroy(x);
        return;
    }
    TContourNode* node = r0 ? r0 : r1;
    if (destroy) list->Destroy(x);
    if (!node || !a || !b || IMReaches(a, as, b, bs)) {
        if (node) {
            AssignCycle(node, a ? a : b, a ? as : bs);
            IMCloseIfCycle(node, a ? a : b, a ? as : bs);
        }
        return;
    }
    // One loop split in two: the lower part keeps a region's node.
    TCutChain* keepChain = a;
    int32_t keepSide = as;
    TCutChain* newChain = b;
    int32_t newSide = bs;
    if (IsRegion(*node) && CompareYX(IMLowest(b, bs), IMLowest(a, as)) < 0) {
        std::swap(keepChain, newChain);
        std::swap(keepSide, newSide);
    }
    node->head = keepChain;
    node->headSide = uint8_t(keepSide);
    AssignCycle(node, keepChain, keepSide);
    TContourNode* hole = NewContourNode(nodes, newChain, newSide, -1, node, nullptr);
    hole->kind = TContourNode::kClosedHole;
    AssignCycle(hole, newChain, newSide);
    IMGatherInside(hole, newChain, newSide);
}

int32_t MergeEqualFillRegions(ADT::TFixedSizeAllocator& nodes, TChainList& chains) {
    int32_t removed = 0;
    for (TCutChain* c = chains.firstChain; c;) {
        TCutChain* next = c->next;
        const TChainSide& s0 = c->side[0];
        const TChainSide& s1 = c->side[1];
        if (IMHas(s0) && IMHas(s1)) {
            const TFill* f0 = RegionFill(*s0.contour);
            const TFill* f1 = RegionFill(*s1.contour);
            if (f0 && f0 == f1) {
                RemoveCutChain(nodes, c);
                ++removed;
            }
        }
        c = next;
    }
    return removed;
}

bool AllChainsCode1(const TContourNode* region) {
    if (!region || !IsRegion(*region)) return false;
    const int64_t bound = region->head && region->head->list ? int64_t(region->head->list->chainCount) + 2 : 2;
    int64_t contours = 0;
    for (const TContourNode* node = region; node; node = node == region ? region->firstChild : node->nextSibling) {
        if (++contours > bound) ADT_THROW_ACCESS();
        TContourChainIterator chains(node);
        TCutChain* c;
        int32_t side;
        while (chains.Next(c, side))
            if (c->Code() != 1) return false;
    }
    return true;
}

TIntMap::TIntMap(const Input::TStack& stack, TFill* fill, int32_t buildMode, bool exactChains)
    : nodes(sizeof(TContourNode), 256), mode(buildMode), exact(exactChains) {
    if (mode != 1 && mode != 2) ADT_THROW_ACCESS();
    chains = new TChainList();
    try {
        Input::TStackData* body = stack.GetData();
        if (exact) {
            for (TCutChain** frame : {&frame1, &frame2}) {
                TRatCutChain* c = chains->NewWholeRatChain(frame == &frame1 ? &body->leftFrame : &body->rightFrame, 0);
                c->SetEnd(nullptr, c->last);
                *frame = c;
            }
        } else {
            frame1 = chains->NewIntChain(&body->leftFrame, nullptr, 0, nullptr, body->leftFrame.count - 1,
                                         TCutChain::kFinished, 0, false);
            frame2 = chains->NewIntChain(&body->rightFrame, nullptr, 0, nullptr, body->rightFrame.count - 1,
                                         TCutChain::kFinished, 0, false);
        }
        root = NewContourNode(nodes, frame1, 0, 1, nullptr, this);
        IMSetContour(frame1, 0, root);
        LinkChains(nodes, frame1, 0, frame2, 1, 1, nullptr)->fill = fill;
        // Vertex 2 of the right frame chain, its corner (M, -M).
        const ADT::TIntPoint* corner = body->rightFrame.count > 1 ? &body->rightFrame.points[1] : nullptr;
        if (mode == 1) {
            position1.point = corner;
            position1.integer = 1;
            position1.phase = 1;
        } else if (corner) {
            TPointRef event;
            event.integer = corner;
            position2.Set(event, nullptr, 1);
        } else {
            position2.event = TPointRef();
            position2.auxiliary = nullptr;
            position2.integer = 0;
            position2.phase = 1;
        }
    } catch (...) {
        if (root) FreeBelow(root);
        delete chains;
        throw;
    }
}

void TIntMap::Finish() {
    if (root->kind == TContourNode::kOpenRegion || root->kind == TContourNode::kOpenHole)
        LinkChains(nodes, frame2, 1, frame1, 0, 1, nullptr);
}

void TIntMap::FreeBelow(TContourNode* top) {
    // Depth-first without recursion: a child is released once it has none.
    // Every node is entered once from its parent and once from each child.
    const int64_t bound = 2 * (nodes.GetBytesInUse() / int64_t(sizeof(TContourNode))) + 2;
    int64_t steps = 0;
    TContourNode* node = top;
    while (node) {
        if (++steps > bound) ADT_THROW_ACCESS();
        if (node->firstChild) {
            node = node->firstChild;
            continue;
        }
        TContourNode* up = node == top ? nullptr : IMParent(node);
        UnlinkFromParent(node);
        FreeContourNode(nodes, node);
        node = up;
    }
}

TIntMap::~TIntMap() {
    FreeBelow(root);
    delete chains;
}

}  // namespace GeoMapper
