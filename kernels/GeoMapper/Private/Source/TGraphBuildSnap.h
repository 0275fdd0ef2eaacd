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

namespace GeoMapper {

class THotPoints {
public:
    void Add(const ADT::TIntPoint& p) { fPoints.push_back(p); }
    // Sorts the points (y, then x) and drops repeats; Add is done.
    void Seal();
    size_t Count() const { return fPoints.size(); }

    // Appends the hot points other than a and b whose cells the segment
    // from a to b meets, in the order the segment meets them.
    void Crossed(const ADT::TIntPoint& a, const ADT::TIntPoint& b, std::vector<ADT::TIntPoint>& out) const;

private:
    std::vector<ADT::TIntPoint> fPoints;
    // Row k holds the points [fRowStart[k], fRowStart[k + 1]) of y fRowY[k].
    std::vector<int32_t> fRowY;
    std::vector<size_t> fRowStart;
};

// The input chains of a finished body, snapped: each chain routed through
// the hot points and cut into chains ascending (y, then x), each of its own
// direction, linked around their contours as the originals are. The chains
// keep their original paths (owners, fill rules and numbers).
class TSnappedInput {
public:
    TSnappedInput(const Input::TStackData& body, const THotPoints& hot);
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

}  // namespace GeoMapper
