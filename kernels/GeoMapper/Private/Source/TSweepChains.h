#pragma once
// What the first sweep does with the active entries at an event: fills
// right of the new entries derived from their neighbours (an entry between
// different fills is a boundary), the cut chains that end at the point
// closed (snapped to the grid in the integer map) and the new ones opened,
// and chain ends linked into contours.
//
// The operations work on the entries strictly between two entries `first`
// and `end` of the active list.
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "TArray.h"
#include "TIntMap.h"
#include "TSweepLists.h"

namespace GeoMapper {

// One end of a loop at the event point: the chain and the side whose walk
// arrives there (in) or leaves from there (out).
// The fills on the two sides of input chains that stand for the chains of
// a finished map (left and right as each runs, stored ascending): a sweep
// over them takes an entry's fill from its chains instead of windings.
class TChainFills {
public:
    void Set(const Input::TInputChain* c, TFill* left, TFill* right) { fSides[c] = {left, right}; }
    // False when the chain has no fills.
    bool Get(const Input::TInputChain* c, TFill*& left, TFill*& right) const {
        auto it = fSides.find(c);
        if (it == fSides.end()) return false;
        left = it->second.first;
        right = it->second.second;
        return true;
    }
    // The fill right of a bundle of chains whose left is `left`: the
    // chains taken in turn, each whose left fill is the fill reached so
    // far; without a match the last chain's right fill.
    TFill* RightOf(const Input::TInputChain* const* chains, int32_t count, TFill* left) const;

private:
    std::unordered_map<const Input::TInputChain*, std::pair<TFill*, TFill*>> fSides;
};

struct TChainEnd {
    TCutChain* chain = nullptr;
    int32_t side = 0;
};

// A chain closed at the event point; one of no length (it started there,
// after rounding) is dissolved once the point's links are made.
struct TClosedChain {
    TCutChain* chain = nullptr;
    TChainEnd in;
    TChainEnd out;
    bool zero = false;
};

class TSweepChains {
public:
    TSweepChains(TSweepContext& context, TActiveList& list, TIntMap& map, TFillPool& pool)
        : fContext(context), fList(list), fMap(map), fPool(pool) {}

    // Every entry of the range gets its boundary flag and every entry but
    // the last its fill (the last holds the carried one); the number of
    // chains to open: the boundaries, or every entry when equal fills are
    // not merged.
    int32_t PropagateFills(TActiveEntry* first, TActiveEntry* end, bool mergeEqualFills);
    // Stores the state in the entry under the random rule (taking it);
    // false when it was not stored and stays the caller's.
    bool KeepState(TActiveEntry* entry, TFillComputingState* state);
    // The range's fills derived leftwards from the state its last entry
    // holds (head is the range's first entry).
    int32_t PropagateLeftward(TActiveEntry* first, TActiveEntry* head, TActiveEntry* last, bool mergeEqualFills);
    // The state right of an entry: a copy of the nearest stored state to
    // its left, crossed over the entries between.
    TFillComputingState* StateRightOf(TActiveEntry* entry);

    // Closes the open chains of the range at the point (rounded in the
    // integer map, exact in the exact map), left to right, linking each to
    // the one before it: 0 when none ended, 1 when exactly one ended
    // entering with side 1 and leaving with side 0, else 2.
    int32_t CloseChains(TActiveEntry* first, TActiveEntry* end, const TSweepPoint& p,
                        ADT::TDynArray<TClosedChain>& closed);
    // Opens a chain on every entry of the range that needs one (every
    // entry, or only the boundaries), the others' cleared; the count.
    int32_t OpenChains(TActiveEntry* first, TActiveEntry* end, const TSweepPoint& p, bool onlyBoundaries,
                       ADT::TDynArray<TCutChain*>& opened);
    // Side 0 of each opened chain to side 1 of the next (orientation +1);
    // the region between takes the fill right of the entry just left of the
    // later chain. The count of chains.
    int32_t LinkOpenedChains(TActiveEntry* first, TActiveEntry* end, TContourNode* hint);

    // The contour on side 0 of the nearest open chain at or left of the
    // entry: the face the sweep line crosses there.
    TContourNode* EnclosingContour(TActiveEntry* entry) const;

    // Takes a chain out of its loops, linking its neighbours past it, and
    // frees it (a node left without chains goes too).
    void DissolveChain(TCutChain* x);

    // D replaces C in every link, side 0 of D for side 1 of C and back
    // (D runs the other way).
    static void ReplaceFlipped(TCutChain* c, TCutChain* d);

    // Chains closed at a point that fold back along the one closed before
    // it become one; off, coincident chains are kept apart.
    bool mergeOverlaps = true;
    // Not owned; set: fills come from the chains' sides.
    const TChainFills* chainFills = nullptr;

private:
    void FoldBack(ADT::TDynArray<TClosedChain>& closed);
    int32_t CloseExactChains(TActiveEntry* first, TActiveEntry* end, const TSweepPoint& p,
                             ADT::TDynArray<TClosedChain>& closed);
    int32_t OpenExactChains(TActiveEntry* first, TActiveEntry* end, const TSweepPoint& p, bool onlyBoundaries,
                            ADT::TDynArray<TCutChain*>& opened);

    TSweepContext& fContext;
    TActiveList& fList;
    TIntMap& fMap;
    TFillPool& fPool;
};

}  // namespace GeoMapper
