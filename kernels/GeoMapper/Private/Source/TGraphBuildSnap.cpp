#include "TGraphBuildSnap.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "TBoundaryRun.h"
#include "TException.h"
#include "TPointMeasure.h"
#include "TSecondSweep.h"

namespace GeoMapper {

namespace {

// A parameter along a segment, n / d with d > 0.
struct TSParameter {
    __int128 n;
    __int128 d;
};

int32_t SNCompare(const TSParameter& a, const TSParameter& b) {
    const __int128 l = a.n * b.d, r = b.n * a.d;
    return l < r ? -1 : (l > r ? 1 : 0);
}

bool SNBefore(const ADT::TIntPoint& a, const ADT::TIntPoint& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); }

bool SNSame(const ADT::TIntPoint& a, const ADT::TIntPoint& b) { return a.x == b.x && a.y == b.y; }

// Whether the segment from a to b meets the hot cell of h, and where: the
// parameters of the closed cell's first and last points on it. Twice the
// coordinates keep the cell's sides integral.
bool SNMeetsCell(const ADT::TIntPoint& a, const ADT::TIntPoint& b, const ADT::TIntPoint& h, TSParameter& t0,
                 TSParameter& t1) {
    const int64_t d[2] = {int64_t(b.x) - a.x, int64_t(b.y) - a.y};
    const int64_t a2[2] = {2 * int64_t(a.x), 2 * int64_t(a.y)};
    const int64_t lo[2] = {2 * int64_t(h.x) - 1, 2 * int64_t(h.y) - 1};
    const int64_t hi[2] = {2 * int64_t(h.x) + 1, 2 * int64_t(h.y) + 1};
    t0 = {0, 1};
    t1 = {1, 1};
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0) {
            if (a2[k] < lo[k] || a2[k] > hi[k]) return false;
            continue;
        }
        // 2 (a + t d) = side: t = (side - 2a) / 2d.
        TSParameter e{lo[k] - a2[k], 2 * __int128(d[k])}, f{hi[k] - a2[k], 2 * __int128(d[k])};
        if (d[k] < 0) {
            e = {-e.n, -e.d};
            f = {-f.n, -f.d};
            std::swap(e, f);
        }
        if (SNCompare(e, t0) > 0) t0 = e;
        if (SNCompare(f, t1) < 0) t1 = f;
    }
    const int32_t order = SNCompare(t0, t1);
    if (order > 0) return false;
    if (order < 0) {
        // A piece of positive length: inside unless it runs along a side
        // that belongs to the next cell.
        for (int k = 0; k < 2; ++k)
            if (d[k] == 0 && a2[k] == hi[k]) return false;
        return true;
    }
    // One point: inside when short of both upper sides.
    for (int k = 0; k < 2; ++k)
        if (!(a2[k] * t0.d + 2 * t0.n * d[k] < hi[k] * t0.d)) return false;
    return true;
}

}  // namespace

void THotPoints::Seal() {
    std::sort(fPoints.begin(), fPoints.end(), SNBefore);
    fPoints.erase(std::unique(fPoints.begin(), fPoints.end(), SNSame), fPoints.end());
    fStart.clear();
    if (fPoints.empty()) {
        fColumns = fRows = 0;
        return;
    }
    int64_t x0 = fPoints[0].x, x1 = x0, y0 = fPoints.front().y, y1 = fPoints.back().y;
    for (const ADT::TIntPoint& p : fPoints) {
        x0 = std::min<int64_t>(x0, p.x);
        x1 = std::max<int64_t>(x1, p.x);
    }
    const double n = double(fPoints.size());
    fSide = std::max<int64_t>(1, int64_t(std::ceil(double(std::max(x1 - x0, y1 - y0) + 1) / std::sqrt(n))));
    fX0 = x0;
    fY0 = y0;
    fColumns = (x1 - x0) / fSide + 1;
    fRows = (y1 - y0) / fSide + 1;
    auto bucketOf = [&](const ADT::TIntPoint& p) {
        return size_t(((p.y - fY0) / fSide) * fColumns + (p.x - fX0) / fSide);
    };
    // Counting sort into the buckets, each keeping the (y, x) order.
    fStart.assign(size_t(fColumns * fRows) + 1, 0);
    for (const ADT::TIntPoint& p : fPoints) ++fStart[bucketOf(p) + 1];
    for (size_t k = 1; k < fStart.size(); ++k) fStart[k] += fStart[k - 1];
    std::vector<ADT::TIntPoint> sorted(fPoints.size());
    std::vector<size_t> at(fStart.begin(), fStart.end() - 1);
    for (const ADT::TIntPoint& p : fPoints) sorted[at[bucketOf(p)]++] = p;
    fPoints.swap(sorted);
}

void THotPoints::Crossed(const ADT::TIntPoint& a, const ADT::TIntPoint& b, std::vector<ADT::TIntPoint>& out) const {
    struct THit {
        ADT::TIntPoint point;
        TSParameter t0, t1;
    };
    thread_local std::vector<THit> hits;
    hits.clear();
    if (fPoints.empty()) return;
    const double ax = a.x, ay = a.y, dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double ylo = std::min(ay, ay + dy), yhi = std::max(ay, ay + dy);
    // Cells reach half a unit beyond their points; a unit more covers the
    // rounding of doubles (exact tests follow).
    auto clampRow = [&](double y) {
        return std::min<int64_t>(fRows - 1, std::max<int64_t>(0, int64_t(std::floor((y - double(fY0)) / double(fSide)))));
    };
    auto clampColumn = [&](double x) {
        return std::min<int64_t>(fColumns - 1,
                                 std::max<int64_t>(0, int64_t(std::floor((x - double(fX0)) / double(fSide)))));
    };
    if (yhi + 1 < double(fY0) || ylo - 1 > double(fY0 + fRows * fSide)) return;
    for (int64_t r = clampRow(ylo - 1), rEnd = clampRow(yhi + 1); r <= rEnd; ++r) {
        // The segment's x range within the band of bucket row r.
        const double bandLo = std::max(ylo, double(fY0 + r * fSide) - 1);
        const double bandHi = std::min(yhi, double(fY0 + (r + 1) * fSide) + 1);
        double xa = ax, xb = ax + dx;
        if (dy != 0) {
            xa = ax + (bandLo - ay) * dx / dy;
            xb = ax + (bandHi - ay) * dx / dy;
        }
        for (int64_t c = clampColumn(std::min(xa, xb) - 1), cEnd = clampColumn(std::max(xa, xb) + 1); c <= cEnd; ++c) {
            const size_t k = size_t(r * fColumns + c);
            for (size_t i = fStart[k]; i < fStart[k + 1]; ++i) {
                const ADT::TIntPoint& h = fPoints[i];
                if (SNSame(h, a) || SNSame(h, b)) continue;
                if (h.x + 1 < std::min(a.x, b.x) || h.x - 1 > std::max(a.x, b.x) || h.y + 1 < std::min(a.y, b.y) ||
                    h.y - 1 > std::max(a.y, b.y))
                    continue;
                THit hit{h, {0, 1}, {0, 1}};
                if (SNMeetsCell(a, b, h, hit.t0, hit.t1)) hits.push_back(hit);
            }
        }
    }
    // Cells are disjoint: their pieces follow one another along the
    // segment (one of a single point before the piece it touches).
    std::sort(hits.begin(), hits.end(), [](const THit& p, const THit& q) {
        const int32_t c = SNCompare(p.t0, q.t0);
        return c ? c < 0 : SNCompare(p.t1, q.t1) < 0;
    });
    for (const THit& h : hits) out.push_back(h.point);
}

Input::TInputChain* TSnappedInput::NewChain() {
    fChains.emplace_back();
    Input::TInputChain* c = &fChains.back();
    c->nextInStack = chains;
    chains = c;
    ++chainCount;
    return c;
}

TSnappedInput::TSnappedInput(const Input::TInputChain* first, const THotPoints& hot, const TChainFills* sides,
                             TChainFills* pieceSides) {
    std::vector<const Input::TInputChain*> originals;
    for (const Input::TInputChain* c = first; c; c = c->nextInStack) originals.push_back(c);
    // Creation order carries over: snapped chains rank as their originals.
    std::sort(originals.begin(), originals.end(),
              [](const Input::TInputChain* p, const Input::TInputChain* q) { return p->serial < q->serial; });
    std::unordered_map<const Input::TInputChain*, size_t> index;
    index.reserve(originals.size());
    for (size_t i = 0; i < originals.size(); ++i) index[originals[i]] = i;
    // The pieces of each original in the order its contour runs through
    // them.
    std::vector<std::vector<Input::TInputChain*>> pieces(originals.size());
    std::vector<ADT::TIntPoint> route, crossed, stack, run;
    std::vector<int32_t> routeTags, runTags;
    uint32_t serial = 3;
    // A segment's route ascends, so it takes each hot point once at most;
    // every step takes a point or queues one taken later.
    const size_t budget = 4 * hot.Count() + 16;
    for (size_t i = 0; i < originals.size(); ++i) {
        const Input::TInputChain* c = originals[i];
        route.assign(1, c->points[0]);
        routeTags.clear();
        for (int32_t k = 0; k + 1 < c->count; ++k) {
            stack.assign(1, c->points[k + 1]);
            size_t steps = 0;
            while (!stack.empty()) {
                if (++steps > budget) ADT_THROW_ACCESS();
                const ADT::TIntPoint target = stack.back();
                crossed.clear();
                hot.Crossed(route.back(), target, crossed);
                if (crossed.empty()) {
                    route.push_back(target);
                    routeTags.push_back(c->Tag(k));
                    stack.pop_back();
                } else {
                    for (size_t j = crossed.size(); j-- > 0;) stack.push_back(crossed[j]);
                }
            }
        }
        // Runs of one direction, at most a chain's points each; a run that
        // goes back (left along a row) becomes a chain of the other
        // direction, stored ascending.
        std::vector<Input::TInputChain*>& made = pieces[i];
        for (size_t from = 0; from + 1 < route.size();) {
            const bool forward = SNBefore(route[from], route[from + 1]);
            size_t to = from + 1;
            while (to + 1 < route.size() && SNBefore(route[to], route[to + 1]) == forward &&
                   to - from + 1 < size_t(Input::kChainPoints))
                ++to;
            const int32_t n = int32_t(to - from + 1);
            Input::TInputChain* piece = NewChain();
            piece->path = c->path;
            piece->points = static_cast<const ADT::TIntPoint*>(fPoints.At(fPoints.Store(&route[from], n, !forward)));
            if (c->tags)
                piece->tags = static_cast<const int32_t*>(fTags.At(fTags.Store(&routeTags[from], n - 1, !forward)));
            piece->count = uint16_t(n);
            piece->flags = uint16_t((c->flags & Input::TInputChain::kTagFlag) |
                                    (c->IsAscending() == forward ? Input::TInputChain::kAscending : 0));
            piece->serial = serial++;
            made.push_back(piece);
            TFill* left = nullptr;
            TFill* right = nullptr;
            if (sides && pieceSides && sides->Get(c, left, right)) {
                if (piece->IsAscending() != c->IsAscending()) std::swap(left, right);
                pieceSides->Set(piece, left, right);
            }
            from = to;
        }
        if (!c->IsAscending()) std::reverse(made.begin(), made.end());
        for (size_t k = 0; k + 1 < made.size(); ++k) {
            made[k]->next = made[k + 1];
            made[k + 1]->previous = made[k];
        }
    }
    auto mapped = [&](const Input::TInputChain* c, bool first) -> Input::TInputChain* {
        if (!c) return nullptr;
        auto it = index.find(c);
        if (it == index.end() || pieces[it->second].empty()) return nullptr;
        return first ? pieces[it->second].front() : pieces[it->second].back();
    };
    for (size_t i = 0; i < originals.size(); ++i) {
        std::vector<Input::TInputChain*>& made = pieces[i];
        if (made.empty()) continue;
        const Input::TInputChain* c = originals[i];
        made.back()->next = mapped(c->next, true);
        made.front()->previous = mapped(c->previous, false);
        Input::TInputChain* nextContour = mapped(c->nextContour, true);
        for (size_t k = 0; k < made.size(); ++k) {
            made[k]->nextContour = nextContour;
            made[k]->nextInPath = k + 1 < made.size() ? made[k + 1] : mapped(c->nextInPath, true);
        }
    }
}

TMapInput::TMapInput(const TIntMap& map, THotPoints& hot, const TSecondSweep* routes) {
    uint32_t serial = 3;
    const int64_t bound = int64_t(map.chains->chainCount) + 1;
    int64_t steps = 0;
    for (const TCutChain* c = map.chains->firstChain; c; c = c->next) {
        if (++steps > bound) ADT_THROW_ACCESS();
        if (c == map.frame1 || c == map.frame2) continue;
        std::vector<ADT::TIntPoint> points;
        for (int32_t k = c->FirstValidIndex(); k <= c->LastVertexIndex(); ++k) {
            const ADT::TIntPoint p = RoundToIntPoint(c->Vertex(k));
            hot.Add(p);
            if (points.empty() || !SNSame(points.back(), p)) points.push_back(p);
        }
        if (routes && map.exact) {
            const std::vector<ADT::TIntPoint>& route = routes->Route(static_cast<const TRatCutChain*>(c));
            if (!route.empty()) points = route;
        }
        if (points.size() < 2) continue;
        // A route through more hot squares than an input chain holds goes
        // in consecutive pieces, each starting where the one before ends.
        constexpr size_t kMost = 65535;
        for (size_t from = 0; from + 1 < points.size(); from += kMost - 1) {
            const size_t to = std::min(points.size(), from + kMost);
            fPoints.emplace_back(points.begin() + std::ptrdiff_t(from), points.begin() + std::ptrdiff_t(to));
            fChains.emplace_back();
            Input::TInputChain* chain = &fChains.back();
            chain->path = c->vertices ? c->vertices->path : nullptr;
            chain->points = fPoints.back().data();
            chain->count = uint16_t(fPoints.back().size());
            // Stored in the order the chain runs: side 0 on its right.
            chain->flags = Input::TInputChain::kAscending;
            chain->serial = serial++;
            chain->nextInStack = chains;
            chains = chain;
            ++chainCount;
            fills.Set(chain, FillOfSide(c, 1), FillOfSide(c, 0));
        }
    }
}

}  // namespace GeoMapper
