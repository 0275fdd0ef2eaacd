/*
 * Turns map regions into closed rings whose segments carry owner numbers, and has the offset
 * engine grow a zone from the segments of each owner. DrawCentreBand runs the whole path: it sets
 * a window around the trap edges, lets AreaOutline join the regions, marks further stretches with
 * OwnOutlinePart and passes the result to DrawZones. The outline is the shared state: each step
 * edits it in place, so all ownership must be settled before it is drawn. ShareFreeOutline is a
 * separate such edit for callers that want no segment left without owner; the centre band does not
 * use it, because there the free boundaries have to hold the band back.
 */
#include "TCentreBand.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "RQVInputEngine.h"
#include "RQVResultGraph.h"
#include "TException.h"
#include "TGraph.h"

namespace Trapper {

namespace {

using GeoMapper::TGraph;

int32_t TCBScaled(int32_t v, double shrink) {
    const double s = std::nearbyint(double(v) * shrink);
    // Tested before the cast, since converting a double out of range is undefined; the negated
    // form rejects NaN as well.
    if (!(std::fabs(s) < double(RQV::kCoordinateLimit))) ADT_THROW_ACCESS();
    return int32_t(s);
}

}  // namespace

// The end with the smaller x comes first, on a tie the one with the smaller y. The segment from
// (5,2) to (3,9) and its reverse both become {3,9,5,2}, so two regions that meet along it find the
// same key.
TEdgeKey TEdgeKey::Of(const ADT::TIntPoint& a, const ADT::TIntPoint& b) {
    if (a.x < b.x || (a.x == b.x && a.y <= b.y)) return TEdgeKey{a.x, a.y, b.x, b.y};
    return TEdgeKey{b.x, b.y, a.x, a.y};
}

size_t TEdgeKeyHash::operator()(const TEdgeKey& k) const {
    uint64_t h = 1469598103934665603ull;
    for (int32_t v : {k.ax, k.ay, k.bx, k.by}) {
        // Goes through uint32_t so that a negative coordinate does not fill the upper half of the
        // hash with sign bits.
        h ^= uint32_t(v);
        h *= 1099511628211ull;
    }
    // Folds high bits into the low ones, which matter most where size_t is narrow or the table
    // uses only low bits.
    return size_t(h ^ (h >> 29));
}

// Joins each point of the run to the one before it. An invalid or empty run adds nothing, and a
// segment already in the set is absorbed.
void AddRunEdges(const GeoMapper::TGraph::TRun& run, TEdgeSet& edges) {
    if (!run.valid) return;
    GeoMapper::TRunPointWalk walk(run, true);
    ADT::TIntPoint p, q;
    if (!walk.Next(p)) return;
    while (walk.Next(q)) {
        // A repeated point would give a key without length.
        if (q.x != p.x || q.y != p.y) edges.insert(TEdgeKey::Of(p, q));
        p = q;
    }
}

// Asks the boundary walker for the chains in the window and takes the contour on the reported side
// of each.
std::vector<const GeoMapper::TContourNode*> ContoursInWindow(const GeoMapper::TContourNode* region,
                                                             const ADT::TIntBox& window, bool& outer) {
    std::vector<const GeoMapper::TContourNode*> contours;
    std::unordered_set<const GeoMapper::TContourNode*> seen;
    outer = false;
    TGraph::TBoundaryWalker query(region, window);
    GeoMapper::TCutChain* chain;
    int32_t side;
    while (query.Next(chain, side)) {
        const GeoMapper::TContourNode* contour = chain->side[side & 1].contour;
        // One contour can consist of several chains, so only its first meeting counts.
        if (!contour || !seen.insert(contour).second) continue;
        contours.push_back(contour);
        // The node that stands for a region is also its outer contour.
        outer = outer || contour == region;
    }
    return contours;
}

// Works in two passes: the first collects directed segments and strikes out those met from both
// sides, the second links the rest into rings. Squares from (0,0) to (10,10) and from (10,0) to
// (20,10) share the segment between (10,0) and (10,10); it is struck out and the other six form
// one ring. The match needs identical end points on both sides.
TAreaOutline AreaOutline(const std::vector<const GeoMapper::TContourNode*>& regions,
                         const std::function<uint32_t(const TEdgeKey&)>& owner, const ADT::TIntBox* window) {
    TAreaOutline outline;
    // The contours of a region: all of them, or those with a boundary
    // within the window, found through the map's box index.
    auto contoursOf = [&](const GeoMapper::TContourNode* node) {
        std::vector<TGraph::TRegion::TContour> out;
        if (!window) {
            TGraph::TRegion::TContourIterator it{TGraph::TRegion(node)};
            TGraph::TRegion::TContour contour;
            while (it.Next(contour)) out.push_back(contour);
            return out;
        }
        if (TGraph::TRegion::TContour(node).IsUnbounded()) outline.bounded = false;
        bool outer = false;
        for (const GeoMapper::TContourNode* contour : ContoursInWindow(node, *window, outer))
            out.push_back(TGraph::TRegion::TContour(contour));
        // Without its outer contour the part of the region in the window
        // is closed by the frame.
        if (!outer) outline.bounded = false;
        return out;
    };
    // The directed segments of the regions' contours with the regions on
    // their left (a bounded outer contour counter-clockwise, a hole
    // clockwise); a segment that two of the regions share, met once each
    // way, lies inside the area and is no boundary of it.
    struct TSegment {
        ADT::TIntPoint a, b;
        bool used;
    };
    std::vector<TSegment> segments;
    // Leads from a key to the latest segment stored for it, so that its counterpart can be struck
    // out.
    std::unordered_map<TEdgeKey, size_t, TEdgeKeyHash> index;
    for (const GeoMapper::TContourNode* node : regions) {
        for (const TGraph::TRegion::TContour& contour : contoursOf(node)) {
            // An unbounded contour has no ring to add; it only tells that the outside belongs to
            // the area.
            if (contour.IsUnbounded()) {
                outline.bounded = false;
                continue;
            }
            const bool outer = contour.IsOuter();
            TGraph::TRegion::TContour::TVertexIterator vertices(contour.node);
            std::vector<ADT::TIntPoint> points;
            ADT::TIntPoint p;
            while (vertices.Next(p))
                if (points.empty() || p.x != points.back().x || p.y != points.back().y) points.push_back(p);
            // The loops below close the contour by wrapping the index, so a repeated start point
            // would add a segment of length zero.
            if (points.size() > 1 && points.front().x == points.back().x && points.front().y == points.back().y)
                points.pop_back();
            if (points.size() < 3) continue;
            // Twice the signed area by the shoelace sum. The points (0,0), (10,0), (10,10), (0,10)
            // give 200, which is counter-clockwise: right for an outer contour, while a hole in
            // that order is reversed.
            double area = 0;
            for (size_t i = 0; i < points.size(); ++i) {
                const ADT::TIntPoint &a = points[i], &b = points[(i + 1) % points.size()];
                area += double(a.x) * double(b.y) - double(b.x) * double(a.y);
            }
            if ((area > 0) != outer) std::reverse(points.begin(), points.end());
            for (size_t i = 0; i < points.size(); ++i) {
                const ADT::TIntPoint &a = points[i], &b = points[(i + 1) % points.size()];
                const TEdgeKey key = TEdgeKey::Of(a, b);
                auto found = index.find(key);
                // Once a pair is struck out, a further meeting of the same key is stored as a new
                // segment.
                if (found != index.end() && !segments[found->second].used) {
                    // Met the other way round: inside the area.
                    segments[found->second].used = true;
                    continue;
                }
                index[key] = segments.size();
                segments.push_back(TSegment{a, b, false});
                // Start points are enough, as the contour is closed and each end point starts the
                // next segment.
                outline.box.xMin = std::min(outline.box.xMin, a.x);
                outline.box.xMax = std::max(outline.box.xMax, a.x);
                outline.box.yMin = std::min(outline.box.yMin, a.y);
                outline.box.yMax = std::max(outline.box.yMax, a.y);
            }
        }
    }
    // The boundary of the area as closed rings, each segment once.
    std::unordered_multimap<uint64_t, size_t> starts;
    // Without the inner cast a negative y would overwrite the half that holds x.
    auto pointKey = [](const ADT::TIntPoint& p) { return (uint64_t(uint32_t(p.x)) << 32) | uint32_t(p.y); };
    for (size_t i = 0; i < segments.size(); ++i)
        if (!segments[i].used) starts.emplace(pointKey(segments[i].a), i);
    // Each segment still unused opens a ring, which follows end points to unused segments until it
    // is back at its first point. Rings that touch at a point may be told apart or joined,
    // depending on which segment is found first.
    for (size_t i = 0; i < segments.size(); ++i) {
            if (segments[i].used) continue;
            std::vector<TOutlinePoint> ring;
            size_t k = i;
            for (;;) {
                TSegment& s = segments[k];
                // Marked before the search below, so that a segment cannot be picked twice.
                s.used = true;
                ring.push_back(TOutlinePoint{s.a, owner(TEdgeKey::Of(s.a, s.b))});
                if (s.b.x == segments[i].a.x && s.b.y == segments[i].a.y) break;
                size_t next = segments.size();
                auto range = starts.equal_range(pointKey(s.b));
                for (auto it = range.first; it != range.second; ++it)
                    if (!segments[it->second].used) {
                        next = it->second;
                        break;
                    }
                if (next == segments.size()) break;
                k = next;
            }
            // A single segment encloses nothing and is dropped.
            if (ring.size() >= 2) outline.rings.push_back(std::move(ring));
        }
    return outline;
}

// Feeds the rings to the offset engine in scaled coordinates, computes the offset once and draws
// each listed owner from that one result. Each ring must hold at least one point, since its front
// is read unchecked.
void DrawZones(const TAreaOutline& outline, double distance, double shrink, double grow,
               const std::vector<std::pair<uint32_t, ADT::TVectorContourEngine*>>& outputs) {
    if (!std::isfinite(distance) || !(distance > 0) || !std::isfinite(shrink) || !(shrink > 0)) ADT_THROW_ACCESS();
    const ADT::TIntBox& box = outline.box;
    // The engine works in scaled units, so the distance shrinks along with the points.
    const double d = distance * shrink;
    RQV::TEngineData data;
    data.distance = d;
    data.tolerance = 2.0;
    // Capped before the cast, so that a huge distance still fits 32 bits.
    data.roundedDistance = int32_t(std::ceil(std::fmin(d, 1e9)));
    {
        // The block ends the input engine's life before the result is built from the same data.
        RQV::TInputEngine in(data);
        for (const std::vector<TOutlinePoint>& ring : outline.rings) {
            const ADT::TIntPoint start{TCBScaled(ring.front().p.x, shrink), TCBScaled(ring.front().p.y, shrink)};
            ADT::TIntPoint last = start;
            in.MoveTo(start);
            // Runs one past the last index: the final step wraps to point 0 and gives the closing
            // segment the owner of the last point.
            for (size_t i = 1; i <= ring.size(); ++i) {
                // The owner of the segment that ends at this point.
                in.SetOwner(ring[i - 1].owner);
                const ADT::TIntPoint& p = ring[i % ring.size()].p;
                const ADT::TIntPoint q{TCBScaled(p.x, shrink), TCBScaled(p.y, shrink)};
                // Scaling can make neighbours coincide: with shrink 0.25, x = 4 and x = 5 both
                // become 1. Such a segment is left out.
                if (q.x == last.x && q.y == last.y) continue;
                in.LineTo(q);
                last = q;
            }
            in.Close();
        }
        if (!outline.bounded) {
            // The outside of every contour: a frame far enough away that
            // it never limits the band.
            const double g = std::ceil(2.0 * distance);
            const int32_t x0 = TCBScaled(int32_t(std::fmax(double(INT32_MIN), box.xMin - g)), shrink);
            const int32_t x1 = TCBScaled(int32_t(std::fmin(double(INT32_MAX), box.xMax + g)), shrink);
            const int32_t y0 = TCBScaled(int32_t(std::fmax(double(INT32_MIN), box.yMin - g)), shrink);
            const int32_t y1 = TCBScaled(int32_t(std::fmin(double(INT32_MAX), box.yMax + g)), shrink);
            // The frame has no owner and runs counter-clockwise like an outer contour, which keeps
            // the area on its left.
            in.SetOwner(0);
            in.MoveTo(ADT::TIntPoint{x0, y0});
            in.LineTo(ADT::TIntPoint{x1, y0});
            in.LineTo(ADT::TIntPoint{x1, y1});
            in.LineTo(ADT::TIntPoint{x0, y1});
            in.Close();
        }
        in.ClipToWorkingBox(d);
    }
    RQV::TOffsetResult result(data);
    for (const auto& output : outputs) {
        if (grow == 1.0) {
            RQV::DrawOwner(result, *output.second, output.first);
        } else {
            // The transformer scales the zone by `grow` on its way to the output; shrink 0.5 with
            // grow 2 returns to map units.
            ADT::TCurveStripper strip(output.second);
            ADT::TContourTransformer back(&strip, 0, 0, grow, 0, 0, grow);
            RQV::DrawOwner(result, back, output.first);
        }
    }
}


// Measures each free run first, then walks it again to place the cut. Free segments of length 10,
// 20 and 10 have their half at 20: the first goes to the owner before, the second is split in its
// middle, the third goes to the owner after.
void ShareFreeOutline(TAreaOutline& outline) {
    for (std::vector<TOutlinePoint>& ring : outline.rings) {
        const size_t n = ring.size();
        size_t first = n;
        for (size_t i = 0; i < n; ++i)
            if (ring[i].owner) {
                first = i;
                break;
            }
        // A ring without an owned segment has nobody to share with and stays as it is.
        if (first == n) continue;
        // Walked from an owned segment, so that a free run across the
        // ring's start is one run.
        std::rotate(ring.begin(), ring.begin() + std::ptrdiff_t(first), ring.end());
        std::vector<TOutlinePoint> shared;
        shared.reserve(n + 8);
        size_t i = 0;
        while (i < n) {
            if (ring[i].owner) {
                shared.push_back(ring[i++]);
                continue;
            }
            // The rotation put an owned segment first, so `shared` is not empty here.
            const uint32_t before = shared.back().owner;
            size_t j = i;
            double length = 0;
            while (j < n && !ring[j].owner) {
                const ADT::TIntPoint &a = ring[j].p, &b = ring[(j + 1) % n].p;
                length += std::hypot(double(b.x) - a.x, double(b.y) - a.y);
                ++j;
            }
            // A run that reaches the ring's end wraps to point 0, which is owned.
            const uint32_t after = ring[j % n].owner;
            // The part before the cut goes to the span before, the rest to
            // the one after; the cut point splits its segment.
            double walked = 0;
            bool cut = false;
            for (size_t k = i; k < j; ++k) {
                const ADT::TIntPoint &a = ring[k].p, &b = ring[(k + 1) % n].p;
                const double l = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
                if (cut) {
                    shared.push_back(TOutlinePoint{a, after});
                } else if (walked + l < 0.5 * length) {
                    shared.push_back(TOutlinePoint{a, before});
                } else {
                    // The fraction of this segment left before the half; a run without length is
                    // cut at its first point.
                    const double t = l > 0 ? (0.5 * length - walked) / l : 0;
                    const ADT::TIntPoint m{int32_t(std::lround(a.x + t * (double(b.x) - a.x))),
                                           int32_t(std::lround(a.y + t * (double(b.y) - a.y)))};
                    // A cut that rounds onto an end of the segment adds no point: at a the whole
                    // segment goes to the owner after, at b to the one before.
                    const bool atA = m.x == a.x && m.y == a.y, atB = m.x == b.x && m.y == b.y;
                    shared.push_back(TOutlinePoint{a, atA ? after : before});
                    if (!atA && !atB) shared.push_back(TOutlinePoint{m, after});
                    cut = true;
                }
                walked += l;
            }
            i = j;
        }
        ring.swap(shared);
    }
}

// Tries each piece of the polyline from its first end and, failing that, from its second. A piece
// with neither end on a point of the outline changes nothing.
void OwnOutlinePart(TAreaOutline& outline, const std::vector<ADT::TIntPoint>& part, uint32_t owner) {
    auto same = [](const ADT::TIntPoint& a, const ADT::TIntPoint& b) { return a.x == b.x && a.y == b.y; };
    // Whether q lies within a unit of the segment from a to b, strictly
    // between its ends.
    auto within = [](const ADT::TIntPoint& a, const ADT::TIntPoint& b, const ADT::TIntPoint& q) {
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, l = dx * dx + dy * dy;
        if (!(l > 0)) return false;
        // The position of q's projection along the segment: from (0,0) to (100,0), q = (40,0)
        // gives 0.4. The cross product divided by the length is then q's distance from the line.
        const double t = ((double(q.x) - a.x) * dx + (double(q.y) - a.y) * dy) / l;
        if (!(t > 0 && t < 1)) return false;
        return std::fabs((double(q.x) - a.x) * dy - (double(q.y) - a.y) * dx) / std::sqrt(l) < 1.0;
    };
    // The piece from p to q where p is a grid point of the outline.
    auto own = [&](const ADT::TIntPoint& p, const ADT::TIntPoint& q) {
        for (std::vector<TOutlinePoint>& ring : outline.rings) {
            const size_t n = ring.size();
            for (size_t i = 0; i < n; ++i) {
                if (!same(ring[i].p, p)) continue;
                const size_t next = (i + 1) % n, previous = (i + n - 1) % n;
                // A segment's owner sits at its start point, so a piece along the ring changes
                // point i and one against it changes the previous point.
                if (same(ring[next].p, q)) {
                    ring[i].owner = owner;
                } else if (same(ring[previous].p, q)) {
                    ring[previous].owner = owner;
                } else if (within(p, ring[next].p, q)) {
                    // The new point takes over the old owner for the rest of the segment, so it
                    // has to be inserted before point i changes owner.
                    ring.insert(ring.begin() + std::ptrdiff_t(i + 1), TOutlinePoint{q, ring[i].owner});
                    ring[i].owner = owner;
                } else if (within(ring[previous].p, p, q)) {
                    // Between the previous point and p: the part from q on.
                    ring.insert(ring.begin() + std::ptrdiff_t(i), TOutlinePoint{q, owner});
                } else {
                    // The ring may pass through p again, or another ring may, so the search goes
                    // on.
                    continue;
                }
                // Leaves at once, because an insertion has made n and the indices out of date.
                return true;
            }
        }
        return false;
    };
    // Looked for from either end: the end that is no grid point of the
    // outline splits a segment.
    for (size_t k = 0; k + 1 < part.size(); ++k)
        if (!same(part[k], part[k + 1]) && !own(part[k], part[k + 1])) own(part[k + 1], part[k]);
}

// Returns false with nothing drawn when there are no edges or parts, or when none of them lies on
// the outline, for instance because two of the regions share the edge.
bool DrawCentreBand(const std::vector<const GeoMapper::TContourNode*>& regions, const TEdgeSet& edges,
                    const std::vector<std::vector<ADT::TIntPoint>>& parts, double distance, double shrink,
                    double grow, ADT::TVectorContourEngine& out) {
    if (!std::isfinite(distance) || !(distance > 0) || !std::isfinite(shrink) || !(shrink > 0)) ADT_THROW_ACCESS();
    // Only what lies within reach of the trap edges counts: the engine's
    // working box around them.
    ADT::TIntBox window{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
    auto extend = [&](int32_t x, int32_t y) {
        window.xMin = std::min(window.xMin, x);
        window.xMax = std::max(window.xMax, x);
        window.yMin = std::min(window.yMin, y);
        window.yMax = std::max(window.yMax, y);
    };
    for (const TEdgeKey& key : edges) {
        extend(key.ax, key.ay);
        extend(key.bx, key.by);
    }
    for (const std::vector<ADT::TIntPoint>& part : parts)
        for (const ADT::TIntPoint& p : part) extend(p.x, p.y);
    if (window.xMin > window.xMax) return false;
    // A boundary further than twice the distance from a trap edge cannot be the nearer one at any
    // point within the distance, so it may be ignored. Distance 100 gives a margin of 204.
    const double g = std::ceil(2.0 * distance + 2.0) + 2.0;
    auto clamp = [](double v) { return int32_t(std::max(double(INT32_MIN), std::min(double(INT32_MAX), v))); };
    window = ADT::TIntBox{clamp(window.xMin - g), clamp(window.xMax + g), clamp(window.yMin - g),
                          clamp(window.yMax + g)};
    TAreaOutline outline = AreaOutline(
        regions, [&](const TEdgeKey& key) { return edges.count(key) ? uint32_t(1) : uint32_t(0); }, &window);
    // Comes after the outline is built, since a part may end inside a segment and split it.
    for (const std::vector<ADT::TIntPoint>& part : parts) OwnOutlinePart(outline, part, 1);
    bool owned = false;
    for (const std::vector<TOutlinePoint>& ring : outline.rings)
        for (const TOutlinePoint& p : ring) owned = owned || p.owner;
    if (!owned) return false;
    // Only owner 1 is drawn; the segments with owner 0 still take part and stop the band halfway.
    DrawZones(outline, distance, shrink, grow, {{1u, &out}});
    return true;
}

}  // namespace Trapper
