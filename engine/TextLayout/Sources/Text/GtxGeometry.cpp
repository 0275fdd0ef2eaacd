/*
 * Implements the rotations, ratios, comparisons and quads of layout geometry. Angles come in as
 * degrees and are converted here, and an angle of exactly 0 skips the trigonometry, so unrotated
 * text gains no rounding error.
 */
#include "GtxGeometry.h"

#include "GNumerics.h"

// At 90 degrees the page vector (0, 1), which runs along the baseline, becomes (1, 0) up to
// rounding.
GtxMatrix GtxMatrix::ToLocal(double degrees) {
    GtxMatrix m;
    if (degrees == 0.0) return m;
    const double r = degrees * kGtxDegreesToRadians;
    m.a = std::cos(r);
    m.b = -std::sin(r);
    m.c = std::sin(r);
    m.d = std::cos(r);
    return m;
}

GtxVector GtxRotate(const GtxVector& v, double degrees) {
    if (degrees == 0.0) return v;
    const double r = degrees * kGtxDegreesToRadians;
    const double c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// For a = (2, 0) and b = (6, 5) the result is (3, 0): the guard avoids a division by zero.
GtxVector GtxRatio(const GtxVector& a, const GtxVector& b) {
    return {a.x == 0.0 ? 0.0 : b.x / a.x, a.y == 0.0 ? 0.0 : b.y / a.y};
}

bool GtxCoincide(const GtxPoint& p, const GtxPoint& q) {
    const GEngineTolerance t = GGetEngineTolerance();
    return GIsEqualDouble2(p.x, p.y, q.x, q.y, t.tolerance, t.relative);
}

bool GtxRectangle::HasInfiniteSide() const {
    return std::isinf(x0) || std::isinf(y0) || std::isinf(x1) || std::isinf(y1);
}

GtxLineQuad GtxQuadOf(const GtxRectangle& r, const GtxMatrix& m) {
    GtxLineQuad quad;
    quad.valid = 1;
    quad.corners[0] = m.Apply(GtxPoint(r.x0, r.y0));
    quad.corners[1] = m.Apply(GtxPoint(r.x1, r.y0));
    quad.corners[2] = m.Apply(GtxPoint(r.x1, r.y1));
    quad.corners[3] = m.Apply(GtxPoint(r.x0, r.y1));
    return quad;
}
