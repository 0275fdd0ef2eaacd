/*
 * Carries fills along the sweep's active list and turns the entries around an event point into
 * output chains. A range is named by the entries just outside it, so work runs from the one after
 * first up to, but without, end. Propagation sets an entry's fill, the one on its right, and its
 * boundary flag; opening with onlyBoundaries reads that flag and linking reads the fill, so fills
 * must be current first. Closing detaches the open chains from their entries, ends them at the
 * point and links neighbours. A map marked exact gets rational chains, any other gets integer
 * chains on rounded points.
 */
#include "TSweepChains.h"

#include "TChainMerge.h"

#include "TException.h"
#include "TPointMeasure.h"

namespace GeoMapper {

namespace {

bool SCEqual(const ADT::TIntPoint& a, const ADT::TIntPoint& b) { return a.x == b.x && a.y == b.y; }

ADT::TIntPoint SCRounded(const TSweepPoint& p) { return p.exact ? RoundToIntPoint(p.Ref()) : p.integer; }

// Takes a state from the left of the entry to its right. An entry without chains passes null and a
// count of 0, as there is no element 0 to point at.
void SCCross(TFillComputingState& s, const TActiveEntry* e) {
    s.CrossLeftToRight(e->info.chains.Count() ? &e->info.chains[0] : nullptr, e->info.chains.Count());
}

// The inverse of SCCross: a state right of the entry becomes the state left of it.
void SCUncross(TFillComputingState& s, const TActiveEntry* e) {
    s.CrossRightToLeft(e->info.chains.Count() ? &e->info.chains[0] : nullptr, e->info.chains.Count());
}

// An entry carries an edge when its fill differs from its left neighbour's.
void SCFlag(TActiveEntry* e, const TFill* left) {
    // Fills are compared by address, so two fill objects with the same content would still make a
    // boundary.
    if (e->info.fill != left)
        e->info.flags |= TActiveInfo::kBoundary;
    else
        e->info.flags &= ~TActiveInfo::kBoundary;
}

// With merging of equal fills an entry counts only as a boundary; without it, it counts regardless
// of its flag.
int32_t SCCounts(const TActiveEntry* e, bool mergeEqualFills) {
    return e->info.IsBoundary() || !mergeEqualFills ? 1 : 0;
}

TFillComputingState* SCNewState() {
    TFillComputingState* s = new (std::nothrow) TFillComputingState();
    if (!s) ADT_THROW_MEMORY();
    return s;
}

// A state an entry keeps is copied before it is changed.
void SCOwn(TFillComputingState*& state, bool& stored) {
    // While stored is true an entry owns the state, and changing it in place would spoil that
    // entry's cache. Otherwise the caller owns it and may change it directly. On return the caller
    // owns the state in both cases.
    if (!stored) return;
    TFillComputingState* copy = SCNewState();
    try {
        copy->Copy(*state);
    } catch (...) {
        // Only the copy is freed here; state and stored are still untouched, so the caller's own
        // cleanup does not delete the state the entry owns.
        delete copy;
        throw;
    }
    state = copy;
    stored = false;
}

// A chain side points to its neighbour on `side`; the neighbour's link back
// is redirected from (c, s) to (d, t).
void SCRedirect(TCutChain* neighbour, int32_t nside, bool viaNext, TCutChain* c, int32_t s, TCutChain* d,
                int32_t t) {
    // A link from C to itself has no neighbour to redirect; ReplaceFlipped rewrites those on D
    // directly.
    if (!neighbour || neighbour == c) return;
    TChainSide& r = neighbour->side[nside];
    // A neighbour reached through next refers back through its previous link, and the other way
    // round. The link is changed only while it still names (c, s), so one that already leads
    // elsewhere stays as it is.
    if (viaNext) {
        if (r.previous == c && r.PreviousSide() == s) {
            r.previous = d;
            r.flags = uint8_t((r.flags & ~TChainSide::kPreviousSide) | (t ? TChainSide::kPreviousSide : 0));
        }
    } else if (r.next == c && r.NextSide() == s) {
        r.next = d;
        r.flags = uint8_t((r.flags & ~TChainSide::kNextSide) | (t ? TChainSide::kNextSide : 0));
    }
}

}  // namespace

// States and fills.

TFill* TChainFills::RightOf(const Input::TInputChain* const* chains, int32_t count, TFill* left) const {
    // Follows the chains as steps from fill to fill, whatever their order in the array. With left
    // = A and chains (B to C), (A to B), the first round takes the second chain and reaches B, the
    // next takes the first chain and reaches C. The walk stops at the first fill from which no
    // unused chain leads on.
    TFill* at = left;
    bool matched = false;
    // Each round takes one chain, so the walk ends within `count` rounds.
    uint64_t used = 0;
    // The used chains are bits of a 64-bit mask, so rounds and indices stay below 64; a larger
    // shift would be undefined.
    for (int32_t round = 0; round < count && round < 64; ++round) {
        bool step = false;
        for (int32_t i = 0; i < count && i < 64; ++i) {
            TFill* l = nullptr;
            TFill* r = nullptr;
            if ((used >> i) & 1 || !Get(chains[i], l, r) || l != at) continue;
            used |= uint64_t(1) << i;
            at = r;
            step = matched = true;
            break;
        }
        if (!step) break;
    }
    // Without chains the fill passes through unchanged. When no chain starts from the left fill,
    // the last chain's right fill is taken, or the left fill if Get has none for that chain.
    if (matched || count == 0) return at;
    TFill* l = nullptr;
    TFill* r = nullptr;
    return Get(chains[count - 1], l, r) ? r : left;
}

// True means that the entry now owns the state and its former one is deleted; false leaves
// ownership with the caller. The state passed must not be the one the entry already holds, since
// that one is deleted first.
bool TSweepChains::KeepState(TActiveEntry* entry, TFillComputingState* state) {
    if (!fContext.DrawCaching(WindingEntriesInUse())) return false;
    delete entry->info.cachedState;
    entry->info.cachedState = state;
    return true;
}

// Copies the state of the nearest entry at or left of this one that holds one, then crosses the
// entries after it up to and including this one. The caller owns the result.
TFillComputingState* TSweepChains::StateRightOf(TActiveEntry* entry) {
    TActiveEntry* holder = entry;
    // More steps than the list has entries means that its links run in a circle, which throws
    // instead of looping forever.
    const int64_t bound = int64_t(fList.Count()) + 1;
    for (int64_t steps = 0; holder && !holder->info.cachedState; ++steps) {
        if (steps > bound) ADT_THROW_ACCESS();
        holder = fList.Previous(holder);
    }
    // The leftmost entry always holds one.
    if (!holder) ADT_THROW_ACCESS();
    TFillComputingState* s = SCNewState();
    try {
        s->Copy(*holder->info.cachedState);
        // The holder itself is not crossed, because its cached state already lies on its right; if
        // the entry is its own holder, the plain copy is the answer.
        for (TActiveEntry* e = holder; e != entry;) {
            e = fList.Next(e);
            if (!e) ADT_THROW_ACCESS();
            SCCross(*s, e);
        }
    } catch (...) {
        delete s;
        throw;
    }
    return s;
}

// Recomputes the fills strictly between first and end, except that of the last entry, which keeps
// its fill and only has its flag renewed. Returns how many entries count under mergeEqualFills, or
// 0 for an empty range.
int32_t TSweepChains::PropagateFills(TActiveEntry* first, TActiveEntry* end, bool mergeEqualFills) {
    TActiveEntry* head = fList.Next(first);
    if (!head || head == end) return 0;
    TActiveEntry* last = fList.Previous(end);
    auto counts = [&](const TActiveEntry* e) { return SCCounts(e, mergeEqualFills); };
    auto flag = SCFlag;
    // A single entry is head and last at once, so there is no fill to compute.
    if (head == last) {
        flag(last, first->info.fill);
        return counts(last);
    }
    // With chain fills given, each fill follows from the left neighbour's fill and the entry's own
    // chains, and no winding state is needed or cached.
    if (chainFills) {
        int32_t count = 0;
        TFill* left = first->info.fill;
        for (TActiveEntry* e = head; e != last; e = fList.Next(e)) {
            if (!e) ADT_THROW_ACCESS();
            e->info.fill =
                chainFills->RightOf(e->info.chains.Count() ? &e->info.chains[0] : nullptr, e->info.chains.Count(), left);
            flag(e, left);
            left = e->info.fill;
            count += counts(e);
        }
        flag(last, left);
        return count + counts(last);
    }
    // The state right of `first`: stored there, or derived (and offered to
    // `first` for keeping).
    TFillComputingState* state = first->info.cachedState;
    // Tracks who owns the state: true while an entry keeps it, false while this method must delete
    // it. The leftward way is taken only when first holds no state and last does.
    bool stored = state != nullptr;
    if (!state && last->info.cachedState) return PropagateLeftward(first, head, last, mergeEqualFills);
    if (!state) {
        state = StateRightOf(first);
        // Keeping may be refused; the state then stays owned here and is carried on to the next
        // entry without a copy.
        stored = KeepState(first, state);
    }
    int32_t count = 0;
    const TFill* left = first->info.fill;
    try {
        for (TActiveEntry* e = head; e != last; e = fList.Next(e)) {
            if (!e) ADT_THROW_ACCESS();
            // Must come before the crossing: the state may be the one just stored at the entry on
            // the left, which has to go on describing that entry's right side.
            SCOwn(state, stored);
            SCCross(*state, e);
            e->info.fill = state->ComputeFill(fPool);
            flag(e, left);
            left = e->info.fill;
            count += counts(e);
            stored = KeepState(e, state);
        }
    } catch (...) {
        // A stored state belongs to its entry and must survive; deleting it here would leave that
        // entry with a dangling pointer.
        if (!stored) delete state;
        throw;
    }
    if (!stored) delete state;
    flag(last, left);
    return count + counts(last);
}

// From the state carried into the last entry, leftwards: undoing each
// entry's edges gives the state right of the entry before it, so no walk
// over the entries left of the range is needed.
int32_t TSweepChains::PropagateLeftward(TActiveEntry* first, TActiveEntry* head, TActiveEntry* last,
                                        bool mergeEqualFills) {
    auto counts = [&](const TActiveEntry* e) { return SCCounts(e, mergeEqualFills); };
    auto flag = SCFlag;
    TFillComputingState* state = last->info.cachedState;
    bool stored = true;
    int32_t count = 0;
    try {
        // For entries a, b, c in the range, undoing c gives the fill of b and lets c be flagged
        // against it; undoing b gives the fill of a and flags b. The loop then stands on a, the
        // head, which is flagged against first after the loop.
        for (TActiveEntry* e = last; e != head;) {
            TActiveEntry* before = fList.Previous(e);
            // The head must turn up before first does; otherwise the range and the list disagree.
            if (!before || before == first) ADT_THROW_ACCESS();
            SCOwn(state, stored);
            SCUncross(*state, e);
            before->info.fill = state->ComputeFill(fPool);
            flag(e, before->info.fill);
            count += counts(e);
            stored = KeepState(before, state);
            e = before;
        }
    } catch (...) {
        if (!stored) delete state;
        throw;
    }
    if (!stored) delete state;
    flag(head, first->info.fill);
    return count + counts(head);
}

// Chains.

TContourNode* TSweepChains::EnclosingContour(TActiveEntry* entry) const {
    // Searches leftwards, starting with the entry itself, for the nearest open chain whose side 0,
    // the one facing right, has a valid contour. Null means that none lies on the left.
    const int64_t bound = int64_t(fList.Count()) + 1;
    int64_t steps = 0;
    for (TActiveEntry* e = entry; e; e = fList.Previous(e)) {
        if (++steps > bound) ADT_THROW_ACCESS();
        TCutChain* c = e->info.openChain;
        if (c && (c->side[0].flags & TChainSide::kContourValid)) return c->side[0].contour;
    }
    return nullptr;
}

// Puts D, which runs the opposite way, in the place of C. Reversing a chain swaps its sides, so
// what C held on side s goes to side 1 - s of D, and links, contour heads and the neighbours'
// links back must all follow.
void TSweepChains::ReplaceFlipped(TCutChain* c, TCutChain* d) {
    for (int32_t s = 0; s < 2; ++s) {
        const int32_t t = 1 - s;
        const TChainSide& from = c->side[s];
        TChainSide& to = d->side[t];
        to.contour = from.contour;
        to.level = from.level;
        // A link to C itself becomes a link to D, its side flipped too.
        TCutChain* next = from.next == c ? d : from.next;
        const int32_t nextSide = from.next == c ? 1 - from.NextSide() : from.NextSide();
        TCutChain* previous = from.previous == c ? d : from.previous;
        const int32_t previousSide = from.previous == c ? 1 - from.PreviousSide() : from.PreviousSide();
        to.next = next;
        to.previous = previous;
        to.flags = uint8_t((from.flags & TChainSide::kContourValid) | (nextSide ? TChainSide::kNextSide : 0) |
                           (previousSide ? TChainSide::kPreviousSide : 0));
        SCRedirect(from.next, from.NextSide(), true, c, s, d, t);
        SCRedirect(from.previous, from.PreviousSide(), false, c, s, d, t);
        // A contour that starts its loop at this side of C would otherwise keep naming a chain
        // that the caller is about to destroy.
        if ((from.flags & TChainSide::kContourValid) && from.contour && from.contour->head == c &&
            from.contour->headSide == s) {
            from.contour->head = d;
            from.contour->headSide = uint8_t(t);
        }
    }
    // D holds the links by now; clearing them leaves C without references to neighbours or
    // contours.
    for (TChainSide& side : c->side) side = TChainSide();
}

// Ends the open chains of the range at the rounded point, from left to right, and links each to
// the one closed before it. Returns 0 when nothing was closed, 1 for a single chain that ends at
// the point in its usual direction, and 2 for several chains or a single one that had to be turned
// round.
int32_t TSweepChains::CloseChains(TActiveEntry* first, TActiveEntry* end, const TSweepPoint& p,
                                  ADT::TDynArray<TClosedChain>& closed) {
    closed.Clear();
    if (fMap.exact) return CloseExactChains(first, end, p, closed);
    const ADT::TIntPoint q = SCRounded(p);
    TChainList& list = *fMap.chains;
    for (TActiveEntry* e = fList.Next(first); e && e != end; e = fList.Next(e)) {
        TIntCutChain* c = static_cast<TIntCutChain*>(e->info.openChain);
        if (!c) continue;
        e->info.openChain = nullptr;
        // Measured after rounding: a chain that had some length before it may now start and end on
        // the same grid point.
        const bool zero = SCEqual(*c->Vertex(c->FirstValidIndex()).integer, q);
        const TActiveEdge& edge = e->info.edges[0];
        const int32_t i = edge.index;
        const ADT::TIntPoint* pts = edge.chain->points;
        c->hasEnd = 0;
        // On an edge with index 5, a point equal to input point 6 ends the chain there, and one
        // equal to point 5 ends it there if the chain reaches back that far. Any other point
        // leaves the array ending at 5 and is stored as a separate end.
        if (SCEqual(q, pts[i + 1])) {
            c->SetLastIndex(i + 1);
        } else if (SCEqual(q, pts[i]) && i >= c->first) {
            c->SetLastIndex(i);
        } else {
            c->SetLastIndex(i);
            c->hasEnd = 1;
            c->end = q;
        }
        // A chain opened and closed inside edge 5 has first 6 and last 5: it holds no input
        // points, only its own two ends.
        if (c->ArrayCount() <= 0) c->flags |= TCutChain::kNoArray;
        c->flags = (c->flags & ~TCutChain::kStateMask) | TCutChain::kFinished;
        list.Register(c);
        TClosedChain made{c, {c, 1}, {c, 0}, zero};
        // Rounding moved the end below the vertex before it: the last piece
        // becomes a chain of its own, so that every chain stays ascending.
        const int32_t lastVertex = c->LastVertexIndex();
        // With a single vertex there is no piece before the end that could run downwards, and
        // vertex lastVertex - 1 must not be read.
        const bool single = lastVertex <= c->FirstValidIndex();
        const ADT::TIntPoint before = single ? q : *c->Vertex(lastVertex - 1).integer;
        if (!single && CompareYX(TPointRef{&q, nullptr}, TPointRef{&before, nullptr}) < 0) {
            // The piece is built from the point up to the vertex before it, so it ascends although
            // the closed chain came down along it.
            TIntCutChain* d =
                list.NewIntChain(nullptr, &q, 0, &before, 0, TCutChain::kFinished, 0, true);
            // If that piece was the whole chain, D replaces it. Otherwise the chain is cut back by
            // one vertex and stays.
            if (lastVertex - c->FirstValidIndex() == 1) {
                ReplaceFlipped(c, d);
                list.Destroy(c);
            } else {
                // The chain is taken out of the list while its end changes and registered again in
                // its shortened form. Its last vertex is either the separate end or the last input
                // point, and just that one is dropped.
                list.Unregister(c);
                if (c->hasEnd)
                    c->hasEnd = 0;
                else
                    c->SetLastIndex(c->last - 1);
                if (c->ArrayCount() <= 0) c->flags |= TCutChain::kNoArray;
                list.Register(c);
                // Both chains now end at the vertex where they were cut. Linking them there on
                // either side keeps the two faces running past the cut.
                LinkChains(fMap.nodes, c, 1, d, 0, 1, nullptr);
                LinkChains(fMap.nodes, d, 1, c, 0, 1, nullptr);
            }
            // D starts at the point instead of ending there, so its two sides change roles against
            // the usual entry.
            made = TClosedChain{d, {d, 0}, {d, 1}};
        }
        closed.Append(made);
        // The face between two neighbours lies on the right of the earlier chain and on the left
        // of this one; the link closes it at the point.
        if (closed.Count() >= 2) {
            const TClosedChain& x = closed[closed.Count() - 2];
            LinkChains(fMap.nodes, made.in.chain, made.in.side, x.out.chain, x.out.side, 1, nullptr);
            // This can shorten the list, so the next chain closed is linked to the merged one.
            if (mergeOverlaps) FoldBack(closed);
        }
    }
    if (closed.Count() == 0) return 0;
    if (closed.Count() == 1 && closed[0].in.side == 1) return 1;
    return 2;
}

void TSweepChains::DissolveChain(TCutChain* x) {
    TChainList& list = *fMap.chains;
    TContourNode* emptied[2] = {nullptr, nullptr};
    // X has no length: each loop through it goes on past it on the same
    // side (the faces on its two sides stay apart).
    for (int32_t s = 0; s < 2; ++s) {
        TChainSide& own = x->side[s];
        if (own.previous == x) continue;
        // The walk through X from (X, s) to the first other chain.
        TCutChain* next = own.next;
        int32_t nextSide = own.NextSide();
        // If the next link leads back to X, the walk goes on from the side it names. With (X, 0)
        // leading to (X, 1), the chain after (X, 1) is the one wanted.
        for (int32_t steps = 0; next == x; ++steps) {
            if (steps > 2) ADT_THROW_ACCESS();
            const TChainSide& through = x->side[nextSide];
            next = through.next;
            nextSide = through.NextSide();
        }
        TCutChain* previous = own.previous;
        const int32_t previousSide = own.PreviousSide();
        TContourNode* node = (own.flags & TChainSide::kContourValid) ? own.contour : nullptr;
        if (previous && next) {
            // Previous and next are joined directly, each with the side on which the loop passes
            // it.
            TChainSide& p = previous->side[previousSide];
            p.next = next;
            p.flags = uint8_t((p.flags & ~TChainSide::kNextSide) | (nextSide ? TChainSide::kNextSide : 0));
            TChainSide& n = next->side[nextSide];
            n.previous = previous;
            n.flags = uint8_t((n.flags & ~TChainSide::kPreviousSide) | (previousSide ? TChainSide::kPreviousSide : 0));
            // The contour stays, but may not start at a chain that is going away.
            if (node && node->head == x) {
                node->head = next;
                node->headSide = uint8_t(nextSide);
            }
        }
    }
    // A loop of X alone loses its last chain: its node goes, its children
    // to its container.
    for (int32_t s = 0; s < 2; ++s) {
        TChainSide& own = x->side[s];
        TContourNode* node = (own.flags & TChainSide::kContourValid) ? own.contour : nullptr;
        const bool alone = (!own.next || own.next == x) && (!own.previous || own.previous == x);
        if (!node || node->head != x || !alone || node == emptied[0]) continue;
        emptied[s] = node;
        // A root has no container to take its children, so they are only unlinked, one after
        // another until none is left.
        TContourNode* up = (node->flags & TContourNode::kRoot) ? nullptr : static_cast<TContourNode*>(node->parent);
        if (up)
            MoveChildren(node, up);
        else
            while (TContourNode* child = node->firstChild) UnlinkFromParent(child);
        UnlinkFromParent(node);
        FreeContourNode(fMap.nodes, node);
    }
    for (TChainSide& side : x->side) side = TChainSide();
    list.Destroy(x);
}

void TSweepChains::FoldBack(ADT::TDynArray<TClosedChain>& closed) {
    // The last chain and the one closed before it, while they leave the
    // point along one line: their common stretch becomes one chain, which
    // stands for both. Only where the faces beyond differ, so that the
    // merged chain stays.
    for (int32_t merges = 0; closed.Count() >= 2; ++merges) {
        // Each merge uses up a chain, so more merges than the map has chains means that the
        // structure is broken.
        if (merges > fMap.chains->chainCount) ADT_THROW_ACCESS();
        TClosedChain& x = closed[closed.Count() - 2];
        TClosedChain& y = closed[closed.Count() - 1];
        // Only chains with length that end at the point qualify; a piece turned round in
        // CloseChains has its sides swapped and stops the folding.
        auto normal = [](const TClosedChain& c) { return c.chain && !c.zero && c.in.side == 1 && c.out.side == 0; };
        if (!normal(x) || !normal(y)) return;
        const TChainSide& left = x.chain->side[1];
        const TChainSide& right = y.chain->side[0];
        // The fills are read through these contours, so both must be valid first.
        if (!(left.flags & TChainSide::kContourValid) || !(right.flags & TChainSide::kContourValid)) return;
        const TFill* lf = RegionFill(*left.contour);
        const TFill* rf = RegionFill(*right.contour);
        if (lf == rf) return;
        TCutChain* j = y.chain;
        int32_t side = 1;
        if (MergeOverlappingChains(1, fMap.nodes, j, side) != TMergeResult::kMerged || !j) return;
        // The merged chain takes the place of both: from a, b, c with b and c merged into j, the
        // list becomes a, j. The next round then tries a against j, as the two may overlap in
        // turn.
        closed.Truncate(closed.Count() - 1);
        closed[closed.Count() - 1] = TClosedChain{j, {j, 1}, {j, 0}, false};
    }
}

// Works like the integer way, but nothing is rounded, so no end can slip below the vertex before
// it and no chain is turned round. The result is therefore 0, 1 or 2 by the number closed alone.
int32_t TSweepChains::CloseExactChains(TActiveEntry* first, TActiveEntry* end, const TSweepPoint& p,
                                       ADT::TDynArray<TClosedChain>& closed) {
    const ADT::TRatPoint exact = p.exact ? p.rational : ADT::TRatPoint(p.integer);
    for (TActiveEntry* e = fList.Next(first); e && e != end; e = fList.Next(e)) {
        TRatCutChain* c = static_cast<TRatCutChain*>(e->info.openChain);
        if (!c) continue;
        e->info.openChain = nullptr;
        const TActiveEdge& edge = e->info.edges[0];
        // Only an integer point can coincide with the edge's upper input point; elsewhere the
        // chain keeps its own rational end after input point index.
        if (!p.exact && SCEqual(p.integer, edge.chain->points[edge.index + 1]))
            c->SetEnd(nullptr, edge.index + 1);
        else
            c->SetEnd(&exact, edge.index);
        if (c->ArrayCount() <= 0) c->flags |= TCutChain::kNoArray;
        const TClosedChain made{c, {c, 1}, {c, 0}, false};
        closed.Append(made);
        if (closed.Count() >= 2) {
            const TClosedChain& x = closed[closed.Count() - 2];
            LinkChains(fMap.nodes, c, 1, x.out.chain, x.out.side, 1, nullptr);
        }
    }
    return closed.Count() > 1 ? 2 : closed.Count();
}

// Starts a chain at the point for the entries of the range, or only for those flagged as
// boundaries, and returns how many were opened.
int32_t TSweepChains::OpenChains(TActiveEntry* first, TActiveEntry* end, const TSweepPoint& p, bool onlyBoundaries,
                                 ADT::TDynArray<TCutChain*>& opened) {
    opened.Clear();
    if (fMap.exact) return OpenExactChains(first, end, p, onlyBoundaries, opened);
    const ADT::TIntPoint q = SCRounded(p);
    TChainList& list = *fMap.chains;
    for (TActiveEntry* e = fList.Next(first); e && e != end; e = fList.Next(e)) {
        if (onlyBoundaries && !e->info.IsBoundary()) {
            // Clearing the pointer makes LinkOpenedChains pass over the entry, and the faces on
            // its two sides become one.
            e->info.openChain = nullptr;
            continue;
        }
        const TActiveEdge& edge = e->info.edges[0];
        const int32_t i = edge.index;
        const ADT::TIntPoint* pts = edge.chain->points;
        TIntCutChain* c;
        // On edge 5 the chain starts at input point 5 or 6 if the rounded point falls on one of
        // them. Otherwise it gets the point as its own start and goes on with input point 6.
        if (SCEqual(q, pts[i]))
            c = list.NewOpenIntChain(nullptr, edge.chain, i, 0);
        else if (SCEqual(q, pts[i + 1]))
            c = list.NewOpenIntChain(nullptr, edge.chain, i + 1, 0);
        else
            c = list.NewOpenIntChain(&q, edge.chain, i + 1, 0);
        // Only the start is settled here; CloseChains sets the real last index later.
        c->last = c->first;
        e->info.openChain = c;
        opened.Append(c);
    }
    return opened.Count();
}

int32_t TSweepChains::OpenExactChains(TActiveEntry* first, TActiveEntry* end, const TSweepPoint& p,
                                      bool onlyBoundaries, ADT::TDynArray<TCutChain*>& opened) {
    const ADT::TRatPoint exact = p.exact ? p.rational : ADT::TRatPoint(p.integer);
    TChainList& list = *fMap.chains;
    for (TActiveEntry* e = fList.Next(first); e && e != end; e = fList.Next(e)) {
        if (onlyBoundaries && !e->info.IsBoundary()) {
            e->info.openChain = nullptr;
            continue;
        }
        const TActiveEdge& edge = e->info.edges[0];
        const int32_t i = edge.index;
        const ADT::TIntPoint* pts = edge.chain->points;
        TRatCutChain* c;
        // The same three cases as for integer chains, but a rational point always becomes a
        // separate start.
        if (!p.exact && SCEqual(p.integer, pts[i]))
            c = list.NewOpenRatChain(nullptr, edge.chain, i, 0);
        else if (!p.exact && SCEqual(p.integer, pts[i + 1]))
            c = list.NewOpenRatChain(nullptr, edge.chain, i + 1, 0);
        else
            c = list.NewOpenRatChain(&exact, edge.chain, i + 1, 0);
        c->last = c->first;
        e->info.openChain = c;
        opened.Append(c);
    }
    return opened.Count();
}

// Joins each opened chain's right side to the left side of the next one, which starts the face
// between them at the point. The faces outside the first and last chain are not linked here.
int32_t TSweepChains::LinkOpenedChains(TActiveEntry* first, TActiveEntry* end, TContourNode* hint) {
    int32_t count = 0;
    TCutChain* previous = nullptr;
    for (TActiveEntry* e = fList.Next(first); e && e != end; e = fList.Next(e)) {
        TCutChain* c = e->info.openChain;
        if (!c) continue;
        ++count;
        if (previous) {
            TContourNode* node = LinkChains(fMap.nodes, previous, 0, c, 1, 1, hint);
            // The fill comes from the entry directly left of this one, even if that entry has no
            // chain: its fill is the one that borders this chain.
            if (node && IsRegion(*node)) node->fill = fList.Previous(e)->info.fill;
        }
        previous = c;
    }
    return count;
}

}  // namespace GeoMapper
