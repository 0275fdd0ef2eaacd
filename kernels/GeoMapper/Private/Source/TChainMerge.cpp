// Merging two integer chains that leave a junction along each other: the
// common stretch becomes one chain between the faces on their outer sides,
// the zero-width face between them loses it.
#include "TChainMerge.h"

#include <algorithm>
#include <vector>

#include "TException.h"
#include "TIntSegment.h"

namespace GeoMapper {

namespace {

bool CMEqual(const ADT::TIntPoint& a, const ADT::TIntPoint& b) { return a.x == b.x && a.y == b.y; }

void CMSetNext(TCutChain* c, int32_t s, TCutChain* n, int32_t ns) {
    c->side[s].next = n;
    c->side[s].flags = uint8_t((c->side[s].flags & ~TChainSide::kNextSide) | (ns ? TChainSide::kNextSide : 0));
}

void CMSetPrevious(TCutChain* c, int32_t s, TCutChain* p, int32_t ps) {
    c->side[s].previous = p;
    c->side[s].flags = uint8_t((c->side[s].flags & ~TChainSide::kPreviousSide) | (ps ? TChainSide::kPreviousSide : 0));
}

// Strictly inside the segment from p to q (all on one line is not asked).
bool CMInside(const ADT::TIntPoint& p, const ADT::TIntPoint& q, const ADT::TIntPoint& x) {
    const ADT::TIntSegment s = ADT::TIntSegment::FromPoints(p, q);
    if (ADT::SideOfPoint(s, x) != 0) return false;
    const int64_t t = (int64_t(x.x) - p.x) * (int64_t(q.x) - p.x) + (int64_t(x.y) - p.y) * (int64_t(q.y) - p.y);
    const int64_t l = (int64_t(q.x) - p.x) * (int64_t(q.x) - p.x) + (int64_t(q.y) - p.y) * (int64_t(q.y) - p.y);
    return t > 0 && t < l;
}

// The vertices of an integer chain from one end: from its start (away
// forward) or from its end (away backward).
std::vector<ADT::TIntPoint> CMAway(const TCutChain* c, bool fromStart) {
    std::vector<ADT::TIntPoint> out;
    for (int32_t k = c->FirstValidIndex(); k <= c->LastVertexIndex(); ++k) out.push_back(*c->Vertex(k).integer);
    if (!fromStart) std::reverse(out.begin(), out.end());
    return out;
}

// Sets a chain to the ascending vertex run [from, to] of `shape` (vertex
// numbers of the original chain), with a cut point q replacing one end.
void CMApply(TIntCutChain* c, const TIntCutChain& original, int32_t from, int32_t to, const ADT::TIntPoint* startCut,
             const ADT::TIntPoint* endCut) {
    TChainList* list = c->list;
    list->Unregister(c);
    const int32_t n = original.ArrayCount();
    auto arrayIndex = [&](int32_t k) { return original.first + k - 1; };
    // Start.
    c->hasStart = 0;
    int32_t firstArray = from;
    if (startCut) {
        c->hasStart = 1;
        c->start = *startCut;
        firstArray = from + 1;
    } else if (from == 0) {
        c->hasStart = 1;
        c->start = original.start;
        firstArray = 1;
    }
    c->hasEnd = 0;
    int32_t lastArray = to;
    if (endCut) {
        c->hasEnd = 1;
        c->end = *endCut;
        lastArray = to - 1;
    } else if (to == n + 1) {
        c->hasEnd = 1;
        c->end = original.end;
        lastArray = n;
    }
    if (firstArray < 1) firstArray = 1;
    if (lastArray > n) lastArray = n;
    c->flags &= ~TCutChain::kNoArray;
    if (c->vertices && lastArray >= firstArray) {
        c->first = int16_t(arrayIndex(firstArray));
        c->last = int16_t(arrayIndex(lastArray));
    } else {
        c->first = int16_t(c->vertices ? arrayIndex(firstArray) : 1);
        c->last = int16_t(c->first - 1);
        c->flags |= TCutChain::kNoArray;
    }
    c->flags &= ~(3u << 5);
    list->Register(c);
}

// Cuts chain c after vertex k, at q inside the next segment when given:
// the returned new chain holds the lower part, c keeps the upper part, and
// the two are linked to each other at the cut on both sides.
TIntCutChain* CMSplit(TIntCutChain* c, int32_t k, const ADT::TIntPoint* q) {
    TChainList* list = c->list;
    const TIntCutChain original = *c;
    TIntCutChain* lower = list->CopyIntChain(*c);
    const int32_t top = c->LastVertexIndex();
    if (q) {
        CMApply(lower, original, original.FirstValidIndex(), k + 1, nullptr, q);
        CMApply(c, original, k, top, q, nullptr);
    } else {
        CMApply(lower, original, original.FirstValidIndex(), k, nullptr, nullptr);
        CMApply(c, original, k, top, nullptr, nullptr);
        // The shared vertex k becomes the upper part's explicit start when
        // it is the lower part's explicit end.
        if (lower->hasEnd) {
            c->hasStart = 1;
            c->start = lower->end;
        }
    }
    // The lower part takes the links at the chain's start.
    for (int32_t s = 0; s < 2; ++s) lower->side[s] = c->side[s];
    lower->side[0].previous = nullptr;
    lower->side[1].next = nullptr;
    if (TCutChain* p = c->side[1].previous) CMSetNext(p, c->side[1].PreviousSide(), lower, 1);
    if (TCutChain* n = c->side[0].next) CMSetPrevious(n, c->side[0].NextSide(), lower, 0);
    if (c->side[1].previous == c) CMSetPrevious(lower, 1, lower, c->side[1].PreviousSide());
    if (c->side[0].next == c) CMSetNext(lower, 0, lower, c->side[0].NextSide());
    CMSetNext(lower, 1, c, 1);
    CMSetPrevious(c, 1, lower, 1);
    CMSetNext(c, 0, lower, 0);
    CMSetPrevious(lower, 0, c, 0);
    return lower;
}

// K takes D's outer side (the side `side` of D, the same number as K's
// inner side), and the face between them loses both; D is freed. The face's
// node goes when K and D were all of its loop.
void CMFold(ADT::TFixedSizeAllocator& nodes, TCutChain* k, TCutChain* d, int32_t side) {
    TChainSide& inner = k->side[side];
    TContourNode* face = (inner.flags & TChainSide::kContourValid) ? inner.contour : nullptr;
    const int32_t dInner = 1 - side;
    // The face's loop: ... -> (K, side) -> ... and (D, dInner): link the
    // chain before (K, side) to the chain after (D, dInner), and the chain
    // before (D, dInner) to the one after (K, side).
    struct End {
        TCutChain* c;
        int32_t s;
    };
    const End beforeK{inner.previous, inner.PreviousSide()}, afterK{inner.next, inner.NextSide()};
    const End beforeD{d->side[dInner].previous, d->side[dInner].PreviousSide()};
    const End afterD{d->side[dInner].next, d->side[dInner].NextSide()};
    auto isPair = [&](const End& e) { return e.c == k || e.c == d; };
    bool faceLeft = false;
    if (!isPair(beforeK) && !isPair(afterD) && beforeK.c && afterD.c) {
        CMSetNext(beforeK.c, beforeK.s, afterD.c, afterD.s);
        CMSetPrevious(afterD.c, afterD.s, beforeK.c, beforeK.s);
        faceLeft = true;
        if (face && (face->head == k || face->head == d)) {
            face->head = afterD.c;
            face->headSide = uint8_t(afterD.s);
        }
    }
    if (!isPair(beforeD) && !isPair(afterK) && beforeD.c && afterK.c) {
        CMSetNext(beforeD.c, beforeD.s, afterK.c, afterK.s);
        CMSetPrevious(afterK.c, afterK.s, beforeD.c, beforeD.s);
        faceLeft = true;
        if (face && (face->head == k || face->head == d)) {
            face->head = afterK.c;
            face->headSide = uint8_t(afterK.s);
        }
    }
    // K's inner side becomes D's outer side.
    TChainSide& outer = d->side[side];
    inner = outer;
    if (outer.next == d) inner.next = k;
    if (outer.previous == d) inner.previous = k;
    if (TCutChain* n = inner.next) CMSetPrevious(n, inner.NextSide(), k, side);
    if (TCutChain* p = inner.previous) CMSetNext(p, inner.PreviousSide(), k, side);
    TContourNode* outerNode = (outer.flags & TChainSide::kContourValid) ? outer.contour : nullptr;
    if (outerNode && outerNode->head == d) {
        outerNode->head = k;
        outerNode->headSide = uint8_t(side);
    }
    k->side[side].level = std::max(k->side[side].level, outer.level);
    for (TChainSide& s : d->side) s = TChainSide();
    d->list->Destroy(d);
    if (face && !faceLeft && face != outerNode) {
        TContourNode* up = (face->flags & TContourNode::kRoot) ? nullptr : static_cast<TContourNode*>(face->parent);
        if (up)
            MoveChildren(face, up);
        else
            while (TContourNode* child = face->firstChild) UnlinkFromParent(child);
        UnlinkFromParent(face);
        FreeContourNode(nodes, face);
    }
}

}  // namespace

TMergeResult MergeOverlappingChains(int32_t mode, ADT::TFixedSizeAllocator& nodes, TCutChain*& a, int32_t& sa) {
    if (!a || (sa & ~1)) return TMergeResult::kNotQualified;
    TCutChain* b = a->side[sa].next;
    const int32_t sb = a->side[sa].NextSide();
    if (!b || b == a || !a->IsFinished() || !b->IsFinished() || !a->list || a->list != b->list)
        return TMergeResult::kNotQualified;
    if (mode != 1 && mode != 2) return TMergeResult::kUnknownMode;
    // Both must leave the junction the same way: from their starts (A's
    // side 0 into B's side 1) or from their ends (A's side 1 into B's 0).
    if (sa == sb) return TMergeResult::kUnchanged;
    const bool fromStart = sa == 0;
    const std::vector<ADT::TIntPoint> av = CMAway(a, fromStart), bv = CMAway(b, fromStart);
    if (av.size() < 2 || bv.size() < 2 || !CMEqual(av[0], bv[0])) return TMergeResult::kUnchanged;
    const ADT::TIntPoint& j = av[0];
    if (mode == 2 && !CMEqual(av[1], bv[1])) return TMergeResult::kUnchanged;
    if (mode == 1 &&
        ADT::SideOfPoint(ADT::TIntSegment::FromPoints(j, av[1]), bv[1]) != 0)
        return TMergeResult::kUnchanged;
    // The walk: how far both run together.
    size_t ia = 1, ib = 1;
    bool cutA = false, cutB = false;
    ADT::TIntPoint cutPoint{};
    int32_t steps = 0;
    while (ia < av.size() && ib < bv.size()) {
        if (CMEqual(av[ia], bv[ib])) {
            ++ia;
            ++ib;
            cutA = cutB = false;
        } else if (mode == 1 && CMInside(av[ia - 1], av[ia], bv[ib])) {
            cutA = true;
            cutB = false;
            cutPoint = bv[ib];
            ++ib;
        } else if (mode == 1 && CMInside(bv[ib - 1], bv[ib], av[ia])) {
            cutB = true;
            cutA = false;
            cutPoint = av[ia];
            ++ia;
        } else {
            break;
        }
        ++steps;
    }
    if (steps == 0) return TMergeResult::kUnchanged;
    // The overlap on each chain: up to away-vertex ia - 1 (or the cut point
    // inside the segment after it).
    auto reach = [&](TIntCutChain* c, size_t i, bool cut, const std::vector<ADT::TIntPoint>& away) -> TIntCutChain* {
        const int32_t count = int32_t(away.size());
        const bool whole = !cut && i >= away.size();
        if (whole) return c;
        // Away-vertex index to the chain's vertex number.
        const int32_t lastAway = int32_t(i) - 1;
        auto number = [&](int32_t awayIndex) {
            return fromStart ? c->FirstValidIndex() + awayIndex : c->FirstValidIndex() + (count - 1 - awayIndex);
        };
        if (fromStart) {
            TIntCutChain* lower = CMSplit(c, number(lastAway), cut ? &cutPoint : nullptr);
            return lower;
        }
        // From the end: the upper part is the overlap.
        const int32_t k = cut ? number(lastAway) - 1 : number(lastAway);
        CMSplit(c, k, cut ? &cutPoint : nullptr);
        return c;
    };
    TIntCutChain* ai = static_cast<TIntCutChain*>(a);
    TIntCutChain* bi = static_cast<TIntCutChain*>(b);
    const bool aArray = a->vertices != nullptr, bArray = b->vertices != nullptr;
    const bool keepA = !bArray || (aArray && CompareInputChains(a->vertices, b->vertices) < 0);
    TIntCutChain* sa2 = reach(ai, ia, cutA, av);
    TIntCutChain* sb2 = reach(bi, ib, cutB, bv);
    // The junction's link after the splits: (A', sa) -> (B', sb).
    TCutChain* keep = keepA ? sa2 : sb2;
    TCutChain* drop = keepA ? sb2 : sa2;
    // K's inner side faces the zero-width face: A's side sa, B's side sb.
    const int32_t innerK = keepA ? sa : sb;
    CMFold(nodes, keep, drop, innerK);
    // The merged chain separates two equal regions: it goes.
    TContourNode* n0 = (keep->side[0].flags & TChainSide::kContourValid) ? keep->side[0].contour : nullptr;
    TContourNode* n1 = (keep->side[1].flags & TChainSide::kContourValid) ? keep->side[1].contour : nullptr;
    a = keep;
    if (n0 && n1 && RegionFill(*n0) && RegionFill(*n0) == RegionFill(*n1)) {
        RemoveCutChain(nodes, keep);
        a = nullptr;
    }
    return TMergeResult::kMerged;
}

}  // namespace GeoMapper
