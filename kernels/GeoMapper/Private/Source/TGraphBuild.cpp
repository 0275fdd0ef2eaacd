// Building a planar map: a sweep over the input chains, from the two frame
// entries up, replacing at every event point the block of entries through
// the point by the segments that leave it, closing and opening cut chains
// there and linking their ends into contours. By default a first sweep
// builds the exact map and a rounding sweep routes its chains through the
// grid points of the event points, building the integer map as it goes;
// where a rounded edge passes a further hot square, the map's sweep runs
// over the routed chains, rerouted, with the fills of their sides instead.
#include <algorithm>
#include <memory>
#include <new>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "TChainWalk.h"
#include "TException.h"
#include "TGraph.h"
#include "TGraphBuildSnap.h"
#include "TIntSegment.h"
#include "TNarrowRegion.h"
#include "TNeckCut.h"
#include "TPointMeasure.h"
#include "TSecondSweep.h"
#include "TSweepChains.h"
#include "TSweepLists.h"

namespace GeoMapper {

namespace {

bool GBEqual(const ADT::TIntPoint& a, const ADT::TIntPoint& b) { return a.x == b.x && a.y == b.y; }

bool GBAt(const TSweepPoint& p, const ADT::TIntPoint& q) { return !p.exact && GBEqual(p.integer, q); }

// What a sweep runs over: the input chains (the stack's own or their
// snapped copies) between the stack's two frame chains.
struct TSweepInput {
    const Input::TInputChain* chains = nullptr;
    int32_t count = 0;
    const Input::TInputChain* leftFrame = nullptr;
    const Input::TInputChain* rightFrame = nullptr;
};

TSweepInput GBInputOf(const Input::TStackData& body) {
    return TSweepInput{body.chains, body.chainCount, &body.leftFrame, &body.rightFrame};
}

class TFirstSweep {
public:
    TFirstSweep(const TSweepInput& input, TIntMap& map, TFillPool& pool, const TGraphOptions& options,
                TFill* unboundedFill)
        : fInput(input),
          fMap(map),
          fList(fComparator),
          fChains(fContext, fList, map, pool),
          fSource(fContext, fList, 2 * input.count),
          fOptions(options),
          fUnboundedFill(unboundedFill) {
        // Equal neighbouring fills get no edge between them, unless the
        // clean-up is asked to merge them afterwards.
        fMergeEqual = !(options.neckWidth != 0 && options.neckMode == 1);
    }
    TFirstSweep(const TFirstSweep&) = delete;
    TFirstSweep& operator=(const TFirstSweep&) = delete;
    ~TFirstSweep() {
        delete fTaken;
        while (fList.Count() > 0) {
            TActiveEntry* e = TActiveList::EntryOf(fList.First());
            fList.Remove(e->node);
            fContext.FreeEntry(e);
        }
    }

    void Run(const TFillComputingState& unboundedState);
    // Every event point, rounded to the grid, goes to the hot points.
    void CollectHotPoints(THotPoints* hot) { fHot = hot; }
    // The sweep of snapped input: its chain ends report nothing (the
    // rounding sweep's are the second stage's progress); coincident chains
    // are kept apart when asked.
    void SetSecondStage(bool mergeOverlaps) {
        fSecondStage = true;
        fChains.mergeOverlaps = mergeOverlaps;
    }
    // Fills from the chains' sides instead of windings.
    void TakeFillsFrom(const TChainFills* fills) { fChains.chainFills = fills; }

private:
    void ProcessEvent();
    TActiveEntry* Seed();
    bool Passes(const TActiveEntry* e) const { return fComparator.SideOfPoint(e->key) == 0; }
    // Moves an edge that ends at the point on to the next segment of its
    // chain; false when the chain ends there.
    bool Advance(TActiveEdge& edge);
    void Withdraw(TActiveEntry* e);
    void TestCrossing(TActiveEntry* left, TActiveEntry* right);
    // The face around the point is looked up (walking left from `first`)
    // only when a link needs it.
    void LinkEnds(TActiveEntry* first, TActiveEntry* end);
    void DissolveZeroLength() {
        for (int32_t i = 0; i < fClosed.Count(); ++i)
            if (fClosed[i].zero) fChains.DissolveChain(fClosed[i].chain);
        fClosed.Clear();
    }
    int32_t CompareOutgoing(const TActiveEdge& a, const TActiveEdge& b) const;

    TSweepInput fInput;
    TIntMap& fMap;
    TSweepContext fContext;
    TSegmentComparator fComparator;
    TActiveList fList;
    TSweepChains fChains;
    TEventSource fSource;
    const TGraphOptions& fOptions;
    TFill* fUnboundedFill;
    bool fMergeEqual = true;
    bool fSecondStage = false;
    THotPoints* fHot = nullptr;

    TSweepPoint fPoint;
    TFillComputingState* fTaken = nullptr;
    ADT::TDynArray<TActiveEntry*> fEntries{8};
    ADT::TDynArray<TSegment> fStarts{8};
    ADT::TDynArray<TActiveEdge> fOutgoing{8};
    ADT::TDynArray<TClosedChain> fClosed{4};
    ADT::TDynArray<TCutChain*> fOpened{4};
    ADT::TDynArray<TActiveEntry*> fNew{4};
};

void TFirstSweep::Run(const TFillComputingState& unboundedState) {
    // The frame entries: the left frame chain's left edge and the right
    // frame chain's right edge, whose cut chains are the map's frame chains.
    if (fOptions.observer) fOptions.observer->SweepBegins();
    TActiveEntry* left = fContext.NewEntry(TSegment{fInput.leftFrame, 0});
    TActiveEntry* right = nullptr;
    try {
        left->info.edges.Append(TActiveEdge{fInput.leftFrame, 0, nullptr});
        left->info.chains.Append(fInput.leftFrame);
        left->info.fill = fUnboundedFill;
        left->info.openChain = fMap.frame1;
        left->info.cachedState = new (std::nothrow) TFillComputingState();
        if (!left->info.cachedState) ADT_THROW_MEMORY();
        left->info.cachedState->Copy(unboundedState);
        fComparator.Set(fPoint, 0);
        left->node = fList.Insert(left, 0);
    } catch (...) {
        fContext.FreeEntry(left);
        throw;
    }
    right = fContext.NewEntry(TSegment{fInput.rightFrame, 1});
    try {
        right->info.edges.Append(TActiveEdge{fInput.rightFrame, 1, nullptr});
        right->info.chains.Append(fInput.rightFrame);
        right->info.fill = fUnboundedFill;
        right->info.openChain = fMap.frame2;
        right->node = fList.Insert(right, 0);
    } catch (...) {
        fContext.FreeEntry(right);
        throw;
    }
    for (const Input::TInputChain* c = fInput.chains; c; c = c->nextInStack)
        if (c->count >= 2) fSource.AddFirstVertex(c);
    while (fSource.NextEvent(fPoint, fEntries, fStarts)) ProcessEvent();
    if (fOptions.observer) fOptions.observer->SweepEnds();
}

TActiveEntry* TFirstSweep::Seed() {
    if (fEntries.Count() > 0) {
        fComparator.Set(fPoint, -1);
        for (int32_t i = 0; i < fEntries.Count(); ++i)
            if (Passes(fEntries[i])) return fEntries[i];
    }
    if (fStarts.Count() == 0) return nullptr;
    // Only new segments start here: one may start on an existing edge.
    fComparator.Set(fPoint, 0);
    TActiveEntry probe;
    probe.key = fStarts[0];
    ADT::TAVLNode* n = fList.Find(&probe);
    if (!n || n == fList.Nil()) return nullptr;
    TActiveEntry* e = TActiveList::EntryOf(n);
    return Passes(e) ? e : nullptr;
}

bool TFirstSweep::Advance(TActiveEdge& edge) {
    while (GBAt(fPoint, edge.chain->points[edge.index + 1])) {
        if (edge.index + 2 >= edge.chain->count) {
            // The second stage's items are the rounding sweep's chains.
            if (!fSecondStage) ReportFirstStageItem(fOptions);
            return false;
        }
        ++edge.index;
        edge.endEvent = nullptr;
    }
    return true;
}

void TFirstSweep::Withdraw(TActiveEntry* e) {
    if (e && e->info.pending) {
        fSource.Withdraw(e->info.pending);
        e->info.pending = nullptr;
    }
}

void TFirstSweep::TestCrossing(TActiveEntry* left, TActiveEntry* right) {
    if (!left || !right) return;
    const TSegment& a = left->key;
    const TSegment& b = right->key;
    if (GBEqual(a.End(), b.End())) return;
    ADT::TRatPoint meet;
    if (!ADT::IntersectOriented(ADT::TIntSegment::FromPoints(a.Start(), a.End()),
                                ADT::TIntSegment::FromPoints(b.Start(), b.End()), meet))
        return;
    TSweepPoint at;
    at.SetExact(meet);
    if (CompareYX(at.Ref(), fPoint.Ref()) <= 0) return;
    Withdraw(left);
    left->info.pending = fSource.AddCrossing(meet, left);
}

int32_t TFirstSweep::CompareOutgoing(const TActiveEdge& a, const TActiveEdge& b) const {
    const int32_t order = fComparator.Compare(a.Segment(), b.Segment());
    if (order) return order;
    return CompareInputChains(a.chain, b.chain);
}

void TFirstSweep::ProcessEvent() {
    if (fHot) fHot->Add(fPoint.exact ? fPoint.rational.RoundToIntPoint() : fPoint.integer);
    TActiveEntry* seed = Seed();
    TActiveEntry* left = nullptr;
    TActiveEntry* right = nullptr;
    // The state right of the old block, held by the sweep until a new entry
    // takes it (and freed with the sweep when an exception intervenes).
    TFillComputingState*& taken = fTaken;
    delete taken;
    taken = nullptr;
    TFill* carried = nullptr;
    fOutgoing.Clear();
    fClosed.Clear();
    int32_t met = 0;
    if (seed) {
        TActiveEntry* b0 = seed;
        TActiveEntry* b1 = seed;
        const int64_t bound = int64_t(fList.Count()) + 1;
        int64_t steps = 0;
        for (TActiveEntry* e; (e = fList.Previous(b0)) && Passes(e); b0 = e)
            if (++steps > bound) ADT_THROW_ACCESS();
        for (TActiveEntry* e; (e = fList.Next(b1)) && Passes(e); b1 = e)
            if (++steps > bound) ADT_THROW_ACCESS();
        left = fList.Previous(b0);
        right = fList.Next(b1);
        if (!left || !right) ADT_THROW_ACCESS();
        carried = b1->info.fill;
        taken = b1->info.cachedState;
        b1->info.cachedState = nullptr;
        fChains.CloseChains(left, right, fPoint, fClosed);
        Withdraw(left);
        for (TActiveEntry* e = b0;; e = fList.Next(e)) {
            ++met;
            Withdraw(e);
            for (int32_t i = 0; i < e->info.edges.Count(); ++i) {
                TActiveEdge edge = e->info.edges[i];
                if (Advance(edge)) fOutgoing.Append(edge);
            }
            if (e == b1) break;
        }
        for (TActiveEntry* e = b0;;) {
            TActiveEntry* next = fList.Next(e);
            fList.Remove(e->node);
            fContext.FreeEntry(e);
            if (e == b1) break;
            e = next;
        }
    }
    for (int32_t i = 0; i < fStarts.Count(); ++i) {
        TActiveEdge edge{fStarts[i].chain, 0, nullptr};
        if (Advance(edge)) fOutgoing.Append(edge);
    }
    // The segments that leave the point, in their order just above it;
    // coincident ones form one bundle, in input chain order.
    fComparator.Set(fPoint, 1);
    for (int32_t i = 1; i < fOutgoing.Count(); ++i) {
        const TActiveEdge moving = fOutgoing[i];
        int32_t j = i;
        for (; j > 0 && CompareOutgoing(moving, fOutgoing[j - 1]) < 0; --j) fOutgoing[j] = fOutgoing[j - 1];
        fOutgoing[j] = moving;
    }
    fNew.Clear();
    if (met > 1 && fOutgoing.Count() > 0 && fOptions.observer) {
        fOptions.observer->Meeting(1);
        if (fPoint.exact)
            fOptions.observer->ExactPoint(fPoint.rational);
        else
            fOptions.observer->InputPoint(fPoint.integer);
    }
    for (int32_t i = 0; i < fOutgoing.Count();) {
        int32_t j = i + 1;
        while (j < fOutgoing.Count() && fComparator.Compare(fOutgoing[i].Segment(), fOutgoing[j].Segment()) == 0) ++j;
        // The key: the segment that reaches farthest.
        int32_t far = i;
        for (int32_t k = i + 1; k < j; ++k) {
            const ADT::TIntPoint& a = fOutgoing[k].Segment().End();
            const ADT::TIntPoint& b = fOutgoing[far].Segment().End();
            if (a.y > b.y || (a.y == b.y && a.x > b.x)) far = k;
        }
        TActiveEntry* e = fContext.NewEntry(fOutgoing[far].Segment());
        try {
            for (int32_t k = i; k < j; ++k) {
                e->info.edges.Append(fOutgoing[k]);
                e->info.chains.Append(fOutgoing[k].chain);
            }
            fNew.Append(e);
            ADT::TAVLNode* n = fList.Insert(e, 0);
            if (!n || TActiveList::EntryOf(n) != e) ADT_THROW_ACCESS();
            e->node = n;
        } catch (...) {
            if (fNew.Count() && fNew[fNew.Count() - 1] == e) fNew.Truncate(fNew.Count() - 1);
            fContext.FreeEntry(e);
            throw;
        }
        for (int32_t k = 0; k < e->info.edges.Count(); ++k) {
            TActiveEdge& edge = e->info.edges[k];
            if (edge.endEvent)
                edge.endEvent->info = e;
            else
                edge.endEvent = fSource.AddFollowUp(edge.chain, edge.index + 1, e);
        }
        i = j;
    }
    if (fNew.Count() == 0) {
        delete taken;
        taken = nullptr;
        TestCrossing(left, right);
        LinkEnds(left, right);
        DissolveZeroLength();
        return;
    }
    TActiveEntry* firstNew = fNew[0];
    TActiveEntry* lastNew = fNew[fNew.Count() - 1];
    if (!seed) {
        left = fList.Previous(firstNew);
        right = fList.Next(lastNew);
        if (!left || !right) ADT_THROW_ACCESS();
        Withdraw(left);
        carried = left->info.fill;
    }
    lastNew->info.fill = carried;
    lastNew->info.cachedState = taken;
    taken = nullptr;
    const int32_t toOpen = fChains.PropagateFills(left, right, fMergeEqual);
    bool continued = false;
    if (fClosed.Count() == 1 && fClosed[0].in.side == 1 && toOpen == 1) {
        // One chain ends where one boundary goes on along the same input
        // chain: the chain continues.
        TCutChain* c = fClosed[0].chain;
        for (TActiveEntry* e = firstNew;; e = fList.Next(e)) {
            if (!fMergeEqual || e->info.IsBoundary()) {
                const TActiveEdge& edge = e->info.edges[0];
                if (c->vertices == edge.chain && !c->HasEnd() && c->last == edge.index &&
                    !(c->flags & TCutChain::kNoArray)) {
                    fMap.chains->Unregister(c);
                    c->flags = (c->flags & ~TCutChain::kStateMask) | TCutChain::kOpen;
                    e->info.openChain = c;
                    fClosed.Clear();
                    continued = true;
                }
                break;
            }
            if (e == lastNew) break;
        }
    }
    if (!continued) {
        fChains.OpenChains(left, right, fPoint, fMergeEqual, fOpened);
        LinkEnds(left, right);
        DissolveZeroLength();
    }
    TestCrossing(left, firstNew);
    TestCrossing(lastNew, right);
}

void TFirstSweep::LinkEnds(TActiveEntry* first, TActiveEntry* end) {
    auto around = [&] { return fChains.EnclosingContour(first); };
    const int32_t k = fClosed.Count();
    ADT::TDynArray<TCutChain*>& opened = fOpened;
    if (fNew.Count() == 0) opened.Clear();
    const int32_t m = opened.Count();
    TIntMap& map = fMap;
    if (k > 0 && m > 0) {
        const TClosedChain& c1 = fClosed[0];
        const TClosedChain& ck = fClosed[k - 1];
        // The region left of the point's chains is the hint of new regions.
        TContourNode* leftRegion =
            (c1.in.chain->side[c1.in.side].flags & TChainSide::kContourValid) ? c1.in.chain->side[c1.in.side].contour.Get()
                                                                             : around();
        fChains.LinkOpenedChains(first, end, leftRegion);
        LinkChains(map.nodes, c1.in.chain, c1.in.side, opened[0], 1, 1, leftRegion);
        LinkChains(map.nodes, opened[m - 1], 0, ck.out.chain, ck.out.side, 1, leftRegion);
    } else if (k > 0) {
        // A local top.
        const TClosedChain& c1 = fClosed[0];
        const TClosedChain& ck = fClosed[k - 1];
        LinkChains(map.nodes, c1.in.chain, c1.in.side, ck.out.chain, ck.out.side, -1, around());
    } else if (m > 0) {
        // A local bottom inside the face around the point: its hole first,
        // then the regions between the new chains inside it.
        TContourNode* hole = LinkChains(map.nodes, opened[m - 1], 0, opened[0], 1, -1, around());
        fChains.LinkOpenedChains(first, end, hole);
    }
}

void GBSetNext(TCutChain* c, int32_t s, TCutChain* to, int32_t ts) {
    c->side[s].next = to;
    c->side[s].flags = uint8_t((c->side[s].flags & ~TChainSide::kNextSide) | (ts ? TChainSide::kNextSide : 0));
}

void GBSetPrevious(TCutChain* c, int32_t s, TCutChain* from, int32_t fs) {
    c->side[s].previous = from;
    c->side[s].flags =
        uint8_t((c->side[s].flags & ~TChainSide::kPreviousSide) | (fs ? TChainSide::kPreviousSide : 0));
}

bool GBHasArray(const TCutChain* c) { return c->vertices && !(c->flags & TCutChain::kNoArray); }

// The chain that goes on from a's end when only a and it meet there, along
// the same input chain with contiguous points; null when there is none. In
// the integer map a rounded point at the joint is off the input segment, so
// only joints on an input vertex qualify there; in the exact map a joint
// between input vertices is the same exact point on both.
TCutChain* GBContinuation(const TIntMap& map, TCutChain* a) {
    if (a == map.frame1 || a == map.frame2 || !a->IsFinished() || !a->vertices) return nullptr;
    TCutChain* b = a->side[1].next;
    if (!b || b == a || a->side[1].NextSide() != 1 || b == map.frame1 || b == map.frame2) return nullptr;
    if (b->side[0].next != a || b->side[0].NextSide() != 0) return nullptr;
    if (!b->IsFinished() || b->vertices != a->vertices) return nullptr;
    if (a->side[1].previous == b || a->side[0].next == b) return nullptr;
    if (!a->HasEnd() && !b->HasStart())
        return GBHasArray(a) && GBHasArray(b) && b->first == a->last ? b : nullptr;
    if (!map.exact || !a->HasEnd() || !b->HasStart()) return nullptr;
    if (GBHasArray(a) && GBHasArray(b) && b->first != a->last + 1) return nullptr;
    const TRatCutChain* ra = static_cast<const TRatCutChain*>(a);
    const TRatCutChain* rb = static_cast<const TRatCutChain*>(b);
    return ADT::TRatPoint::CompareXY(*ra->end, *rb->start) == 0 ? b : nullptr;
}

// Chain b goes on from a's end: one of them extends over the other (b back
// over a, or a, when only it has input points, forward over b); the links,
// records and side counters of the other go to it and the other is freed.
void GBJoin(TIntMap& map, TCutChain* a, TCutChain* b) {
    const bool keepA = GBHasArray(a) && !GBHasArray(b);
    TCutChain* kept = keepA ? a : b;
    TCutChain* gone = keepA ? b : a;
    auto mapped = [&](TCutChain* c) { return c == gone ? kept : c; };
    // The far end of the one that goes: its start (side 1 in, side 0 out)
    // or its end (side 1 out, side 0 in).
    TCutChain* in = mapped(keepA ? b->side[0].previous : a->side[1].previous);
    const int32_t inSide = keepA ? b->side[0].PreviousSide() : a->side[1].PreviousSide();
    TCutChain* out = mapped(keepA ? b->side[1].next : a->side[0].next);
    const int32_t outSide = keepA ? b->side[1].NextSide() : a->side[0].NextSide();
    if (keepA) {
        static_cast<TRatCutChain*>(a)->SetEnd(static_cast<TRatCutChain*>(b)->end, a->last);
    } else if (map.exact) {
        static_cast<TRatCutChain*>(b)->SetStart(static_cast<TRatCutChain*>(a)->start,
                                                GBHasArray(a) ? a->first : b->first);
    } else {
        TIntCutChain* ia = static_cast<TIntCutChain*>(a);
        static_cast<TIntCutChain*>(b)->SetStart(ia->hasStart ? &ia->start : nullptr, a->first);
    }
    JoinLevels(*kept, *gone);
    if (keepA) {
        GBSetPrevious(a, 0, in, inSide);
        if (in) GBSetNext(in, inSide, a, 0);
        GBSetNext(a, 1, out, outSide);
        if (out) GBSetPrevious(out, outSide, a, 1);
    } else {
        GBSetPrevious(b, 1, in, inSide);
        if (in) GBSetNext(in, inSide, b, 1);
        GBSetNext(b, 0, out, outSide);
        if (out) GBSetPrevious(out, outSide, b, 0);
    }
    for (int32_t s = 0; s < 2; ++s) {
        TContourNode* record = (gone->side[s].flags & TChainSide::kContourValid) ? gone->side[s].contour : nullptr;
        if (record && record->head == gone) {
            record->head = kept;
            record->headSide = uint8_t(s);
        }
    }
    map.chains->Destroy(gone);
}

// Joins every chain into the chain that merely continues it.
int32_t JoinContinuingChains(TIntMap& map) {
    int32_t joined = 0;
    for (TCutChain* c = map.chains->firstChain; c;) {
        TCutChain* next = c->next;
        if (TCutChain* b = GBContinuation(map, c)) {
            // A chain that grew at its end may go on further.
            if (GBHasArray(c) && !GBHasArray(b)) next = c;
            GBJoin(map, c, b);
            ++joined;
        }
        c = next;
    }
    return joined;
}

// The bounded regions of the exact map, treated in the order the sweep
// closed them: by their top point, then by the creation order of the chain
// that reaches it. Each is found again through the sides of its chains,
// as absorptions merge and free nodes; a region merged into one treated
// before is treated again as that one. Removed chains go to `removed`.
void GBTreatRegions(TRatMapBuilder& map, const TGraphOptions& options, TRemovedChains& removed) {
    struct TClosing {
        TPointRef top;
        uint32_t serial = 0;
        std::vector<TRegionRef> refs;
    };
    std::vector<TClosing> regions;
    std::unordered_map<const TContourNode*, size_t> index;
    const int64_t bound = int64_t(map.chains->chainCount) + 1;
    int64_t steps = 0;
    for (TCutChain* c = map.chains->firstChain; c; c = c->next) {
        if (++steps > bound) ADT_THROW_ACCESS();
        if (c == map.frame1 || c == map.frame2 || !c->IsFinished()) continue;
        const TPointRef end = c->Vertex(c->LastVertexIndex());
        for (int32_t s = 0; s < 2; ++s) {
            const TChainSide& side = c->side[s];
            if (!(side.flags & TChainSide::kContourValid) || !side.contour) continue;
            const TContourNode* n = side.contour;
            if (n->kind != TContourNode::kClosedRegion || n == map.root) continue;
            auto it = index.find(n);
            size_t i = regions.size();
            if (it == index.end()) {
                index.emplace(n, i);
                regions.push_back(TClosing{end, c->serial, {}});
            } else {
                i = it->second;
                TClosing& r = regions[i];
                if (CompareYX(end, r.top) > 0) {
                    r.top = end;
                    r.serial = c->serial;
                }
            }
            regions[i].refs.push_back(TRegionRef{c, s});
        }
    }
    std::vector<size_t> order(regions.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int32_t c = CompareYX(regions[a].top, regions[b].top);
        return c != 0 ? c < 0 : regions[a].serial < regions[b].serial;
    });
    for (size_t i : order) {
        TContourNode* r = nullptr;
        for (const TRegionRef& ref : regions[i].refs)
            if ((r = ResolveRegion(ref))) break;
        if (r && r != map.root && r->kind == TContourNode::kClosedRegion) map.TreatNarrowRegion(r, options, &removed);
    }
}

// The exact map of the input with its narrow regions treated: the regions,
// the root at the end, equal neighbouring fills merged and continuing
// chains joined.
void GBBuildTreated(const TSweepInput& input, TRatMapBuilder& map, TFillPool& pool, const TGraphOptions& options,
                    TFill* unboundedFill, const TFillComputingState& unbounded, THotPoints* hot = nullptr) {
    {
        TFirstSweep sweep(input, map, pool, options, unboundedFill);
        sweep.CollectHotPoints(hot);
        sweep.Run(unbounded);
    }
    TRemovedChains removed;
    try {
        GBTreatRegions(map, options, removed);
    } catch (...) {
        for (int32_t i = 0; i < removed.Count(); ++i) map.chains->Destroy(removed[i]);
        throw;
    }
    for (int32_t i = 0; i < removed.Count(); ++i) map.chains->Destroy(removed[i]);
    map.Finish(options);
    JoinContinuingChains(map);
}

}  // namespace

// The map.

TGraph::TGraph(const Input::TStack& stack, const TOptions* options) {
    if (options) fOptions = *options;
    fBody = stack.GetData();
    if (!fBody) ADT_THROW_ACCESS();
    Input::AddReference(fBody);
    try {
        fFillPool = new (std::nothrow) TMultiFillPool(stack.GetRootFlag());
        if (!fFillPool) ADT_THROW_MEMORY();
        ++fFillPool->referenceCount;
        Build(stack);
    } catch (...) {
        delete fMap;
        fMap = nullptr;
        delete fSnapped;
        fSnapped = nullptr;
        if (fFillPool && --fFillPool->referenceCount <= 0) delete fFillPool;
        Input::ReleaseReference(fBody);
        throw;
    }
}

TGraph::~TGraph() {
    delete fMap;
    delete fSnapped;
    if (fFillPool && --fFillPool->referenceCount <= 0) delete fFillPool;
    Input::ReleaseReference(fBody);
}

void TGraph::Build(const Input::TStack& stack) {
    fBody->Finish();
    TFillComputingState unbounded;
    unbounded.InitUnbounded(*fBody);
    fUnboundedFill = unbounded.ComputeFill(*fFillPool);
    const bool snap = fOptions.secondStage != 0;
    // Narrow regions are treated on an exact map: the one kept, or, when
    // snapping, one built first and then snapped in place of the input.
    const bool treat = NeckWidth(fOptions.neckWidth) > 0 && (snap || fOptions.noChainMerge);
    TSweepInput input = GBInputOf(*fBody);
    ReportStart(fOptions, fBody->chainCount);
    if (treat && !snap) {
        TRatMapBuilder* exact = new TRatMapBuilder(stack, fUnboundedFill, 1);
        fMap = exact;
        GBBuildTreated(input, *exact, *fFillPool, fOptions, fUnboundedFill, unbounded);
        ReportFinish(fOptions);
        return;
    }
    TChainFills snappedFills;
    if (snap) {
        // The exact map of the input (its narrow regions treated when asked)
        // is rounded: a rounding sweep routes each of its chains through
        // the hot squares it meets, the hot points being the grid points of
        // the sweep's event points and the map's vertices, and links the
        // rounded pieces round each hot point into the integer map, their
        // sides taking the exact chains' fills (no winding would give
        // absorbed regions their new fills). Should a rounded piece pass a
        // further hot square, the routed chains, rerouted there, are swept
        // with the fills of their sides instead; the exact map and the
        // rounding sweep go before that sweep.
        THotPoints hot;
        std::unique_ptr<TMapInput> routed;
        {
            TRatMapBuilder exact(stack, fUnboundedFill, 1);
            if (treat) {
                GBBuildTreated(input, exact, *fFillPool, fOptions, fUnboundedFill, unbounded, &hot);
            } else {
                {
                    TFirstSweep sweep(input, exact, *fFillPool, fOptions, fUnboundedFill);
                    sweep.CollectHotPoints(&hot);
                    sweep.Run(unbounded);
                }
                exact.Finish(fOptions);
                JoinContinuingChains(exact);
            }
            std::vector<TRatCutChain*> chains;
            const int64_t bound = int64_t(exact.chains->chainCount) + 1;
            int64_t steps = 0;
            for (TCutChain* c = exact.chains->firstChain; c; c = c->next) {
                if (++steps > bound) ADT_THROW_ACCESS();
                if (c != exact.frame1 && c != exact.frame2) chains.push_back(static_cast<TRatCutChain*>(c));
            }
            // Every event point of the sweep is a hot point, also those
            // the map lost when equal fills merged.
            hot.Seal();
            ReportSecondStage(fOptions, int32_t(std::min<size_t>(chains.size(), INT32_MAX)));
            // The rounding sweep builds the integer map as it routes.
            TSecondSweep rounding(chains, hot.Points(), &fOptions);
            std::unique_ptr<TIntMap> rounded(new TIntMap(stack, fUnboundedFill, 2));
            rounding.BuildInto(rounded.get(), &hot);
            rounding.Run();
            if (!rounding.Abandoned()) {
                rounded->Finish();
                for (int32_t pass = 0; pass < 2; ++pass) MergeEqualFillRegions(rounded->nodes, *rounded->chains);
                JoinContinuingChains(*rounded);
                fMap = rounded.release();
                ReportFinish(fOptions);
                return;
            }
            // A rounded edge passes a hot square the chain it stands for
            // did not meet: the routes, rerouted through such squares, are
            // swept into the map instead.
            rounded.reset();
            routed.reset(new TMapInput(exact, hot, &rounding));
        }
        hot.Seal();
        fSnapped = new TSnappedInput(routed->chains, hot, &routed->fills, &snappedFills);
        routed.reset();
        input.chains = fSnapped->chains;
        input.count = fSnapped->chainCount;
    }
    // The exact map is built when it is to be kept; otherwise the sweep
    // rounds onto the grid as it goes (onto which snapped input already
    // lies).
    if (fOptions.noChainMerge && !snap)
        fMap = new TRatMapBuilder(stack, fUnboundedFill, 1);
    else
        fMap = new TIntMap(stack, fUnboundedFill, 1);
    {
        // After a rounding sweep the observer has been told of two sweeps.
        TGraphOptions quiet = fOptions;
        if (snap) quiet.observer = nullptr;
        TFirstSweep sweep(input, *fMap, *fFillPool, quiet, fUnboundedFill);
        if (snap) sweep.SetSecondStage(!fOptions.noChainMerge);
        if (snap) sweep.TakeFillsFrom(&snappedFills);
        sweep.Run(unbounded);
    }
    fMap->Finish();
    // Equal neighbouring fills kept apart during the sweep are merged now;
    // the exact map is always merged (twice, as a removal can leave a
    // neighbour's two sides equal).
    if (fMap->exact || (fOptions.neckWidth != 0 && fOptions.neckMode == 1))
    {
        for (int32_t pass = 0; pass < 2; ++pass) MergeEqualFillRegions(fMap->nodes, *fMap->chains);
        JoinContinuingChains(*fMap);
    }
    ReportFinish(fOptions);
}

TGraph::TFillWalk::TFillWalk(const TGraph& graph)
    : pool(graph.fFillPool), position(graph.fFillPool ? graph.fFillPool->First() : nullptr) {}

bool TGraph::TFillWalk::Next(TFill*& fill) {
    while (pool && position) {
        TFill* at = pool->FillAt(position);
        position = pool->Next(position);
        if (at && at->useCount > 0) {
            fill = at;
            return true;
        }
    }
    return false;
}

}  // namespace GeoMapper
