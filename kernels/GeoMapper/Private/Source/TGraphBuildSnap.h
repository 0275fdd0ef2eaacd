#pragma once
// Snap rounding of the input onto the integer grid. The hot points are the
// grid points that the event points of the input's arrangement (its
// vertices and its exact crossings) round to; the hot cell of a hot point
// is the half-open unit square [x - 1/2, x + 1/2) x [y - 1/2, y + 1/2),
// the set of points that round to it. Every input segment is routed
// through the centre of each hot cell it meets, and the pieces made are
// routed again until none meets a hot cell other than those of its own
// ends: pieces then meet only at hot points or lie on one another, and no
// piece passes a hot cell without going through its point.
#include <cstdint>
#include <deque>
#include <vector>

#include "TInputStack.h"
#include "TSweepChains.h"

namespace GeoMapper {

class THotPoints {
public:
    void Add(const ADT::TIntPoint& p) { fPoints.push_back(p); }
    // Sorts the points (y, then x) and drops repeats; Add is done.
    void Seal();
    size_t Count() const { return fPoints.size(); }
    const std::vector<ADT::TIntPoint>& Points() const { return fPoints; }

    // Appends the hot points other than a and b whose cells the segment
    // from a to b meets, in the order the segment meets them.
    void Crossed(const ADT::TIntPoint& a, const ADT::TIntPoint& b, std::vector<ADT::TIntPoint>& out) const;

private:
    // The points bucketed on a square grid of side fSide from (fX0, fY0),
    // fColumns by fRows buckets, about one point to a bucket for points
    // spread over an area: bucket k holds [fStart[k], fStart[k + 1]).
    std::vector<ADT::TIntPoint> fPoints;
    std::vector<size_t> fStart;
    int64_t fX0 = 0, fY0 = 0, fSide = 1, fColumns = 0, fRows = 0;
};

// The input chains of a finished body, snapped: each chain routed through
// the hot points and cut into chains ascending (y, then x), each of its own
// direction, linked around their contours as the originals are. The chains
// keep their original paths (owners, fill rules and numbers).
class TSnappedInput {
public:
    // The chains from `first` on (through nextInStack); with `from` given,
    // each piece gets its original's side fills in `to`, exchanged on a
    // piece that runs against its original.
    TSnappedInput(const Input::TInputChain* first, const THotPoints& hot, const TChainFills* from = nullptr,
                  TChainFills* to = nullptr);
    TSnappedInput(const TSnappedInput&) = delete;
    TSnappedInput& operator=(const TSnappedInput&) = delete;

    Input::TInputChain* chains = nullptr;
    int32_t chainCount = 0;

private:
    Input::TInputChain* NewChain();

    Input::TChunkStore fPoints{sizeof(ADT::TIntPoint)};
    Input::TChunkStore fTags{sizeof(int32_t)};
    std::deque<Input::TInputChain> fChains;
};

class TSecondSweep;

// The chains of a finished map as input to the snapping: each cut chain
// but the frame's, its vertices in its own order (exact ones rounded,
// repeats dropped), or with a rounding sweep given the hot points it
// routes the chain through, with its source's path and the fills left and
// right of it as it runs. A chain that rounds to one point is left out.
// Every vertex goes to the hot points.
class TMapInput {
public:
    TMapInput(const TIntMap& map, THotPoints& hot, const TSecondSweep* routes = nullptr);
    TMapInput(const TMapInput&) = delete;
    TMapInput& operator=(const TMapInput&) = delete;

    Input::TInputChain* chains = nullptr;
    int32_t chainCount = 0;
    TChainFills fills;

private:
    std::deque<Input::TInputChain> fChains;
    std::deque<std::vector<ADT::TIntPoint>> fPoints;
};

}  // namespace GeoMapper
