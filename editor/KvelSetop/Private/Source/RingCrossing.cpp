#include "RingCrossing.h"

#include <algorithm>
#include <functional>
#include <queue>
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

// Products of two coordinate differences and of a coordinate with such a
// product: exact in 128 bits for coordinates within ±10^9.
using RingWide = __int128;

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

// Sign of the turn from a's direction to b's: b heads above a (towards
// greater columns) when positive.
int DirectionTurn(const SweptEdge& a, const SweptEdge& b) {
    const int64_t dr1 = int64_t(a.high.row) - a.low.row, dc1 = int64_t(a.high.column) - a.low.column;
    const int64_t dr2 = int64_t(b.high.row) - b.low.row, dc2 = int64_t(b.high.column) - b.low.column;
    const int64_t turn = dr1 * dc2 - dc1 * dr2;
    return turn > 0 ? 1 : (turn < 0 ? -1 : 0);
}

// A place of the sweep, (row, column) = (rowTimes / scale, columnTimes /
// scale) with scale > 0: a vertex (scale 1) or where two edges cross.
struct SweepPlace {
    RingWide rowTimes = 0;
    RingWide columnTimes = 0;
    RingWide scale = 1;
};

// Compares n1 / d1 with n2 / d2 (d1, d2 > 0) exactly: whole parts first,
// then the remainders, whose cross products stay within 128 bits.
int CompareRingFractions(RingWide n1, RingWide d1, RingWide n2, RingWide d2) {
    RingWide q1 = n1 / d1, r1 = n1 % d1;
    if (r1 < 0) --q1, r1 += d1;
    RingWide q2 = n2 / d2, r2 = n2 % d2;
    if (r2 < 0) --q2, r2 += d2;
    if (q1 != q2) return q1 < q2 ? -1 : 1;
    const RingWide a = r1 * d2, b = r2 * d1;
    return a < b ? -1 : (a > b ? 1 : 0);
}

int CompareSweepPlaces(const SweepPlace& a, const SweepPlace& b) {
    const int rows = CompareRingFractions(a.rowTimes, a.scale, b.rowTimes, b.scale);
    return rows != 0 ? rows : CompareRingFractions(a.columnTimes, a.scale, b.columnTimes, b.scale);
}

// Where two edges that cross meet, exactly.
SweepPlace CrossingPlace(const SweptEdge& e, const SweptEdge& f) {
    const int64_t dr = int64_t(e.high.row) - e.low.row, dc = int64_t(e.high.column) - e.low.column;
    const int64_t er = int64_t(f.high.row) - f.low.row, ec = int64_t(f.high.column) - f.low.column;
    int64_t scale = dr * ec - dc * er;
    int64_t along = (int64_t(f.low.row) - e.low.row) * ec - (int64_t(f.low.column) - e.low.column) * er;
    if (scale < 0) scale = -scale, along = -along;
    SweepPlace place;
    place.scale = scale;
    place.rowTimes = RingWide(e.low.row) * scale + RingWide(along) * dr;
    place.columnTimes = RingWide(e.low.column) * scale + RingWide(along) * dc;
    return place;
}

// One slot of the band of edges across the sweep. Where two edges cross
// they trade slots, so the band's order stays that of the edges without
// the band ever comparing two of its own members.
struct BandSlot {
    mutable size_t edge;
};

// Places an edge joining the band: below or above a member by its low end
// against the member's line; a low end on the line by the direction the
// two leave in; edges along one line by their ring order. Only the
// joining edge is ever compared (with a member), so the order the band
// keeps is the one crossings left it in.
struct JoiningBelow {
    const std::vector<SweptEdge>* edges;
    const size_t* joining;
    bool Below(size_t j, size_t member) const {
        const SweptEdge& a = (*edges)[j];
        const SweptEdge& e = (*edges)[member];
        int side = RingTurn(e.low, e.high, a.low);
        if (side == 0) side = DirectionTurn(e, a);
        if (side == 0) return a.index < e.index;
        return side < 0;
    }
    bool operator()(const BandSlot& x, const BandSlot& y) const {
        if (x.edge == y.edge) return false;
        if (x.edge == *joining) return Below(x.edge, y.edge);
        if (y.edge == *joining) return !Below(y.edge, x.edge);
        return x.edge < y.edge;
    }
};

// Two neighbours of the band whose crossing is still ahead.
struct CrossingEvent {
    SweepPlace at;
    size_t lower;
    size_t upper;
};

struct CrossingEventLater {
    bool operator()(const CrossingEvent& a, const CrossingEvent& b) const { return CompareSweepPlaces(a.at, b.at) > 0; }
};

}  // namespace

bool RingCrossings(const std::vector<RingPoint>& ring, size_t limit, std::vector<RingCrossingPair>* pairs) {
    pairs->clear();
    const size_t n = ring.size();
    if (n < 4) return true;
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
    // At one place edges leave (0), then neighbours that cross there trade
    // slots, then edges join (2): edges meeting end to end are never
    // neighbours there, and an edge joining where two others cross is
    // placed in the order they leave that place in.
    struct VertexEvent {
        RingPoint at;
        int kind;
        size_t edge;
    };
    std::vector<VertexEvent> vertices;
    vertices.reserve(2 * edges.size());
    for (size_t k = 0; k < edges.size(); ++k) {
        vertices.push_back({edges[k].low, 2, k});
        vertices.push_back({edges[k].high, 0, k});
    }
    std::sort(vertices.begin(), vertices.end(), [](const VertexEvent& x, const VertexEvent& y) {
        if (x.at != y.at) return RingPointBefore(x.at, y.at);
        if (x.kind != y.kind) return x.kind < y.kind;
        return x.edge < y.edge;
    });

    size_t joining = edges.size();
    using Band = std::set<BandSlot, JoiningBelow>;
    Band band(JoiningBelow{&edges, &joining});
    std::vector<Band::iterator> where(edges.size(), band.end());
    std::priority_queue<CrossingEvent, std::vector<CrossingEvent>, CrossingEventLater> crossings;
    // Neighbours lower and upper heading into each other that cross: their
    // crossing is ahead of the sweep (or where it stands, when several
    // edges cross at one place). Once they have traded slots they head
    // apart, so no pair is scheduled past its crossing.
    const auto schedule = [&](Band::iterator lower, Band::iterator upper) {
        if (lower == band.end() || upper == band.end()) return;
        const SweptEdge& l = edges[lower->edge];
        const SweptEdge& u = edges[upper->edge];
        if (DirectionTurn(l, u) >= 0 || !RingEdgesCross(ring, l.index, u.index)) return;
        crossings.push({CrossingPlace(l, u), lower->edge, upper->edge});
    };
    const auto below = [&](Band::iterator at) { return at == band.begin() ? band.end() : std::prev(at); };

    size_t next = 0;
    while (next < vertices.size() || !crossings.empty()) {
        bool takeCrossing = false;
        if (!crossings.empty()) {
            if (next == vertices.size()) {
                takeCrossing = true;
            } else {
                const VertexEvent& v = vertices[next];
                const SweepPlace at{v.at.row, v.at.column, 1};
                const int order = CompareSweepPlaces(crossings.top().at, at);
                takeCrossing = order < 0 || (order == 0 && v.kind != 0);
            }
        }
        if (takeCrossing) {
            const CrossingEvent c = crossings.top();
            crossings.pop();
            const Band::iterator lower = where[c.lower];
            if (lower == band.end()) continue;
            const Band::iterator upper = std::next(lower);
            if (upper == band.end() || upper->edge != c.upper) continue;
            pairs->push_back({std::min(edges[c.lower].index, edges[c.upper].index), std::max(edges[c.lower].index, edges[c.upper].index)});
            if (pairs->size() > limit) return false;
            lower->edge = c.upper;
            upper->edge = c.lower;
            where[c.upper] = lower;
            where[c.lower] = upper;
            schedule(below(lower), lower);
            schedule(upper, std::next(upper));
            continue;
        }
        const VertexEvent& v = vertices[next++];
        if (v.kind == 2) {
            joining = v.edge;
            const Band::iterator at = band.insert(BandSlot{v.edge}).first;
            joining = edges.size();
            where[v.edge] = at;
            schedule(below(at), at);
            schedule(at, std::next(at));
        } else {
            const Band::iterator at = where[v.edge];
            const Band::iterator lower = below(at), upper = std::next(at);
            band.erase(at);
            where[v.edge] = band.end();
            schedule(lower, upper);
        }
    }
    return true;
}

bool SweepRingCrossing(const std::vector<RingPoint>& ring, size_t* first, size_t* second) {
    std::vector<RingCrossingPair> pairs;
    RingCrossings(ring, 0, &pairs);
    if (pairs.empty()) return false;
    *first = pairs[0].first;
    *second = pairs[0].second;
    return true;
}

}  // namespace KvelSetop
