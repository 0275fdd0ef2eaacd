/*
 * Walks the segments and vertices of cut chains in either direction and computes exact sides,
 * parameters and crossings for single segments. The layers build on each other: vertex iterators
 * feed the chain segment walker, a contour iterator hands chains and sides to the contour walkers,
 * and the region walker runs one contour walker per contour. Side 1 of a chain is walked up its
 * vertex array and side 0 down it. A second group of functions decides whether two chains continue
 * each other along the input outline, and the integer segment iterator uses that to pick tags.
 */
#include "TChainWalk.h"

#include <new>

#include "TException.h"
#include "TPointMeasure.h"

namespace GeoMapper {

namespace {

// With 3 chains a walk can make 6 distinct steps and the bound is 8. The count is widened to 64
// bits before doubling. Without a chain or its list the bound is 2.
int64_t CWBound(const TCutChain* c) {
    // A walk passes every chain at most once a side.
    return c && c->list ? 2 * int64_t(c->list->chainCount) + 2 : 2;
}

}  // namespace

// Cursors.

template <class Chain>
bool TBasicSegmentCursor<Chain>::FirstPoint(TPointRef& out) const {
    // On an invalid cursor the output is left as it was, so callers must look at the result before
    // using the point.
    if (!IsValid()) return false;
    out = chain->Vertex(d ? k : k + 1);
    return true;
}

template <class Chain>
bool TBasicSegmentCursor<Chain>::SecondPoint(TPointRef& out) const {
    if (!IsValid()) return false;
    out = chain->Vertex(d ? k + 1 : k);
    return true;
}

template <class Chain>
bool TBasicSegmentCursor<Chain>::BothPoints(TPointRef& first, TPointRef& second) const {
    // Both ends go into locals first, so the outputs change together or not at all.
    TPointRef a, b;
    if (!FirstPoint(a) || !SecondPoint(b)) return false;
    first = a;
    second = b;
    return true;
}

template <class Chain>
int32_t TBasicSegmentCursor<Chain>::SideOfPoint(const TPointRef& p) const {
    TPointRef a, b;
    if (!BothPoints(a, b)) return 0;
    // The turn from a through b to p is positive when p lies left.
    return -Turn(a, b, b, p);
}

template <class Chain>
bool TBasicSegmentCursor<Chain>::AsExactSegment(ADT::TRatSegment& out) const {
    TPointRef a, b;
    if (!BothPoints(a, b)) return false;
    out = ADT::TRatSegment(AsRatPoint(a), AsRatPoint(b));
    return true;
}

template <class Chain>
bool TBasicSegmentCursor<Chain>::Contains(const ADT::TRatPoint& q) const {
    ADT::TRatSegment s;
    return AsExactSegment(s) && s.Contains(q);
}

template <class Chain>
bool TBasicSegmentCursor<Chain>::HasIntegerSupport() const {
    return IsValid() && !(chain->flags & TCutChain::kNoArray) && chain->Support(k) && chain->Support(k + 1);
}

template <class Chain>
bool TBasicSegmentCursor<Chain>::Direction(ADT::TBigInt& dx, ADT::TBigInt& dy) const {
    // The result is a direction, not a length: with integer support it spans the whole input
    // segment, which can be longer than the part between the cursor's ends.
    if (!IsValid()) return false;
    if (HasIntegerSupport()) {
        const ADT::TIntPoint& s0 = *chain->Support(d ? k : k + 1);
        const ADT::TIntPoint& s1 = *chain->Support(d ? k + 1 : k);
        // The subtraction runs in big integers because the difference of two 32-bit coordinates
        // may not fit in 32 bits.
        dx = ADT::TBigInt(s1.x) - ADT::TBigInt(s0.x);
        dy = ADT::TBigInt(s1.y) - ADT::TBigInt(s0.y);
        return true;
    }
    TPointRef a, b;
    BothPoints(a, b);
    const ADT::TRatPoint p = AsRatPoint(a), q = AsRatPoint(b);
    // Cross-multiplying clears the denominators: the result is the true difference times both W.
    // From (1/2, 0) to (5/2, 1), held as (1, 0, 2) and (5, 2, 2), this gives (8, 4), which the
    // divisor 4 reduces to (2, 1).
    ADT::TBigInt x = q.X() * p.W() - p.X() * q.W();
    ADT::TBigInt y = q.Y() * p.W() - p.Y() * q.W();
    // A negative product of the W values would turn the vector round, so both components are
    // negated to keep it running from first to second.
    if ((p.W() * q.W()).Sign() < 0 && !(p.W() * q.W()).IsZero()) {
        x = x.Negate();
        y = y.Negate();
    }
    // The divisor is zero when both ends coincide; the vector then stays (0, 0) and no division is
    // made.
    const ADT::TBigInt g = ADT::TBigInt::Gcd(x, y);
    if (!g.IsZero() && !(g == ADT::TBigInt(1))) {
        x = ADT::TBigInt::Quotient(x, g);
        y = ADT::TBigInt::Quotient(y, g);
    }
    dx = x;
    dy = y;
    return true;
}

template <class Chain>
bool TBasicSegmentCursor<Chain>::PreviousSegment(TBasicSegmentCursor& out, TPointRef& first,
                                                 TPointRef& second) const {
    if (!IsValid()) return false;
    // Stepping back means a lower index when walking up and a higher one when walking down. Only
    // when that index leaves the chain is the contour link followed.
    TBasicSegmentCursor next(chain, d ? k - 1 : k + 1, d != 0);
    if (!next.IsValid()) {
        const TChainSide& s = chain->side[d ? 1 : 0];
        Chain* previous = static_cast<Chain*>(s.previous);
        if (!previous) return false;
        const bool nd = s.PreviousSide() != 0;
        // The previous chain is entered at the segment its own walk finishes with: the top one if
        // it is walked up, the lowest valid one if walked down.
        next = TBasicSegmentCursor(previous, nd ? previous->LastVertexIndex() - 1 : previous->FirstValidIndex(), nd);
    }
    // A chain of one segment that links back to itself on the same side would return the starting
    // segment, which counts as having no predecessor.
    if (next.chain == chain && next.k == k && next.d == d) return false;
    TPointRef a, b;
    if (!next.BothPoints(a, b)) return false;
    out = next;
    first = a;
    second = b;
    return true;
}

namespace {

// ((q - a) . (b - a)) / |b - a|^2; 0 for a zero-length segment.
ADT::TRational CWParameter(const ADT::TRatPoint& a, const ADT::TRatPoint& b, const ADT::TRatPoint& q) {
    using ADT::TRational;
    const TRational dx = TRational::Subtract(b.XValue(), a.XValue()), dy = TRational::Subtract(b.YValue(), a.YValue());
    const TRational qx = TRational::Subtract(q.XValue(), a.XValue()), qy = TRational::Subtract(q.YValue(), a.YValue());
    const TRational length = TRational::Add(TRational::Multiply(dx, dx), TRational::Multiply(dy, dy));
    // Coinciding ends would otherwise lead to a division by zero.
    if (length.Numerator().IsZero()) return TRational();
    return TRational::Divide(TRational::Add(TRational::Multiply(qx, dx), TRational::Multiply(qy, dy)), length);
}

// Turns a parameter along a to b back into a point, undoing CWParameter for points on that line.
ADT::TRatPoint CWAt(const ADT::TRatPoint& a, const ADT::TRatPoint& b, const ADT::TRational& t) {
    using ADT::TRational;
    const TRational x = TRational::Lerp(t, a.XValue(), b.XValue());
    const TRational y = TRational::Lerp(t, a.YValue(), b.YValue());
    return ADT::TRatPoint::FromRationals(x, y);
}

}  // namespace

template <class Chain>
bool TBasicSegmentCursor<Chain>::AsIntSegmentWithSupport(ADT::TIntSegment& segment, const ADT::TRatPoint*& firstExact,
                                                         const ADT::TRatPoint*& secondExact) const {
    TPointRef a, b;
    if (!BothPoints(a, b)) return false;
    // An end counts as integral when it carries no exact point. As soon as one end is exact, the
    // whole segment is described by its support, and without support the call fails with the
    // outputs untouched.
    if (!a.exact && !b.exact) {
        segment = ADT::TIntSegment::FromPoints(a.integer ? *a.integer : ADT::TIntPoint(),
                                               b.integer ? *b.integer : ADT::TIntPoint());
        firstExact = secondExact = nullptr;
        return true;
    }
    if (!HasIntegerSupport()) return false;
    segment = ADT::TIntSegment::FromPoints(*chain->Support(d ? k : k + 1), *chain->Support(d ? k + 1 : k));
    firstExact = a.exact;
    secondExact = b.exact;
    return true;
}

template <class Chain>
ADT::TRational TBasicSegmentCursor<Chain>::ProjectionParameter(const ADT::TRatPoint& p) const {
    using ADT::TRational;
    TPointRef a, b;
    if (!BothPoints(a, b)) return TRational();
    if (!HasIntegerSupport()) return CWParameter(AsRatPoint(a), AsRatPoint(b), p);
    // The projection is measured on the supporting input segment and then rescaled to the part
    // between the ends. With support (0, 0) to (10, 0), an exact first point at x = 2 and an
    // integral second one at x = 10, t1 is 0.2 and t2 is 1; a point at x = 6 has tp 0.6 and yields
    // (0.6 - 0.2) / 0.8 = 0.5.
    const ADT::TRatPoint s0(*chain->Support(d ? k : k + 1)), s1(*chain->Support(d ? k + 1 : k));
    const TRational tp = CWParameter(s0, s1, p);
    // An end without an exact point is taken to be the support's own end, hence the defaults 0
    // here and 1 for t2.
    const TRational t1 = a.exact ? CWParameter(s0, s1, *a.exact) : TRational();
    const TRational t2 = b.exact ? CWParameter(s0, s1, *b.exact) : TRational(ADT::TBigInt(1), ADT::TBigInt(1));
    return TRational::Divide(TRational::Subtract(tp, t1), TRational::Subtract(t2, t1));
}

template <class Chain>
ADT::TRatPoint TBasicSegmentCursor<Chain>::PointAt(const ADT::TRational& t) const {
    using ADT::TRational;
    TPointRef a, b;
    if (!BothPoints(a, b)) return ADT::TRatPoint();
    if (!HasIntegerSupport()) return CWAt(AsRatPoint(a), AsRatPoint(b), t);
    const ADT::TRatPoint s0(*chain->Support(d ? k : k + 1)), s1(*chain->Support(d ? k + 1 : k));
    // The same rescaling as in ProjectionParameter, run backwards: with t1 = 0.2 and t2 = 1, t =
    // 0.5 becomes 0.6 on the support. The two methods must treat the ends alike to stay inverse.
    const TRational t1 = a.exact ? CWParameter(s0, s1, *a.exact) : TRational();
    const TRational t2 = b.exact ? CWParameter(s0, s1, *b.exact) : TRational(ADT::TBigInt(1), ADT::TBigInt(1));
    return CWAt(s0, s1, TRational::Lerp(t, t1, t2));
}

template <class Chain>
int32_t TBasicSegmentCursor<Chain>::Intersect(const ADT::TRatSegment& other, ADT::TRational& t) const {
    ADT::TRatSegment own;
    if (!AsExactSegment(own)) return 0;
    ADT::TRatPoint meet;
    const int32_t kind = ADT::TRatSegment::Intersect(own, other, meet);
    // The parameter is written only for a single meeting point; for other kinds t keeps its old
    // value.
    if (kind == 1) t = CWParameter(own.A(), own.B(), meet);
    return kind;
}

// The member bodies live in this source file, so other files can link only against the chain types
// instantiated here.
template class TBasicSegmentCursor<TRatCutChain>;
template class TBasicSegmentCursor<TIntCutChain>;

// Vertex iterators.

template <class Chain>
void TBasicChainVertexIterator<Chain>::Range(int32_t& start, int32_t& end) const {
    // Index 0 is the explicit start, 1 to n are the array vertices and n + 1 is the explicit end.
    // A chain of 3 array vertices with an explicit start that is not finished gives 0 to 3.
    const int32_t n = chain->ArrayCount();
    start = chain->HasStart() ? 0 : 1;
    end = chain->IsFinished() && chain->HasEnd() ? n + 1 : n;
}

template <class Chain>
void TBasicChainVertexIterator<Chain>::SetUp(const Chain* c, bool direction, bool includeFirst, bool includeLast) {
    chain = c;
    d = direction ? 1 : 0;
    // Set before the early returns, so that a null chain or one without vertices makes Next fail
    // whatever current and final still hold.
    empty = true;
    if (!c) return;
    int32_t start, end;
    Range(start, end);
    if (end < start) return;
    empty = false;
    lo = 1;
    hi = c->ArrayCount();
    current = d ? start : end;
    final = d ? end : start;
    const int32_t step = d ? 1 : -1;
    // Dropping ends may push current past final, as with a single vertex; Next then yields
    // nothing. Walking 1 to 3 without both ends leaves just vertex 2.
    if (!includeFirst) current += step;
    if (!includeLast) final -= step;
}

template <class Chain>
void TBasicChainVertexIterator<Chain>::SetUpWindow(const Chain* c, bool direction, int32_t ymin, int32_t ymax,
                                                   bool fast, bool includeEnds) {
    SetUp(c, direction, true, true);
    if (empty) return;
    int32_t start, end;
    Range(start, end);
    // y is non-decreasing along the vertices: bisect for the first vertex
    // at or above ymin and the last at or below ymax.
    auto y = [&](int32_t k) { return c->Vertex(k); };
    // Bisects the half-open range a to b + 1, so the result b + 1 can report that no vertex
    // reaches ymin.
    auto firstAtLeast = [&](int32_t a, int32_t b) {
        int32_t l = a, h = b + 1;
        while (l < h) {
            const int32_t m = l + (h - l) / 2;
            if (CompareY(y(m), ymin) >= 0)
                h = m;
            else
                l = m + 1;
        }
        return l;  // b + 1 when none
    };
    auto lastAtMost = [&](int32_t a, int32_t b) {
        int32_t l = a - 1, h = b;
        while (l < h) {
            // The midpoint rounds up because the branch that keeps m sets l to m. Rounded down, l
            // = 3 and h = 4 would give m = 3 for ever.
            const int32_t m = h - (h - l) / 2;
            if (CompareY(y(m), ymax) <= 0)
                l = m;
            else
                h = m - 1;
        }
        return l;  // a - 1 when none
    };
    int32_t from, to;
    if (fast) {
        // From the second candidate, so that the widening by one vertex
        // stays inside the chain.
        const int32_t i0 = end > start ? firstAtLeast(start + 1, end) : start + 1;
        // With y = 0, 2, 4, 6, 8 at vertices 1 to 5 and the band 3 to 5, both searches find vertex
        // 3 and the walk covers 2 to 4. A band above 8 still gives 4 to 5, so callers can receive
        // segments outside the band.
        const int32_t i1 = end > start ? lastAtMost(start, end - 1) : start - 1;
        from = (i0 > end ? end : i0) - 1;
        to = (i1 < start ? start : i1) + 1;
        // These limits matter for a chain of one vertex, where the widening would step outside on
        // both sides.
        if (from < start) from = start;
        if (to > end) to = end;
    } else {
        from = firstAtLeast(start, end);
        to = lastAtMost(start, end);
        if (includeEnds && to < end) ++to;
        if (from > end) from = end;
        if (to < start) to = start;
    }
    // In the plain form, a band lying between two neighbouring vertices can put the first
    // candidate after the last. The range then shrinks to one vertex.
    if (to < from) to = from;
    current = d ? from : to;
    final = d ? to : from;
    lo = 1;
    hi = c->ArrayCount();
}

template <class Chain>
bool TBasicChainVertexIterator<Chain>::Next(TPointRef& point, int32_t& index) {
    if (empty || (d ? current > final : current < final)) return false;
    point = chain->Vertex(current);
    index = current;
    current += d ? 1 : -1;
    return true;
}

template class TBasicChainVertexIterator<TRatCutChain>;
template class TBasicChainVertexIterator<TIntCutChain>;

// Contours.

TContourChainIterator::TContourChainIterator(const TContourNode* contour) : node(contour) {
    // A null contour leaves the current chain null, so Next ends at once.
    if (!node) return;
    currentChain = node->head;
    currentSide = node->headSide;
    // Only closed contours get a stop position; other kinds run until a next link is null.
    if (node->kind == TContourNode::kClosedRegion || node->kind == TContourNode::kClosedHole) {
        stopChain = node->head;
        stopSide = node->headSide;
    }
    fBound = CWBound(node->head);
}

bool TContourChainIterator::Next(TCutChain*& chain, int32_t& side) {
    if (!currentChain) return false;
    // The first step stands on the stop position itself, so the test waits for started. Chain and
    // side must both match, since a contour may pass the same chain once on each side.
    if (started && stopChain && currentChain == stopChain && currentSide == stopSide) return false;
    if (++fSteps > fBound) ADT_THROW_ACCESS();
    started = true;
    chain = currentChain;
    side = currentSide;
    // The successor is read before the chain is handed out, so relinking the returned chain
    // afterwards does not affect the next step.
    const TChainSide& s = currentChain->side[currentSide];
    currentChain = s.next;
    currentSide = s.NextSide();
    return true;
}

// Segment walkers.

void TChainSegmentWalker::Make(const TRatCutChain* c, bool direction) {
    // Drops any window set earlier and rewinds; a window therefore has to be set after Make.
    chain = c;
    d = direction ? 1 : 0;
    windowed = false;
    Restart();
}

// Does not rewind. The x limits act from the next call of Next, but the y band is applied only by
// a following Restart.
void TChainSegmentWalker::SetWindow(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    xmin = x0;
    xmax = x1;
    ymin = y0;
    ymax = y1;
    windowed = true;
}

void TChainSegmentWalker::Restart() {
    if (windowed)
        vertices.SetUpWindow(chain, d != 0, ymin, ymax, true, true);
    else
        vertices.SetUp(chain, d != 0, true, true);
    int32_t index;
    // The first vertex is consumed here because a segment needs a predecessor. A chain without
    // vertices is marked empty.
    if (!vertices.Next(previousVertex, index)) vertices.empty = true;
}

bool TChainSegmentWalker::Next(TPointRef& first, TPointRef& second, TSegmentCursor& cursor) {
    TPointRef v;
    int32_t index;
    while (vertices.Next(v, index)) {
        const TPointRef a = previousVertex;
        // Moved on before the window tests, so that a skipped segment still leaves the right start
        // for the one after it.
        previousVertex = v;
        if (windowed) {
            if (CompareX(a, xmin) < 0 && CompareX(v, xmin) < 0) continue;
            if (CompareX(a, xmax) > 0 && CompareX(v, xmax) > 0) continue;
        }
        first = a;
        second = v;
        // The cursor names the lower of the two vertex indices: going up from 2 to 3 and going
        // down from 3 to 2 both give segment 2.
        cursor = TSegmentCursor(const_cast<TRatCutChain*>(chain), d ? index - 1 : index, d != 0);
        return true;
    }
    return false;
}

TContourSegmentWalker::TContourSegmentWalker(const TContourNode* node) : fChains(node) {}

bool TContourSegmentWalker::Next(TPointRef& first, TPointRef& second, TSegmentCursor& cursor) {
    for (;;) {
        // The flag keeps fWalker from being asked before Make has given it a chain. Chains without
        // a segment are passed over by the loop.
        if (fHasChain && fWalker.Next(first, second, cursor)) return true;
        TCutChain* c;
        int32_t side;
        if (!fChains.Next(c, side)) return false;
        // The cast requires contours whose chains really are exact ones; integer contours belong
        // to TIntContourSegmentWalker.
        fWalker.Make(static_cast<const TRatCutChain*>(c), side == 1);
        fHasChain = true;
    }
}

TContourSegmentWalker* TRegionSegmentWalker::NewWalker(const TContourNode* node) {
    // The non-throwing form lets a failed allocation be reported through ADT_THROW_MEMORY. The
    // caller owns the walker.
    TContourSegmentWalker* w = new (std::nothrow) TContourSegmentWalker(node);
    if (!w) ADT_THROW_MEMORY();
    return w;
}

TRegionSegmentWalker::TRegionSegmentWalker(const TContourNode* node, bool keepRoot) : fNext(nullptr) {
    if (!node || node->kind == TContourNode::kOpenHole || node->kind == TContourNode::kClosedHole) return;
    if (!keepRoot && (node->flags & TContourNode::kRoot)) {
        // With no walker made, the first call of Next goes straight to this child.
        fNext = node->firstChild;
        return;
    }
    fWalker = NewWalker(node);
    fNext = node->firstChild;
}

TRegionSegmentWalker::~TRegionSegmentWalker() { delete fWalker; }

bool TRegionSegmentWalker::Next(TPointRef& first, TPointRef& second, TSegmentCursor& cursor) {
    for (;;) {
        if (fWalker && fWalker->Next(first, second, cursor)) return true;
        if (!fNext) return false;
        // Counts the children visited, so a sibling list that loops back ends in the exception.
        // Only direct children are followed; regions nested inside a hole are not entered.
        if (++fSteps > CWBound(fNext->head)) ADT_THROW_ACCESS();
        delete fWalker;
        // NewWalker may throw; without this reset the destructor would delete the old walker a
        // second time.
        fWalker = nullptr;
        fWalker = NewWalker(fNext);
        fNext = fNext->nextSibling;
    }
}

long double Perimeter(const TContourNode* node) {
    // A null contour gives 0.
    long double sum = 0;
    TContourSegmentWalker walk(node);
    TPointRef a, b;
    TSegmentCursor c;
    while (walk.Next(a, b, c)) sum += Distance(a, b);
    return sum;
}

}  // namespace GeoMapper

namespace GeoMapper {

bool StartEqualsFirstVertex(const TCutChain& c) {
    // Vertex 0 exists only with an explicit start and vertex 1 only with a filled array, so both
    // are checked before the exact comparison.
    if (!c.HasStart() || c.ArrayCount() == 0) return false;
    return ADT::TRatPoint::CompareXY(AsRatPoint(c.Vertex(0)), AsRatPoint(c.Vertex(1))) == 0;
}

// The sides are compared independently: levels (2, 5) joined with (3, 1) become (3, 5). The source
// chain is not changed.
void JoinLevels(TCutChain& into, const TCutChain& from) {
    for (int32_t s = 0; s < 2; ++s)
        if (from.side[s].level > into.side[s].level) into.side[s].level = from.side[s].level;
}

namespace {



// Walking c on side s along the input chain's own order (s = 1 runs up
// the array), or against it.
bool CWAlong(const TCutChain& c, int32_t s, const TCutChain& d, int32_t t) {
    if (!c.vertices || !d.vertices) return false;
    if (c.vertices == d.vertices && s == t) {
        // Up the array: d begins where c ends (on the shared vertex, or
        // past explicit ends on the same input segment); down: mirrored.
        if (s == 1) return d.first == c.last || (d.first == c.last + 1 && c.HasEnd() && d.HasStart());
        // Going down, c on 4 to 7 is followed by d on 0 to 4, which share vertex 4. It is also
        // followed by d on 0 to 3 when c has an explicit start and d an explicit end, both on the
        // edge from 3 to 4.
        return c.first == d.last || (c.first == d.last + 1 && c.HasStart() && d.HasEnd());
    }
    // The contour leaves input chain X at its last point when X is
    // ascending, at its first when descending, and enters the next one Y
    // likewise.
    const Input::TInputChain* x = c.vertices;
    const Input::TInputChain* y = d.vertices;
    if (x->next != y) return false;
    // An explicit end means the chain was cut short of the input's last point, so it does not
    // leave there. For an ascending input of 5 points c must be walked on side 1 with last = 4.
    const bool leaves = x->IsAscending() ? (s == 1 && !c.HasEnd() && c.last == x->count - 1)
                                         : (s == 0 && !c.HasStart() && c.first == 0);
    const bool enters = y->IsAscending() ? (t == 1 && !d.HasStart() && d.first == 0)
                                         : (t == 0 && !d.HasEnd() && d.last == y->count - 1);
    return leaves && enters;
}

}  // namespace

bool Continues(const TCutChain& c, int32_t s, const TCutChain& d, int32_t t) {
    // The second test walks the same junction backwards, from d into c with both sides swapped, so
    // a pair running against the input contour's order is found too.
    return CWAlong(c, s, d, t) || CWAlong(d, 1 - t, c, 1 - s);
}

bool StartContinues(const TCutChain& c) {
    const TCutChain* p = c.side[1].previous;
    // A chain that is its own neighbour does not count as continued.
    return p && p != &c && Continues(*p, c.side[1].PreviousSide(), c, 1);
}

bool EndContinues(const TCutChain& c) {
    const TCutChain* n = c.side[1].next;
    return n && n != &c && Continues(c, 1, *n, c.side[1].NextSide());
}

void TIntChainSegmentIterator::SetUp(const TIntCutChain* c, bool direction) {
    chain = c;
    d = direction ? 1 : 0;
    current = 0;
    final = -1;
    // An unfinished chain is treated like a null one and gives no segments.
    if (!c || !c->IsFinished()) {
        chain = nullptr;
        return;
    }
    // Segment a joins vertices a and a + 1, so the last one is one below the last vertex index. If
    // there is none, current already lies past final in both directions.
    lo = c->FirstValidIndex();
    hi = c->LastVertexIndex() - 1;
    current = d ? lo : hi;
    final = d ? hi : lo;
}

void TIntChainSegmentIterator::TagOf(const TIntCutChain& c, int32_t a, bool d, int32_t& tag, bool& reversed) {
    const int32_t firstValid = c.FirstValidIndex(), lastSegment = c.LastVertexIndex() - 1;
    // The order of the tests decides: when limit and current name the same segment, limit wins and
    // the tag is sweepValue2.
    if (a == c.limit) {
        tag = c.sweepValue2;
        reversed = d;
    } else if (a == c.current) {
        tag = c.sweepValue1;
        reversed = !d;
    } else if (a < c.current || a > c.limit) {
        tag = 1;
        // An end segment takes an input tag only if the neighbouring chain continues the outline
        // there. A chain of one segment must pass this test at its start and the next one at its
        // end.
        reversed = true;
    } else if (!c.vertices || !c.vertices->tags || a < firstValid || a > lastSegment ||
               (a == firstValid && !StartContinues(c))) {
        tag = 0;
        reversed = true;
    } else if (a == lastSegment && !EndContinues(c)) {
        tag = 0;
        reversed = true;
    } else if (a == firstValid && StartEqualsFirstVertex(c)) {
        // The explicit start coincides with the first array vertex, so this segment has no length
        // and gets a fixed tag instead of the edge's.
        tag = 1;
        reversed = true;
    } else {
        // Array vertex 1 is input vertex c.first, so with first = 10 segment 3 is edge 12, between
        // input vertices 12 and 13. For an explicit start, segment 0 maps to edge 9, the one
        // leading to vertex 10.
        const int32_t edge = c.first + a - 1;
        tag = edge >= 0 && edge + 1 < c.vertices->count ? c.vertices->Tag(edge) : 0;
        // The two flag bits cancel: flip is set when exactly one of them is. Without flip,
        // reversed equals d; with it, the opposite.
        const bool flip = ((c.vertices->flags & 1) != 0) != ((c.vertices->flags & 2) != 0);
        reversed = d != flip;
    }
}

bool TIntChainSegmentIterator::Next(TPointRef& first, TPointRef& second, int32_t* tag, bool* reversed) {
    if (!chain || (d ? current > final : current < final)) return false;
    const int32_t a = current;
    first = chain->Vertex(d ? a : a + 1);
    second = chain->Vertex(d ? a + 1 : a);
    // The neighbour checks behind a tag run only when the caller asks for one of the two values;
    // either pointer may be null.
    if (tag || reversed) {
        int32_t t;
        bool r;
        TagOf(*chain, a, d != 0, t, r);
        if (tag) *tag = t;
        if (reversed) *reversed = r;
    }
    current += d ? 1 : -1;
    return true;
}

TIntContourSegmentWalker::TIntContourSegmentWalker(const TContourNode* node) : fChains(node) {}

bool TIntContourSegmentWalker::Next(TPointRef& first, TPointRef& second, int32_t* tag, bool* reversed) {
    for (;;) {
        // The flag is true only until the first chain is set up; from then on fSegments itself
        // tells when a chain is used up. Unfinished chains add no segments here, whereas the exact
        // contour walker does walk them.
        if (!fExhausted && fSegments.Next(first, second, tag, reversed)) return true;
        TCutChain* c;
        int32_t side;
        if (!fChains.Next(c, side)) return false;
        fSegments.SetUp(static_cast<const TIntCutChain*>(c), side == 1);
        fExhausted = false;
    }
}

}  // namespace GeoMapper
