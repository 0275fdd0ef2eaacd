#include "TGraphBuildSnap.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "TException.h"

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
    fRowY.clear();
    fRowStart.clear();
    for (size_t i = 0; i < fPoints.size(); ++i)
        if (i == 0 || fPoints[i].y != fPoints[i - 1].y) {
            fRowY.push_back(fPoints[i].y);
            fRowStart.push_back(i);
        }
    fRowStart.push_back(fPoints.size());
}

void THotPoints::Crossed(const ADT::TIntPoint& a, const ADT::TIntPoint& b, std::vector<ADT::TIntPoint>& out) const {
    struct THit {
        ADT::TIntPoint point;
        TSParameter t0, t1;
    };
    thread_local std::vector<THit> hits;
    hits.clear();
    const int32_t y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    for (size_t r = size_t(std::lower_bound(fRowY.begin(), fRowY.end(), y0) - fRowY.begin());
         r < fRowY.size() && fRowY[r] <= y1; ++r) {
        const int32_t y = fRowY[r];
        // The segment's x range within the row's band, widened by a unit
        // for the rounding of doubles (exact tests follow).
        double xa, xb;
        if (dy == 0) {
            xa = a.x;
            xb = b.x;
        } else {
            const double ya = std::max(y - 0.5, double(y0)), yb = std::min(y + 0.5, double(y1));
            xa = a.x + (ya - a.y) * dx / dy;
            xb = a.x + (yb - a.y) * dx / dy;
        }
        const double xlo = std::floor(std::min(xa, xb)) - 1, xhi = std::ceil(std::max(xa, xb)) + 1;
        auto from = fPoints.begin() + std::ptrdiff_t(fRowStart[r]);
        auto to = fPoints.begin() + std::ptrdiff_t(fRowStart[r + 1]);
        auto at = std::lower_bound(from, to, xlo, [](const ADT::TIntPoint& p, double x) { return p.x < x; });
        for (; at != to && at->x <= xhi; ++at) {
            if (SNSame(*at, a) || SNSame(*at, b)) continue;
            THit hit{*at, {0, 1}, {0, 1}};
            if (SNMeetsCell(a, b, *at, hit.t0, hit.t1)) hits.push_back(hit);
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

TSnappedInput::TSnappedInput(const Input::TStackData& body, const THotPoints& hot) {
    std::vector<const Input::TInputChain*> originals;
    for (const Input::TInputChain* c = body.chains; c; c = c->nextInStack) originals.push_back(c);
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
    const size_t budget = 8 * hot.Count() + 64;
    for (size_t i = 0; i < originals.size(); ++i) {
        const Input::TInputChain* c = originals[i];
        route.assign(1, c->points[0]);
        routeTags.clear();
        size_t steps = 0;
        for (int32_t k = 0; k + 1 < c->count; ++k) {
            stack.assign(1, c->points[k + 1]);
            while (!stack.empty()) {
                if (++steps > budget + 8 * size_t(c->count)) ADT_THROW_ACCESS();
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

}  // namespace GeoMapper
