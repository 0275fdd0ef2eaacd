/*
 * Compares doubles within a tolerance, solves quadratics and cubics in closed form, evaluates
 * cubic Bezier segments and runs hit tests on point arrays. The solvers build on each other: a
 * cubic whose first or last coefficient is 0 goes to the quadratic, which also finds the extrema
 * for the Bezier bounds. The shared state is the engine tolerance pair; among the comparisons only
 * GIsEqualDoubleDefault reads it, while the others take their tolerance as arguments.
 */
#include "GNumerics.h"

#include <algorithm>
#include <cmath>

namespace {

GEngineTolerance gEngineTolerance = {GEngineTolerance::kDefault, false};

// Identical values pass first: the difference of two equal infinities is NaN,
// and an infinite rectangle side must still equal itself.
bool IsAbsoluteEqual(double p, double q, double tolerance) {
    return p == q || std::fabs(p - q) <= tolerance;
}

// Identical values pass first, which also settles two zeros (0 / 0).
bool IsRelativeEqual(double p, double q, double tolerance) {
    if (p == q) return true;
    // The divisor cannot be 0, since p and q differ here. An infinity against a finite number
    // gives NaN, which fails the comparison.
    return std::fabs(p - q) / std::max(std::fabs(p), std::fabs(q)) <= tolerance;
}

// One mode must hold for the whole vector. With tolerance 1e-5, (0, 1e6) and (1e-6, 1e6 + 1)
// differ even with `relative`: the second pair fails absolutely, the first relatively.
bool IsEqualN(const double* a, const double* b, int n, double tolerance, bool relative) {
    bool absolute = true;
    for (int i = 0; i < n && absolute; ++i) absolute = IsAbsoluteEqual(a[i], b[i], tolerance);
    if (absolute) return true;
    if (!relative) return false;
    for (int i = 0; i < n; ++i) {
        if (!IsRelativeEqual(a[i], b[i], tolerance)) return false;
    }
    return true;
}

// Outcode of a point against [x0, x1] x [y0, y1]; the boundary counts as inside.
int OutCode(double x, double y, double x0, double y0, double x1, double y1) {
    int code = 0;
    if (x < x0) code |= 1;
    if (x > x1) code |= 2;
    if (y < y0) code |= 4;
    if (y > y1) code |= 8;
    return code;
}

// Clips P towards Q, one side of the rectangle at a time, while Q stays put. From (-1, 0) to (1,
// 2) against [0, 1] x [0, 1], P moves to (0, 1), a corner, and the answer is true.
bool SegmentTouchesRect(double px, double py, double qx, double qy, double x0, double y0,
                        double x1, double y1) {
    int codeP = OutCode(px, py, x0, y0, x1, y1);
    const int codeQ = OutCode(qx, qy, x0, y0, x1, y1);
    // Each move puts the point on one more boundary, so four moves settle any
    // segment; the bound only stops rounding near a corner from cycling.
    for (int moves = 0; moves <= 8; ++moves) {
        // Both ends lie beyond the same side, so nothing between them can reach the rectangle.
        // Past this test the divisors below are not 0: if P is left of x0, Q is not.
        if ((codeP & codeQ) != 0) return false;
        if (codeP == 0 || codeQ == 0) return true;
        if (codeP & 1) {
            py += (qy - py) * (x0 - px) / (qx - px);
            px = x0;
        } else if (codeP & 2) {
            py += (qy - py) * (x1 - px) / (qx - px);
            px = x1;
        } else if (codeP & 8) {
            px += (qx - px) * (y1 - py) / (qy - py);
            py = y1;
        } else {
            px += (qx - px) * (y0 - py) / (qy - py);
            py = y0;
        }
        codeP = OutCode(px, py, x0, y0, x1, y1);
    }
    return false;
}

}  // namespace

GEngineTolerance GGetEngineTolerance() { return gEngineTolerance; }

void GSetEngineTolerance(const GEngineTolerance& value) { gEngineTolerance = value; }

// The old pair is saved before it is overwritten. Nested scopes must end in reverse order, or an
// outer pair is restored too early.
GEngineToleranceScope::GEngineToleranceScope(const GEngineTolerance& temporary)
    : fSaved(gEngineTolerance) {
    gEngineTolerance = temporary;
}

// Also drops whatever GSetEngineTolerance stored during the scope.
GEngineToleranceScope::~GEngineToleranceScope() { gEngineTolerance = fSaved; }

bool GIsEqualDouble(double a, double b, double tolerance, bool relative) {
    if (IsAbsoluteEqual(a, b, tolerance)) return true;
    return relative && IsRelativeEqual(a, b, tolerance);
}

bool GIsEqualDouble2(double x0, double y0, double x1, double y1, double tolerance, bool relative) {
    const double a[2] = {x0, y0};
    const double b[2] = {x1, y1};
    return IsEqualN(a, b, 2, tolerance, relative);
}

bool GIsEqualDouble3(double a0, double a1, double a2, double b0, double b1, double b2,
                     double tolerance, bool relative) {
    const double a[3] = {a0, a1, a2};
    const double b[3] = {b0, b1, b2};
    return IsEqualN(a, b, 3, tolerance, relative);
}

bool GIsEqualDouble4(double a0, double a1, double a2, double a3, double b0, double b1, double b2,
                     double b3, double tolerance, bool relative) {
    const double a[4] = {a0, a1, a2, a3};
    const double b[4] = {b0, b1, b2, b3};
    return IsEqualN(a, b, 4, tolerance, relative);
}

bool GSizesEqual(double widthA, double heightA, double widthB, double heightB, double tolerance, bool relative) {
    return GIsEqualDouble2(widthA, heightA, widthB, heightB, tolerance, relative);
}

double GSign(double x) { return x >= 0.0 ? 1.0 : -1.0; }

int32_t GSolveQuadratic(double a, double b, double c, double& root1, double& root2) {
    // The tests against 0 are exact: a tiny nonzero a is still solved as a quadratic.
    if (a == 0.0) {
        if (b == 0.0) return c == 0.0 ? -1 : 0;
        root1 = -c / b;
        return 1;
    }
    if (c == 0.0) {
        root1 = 0.0;
        root2 = -b / a;
        return 2;
    }
    const double discriminant = b * b - 4.0 * a * c;
    if (discriminant < 0.0) return 0;
    if (discriminant == 0.0) {
        root1 = root2 = -b / (2.0 * a);
        return 2;
    }
    // The root whose formula would subtract two nearly equal numbers is taken
    // from the product of the roots (c / a) instead; the order stays
    // root1 = (sqrt(D) - b) / 2a, root2 = (-b - sqrt(D)) / 2a.
    const double s = std::sqrt(discriminant);
    // D > 0 keeps t away from 0 in both branches. For a = 1, b = -3, c = 2: s = 1, t = 2, root1 =
    // 2 and root2 = 2 / 2 = 1.
    if (b >= 0.0) {
        const double t = -(b + s) / 2.0;
        root1 = c / t;
        root2 = t / a;
    } else {
        const double t = (s - b) / 2.0;
        root1 = t / a;
        root2 = c / t;
    }
    return 2;
}

int32_t GSolveCubic(double a, double b, double c, double d, double& root1, double& root2,
                    double& root3) {
    if (a == 0.0) return GSolveQuadratic(b, c, d, root1, root2);
    // With d = 0, t factors out and leaves a quadratic. Its a is not 0, so n is never -1; with n =
    // 0 only root1 is written.
    if (d == 0.0) {
        const int32_t n = GSolveQuadratic(a, b, c, root2, root3);
        root1 = 0.0;
        return n + 1;
    }
    // Depressed cubic t = x + shift: x^3 + p x + q = 0.
    const double nb = b / a;
    const double nc = c / a;
    const double nd = d / a;
    const double shift = -nb / 3.0;
    const double p = nc - nb * nb / 3.0;
    const double q = 2.0 * nb * nb * nb / 27.0 - nb * nc / 3.0 + nd;
    const double discriminant = q * q / 4.0 + p * p * p / 27.0;

    // Three distinct real roots. p must be negative here, so both square roots are real. For 1,
    // -6, 11, -6: shift = 2, p = -1, q = 0, and the roots come out as 3, 1, 2: largest, smallest,
    // middle.
    if (discriminant < 0.0) {
        const double r = std::sqrt(-p / 3.0);
        double x = -q / 2.0 * std::sqrt(-27.0 / (p * p * p));
        // Rounding can push x slightly beyond 1 or -1, where acos would return NaN.
        x = std::min(1.0, std::max(-1.0, x));
        const double phi = std::acos(x) / 3.0;
        root1 = shift + 2.0 * r * std::cos(phi);
        root2 = shift + 2.0 * r * std::cos(phi + 2.0943951023931953);
        root3 = shift + 2.0 * r * std::cos(phi + 4.1887902047863905);
        return 3;
    }
    // A repeated root is written twice and counted twice: p = -3, q = 2 gives v = -1, hence shift
    // - 2 and twice shift + 1.
    if (discriminant == 0.0) {
        const double v = std::cbrt(-q / 2.0);
        root1 = shift + 2.0 * v;
        root2 = root3 = shift - v;
        return 3;
    }
    // One real root: cbrt(u) + cbrt(v) with u = (-w - q) / 2, v = (w - q) / 2.
    // The term that does not cancel is taken directly and the other from
    // cbrt(u) * cbrt(v) = -p / 3.
    const double w = std::sqrt(q * q + 4.0 * p * p * p / 27.0);
    double cu;
    double cv;
    // The sign of q picks the sum whose parts have the same sign, so the cube root divided by is
    // not 0. For p = 0, q = -8: w = 8, cv = 2, cu = 0.
    if (q >= 0.0) {
        cu = std::cbrt((-w - q) / 2.0);
        cv = -p / (3.0 * cu);
    } else {
        cv = std::cbrt((w - q) / 2.0);
        cu = -p / (3.0 * cv);
    }
    root1 = shift + cu + cv;
    return 1;
}

double GBezierPoint(double t, double p0, double p1, double p2, double p3) {
    const double s = 1.0 - t;
    return s * s * s * p0 + 3.0 * t * s * s * p1 + 3.0 * t * t * s * p2 + t * t * t * p3;
}

void GBezierDerivative(double t, double x0, double y0, double x1, double y1, double x2, double y2,
                       double x3, double y3, double& dx, double& dy) {
    const double s = 1.0 - t;
    // The weights k0 to k3 add up to 0, so shifting all four points leaves the tangent unchanged.
    const double k0 = -s * s;
    const double k1 = s * (1.0 - 3.0 * t);
    const double k2 = 2.0 * t - 3.0 * t * t;
    const double k3 = t * t;
    dx = 3.0 * (k0 * x0 + k1 * x1 + k2 * x2 + k3 * x3);
    dy = 3.0 * (k0 * y0 + k1 * y1 + k2 * y2 + k3 * y3);
}

namespace {

// Widens [lo, hi] by the segment's values where its derivative vanishes.
void ExtendByExtrema(double p0, double p1, double p2, double p3, double& lo, double& hi) {
    double roots[2] = {0.0, 0.0};
    // The coefficients are the derivative divided by 3, which has the same roots. For 0, 1, 1, 0
    // they are 0, -2, 1: one root, t = 0.5, where the value 0.75 raises hi.
    const int32_t n = GSolveQuadratic(3.0 * (p1 - p2) + (p3 - p0), 2.0 * (p0 + p2 - 2.0 * p1),
                                      p1 - p0, roots[0], roots[1]);
    // A coordinate that stays constant gives n = -1, and the loop is skipped.
    for (int32_t i = 0; i < n; ++i) {
        const double t = roots[i];
        if (t >= 0.0 && t <= 1.0) {
            const double v = GBezierPoint(t, p0, p1, p2, p3);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
}

}  // namespace

void GBezierBounds(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                   double y3, double& minX, double& minY, double& maxX, double& maxY) {
    // The end points are on the curve and start the box; the inner control points may lie off it
    // and enter only through the extrema.
    minX = std::min(x0, x3);
    maxX = std::max(x0, x3);
    minY = std::min(y0, y3);
    maxY = std::max(y0, y3);
    ExtendByExtrema(x0, x1, x2, x3, minX, maxX);
    ExtendByExtrema(y0, y1, y2, y3, minY, maxY);
}

bool GPointInPolygon(double x, double y, const double* points, int32_t count) {
    if (points == nullptr || count <= 0) return false;
    int32_t winding = 0;
    // Starting from the last point closes the polygon without a repeated first point.
    double px = points[2 * (count - 1)];
    double py = points[2 * (count - 1) + 1];
    for (int32_t i = 0; i < count; ++i) {
        const double cx = points[2 * i];
        const double cy = points[2 * i + 1];
        // The edge counts only if its ends lie on different sides of y, an end exactly at y
        // counting as above. A shared vertex is thus not counted twice, horizontal edges drop out,
        // and py - cy below is not 0.
        if ((y <= py) != (y <= cy)) {
            const bool leftOfP = x <= px;
            const bool leftOfC = x <= cx;
            bool crosses = leftOfP && leftOfC;
            if (!crosses && leftOfP != leftOfC)
                crosses = x <= cx - (px - cx) * (cy - y) / (py - cy);
            // Edges met at or to the right of x count 1 going up in y and -1 going down. In the
            // unit square (1, 0.5) is inside, but (0, 0.5) meets both vertical edges and gets 0.
            if (crosses) winding += py < y ? 1 : -1;
        }
        px = cx;
        py = cy;
    }
    return winding != 0;
}

bool GPolylineTouchesRect(const double* points, int32_t count, double x0, double y0, double x1,
                          double y1) {
    if (points == nullptr) return false;
    // Only the segments count: a polyline that runs around the rectangle without meeting it gives
    // false.
    for (int32_t i = 1; i < count; ++i) {
        if (SegmentTouchesRect(points[2 * i - 2], points[2 * i - 1], points[2 * i],
                               points[2 * i + 1], x0, y0, x1, y1))
            return true;
    }
    return false;
}

bool GIsEqualDoubleDefault(double a, double b) {
    const GEngineTolerance t = GGetEngineTolerance();
    return GIsEqualDouble(a, b, t.tolerance, t.relative);
}
