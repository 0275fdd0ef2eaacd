#pragma once
// Where two fills meet: a chain of places of the planar map (boundaries,
// proximity pairs of two boundaries meeting at a vertex, bare pairs of
// fills), its lengths and its sampling, and the walkers that list the
// boundaries meeting a boundary at one of its ends.
//
// A side selects one end of a boundary: 0 its first end, 1 its last end. A
// boundary place runs towards the end its side selects, and its first fill
// is the fill on that side of the boundary (the side's half-edge runs
// towards that end).
#include <cstdint>

#include "TArray.h"
#include "TBoundaryRun.h"
#include "TDataBase.h"
#include "THashTable.h"
#include "TList.h"

namespace Trapper {

using TBoundary = GeoMapper::TGraph::TRun;
// Two fills as a key of pair tables: hashed by the low 16 bits of their
// numbers, told apart by the whole 32-bit numbers.
using TFillPair = ADT::TIdPair<GeoMapper::TFill>;
using TPointArray = ADT::TDynArray<ADT::TIntPoint>;

struct TSpan {
    ADT::TIntPoint start;
    ADT::TIntPoint end;
};

class TCollapsion {
public:
    enum : int32_t { kFillPair = 0, kBoundary = 1, kProximity = 2 };

    static TCollapsion FillPair(TFillRef a, TFillRef b);
    static TCollapsion Boundary(const TBoundary& boundary, int32_t side);
    static TCollapsion Proximity(const TBoundary& first, int32_t firstSide, const TBoundary& second,
                                 int32_t secondSide);

    // The fill pair of two null fills.
    bool IsEmpty() const { return kind == kFillPair && !firstFill && !secondFill; }
    TFillRef GetFirstFill() const;
    TFillRef GetSecondFill() const;
    // Invalid handles for a fill pair.
    GeoMapper::TGraph::TRegion GetFirstRegion() const;
    GeoMapper::TGraph::TRegion GetSecondRegion() const;
    // A boundary from its other end to the end its side selects; a
    // proximity pair's second boundary at its side's end, as a span of
    // length 0; false for a fill pair.
    bool GetSpan(TSpan& out) const;
    bool IsSame(const TCollapsion& other) const;
    // A copy; reversed: fills exchanged, the boundary's other side, the two
    // boundaries and their sides exchanged.
    void CopyFrom(const TCollapsion& other, bool reversed);

    int32_t kind = kFillPair;
    TFillRef firstFill = nullptr;
    TFillRef secondFill = nullptr;
    TBoundary first;
    TBoundary second;
    uint8_t firstSide = 0;
    uint8_t secondSide = 0;
    uint8_t side = 0;
};

// Boundary helpers over the map's runs.
bool SameBoundary(const TBoundary& a, const TBoundary& b);
// The region and the fill on a side of a boundary.
GeoMapper::TGraph::TRegion BoundaryRegion(const TBoundary& boundary, int32_t side);
TFillRef BoundaryFill(const TBoundary& boundary, int32_t side);
// The boundaries of a map in the map's order: its runs with a region on
// both sides (the frame around the map has one on one side only).
class TMapBoundaries {
public:
    explicit TMapBoundaries(const GeoMapper::TGraph& graph) : fRuns(graph) {}
    bool Next(TBoundary& boundary);

private:
    GeoMapper::TGraph::TBoundaryIterator fRuns;
};
// The boundary's point at the end the side selects.
ADT::TIntPoint BoundaryEnd(const TBoundary& boundary, int32_t side);
// A boundary that the trapping engine is not to examine further.
bool IsNotExamined(const TBoundary& boundary);
void SetNotExamined(const TBoundary& boundary, bool on);

// P + x·d, d the direction that bisects the corner at the boundary's end
// P between its next point and the next point of the boundary that
// follows it around P on that side; false when either lies closer than 1
// unit.
bool CornerOffset(const TBoundary& boundary, int32_t side, double x, ADT::TIntPoint& out);

class TCollapsionList : public ADT::TList<TCollapsion> {
public:
    explicit TCollapsionList(ADT::TFixedSizeAllocator* allocator = nullptr) : TList(allocator) {}
    explicit TCollapsionList(const TCollapsion& element, ADT::TFixedSizeAllocator* allocator = nullptr)
        : TList(element, allocator) {}
    TCollapsionList(const TCollapsionList& other) : TList(other) {}
    ~TCollapsionList() override;

    // Appends and forgets the measures.
    void Append(const TCollapsion& element);
    // A boundary matches a place on the same boundary; a proximity pair
    // one with the same two boundaries and sides, in either order.
    bool Contains(const TCollapsion& element) const;
    // The summed length of the valid boundaries; cached.
    double GetEdgeLength() const;
    // Each place counts 1 plus its valid boundary's length; cached.
    double GetWeightedLength() const;
    // Empties out, then the n points at (i + 0.5)·L/n along the
    // boundaries, each walked in its place's direction.
    void SampleEvenly(int32_t n, TPointArray& out) const;
    // Samples at the n increasing fractions (0..1) of the weighted length
    // with the points offset by x on either side; every output is optional
    // and appended to.
    void SampleAt(int32_t n, const double* fractions, TPointArray* onChain, double x, TPointArray* firstSide,
                  TPointArray* secondSide) const;

    // Copies each place in turn.
    class TCursor {
    public:
        explicit TCursor(const TCollapsionList& list) : fNode(list.Head()) {}
        bool Next(TCollapsion& out);

    private:
        const Node* fNode;
    };

private:
    mutable double fEdgeLength = -1.0;
    mutable double fWeightedLength = -1.0;
};

// The boundaries meeting a start boundary around the vertex at one of its
// ends, as proximity pairs with it: those not next to it around the
// vertex and, for each of them shorter than the limit, the boundaries
// around its other end too. The forward walker gives a boundary before the
// ones found at its other end, the backward walker after them.
class TBoundaryWalker {
public:
    // False when the walk is over.
    bool Next(TCollapsion& out);

protected:
    TBoundaryWalker(const TBoundary& start, int32_t side, double limit, bool backward);

private:
    // Steps around the vertex at which a half-edge ends.
    struct TStepper {
        bool active = false;
        GeoMapper::TCutChain* chain = nullptr;
        int32_t side = 0;
        GeoMapper::TCutChain* startChain = nullptr;
        int32_t startSide = 0;
        GeoMapper::TCutChain* endChain = nullptr;
        int32_t endSide = 0;
        int32_t mode = 0;
        int64_t steps = 0;
        int64_t bound = 0;
        void Start(GeoMapper::TCutChain* c, int32_t s, int32_t mode, int32_t ahead, int32_t back);
        // The next boundary with its end at the vertex.
        bool Next(TBoundary& boundary, int32_t& end);
    };
    void Spawn(const TBoundary& reached, int32_t end);
    TCollapsion Pair(const TBoundary& reached, int32_t end) const;

    TBoundary fStart;
    int32_t fSide;
    double fLimit;
    bool fBackward;
    ADT::TIntPoint fVertex;
    TStepper fMain;
    TStepper fSecondary;
    bool fHaveKept = false;
    TBoundary fKept;
    int32_t fKeptEnd = 0;
};

class TForwardWalker : public TBoundaryWalker {
public:
    TForwardWalker(const TBoundary& start, int32_t side, double limit) : TBoundaryWalker(start, side, limit, false) {}
};

class TBackwardWalker : public TBoundaryWalker {
public:
    TBackwardWalker(const TBoundary& start, int32_t side, double limit) : TBoundaryWalker(start, side, limit, true) {}
};

}  // namespace Trapper
