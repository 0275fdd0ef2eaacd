/*
 * Measures a region by walking its contours segment by segment. Lengths, perimeter and area are
 * floating-point sums and carry rounding, while convexity and extremes compare the points
 * themselves. GetExtremes relies on IsConvex, which steps through NextSegment to see three
 * vertices in a row. Sums over a whole region go through RMEachContour, which takes in the holes;
 * the convexity test reads the outer contour alone.
 */
#include "TRegionMeasure.h"

#include <climits>

#include "TException.h"
#include "TIntSegment.h"
#include "TPointMeasure.h"

namespace GeoMapper {

namespace {

// A reference that names neither an integer nor an exact point gives (0, 0).
void RMPoint(const TPointRef& p, long double& x, long double& y) {
    if (p.integer) {
        x = p.integer->x;
        y = p.integer->y;
    } else if (p.exact) {
        // Small terms convert exactly as the ratio of big integers does:
        // each term rounded to a double, then the quotient.
        __int128 a, b, w;
        if (SmallInteger(p.exact->X(), a) && SmallInteger(p.exact->Y(), b) && SmallInteger(p.exact->W(), w)) {
            x = double(a) / double(w);
            y = double(b) / double(w);
            return;
        }
        x = ADT::TBigInt::RatioToDouble(p.exact->X(), p.exact->W());
        y = ADT::TBigInt::RatioToDouble(p.exact->Y(), p.exact->W());
    } else {
        x = y = 0;
    }
}

// A region node's contours: itself, then its holes.
template <class F>
void RMEachContour(const TRatContour* region, F f) {
    if (!region || !IsRegion(*region)) return;
    // Chain count plus 2 caps the walk, so a sibling list that loops throws instead of hanging.
    // With 10 chains the 13th contour throws; without a chain list the cap is 2.
    const int64_t bound = region->head && region->head->list ? int64_t(region->head->list->chainCount) + 2 : 2;
    int64_t contours = 0;
    // Only the region itself leads down to its first child. From there the walk follows siblings,
    // so the region's own siblings stay out of the sums.
    for (const TContourNode* node = region; node; node = node == region ? region->firstChild : node->nextSibling) {
        if (++contours > bound) ADT_THROW_ACCESS();
        f(node);
    }
}

}  // namespace

TPointRef IntegralRef(const TPointRef& p, ADT::TIntPoint& storage) {
    // Only a denominator of exactly 1 qualifies: (5, 7, 1) becomes the integer point (5, 7), while
    // (10, 14, 2) held in that form stays exact. The result points into storage, so storage has to
    // outlive it.
    if (!p.exact || !(p.exact->W() == ADT::TBigInt(1))) return p;
    const ADT::TBigInt lo(INT32_MIN), hi(INT32_MAX);
    const ADT::TBigInt& x = p.exact->X();
    const ADT::TBigInt& y = p.exact->Y();
    if (x < lo || hi < x || y < lo || hi < y) return p;
    storage = ADT::TIntPoint{ToInt32Checked(x), ToInt32Checked(y)};
    TPointRef r;
    r.integer = &storage;
    return r;
}

long double FloatDistance(const TPointRef& p, const TPointRef& q) {
    long double px, py, qx, qy;
    RMPoint(p, px, py);
    RMPoint(q, qx, qy);
    return ADT::VectorLength(double(qx - px), double(qy - py));
}

long double DistanceTo(const TPointRef& p, const ADT::TRatPoint& q) {
    TPointRef r;
    r.exact = &q;
    return Distance(p, r);
}

long double GetLength(const TRatCutChain& chain) {
    TChainSegmentWalker walker(&chain, true);
    TPointRef a, b;
    TSegmentCursor cursor;
    long double sum = 0;
    while (walker.Next(a, b, cursor)) sum += Distance(a, b);
    return sum;
}

long double GetPerimeter(const TRatContour* region) {
    long double sum = 0;
    RMEachContour(region, [&](const TContourNode* node) { sum += Perimeter(node); });
    return sum;
}

long double GetArea(const TRatContour* region) {
    long double twice = 0;
    RMEachContour(region, [&](const TContourNode* node) {
        TContourSegmentWalker walker(node);
        TPointRef s, e;
        TSegmentCursor cursor;
        while (walker.Next(s, e, cursor)) {
            long double xs, ys, xe, ye;
            RMPoint(s, xs, ys);
            RMPoint(e, xe, ye);
            // For the counterclockwise square (0,0), (2,0), (2,2), (0,2) the terms are 0, 4, 4 and
            // 0, so twice ends at 8 and the area is 4.
            twice += xs * ye - xe * ys;
        }
    });
    return twice / 2;
}

bool IsConvex(const TRatContour* region) {
    if (!region || !IsRegion(*region)) return false;
    TContourSegmentWalker walker(region);
    TPointRef s, p;
    TSegmentCursor cursor;
    while (walker.Next(s, p, cursor)) {
        TSegmentCursor next;
        TPointRef first, n;
        // Without a following segment there is no turn at p to test, so the vertex is passed over.
        if (!NextSegment(cursor, next, &first, &n)) continue;
        // Each reference gets a storage of its own, because all three may point into theirs when
        // Turn reads them together.
        ADT::TIntPoint is, ip, in;
        const TPointRef rs = IntegralRef(s, is), rp = IntegralRef(p, ip), rn = IntegralRef(n, in);
        if (Turn(rs, rp, rp, rn) < 0) return false;
    }
    return true;
}

bool NextSegment(const TSegmentCursor& cursor, TSegmentCursor& out, TPointRef* first, TPointRef* second) {
    if (!cursor.IsValid()) return false;
    TRatCutChain* chain = cursor.chain;
    // A segment goes by the lower index of its two vertices, so side 1 adds one to k and side 0
    // takes one off. An invalid result means this chain is used up.
    TSegmentCursor next(chain, cursor.d ? cursor.k + 1 : cursor.k - 1, cursor.d != 0);
    if (!next.IsValid()) {
        const TChainSide& s = chain->side[cursor.d ? 1 : 0];
        TRatCutChain* following = static_cast<TRatCutChain*>(s.next);
        if (!following) return false;
        const bool nd = s.NextSide() != 0;
        // Walked on side 1 the next chain begins with its first segment, on side 0 with its last:
        // when the last vertex index is 4, that is segment 3.
        next = TSegmentCursor(following, nd ? following->FirstValidIndex() : following->LastVertexIndex() - 1, nd);
    }
    if (next.chain == cursor.chain && next.k == cursor.k && next.d == cursor.d) return false;
    TPointRef a, b;
    if (!next.BothPoints(a, b)) return false;
    // Written only once both points are known, so a false answer leaves the outputs as they were.
    out = next;
    if (first) *first = a;
    if (second) *second = b;
    return true;
}

bool GetExtremes(const TRatContour* region, TExtremes& out) {
    if (!region || !IsRegion(*region) || region->firstChild || !IsConvex(region)) return false;
    TContourSegmentWalker walker(region);
    TPointRef v, second;
    TSegmentCursor c;
    if (!walker.Next(v, second, c)) return false;
    // The extremes gather in a local copy that starts with the first vertex in all eight places,
    // so every comparison below has a point to read.
    TExtremes e;
    for (int32_t i = 0; i < TExtremes::kCount; ++i) {
        e.point[i] = v;
        e.cursor[i] = c;
    }
    auto take = [&](int32_t i) {
        e.point[i] = v;
        e.cursor[i] = c;
    };
    while (walker.Next(v, second, c)) {
        // A higher vertex takes both top corners; at equal height only the corner it lies beyond
        // moves. For (4,5), (2,5), (1,5) in turn, top right stays at (4,5) and top left ends at
        // (1,5). The other three sides work alike.
        const int32_t top = CompareY(v, e.point[TExtremes::kTopRight]);
        if (top > 0) {
            take(TExtremes::kTopRight);
            take(TExtremes::kTopLeft);
        } else if (top == 0) {
            if (CompareX(v, e.point[TExtremes::kTopRight]) > 0) take(TExtremes::kTopRight);
            if (CompareX(v, e.point[TExtremes::kTopLeft]) < 0) take(TExtremes::kTopLeft);
        }
        const int32_t bottom = CompareY(v, e.point[TExtremes::kBottomLeft]);
        if (bottom < 0) {
            take(TExtremes::kBottomLeft);
            take(TExtremes::kBottomRight);
        } else if (bottom == 0) {
            if (CompareX(v, e.point[TExtremes::kBottomLeft]) < 0) take(TExtremes::kBottomLeft);
            if (CompareX(v, e.point[TExtremes::kBottomRight]) > 0) take(TExtremes::kBottomRight);
        }
        const int32_t left = CompareX(v, e.point[TExtremes::kLeftTop]);
        if (left < 0) {
            take(TExtremes::kLeftTop);
            take(TExtremes::kLeftBottom);
        } else if (left == 0) {
            if (CompareY(v, e.point[TExtremes::kLeftTop]) > 0) take(TExtremes::kLeftTop);
            if (CompareY(v, e.point[TExtremes::kLeftBottom]) < 0) take(TExtremes::kLeftBottom);
        }
        const int32_t right = CompareX(v, e.point[TExtremes::kRightBottom]);
        if (right > 0) {
            take(TExtremes::kRightBottom);
            take(TExtremes::kRightTop);
        } else if (right == 0) {
            if (CompareY(v, e.point[TExtremes::kRightBottom]) < 0) take(TExtremes::kRightBottom);
            if (CompareY(v, e.point[TExtremes::kRightTop]) > 0) take(TExtremes::kRightTop);
        }
    }
    out = e;
    return true;
}

}  // namespace GeoMapper
