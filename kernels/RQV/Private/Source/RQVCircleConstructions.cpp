/*
 * Computes the points and circles at which the fronts of neighbouring sites meet, where a site is
 * a segment's line (side 0) or its end point (side 1). The public functions look at the kinds of
 * the sites and at the rays between them, then hand the work to the matching solver. For a
 * collapse, CollapseSites first finds the circle through three consecutive fronts, and the zone
 * bounds then either reject its centre or measure how far it lies outside. Elements are taken in
 * front order, and an element's corner is the one between it and its next. Failure is reported by
 * the return value.
 */
#include "RQVCircleConstructions.h"

#include <cmath>

#include "RQVCircleSolvers.h"

namespace RQV {

using ADT::TDoublePoint;
using ADT::TIntPoint;

namespace {

// The point of a side 1 front is the end of its segment, not the start. The segment must not be
// null, so callers test that first.
TIntPoint PointOf(const TFrontElement& e) {
    return TIntPoint{static_cast<int32_t>(e.segment->EndX()), static_cast<int32_t>(e.segment->EndY())};
}

// A point of the segment's offset line at x: its origin moved x along the
// left normal.
TDoublePoint OffsetOrigin(const RQV::TIntSegment& s, double x) {
    // The left normal is (-dy, dx) / length, so the length must not be zero. A segment from (0, 0)
    // along (10, 0) with x = 2 gives (0, 2).
    return TDoublePoint{s.x - x * s.dy / s.length, s.y + x * s.dx / s.length};
}

// Where the offset line of s at x meets the line through q with direction
// e (k2 its right-hand side); false when parallel (|cross| < 0.5).
bool OffsetMeetsLine(const RQV::TIntSegment& s, double x, long double a2, long double b2, long double k2,
                     TDoublePoint& out) {
    // Both lines are written as a * X + b * Y = k and solved by Cramer's rule. An offset of 2
    // above the x axis with length 10 gives 0, 10, 20; a vertical ray at X = 5 gives -1, 0, -5.
    // The determinant is 10 and the result (5, 2).
    long double a1 = -s.dy, b1 = s.dx;
    long double k1 = (long double)s.length * x - (long double)s.dy * s.x + (long double)s.dx * s.y;
    long double det = a1 * b2 - a2 * b1;
    // With whole-number directions the determinant is a whole number too, so anything below one
    // half can only be zero. The output is left untouched then.
    if (std::fabs(det) < 0.5L) return false;
    out = TDoublePoint{static_cast<double>((k1 * b2 - k2 * b1) / det), static_cast<double>((a1 * k2 - a2 * k1) / det)};
    return true;
}

}  // namespace

// Finds where the fronts of p and its next meet once both have moved out by x. Radius and point
// are set before any test, so after a failure they hold x and (0, 0) and only the return value
// tells.
bool FrontCorner(const TFrontElement* p, double x, double& radius, TDoublePoint& point) {
    radius = x;
    point = TDoublePoint{0, 0};
    // Written as a negation so that a NaN is refused together with negative distances.
    if (!p || !p->next || !p->segment || !p->next->segment || !(x >= 0)) return false;
    const TFrontElement& n = *p->next;
    const RQV::TIntSegment& sp = *p->segment;
    const RQV::TIntSegment& sn = *n.segment;
    if (p->corner && p->corner->ray) {
        const RQV::TIntSegment& ray = *p->corner->ray;
        // A ray corner is the ray cut with one offset line, taken from p if p is a line and from
        // the next element otherwise. Only an end point followed by its own segment falls through
        // to the circle around that point.
        if (p->side == 0 || n.segment != p->segment) {
            const RQV::TIntSegment& line = p->side == 0 ? sp : sn;
            long double k2 = -(long double)ray.dy * ray.x + (long double)ray.dx * ray.y;
            return OffsetMeetsLine(line, x, -ray.dy, ray.dx, k2, point);
        }
        TIntPoint c = PointOf(*p);
        TDoublePoint first, second;
        if (!LineCircle(TDoublePoint{double(ray.x), double(ray.y)}, TDoublePoint{double(ray.dx), double(ray.dy)},
                        TDoublePoint{double(c.x), double(c.y)}, x, false, first, second))
            return false;
        point = second;
        return true;
    }
    if (p->side == 0 && n.side == 0) {
        // Offset lines on the left of two segments close in on each other only when the path turns
        // left; at a straight or right turn they have no corner here.
        if (ADT::Turn(sp, sn) <= 0) return false;  // only a strict left turn
        long double k2 = (long double)sn.length * x - (long double)sn.dy * sn.x + (long double)sn.dx * sn.y;
        return OffsetMeetsLine(sp, x, -sn.dy, sn.dx, k2, point);
    }
    TDoublePoint first, second;
    if (p->side == 0) {
        TIntPoint c = PointOf(n);
        if (!LineCircle(OffsetOrigin(sp, x), TDoublePoint{double(sp.dx), double(sp.dy)},
                        TDoublePoint{double(c.x), double(c.y)}, x, false, first, second))
            return false;
        // The line comes before the point, so the first of the two intersections is taken; the
        // mirrored case below, point before line, takes the second. Swapping them would put the
        // corner on the wrong side of the circle.
        point = first;
        return true;
    }
    if (n.side == 0) {
        TIntPoint c = PointOf(*p);
        if (!LineCircle(OffsetOrigin(sn, x), TDoublePoint{double(sn.dx), double(sn.dy)},
                        TDoublePoint{double(c.x), double(c.y)}, x, false, first, second))
            return false;
        point = second;
        return true;
    }
    TIntPoint a = PointOf(*p), b = PointOf(n);
    // Widened before subtracting, because the difference of two 32-bit coordinates can overflow 32
    // bits.
    long double vx = (long double)b.x - a.x, vy = (long double)b.y - a.y;
    long double d2 = vx * vx + vy * vy;
    // Circles of radius x around both points meet only if x is at least half their distance;
    // coinciding points have no single corner.
    if (d2 == 0 || (long double)x < std::sqrt(d2) / 2) return false;
    // The corner lies on the perpendicular bisector, left of the way from a to b. For (0, 0), (6,
    // 0) and x = 5, t is sqrt(900 - 324) / 36 = 2/3, which gives (3, 4). The fmax keeps rounding
    // from making the root's argument negative when x is just half the distance.
    long double t = std::sqrt(std::fmax(0.0L, (long double)x * x * d2 - d2 * d2 / 4)) / d2;
    point = TDoublePoint{static_cast<double>((a.x + b.x) / 2.0L - t * vy), static_cast<double>((a.y + b.y) / 2.0L + t * vx)};
    return true;
}

// Picks the solver for the two fronts a and b at height h. The values s and u are only passed
// through.
bool SweepBreakpoint(const TFrontElement& a, const TFrontElement& b, const RQV::TIntSegment* ray, double h, double s,
                     double u, double& radius, TDoublePoint& centre) {
    if (!a.segment || !b.segment) return false;
    if (ray) {
        // A ray between the fronts replaces one of them: what remains is a's point when b is the
        // same segment, otherwise one line, a's if it has one.
        if (a.side == 1 && a.segment == b.segment) return PointRayHeight(PointOf(a), *ray, h, s, u, radius, centre);
        return LineRayHeight(a.side == 0 ? *a.segment : *b.segment, *ray, h, s, u, radius, centre);
    }
    // Two fronts on the same point give just one condition, too few to fix a circle.
    if (SameSitePoint(&a, &b)) return false;
    if (a.side == 1 && b.side == 1) return HeightTwoPoints(h, PointOf(a), PointOf(b), s, u, radius, centre);
    // The order of the arguments mirrors the order of the fronts, point before line here and line
    // before point in the next call, so the two solvers are not interchangeable.
    if (a.side == 1) return LineHeightPoint(*b.segment, h, PointOf(a), s, u, radius, centre);
    if (b.side == 1) return HeightLinePoint(h, *a.segment, PointOf(b), s, u, radius, centre);
    return TwoLinesHeight(*a.segment, *b.segment, h, s, u, radius, centre);
}

namespace {

// Two sites joined by a ray (the pair) and a third site: the pair is a
// point or a line, the third either.
bool PairRaySite(const TFrontElement* pairPoint, const RQV::TIntSegment* pairLine, const RQV::TIntSegment& ray,
                 const TFrontElement& third, double s, double u, double& radius, TDoublePoint& centre) {
    // Exactly one of pairPoint and pairLine is set by the callers; pairLine is read without a test
    // when pairPoint is null.
    if (pairPoint) {
        if (third.side == 1) return PointRayPoint(PointOf(*pairPoint), ray, PointOf(third), s, u, radius, centre);
        return PointRayLine(PointOf(*pairPoint), ray, *third.segment, s, u, radius, centre);
    }
    if (third.side == 0) return TwoLinesOneRay(*pairLine, ray, *third.segment, s, u, radius, centre);
    return LineRayPoint(*pairLine, ray, PointOf(third), s, u, radius, centre);
}

// The one site that stands for the pair first, second joined by a ray:
// the point of first when it is an end-point front of second's segment,
// else the line of first when it is a segment front, else second's line.
bool PairSite(const TFrontElement& first, const TFrontElement& second, const RQV::TIntSegment& ray,
              const TFrontElement& third, double s, double u, double& radius, TDoublePoint& centre) {
    if (first.side == 1 && first.segment == second.segment)
        return PairRaySite(&first, nullptr, ray, third, s, u, radius, centre);
    const RQV::TIntSegment* line = first.side == 0 ? first.segment : second.segment;
    return PairRaySite(nullptr, line, ray, third, s, u, radius, centre);
}

bool SiteTwoRays(const TFrontElement& site, const RQV::TIntSegment& r1, const RQV::TIntSegment& r2, double s,
                 double u, double& radius, TDoublePoint& centre) {
    if (site.side == 0) return OneLineTwoRays(*site.segment, r1, r2, s, u, radius, centre);
    return PointTwoRays(PointOf(site), r1, r2, s, u, radius, centre);
}

}  // namespace

// Three conditions fix the circle. Each ray stands in for one site, so one ray leaves a pair
// treated as one site plus the third, and two rays leave a single site. Without rays the three
// sites are used directly.
bool ThreeSiteCircle(const TFrontElement& a, const TFrontElement& b, const TFrontElement& c,
                     const RQV::TIntSegment* rayAB, const RQV::TIntSegment* rayBC, const RQV::TIntSegment* rayCA,
                     double s, double u, double& radius, TDoublePoint& centre) {
    if (!a.segment || !b.segment || !c.segment) return false;
    if (rayAB) {
        if (rayBC) return SiteTwoRays(b, *rayAB, *rayBC, s, u, radius, centre);
        if (rayCA) return SiteTwoRays(b, *rayCA, *rayAB, s, u, radius, centre);
        // The third site must differ from both members of the pair; a and b themselves may share a
        // point, since the ray separates them.
        if (SameSitePoint(&b, &c) || SameSitePoint(&c, &a)) return false;
        // The pair a, b: a's line, a's point on b's own segment, else b's line.
        if (a.side == 1 && a.segment == b.segment) return PairRaySite(&a, nullptr, *rayAB, c, s, u, radius, centre);
        return PairRaySite(nullptr, a.side == 0 ? a.segment : b.segment, *rayAB, c, s, u, radius, centre);
    }
    if (SameSitePoint(&a, &b)) return false;
    if (rayBC && rayCA) return SiteTwoRays(b, *rayBC, *rayCA, s, u, radius, centre);
    if (rayBC) {
        if (SameSitePoint(&c, &a)) return false;
        return PairSite(b, c, *rayBC, a, s, u, radius, centre);
    }
    if (rayCA) return PairSite(c, a, *rayCA, b, s, u, radius, centre);
    if (SameSitePoint(&b, &c) || SameSitePoint(&c, &a)) return false;
    const TFrontElement* sites[3] = {&a, &b, &c};
    // Looks for the first line and rotates the three sites so that it comes first. Rotation keeps
    // the cyclic order, which a swap would reverse.
    int32_t first = 0;
    while (first < 3 && sites[first]->side != 0) ++first;
    if (first == 3) return ThreePoints(PointOf(a), PointOf(b), PointOf(c), s, u, radius, centre);
    const TFrontElement& x = *sites[first];
    const TFrontElement& y = *sites[(first + 1) % 3];
    const TFrontElement& z = *sites[(first + 2) % 3];
    if (y.side == 0 && z.side == 0) return ThreeLines(*x.segment, *y.segment, *z.segment, s, u, radius, centre);
    // Two lines in the order in which they follow the point.
    if (y.side == 1 && z.side == 0) return TwoLinesPoint(*z.segment, *x.segment, PointOf(y), s, u, radius, centre);
    // With a and b as lines and c as a point, no rotation is needed. If only b is the point, the
    // call above passes c, a and then b, since c and a follow it around the cycle.
    if (y.side == 0 && z.side == 1) return TwoLinesPoint(*x.segment, *y.segment, PointOf(z), s, u, radius, centre);
    return LineTwoPoints(*x.segment, PointOf(y), PointOf(z), s, u, radius, centre);
}

bool TopCircle(const TIntPoint& top, const TFrontElement& site, double s, double u, double& radius,
               TDoublePoint& centre) {
    if (!site.segment) return false;
    if (site.side == 0) return LineTopPoint(*site.segment, top, s, u, radius, centre);
    return TopPointPoint(top, PointOf(site), s, u, radius, centre);
}

namespace {

// A corner has three states: absent, on a ray, or fixed at its position. RayOf gives null for the
// first and the last, so IsFixed is needed to tell those apart.
const RQV::TIntSegment* RayOf(const TFrontCorner* k) { return k ? k->ray : nullptr; }
bool IsFixed(const TFrontCorner* k) { return k && !k->ray; }

// The turn test of an end-point b between segment fronts a and c that do
// not turn left: the joint must lie where both lines can meet it.
bool EndPointBetweenLines(const TFrontElement& a, const TFrontElement& b, const TFrontElement& c) {
    // Anything other than an end point between two lines passes, as does a left turn. Missing
    // segments pass as well, so callers check HasSites first.
    if (b.side != 1 || a.side != 0 || c.side != 0 || !a.segment || !c.segment) return true;
    const RQV::TIntSegment& sa = *a.segment;
    const RQV::TIntSegment& sc = *c.segment;
    if (ADT::Turn(sa, sc) > 0) return true;
    // Differences span 33 bits and their products 66: wide integers.
    __int128 ex = (__int128)sa.EndX() - sc.x, ey = (__int128)sa.EndY() - sc.y;
    // Measures the step from c's start to a's end along and across c, then the opposite step
    // against a. One of the two lines has to accept the joint; where a ends exactly at c's start
    // all four values are zero and the test passes.
    __int128 dotC = sc.dx * ex + sc.dy * ey, crossC = sc.dx * ey - sc.dy * ex;
    __int128 dotA = -(sa.dx * ex + sa.dy * ey), crossA = -(sa.dx * ey - sa.dy * ex);
    return (dotC >= 0 && crossC >= 0) || (dotA <= 0 && crossA >= 0);
}

// The signed distance by which p lies beyond a bound at Q for a site:
// ahead (sign +1) or behind (-1) along a line site's direction; right (+1)
// or left (-1) of Q seen from a point site E.
double BeyondSite(const TFrontElement& site, const TDoublePoint& q, int32_t sign, const TDoublePoint& p) {
    const RQV::TIntSegment& s = *site.segment;
    // For a line the offset from Q is projected on the direction. With direction (10, 0), Q = (4,
    // 0) and p = (7, 3), sign +1 gives 3 and sign -1 gives -3.
    if (site.side == 0) {
        if (!(s.length > 0)) return 0;
        return sign * (s.dx * (p.x - q.x) + s.dy * (p.y - q.y)) / s.length;
    }
    // For a point the distance is measured across the line from E through Q. With E = (0, 0), Q =
    // (0, 5) and p = (2, 6), p lies 2 to the right, so sign +1 gives 2. If Q falls on E there is
    // no direction, and 0 means no excess.
    double vx = q.x - double(s.EndX()), vy = q.y - double(s.EndY());
    double len = std::hypot(vx, vy);
    if (!(len > 0)) return 0;
    return -sign * (vx * (p.y - q.y) - vy * (p.x - q.x)) / len;
}

// Left (sign +1) or right (-1) of a ray.
double BeyondRay(const RQV::TIntSegment& r, int32_t sign, const TDoublePoint& p) {
    // A ray without length sets no bound. Otherwise the cross product over the length is the
    // distance from the ray's line: for a ray up the y axis and p at x = -3, sign +1 gives 3.
    if (!(r.length > 0)) return 0;
    return sign * (r.dx * (p.y - r.y) - r.dy * (p.x - r.x)) / r.length;
}

// Every bound of the zone beyond step 1, measured; fn sees each in turn
// and stops the walk by returning false.
template <typename F>
void ZoneBounds(const TFrontElement& a, const TFrontElement& b, const TFrontElement& c, const TFrontCorner* k0,
                const TFrontCorner* k1, const TFrontCorner* k2, const TFrontCorner* k3, const TDoublePoint& p,
                F&& fn) {
    // Ahead for a line is the sign +1, right of a point +1 too; behind and
    // left -1: the Part's pairs "behind (left)" and "ahead (right)".
    if (IsFixed(k1)) {
        const TDoublePoint& q1 = k1->position;
        // A fixed k1 bounds the zone on both its sites: p may not lie behind it on b nor ahead of
        // it on a. The outer corner k0 is looked at only when k1 is fixed.
        if (!fn(BeyondSite(b, q1, -1, p)) || !fn(BeyondSite(a, q1, +1, p))) return;
        if (k0 && k0->ray) {
            if (!fn(BeyondRay(*k0->ray, +1, p))) return;
        } else if (k0) {
            if (!fn(BeyondSite(a, k0->position, -1, p))) return;
        }
    }
    // The same on the other side for b and c, independent of k1, with k3 as the outer corner. The
    // results of the last calls are not needed, since the walk ends there.
    if (!IsFixed(k2)) return;
    const TDoublePoint& q2 = k2->position;
    if (!fn(BeyondSite(b, q2, +1, p)) || !fn(BeyondSite(c, q2, -1, p))) return;
    if (k3 && k3->ray) {
        fn(BeyondRay(*k3->ray, -1, p));
    } else if (k3) {
        fn(BeyondSite(c, k3->position, +1, p));
    }
}

bool HasSites(const TFrontElement& a, const TFrontElement& b, const TFrontElement& c) {
    return a.segment && b.segment && c.segment;
}

}  // namespace

// Tells whether p lies inside the zone, with x as the allowed overshoot at each bound. With
// neither k1 nor k2 fixed there is no bound to break.
bool ZoneTest(const TFrontElement& a, const TFrontElement& b, const TFrontElement& c, const TFrontCorner* k0,
              const TFrontCorner* k1, const TFrontCorner* k2, const TFrontCorner* k3, double x,
              const TDoublePoint& p) {
    if (!HasSites(a, b, c) || !EndPointBetweenLines(a, b, c)) return false;
    bool inside = true;
    // The lambda both stores and returns the verdict, so the walk stops at the first bound that is
    // exceeded by more than x.
    ZoneBounds(a, b, c, k0, k1, k2, k3, p, [&](double beyond) { return inside = !(beyond > x); });
    return inside;
}

// Visits all bounds instead of stopping early and returns true even for a point outside; false
// means only that the sites don't qualify.
bool ZoneExcess(const TFrontElement& a, const TFrontElement& b, const TFrontElement& c, const TFrontCorner* k0,
                const TFrontCorner* k1, const TFrontCorner* k2, const TFrontCorner* k3, double x,
                const TDoublePoint& p, double& excess) {
    excess = 0;
    if (!HasSites(a, b, c) || !EndPointBetweenLines(a, b, c)) return false;
    ZoneBounds(a, b, c, k0, k1, k2, k3, p, [&](double beyond) {
        // Keeps the largest overshoot above x. With x = 0.5, overshoots of 0.3, 2 and 1 give 2,
        // while 0.3 alone leaves 0.
        if (beyond > x && beyond > excess) excess = beyond;
        return true;
    });
    return true;
}

namespace {

bool CollapseSites(const TFrontElement& a, const TFrontElement& b, const TFrontElement& c, const TFrontCorner* k0,
                   const TFrontCorner* k1, const TFrontCorner* k2, const TFrontCorner* k3, double s, double u,
                   double& radius, TDoublePoint& centre) {
    radius = -1.0;
    centre = TDoublePoint{0, 0};
    // The outer corners are the same object only when the front has closed to three elements, so
    // that c is followed by a. Only then does a ray there lie between c and a.
    const RQV::TIntSegment* rayCA = k3 && k3 == k0 ? k3->ray : nullptr;
    double r;
    TDoublePoint q;
    // The solver writes to locals, so a failure can't leave half a result in the outputs; they
    // keep -1 and (0, 0).
    if (!ThreeSiteCircle(a, b, c, RayOf(k1), RayOf(k2), rayCA, s, u, r, q)) return false;
    radius = r;
    centre = q;
    return true;
}

}  // namespace

// Here s serves twice: it goes to the solver and is also the overshoot allowed by the zone test.
bool CollapseCircle(const TFrontElement& a, const TFrontElement& b, const TFrontElement& c, const TFrontCorner* k0,
                    const TFrontCorner* k1, const TFrontCorner* k2, const TFrontCorner* k3, double s, double u,
                    double& radius, TDoublePoint& centre) {
    if (!CollapseSites(a, b, c, k0, k1, k2, k3, s, u, radius, centre)) return false;
    if (ZoneTest(a, b, c, k0, k1, k2, k3, s, centre)) return true;
    // Takes back the circle already stored, so a rejected collapse looks the same to the caller as
    // one that has no circle.
    radius = -1.0;
    centre = TDoublePoint{0, 0};
    return false;
}

// Unlike CollapseCircle it also accepts a centre outside the zone and reports by how much in
// excess, leaving the decision to the caller.
bool CollapseCircleExcess(const TFrontElement& a, const TFrontElement& b, const TFrontElement& c,
                          const TFrontCorner* k0, const TFrontCorner* k1, const TFrontCorner* k2,
                          const TFrontCorner* k3, double s, double u, double& radius, TDoublePoint& centre,
                          double& excess) {
    excess = 0;
    if (!CollapseSites(a, b, c, k0, k1, k2, k3, s, u, radius, centre)) return false;
    if (ZoneExcess(a, b, c, k0, k1, k2, k3, s, centre, excess)) return true;
    radius = -1.0;
    centre = TDoublePoint{0, 0};
    return false;
}

bool ElementCollapse(const TFrontElement& e, const TEngineData& data, double& radius, TDoublePoint& centre) {
    radius = -1.0;
    centre = TDoublePoint{0, 0};
    // An element at either end of an open chain has no collapse; the outputs then already hold -1
    // and (0, 0).
    if (!e.previous || !e.next) return false;
    const TFrontElement& a = *e.previous;
    const TFrontElement& c = *e.next;
    // Since a corner belongs to the element before it, the one in front of a has to come from a's
    // own previous element, which may be absent. The other three are read from a, e and c.
    const TFrontCorner* k0 = a.previous ? a.previous->corner : nullptr;
    return CollapseCircle(a, e, c, k0, a.corner, e.corner, c.corner, data.tolerance, data.distance, radius, centre);
}

}  // namespace RQV
