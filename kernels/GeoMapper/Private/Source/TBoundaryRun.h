#pragma once
// Boundary runs of a finished map: the stretches of chains that meet only
// each other at their joints, reported once by their head chain. A run is
// read as points or segments in either direction, measured (box, length,
// box test), drawn into a contour engine, and cut into windows. The
// envelope of a region selection walks the runs between selected and
// unselected regions and draws the selection's outline.
// Every walk is bounded by the map's number of half-edges: a broken ring
// ends in TAccessException instead of looping.
#include <cstdint>
#include <set>
#include <utility>

#include "THashTable.h"
#include "TRegionSelector.h"

namespace GeoMapper {

struct TGraph::TRun {
    TCutChain* first = nullptr;
    TCutChain* last = nullptr;
    TCutChain* made = nullptr;
    uint8_t firstSide = 1;
    uint8_t lastSide = 1;
    uint8_t closed = 0;
    uint8_t valid = 0;
    // The largest side counters over the run's chains: on the sides that
    // face like side 1 of the chain it was made from, then like its side 0.
    uint16_t counter1 = 0;
    uint16_t counter0 = 0;
};

// The run headed by c; an invalid run when c is not a head.
TGraph::TRun MakeRun(TCutChain* c);
// The run after (before) a run along the contour of the side facing along
// it, with the side reached.
bool NextRun(const TGraph::TRun& run, bool forward, TGraph::TRun& out, int32_t& side);
// The region (a valid handle, of no region for the top envelope's side)
// and the fill on a side.
TGraph::TRegion RegionOfSide(const TCutChain* c, int32_t side);
TFill* FillOfSide(const TCutChain* c, int32_t side);
// Half-edges: the next and previous run head along the contour, and n
// steps either way (backward for negative n).
bool NextAlongContour(TCutChain*& c, int32_t& s);
bool PreviousAlongContour(TCutChain*& c, int32_t& s);
bool AdvanceAlongContour(TCutChain*& c, int32_t& s, int64_t n);

// The points of a run, each joint once; forward from the first chain, or
// backward from the last chain on its other side. Exact points rounded.
class TRunPointWalk {
public:
    TRunPointWalk(const TGraph::TRun& run, bool forward);
    bool Next(ADT::TIntPoint& point);
    // With the input tags of the segment that ends at the point (0, true
    // for the first point).
    bool Next(ADT::TIntPoint& point, int32_t& tag, bool& reversed);

private:
    bool NextChain();
    TGraph::TRun fRun;
    TCutChain* fChain = nullptr;
    int32_t fSide = 1;
    TCutChain* fStopChain = nullptr;
    int32_t fStopSide = 1;
    int32_t fIndex = 0;
    int32_t fRemaining = 0;
    bool fFirstChain = true;
    bool fDone = false;
    int64_t fSteps = 0;
    int64_t fBound = 0;
};

ADT::TIntPoint RunFirstPoint(const TGraph::TRun& run, bool forward);
// (largest, smallest, largest, smallest) for a run without points: no
// union and no cache takes it.
ADT::TIntBox RunBox(const TGraph::TRun& run);
bool IsEmptyBox(const ADT::TIntBox& box);
bool RunMeetsBox(const TGraph::TRun& run, const ADT::TIntBox& box);
bool SegmentMeetsBox(const ADT::TIntPoint& p, const ADT::TIntPoint& q, const ADT::TIntBox& box);
double RunLength(const TGraph::TRun& run);
// sqrt(a^2 + b^2) by four rounds of the Moler-Morrison iteration.
double MolerMorrison(double a, double b);
// A run alone: begin starts a contour (open unless the run is closed) with
// a move to its first point, end closes a closed run and ends an open one.
void DrawRun(const TGraph::TRun& run, ADT::TVectorContourEngine& engine, bool forward, bool begin, bool end);

// Run boxes by the chain a run was made from.
class TGraph::TBoundaryBoxCache {
public:
    explicit TBoundaryBoxCache(int32_t capacity = 1024);
    ADT::TIntBox Get(const TRun& run);

private:
    ADT::TItemCache<ADT::TIntBox> fCache;
};

// A sub-run that the trapping engine takes runs from, one at a time.
class TRunWindow {
public:
    // mode 1 steps by the next link and a change of side, mode 0 by the
    // previous link; count steps move the start, n more the stop.
    TRunWindow(const TGraph::TRun& run, bool fromEnd, int32_t mode, int32_t count, int32_t n);
    bool IsEmpty() const { return fEmpty; }
    bool Take(TGraph::TRun& run, int32_t& side);

private:
    bool Step(TCutChain*& c, int32_t& s) const;
    TCutChain* fChain = nullptr;
    int32_t fSide = 0;
    TCutChain* fStop = nullptr;
    int32_t fStopSide = 0;
    int32_t fMode = 1;
    bool fEmpty = true;
    int64_t fBound = 0;
};

class TGraph::TEnvelope {
public:
    TEnvelope(const TGraph& graph, const TRegionSelector& selector) : graph(graph), selector(selector) {}
    bool IsOnEnvelope(const TCutChain* c, int32_t s) const;
    // One step along the envelope from (c, s); false when it arrives back
    // at start.
    bool NextOnEnvelope(TCutChain* c, int32_t s, TCutChain*& outChain, int32_t& outSide, const TCutChain* start,
                        int32_t startSide) const;
    bool OutsideSelected() const;
    TRegion FirstRegionInside() const;
    void Draw(ADT::TVectorContourEngine& engine) const;

    class TBoundaryIterator;
    class TContour;
    class TContourEnumerator;

    const TGraph& graph;
    const TRegionSelector& selector;
};

class TGraph::TEnvelope::TBoundaryIterator : public TGraph::TBoundaryIteratorBase {
public:
    explicit TBoundaryIterator(const TEnvelope& envelope);
    ~TBoundaryIterator() override;
    bool Next() override;

private:
    bool NextFromRegion();
    const TEnvelope& fEnvelope;
    TCutChain* fNextChain = nullptr;
    TRegion::TBoundaryIterator* fRegionWalk = nullptr;
    size_t fSetPosition = 0;
    bool fStarted = false;
};

class TGraph::TEnvelope::TContour {
public:
    class TBoundaryIterator : public TGraph::TContourBoundaryIteratorBase {
    public:
        TBoundaryIterator(const TEnvelope& envelope, TCutChain* start, int32_t startSide);
        bool Next() override;

        TCutChain* startChain;
        int32_t startSide;

    private:
        const TEnvelope& fEnvelope;
        bool fStarted = false;
        bool fDone = false;
        int64_t fSteps = 0;
    };
};

// One contour iterator per envelope contour.
class TGraph::TEnvelope::TContourEnumerator {
public:
    explicit TContourEnumerator(const TEnvelope& envelope);
    bool Next(TCutChain*& start, int32_t& startSide);

private:
    const TEnvelope& fEnvelope;
    TEnvelope::TBoundaryIterator fRuns;
    std::set<std::pair<uint32_t, int32_t>> fVisited;
};

}  // namespace GeoMapper
