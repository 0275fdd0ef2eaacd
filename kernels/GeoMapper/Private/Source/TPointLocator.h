#pragma once
// Questions asked of a finished map: which region holds a point (and the
// nearest boundary run of that region), every region in the tree's
// pre-order, and every boundary run of the map once, in the chain list's
// order. All of them only read the map (the run-head cache aside).
#include "TBoundaryRun.h"

namespace GeoMapper {

class TGraph::TPointLocator {
public:
    explicit TPointLocator(const TGraph& graph) : fGraph(graph) {}
    virtual ~TPointLocator();
    // The nearest run of q's region with its squared distance; false when
    // the region has no boundary run.
    virtual bool LocateNearestBoundary(const ADT::TIntPoint& q, TRun& run, double& squaredDistance) const;
    // The region that holds q; a point on a boundary gets the region left
    // of it.
    virtual void Locate(const ADT::TIntPoint& q, TRegion& region) const;

private:
    const TGraph& fGraph;
};

// Squared distances from q: to a box (0 inside) and to a run's points and
// segments.
double SquaredDistanceToBox(const ADT::TIntPoint& q, const ADT::TIntBox& box);
double SquaredDistanceToRun(const ADT::TIntPoint& q, const TGraph::TRun& run);

class TGraph::TRegionWalk {
public:
    TRegionWalk(const TGraph& graph, bool includeUnbounded);
    bool Next(TRegion& region);

private:
    const TContourNode* Step();
    const TContourNode* fCurrent;
    const TContourNode* fStart;
    bool fIncludeUnbounded;
    int64_t fSteps = 0;
    int64_t fBound;
};

class TGraph::TBoundaryIterator : public TGraph::TBoundaryIteratorBase {
public:
    explicit TBoundaryIterator(const TGraph& graph);
    ~TBoundaryIterator() override;
    bool Next() override;

    TCutChain* nextChain;
    const TGraph& graph;
};

}  // namespace GeoMapper
