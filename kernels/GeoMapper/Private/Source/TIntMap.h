#pragma once
// The operations that tie cut chains into contours, and the integer map
// builder that owns an integer map's nodes and chains.
//
// A position (C, s) stands between chain C and its next chain on side s.
// Linking chain ends reconciles the contour nodes of the two sides: one
// node is kept, the other merged into it ("meet") and freed. Inserting a
// chain between two positions splits a face (both on one contour) or joins
// two boundaries of one region. Every ring walk is bounded by the chain
// list's count and ends in TAccessException on a ring that never returns.
#include <cstdint>

#include "TArray.h"
#include "TChainWalk.h"
#include "TContour.h"
#include "TSweep2Order.h"

namespace GeoMapper {

// S's children, re-parented to R, go in front of R's children.
void Adopt(TContourNode* r, TContourNode* s);
// The loops of R and S became one: S's place in the tree is settled and S
// may be freed. The first form (orientation +1) closes two regions, the
// second two holes.
void Meet(TContourNode* r, TContourNode* s, bool firstForm);

// Side a of A gets B (side b) as its next chain and side b of B gets A as
// its previous; the contours of the two sides are reconciled (a new node
// made from `hint` when neither has one). The node on A's side a.
TContourNode* LinkChains(ADT::TFixedSizeAllocator& nodes, TCutChain* a, int32_t sa, TCutChain* b, int32_t sb,
                         int32_t orientation, TContourNode* hint);
// End 1 cuts the link into side 1 from its previous chain, end 0 the link
// out of side 0 to its next chain; a node that no side holds any more
// leaves the tree and is freed.
void UnlinkChain(ADT::TFixedSizeAllocator& nodes, TCutChain* c, int32_t end);

// The chain of the cycle through (c, s) with the lowest start walked on
// side 0, and the test on it: true when the turn from its second vertex
// through the start of the chain attached there (its side-0 next) to that
// chain's second vertex is not positive; false without an answer.
TCutChain* CycleBottom(TCutChain* c, int32_t s);
bool BottomOrientation(TCutChain* c, int32_t s);

// Links X from (A, a) to (B, b) (either may be null: X turns back there),
// splitting or joining faces. False, changing nothing, when a position has
// no next chain or no contour, or the two lie in different regions.
bool InsertChain(ADT::TFixedSizeAllocator& nodes, TCutChain* x, TCutChain* a, int32_t sa, TCutChain* b, int32_t sb);

// Joins the loops of X's two sides past X: at X's start the walk that came
// in on side 1 goes on where side 0 leaves, at its end the one that came in
// on side 0 where side 1 leaves; a node whose head was X gets the next
// chain. X's own links stay for the caller to clear.
void LinkPast(TCutChain* x);

// Takes a chain out of the map: its free ends first turn back on
// themselves; a loop of X alone loses its node; otherwise the two loops
// through X become one (different nodes: one node takes the other's
// chains and children) or one loop splits in two (the same node: the part
// with the lowest point keeps a region's node, the other part gets a new
// hole, and the regions across its boundary move under it). The chain is
// unlinked from its list and freed; with `destroy` false it stays in its
// list with both sides cleared, for the caller to destroy later.
void RemoveCutChain(ADT::TFixedSizeAllocator& nodes, TCutChain* x, bool destroy = true);

// Removes every chain whose two sides have the same present fill; the
// count removed.
int32_t MergeEqualFillRegions(ADT::TFixedSizeAllocator& nodes, TChainList& chains);

// Whether every chain round the region (outer contour, then holes) has
// the two-bit code 1.
bool AllChainsCode1(const TContourNode* region);

// The sweep's position record in the one-pass mode.
struct TIntSweepPosition {
    const ADT::TIntPoint* point = nullptr;
    uint8_t integer = 1;
    int32_t phase = 1;
};

// An integer map: its nodes, the frame (two chains up the left and right
// edges of the frame square) and its chain list. Mode 1 for the one-pass
// sweep, mode 2 for the second stage. The frame chains are linked into the
// chain list so that walks round the root are bounded like every other.
class TIntMap {
public:
    TIntMap(const Input::TStack& stack, TFill* fill, int32_t mode) : TIntMap(stack, fill, mode, false) {}
    TIntMap(const TIntMap&) = delete;
    TIntMap& operator=(const TIntMap&) = delete;
    // Nodes below the root children first, then the root, then the chains.
    virtual ~TIntMap();

    // Closes the frame when the root is still open.
    void Finish();

    ADT::TFixedSizeAllocator nodes;
    TCutChain* frame1 = nullptr;
    TCutChain* frame2 = nullptr;
    int32_t sweepValue1 = 1;
    int32_t sweepValue2 = 2;
    TChainList* chains = nullptr;
    TContourNode* root = nullptr;
    int32_t mode = 1;
    TIntSweepPosition position1;
    TSweep2Position position2;
    // Exact chains (the exact map) instead of integer ones.
    const bool exact;

protected:
    TIntMap(const Input::TStack& stack, TFill* fill, int32_t mode, bool exactChains);

private:
    void FreeBelow(TContourNode* node);
};

// The exact map: the same builder over exact chains, whose special points
// are exact rational points.
struct TGraphOptions;
struct TStripPiece;
// A region named by a chain side on its boundary, so that it is found
// again after the merges that replace region nodes.
struct TRegionRef {
    TCutChain* chain = nullptr;
    int32_t side = 0;
};
using TRegionStack = ADT::TDynArray<TRegionRef>;
using TPieceArray = ADT::TDynArray<TStripPiece>;
using TRemovedChains = ADT::TDynArray<TCutChain*>;

class TRatMapBuilder : public TIntMap {
public:
    TRatMapBuilder(const Input::TStack& stack, TFill* fill, int32_t mode) : TIntMap(stack, fill, mode, true) {}

    // Narrow regions (TNarrowRegion.cpp). Removed chains go to the vector
    // when one is given (out of every contour, still in the list, for the
    // caller to destroy), else they are freed.
    using TIntMap::Finish;
    // Closes the frame, treats the root, merges equal neighbouring fills.
    void Finish(const TGraphOptions& options);
    void TreatNarrowRegion(TContourNode*& region, const TGraphOptions& options, TRemovedChains* removed = nullptr);
    // The region takes the fill and loses the chains to its neighbours of
    // that fill; the reference is cleared. Levels are set from a distance
    // of 0 or more. True when a chain was removed.
    bool AbsorbRegion(TContourNode*& region, TFill* fill, double distance, TRemovedChains* removed = nullptr);

    // Cutting (TRatMapCut.cpp). A straight chain from A to B inserted
    // between two boundary positions (chain null: none); its segment as
    // walked from A and from B.
    TRatCutChain* MakeCutChain(const ADT::TRatPoint& a, const ADT::TRatPoint& b, TCutChain* atA, int32_t sideA,
                               TCutChain* atB, int32_t sideB, TSegmentCursor* first, TSegmentCursor* second);
    // The chains at A and B cut at the cursors' segments (at p and q, or at
    // the cursors' first points), then MakeCutChain. Null, with the map as
    // it was, when the insertion is refused.
    TRatCutChain* CutBetween(const ADT::TRatPoint& a, const ADT::TRatPoint& b, const TSegmentCursor* atA,
                             const ADT::TRatPoint* p, const TSegmentCursor* atB, const ADT::TRatPoint* q,
                             TSegmentCursor* first, TSegmentCursor* second);
    // A cut at a neck followed by strip walks from both of its sides; false,
    // with the map as it was, when the cut or both walks achieve nothing.
    bool CutAtNeck(const ADT::TRatPoint& a, const ADT::TRatPoint& b, double x, const TSegmentCursor* atA,
                   const ADT::TRatPoint* p, const TSegmentCursor* atB, const ADT::TRatPoint* q, TRegionStack& stack,
                   TRegionStack* absorb, TRemovedChains* removed);
    // Two walks down the long sides of a strip, C0 backwards and C1
    // forwards, cutting it where a side changes its neighbour: 0 nothing
    // done, 1 cut, 2 the sides met.
    int32_t WalkStrip(const TSegmentCursor& c0, const TSegmentCursor& c1, double x, const TSegmentCursor* stop,
                      bool* reachedStop, TSegmentCursor* outFirst, TSegmentCursor* outSecond, TRegionStack* regions,
                      TPieceArray* pieces);
    int32_t WalkStripFrom(const TSegmentCursor& c, double x, const TSegmentCursor* stop, bool* reachedStop,
                          TSegmentCursor* outFirst, TSegmentCursor* outSecond, TRegionStack* regions,
                          TPieceArray* pieces);
    bool CutAndAbsorb(const TSegmentCursor& a, const TSegmentCursor& b, double x, TRegionStack& stack,
                      TRemovedChains* removed);
    bool TreatThinConvexRegion(TContourNode* region, double x, TRegionStack& stack, TRemovedChains* removed);

    // Times a treatment or a walk ended at its step bound.
    int32_t boundsReached = 0;

private:
    // The pieces given to their side fills, the side chosen by the totals.
    void AbsorbPieces(TPieceArray& first, TPieceArray* second, TRemovedChains* removed);
    void Treat(TContourNode* region, double w, int32_t mode, TRemovedChains* removed);
};

}  // namespace GeoMapper
