#pragma once
// Bands truncated on the centre: the part of a receiving region that lies
// within the width of its trap edges and nearer to them than to the
// region's other boundaries, grown by the region offset engine. Where the
// region narrows the band stops halfway to the facing boundary.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "TBoundaryRun.h"
#include "TContourEngine.h"

namespace Trapper {

// A segment of the map by its two end points, either way round.
struct TEdgeKey {
    int32_t ax, ay, bx, by;
    static TEdgeKey Of(const ADT::TIntPoint& a, const ADT::TIntPoint& b);
    bool operator==(const TEdgeKey& o) const { return ax == o.ax && ay == o.ay && bx == o.bx && by == o.by; }
};
struct TEdgeKeyHash {
    size_t operator()(const TEdgeKey& k) const;
};
using TEdgeSet = std::unordered_set<TEdgeKey, TEdgeKeyHash>;

// Adds the segments of a run to the set.
void AddRunEdges(const GeoMapper::TGraph::TRun& run, TEdgeSet& edges);

// Draws into `out` the zone of the trap edges (the boundary segments of
// the area found in `edges`) within `distance`, over the area the regions
// make together: its outline goes to the engine with the area on its
// left, trap edges owned, the others limiting; when the outside of the
// map's contours belongs to the area, a frame grown by ceil(2 × distance)
// around the outline closes it. Coordinates are multiplied by `shrink`
// before and by `grow` after. False when the region has no trap edge.
// A distance that is not positive and finite, or geometry beyond the
// engine's range, throws TAccessException.
bool DrawCentreBand(const std::vector<const GeoMapper::TContourNode*>& regions, const TEdgeSet& edges,
                    double distance, double shrink, double grow, ADT::TVectorContourEngine& out);

}  // namespace Trapper
