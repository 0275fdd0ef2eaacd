// Cutting regions of the exact map: straight cut chains between boundary
// points, the cut at a neck, the two-sided walk down a strip that cuts it
// where a side changes its neighbour, and thin convex regions cut from
// their extreme points. Cutting only adds chains; a refused cut leaves
// every chain, link and node as it was.
#include <cmath>

#include "TException.h"
#include "TNarrowRegion.h"
#include "TPointMeasure.h"
#include "TRegionMeasure.h"
#include "TNeckCut.h"

namespace GeoMapper {

namespace {

using ADT::TRatPoint;
using ADT::TRational;

TPointRef MCRef(const TRatPoint& p) {
    // The reference borrows the address of p, so p must outlive it.
    TPointRef r;
    r.exact = &p;
    return r;
}

bool MCSameCursor(const TSegmentCursor& a, const TSegmentCursor& b) {
    return a.chain == b.chain && a.k == b.k && a.d == b.d;
}

TRegionRef MCRefOf(const TSegmentCursor& c) { return TRegionRef{c.chain, c.d}; }

// Sets one direction of a link only; the caller must set the matching previous link on the
// neighbour. The side bit shares its byte with other flags, which are kept.
void MCSetNext(TCutChain* c, int32_t s, TCutChain* next, int32_t nextSide) {
    TChainSide& r = c->side[s];
    r.next = next;
    r.flags = uint8_t((r.flags & ~TChainSide::kNextSide) | (nextSide ? TChainSide::kNextSide : 0));
}

void MCSetPrevious(TCutChain* c, int32_t s, TCutChain* previous, int32_t previousSide) {
    TChainSide& r = c->side[s];
    r.previous = previous;
    r.flags = uint8_t((r.flags & ~TChainSide::kPreviousSide) | (previousSide ? TChainSide::kPreviousSide : 0));
}

// A split to take back: the first piece and the rest.
struct TMCSplit {
    TRatCutChain* piece = nullptr;
    TRatCutChain* rest = nullptr;
};

// The rest takes its beginning back from the first piece, which goes:
// the inverse of the chain split.
void MCUndoSplit(TChainList& list, const TMCSplit& split) {
    TRatCutChain* p = split.piece;
    TRatCutChain* c = split.rest;
    TCutChain* next0 = p->side[0].next;
    const int32_t next0Side = p->side[0].NextSide();
    TCutChain* previous1 = p->side[1].previous;
    const int32_t previous1Side = p->side[1].PreviousSide();
    // The piece's side 0 turned straight into its own side 1, so no other chain is linked at its
    // start. The rejoined chain must turn round on itself in the same way; copying the links would
    // leave it pointing at the destroyed piece.
    if (previous1 == p && previous1Side == 0) {
        MCSetNext(c, 0, c, 1);
        MCSetPrevious(c, 1, c, 0);
    } else {
        MCSetNext(c, 0, next0, next0Side);
        if (next0) MCSetPrevious(next0, next0Side, c, 0);
        MCSetPrevious(c, 1, previous1, previous1Side);
        if (previous1) MCSetNext(previous1, previous1Side, c, 1);
    }
    for (int32_t s = 0; s < 2; ++s) {
        TContourNode* node = (p->side[s].flags & TChainSide::kContourValid) ? p->side[s].contour : nullptr;
        // A contour node headed by the piece has to move to the rest on the same side before the
        // piece is destroyed, or its head would dangle.
        if (node && node->head == p) {
            node->head = c;
            node->headSide = uint8_t(s);
        }
    }
    c->SetStartFrom(*p);
    list.Destroy(p);
}

// Where along chain c lies the point of a cursor: its segment index, then
// its place on the segment in the chain's direction.
int32_t MCComparePlaces(const TSegmentCursor& a, const TRatPoint& pa, const TSegmentCursor& b, const TRatPoint& pb) {
    if (a.k != b.k) return a.k < b.k ? -1 : 1;
    // Both points are measured on the forward segment, whatever way their cursors run, so cursors
    // on opposite sides of the chain compare alike. On a segment from (0, 0) to (10, 0), points at
    // x = 7 and x = 2 give 7/10 against 2/10, so the result is 1.
    TSegmentCursor forward(a.chain, a.k, true);
    ADT::TRatSegment seg;
    if (!forward.AsExactSegment(seg)) return 0;
    return TRational::Compare(seg.Parameter(pa), seg.Parameter(pb));
}

// CutBetween, recording the splits it made so that a later refusal can
// take them back.
TRatCutChain* MCCutBetween(TRatMapBuilder& map, const TRatPoint& a, const TRatPoint& b, const TSegmentCursor* atA,
                           const TRatPoint* p, const TSegmentCursor* atB, const TRatPoint* q, TSegmentCursor* first,
                           TSegmentCursor* second, TMCSplit* splits, int32_t& splitCount) {
    // The caller's array needs room for two splits, one for each end. On any refusal or exception
    // the count goes back to 0 and the splits are already undone; on success the caller may still
    // undo them, once the cut chain is removed.
    splitCount = 0;
    if (!atA && !atB) return nullptr;
    if ((atA && !atA->IsValid()) || (atB && !atB->IsValid())) return nullptr;
    if (TRatPoint::CompareXY(a, b) == 0) return nullptr;
    // a and b are the ends of the new chain, p and q the places where the old chains are split;
    // without p or q the end itself is that place.
    const TRatPoint pointA = p ? *p : a;
    const TRatPoint pointB = q ? *q : b;
    TSegmentCursor ca = atA ? *atA : TSegmentCursor(), cb = atB ? *atB : TSegmentCursor();
    TCutChain* posA = nullptr;
    TCutChain* posB = nullptr;
    int32_t sideA = 0, sideB = 0;
    auto cut = [&](TSegmentCursor& c, const TRatPoint& at, TCutChain*& pos, int32_t& side) {
        TRatCutChain* chain = c.chain;
        TRatCutChain* outChain = nullptr;
        int32_t outSide = 0;
        const bool split = chain->CutAt(c.d != 0, c.k, &at, outChain, outSide);
        // After a split the old chain object holds the later part, and its side 0 leads on to the
        // new first piece. That link is how the piece is found.
        if (split) splits[splitCount++] = TMCSplit{static_cast<TRatCutChain*>(chain->side[0].next), chain};
        pos = outChain;
        side = outSide;
        return split;
    };
    try {
        if (atA && atB && ca.chain == cb.chain) {
            // The later place first: a split there leaves the earlier one
            // on the new first piece, at the same segment index.
            if (MCComparePlaces(ca, pointA, cb, pointB) > 0) {
                // With A on segment 5 and B on segment 2 of one chain, A is cut first. B then lies
                // on the new piece, still at index 2, so only its chain changes. Without a split
                // the cursor already names the right chain.
                if (cut(ca, pointA, posA, sideA)) cb.chain = splits[splitCount - 1].piece;
                cut(cb, pointB, posB, sideB);
            } else {
                if (cut(cb, pointB, posB, sideB)) ca.chain = splits[splitCount - 1].piece;
                cut(ca, pointA, posA, sideA);
            }
        } else {
            if (atA) cut(ca, pointA, posA, sideA);
            if (atB) cut(cb, pointB, posB, sideB);
        }
        if (TRatCutChain* made = map.MakeCutChain(a, b, posA, sideA, posB, sideB, first, second)) return made;
    } catch (...) {
        // Last split first: the second one may have divided the piece made by the first, and that
        // piece must be whole again before it is joined back.
        for (int32_t i = splitCount; i-- > 0;) MCUndoSplit(*map.chains, splits[i]);
        splitCount = 0;
        throw;
    }
    for (int32_t i = splitCount; i-- > 0;) MCUndoSplit(*map.chains, splits[i]);
    splitCount = 0;
    return nullptr;
}

int32_t MCSegmentCount(const TContourNode* region) {
    int32_t n = 0;
    TRegionSegmentWalker walker(region, true);
    TPointRef a, b;
    TSegmentCursor c;
    while (walker.Next(a, b, c)) ++n;
    return n;
}

double MCDistance(const TRatPoint& a, const TRatPoint& b) { return double(FloatDistance(MCRef(a), MCRef(b))); }

double MCCoordinate(const TPointRef& p, bool y) { return (y ? YOf(p) : XOf(p)).ToDouble(); }

}  // namespace

TRatCutChain* TRatMapBuilder::MakeCutChain(const TRatPoint& a, const TRatPoint& b, TCutChain* atA, int32_t sideA,
                                           TCutChain* atB, int32_t sideB, TSegmentCursor* first,
                                           TSegmentCursor* second) {
    // The new chain is stored from its lower end to its upper one in the YX order, whichever of a
    // and b that is. Equal points would make a chain of no length and are refused.
    const int32_t order = TRatPoint::CompareYX(a, b);
    if (order == 0) return nullptr;
    const bool aLower = order < 0;
    TRatCutChain* x = chains->NewOpenRatChain(aLower ? &a : &b, nullptr, 0, 2);
    try {
        x->SetEnd(aLower ? &b : &a, 0);
        // The places are swapped together with the ends, so that the first pair belongs to the
        // chain's start.
        const bool inserted = aLower ? InsertChain(nodes, x, atA, sideA, atB, sideB)
                                     : InsertChain(nodes, x, atB, sideB, atA, sideA);
        if (!inserted) {
            chains->Destroy(x);
            return nullptr;
        }
    } catch (...) {
        if (x->list) chains->Destroy(x);
        throw;
    }
    // first runs from a to b and second from b to a, whatever the stored direction. For a = (0, 5)
    // and b = (0, 1) the chain is stored from b to a, so first is the backward cursor.
    if (first) *first = TSegmentCursor(x, 0, aLower);
    if (second) *second = TSegmentCursor(x, 0, !aLower);
    return x;
}

TRatCutChain* TRatMapBuilder::CutBetween(const TRatPoint& a, const TRatPoint& b, const TSegmentCursor* atA,
                                         const TRatPoint* p, const TSegmentCursor* atB, const TRatPoint* q,
                                         TSegmentCursor* first, TSegmentCursor* second) {
    TMCSplit splits[2];
    int32_t count = 0;
    // The record of splits is dropped here, so after a successful cut they stay; a refused cut has
    // already taken them back.
    return MCCutBetween(*this, a, b, atA, p, atB, q, first, second, splits, count);
}

int32_t TRatMapBuilder::WalkStrip(const TSegmentCursor& c0, const TSegmentCursor& c1, double x,
                                  const TSegmentCursor* stop, bool* reachedStop, TSegmentCursor* outFirst,
                                  TSegmentCursor* outSecond, TRegionStack* regions, TPieceArray* pieces) {
    // Walks c0's side backward from its second point and c1's side forward from its first, keeping
    // pa and pb as the current pair of opposite points. The result is 0 when nothing was cut, 1
    // when at least one cut was made and a rest remains, and 2 when the two sides met, so that the
    // strip used up the region.
    if (reachedStop) *reachedStop = false;
    TSegmentCursor ca = c0, cb = c1;
    TPointRef ref;
    if (!ca.SecondPoint(ref)) return 0;
    TRatPoint pa = AsRatPoint(ref);
    if (!cb.FirstPoint(ref)) return 0;
    TRatPoint pb = AsRatPoint(ref);
    if (!RegionOfSide(ca.chain->side[ca.d])) return 0;
    TFill* fa = NeighbourFill(*ca.chain, ca.d);
    TFill* fb = NeighbourFill(*cb.chain, cb.d);
    double la = 0, lb = 0;
    int32_t result = 0;
    int32_t cuts = 0;
    bool advanced = false;
    // Each step moves at least one side on by a segment, and a cut adds at
    // most four segments to the boundary; the region is counted only for
    // a long walk.
    int64_t segments = -1;
    auto atStop = [&](const TSegmentCursor& c) { return stop && MCSameCursor(c, *stop); };
    bool met = TRatPoint::CompareXY(pa, pb) == 0;
    bool stopped = false;
    if (atStop(ca) || atStop(cb)) {
        if (reachedStop) *reachedStop = true;
        stopped = true;
    }
    // The anchor, a chain and its side, is stored beside the node because later cuts and
    // absorptions can change which node stands for the region; AbsorbPieces looks it up again.
    auto record = [&](TRegionRef anchor) {
        if (!pieces) return;
        TStripPiece piece;
        piece.region = ResolveRegion(anchor);
        piece.fillA = fa;
        piece.fillB = fb;
        piece.lengthA = la;
        piece.lengthB = lb;
        piece.anchor = anchor;
        pieces->Append(piece);
    };
    // Cuts off the walked part between the current points: false when the
    // chord leaves the region or the cut is refused.
    TRegionRef lastCut;
    auto cutOff = [&]() {
        if (!ChordInside(RegionOfSide(ca.chain->side[ca.d]), pa, pb)) return false;
        TSegmentCursor f1, f2;
        const TRatPoint atA = pa, atB = pb;
        if (!CutBetween(atA, atB, &ca, &atA, &cb, &atB, &f1, &f2)) return false;
        ++cuts;
        // f1 runs from pa to pb along the rest of the region, so the strip just walked lies on the
        // chain's other side.
        const TRegionRef piece{f1.chain, 1 - f1.d};
        record(piece);
        lastCut = piece;
        if (outFirst) *outFirst = f1;
        if (outSecond) *outSecond = f2;
        result = 1;
        la = lb = 0;
        // The walk goes on from the cut, round the rest of the region.
        TPointRef s1, s2;
        // The cut may have split the chains under both cursors, so they are taken afresh from the
        // neighbours of f1, and their fills with them.
        const bool more = f1.PreviousSegment(ca, s1, s2) && NextSegment(f1, cb);
        if (more) {
            fa = NeighbourFill(*ca.chain, ca.d);
            fb = NeighbourFill(*cb.chain, cb.d);
        } else {
            stopped = true;
        }
        // Nothing has been walked since this cut, so a walk that ends here must not try to cut at
        // the same place again.
        advanced = false;
        return true;
    };
    for (int64_t steps = 0; !met && !stopped; ++steps) {
        if (steps > 4096) {
            if (segments < 0) segments = MCSegmentCount(RegionOfSide(ca.chain->side[ca.d]));
            // For 10000 segments and 3 cuts the limit is 20000 + 24 + 4096 = 24120 steps. Past it
            // the walk gives up, counts the event, and leaves the cuts made so far in place.
            if (steps > 2 * segments + 8 * int64_t(cuts) + 4096) {
                ++boundsReached;
                return result;
            }
        }
        TPointRef ar, gr;
        // a and g are the ends the two sides are heading for: the first point on ca, which is
        // walked backward, and the second on cb.
        if (!ca.FirstPoint(ar) || !cb.SecondPoint(gr)) break;
        const TRatPoint a = AsRatPoint(ar), g = AsRatPoint(gr);
        const bool gLeft = ca.SideOfPoint(gr) < 0;
        const bool aLeft = cb.SideOfPoint(ar) < 0;
        if (!gLeft && !aLeft) break;
        bool stepA = false, stepB = false;
        // Both far ends pair up within x, so both sides move on by a whole segment. Otherwise one
        // far end is paired with its foot point on the opposite segment, and only the side that
        // reached its end moves on.
        if (MCDistance(a, g) <= x) {
            la += MCDistance(pa, a);
            lb += MCDistance(pb, g);
            pa = a;
            pb = g;
            stepA = stepB = true;
        } else if (gLeft) {
            // A matched point beyond the segment's ends has no partner
            // within x on this side: the walk ends there.
            const TRational t = ca.ProjectionParameter(g);
            if (TRational::Compare(t, TRational()) <= 0 ||
                TRational::Compare(t, TRational(ADT::TBigInt(1), ADT::TBigInt(1))) >= 0)
                break;
            // ca is walked from parameter 1 down to 0, so a foot point above that of pa would lead
            // backward: with pa at 0.6, a foot at 0.8 ends the walk. The test for cb below is the
            // mirror image, as its parameter grows.
            if (TRational::Compare(t, ca.ProjectionParameter(pa)) > 0) break;
            const TRatPoint o = ca.PointAt(t);
            // Written as a negated comparison so that a distance that is not a number ends the
            // walk too.
            if (!(MCDistance(o, g) <= x)) break;
            la += MCDistance(pa, o);
            lb += MCDistance(pb, g);
            pa = o;
            pb = g;
            stepB = true;
        } else {
            const TRational t = cb.ProjectionParameter(a);
            if (TRational::Compare(t, TRational()) <= 0 ||
                TRational::Compare(t, TRational(ADT::TBigInt(1), ADT::TBigInt(1))) >= 0)
                break;
            if (TRational::Compare(t, cb.ProjectionParameter(pb)) < 0) break;
            const TRatPoint o = cb.PointAt(t);
            if (!(MCDistance(o, a) <= x)) break;
            lb += MCDistance(pb, o);
            la += MCDistance(pa, a);
            pb = o;
            pa = a;
            stepA = true;
        }
        advanced = true;
        TSegmentCursor na = ca, nb = cb;
        TPointRef s1, s2;
        if ((stepA && !ca.PreviousSegment(na, s1, s2)) || (stepB && !NextSegment(cb, nb))) stopped = true;
        ca = na;
        cb = nb;
        // The sides have met when their points coincide or when both cursors stand on the same
        // segment, the one that closes the strip.
        met = TRatPoint::CompareXY(pa, pb) == 0 || MCSameCursor(ca, cb);
        if (atStop(ca) || atStop(cb)) {
            if (reachedStop) *reachedStop = true;
            stopped = true;
        }
        // Checked after the step, against the fills of the part just walked. Cutting at each
        // change gives every recorded piece a single neighbour on either side; without a piece
        // array the strip is left whole.
        if (!met && !stopped && pieces &&
            (NeighbourFill(*ca.chain, ca.d) != fa || NeighbourFill(*cb.chain, cb.d) != fb)) {
            if (!cutOff()) return result;
        }
    }
    if (met) {
        // No cut is needed: what remains of the region is itself the last piece.
        const TRegionRef rest{ca.chain, ca.d};
        record(rest);
        if (regions) regions->Append(rest);
        return 2;
    }
    if (!advanced) return result;
    // When this closing cut is refused, the result still reports the cuts made earlier in the
    // walk.
    if (!cutOff()) return result;
    if (regions) regions->Append(lastCut);
    return result;
}

int32_t TRatMapBuilder::WalkStripFrom(const TSegmentCursor& c, double x, const TSegmentCursor* stop,
                                      bool* reachedStop, TSegmentCursor* outFirst, TSegmentCursor* outSecond,
                                      TRegionStack* regions, TPieceArray* pieces) {
    if (reachedStop) *reachedStop = false;
    TSegmentCursor before, after;
    TPointRef s1, s2;
    // The segment before c ends at c's first point and the one after starts at its second, so the
    // walk leaves c from both ends at once.
    if (!c.PreviousSegment(before, s1, s2) || !NextSegment(c, after)) return 0;
    return WalkStrip(before, after, x, stop, reachedStop, outFirst, outSecond, regions, pieces);
}

void TRatMapBuilder::AbsorbPieces(TPieceArray& first, TPieceArray* second, TRemovedChains* removed) {
    double t1 = 0, t2 = 0;
    for (int32_t i = 0; i < first.Count(); ++i) {
        t1 += first[i].lengthA;
        t2 += first[i].lengthB;
    }
    for (int32_t i = 0; second && i < second->Count(); ++i) {
        // The second walk set out from the other side of the same cut, so its side A continues
        // side B of the first. With sums A 30, B 20 in the first and A 25, B 5 in the second, t1 =
        // 35 and t2 = 45: the first list goes to its fillB and the second to its fillA. A tie goes
        // to the first list's fillA.
        t1 += (*second)[i].lengthB;
        t2 += (*second)[i].lengthA;
    }
    const bool towardB = t1 < t2;
    auto give = [&](TPieceArray& pieces, bool sideB) {
        for (int32_t i = 0; i < pieces.Count(); ++i) {
            // Absorbing one piece can change the node of another, so each is resolved just before
            // use and passed over when it no longer names a region.
            TContourNode* node = ResolveRegion(pieces[i].anchor);
            if (!node || !IsRegion(*node)) continue;
            AbsorbRegion(node, sideB ? pieces[i].fillB : pieces[i].fillA, -1, removed);
        }
    };
    give(first, towardB);
    if (second) give(*second, !towardB);
}

bool TRatMapBuilder::CutAtNeck(const TRatPoint& a, const TRatPoint& b, double x, const TSegmentCursor* atA,
                               const TRatPoint* p, const TSegmentCursor* atB, const TRatPoint* q, TRegionStack& stack,
                               TRegionStack* absorb, TRemovedChains* removed) {
    TMCSplit splits[2];
    int32_t splitCount = 0;
    TSegmentCursor f1, f2;
    TRatCutChain* f = MCCutBetween(*this, a, b, atA, p, atB, q, &f1, &f2, splits, splitCount);
    if (!f) return false;
    const TContourNode* r0 = RegionOfSide(f->side[f1.d]);
    const TContourNode* r1 = RegionOfSide(f->side[f2.d]);
    TPieceArray pieces1, pieces2;
    // With absorb given, the strips are collected there whole; otherwise they are cut at each
    // change of neighbour and handed to AbsorbPieces at the end.
    TPieceArray* array1 = absorb ? nullptr : &pieces1;
    TPieceArray* array2 = absorb ? nullptr : &pieces2;
    TSegmentCursor o1a = f1, o1b = f2, o2a = f2, o2b = f1;
    bool reached = false;
    int32_t w1 = 0, w2 = 0;
    const bool same = r0 == r1;
    if (same) {
        // One region on both sides means the cut did not divide it, so a walk from one side can
        // come round to the other. f2 is the stop that keeps it from walking past the cut.
        w1 = WalkStripFrom(f1, x, &f2, &reached, &o1a, &o1b, absorb, array1);
        if (!reached && w1 != 2) {
            // The second walk must end where the first left off: at its last cut, or at the neck
            // cut itself when it made none.
            const TSegmentCursor stop = w1 ? o1a : f1;
            w2 = WalkStripFrom(f2, x, &stop, nullptr, &o2a, &o2b, absorb, array2);
        }
    } else {
        w1 = WalkStripFrom(f1, x, nullptr, nullptr, &o1a, &o1b, absorb, array1);
        w2 = WalkStripFrom(f2, x, nullptr, nullptr, &o2a, &o2b, absorb, array2);
    }
    // Neither walk cut anything, so the neck cut and its splits are still the latest changes. The
    // chain has to go first, because the splits can only be rejoined once nothing is attached
    // between their parts.
    if (w1 == 0 && w2 == 0) {
        RemoveCutChain(nodes, f);
        for (int32_t i = splitCount; i-- > 0;) MCUndoSplit(*chains, splits[i]);
        return false;
    }
    if (!same) {
        // A walk that returned 2 used up its region and leaves nothing to treat. Otherwise its
        // first cursor stands on the rest, or still on the neck cut if it made no cut.
        if (w1 < 2) stack.Append(MCRefOf(o1a));
        if (w2 < 2) stack.Append(MCRefOf(o2a));
    } else if (w1 < 2 && w2 < 2) {
        // Both sides share one rest here, so it goes on the stack once, anchored at the latest
        // cut.
        stack.Append(MCRefOf(w2 ? o2a : o1a));
    }
    if (!absorb) AbsorbPieces(pieces1, &pieces2, removed);
    return true;
}

bool TRatMapBuilder::CutAndAbsorb(const TSegmentCursor& a, const TSegmentCursor& b, double x, TRegionStack& stack,
                                  TRemovedChains* removed) {
    TSegmentCursor before;
    TPointRef s1, s2;
    if (!a.PreviousSegment(before, s1, s2)) return false;
    TPieceArray pieces;
    TSegmentCursor o1, o2;
    const int32_t result = WalkStrip(before, b, x, nullptr, nullptr, &o1, &o2, nullptr, &pieces);
    // The rest is put on the stack for another treatment. The pieces record only finished cuts or
    // a met strip, so with result 0 there is nothing to absorb.
    if (result == 1) stack.Append(MCRefOf(o1));
    AbsorbPieces(pieces, nullptr, removed);
    return result == 1 || result == 2;
}

bool TRatMapBuilder::TreatThinConvexRegion(TContourNode* region, double x, TRegionStack& stack,
                                           TRemovedChains* removed) {
    TExtremes e;
    if (!GetExtremes(region, e)) return false;
    using E = TExtremes;
    const double width = MCCoordinate(e.point[E::kRightBottom], false) - MCCoordinate(e.point[E::kLeftTop], false);
    const double height = MCCoordinate(e.point[E::kTopRight], true) - MCCoordinate(e.point[E::kBottomLeft], true);
    auto cut = [&](int32_t i, int32_t j) { return CutAndAbsorb(e.cursor[i], e.cursor[j], x, stack, removed); };
    // A region 3 wide and 40 high with x = 5 is walked down from its top pair of extreme points,
    // and up from the bottom pair only if the first walk achieves nothing. Equal width and height
    // go to the horizontal case.
    if (width < height && width < x) return cut(E::kTopRight, E::kTopLeft) || cut(E::kBottomLeft, E::kBottomRight);
    if (width >= height && height < x) return cut(E::kLeftTop, E::kLeftBottom) || cut(E::kRightBottom, E::kRightTop);
    auto gap = [&](int32_t i, int32_t j) { return double(Distance(e.point[i], e.point[j])); };
    const double ge = gap(E::kTopLeft, E::kLeftTop), gf = gap(E::kLeftBottom, E::kBottomLeft);
    const double gg = gap(E::kBottomRight, E::kRightBottom), gk = gap(E::kRightTop, E::kTopRight);
    // Neither extent alone is the thin one, so the region may lie aslant. Large gaps at top right
    // and bottom left mean it runs from top left to bottom right, and the walk starts at those
    // ends. With gk = gf = 50, ge = gg = 4 and x = 5 it tries the top left, then the bottom right.
    if (gk + gf > gg + ge) {
        if (ge < x && cut(E::kTopLeft, E::kLeftTop)) return true;
        return x > gg ? cut(E::kBottomRight, E::kRightBottom) : false;
    }
    if (gk < x && cut(E::kRightTop, E::kTopRight)) return true;
    return x > gf ? cut(E::kLeftBottom, E::kBottomLeft) : false;
}

}  // namespace GeoMapper
