#include "RecombineOutput.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "CubicCurve.h"
#include "DBPathCursor.h"
#include "DBPaths.h"
#include "RingCrossing.h"

namespace KvelSetop {

namespace {

constexpr double kJoinTolerance = 0.07;
constexpr double kShortPiece = 0.15;
constexpr double kFlatness = 4.0;
constexpr double kOnCurve = 0.5;

// The visited mark lives in the chain's free-link word while it is output.
CChain* const kVisited = reinterpret_cast<CChain*>(uintptr_t{1});
bool Visited(const CChain* chain) { return chain->freeLink == kVisited; }
void MarkVisited(CChain* chain) { chain->freeLink = kVisited; }

using Point = RingPoint;

// An edge as the walk meets it: near end first.
struct WalkEdge {
    Point nearEnd;
    Point farEnd;
    double nearT = 0.0;
    double farT = 0.0;
    bool curve = false;
    bool forward = true;
    KvelDB::CubicCurve source{};
};

// Edges keep their curve as (column, row) per control point; the curve
// arithmetic wants (row, column).
KvelDB::CubicCurve SourceOf(const CEdge& edge) {
    KvelDB::CubicCurve curve{};
    for (int k = 0; k < 4; ++k) {
        curve.v[2 * k] = edge.sourceCurve[2 * k + 1];
        curve.v[2 * k + 1] = edge.sourceCurve[2 * k];
    }
    return curve;
}

WalkEdge Oriented(const CEdge& edge, bool forward) {
    WalkEdge w;
    const Point start{edge.row0, edge.column0}, end{edge.row1, edge.column1};
    w.nearEnd = forward ? start : end;
    w.farEnd = forward ? end : start;
    w.nearT = forward ? edge.t0 : edge.t1;
    w.farT = forward ? edge.t1 : edge.t0;
    w.curve = edge.curve != 0;
    w.forward = forward;
    if (w.curve) w.source = SourceOf(edge);
    return w;
}

// b lies beyond t as seen from s (t between s and b).
bool Between(double s, double t, double b) { return std::fabs(b - s) == std::fabs(b - t) + std::fabs(t - s); }

// Walking chain `from` in direction `forward`, the chain it leads to and
// the direction that one is walked in. Two chains linked to each other at
// both ends (a pair opened and closed together) alternate.
CChain* Follow(const CChain* from, bool forward, bool* nextForward) {
    CChain* next = forward ? from->endLink : from->startLink;
    if (next == nullptr) return nullptr;
    if (next->startLink == from && next->endLink == from)
        *nextForward = !forward;
    else
        *nextForward = next->startLink == from;
    return next;
}

size_t ChainCount(const CFigure& figure) {
    size_t n = 0;
    for (const CChain* c = figure.firstChain; c != nullptr; c = c->nextInFigure) ++n;
    return n;
}

// The edges of one contour in walk order, starting from `first`.
struct ContourWalk {
    std::vector<WalkEdge> edges;
    bool ring = false;
    int32_t chainClass = 0;
};

ContourWalk WalkContour(CChain* first, size_t bound) {
    ContourWalk walk;
    // Find where the contour starts: walk backwards from the first chain.
    CChain* start = first;
    bool startForward = true;
    {
        CChain* at = first;
        bool forward = false;
        size_t steps = 0;
        for (;;) {
            bool nextForward = false;
            CChain* next = Follow(at, forward, &nextForward);
            if (next == first) {
                walk.ring = true;
                break;
            }
            if (next == nullptr || ++steps > bound) {
                start = at;
                startForward = !forward;
                break;
            }
            at = next;
            forward = nextForward;
        }
    }
    walk.chainClass = start->chainClass;
    CChain* at = start;
    bool forward = startForward;
    size_t steps = 0;
    for (;;) {
        if (at->firstEdge != nullptr) {
            if (forward)
                for (const CEdge* e = at->firstEdge; e != nullptr; e = e->newer) walk.edges.push_back(Oriented(*e, true));
            else
                for (const CEdge* e = at->lastEdge; e != nullptr; e = e->older) walk.edges.push_back(Oriented(*e, false));
        }
        MarkVisited(at);
        bool nextForward = false;
        CChain* next = Follow(at, forward, &nextForward);
        if (next == nullptr || next == start || Visited(next) || ++steps > bound) break;
        at = next;
        forward = nextForward;
    }
    return walk;
}

bool Near(double a, double b) { return std::fabs(a - b) <= kFlatness; }

// Writes one contour's edges to a path.
class ContourWriter {
public:
    explicit ContourWriter(KvelDB::Path* path, Point start) : fPath(path), fWritten(start), fCurrent(start) {}

    void Take(const std::vector<WalkEdge>& edges, size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const WalkEdge& e = edges[i];
            if (fRunPending && e.curve && ContinuesRun(e)) {
                fCurrent = e.farEnd;
                fRunT = e.farT;
                continue;
            }
            if (fRunPending && e.curve && std::fabs(e.farT - e.nearT) < kShortPiece && Bridges(e) && i + 1 < end &&
                edges[i + 1].curve && KvelDB::cubsame(edges[i + 1].source, fRun, false) && fRunForward == e.forward) {
                fCurrent = edges[i + 1].farEnd;
                fRunT = edges[i + 1].farT;
                ++i;
                continue;
            }
            if (e.curve && e.nearEnd == e.farEnd) continue;
            if (fRunPending && !e.curve && StraightEndsRun(e)) continue;
            if (!fRunPending && e.curve && StartsOnPendingRow(e)) continue;
            WritePending();
            if (e.curve) {
                StartRun(e, e.nearEnd, e.nearT);
            } else {
                fCurrent = e.farEnd;
            }
        }
    }

    void Finish() { WritePending(); }

private:
    // A short piece between two pieces of the run's curve may be taken into
    // the run when it lies on that curve too, or when it is within the
    // flatness: a piece of another curve that runs between two crossings
    // with the run's curve is outline of its own (the boundary of the
    // region the two curves enclose between them) and ends the run.
    bool Bridges(const WalkEdge& e) const {
        if (KvelDB::cubsame(e.source, fRun, false)) return true;
        return Near(e.nearEnd.row, e.farEnd.row) && Near(e.nearEnd.column, e.farEnd.column);
    }

    bool ContinuesRun(const WalkEdge& e) const {
        return e.nearEnd == fCurrent && KvelDB::cubsame(e.source, fRun, false) &&
               std::fabs(e.nearT - fRunT) < kJoinTolerance && Between(fRunStartT, fRunT, e.nearT);
    }

    // The run's end control point: the last when its parameter grows.
    int EndPoint(bool grows) const { return grows ? 3 : 0; }

    bool StraightEndsRun(const WalkEdge& e) {
        if (e.nearEnd.row != e.farEnd.row) return false;
        const bool grows = fRunT >= fRunStartT;
        const int k = EndPoint(grows);
        const double endT = grows ? 1.0 : 0.0;
        if (fRun.First(k) != e.nearEnd.row) return false;
        const double kc = fRun.Second(k);
        const double nearC = e.nearEnd.column, farC = e.farEnd.column;
        const bool past = farC >= nearC ? (kc > nearC && kc <= farC) : (kc < nearC && kc >= farC);
        if (!past) return false;
        if (std::fabs(KvelDB::cubat(fRun, (fRunT + endT) / 2).first - e.nearEnd.row) > kOnCurve) return false;
        fRunT = endT;
        const Point control{e.nearEnd.row, static_cast<int32_t>(kc)};
        if (control == e.farEnd) {
            fCurrent = control;
        } else {
            fCurrent = control;
            WriteRun();
            fCurrent = e.farEnd;
        }
        return true;
    }

    bool StartsOnPendingRow(const WalkEdge& e) {
        if (fWritten.row != fCurrent.row || fWritten == fCurrent) return false;
        const bool nearIsLarger = e.nearT > e.farT;
        const int k = nearIsLarger ? 3 : 0;
        const double endT = nearIsLarger ? 1.0 : 0.0;
        if (e.source.First(k) != fCurrent.row) return false;
        const double kc = e.source.Second(k);
        const double a = fWritten.column, b = fCurrent.column;
        const bool onPiece = b >= a ? (kc >= a && kc < b) : (kc <= a && kc > b);
        if (!onPiece) return false;
        if (std::fabs(KvelDB::cubat(e.source, (e.nearT + endT) / 2).first - fCurrent.row) > kOnCurve) return false;
        const Point control{fCurrent.row, static_cast<int32_t>(kc)};
        if (control != fWritten) Line(control);
        fCurrent = control;
        StartRun(e, control, endT);
        return true;
    }

    void StartRun(const WalkEdge& e, Point from, double fromT) {
        fRunPending = true;
        fRun = e.source;
        fRunStart = from;
        fRunStartT = fromT;
        fRunForward = e.forward;
        fCurrent = e.farEnd;
        fRunT = e.farT;
    }

    void Line(Point to) {
        KvelDB::patlin(fPath, to.row, to.column);
        fWritten = to;
    }

    void WritePending() {
        if (fRunPending)
            WriteRun();
        else if (fCurrent != fWritten)
            Line(fCurrent);
    }

    // A control point of the run's curve that an end of the run may snap
    // to: on the end's row but not its column, and its column between the
    // end's and the neighbouring control point's.
    bool SnapsTo(Point end, double t, Point* control) const {
        if (t != 0.0 && t != 1.0) return false;
        const int k = t == 0.0 ? 0 : 3;
        const int neighbour = t == 0.0 ? 1 : 2;
        if (fRun.First(k) != end.row || fRun.Second(k) == end.column) return false;
        const double kc = fRun.Second(k), nc = fRun.Second(neighbour);
        if (!(std::min<double>(end.column, nc) <= kc && kc <= std::max<double>(end.column, nc))) return false;
        *control = {static_cast<int32_t>(fRun.First(k)), static_cast<int32_t>(kc)};
        return true;
    }

    void WriteRun() {
        fRunPending = false;
        Point a = fRunStart;
        Point b = fCurrent;
        const double s = fRunStartT, t = fRunT;
        Point control;
        if (s != t) {
            if (SnapsTo(a, s, &control)) {
                Line(control);
                a = control;
            }
            if (SnapsTo(b, t, &control)) b = control;
        }
        KvelDB::CubicCurve piece{};
        KvelDB::cubsub(fRun, a.column, a.row, b.column, b.row, std::clamp(s, 0.0, 1.0), std::clamp(t, 0.0, 1.0), &piece);
        const int32_t r1 = static_cast<int32_t>(piece.First(1)), c1 = static_cast<int32_t>(piece.Second(1));
        const int32_t r2 = static_cast<int32_t>(piece.First(2)), c2 = static_cast<int32_t>(piece.Second(2));
        if (Near(b.row, a.row) && Near(b.column, a.column) && Near(r1, a.row) && Near(c1, a.column) && Near(r2, a.row) &&
            Near(c2, a.column)) {
            if (b != fWritten) Line(b);
        } else {
            KvelDB::patcur(fPath, r1, c1, r2, c2, b.row, b.column);
            fWritten = b;
        }
        fCurrent = b;
        fWritten = b;
    }

    KvelDB::Path* fPath;
    Point fWritten;
    Point fCurrent;
    bool fRunPending = false;
    KvelDB::CubicCurve fRun{};
    Point fRunStart;
    double fRunStartT = 0.0;
    double fRunT = 0.0;
    bool fRunForward = true;
};

// Two successive curve edges of one source curve that meet and continue
// each other: the first takes over the second.
bool Join(WalkEdge& first, const WalkEdge& second) {
    if (!first.curve || !second.curve || second.nearEnd != first.farEnd) return false;
    if (!KvelDB::cubsame(first.source, second.source, false)) return false;
    if (std::fabs(second.nearT - first.farT) >= kJoinTolerance || !Between(first.nearT, first.farT, second.farT)) return false;
    first.farEnd = second.farEnd;
    first.farT = second.farT;
    return true;
}

// Where along edge i of the ring (0 at ring[i], 1 at its far end) edge j
// crosses it.
long double CrossingParameter(const std::vector<Point>& ring, size_t i, size_t j) {
    const size_t n = ring.size();
    const Point &a = ring[i], &b = ring[(i + 1) % n], &c = ring[j], &d = ring[(j + 1) % n];
    const long double dr = static_cast<long double>(b.row) - a.row, dc = static_cast<long double>(b.column) - a.column;
    const long double er = static_cast<long double>(d.row) - c.row, ec = static_cast<long double>(d.column) - c.column;
    return ((static_cast<long double>(c.row) - a.row) * ec - (static_cast<long double>(c.column) - a.column) * er) / (dr * ec - dc * er);
}

// Where edges i and j cross, rounded to the grid.
Point RoundedCrossing(const std::vector<Point>& ring, size_t i, size_t j) {
    const Point &a = ring[i], &b = ring[(i + 1) % ring.size()];
    const long double t = CrossingParameter(ring, i, j);
    const long double dr = static_cast<long double>(b.row) - a.row, dc = static_cast<long double>(b.column) - a.column;
    return {static_cast<int32_t>(std::llround(a.row + t * dr)), static_cast<int32_t>(std::llround(a.column + t * dc))};
}

// A grid point to be put into edge `edge` at `along` its length.
struct RingInsert {
    size_t edge;
    long double along;
    Point at;
};

// Leads both edges of every crossing pair through their crossing rounded
// to the grid, the points on one edge in their order along it. An edge
// whose crossing rounds to one of its own ends keeps its course, the
// other edge is led through that end.
void LeadThroughCrossings(std::vector<Point>& ring, const std::vector<RingCrossingPair>& pairs) {
    std::vector<RingInsert> inserts;
    inserts.reserve(2 * pairs.size());
    for (const RingCrossingPair& p : pairs) {
        const Point x = RoundedCrossing(ring, p.first, p.second);
        inserts.push_back({p.first, CrossingParameter(ring, p.first, p.second), x});
        inserts.push_back({p.second, CrossingParameter(ring, p.second, p.first), x});
    }
    std::sort(inserts.begin(), inserts.end(), [](const RingInsert& a, const RingInsert& b) {
        return a.edge != b.edge ? a.edge < b.edge : a.along < b.along;
    });
    std::vector<Point> led;
    led.reserve(ring.size() + inserts.size());
    size_t next = 0;
    for (size_t k = 0; k < ring.size(); ++k) {
        const Point far = ring[(k + 1) % ring.size()];
        led.push_back(ring[k]);
        for (; next < inserts.size() && inserts[next].edge == k; ++next)
            if (inserts[next].at != led.back() && inserts[next].at != far) led.push_back(inserts[next].at);
    }
    ring.swap(led);
}

// No two edges of the ring cross, as an ordered search of the edges whose
// boxes overlap shows within a budget of pairs tried: quick on most rings,
// it answers false where it finds a crossing or runs past its budget (rings
// of stroke outlines have edges spanning so many rows that the search
// cannot finish on them), and the sweep decides.
bool OrderedSearchFindsNoCrossing(const std::vector<Point>& ring) {
    const size_t n = ring.size();
    int64_t budget = 64 * static_cast<int64_t>(n) + 4096;
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    const auto low = [&](size_t i) { return std::min(ring[i].row, ring[(i + 1) % n].row); };
    const auto high = [&](size_t i) { return std::max(ring[i].row, ring[(i + 1) % n].row); };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return low(a) < low(b); });
    for (size_t k = 0; k < n; ++k) {
        const size_t i = order[k];
        const int32_t bottom = high(i);
        const int32_t left = std::min(ring[i].column, ring[(i + 1) % n].column);
        const int32_t right = std::max(ring[i].column, ring[(i + 1) % n].column);
        for (size_t m = k + 1; m < n && low(order[m]) <= bottom; ++m) {
            if (--budget < 0) return false;
            const size_t j = order[m];
            if (std::max(ring[j].column, ring[(j + 1) % n].column) < left || std::min(ring[j].column, ring[(j + 1) % n].column) > right)
                continue;
            if (RingEdgesCross(ring, i, j)) return false;
        }
    }
    return true;
}

// Crossings rounded to the grid can make a contour cross itself where an
// edge passes within a unit of another's vertex, though the edges it came
// from did not cross. Both edges are led through their crossing rounded to
// the grid: the contour touches itself there instead, and the area moves
// only by the slivers between the edges and their rerouted halves. A ring
// the ordered search clears is left as it is; on any other, every crossing
// is found by one sweep and mended at once. The rounded points can make
// new crossings near them, which the next sweep finds (two long edges
// meeting at a tiny angle move their crossing a unit along at each mend: a
// random soup of 10^6 segments has one ring that takes 95 sweeps). A ring
// that still crosses itself after as many mends as it has edges (and a
// thousand more), or after 1,024 sweeps, ends the run with error code 1.
void Uncross(std::vector<WalkEdge>& edges) {
    for (const WalkEdge& e : edges)
        if (e.curve) return;
    std::vector<Point> ring;
    for (const WalkEdge& e : edges)
        if (ring.empty() || ring.back() != e.nearEnd) ring.push_back(e.nearEnd);
    while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
    if (ring.size() < 4 || OrderedSearchFindsNoCrossing(ring)) return;
    size_t mends = ring.size() + 1024;
    bool changed = false;
    std::vector<RingCrossingPair> pairs;
    for (int sweeps = 0;; ++sweeps) {
        const bool complete = RingCrossings(ring, mends, &pairs);
        if (pairs.empty()) break;
        if (!complete || sweeps == 1024) throw Private::RecombineAbort(1);
        mends -= pairs.size();
        LeadThroughCrossings(ring, pairs);
        changed = true;
    }
    if (!changed) return;
    edges.clear();
    for (size_t k = 0; k < ring.size(); ++k) {
        WalkEdge e;
        e.nearEnd = ring[k];
        e.farEnd = ring[(k + 1) % ring.size()];
        edges.push_back(e);
    }
}

// The contour of `edges` as a path of the walk's class.
KvelDB::Path* WriteContour(std::vector<WalkEdge>& edges, bool ring, int32_t chainClass) {
    size_t begin = 0;
    if (ring && edges.size() > 1) {
        WalkEdge& before = edges.back();
        while (begin + 1 < edges.size() && Join(before, edges[begin])) ++begin;
    }
    const WalkEdge& opening = edges[begin];
    KvelDB::Path* path = KvelDB::patnew(opening.nearEnd.row, opening.nearEnd.column);
    KvelDB::putattr(path, chainClass);
    ContourWriter writer(path, {opening.nearEnd.row, opening.nearEnd.column});
    writer.Take(edges, begin, edges.size());
    writer.Finish();
    if (ring) {
        KvelDB::swapflags(path, KvelDB::kOpen, 0);
        KvelDB::patclose(path);
    } else {
        KvelDB::setflags(path, KvelDB::kOpen);
        KvelDB::patend(path);
    }
    return path;
}

// The closed path flattened as a reader does, one unit from its curves.
std::vector<Point> FlattenedRing(const KvelDB::Path* path) {
    std::vector<Point> ring;
    KvelDB::PathCursor cursor;
    KvelDB::pcstart(cursor, path, false, -1, 1.0);
    Point p;
    while (KvelDB::pcnext(cursor, &p.row, &p.column) >= 0)
        if (ring.empty() || ring.back() != p) ring.push_back(p);
    while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
    return ring;
}

// One contour as a path, or null when no unvisited chain has an edge. The
// figure's chains are taken in order from `next`, which moves past every
// chain visited, so that a figure of many contours is gone through once.
// Curves re-cut from their sources can cross each other, or the contour's
// straight edges, where the swept edges they stand for do not: two curves
// that cross at a small angle, their runs ended at the two grid points
// either side of the crossing, can reach the row in the wrong order. Such
// a ring is written again straight, as a reader flattens it, and led
// through its crossings.
KvelDB::Path* BuildOneContour(CChain*& next, size_t bound, int32_t* chainClass) {
    for (;;) {
        while (next != nullptr && Visited(next)) next = next->nextInFigure;
        CChain* first = next;
        if (first == nullptr) return nullptr;
        ContourWalk walk = WalkContour(first, bound);
        MarkVisited(first);
        if (walk.edges.empty()) continue;
        *chainClass = walk.chainClass;
        const bool curved = std::any_of(walk.edges.begin(), walk.edges.end(), [](const WalkEdge& e) { return e.curve; });
        if (!walk.ring || !curved) {
            if (walk.ring) Uncross(walk.edges);
            return WriteContour(walk.edges, walk.ring, walk.chainClass);
        }
        KvelDB::Path* path = WriteContour(walk.edges, true, walk.chainClass);
        const std::vector<Point> flat = FlattenedRing(path);
        size_t i = 0, j = 0;
        if (!SweepRingCrossing(flat, &i, &j)) return path;
        KvelDB::objdel(path);
        std::vector<WalkEdge> straight(flat.size());
        for (size_t k = 0; k < flat.size(); ++k) {
            straight[k].nearEnd = flat[k];
            straight[k].farEnd = flat[(k + 1) % flat.size()];
        }
        Uncross(straight);
        return WriteContour(straight, true, walk.chainClass);
    }
}

bool Degenerate(KvelDB::Path* path) {
    if (KvelDB::patcount(path, 1.0) <= 1) return true;
    int32_t top = 0, bottom = 0, left = 0, right = 0;
    KvelDB::getbox(path, &top, &bottom, &left, &right);
    return top >= bottom && left >= right;
}

}  // namespace

ContourGroup BuildContourGroup(CFigure& figure) {
    ContourGroup result;
    try {
        bool first = true;
        int32_t chainClass = 0;
        const size_t bound = 2 * ChainCount(figure) + 2;
        CChain* next = figure.firstChain;
        while (KvelDB::Path* path = BuildOneContour(next, bound, &chainClass)) {
            if (first) {
                result.fill = chainClass;
                result.uniform = true;
                first = false;
            } else if (chainClass != result.fill) {
                result.fill = 0;
                result.uniform = false;
            }
            if (Degenerate(path)) {
                KvelDB::objdel(path);
                continue;
            }
            if (result.group == nullptr) result.group = KvelDB::seqmake();
            if (result.group == nullptr) {
                KvelDB::objdel(path);
                continue;
            }
            KvelDB::objapp(result.group, path);
        }
    } catch (...) {
        if (result.group != nullptr) KvelDB::objdel(result.group);
        throw;
    }
    if (result.group == nullptr) {
        result.fill = 0;
        result.uniform = false;
    }
    return result;
}

bool EmitFigure(CFigure* figure, CRecombine::ICallBack& callBack, FigureStore& figures, ChainStore& chains,
                EdgeStore& edges) {
    ContourGroup group;
    bool built = true;
    try {
        group = BuildContourGroup(*figure);
    } catch (const Private::RecombineAbort&) {
        built = false;
    }
    // The records go back first, so that a callback that throws leaves no
    // figure half given back.
    for (CChain* chain = figure->firstChain; chain != nullptr;) {
        CChain* next = chain->nextInFigure;
        for (CEdge* edge = chain->firstEdge; edge != nullptr;) {
            CEdge* newer = edge->newer;
            edges.Give(edge);
            edge = newer;
        }
        chains.Give(chain);
        chain = next;
    }
    figure->firstChain = nullptr;
    figure->lastChain = nullptr;
    figures.Give(figure);
    if (built && group.group != nullptr) callBack.TakeOutput(group.group, group.fill, group.uniform);
    return built;
}

}  // namespace KvelSetop
