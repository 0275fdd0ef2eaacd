/*
 * Constraints on a circle become linear rows in its centre (X, Y) and radius r, and a small solver
 * finds the circle that meets them. Three rows go to SolveRows; two rows and a point on the circle
 * go to SolveRowsThroughPoint, which solves a quadratic in r. The last three constructions skip
 * the rows and compute the centre directly from 128-bit integer products. The order of arguments
 * is part of the input: the sign of a determinant decides whether a circle is accepted, or which
 * of two is returned. No state is kept between calls.
 */
#include "RQVCircleSolvers.h"

#include <cmath>

namespace RQV {

using ADT::TDoublePoint;
using ADT::TIntPoint;
using Wide = __int128;
using Real = long double;

namespace {

// Compares without dividing, so den must be positive; callers with a possibly negative den flip
// both signs first. A negative u means no upper limit.
bool InBounds(Real num, Real den, double s, double u) { return -s * den <= num && (u < 0 || num <= u * den); }
bool InBounds(Real r, double s, double u) { return InBounds(r, 1, s, u); }

// The row states that the centre's signed distance to the left of the line equals r, in
// coordinates with p as origin. For a line along y = 0 with dx = 10 and length 10 it reads -10 Y +
// 10 r = 0, so Y = r. k is rounded only once, after the exact 128-bit sum.
TRow TangentRelative(const RQV::TIntSegment& line, const TIntPoint& p) {
    TRow row;
    row.a = line.dy;
    row.b = -int64_t(line.dx);
    row.c = line.length;
    Wide k = Wide(line.dy) * (int64_t(line.x) - p.x) - Wide(line.dx) * (int64_t(line.y) - p.y);
    row.k = static_cast<double>(k);
    return row;
}

// Not strictly right of the line.
bool NotRight(const RQV::TIntSegment& line, const TIntPoint& p) { return ADT::SideOfPoint(line, p) <= 0; }

TDoublePoint ToDouble(const TIntPoint& p) { return TDoublePoint{double(p.x), double(p.y)}; }

bool ThroughPoint(const TRow& r1, int32_t k1, const TRow& r2, int32_t k2, const TDoublePoint& p, double s, double u,
                  double& radius, TDoublePoint& centre) {
    const TRow rows[2] = {r1, r2};
    const int32_t kinds[2] = {k1, k2};
    return SolveRowsThroughPoint(rows, kinds, p, s, u, false, radius, centre);
}

// The same, with the rows taken relative to the point and the centre moved
// back by it.
bool ThroughGridPointRelative(const TRow& r1, const TRow& r2, const TIntPoint& p, double s, double u, double& radius,
                              TDoublePoint& centre) {
    // Working relative to p keeps k small, so large coordinates do not cancel in the quadratic.
    // The locals leave the caller's outputs untouched on failure.
    TDoublePoint c;
    double r;
    if (!ThroughPoint(r1, 1, r2, 1, TDoublePoint{0, 0}, s, u, r, c)) return false;
    radius = r;
    centre = TDoublePoint{c.x + p.x, c.y + p.y};
    return true;
}

}  // namespace

TRow TangentRow(const RQV::TIntSegment& line) { return TangentRelative(line, TIntPoint{0, 0}); }

TRow RayRow(const ADT::TIntSegment& ray) {
    TRow row;
    row.a = ray.dy;
    row.b = -int64_t(ray.dx);
    row.c = 0;
    row.k = static_cast<double>(Wide(ray.dy) * ray.x - Wide(ray.dx) * ray.y);
    return row;
}

// Y + r = h. This equals the tangent row of a line of length 1 running left at height h, which is
// why the solver takes it as kind 1.
TRow HeightRow(double h) {
    TRow row;
    row.b = 1;
    row.c = 1;
    row.k = h;
    return row;
}

// Written as -X = -p rather than X = p: the sign sets the orientation that the determinant tests
// rely on.
TRow VerticalRow(double p) {
    TRow row;
    row.a = -1;
    row.k = -p;
    return row;
}

// Equal points give a = b = 0, which SolveRowsThroughPoint rejects. Swapping p and q negates the
// row and so changes which circle is chosen.
TRow BisectorRow(const TIntPoint& p, const TIntPoint& q) {
    TRow row;
    row.a = int64_t(q.x) - p.x;
    row.b = int64_t(q.y) - p.y;
    Wide sum = (Wide(q.x) * q.x - Wide(p.x) * p.x) + (Wide(q.y) * q.y - Wide(p.y) * p.y);
    row.k = static_cast<double>(static_cast<Real>(sum) / 2);
    return row;
}

// Cramer's rule on the 3x3 system, expanded along the c column; m1, m2 and m3 are the 2x2 minors
// of a and b.
bool SolveRows(const TRow rows[3], double s, double u, double& radius, TDoublePoint& centre) {
    Real a1 = rows[0].a, b1 = rows[0].b, c1 = rows[0].c, k1 = rows[0].k;
    Real a2 = rows[1].a, b2 = rows[1].b, c2 = rows[1].c, k2 = rows[1].k;
    Real a3 = rows[2].a, b3 = rows[2].b, c3 = rows[2].c, k3 = rows[2].k;
    Real m1 = a2 * b3 - a3 * b2;
    Real m2 = a1 * b3 - a3 * b1;
    Real m3 = a1 * b2 - a2 * b1;
    Real det = m1 * c1 - m2 * c2 + m3 * c3;
    // Only a positive determinant is accepted, so exchanging two rows turns a solution into a
    // failure. The negated comparison rejects NaN too.
    if (!(det > 1e-6L)) return false;
    Real num = k1 * m1 - k2 * m2 + k3 * m3;
    Real den = det;
    // Two antiparallel rows: the radius is half their distance.
    if (std::fabs(m2) < 1e-6L && std::fabs(m1 * c1 - m3 * c3) <= 1e-6L) {
        // Lines y = 0 running right and y = 6 running left, each of length 10, have k = 0 and 60,
        // so r = 600 / 200 = 3, whatever the remaining row is.
        num = k1 * c3 + k3 * c1;
        den = 2 * c1 * c3;
    } else if (std::fabs(m1) < 1e-6L && std::fabs(m3 * c3 + m2 * c2) <= 1e-6L) {
        num = k2 * c3 + k3 * c2;
        den = 2 * c2 * c3;
    } else if (std::fabs(m3) < 1e-6L && std::fabs(m2 * c2 + m1 * c1) <= 1e-6L) {
        num = k1 * c2 + k2 * c1;
        den = 2 * c1 * c2;
    }
    if (den == 0) return false;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    if (!InBounds(num, den, s, u)) return false;
    Real x = ((k1 * b2 - b1 * k2) * c3 + (k2 * b3 - k3 * b2) * c1 - (k1 * b3 - b1 * k3) * c2) / det;
    Real y = ((a1 * k2 - k1 * a2) * c3 + (k3 * a2 - a3 * k2) * c1 - (a1 * k3 - a3 * k1) * c2) / det;
    Real r = num / den;
    if (!std::isfinite(static_cast<double>(x)) || !std::isfinite(static_cast<double>(y)) ||
        !std::isfinite(static_cast<double>(r)))
        return false;
    radius = static_cast<double>(r);
    centre = TDoublePoint{static_cast<double>(x), static_cast<double>(y)};
    return true;
}

// Intersects the line with the circle: w gives the foot of the perpendicular from the centre, and
// t the step to either side. first lies against the direction and second along it, and callers
// depend on that order. For centre (0, 0), radius 5, point (0, 3) and direction (1, 0), w = -3 and
// t = 4 give (-4, 3) and (4, 3).
bool LineCircle(const TDoublePoint& point, const TDoublePoint& direction, const TDoublePoint& centre, double radius,
                bool clamp, TDoublePoint& first, TDoublePoint& second) {
    Real dx = direction.x, dy = direction.y;
    Real n = dx * dx + dy * dy;
    if (n == 0) return false;
    Real w = dy * (Real(point.x) - centre.x) - dx * (Real(point.y) - centre.y);
    Real delta = n * Real(radius) * radius - w * w;
    if (delta < 0) {
        if (!clamp) return false;
        // With clamp, a line that misses the circle yields the foot of the perpendicular as both
        // points.
        delta = 0;
    }
    Real t = std::sqrt(delta);
    first = TDoublePoint{static_cast<double>(centre.x + (dy * w - dx * t) / n),
                         static_cast<double>(centre.y + (-dx * w - dy * t) / n)};
    second = TDoublePoint{static_cast<double>(centre.x + (dy * w + dx * t) / n),
                          static_cast<double>(centre.y + (dy * t - dx * w) / n)};
    return true;
}

namespace {

// A point of the row's line at radius r: on the y axis when |a| < |b|,
// else on the x axis.
TDoublePoint RowPoint(const TRow& row, Real r) {
    // Dividing by the larger coefficient avoids a zero divisor as long as a and b are not both
    // zero, which the caller checks.
    Real k = Real(row.k) - Real(row.c) * r;
    if (std::llabs(row.a) < std::llabs(row.b)) return TDoublePoint{0, static_cast<double>(k / row.b)};
    return TDoublePoint{static_cast<double>(k / row.a), 0};
}

}  // namespace

bool SolveRowsThroughPoint(const TRow rows[2], const int32_t kinds[2], const TDoublePoint& p, double s, double u,
                           bool clamp, double& radius, TDoublePoint& centre) {
    const TRow& r1 = rows[0];
    const TRow& r2 = rows[1];
    if ((r1.a == 0 && r1.b == 0) || (r2.a == 0 && r2.b == 0)) return false;
    // Computed in integers so that the parallel case and the choice of root below rest on an exact
    // sign.
    Wide exactD = Wide(r1.a) * r2.b - Wide(r2.a) * r1.b;
    Real a1 = r1.a, b1 = r1.b, c1 = r1.c, k1 = r1.k;
    Real a2 = r2.a, b2 = r2.b, c2 = r2.c, k2 = r2.k;
    if (exactD == 0) {
        Real q, r;
        if (std::llabs(r1.a) < std::llabs(r1.b)) {
            // Parallel rows: eliminating the centre leaves r alone. Tangent rows of the same
            // direction make q vanish and fix no radius, so they fail.
            q = b2 * c1 - c2 * b1;
            if (std::fabs(q) < 0.0001L) return false;
            r = (b2 * k1 - b1 * k2) / q;
        } else {
            q = a2 * c1 - c2 * a1;
            if (std::fabs(q) < 0.0001L) return false;
            r = (a2 * k1 - a1 * k2) / q;
        }
        if (!InBounds(r, s, u)) return false;
        TDoublePoint on = RowPoint(r1, r);
        TDoublePoint first, second;
        if (!LineCircle(on, TDoublePoint{double(-r1.b), double(r1.a)}, p, static_cast<double>(r), false, first,
                        second))
            return false;
        radius = static_cast<double>(r);
        // Two centres fit; the one further along the first row's direction (-b, a) is taken, so
        // the row order matters here too.
        centre = second;
        return true;
    }
    Real D = static_cast<Real>(exactD);
    Wide exactE = Wide(r1.a) * r2.a + Wide(r1.b) * r2.b;
    Real e = static_cast<Real>(exactE);
    // Cramer's rule gives the centre as a function of r: D X = alpha r - gamma and D Y = beta r -
    // delta. Putting this into |centre - p| = r gives A r^2 + B r + C = 0.
    Real alpha = c2 * b1 - b2 * c1;
    Real beta = c1 * a2 - c2 * a1;
    Real gamma = b1 * k2 - b2 * k1;
    Real delta = a2 * k1 - a1 * k2;
    Real F = gamma + D * p.x;
    Real G = delta + D * p.y;
    Real B = -2 * (alpha * F + beta * G);
    Real C = F * F + G * G;
    bool bothTangent = kinds[0] == 1 && kinds[1] == 1;
    Real A;
    if (bothTangent) {
        // With c1 c2 = sqrt(e^2 + D^2), 2 e^2 - 2 c1 c2 e cancels for rows of
        // nearly one direction; the same value as D^2 (c1 c2 - e) / (c1 c2 + e)
        // keeps its precision.
        Real cc = c1 * c2;
        if (exactE == 0)
            A = D * D;
        else if (exactE > 0)
            A = D * D * (cc - e) / (cc + e);
        else
            A = 2 * e * e + D * D - 2 * cc * e;
    } else
        A = e * e;
    Real r;
    auto linear = [&](Real& out) {
        // As A goes to zero one root grows without limit and the other tends to -C / B. The finite
        // one belongs to D > 0, so other signs fail.
        if (!(exactD > 0 && std::fabs(B) > 1e-10L * std::fabs(C))) return false;
        out = -C / B;
        return true;
    };
    if (!bothTangent && exactE == 0) {
        if (!linear(r)) return false;
    } else {
        Real disc = B * B - 4 * A * C;
        if (disc < 0) {
            // A slightly negative discriminant counts as a double root; the bound A^2 means the
            // dropped term root / 2A is below 0.5.
            if (clamp || -disc < A * A)
                disc = 0;
            else
                return false;
        }
        Real root = std::sqrt(disc);
        // A is not negative, so D > 0 picks the smaller radius and D < 0 the larger. Lines along y
        // = 0 running right and x = 0 running up, with point (-2, 1), give r^2 - 6 r + 5 = 0: r =
        // 1 in this order, 5 with the lines swapped.
        Real q = exactD >= 0 ? -B - root : root - B;
        // q' of the other sign: q / 2A = 2C / q', and 2C / q is the other
        // root exactly.
        Real other = exactD >= 0 ? root - B : -B - root;
        if (std::fabs(2 * A) <= 1e-10L * std::fabs(q)) {
            // The root q / 2A is out of reach: the other one, whose first
            // approximation is -C / B, is taken exactly as 2C / q.
            if (!linear(r)) return false;
            if (q != 0) r = 2 * C / q;
        } else if (std::fabs(q) < std::fabs(other) && other != 0) {
            // q cancels (-B and the root nearly equal): the same root as
            // 2C / q' keeps its precision.
            r = 2 * C / other;
        } else {
            r = q / (2 * A);
        }
    }
    if (!std::isfinite(static_cast<double>(r)) || !InBounds(r, s, u)) return false;
    TDoublePoint c{static_cast<double>((alpha * r - gamma) / D), static_cast<double>((beta * r - delta) / D)};
    // For nearly opposite rows, dividing by the small D magnifies rounding, so the centre is found
    // again by cutting one row's line at radius r with the circle of radius r around p.
    if (exactE < 0 && std::fabs(D) < 0.01L * std::fabs(e)) {
        TDoublePoint p1 = RowPoint(r1, r), p2 = RowPoint(r2, r);
        Real g1 = a1 * (p.x - p1.x) + b1 * (p.y - p1.y);
        Real g2 = a2 * (p.x - p2.x) + b2 * (p.y - p2.y);
        bool second;
        if (g1 * g2 < 0)
            second = g1 < 0;
        else
            second = g2 * g2 / (a2 * a2 + b2 * b2) <= g1 * g1 / (a1 * a1 + b1 * b1);
        const TRow& chosen = second ? r2 : r1;
        TDoublePoint on = second ? p2 : p1;
        TDoublePoint f, g;
        if (LineCircle(on, TDoublePoint{double(-chosen.b), double(chosen.a)}, p, static_cast<double>(r), true, f, g))
            c = second ? f : g;
    }
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) return false;
    radius = static_cast<double>(r);
    centre = c;
    return true;
}

// For the triangle (0, 0), (4, 0), (0, 3) taken counterclockwise, det and num are both 144, so r =
// 1 and the centre is (1, 1). Swapping two sides makes det -144 and fails.
bool ThreeLines(const TSeg& l1, const TSeg& l2, const TSeg& l3, double s, double u, double& r, TDPt& c) {
    const TRow rows[3] = {TangentRow(l1), TangentRow(l2), TangentRow(l3)};
    return SolveRows(rows, s, u, r, c);
}

// Only the line's row has a c, so the determinant is its length times the cross product of ray2
// and ray3: ray3 must turn left from ray2.
bool OneLineTwoRays(const TSeg& line, const TSeg& ray2, const TSeg& ray3, double s, double u, double& r, TDPt& c) {
    const TRow rows[3] = {TangentRow(line), RayRow(ray2), RayRow(ray3)};
    return SolveRows(rows, s, u, r, c);
}

bool TwoLinesOneRay(const TSeg& l1, const TSeg& ray, const TSeg& l3, double s, double u, double& r, TDPt& c) {
    const TRow rows[3] = {TangentRow(l1), RayRow(ray), TangentRow(l3)};
    return SolveRows(rows, s, u, r, c);
}

bool LineRayHeight(const TSeg& line, const TSeg& ray, double h, double s, double u, double& r, TDPt& c) {
    const TRow rows[3] = {TangentRow(line), RayRow(ray), HeightRow(h)};
    return SolveRows(rows, s, u, r, c);
}

bool TwoLinesHeight(const TSeg& l1, const TSeg& l2, double h, double s, double u, double& r, TDPt& c) {
    const TRow rows[3] = {TangentRow(l1), TangentRow(l2), HeightRow(h)};
    return SolveRows(rows, s, u, r, c);
}

// Here the determinant is dx + length of the line, so it vanishes only for a line running exactly
// left, parallel to the height row.
bool LineTopPoint(const TSeg& line, const TPt& top, double s, double u, double& r, TDPt& c) {
    const TRow rows[3] = {HeightRow(top.y), VerticalRow(top.x), TangentRow(line)};
    return SolveRows(rows, s, u, r, c);
}

// The circle lies left of the line, so a point strictly right of it cannot be on it; the integer
// test settles that first.
bool PointRayLine(const TPt& p, const TSeg& ray, const TSeg& line, double s, double u, double& r, TDPt& c) {
    if (!NotRight(line, p)) return false;
    return ThroughPoint(RayRow(ray), 0, TangentRow(line), 1, ToDouble(p), s, u, r, c);
}

// The rows are in the opposite order to PointRayLine, which flips the sign of D and selects the
// other root.
bool LineRayPoint(const TSeg& line, const TSeg& ray, const TPt& p, double s, double u, double& r, TDPt& c) {
    if (!NotRight(line, p)) return false;
    return ThroughPoint(TangentRow(line), 1, RayRow(ray), 0, ToDouble(p), s, u, r, c);
}

bool TwoLinesPoint(const TSeg& l1, const TSeg& l2, const TPt& p, double s, double u, double& r, TDPt& c) {
    if (!NotRight(l1, p) || !NotRight(l2, p)) return false;
    return ThroughGridPointRelative(TangentRelative(l1, p), TangentRelative(l2, p), p, s, u, r, c);
}

bool LineTwoPoints(const TSeg& line, const TPt& p, const TPt& q, double s, double u, double& r, TDPt& c) {
    if (!NotRight(line, p) || !NotRight(line, q)) return false;
    return ThroughPoint(BisectorRow(p, q), 0, TangentRow(line), 1, ToDouble(q), s, u, r, c);
}

// D equals ray.dy: a rising ray gives the smaller circle and a falling one the larger. A
// horizontal ray takes the parallel case, with r = h minus the ray's height.
bool PointRayHeight(const TPt& p, const TSeg& ray, double h, double s, double u, double& r, TDPt& c) {
    return ThroughPoint(RayRow(ray), 0, HeightRow(h), 1, ToDouble(p), s, u, r, c);
}

// The rows are perpendicular, so the equation is linear. Top (0, 10) and p = (6, 2) give B = -16
// and C = 100, so r = 6.25 and the centre is (0, 3.75).
bool TopPointPoint(const TPt& top, const TPt& p, double s, double u, double& r, TDPt& c) {
    return ThroughPoint(HeightRow(top.y), 1, VerticalRow(top.x), 0, ToDouble(p), s, u, r, c);
}

bool LineHeightPoint(const TSeg& line, double h, const TPt& p, double s, double u, double& r, TDPt& c) {
    if (!NotRight(line, p)) return false;
    return ThroughGridPointRelative(TangentRelative(line, p), HeightRow(h - p.y), p, s, u, r, c);
}

// Same constraints as LineHeightPoint with the rows exchanged, so for rows that are not parallel
// the other root is chosen.
bool HeightLinePoint(double h, const TSeg& line, const TPt& p, double s, double u, double& r, TDPt& c) {
    if (!NotRight(line, p)) return false;
    return ThroughGridPointRelative(HeightRow(h - p.y), TangentRelative(line, p), p, s, u, r, c);
}

// D is q.x - p.x. For p = (0, 0), q = (6, 0) and h = 9 the result is r = 5 at (3, 4); with p and q
// swapped, D is negative and the linear case fails.
bool HeightTwoPoints(double h, const TPt& p, const TPt& q, double s, double u, double& r, TDPt& c) {
    return ThroughPoint(BisectorRow(p, q), 0, HeightRow(h), 1, ToDouble(q), s, u, r, c);
}

// The centre is where the rays' lines cross, and ray2 must turn left from ray1. The radius is a
// distance, so only the upper bound is tested.
bool PointTwoRays(const TPt& p, const TSeg& ray1, const TSeg& ray2, double, double u, double& r, TDPt& c) {
    Wide d = Wide(ray1.dx) * ray2.dy - Wide(ray1.dy) * ray2.dx;
    if (d <= 0) return false;
    Wide ox = Wide(ray2.x) - ray1.x, oy = Wide(ray2.y) - ray1.y;
    Real t = static_cast<Real>(ox * ray2.dy - oy * ray2.dx) / static_cast<Real>(d);
    Real x = ray1.x + t * ray1.dx, y = ray1.y + t * ray1.dy;
    Real radius = std::hypot(x - p.x, y - p.y);
    if (u >= 0 && radius > u) return false;
    r = static_cast<double>(radius);
    c = TDoublePoint{static_cast<double>(x), static_cast<double>(y)};
    return true;
}

// The centre is where the ray's line meets the bisector of p and q. The ray must advance from p
// towards q; equal points give dot = 0 and fail. For p = (0, 0), q = (6, 0) and a ray from (1, 0)
// along (2, 4), t = 12 / 12 = 1 gives centre (3, 4) and radius 5.
bool PointRayPoint(const TPt& p, const TSeg& ray, const TPt& q, double, double u, double& r, TDPt& c) {
    Wide qx = Wide(q.x) - p.x, qy = Wide(q.y) - p.y;
    Wide dot = Wide(ray.dx) * qx + Wide(ray.dy) * qy;
    if (dot <= 0) return false;
    // The midpoint of P and Q, relative to the ray's origin.
    Real mx = (Real(p.x) + q.x) / 2 - ray.x, my = (Real(p.y) + q.y) / 2 - ray.y;
    Real t = (mx * static_cast<Real>(qx) + my * static_cast<Real>(qy)) / static_cast<Real>(dot);
    Real x = ray.x + t * ray.dx, y = ray.y + t * ray.dy;
    Real radius = std::hypot(x - p.x, y - p.y);
    if (u >= 0 && radius > u) return false;
    r = static_cast<double>(radius);
    c = TDoublePoint{static_cast<double>(x), static_cast<double>(y)};
    return true;
}

// Circumcentre computed relative to p. The points must turn counterclockwise; collinear or
// repeated points give cross = 0 and fail. For (0, 0), (6, 0), (0, 8), d = 96 gives centre (3, 4)
// and radius 5.
bool ThreePoints(const TPt& p, const TPt& q, const TPt& r3, double, double u, double& r, TDPt& c) {
    Wide bx = Wide(q.x) - p.x, by = Wide(q.y) - p.y;
    Wide cx = Wide(r3.x) - p.x, cy = Wide(r3.y) - p.y;
    Wide cross = bx * cy - by * cx;
    // 4 cross >= 0.0001 for an integer cross.
    if (cross <= 0) return false;
    Real b2 = static_cast<Real>(bx * bx + by * by), c2 = static_cast<Real>(cx * cx + cy * cy);
    Real d = 2 * static_cast<Real>(cross);
    Real ux = (static_cast<Real>(cy) * b2 - static_cast<Real>(by) * c2) / d;
    Real uy = (static_cast<Real>(bx) * c2 - static_cast<Real>(cx) * b2) / d;
    Real radius = std::hypot(ux, uy);
    if (u >= 0 && radius > u) return false;
    r = static_cast<double>(radius);
    c = TDoublePoint{static_cast<double>(p.x + ux), static_cast<double>(p.y + uy)};
    return true;
}

}  // namespace RQV
