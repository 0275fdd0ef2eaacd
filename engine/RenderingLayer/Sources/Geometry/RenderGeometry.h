#pragma once
// The value types of the rasteriser's device geometry: points, segments
// (also boxes), cubic Bézier curves, circles and bicubic patches, with the
// operations that limit clipping, stroking and the shading resolvers share.
// Computations without a result give kNoValue (NumericUtilities.h), never a
// NaN.
#include <array>
#include <cstdint>

#include "NumericUtilities.h"

namespace VOZOrivu {
namespace Private {

struct Point2D {
    double x = 0;
    double y = 0;

    Point2D() = default;
    Point2D(double x_, double y_) : x(x_), y(y_) {}
    bool operator==(const Point2D& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point2D& o) const { return !(*this == o); }
};

// From (x0, y0) to (x1, y1); as a box x0, y0 is the lower and x1, y1 the
// upper corner.
struct Segment2D {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;

    Segment2D() = default;
    Segment2D(double x0_, double y0_, double x1_, double y1_) : x0(x0_), y0(y0_), x1(x1_), y1(y1_) {}
    Segment2D(const Point2D& from, const Point2D& to) : x0(from.x), y0(from.y), x1(to.x), y1(to.y) {}

    Point2D Start() const { return Point2D(x0, y0); }
    Point2D End() const { return Point2D(x1, y1); }

    Point2D PointAt(double t) const;
    // The parameter of the point's projection onto this segment's line;
    // kNoValue for a segment of no length.
    double ProjectParameter(const Point2D& p) const;
    // The parameter along this segment where it meets the infinite line
    // through `other`; kNoValue when the two are parallel.
    double LineCrossingParameter(const Segment2D& other) const;
    // 0 when the segments do not meet, 1 when they do (with the parameter
    // along this segment in `parameter`), 2 when they are parallel and their
    // boxes overlap. Endpoints count.
    int32_t IntersectSegment(const Segment2D& other, double& parameter) const;
    bool CrossesSegment(const Segment2D& other) const;
    // From p to p plus this segment's direction turned by 90 degrees.
    Segment2D NormalThrough(const Point2D& p) const;
    // Whether, on the segment from a to b, p projects strictly inside and q
    // strictly between p and b.
    static bool ProjectsInOrder(const Point2D& a, const Point2D& p, const Point2D& q, const Point2D& b);
};

// The cubic weights (1-t)^3, 3t(1-t)^2, 3t^2(1-t), t^3.
std::array<double, 4> BernsteinWeights(double t);

// The length of (dx, dy) by ApproxLength.
double VectorLength(double dx, double dy);

class CubicBezier {
public:
    // p[0] and p[3] lie on the curve.
    std::array<Point2D, 4> p;

    CubicBezier() = default;
    CubicBezier(const Point2D& p0, const Point2D& p1, const Point2D& p2, const Point2D& p3) : p{p0, p1, p2, p3} {}

    // The box of the four control points.
    Segment2D ControlBox() const;
    Point2D PointAt(double t) const;
    Point2D MidPoint() const;
    // The polar form: de Casteljau with a, then b, then c.
    Point2D Blossom(double a, double b, double c) const;
    // From B(t) to B(t) + B'(t) / 3.
    Segment2D TangentSegment(double t) const;
    // The curve restricted to [a, b].
    CubicBezier SubCurve(double a, double b) const;
    // The halves [0, 0.5] and [0.5, 1].
    void SplitHalves(CubicBezier& first, CubicBezier& second) const;
    // Whether the control box overlaps the segment's box; touching is not
    // overlapping.
    bool ControlBoxMeetsBox(const Segment2D& segment) const;
    // Where the curve crosses the infinite line through `line`, by damped
    // Newton steps from t0; kNoValue when a step leaves [0, 1] or ten steps
    // do not settle. `steps`, when given, counts the steps looked at.
    double CrossingParameter(const Segment2D& line, double t0, int32_t* steps = nullptr) const;
    // Up to two crossing parameters (from 1/3 first, then from 2/3) in
    // `out`; their count. None, and no Newton step, when the control box
    // misses the line's box.
    int32_t LineCrossings(const Segment2D& line, double out[2], int32_t* steps = nullptr) const;
    // Up to four: LineCrossings of each half, mapped back, first half first.
    // Within a half they need not be increasing.
    int32_t LineCrossingsSplit(const Segment2D& line, double out[4]) const;
};

// Centre x, y and radius r; the point at angle a (radians) is
// (x + r cos a, y + r sin a).
struct Circle {
    double x = 0;
    double y = 0;
    double r = 0;

    Circle() = default;
    Circle(double x_, double y_, double r_) : x(x_), y(y_), r(r_) {}

    Point2D PointAtAngle(double a) const;
    // A curve through the arc's ends and its middle point.
    CubicBezier ArcBezier(double a1, double a2) const;
    bool BoundariesCross(const Circle& other) const;
    bool DiscsOverlap(const Circle& other) const;
    // The angle of the direction towards the other centre; 0 when the
    // centres coincide.
    double DirectionAngle(const Circle& other) const;
    // The angles on this circle of the points where the two circles meet;
    // (0, 0) when they are too far apart, kNoValue for both when there is no
    // such point otherwise (one inside the other, coinciding centres, r = 0).
    void IntersectionAngles(const Circle& other, double& first, double& second) const;
    // The angles on this circle where the common outer tangents touch; (0, 0)
    // when the centres coincide, kNoValue for both when there is no outer
    // tangent (one circle inside the other).
    void TangentAngles(const Circle& other, double& first, double& second) const;
};

// Sixteen points in a 4 x 4 grid, row by row: point 4 i + j is row i,
// column j.
class BezierPatch {
public:
    std::array<Point2D, 16> p;

    BezierPatch() = default;
    BezierPatch(const BezierPatch&) = default;
    BezierPatch& operator=(const BezierPatch&) = default;

    // The interior points 5, 6, 9, 10 that make the tensor-product patch
    // equal to the Coons patch of the twelve boundary points (ISO 32000-1,
    // 8.7.4.5.8).
    void CoonsInteriorPoints();
    // u along a row, v across the rows.
    Point2D PointAt(double u, double v) const;
    // Whether the control net may fold over itself.
    bool IsIrregularNet() const;
};

}  // namespace Private
}  // namespace VOZOrivu
