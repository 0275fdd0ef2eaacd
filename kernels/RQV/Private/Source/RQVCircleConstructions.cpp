#include "RQVCircleConstructions.h"

#include <cmath>

#include "RQVCircleSolvers.h"

namespace RQV {

using ADT::TDoublePoint;
using ADT::TIntPoint;

namespace {

TIntPoint PointOf(const TFrontElement& e) {
    return TIntPoint{static_cast<int32_t>(e.segment->EndX()), static_cast<int32_t>(e.segment->EndY())};
}

// A point of the segment's offset line at x: its origin moved x along the
// left normal.
TDoublePoint OffsetOrigin(const RQV::TIntSegment& s, double x) {
    return TDoublePoint{s.x - x * s.dy / s.length, s.y + x * s.dx / s.length};
}

// Where the offset line of s at x meets the line through q with direction
// e (k2 its right-hand side); false when parallel (|cross| < 0.5).
bool OffsetMeetsLine(const RQV::TIntSegment& s, double x, long double a2, long double b2, long double k2,
                     TDoublePoint& out) {
    long double a1 = -s.dy, b1 = s.dx;
    long double k1 = (long double)s.length * x - (long double)s.dy * s.x + (long double)s.dx * s.y;
    long double det = a1 * b2 - a2 * b1;
    if (std::fabs(det) < 0.5L) return false;
    out = TDoublePoint{static_cast<double>((k1 * b2 - k2 * b1) / det), static_cast<double>((a1 * k2 - a2 * k1) / det)};
    return true;
}

}  // namespace

bool FrontCorner(const TFrontElement* p, double x, double& radius, TDoublePoint& point) {
    radius = x;
    point = TDoublePoint{0, 0};
    if (!p || !p->next || !p->segment || !p->next->segment || !(x >= 0)) return false;
    const TFrontElement& n = *p->next;
    const RQV::TIntSegment& sp = *p->segment;
    const RQV::TIntSegment& sn = *n.segment;
    if (p->corner && p->corner->ray) {
        const RQV::TIntSegment& ray = *p->corner->ray;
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
    long double vx = (long double)b.x - a.x, vy = (long double)b.y - a.y;
    long double d2 = vx * vx + vy * vy;
    if (d2 == 0 || (long double)x < std::sqrt(d2) / 2) return false;
    long double t = std::sqrt(std::fmax(0.0L, (long double)x * x * d2 - d2 * d2 / 4)) / d2;
    point = TDoublePoint{static_cast<double>((a.x + b.x) / 2.0L - t * vy), static_cast<double>((a.y + b.y) / 2.0L + t * vx)};
    return true;
}

bool SweepBreakpoint(const TFrontElement& a, const TFrontElement& b, const RQV::TIntSegment* ray, double h, double s,
                     double u, double& radius, TDoublePoint& centre) {
    if (!a.segment || !b.segment) return false;
    if (ray) {
        if (a.side == 1 && a.segment == b.segment) return PointRayHeight(PointOf(a), *ray, h, s, u, radius, centre);
        return LineRayHeight(a.side == 0 ? *a.segment : *b.segment, *ray, h, s, u, radius, centre);
    }
    if (SameSitePoint(&a, &b)) return false;
    if (a.side == 1 && b.side == 1) return HeightTwoPoints(h, PointOf(a), PointOf(b), s, u, radius, centre);
    if (a.side == 1) return LineHeightPoint(*b.segment, h, PointOf(a), s, u, radius, centre);
    if (b.side == 1) return HeightLinePoint(h, *a.segment, PointOf(b), s, u, radius, centre);
    return TwoLinesHeight(*a.segment, *b.segment, h, s, u, radius, centre);
}

bool TopCircle(const TIntPoint& top, const TFrontElement& site, double s, double u, double& radius,
               TDoublePoint& centre) {
    if (!site.segment) return false;
    if (site.side == 0) return LineTopPoint(*site.segment, top, s, u, radius, centre);
    return TopPointPoint(top, PointOf(site), s, u, radius, centre);
}

}  // namespace RQV
