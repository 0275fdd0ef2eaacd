#pragma once
// Points and vectors of page text (two doubles, points of PDF user space),
// the rotations between the page and a layout's baseline frame, and the
// four-cornered quads that lines and frames are bounded by.
#include <cmath>
#include <cstdint>

struct GtxPoint {
    double x = 0.0;
    double y = 0.0;

    GtxPoint() = default;
    GtxPoint(double x_, double y_) : x(x_), y(y_) {}

    GtxPoint operator+(const GtxPoint& o) const { return {x + o.x, y + o.y}; }
    GtxPoint operator-(const GtxPoint& o) const { return {x - o.x, y - o.y}; }
    GtxPoint operator*(double k) const { return {x * k, y * k}; }
    GtxPoint operator/(double k) const { return {x / k, y / k}; }
    GtxPoint& operator+=(const GtxPoint& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    GtxPoint& operator-=(const GtxPoint& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    double Length() const { return std::sqrt(x * x + y * y); }
};
using GtxVector = GtxPoint;

constexpr double kGtxDegreesToRadians = 0.017453292519943295;

// Six doubles in PDF order: (x, y) maps to (a·x + c·y + e, b·x + d·y + f).
struct GtxMatrix {
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;

    // The rotation by minus `degrees`: page to a baseline of that angle.
    static GtxMatrix ToLocal(double degrees);
    // The rotation by `degrees`: a baseline of that angle back to the page.
    static GtxMatrix ToPage(double degrees) { return ToLocal(-degrees); }
    static GtxMatrix Translation(const GtxVector& v) { return GtxMatrix{1.0, 0.0, 0.0, 1.0, v.x, v.y}; }
    // Only the linear part: what a vector becomes.
    double LocalX(const GtxVector& v) const { return a * v.x + c * v.y; }
    double LocalY(const GtxVector& v) const { return b * v.x + d * v.y; }
    GtxVector ApplyToVector(const GtxVector& v) const { return {LocalX(v), LocalY(v)}; }
    // The whole matrix, translation included. A coefficient of 0 takes no
    // part, so that a point on an unbounded frame edge keeps its other
    // coordinate instead of becoming undefined (0 times infinity).
    GtxPoint Apply(const GtxPoint& p) const {
        return {Term(a, p.x) + Term(c, p.y) + e, Term(b, p.x) + Term(d, p.y) + f};
    }

private:
    static double Term(double k, double v) { return k == 0.0 ? 0.0 : k * v; }
};

// A rectangle of a layout's baseline frame; a side may be infinite.
struct GtxRectangle {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;

    bool IsEmpty() const { return x0 == 0.0 && y0 == 0.0 && x1 == 0.0 && y1 == 0.0; }
    bool HasInfiniteSide() const;
};

// `v` rotated counter-clockwise by `degrees` (no rotation at exactly 0).
GtxVector GtxRotate(const GtxVector& v, double degrees);

// Component-wise b / a, 0 where a component of a is 0.
GtxVector GtxRatio(const GtxVector& a, const GtxVector& b);

// Whether two points coincide within the engine's comparison tolerance in force.
bool GtxCoincide(const GtxPoint& p, const GtxPoint& q);

// A valid flag and the four corners; a rectangle (x0, y0, x1, y1) gives
// (x0, y0), (x1, y0), (x1, y1), (x0, y1).
struct GtxLineQuad {
    uint8_t valid = 0;
    GtxPoint corners[4];
};

// The valid quad of a rectangle's corners, each mapped by the matrix.
GtxLineQuad GtxQuadOf(const GtxRectangle& r, const GtxMatrix& m);
