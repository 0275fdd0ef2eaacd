#include "TCentreBand.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "RQVInputEngine.h"
#include "RQVResultGraph.h"
#include "TException.h"

namespace Trapper {

namespace {

using GeoMapper::TGraph;

struct TCBPoint {
    ADT::TIntPoint p;
    // Whether the segment from this point to the next is a trap edge.
    bool owned;
};

int32_t TCBScaled(int32_t v, double shrink) {
    const double s = std::nearbyint(double(v) * shrink);
    if (!(std::fabs(s) < double(RQV::kCoordinateLimit))) ADT_THROW_ACCESS();
    return int32_t(s);
}

}  // namespace

TEdgeKey TEdgeKey::Of(const ADT::TIntPoint& a, const ADT::TIntPoint& b) {
    if (a.x < b.x || (a.x == b.x && a.y <= b.y)) return TEdgeKey{a.x, a.y, b.x, b.y};
    return TEdgeKey{b.x, b.y, a.x, a.y};
}

size_t TEdgeKeyHash::operator()(const TEdgeKey& k) const {
    uint64_t h = 1469598103934665603ull;
    for (int32_t v : {k.ax, k.ay, k.bx, k.by}) {
        h ^= uint32_t(v);
        h *= 1099511628211ull;
    }
    return size_t(h ^ (h >> 29));
}

void AddRunEdges(const GeoMapper::TGraph::TRun& run, TEdgeSet& edges) {
    if (!run.valid) return;
    GeoMapper::TRunPointWalk walk(run, true);
    ADT::TIntPoint p, q;
    if (!walk.Next(p)) return;
    while (walk.Next(q)) {
        if (q.x != p.x || q.y != p.y) edges.insert(TEdgeKey::Of(p, q));
        p = q;
    }
}

bool DrawCentreBand(const std::vector<const GeoMapper::TContourNode*>& regions, const TEdgeSet& edges,
                    double distance, double shrink, double grow, ADT::TVectorContourEngine& out) {
    if (!std::isfinite(distance) || !(distance > 0) || !std::isfinite(shrink) || !(shrink > 0)) ADT_THROW_ACCESS();
    // The directed segments of the regions' contours with the regions on
    // their left (a bounded outer contour counter-clockwise, a hole
    // clockwise); a segment that two of the regions share, met once each
    // way, lies inside the area and is no boundary of it.
    struct TSegment {
        ADT::TIntPoint a, b;
        bool used;
    };
    std::vector<TSegment> segments;
    std::unordered_map<TEdgeKey, size_t, TEdgeKeyHash> index;
    bool bounded = true;
    ADT::TIntBox box{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
    for (const GeoMapper::TContourNode* node : regions) {
        const TGraph::TRegion region(node);
        TGraph::TRegion::TContourIterator it(region);
        TGraph::TRegion::TContour contour;
        while (it.Next(contour)) {
            if (contour.IsUnbounded()) {
                bounded = false;
                continue;
            }
            const bool outer = contour.IsOuter();
            TGraph::TRegion::TContour::TVertexIterator vertices(contour.node);
            std::vector<ADT::TIntPoint> points;
            ADT::TIntPoint p;
            while (vertices.Next(p))
                if (points.empty() || p.x != points.back().x || p.y != points.back().y) points.push_back(p);
            if (points.size() > 1 && points.front().x == points.back().x && points.front().y == points.back().y)
                points.pop_back();
            if (points.size() < 3) continue;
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
                if (found != index.end() && !segments[found->second].used) {
                    // Met the other way round: inside the area.
                    segments[found->second].used = true;
                    continue;
                }
                index[key] = segments.size();
                segments.push_back(TSegment{a, b, false});
                box.xMin = std::min(box.xMin, a.x);
                box.xMax = std::max(box.xMax, a.x);
                box.yMin = std::min(box.yMin, a.y);
                box.yMax = std::max(box.yMax, a.y);
            }
        }
    }
    // The boundary of the area as closed rings, each segment once.
    std::vector<std::vector<TCBPoint>> contours;
    {
        std::unordered_multimap<uint64_t, size_t> starts;
        auto pointKey = [](const ADT::TIntPoint& p) { return (uint64_t(uint32_t(p.x)) << 32) | uint32_t(p.y); };
        for (size_t i = 0; i < segments.size(); ++i)
            if (!segments[i].used) starts.emplace(pointKey(segments[i].a), i);
        for (size_t i = 0; i < segments.size(); ++i) {
            if (segments[i].used) continue;
            std::vector<TCBPoint> ring;
            size_t k = i;
            for (;;) {
                TSegment& s = segments[k];
                s.used = true;
                ring.push_back(TCBPoint{s.a, edges.count(TEdgeKey::Of(s.a, s.b)) != 0});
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
            if (ring.size() >= 2) contours.push_back(std::move(ring));
        }
    }
    bool owned = false;
    for (const std::vector<TCBPoint>& ring : contours)
        for (const TCBPoint& p : ring) owned = owned || p.owned;
    if (!owned) return false;

    const double d = distance * shrink;
    RQV::TEngineData data;
    data.distance = d;
    data.tolerance = 2.0;
    data.roundedDistance = int32_t(std::ceil(std::fmin(d, 1e9)));
    {
        RQV::TInputEngine in(data);
        for (const std::vector<TCBPoint>& ring : contours) {
            const ADT::TIntPoint start{TCBScaled(ring.front().p.x, shrink), TCBScaled(ring.front().p.y, shrink)};
            ADT::TIntPoint last = start;
            in.MoveTo(start);
            for (size_t i = 1; i <= ring.size(); ++i) {
                // The owner of the segment that ends at this point.
                in.SetOwner(ring[i - 1].owned ? 1 : 0);
                const ADT::TIntPoint& p = ring[i % ring.size()].p;
                const ADT::TIntPoint q{TCBScaled(p.x, shrink), TCBScaled(p.y, shrink)};
                if (q.x == last.x && q.y == last.y) continue;
                in.LineTo(q);
                last = q;
            }
            in.Close();
        }
        if (!bounded) {
            // The outside of every contour: a frame far enough away that
            // it never limits the band.
            const double g = std::ceil(2.0 * distance);
            const int32_t x0 = TCBScaled(int32_t(std::fmax(double(INT32_MIN), box.xMin - g)), shrink);
            const int32_t x1 = TCBScaled(int32_t(std::fmin(double(INT32_MAX), box.xMax + g)), shrink);
            const int32_t y0 = TCBScaled(int32_t(std::fmax(double(INT32_MIN), box.yMin - g)), shrink);
            const int32_t y1 = TCBScaled(int32_t(std::fmin(double(INT32_MAX), box.yMax + g)), shrink);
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
    if (grow == 1.0) {
        RQV::DrawOwner(result, out, 1);
    } else {
        ADT::TCurveStripper strip(&out);
        ADT::TContourTransformer back(&strip, 0, 0, grow, 0, 0, grow);
        RQV::DrawOwner(result, back, 1);
    }
    return true;
}

}  // namespace Trapper
