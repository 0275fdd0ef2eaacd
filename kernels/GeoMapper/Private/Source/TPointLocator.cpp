/*
 * Answers point queries on a finished map and walks its regions and boundary runs. Locate scans
 * the chain list for the nearest crossing on the left of the point and takes the region on that
 * chain's side 0. LocateNearestBoundary starts from that region and measures its runs. Crossings
 * are compared as exact 128-bit fractions, distances in double. The region walk and the run
 * iterator each hold their next position in advance.
 */
#include "TPointLocator.h"

#include <cmath>

#include "TException.h"
#include "TPointMeasure.h"

namespace GeoMapper {

namespace {

// A rational x with a positive denominator.
struct PLFraction {
    __int128 n;
    __int128 d;
};

// Cross-multiplying keeps the order only while both denominators are positive. Numerators stay
// below 2^66 and denominators within 2^32, so the products fit 128 bits.
bool PLLess(const PLFraction& a, const PLFraction& b) { return a.n * b.d < b.n * a.d; }

int64_t PLFloor(const PLFraction& f) {
    // Division truncates toward zero, so a negative value with a remainder goes one lower: -7/2
    // gives -3, remainder -1, and ends at -4.
    __int128 q = f.n / f.d;
    if (f.n % f.d != 0 && f.n < 0) --q;
    return int64_t(q);
}

}  // namespace

TGraph::TPointLocator::~TPointLocator() = default;

// The ray runs just above q's height: a chain counts where it passes from
// at or below that height to above it, and crossings at q's height that
// tie are told apart by their x a little higher (their slope). So a point
// on a boundary, a vertex or a horizontal edge included, gets a region
// whose closure holds it: the one just above and left of it.
void TGraph::TPointLocator::Locate(const ADT::TIntPoint& q, TRegion& region) const {
    const TIntMap* map = fGraph.GetMap();
    region.Clear();
    if (!map) return;
    int64_t bound = -2147483647;
    bool found = false;
    PLFraction best{0, 1}, bestSlope{0, 1};
    const TCutChain* bestChain = nullptr;
    const int64_t qx = q.x, qy = q.y;
    for (const TCutChain* c = map->chains ? map->chains->firstChain : nullptr; c; c = c->next) {
        const int32_t lo = c->FirstValidIndex(), hi = c->LastVertexIndex();
        if (hi <= lo) continue;
        const ADT::TIntPoint first = RoundToIntPoint(c->Vertex(lo)), last = RoundToIntPoint(c->Vertex(hi));
        // The two end points decide alone whether the chain crosses the ray, which relies on
        // heights that never fall from first vertex to last. For the same reason the loop below
        // stops at the first segment that ends above the ray: there is no second crossing.
        if (!(first.y <= qy && qy < last.y)) continue;
        ADT::TIntPoint p = first;
        for (int32_t k = lo + 1; k <= hi; ++k) {
            const ADT::TIntPoint e = RoundToIntPoint(c->Vertex(k));
            // Segments that end at or below the ray (horizontal ones at its
            // height among them) are passed over.
            if (e.y <= qy) {
                p = e;
                continue;
            }
            if (qx < p.x && qx < e.x) break;
            // With both ends left of the floor of the best crossing, this segment cannot beat it.
            // For p = (0, 0), e = (4, 3) and qy = 1 the crossing is 4/3 and bound becomes 1.
            if (bound <= p.x || bound <= e.x) {
                const PLFraction x{__int128(p.x) * (e.y - p.y) + __int128(int64_t(e.x) - p.x) * (qy - p.y),
                                   __int128(int64_t(e.y) - p.y)};
                const PLFraction slope{__int128(int64_t(e.x) - p.x), __int128(int64_t(e.y) - p.y)};
                const PLFraction at{qx, 1};
                const bool left = PLLess(x, at) || (!PLLess(at, x) && slope.n < 0);
                // At equal x the larger slope lies further right just above the ray, so that chain
                // is the nearer one.
                const bool beyond = !found || PLLess(best, x) || (!PLLess(x, best) && PLLess(bestSlope, slope));
                if (left && beyond) {
                    best = x;
                    bestSlope = slope;
                    found = true;
                    bestChain = c;
                    bound = PLFloor(x);
                }
            }
            break;
        }
    }
    if (!bestChain) {
        region = TRegion(fGraph.UnboundedRegion());
        return;
    }
    region = RegionOfSide(bestChain, 0);
    if (!region.node) region = TRegion(fGraph.UnboundedRegion());
    region.valid = 1;
}

double SquaredDistanceToBox(const ADT::TIntPoint& q, const ADT::TIntBox& box) {
    if (IsEmptyBox(box)) return HUGE_VAL;
    const double dx = q.x < box.xMin ? double(box.xMin) - q.x : q.x > box.xMax ? double(q.x) - box.xMax : 0;
    const double dy = q.y < box.yMin ? double(box.yMin) - q.y : q.y > box.yMax ? double(q.y) - box.yMax : 0;
    return dx * dx + dy * dy;
}

namespace {

double PLPointDistance(const ADT::TIntPoint& q, const ADT::TIntPoint& p) {
    const double dx = double(p.x) - q.x, dy = double(p.y) - q.y;
    return dx * dx + dy * dy;
}

double PLSegmentDistance(const ADT::TIntPoint& q, const ADT::TIntPoint& a, const ADT::TIntPoint& b) {
    const double vx = double(b.x) - a.x, vy = double(b.y) - a.y;
    const double wx = double(q.x) - a.x, wy = double(q.y) - a.y;
    const double len2 = vx * vx + vy * vy;
    // A segment of no length gets t = 0 and so the distance to a. For q = (1, 2), a = (0, 0), b =
    // (4, 0): t = 4/16, cross = -8, and 64/16 gives 4.
    const double t = len2 > 0 ? (wx * vx + wy * vy) / len2 : 0;
    if (t <= 0) return PLPointDistance(q, a);
    if (t >= 1) return PLPointDistance(q, b);
    const double cross = wx * vy - wy * vx;
    return cross * cross / len2;
}

}  // namespace

double SquaredDistanceToRun(const ADT::TIntPoint& q, const TGraph::TRun& run) {
    TRunPointWalk walk(run, true);
    ADT::TIntPoint p, e;
    if (!walk.Next(p)) return HUGE_VAL;
    double best = PLPointDistance(q, p);
    while (walk.Next(e)) {
        const double d = PLSegmentDistance(q, p, e);
        if (d < best) best = d;
        p = e;
    }
    return best;
}

bool TGraph::TPointLocator::LocateNearestBoundary(const ADT::TIntPoint& q, TRun& run, double& squaredDistance) const {
    TRegion region;
    Locate(q, region);
    run = TRun();
    squaredDistance = HUGE_VAL;
    TRegion::TBoundaryIterator runs(region);
    bool found = false;
    while (runs.Next()) {
        const TRun candidate = MakeRun(runs.currentChain);
        if (!candidate.valid) continue;
        // No point of a run is nearer than the run's box, so skipping here spares the walk over
        // its points and leaves the answer unchanged.
        if (found && SquaredDistanceToBox(q, RunBox(candidate)) > squaredDistance) continue;
        const double d = SquaredDistanceToRun(q, candidate);
        if (!found || d < squaredDistance) {
            run = candidate;
            squaredDistance = d;
            found = true;
        }
    }
    return found;
}

// Region walk: a pre-order walk of the contour tree from the unbounded
// region.

TGraph::TRegionWalk::TRegionWalk(const TGraph& graph, bool includeUnbounded)
    : fCurrent(graph.UnboundedRegion()), fStart(graph.UnboundedRegion()), fIncludeUnbounded(includeUnbounded) {
    const TIntMap* map = graph.GetMap();
    // Every node heads at least one chain side.
    fBound = map && map->chains ? 4 * int64_t(map->chains->chainCount) + 8 : 8;
}

const TContourNode* TGraph::TRegionWalk::Step() {
    const TContourNode* n = fCurrent;
    if (!n) return nullptr;
    // A node costs one step when it is returned and at most one more when the climb leaves it.
    // With two sides to a chain that makes 4 steps per chain, plus a margin: 10 chains allow 48. A
    // tree whose links form a loop therefore ends in an exception instead of an endless walk.
    if (++fSteps > fBound) ADT_THROW_ACCESS();
    if (n->firstChild) {
        fCurrent = n->firstChild;
        return n;
    }
    fCurrent = nullptr;
    for (const TContourNode* m = n; m;) {
        if (++fSteps > fBound) ADT_THROW_ACCESS();
        if (m == fStart) break;
        if (m->nextSibling) {
            fCurrent = m->nextSibling;
            break;
        }
        if ((m->flags & TContourNode::kRoot) || !m->parent) break;
        m = static_cast<const TContourNode*>(m->parent);
    }
    return n;
}

bool TGraph::TRegionWalk::Next(TRegion& region) {
    // Step has already moved on to the following node when a region is handed out, so changing the
    // tree between calls can leave fCurrent stale.
    while (const TContourNode* n = Step()) {
        if (!IsRegion(*n)) continue;
        if (n == fStart && !fIncludeUnbounded) continue;
        region = TRegion(n);
        return true;
    }
    region.Clear();
    return false;
}

// Every run of the map.

TGraph::TBoundaryIterator::TBoundaryIterator(const TGraph& g)
    : nextChain(g.GetMap() && g.GetMap()->chains ? g.GetMap()->chains->firstChain : nullptr), graph(g) {}

TGraph::TBoundaryIterator::~TBoundaryIterator() = default;

bool TGraph::TBoundaryIterator::Next() {
    while (nextChain) {
        TCutChain* c = nextChain;
        // The successor is read before the chain is handed out, so the next call does not go
        // through currentChain again.
        nextChain = c->next;
        if (!IsRunHead(c)) continue;
        currentChain = c;
        currentSide = 1;
        return true;
    }
    return false;
}

}  // namespace GeoMapper
