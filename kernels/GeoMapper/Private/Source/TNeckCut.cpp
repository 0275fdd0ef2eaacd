/*
 * Finds places where a region is narrower than a given width, measured from a corner of its
 * boundary to the nearest boundary point facing it. FindNeckCut walks the corners and asks
 * NearestPointFromCorner for each candidate; when both ends lie on one contour, ArcTest weighs the
 * two stretches of boundary between them. Pairs that the caller failed to cut come back in as the
 * tried list, and further chords from their ends must also pass ChordInside. Distances are
 * compared as exact rationals, while doubles serve for the width thresholds and the arc lengths.
 * The region is only read.
 */
#include "TNeckCut.h"

#include <climits>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "TGraph.h"
#include "TPointMeasure.h"
#include "TRegionMeasure.h"

namespace GeoMapper {

namespace {

using ADT::TBigInt;
using ADT::TRatPoint;
using ADT::TRatSegment;
using ADT::TRational;

// The reference stores the address of p, so p must outlive it.
TPointRef NCRef(const TRatPoint& p) {
    TPointRef r;
    r.exact = &p;
    return r;
}

bool NCSame(const TPointRef& a, const TPointRef& b) { return CompareYX(a, b) == 0; }

// The ray from P along (dx, dy).
TRatSegment NCRay(const TRatPoint& p, const TBigInt& dx, const TBigInt& dy) {
    // The direction is scaled by W because the coordinates are homogeneous: X = 3, W = 2 and dx =
    // 4 give 11/2, which is 1.5 + 4.
    return TRatSegment(p, TRatPoint(p.X() + dx * p.W(), p.Y() + dy * p.W(), p.W()));
}

// Keeps a window near the edge of the 32-bit range from wrapping round to the other end.
int32_t NCClamp(int64_t v) { return int32_t(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v)); }

struct TNCWindow {
    int32_t xmin, xmax, ymin, ymax;
};

// Every segment of the chains bordering the region within the window, each
// chain walked the way its side runs: through the box tree (mode 0) or
// round the region's own contours, the root's included.
template <class F>
void NCEachSegment(const TRatContour* region, const TNCWindow& w, bool query, F f) {
    ADT::TIntBox box;
    box.xMin = w.xmin;
    box.xMax = w.xmax;
    box.yMin = w.ymin;
    box.yMax = w.ymax;
    // False once the callback asks to stop.
    auto chain = [&](TCutChain* c, int32_t s) {
        TChainSegmentWalker segments(static_cast<TRatCutChain*>(c), s != 0);
        segments.SetWindow(w.xmin, w.xmax, w.ymin, w.ymax);
        segments.Restart();
        TPointRef a, b;
        TSegmentCursor cursor;
        while (segments.Next(a, b, cursor))
            if (!f(a, b, cursor)) return false;
        return true;
    };
    if (query) {
        // The hits are taken first and the query closed before any segment
        // is looked at: the callback may query the tree itself (the chord
        // test does), and the tree has one query open at a time.
        std::vector<std::pair<TCutChain*, int32_t>> hits;
        {
            TGraph::TBoundaryWalker walker(region, box);
            TCutChain* c;
            int32_t s;
            while (walker.Next(c, s)) hits.emplace_back(c, s);
        }
        for (const auto& [c, s] : hits)
            if (!chain(c, s)) return;
    } else {
        TGraph::TBoundaryWalker walker(region, true);
        TCutChain* c;
        int32_t s;
        while (walker.Next(c, s))
            if (!chain(c, s)) return;
    }
}

// The direction does not matter: a tried segment bars the pair from either end.
bool NCJoins(const TRatSegment& s, const TPointRef& p, const TPointRef& q) {
    const TPointRef a = NCRef(s.A()), b = NCRef(s.B());
    return (NCSame(a, p) && NCSame(b, q)) || (NCSame(a, q) && NCSame(b, p));
}

bool NCIsCutEnd(const ADT::TDynArray<TRatSegment>& tried, const TPointRef& p) {
    for (int32_t i = 0; i < tried.Count(); ++i)
        if (NCSame(NCRef(tried[i].A()), p) || NCSame(NCRef(tried[i].B()), p)) return true;
    return false;
}

}  // namespace

double NeckWidth(double w) {
    // Written as a negated test so that NaN gives 0 as well, which the callers take as no width to
    // treat.
    if (!(w > 0)) return 0;
    // This is 2^31. The cap lets callers round the width up and add a margin in 64-bit integers
    // without overflow.
    const double diameter = 2147483648.0;
    return w > diameter ? diameter : w;
}

bool NearestPointFromCorner(const TRatContour* region, const TPointRef& p, const TBigInt& dinX, const TBigInt& dinY,
                            const TBigInt& doutX, const TBigInt& doutY, int64_t h, const TRational& limit,
                            int32_t mode, const ADT::TDynArray<TRatSegment>& tried, TSegmentCursor& hit,
                            uint8_t& isNew, TRatPoint& hitPoint, double& squared) {
    // The search is limited to a wedge at P, set by the perpendiculars to the incoming and the
    // outgoing direction; a point with a positive orientation to l1 or l2 is outside. l3 is the
    // other half of the line of l1. For din = (1, 0) and dout = (0, -1), l1 points along (0, -1),
    // l2 along (1, 0) and l3 along (0, 1).
    const TRatPoint P = AsRatPoint(p);
    const TRatSegment l1 = NCRay(P, dinY, TBigInt() - dinX);
    const TRatSegment l2 = NCRay(P, TBigInt() - doutY, doutX);
    const TRatSegment l3 = NCRay(P, TBigInt() - dinY, dinX);
    const int64_t px = RoundX(p), py = RoundY(p);
    const TNCWindow window{NCClamp(px - h), NCClamp(px + h), NCClamp(py - h), NCClamp(py + h)};
    // Settled once for the corner, since only such a corner needs the costly chord test.
    const bool pIsCutEnd = NCIsCutEnd(tried, p);

    // Starting at the limit rejects farther points from the outset; one exactly at the limit is
    // still taken, as nothing has been found yet.
    TRational best = limit;
    bool found = false;
    TRatPoint bestPoint, bestSecond;
    TSegmentCursor bestCursor;
    uint8_t bestNew = 0;

    // Whether a point at squared distance d2 replaces the best: nearer, or
    // as near at another point, or at the same point by the majority turn.
    auto better = [&](const TRational& d2, const TPointRef& at, const TPointRef& second) {
        const int32_t c = TRational::Compare(d2, best);
        if (c > 0) return false;
        if (c == 0 && found && NCSame(NCRef(bestPoint), at))
            return MajorityLeft(at, p, NCRef(bestSecond), second);
        return true;
    };
    auto allowed = [&](const TPointRef& at) {
        if (!pIsCutEnd) return true;
        for (int32_t i = 0; i < tried.Count(); ++i)
            if (NCJoins(tried[i], p, at)) return false;
        return ChordInside(region, P, AsRatPoint(at));
    };

    NCEachSegment(region, window, mode == 0, [&](const TPointRef& a, const TPointRef& b, const TSegmentCursor& cursor) {
        const TRatPoint A = AsRatPoint(a), B = AsRatPoint(b);
        const int32_t a1 = l1.Orientation(A), b1 = l1.Orientation(B);
        // With both ends beyond the same line the whole segment is outside the wedge. Ends beyond
        // different lines prove nothing, so those segments go on.
        if (a1 > 0 && b1 > 0) return true;
        const int32_t a2 = l2.Orientation(A), b2 = l2.Orientation(B);
        if (a2 > 0 && b2 > 0) return true;
        // Segments that meet at the corner itself would give a distance of zero.
        if (NCSame(a, p) || NCSame(b, p)) return true;
        if (a1 <= 0 && a2 <= 0) {
            const TRational d2 = SquaredDistance(p, a);
            // Only the first end is tried as a vertex; the second comes up as the first end of the
            // following segment. The distance test runs before allowed, so that the chord test is
            // spent on improvements only.
            if (better(d2, a, b) && allowed(a)) {
                best = d2;
                found = true;
                bestPoint = A;
                bestSecond = B;
                bestCursor = cursor;
                bestNew = 0;
            }
        }
        TRatSegment seg;
        if (cursor.SideOfPoint(p) >= 0 || !cursor.AsExactSegment(seg)) return true;
        // The foot of the perpendicular from P is the nearest point of the segment's line. When it
        // falls outside the wedge, t moves to where the segment crosses the wedge's edge, because
        // distance grows steadily away from the foot.
        TRational t = seg.Parameter(P);
        TRatPoint f = seg.PointAt(t);
        if (l1.Orientation(f) > 0) {
            TRational u;
            if (seg.IntersectRay(l3, u) == 1) {
                t = u;
            } else if (l2.Orientation(f) > 0 && seg.IntersectRay(l2, u) == 1) {
                t = u;
            } else {
                return true;
            }
        } else if (l2.Orientation(f) > 0) {
            TRational u;
            if (seg.IntersectRay(l2, u) != 1) return true;
            t = u;
            // Moving the point to l2 can carry it beyond l1, so that side is checked again.
            if (l1.Orientation(seg.PointAt(t)) > 0) return true;
        }
        // Only points strictly inside the segment count as new; its ends are handled as vertices.
        if (TRational::Compare(t, TRational()) <= 0 || TRational::Compare(t, TRational(TBigInt(1), TBigInt(1))) >= 0)
            return true;
        f = seg.PointAt(t);
        const TRational d2 = SquaredDistance(p, f);
        if (better(d2, NCRef(f), b) && allowed(NCRef(f))) {
            best = d2;
            found = true;
            bestPoint = f;
            bestSecond = B;
            bestCursor = cursor;
            bestNew = 1;
        }
        return true;
    });
    // The output arguments are written only on success.
    if (!found) return false;
    hit = bestCursor;
    isNew = bestNew;
    hitPoint = bestPoint;
    squared = best.ToDouble();
    return true;
}

bool FindNeckCut(const TRatContour* region, double width, int32_t mode, const ADT::TDynArray<TRatSegment>& tried,
                 TNeckCut& out) {
    // The first acceptable neck in walking order is returned, which need not be the narrowest.
    const double w = NeckWidth(width);
    if (!region || !IsRegion(*region) || w <= 0) return false;
    // For w = 10.5 the window reaches 12 units each way; the margin covers the rounding of the
    // corner to whole coordinates.
    const int64_t h = int64_t(std::floor(w)) + 2;
    // ceil(w^2) + 1, kept below 2^61: no two points of the frame are
    // farther apart.
    double c = std::ceil(w * w) + 1;
    const double cap = 2305843009213693951.0;  // 2^61 - 1
    if (c > cap) c = cap;
    const int64_t n = int64_t(c);
    const TRational limit(TBigInt(int32_t(n >> 30), int32_t(1) << 30) + TBigInt(int32_t(n & ((int64_t(1) << 30) - 1))),
                          TBigInt(1));
    // Tighter than the exact limit, so this test decides. For w = 10.5 the limit is 112 and this
    // bound 110.26: a nearest point at squared distance 111 is found, then refused.
    const double accept = w * w + 0.01;

    TRegionSegmentWalker walker(region, false);
    TPointRef pp, nn;
    TSegmentCursor s;
    while (walker.Next(pp, nn, s)) {
        TSegmentCursor r;
        TPointRef m, rp;
        if (!s.PreviousSegment(r, m, rp)) continue;
        ADT::TIntPoint im, ip, in;
        const TPointRef qm = IntegralRef(m, im), qp = IntegralRef(pp, ip), qn = IntegralRef(nn, in);
        // The turn is taken on the integral points, so a bend that vanishes there counts as
        // straight and is passed over.
        if (Turn(qm, qp, qp, qn) >= 0) continue;
        TBigInt dinX, dinY, doutX, doutY;
        if (!r.Direction(dinX, dinY) || !s.Direction(doutX, doutY)) continue;
        TSegmentCursor hit;
        uint8_t isNew = 0;
        TRatPoint point;
        double d2 = 0;
        if (!NearestPointFromCorner(region, pp, dinX, dinY, doutX, doutY, h, limit, mode, tried, hit, isNew, point,
                                    d2))
            continue;
        if (!(d2 <= accept)) continue;
        const TContourNode* here = s.chain->side[s.d].contour;
        const TContourNode* there = hit.chain->side[hit.d].contour;
        // A chord between two contours, such as a hole and the outline, does not divide one
        // contour into two arcs, so the arc test does not apply.
        if (here == there) {
            TPointRef b;
            if (isNew)
                b = NCRef(point);
            else if (!hit.FirstPoint(b))
                continue;
            if (!ArcTest(here, pp, b, d2, mode)) continue;
        }
        out.start = s;
        // The start is an existing corner of the boundary. The hit may be new, and only then is
        // hitPoint filled; otherwise the caller reads the place from hit.FirstPoint.
        out.startIsNew = 0;
        out.hit = hit;
        out.hitIsNew = isNew;
        if (isNew) out.hitPoint = point;
        return true;
    }
    return false;
}

bool ChordInside(const TRatContour* region, const TRatPoint& a, const TRatPoint& b) {
    // The chord counts as inside when no boundary segment crosses or overlaps it and exactly one
    // passage of the boundary at each end opens towards it. The count matters because a boundary
    // can pass through the same point more than once.
    if (!region || !IsRegion(*region)) return false;
    const TPointRef A = NCRef(a), B = NCRef(b);
    const TRatSegment chord(a, b);
    const int64_t ymin = int64_t(ToInt32Checked(TBigInt::Quotient(CompareY(A, B) <= 0 ? a.Y() : b.Y(),
                                                                  CompareY(A, B) <= 0 ? a.W() : b.W())));
    const int64_t ymax = int64_t(ToInt32Checked(TBigInt::Quotient(CompareY(A, B) <= 0 ? b.Y() : a.Y(),
                                                                  CompareY(A, B) <= 0 ? b.W() : a.W())));
    const int64_t xmin = int64_t(ToInt32Checked(TBigInt::Quotient(CompareX(A, B) <= 0 ? a.X() : b.X(),
                                                                  CompareX(A, B) <= 0 ? a.W() : b.W())));
    const int64_t xmax = int64_t(ToInt32Checked(TBigInt::Quotient(CompareX(A, B) <= 0 ? b.X() : a.X(),
                                                                  CompareX(A, B) <= 0 ? b.W() : a.W())));
    // The limits come from whole-number quotients, so two units are added on each side to make up
    // for the lost fractions.
    const TNCWindow window{NCClamp(xmin - 2), NCClamp(xmax + 2), NCClamp(ymin - 2), NCClamp(ymax + 2)};
    int32_t touchA = 0, touchB = 0;
    bool failed = false;
    // The chord leaves the corner at `at` into the region: the majority of
    // the turns around it are to the left, or the corner folds back on
    // itself and the chord does not run along it.
    auto corner = [&](const TPointRef& at, const TPointRef& q2, const TPointRef& other, const TSegmentCursor& cursor,
                      int32_t& touches) {
        TSegmentCursor before;
        TPointRef q0, q1;
        if (!cursor.PreviousSegment(before, q0, q1)) {
            failed = true;
            return;
        }
        if (MajorityLeft(at, q2, other, q0) || (NCSame(q0, q2) && !cursor.Contains(AsRatPoint(other)))) {
            if (++touches > 1) failed = true;
        }
    };
    NCEachSegment(region, window, true, [&](const TPointRef& q1, const TPointRef& q2, const TSegmentCursor& cursor) {
        if (NCSame(q1, B)) {
            corner(B, q2, A, cursor, touchB);
        } else if (NCSame(q1, A)) {
            // A chord end on a vertex is judged from the segment that starts there. The segment
            // that ends there is skipped below, or the same corner would be looked at twice.
            corner(A, q2, B, cursor, touchA);
        } else if (!NCSame(q2, A) && !NCSame(q2, B)) {
            TRatSegment seg;
            if (!cursor.AsExactSegment(seg)) return true;
            TRatPoint meet;
            const int32_t kind = TRatSegment::Intersect(seg, chord, meet);
            if (kind == 0) return true;
            // Anything but a single meeting point rules the chord out.
            if (kind != 1) {
                failed = true;
                return false;
            }
            const bool hasA = seg.Contains(a), hasB = seg.Contains(b);
            // A meeting point away from both ends of the chord is a real crossing.
            if (!hasA && !hasB) {
                failed = true;
                return false;
            }
            if (hasB && !hasA) {
                // The end lies within a boundary segment, as a new hit point does. It counts as a
                // touch only when the chord's other end is on the positive side of that segment.
                if (Turn(q1, q2, q2, A) > 0 && ++touchB > 1) failed = true;
            } else if (hasA) {
                if (Turn(q1, q2, q2, B) > 0 && ++touchA > 1) failed = true;
            }
        }
        return !failed;
    });
    // No touch at an end means that the chord does not leave into the region there.
    return !failed && touchA == 1 && touchB == 1;
}

// Measures the boundary from a forward to b, and the rest from b back to a, in one walk that notes
// how far along each point lies.
bool BoundaryArcs(const TContourNode* contour, const TPointRef& a, const TPointRef& b, double& ab, double& ba) {
    if (!contour) return false;
    if (NCSame(a, b)) {
        ab = double(Perimeter(contour));
        ba = 0;
        return true;
    }
    TContourSegmentWalker walker(contour);
    TPointRef q1, q2;
    TSegmentCursor cursor;
    long double run = 0, posA = 0, posB = 0;
    bool metA = false, metB = false;
    const TRatPoint ra = AsRatPoint(a), rb = AsRatPoint(b);
    const double ax = XOf(a).ToDouble(), ay = YOf(a).ToDouble(), bx = XOf(b).ToDouble(), by = YOf(b).ToDouble();
    // Whether a point may lie on the segment: within its box, widened by a
    // unit against the floating-point coordinates' rounding.
    auto near = [&](double x, double y, double x1, double y1, double x2, double y2) {
        return x >= std::min(x1, x2) - 1 && x <= std::max(x1, x2) + 1 && y >= std::min(y1, y2) - 1 &&
               y <= std::max(y1, y2) + 1;
    };
    while (walker.Next(q1, q2, cursor)) {
        const double x1 = XOf(q1).ToDouble(), y1 = YOf(q1).ToDouble(), x2 = XOf(q2).ToDouble(), y2 = YOf(q2).ToDouble();
        // The box test spares most segments the exact one. A vertex belongs to the segment that
        // starts there, and only the first meeting counts when the contour passes the point again.
        if (!metA && near(ax, ay, x1, y1, x2, y2) && !NCSame(q2, a) && cursor.Contains(ra)) {
            posA = run + FloatDistance(q1, a);
            metA = true;
        }
        if (!metB && near(bx, by, x1, y1, x2, y2) && !NCSame(q2, b) && cursor.Contains(rb)) {
            posB = run + FloatDistance(q1, b);
            metB = true;
        }
        run += FloatDistance(q1, q2);
    }
    if (!metA || !metB) return false;
    // When b comes before a in the walk, the way runs through the walk's start: on a contour of
    // length 100 with a at 70 and b at 10, ab is 40 and ba is 60.
    const long double forward = posB >= posA ? posB - posA : run - posA + posB;
    ab = double(forward);
    ba = double(run - forward);
    return true;
}

bool ArcTest(const TContourNode* contour, const TPointRef& a, const TPointRef& b, double chordSquared, int32_t mode) {
    if (mode == 1) return true;
    double a1 = 0, a2 = 0;
    if (!BoundaryArcs(contour, a, b, a1, a2)) return true;
    // An arc is short when it is under 20 chord lengths, as 400 is 20 squared. For a chord of 5,
    // arcs of 60 and 500 are refused, while 60 and 80, or 150 and 500, pass: a short arc is not
    // cut from a long one. Mode 1, and arcs that could not be measured, pass untested.
    const double bound = 400.0 * chordSquared;
    return (a1 * a1 < bound) == (a2 * a2 < bound);
}

}  // namespace GeoMapper
