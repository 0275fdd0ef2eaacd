/*
 * Turns closed contours into edges and answers where a scan line crosses them. Point enumerators
 * deliver device points, AddContour cuts them into chains that run one way in y, and
 * SegmentFactory packs each chain into an Edge from the shared pool. Intersections owns the edges
 * it is given, moves them from pending to active as lines advance, and returns them to the pool
 * once passed, so CrossingsAt must be asked with y that does not decrease. Its lists hold start
 * and end crossings in pairs, which IntersectCrossings and UniteCrossings combine. ResourceManager
 * objects keep one set of pool and factories alive between uses.
 */
#include "Edges.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Compound.h"
#include "PaintGetter.h"

namespace KvelSc {

PointEnumerator::~PointEnumerator() = default;

BoundingBoxEnumerator::BoundingBoxEnumerator(const ConverterGeometry& geometry,
                                             const KvelObj::RectangleBase<KvelObj::PdfCoordinateSystem>& rect,
                                             const KvelObj::Transformation& m) {
    const double x0 = rect.x, y0 = rect.y;
    const double x1 = x0 + rect.width, y1 = y0 + rect.height;
    // Reference points 0, 2, 8 and 6: top left, top right, bottom right,
    // bottom left.
    const double reference[4][2] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    const double ex = KvelObj::DoubleToPoints(m.tx), ey = KvelObj::DoubleToPoints(m.ty);
    corners.reserve(4);
    for (const auto& r : reference) {
        const double px = m.a * r[0] + m.c * r[1] + ex;
        const double py = m.b * r[0] + m.d * r[1] + ey;
        const KvelObj::Point q(KvelObj::PointsToCoordinate(px), KvelObj::PointsToCoordinate(py));
        Point p;
        p.x = geometry.DeviceX(KvelObj::CoordinateToDouble(q.x));
        p.y = geometry.DeviceY(KvelObj::CoordinateToDouble(q.y));
        corners.push_back(p);
    }
}

bool BoundingBoxEnumerator::Next(Point& p) {
    // Counter value 4 wraps to corner 0, so the first corner is delivered again to close the
    // contour before the enumeration ends.
    if (counter > 4) return false;
    p = corners[static_cast<size_t>(counter % 4)];
    ++counter;
    return true;
}

// The path is flattened to g.flatness while it is walked. The geometry is kept by address and must
// outlive the enumerator.
OutlinePointEnumerator::OutlinePointEnumerator(const KvelDB::Path* outline, const ConverterGeometry& g)
    : current(KvelObj::PointIterator::begin(outline, g.flatness)),
      end(KvelObj::PointIterator::end(outline)),
      geometry(&g) {}

bool OutlinePointEnumerator::Next(Point& p) {
    if (current == end) return false;
    const KvelObj::Point q = *current;
    ++current;
    p.x = geometry->DeviceX(static_cast<double>(q.x.value));
    p.y = geometry->DeviceY(static_cast<double>(q.y.value));
    // The caller may pass the same Point again and again, so these are reset on each call.
    p.reserved0 = p.reserved1 = 0;
    return true;
}

// Extends the chain while it keeps its vertical direction. On false the point has not been stored:
// the caller must finish this chain and start another from the previous point, or the contour
// would have a gap.
bool SegmentFactory::AddPoint(const Point& p) {
    if (points.empty()) {
        points.push_back(p);
        return true;
    }
    const Point last = points.back();
    if (p.y == last.y) {
        // A horizontal run keeps at most its two end points, and at the start of a chain just the
        // last one. After (0,0), (0,10), (5,10), the point (8,10) replaces (5,10). FinishEdge
        // relies on this when it drops a single trailing point.
        if (points.size() == 1 || points[points.size() - 2].y == last.y)
            points.back() = p;
        else if (p.x != last.x)
            points.push_back(p);
        stepLength = 0;
        return true;
    }
    const bool d = p.y > last.y;
    if (points.size() == 1) {
        down = d;
        points.push_back(p);
        return true;
    }
    if (d != down) return false;
    stepLength += std::fabs(p.x - last.x);
    stepLength += std::fabs(p.y - last.y);
    // Tiny steps move the last point until their summed length reaches 0.1. Three steps of 0.04
    // give 0.04 and 0.08, which move it, then 0.12, which adds a point and restarts the sum.
    if (stepLength < 0.1) {
        points.back() = p;
    } else {
        points.push_back(p);
        stepLength = 0;
    }
    return true;
}

void SegmentFactory::Clear() {
    points.clear();
    stepLength = 0;
    down = false;
}

// Packs the chain into a pool edge and empties the factory on each path out, including a throw, so
// it can take the next chain at once. The caller owns the result, which is null for a chain
// without height.
Edge* SegmentFactory::FinishEdge() {
    // A trailing flat piece adds no height, and without this the edge could end on a segment that
    // has no slope.
    if (points.size() >= 2 && points[points.size() - 1].y == points[points.size() - 2].y) points.pop_back();
    // A chain left with one point has no height: it could never cross a line.
    if (points.size() < 2 || fResources == nullptr) {
        Clear();
        return nullptr;
    }
    EdgePool& pool = fResources->GetEdgePool();
    Edge* edge = pool.Create();
    try {
        const size_t n = points.size();
        // Short chains use the storage inside the Edge; longer ones point segments at the vector's
        // buffer, which must not be resized afterwards.
        if (n > static_cast<size_t>(Edge::kInside)) {
            edge->outside.resize(n);
            edge->segments = edge->outside.data();
        }
        edge->count = static_cast<int32_t>(n);
        // Upward chains are read backwards, so segments run with y increasing whatever the
        // contour's direction; edge->down keeps that direction for the winding.
        auto at = [&](size_t k) -> const Point& { return down ? points[k] : points[n - 1 - k]; };
        for (size_t k = 0; k + 1 < n; ++k) {
            const Point& a = at(k);
            const Point& b = at(k + 1);
            EdgeSegment& s = edge->segments[k];
            s.x0 = a.x;
            s.y0 = a.y;
            s.reserved0 = a.reserved0;
            s.reserved1 = a.reserved1;
            s.y1 = b.y;
            // Flat segments would divide by zero here. Their slope is not needed, as CrossingsAt
            // steps over them.
            if (s.y0 != s.y1) {
                const double dx = b.x - a.x;
                if (std::fabs(dx) < 0.1)
                    s.vertical = 1;
                else
                    s.slope = dx / (s.y1 - s.y0);
            }
        }
        const Point& bottom = at(n - 1);
        // The last entry holds the bottom point and is no segment: n points give n - 1 segments,
        // which is why CrossingsAt stops at count - 2.
        EdgeSegment& closing = edge->segments[n - 1];
        closing.x0 = bottom.x;
        closing.y0 = bottom.y;
        closing.reserved0 = bottom.reserved0;
        closing.reserved1 = bottom.reserved1;
        edge->ymin = edge->segments[0].y0;
        edge->height = closing.y0 - edge->ymin;
        edge->current = 0;
        edge->down = down;
    } catch (...) {
        pool.Destroy(edge);
        Clear();
        throw;
    }
    Clear();
    return edge;
}

EdgePool::EdgePool() : fPool(sizeof(Edge), 32) {}

EdgePool::~EdgePool() = default;

Edge* EdgePool::Create() {
    void* memory = fPool.malloc();
    if (memory == nullptr) throw std::bad_alloc();
    Edge* edge = new (memory) Edge();
    ++fLive;
    return edge;
}

void EdgePool::Destroy(Edge* edge) {
    if (edge == nullptr) return;
    // The pool handles raw memory, so the destructor is run by hand to release the vector of a
    // long edge.
    edge->~Edge();
    fPool.free(edge);
    --fLive;
}

namespace {

// Equal values (and -0 with +0) are equivalent; NaNs come after numbers.
template <class T>
int CompareValue(T a, T b) {
    if (a < b) return -1;
    if (b < a) return 1;
    const bool na = a != a, nb = b != b;
    return na == nb ? 0 : (na ? 1 : -1);
}

struct Holder {
    int32_t count = 0;
    std::shared_ptr<ConverterResources> current;
    // Shared by the holders of edges made while no manager lives.
    std::weak_ptr<ConverterResources> loose;
};

Holder& TheHolder() {
    static Holder holder;
    return holder;
}

}  // namespace

bool FlatPaintKeyLess::operator()(const FlatPaintKey& a, const FlatPaintKey& b) const {
    // Sizes are settled first, so the loop below can index both colours with one counter.
    if (a.colour.size() != b.colour.size()) return a.colour.size() < b.colour.size();
    if (a.leavesUntouched != b.leavesUntouched) return !a.leavesUntouched;
    for (size_t i = 0; i < a.colour.size(); ++i) {
        const int c = CompareValue(a.colour[i], b.colour[i]);
        if (c != 0) return c < 0;
    }
    return std::lexicographical_compare(a.mask.begin(), a.mask.end(), b.mask.begin(), b.mask.end(),
                                        [](int32_t x, int32_t y) { return uint32_t(x) < uint32_t(y); });
}

ConverterResources::ConverterResources()
    : fFirst(std::make_shared<SegmentFactory>(this)), fSecond(std::make_shared<SegmentFactory>(this)) {}

// The cached getters go before the pool; no edge is left by then, as every
// holder of edges holds the resources.
ConverterResources::~ConverterResources() = default;

// Prefers the managers' resources, then those still held by some earlier caller. Newly made ones
// are remembered weakly, so they go when the last user lets go.
std::shared_ptr<ConverterResources> ConverterResources::Get() {
    Holder& holder = TheHolder();
    if (holder.current) return holder.current;
    if (auto loose = holder.loose.lock()) return loose;
    auto resources = std::make_shared<ConverterResources>();
    holder.loose = resources;
    return resources;
}

std::shared_ptr<ConverterResources> ConverterResources::Current() { return TheHolder().current; }

SegmentFactory& ConverterResources::FirstFactory() {
    // The factories are shared by users of these resources, so a contour broken off by an
    // exception may have left points behind. Handing one out discards them, hence one contour at a
    // time.
    fFirst->Clear();
    return *fFirst;
}

SegmentFactory& ConverterResources::SecondFactory() {
    fSecond->Clear();
    return *fSecond;
}

ResourceManager::ResourceManager() {
    Holder& holder = TheHolder();
    if (holder.count == 0) holder.current = std::make_shared<ConverterResources>();
    ++holder.count;
}

ResourceManager::~ResourceManager() {
    Holder& holder = TheHolder();
    // This drops the holder's reference alone. An Intersections object still alive keeps the
    // resources, and so the pool its edges came from.
    if (--holder.count == 0) holder.current.reset();
}

int32_t ResourceManager::LiveCount() { return TheHolder().count; }

Intersections::Intersections(int32_t fillRule, bool keepSegments)
    : fResources(ConverterResources::Get()), fFillRule(fillRule), fKeepSegments(keepSegments) {}

Intersections::~Intersections() {
    EdgePool& pool = fResources->GetEdgePool();
    for (Edge* edge : fActive) pool.Destroy(edge);
    // Entries before fNextPending have moved to fActive and were freed there or earlier; starting
    // at 0 would destroy them twice.
    for (size_t i = fNextPending; i < fPending.size(); ++i) pool.Destroy(fPending[i]);
}

// Takes ownership even when it throws. The edge must come from this object's own resources, since
// it is returned to that pool. Null is accepted, so FinishEdge's result can be passed straight in.
void Intersections::AppendEdge(Edge* edge) {
    if (edge == nullptr) return;
    try {
        fPending.push_back(edge);
    } catch (...) {
        fResources->GetEdgePool().Destroy(edge);
        throw;
    }
    fSorted = false;
}

void Intersections::AddRectangle(double x0, double y0, double x1, double y1) {
    // A local factory leaves the shared pair undisturbed. The sides run in opposite directions, so
    // their windings cancel; a rectangle without height yields no first edge and adds nothing.
    SegmentFactory factory(fResources.get());
    factory.AddPoint({x0, y0});
    factory.AddPoint({x0, y1});
    Edge* first = factory.FinishEdge();
    if (first == nullptr) return;
    Edge* second = nullptr;
    try {
        factory.AddPoint({x1, y1});
        factory.AddPoint({x1, y0});
        second = factory.FinishEdge();
    } catch (...) {
        fResources->GetEdgePool().Destroy(first);
        throw;
    }
    if (second == nullptr) {
        fResources->GetEdgePool().Destroy(first);
        return;
    }
    try {
        AppendEdge(first);
    } catch (...) {
        // AppendEdge has already destroyed the first edge when it throws, so just the second is
        // left to release.
        fResources->GetEdgePool().Destroy(second);
        throw;
    }
    AppendEdge(second);
}

// The chain through the first point stays in f until the end, because the closing piece may
// continue it. For (0,5), (5,10), (10,5), (5,0), f holds the descent to (5,10) and d the climb to
// (5,0). The closing point makes d refuse, so that climb is appended and d restarts from (5,0) to
// (0,5). It runs the same way as f, so the two join and the diamond gives two edges.
void Intersections::AddContour(PointEnumerator& enumerator) {
    Point first;
    if (!enumerator.Next(first)) return;
    SegmentFactory& f = fResources->FirstFactory();
    SegmentFactory& d = fResources->SecondFactory();
    f.AddPoint(first);
    Point prev = first;
    Point p;
    while (enumerator.Next(p)) {
        if (!f.AddPoint(p)) {
            // The turning point belongs to both chains, so the new one starts with it and no
            // height is lost between them.
            d.AddPoint(prev);
            d.AddPoint(p);
            prev = p;
            break;
        }
        prev = p;
    }
    while (enumerator.Next(p)) {
        if (!d.AddPoint(p)) {
            AppendEdge(d.FinishEdge());
            d.AddPoint(prev);
            d.AddPoint(p);
        }
        prev = p;
    }
    if (prev.x != first.x || prev.y != first.y) {
        // Without a reversal so far the whole contour is still in f, and the closing piece must
        // extend that chain.
        SegmentFactory& e = d.IsDegenerate() ? f : d;
        if (!e.AddPoint(first)) {
            AppendEdge(e.FinishEdge());
            e.AddPoint(prev);
            e.AddPoint(first);
        }
    }
    // The chain through the first point continues the last chain when both
    // run the same way: one edge, not two.
    if (d.IsDegenerate() || d.down != f.down) {
        AppendEdge(f.FinishEdge());
    } else {
        Point before = d.points.back();
        for (const Point& q : f.points) {
            if (!d.AddPoint(q)) {
                AppendEdge(d.FinishEdge());
                d.AddPoint(before);
                d.AddPoint(q);
            }
            before = q;
        }
        f.Clear();
    }
    // When d holds no usable chain this passes null, which AppendEdge ignores.
    AppendEdge(d.FinishEdge());
}

void Intersections::AddOutlines(const KvelObj::Compound& outlines, const ConverterGeometry& geometry) {
    for (auto it = outlines.begin(); it != outlines.end(); ++it) {
        OutlinePointEnumerator enumerator(*it, geometry);
        AddContour(enumerator);
    }
}

// The returned list is a member that the next call overwrites. A y above the last one gives an
// empty list, because edges already passed are gone.
const CrossingList& Intersections::CrossingsAt(double y) {
    if (!fSorted) {
        // Just the edges not yet activated are sorted, so edges may still be added between lines.
        std::sort(fPending.begin() + static_cast<std::ptrdiff_t>(fNextPending), fPending.end(),
                  [](const Edge* a, const Edge* b) { return a->ymin < b->ymin; });
        fSorted = true;
    }
    fCrossings.clear();
    if (fHasLastY && y < fLastY) return fCrossings;
    while (fNextPending < fPending.size() && !(y < fPending[fNextPending]->ymin))
        fActive.push_back(fPending[fNextPending++]);
    if (fNextPending == fPending.size() && fNextPending != 0) {
        fPending.clear();
        fNextPending = 0;
    }
    EdgePool& pool = fResources->GetEdgePool();
    size_t kept = 0;
    for (size_t i = 0; i < fActive.size(); ++i) {
        Edge* edge = fActive[i];
        // An edge covers its top but not its bottom: with ymin 10 and height 5 it answers at 10
        // and not at 15. Where two edges meet end to end, the shared point is thus counted once.
        if (!(y < edge->ymin + edge->height)) {
            pool.Destroy(edge);
            continue;
        }
        fActive[kept++] = edge;
        // The bottom may lie below ymin + height by a rounding: the walk
        // stays on the chain's last segment.
        const int32_t lastSegment = edge->count - 2;
        while (edge->current < lastSegment && y >= edge->segments[edge->current].y1) ++edge->current;
        const EdgeSegment& s = edge->segments[edge->current];
        Crossing c;
        // For a segment from (2,10) to (6,12) the slope is 2, so y 11 gives x 4. Segments marked
        // vertical keep their upper x.
        c.x = s.vertical ? s.x0 : s.x0 + s.slope * (y - s.y0);
        if (fKeepSegments) {
            // These point into the edge's storage and last until a later call destroys that edge.
            c.segment = &s;
            c.nextSegment = edge->current < lastSegment ? &s + 1 : &s;
        }
        c.down = edge->down ? 1 : 0;
        fCrossings.push_back(c);
    }
    fActive.resize(kept);
    fLastY = y;
    fHasLastY = true;

    const size_t n = fCrossings.size();
    Crossing* c = fCrossings.data();
    if (n > 2) {
        // Direction breaks ties in x, so the order of coincident crossings does not depend on the
        // order of the active edges.
        std::sort(c, c + n, [](const Crossing& a, const Crossing& b) {
            if (a.x != b.x) return a.x < b.x;
            return a.down < b.down;
        });
    } else if (n == 2 && c[1].x < c[0].x) {
        std::swap(c[0], c[1]);
    }
    if (fFillRule == 1 && n > 2) {
        // Keep each opening and the crossing where its winding returns to 0.
        size_t w = 0, i = 0;
        while (i < n) {
            // Directions 1, 1, 0, 0 count 1, 2, 1, 0, so the first and fourth crossings remain and
            // the inner pair goes. Writing in place works because w never passes i. A group that
            // does not return to 0 is kept as it stands.
            const uint8_t d = c[i].down;
            int64_t count = 1;
            size_t j = i + 1;
            for (; j < n; ++j) {
                count += c[j].down == d ? 1 : -1;
                if (count == 0) break;
            }
            if (j >= n) {
                while (i < n) c[w++] = c[i++];
                break;
            }
            c[w++] = c[i];
            c[w++] = c[j];
            i = j + 1;
        }
        fCrossings.Truncate(w);
    }
    // Users read the crossings in pairs, so an odd last one is dropped.
    fCrossings.Truncate(fCrossings.size() & ~size_t(1));
    return fCrossings;
}

void IntersectCrossings(CrossingList& out, const CrossingList& a, const CrossingList& b) {
    IntersectCrossings(out, a.data(), a.size(), b.data(), b.size());
}

// Walks both sorted lists and moves past the span that ends first. A of 0 to 10 with B of 4 to 6
// and 8 to 12 gives 4 to 6 and 8 to 10; spans that merely touch give nothing. The output is
// cleared first, so it must not be one of the inputs.
void IntersectCrossings(CrossingList& out, const Crossing* a, size_t na, const Crossing* b, size_t nb) {
    out.clear();
    size_t i = 0, j = 0;
    while (i + 1 < na && j + 1 < nb) {
        const Crossing &a0 = a[i], &a1 = a[i + 1], &b0 = b[j], &b1 = b[j + 1];
        if (b0.x >= a1.x) {
            i += 2;
        } else if (a0.x >= b1.x) {
            j += 2;
        } else {
            const Crossing& s = b0.x > a0.x ? b0 : a0;
            const bool bEnds = b1.x <= a1.x;
            const Crossing& e = bEnds ? b1 : a1;
            Crossing start;
            start.x = s.x;
            // The start takes its x from the later start but its segments from the crossing that
            // ends the span.
            start.segment = e.segment;
            start.nextSegment = e.nextSegment;
            start.down = 0;
            out.push_back(start);
            out.push_back(e);
            if (bEnds)
                j += 2;
            else
                i += 2;
        }
    }
}

// A of 0 to 5 and 10 to 12 with B of 4 to 8 gives 0 to 8 and 10 to 12. The output must be a
// separate list, because it is cleared while the inputs are still needed.
void UniteCrossings(CrossingList& out, const CrossingList& a, const CrossingList& b) {
    out.clear();
    const size_t na = a.size() & ~size_t(1), nb = b.size() & ~size_t(1);
    size_t i = 0, j = 0;
    // The next span by start, from whichever list starts first (A on ties).
    auto take = [&](const Crossing*& s, const Crossing*& e) {
        if (j >= nb || (i < na && a[i].x <= b[j].x)) {
            s = &a[i];
            e = &a[i + 1];
            i += 2;
        } else {
            s = &b[j];
            e = &b[j + 1];
            j += 2;
        }
    };
    while (i < na || j < nb) {
        const Crossing *s, *e;
        take(s, e);
        // Swallow every span of either list that starts before this one ends.
        for (;;) {
            // The comparison includes equality, so touching spans join: 0 to 5 and 5 to 8 become 0
            // to 8.
            const bool fromA = i < na && a[i].x <= e->x;
            const bool fromB = j < nb && b[j].x <= e->x;
            if (!fromA && !fromB) break;
            const Crossing* end = fromA ? &a[i + 1] : &b[j + 1];
            if (fromA)
                i += 2;
            else
                j += 2;
            // A span lying wholly inside the current one is consumed without shortening it.
            if (end->x > e->x) e = end;
        }
        out.push_back(*s);
        out.push_back(*e);
    }
}

}  // namespace KvelSc
