#pragma once
// Bands truncated on the centre: the part of a receiving region that lies
// within the width of its trap edges and nearer to them than to the
// region's other boundaries, grown by the region offset engine. Where the
// region narrows the band stops halfway to the facing boundary.
#include <cstdint>
#include <functional>
#include <utility>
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

// A point of an outline ring and the owner of the segment from it to the
// next point (0: no owner).
struct TOutlinePoint {
    ADT::TIntPoint p;
    uint32_t owner;
};
// The outline of the area some regions make together, as closed rings
// with the area on their left (segments two of the regions share lie
// inside and are left out), each segment's owner given by `owner`; and
// whether the outside of the map's contours belongs to the area.
struct TAreaOutline {
    std::vector<std::vector<TOutlinePoint>> rings;
    bool bounded = true;
    ADT::TIntBox box{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
};
// The contours of a region with a boundary within the window, found
// through the map's box index, in the order first met; `outer` tells
// whether the region's outer contour is among them.
std::vector<const GeoMapper::TContourNode*> ContoursInWindow(const GeoMapper::TContourNode* region,
                                                             const ADT::TIntBox& window, bool& outer);
// With a window, only the contours with a boundary within it count (and
// the outside is closed by the frame when a region's outer contour is not
// among them).
TAreaOutline AreaOutline(const std::vector<const GeoMapper::TContourNode*>& regions,
                         const std::function<uint32_t(const TEdgeKey&)>& owner, const ADT::TIntBox* window = nullptr);
// Shares the segments without owner out between the owners they connect
// along each ring: a run of them is cut at half its length, the part
// before the cut going to the owner before it, the rest to the one after;
// the cut splits its segment at the nearest grid point.
void ShareFreeOutline(TAreaOutline& outline);
// Grows every owner's zone through the area by the region offset engine,
// within the distance, and draws the zone of each listed owner into its
// engine: the part of the area within the distance of the owner's
// segments and nearer to them than to the others. The outside of the
// map's contours is closed by a frame grown by ceil(2 × distance) around
// the outline. Coordinates are multiplied by `shrink` before and by `grow`
// after. A distance that is not positive and finite, or geometry beyond
// the engine's range, throws TAccessException.
void DrawZones(const TAreaOutline& outline, double distance, double shrink, double grow,
               const std::vector<std::pair<uint32_t, ADT::TVectorContourEngine*>>& outputs);

// Adds the segments of a run to the set.
void AddRunEdges(const GeoMapper::TGraph::TRun& run, TEdgeSet& edges);

// Gives the owner the outline's segments along the polyline of grid
// points; where the polyline ends inside a segment, the segment is split
// there and only its part along the polyline changes owner.
void OwnOutlinePart(TAreaOutline& outline, const std::vector<ADT::TIntPoint>& part, uint32_t owner);

// The zone of the trap edges (the segments of the area's outline found
// in `edges`, and those along the `parts`) drawn into `out`; false when
// the area has no trap edge.
bool DrawCentreBand(const std::vector<const GeoMapper::TContourNode*>& regions, const TEdgeSet& edges,
                    const std::vector<std::vector<ADT::TIntPoint>>& parts, double distance, double shrink,
                    double grow, ADT::TVectorContourEngine& out);

}  // namespace Trapper
