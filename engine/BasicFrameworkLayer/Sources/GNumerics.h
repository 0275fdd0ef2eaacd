#pragma once
// Numeric helpers shared by the graphics code: tolerant comparison of numbers
// and of small vectors, real roots of quadratics and cubics, cubic Bezier
// points, tangents and bounds, and two hit tests on polygons and polylines.
//
// Point arrays are interleaved pairs of doubles, x first: {x0, y0, x1, y1, ...};
// `count` is the number of points, not of doubles.
#include <cstdint>

// The comparison tolerance of the engine: code that has no tolerance of its
// own passes these two values to GIsEqualDouble. They are process-wide and
// unlocked; code that changes them for a while puts the previous pair back
// (GEngineToleranceScope does that).
struct GEngineTolerance {
    static constexpr double kDefault = 1.6e-5;

    double tolerance;
    bool relative;
};

// The current pair (1.6e-5, absolute, until somebody changes it).
GEngineTolerance GGetEngineTolerance();
// Replaces both values at once.
void GSetEngineTolerance(const GEngineTolerance& value);

// Sets the engine tolerance for the lifetime of the object and restores the
// previous pair afterwards, also when an exception leaves the scope.
class GEngineToleranceScope {
public:
    explicit GEngineToleranceScope(const GEngineTolerance& temporary);
    ~GEngineToleranceScope();
    GEngineToleranceScope(const GEngineToleranceScope&) = delete;
    GEngineToleranceScope& operator=(const GEngineToleranceScope&) = delete;

private:
    GEngineTolerance fSaved;
};

// |a - b| <= tolerance; failing that, with `relative`, |a - b| / max(|a|, |b|) <= tolerance.
// Identical values (also two equal infinities) are always equal; NaN equals nothing.
bool GIsEqualDouble(double a, double b, double tolerance, bool relative);
// GIsEqualDouble under the engine tolerance.
bool GIsEqualDoubleDefault(double a, double b);
// Component-wise forms: every component within the tolerance absolutely, or,
// with `relative`, every component within it relatively.
bool GIsEqualDouble2(double x0, double y0, double x1, double y1, double tolerance, bool relative);
bool GIsEqualDouble3(double a0, double a1, double a2, double b0, double b1, double b2,
                     double tolerance, bool relative);
bool GIsEqualDouble4(double a0, double a1, double a2, double a3, double b0, double b1, double b2,
                     double b3, double tolerance, bool relative);
// Two sizes, width and height each within the tolerance (the fallback of
// GIsEqualDouble2 with `relative`).
bool GSizesEqual(double widthA, double heightA, double widthB, double heightB, double tolerance, bool relative);

// 1.0 for x >= 0 (also -0.0), else -1.0.
double GSign(double x);

// Real roots of a*t^2 + b*t + c = 0. Returns -1 when every t solves it
// (a = b = c = 0), else the number of roots written (0, 1 or 2; a double root
// is written twice). Roots that are not written keep their previous values.
// With two distinct roots, root1 is (sqrt(D) - b) / (2a) and root2 is
// (-b - sqrt(D)) / (2a).
int32_t GSolveQuadratic(double a, double b, double c, double& root1, double& root2);

// Real roots of a*t^3 + b*t^2 + c*t + d = 0; returns how many were written
// (for a = 0 the quadratic's count, so -1 when everything is 0).
int32_t GSolveCubic(double a, double b, double c, double d, double& root1, double& root2,
                     double& root3);

// One coordinate of the cubic Bezier segment at t.
double GBezierPoint(double t, double p0, double p1, double p2, double p3);
// The tangent vector (first derivative) of the segment at t.
void GBezierDerivative(double t, double x0, double y0, double x1, double y1, double x2, double y2,
                       double x3, double y3, double& dx, double& dy);
// The exact bounding box of the segment (not of its control polygon).
void GBezierBounds(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                   double y3, double& minX, double& minY, double& maxX, double& maxY);

// Nonzero-winding containment of (x, y) in the closed polygon.
bool GPointInPolygon(double x, double y, const double* points, int32_t count);
// Whether any segment of the open polyline meets the rectangle [x0, x1] x [y0, y1]
// (boundary included). A polyline of fewer than two points never does.
bool GPolylineTouchesRect(const double* points, int32_t count, double x0, double y0, double x1,
                          double y1);
