#include "RingCrossing.h"

#include <algorithm>
#include <set>

namespace KvelSetop {

int RingTurn(const RingPoint& a, const RingPoint& b, const RingPoint& c) {
    const int64_t v = (int64_t(b.row) - a.row) * (int64_t(c.column) - a.column) - (int64_t(b.column) - a.column) * (int64_t(c.row) - a.row);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

bool RingEdgesCross(const std::vector<RingPoint>& ring, size_t i, size_t j) {
    const size_t n = ring.size();
    const RingPoint &a = ring[i], &b = ring[(i + 1) % n], &c = ring[j], &d = ring[(j + 1) % n];
    return RingTurn(a, b, c) * RingTurn(a, b, d) < 0 && RingTurn(c, d, a) * RingTurn(c, d, b) < 0;
}

namespace {

bool RingPointBefore(const RingPoint& a, const RingPoint& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
}

// An edge with its ends in sweep order: it joins the sweep at `low` and
// leaves it at `high`.
struct SweptEdge {
    RingPoint low;
    RingPoint high;
    size_t index = 0;
};

// Across the sweep, edge a lies below edge b (smaller columns). Of two
// edges, the one that joined later is placed by its low end against the
// other's line; an end on the other's line is placed by the directions the
// two leave in (an edge along the sweep's row leaves last); edges along one
// line keep their ring order. The order is consistent among edges that do
// not cross, which is all the sweep needs up to the first crossing.
struct SweptEdgeBelow {
    const std::vector<SweptEdge>* edges;
    bool operator()(size_t ia, size_t ib) const {
        if (ia == ib) return false;
        const SweptEdge& a = (*edges)[ia];
        const SweptEdge& b = (*edges)[ib];
        const bool aLater = RingPointBefore(b.low, a.low);
        const SweptEdge& later = aLater ? a : b;
        const SweptEdge& earlier = aLater ? b : a;
        // Above the earlier edge's line: a left turn from its direction.
        int side = RingTurn(earlier.low, earlier.high, later.low);
        if (side == 0) {
            const int64_t dr1 = int64_t(earlier.high.row) - earlier.low.row, dc1 = int64_t(earlier.high.column) - earlier.low.column;
            const int64_t dr2 = int64_t(later.high.row) - later.low.row, dc2 = int64_t(later.high.column) - later.low.column;
            const int64_t turn = dr1 * dc2 - dc1 * dr2;
            side = turn > 0 ? 1 : (turn < 0 ? -1 : 0);
        }
        if (side == 0) return a.index < b.index;
        // side > 0: the later edge lies above the earlier one.
        return aLater ? side < 0 : side > 0;
    }
};

}  // namespace

bool SweepRingCrossing(const std::vector<RingPoint>& ring, size_t* first, size_t* second) {
    const size_t n = ring.size();
    if (n < 4) return false;
    std::vector<SweptEdge> edges;
    edges.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        const RingPoint a = ring[k], b = ring[(k + 1) % n];
        if (a == b) continue;
        SweptEdge e;
        e.low = RingPointBefore(a, b) ? a : b;
        e.high = RingPointBefore(a, b) ? b : a;
        e.index = k;
        edges.push_back(e);
    }
    // Events: an edge leaves (0) before another joins (1) at the same
    // point, so that edges meeting end to end are never neighbours there.
    struct Event {
        RingPoint at;
        int kind;
        size_t edge;
    };
    std::vector<Event> events;
    events.reserve(2 * edges.size());
    for (size_t k = 0; k < edges.size(); ++k) {
        events.push_back({edges[k].low, 1, k});
        events.push_back({edges[k].high, 0, k});
    }
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        if (x.at != y.at) return RingPointBefore(x.at, y.at);
        if (x.kind != y.kind) return x.kind < y.kind;
        return x.edge < y.edge;
    });
    using Band = std::set<size_t, SweptEdgeBelow>;
    Band band(SweptEdgeBelow{&edges});
    std::vector<Band::iterator> where(edges.size(), band.end());
    const auto crosses = [&](Band::iterator x, Band::iterator y) {
        if (x == band.end() || y == band.end()) return false;
        const size_t i = edges[*x].index, j = edges[*y].index;
        if (!RingEdgesCross(ring, i, j)) return false;
        *first = std::min(i, j);
        *second = std::max(i, j);
        return true;
    };
    for (const Event& event : events) {
        if (event.kind == 1) {
            const Band::iterator at = band.insert(event.edge).first;
            where[event.edge] = at;
            if (at != band.begin() && crosses(std::prev(at), at)) return true;
            if (crosses(at, std::next(at))) return true;
        } else {
            const Band::iterator at = where[event.edge];
            const Band::iterator above = std::next(at);
            if (at != band.begin() && crosses(std::prev(at), above)) return true;
            band.erase(at);
        }
    }
    return false;
}

}  // namespace KvelSetop
