/*
 * Solves the geometric questions of clipping, stroking and shading directly on coordinates, with
 * no state beyond each object's own points. Divisions and arc sines that can fail pass through
 * Finite or CheckedAsin, and callers test the result with IsNoValue. Line crossings of a cubic go
 * down through LineCrossingsSplit, LineCrossings and CrossingParameter, which steps along
 * TangentSegment. For a Coons patch, CoonsInteriorPoints has to run before PointAt or
 * IsIrregularNet, as both read the interior points.
 */
#include "RenderGeometry.h"

#include <algorithm>
#include <cmath>

#include "GOPathGeometry.h"

namespace VOZOrivu {
namespace Private {

namespace {

constexpr double kPi = 3.14159265358979323846;

inline double Finite(double v) { return std::isfinite(v) ? v : kNoValue; }

inline Point2D Lerp(const Point2D& a, const Point2D& b, double t) {
    return Point2D((1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y);
}

// asin of a ratio that may lie outside [-1, 1] (or be no number at all)
// for inputs with no answer.
inline double CheckedAsin(double v) { return v >= -1 && v <= 1 ? std::asin(v) : kNoValue; }

// hypot does not overflow in the squares on the way to a representable distance.
inline double CentreDistance(const Circle& a, const Circle& b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

// --- Segment2D ---

Point2D Segment2D::PointAt(double t) const {
    return Point2D((1 - t) * x0 + t * x1, (1 - t) * y0 + t * y1);
}

// The result is not clamped: below 0 or above 1 the foot lies beyond an end. For (0,0)-(4,2) and p
// = (3,4) it is (12 + 8) / 20 = 1, the end point. Segments along an axis need one coordinate only
// and skip the squares.
double Segment2D::ProjectParameter(const Point2D& p) const {
    if (x0 == x1) return y0 == y1 ? kNoValue : Finite((p.y - y0) / (y1 - y0));
    if (y0 == y1) return Finite((p.x - x0) / (x1 - x0));
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    return Finite((dx * (p.x - x0) + dy * (p.y - y0)) / (dx * dx + dy * dy));
}

double Segment2D::LineCrossingParameter(const Segment2D& other) const {
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double ex = other.x1 - other.x0;
    const double ey = other.y1 - other.y0;
    // The cross product of both directions is 0 for parallel lines and also when either segment
    // has no length. Example: (0,0)-(4,0) against the line through (1,-1) and (1,1) gives cross 8
    // and parameter 2 / 8 = 0.25.
    const double cross = dx * ey - dy * ex;
    if (cross == 0) return kNoValue;
    return Finite(((other.x0 - x0) * ey - (other.y0 - y0) * ex) / cross);
}

int32_t Segment2D::IntersectSegment(const Segment2D& other, double& parameter) const {
    // Boxes that only touch go on, so that shared endpoints count. The test must come before the
    // parallel case, whose result 2 promises overlapping boxes, not a common line: (0,0)-(2,2) and
    // (1,0)-(3,2) give 2.
    if (std::max(std::min(x0, x1), std::min(other.x0, other.x1)) >
            std::min(std::max(x0, x1), std::max(other.x0, other.x1)) ||
        std::max(std::min(y0, y1), std::min(other.y0, other.y1)) >
            std::min(std::max(y0, y1), std::max(other.y0, other.y1)))
        return 0;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double ex = other.x1 - other.x0;
    const double ey = other.y1 - other.y0;
    const double cross = dx * ey - dy * ex;
    if (cross == 0) return 2;
    const double wx = other.x0 - x0;
    const double wy = other.y0 - y0;
    const double s = (wx * ey - wy * ex) / cross;
    const double u = (wx * dy - wy * dx) / cross;
    // Written as a negation so that a NaN parameter also counts as no meeting. `parameter` is set
    // only when 1 is returned.
    if (!(s >= 0 && s <= 1 && u >= 0 && u <= 1)) return 0;
    parameter = s;
    return 1;
}

bool Segment2D::CrossesSegment(const Segment2D& other) const {
    double s;
    // Parallel segments with overlapping boxes (result 2) do not count as crossing.
    return IntersectSegment(other, s) == 1;
}

Segment2D Segment2D::NormalThrough(const Point2D& p) const {
    // (dx, dy) becomes (-dy, dx), of the same length: direction (3, 1) turns into (-1, 3).
    return Segment2D(p.x, p.y, p.x + (y0 - y1), p.y + (x1 - x0));
}

bool Segment2D::ProjectsInOrder(const Point2D& a, const Point2D& p, const Point2D& q, const Point2D& b) {
    const Segment2D chord(a, b);
    const double tp = chord.ProjectParameter(p);
    const double tq = chord.ProjectParameter(q);
    // The comparisons are strict, so points with equal projections fail, and so does a chord of no
    // length, where both parameters are kNoValue.
    return tp > 0 && tp < 1 && tq > tp && tq < 1;
}

// --- free functions ---

std::array<double, 4> BernsteinWeights(double t) {
    const double s = 1 - t;
    return {s * s * s, 3 * t * s * s, 3 * t * t * s, t * t * t};
}

double VectorLength(double dx, double dy) { return ApproxLength(dx, dy); }

// --- CubicBezier ---

Segment2D CubicBezier::ControlBox() const {
    Segment2D box(p[0].x, p[0].y, p[0].x, p[0].y);
    for (int i = 1; i < 4; ++i) {
        box.x0 = std::min(box.x0, p[i].x);
        box.y0 = std::min(box.y0, p[i].y);
        box.x1 = std::max(box.x1, p[i].x);
        box.y1 = std::max(box.y1, p[i].y);
    }
    return box;
}

Point2D CubicBezier::PointAt(double t) const {
    const std::array<double, 4> w = BernsteinWeights(t);
    return Point2D(w[0] * p[0].x + w[1] * p[1].x + w[2] * p[2].x + w[3] * p[3].x,
                   w[0] * p[0].y + w[1] * p[1].y + w[2] * p[2].y + w[3] * p[3].y);
}

Point2D CubicBezier::MidPoint() const {
    // PointAt(0.5) with its weights 1/8, 3/8, 3/8, 1/8 written out.
    return Point2D(0.375 * (p[1].x + p[2].x) + 0.125 * (p[0].x + p[3].x),
                   0.375 * (p[1].y + p[2].y) + 0.125 * (p[0].y + p[3].y));
}

// Apart from rounding, the order of the arguments does not matter, and three equal arguments t
// give PointAt(t).
Point2D CubicBezier::Blossom(double a, double b, double c) const {
    const Point2D q0 = Lerp(p[0], p[1], a);
    const Point2D q1 = Lerp(p[1], p[2], a);
    const Point2D q2 = Lerp(p[2], p[3], a);
    const Point2D r0 = Lerp(q0, q1, b);
    const Point2D r1 = Lerp(q1, q2, b);
    return Lerp(r0, r1, c);
}

Segment2D CubicBezier::TangentSegment(double t) const {
    const Point2D at = PointAt(t);
    // The weights are those of the derivative without its factor 3; CrossingParameter makes up for
    // that by dividing its step by 3.
    const double s = 1 - t;
    const double w0 = s * s;
    const double w1 = 2 * t * s;
    const double w2 = t * t;
    const double dx = w0 * (p[1].x - p[0].x) + w1 * (p[2].x - p[1].x) + w2 * (p[3].x - p[2].x);
    const double dy = w0 * (p[1].y - p[0].y) + w1 * (p[2].y - p[1].y) + w2 * (p[3].y - p[2].y);
    return Segment2D(at.x, at.y, at.x + dx, at.y + dy);
}

CubicBezier CubicBezier::SubCurve(double a, double b) const {
    // The inner control points are the polar values at (a, a, b) and (a, b, b); for a = 0, b = 1
    // they are p[1] and p[2] again.
    return CubicBezier(PointAt(a), Blossom(a, a, b), Blossom(a, b, b), PointAt(b));
}

void CubicBezier::SplitHalves(CubicBezier& first, CubicBezier& second) const {
    // The points are copied out before either result is written, so `first` or `second` may be
    // this curve itself.
    GOPathSegment whole{};
    whole.start = GOPathGeometry::Point(p[0].x, p[0].y);
    whole.control1 = GOPathGeometry::Point(p[1].x, p[1].y);
    whole.control2 = GOPathGeometry::Point(p[2].x, p[2].y);
    whole.end = GOPathGeometry::Point(p[3].x, p[3].y);
    GOPathSegment a{};
    GOPathSegment b{};
    GOPathGeometry::SplitCurve(whole, a, b);
    first = CubicBezier(Point2D(a.start.x, a.start.y), Point2D(a.control1.x, a.control1.y),
                        Point2D(a.control2.x, a.control2.y), Point2D(a.end.x, a.end.y));
    second = CubicBezier(Point2D(b.start.x, b.start.y), Point2D(b.control1.x, b.control1.y),
                         Point2D(b.control2.x, b.control2.y), Point2D(b.end.x, b.end.y));
}

bool CubicBezier::ControlBoxMeetsBox(const Segment2D& segment) const {
    const Segment2D box = ControlBox();
    // The segment's ends come in any order, so they are sorted into a box first. A horizontal or
    // vertical line still passes when it runs strictly inside the control box.
    const double sx0 = std::min(segment.x0, segment.x1);
    const double sx1 = std::max(segment.x0, segment.x1);
    const double sy0 = std::min(segment.y0, segment.y1);
    const double sy1 = std::max(segment.y0, segment.y1);
    return box.x0 < sx1 && sx0 < box.x1 && box.y0 < sy1 && sy0 < box.y1;
}

double CubicBezier::CrossingParameter(const Segment2D& line, double t0, int32_t* steps) const {
    constexpr int32_t kMaxSteps = 10;
    double t = t0;
    for (int32_t step = 0;; ++step) {
        if (steps) ++*steps;
        const double s = TangentSegment(t).LineCrossingParameter(line);
        // s counts in lengths of B'(t) / 3, hence the division by 3 below; clamping s limits a
        // step to a third of the curve. With control points x = 0, 1, 2, 3 on a straight line and
        // the line x = 2, t = 1/3 gives s = 1, and the next look at t = 2/3 gives s = 0. The test
        // precedes the step limit, so the position after the tenth step is still checked.
        if (NearlyEqual(s, 0)) return t;
        if (step == kMaxSteps) return kNoValue;
        t += std::max(-1.0, std::min(1.0, s)) / 3;
        if (!(t >= 0 && t <= 1)) return kNoValue;
    }
}

int32_t CubicBezier::LineCrossings(const Segment2D& line, double out[2], int32_t* steps) const {
    if (!ControlBoxMeetsBox(line)) return 0;
    int32_t n = 0;
    const double first = CrossingParameter(line, 1.0 / 3, steps);
    if (!IsNoValue(first)) out[n++] = first;
    const double second = CrossingParameter(line, 2.0 / 3, steps);
    // Both starts may settle on the same crossing, which is then reported once. out[0] is compared
    // only when the first start has filled it.
    if (!IsNoValue(second) && !(n == 1 && NearlyEqual(second, out[0]))) out[n++] = second;
    return n;
}

int32_t CubicBezier::LineCrossingsSplit(const Segment2D& line, double out[4]) const {
    if (!ControlBoxMeetsBox(line)) return 0;
    CubicBezier halves[2];
    SplitHalves(halves[0], halves[1]);
    int32_t n = 0;
    for (int half = 0; half < 2; ++half) {
        double found[2];
        const int32_t k = halves[half].LineCrossings(line, found);
        // A parameter of 0.4 in the second half becomes 0.2 + 0.5 = 0.7. Duplicates are dropped
        // within a half only, so a crossing at the joint can appear twice as 0.5.
        for (int32_t i = 0; i < k; ++i) out[n++] = found[i] / 2 + 0.5 * half;
    }
    return n;
}

// --- Circle ---

Point2D Circle::PointAtAngle(double a) const { return Point2D(x + r * std::cos(a), y + r * std::sin(a)); }

CubicBezier Circle::ArcBezier(double a1, double a2) const {
    const Point2D p0 = PointAtAngle(a1);
    const Point2D p3 = PointAtAngle(a2);
    const Point2D m = PointAtAngle((a1 + a2) / 2);
    // l is the length of the control arms that puts the curve's midpoint on m. Dividing by the
    // larger coordinate difference keeps the quotient stable; coinciding ends leave l at 0 and
    // avoid a division by zero. For a quarter of the unit circle from angle 0, l = 4/3 * (1.4142 -
    // 1) = 0.5523.
    double l = 0;
    if (p0 != p3) {
        if (std::fabs(p0.y - p3.y) <= std::fabs(p0.x - p3.x))
            l = r * (4.0 / 3) * (2 * m.y - p0.y - p3.y) / (p0.x - p3.x);
        else
            l = r * (4.0 / 3) * (2 * m.x - p0.x - p3.x) / (p3.y - p0.y);
    }
    const Point2D p1(p0.x - l * std::sin(a1), p0.y + l * std::cos(a1));
    const Point2D p2(p3.x + l * std::sin(a2), p3.y - l * std::cos(a2));
    return CubicBezier(p0, p1, p2, p3);
}

bool Circle::BoundariesCross(const Circle& other) const {
    const double d = CentreDistance(*this, other);
    // Touching circles do not cross: radii 3 and 1 need a distance strictly between 2 and 4.
    // DiscsOverlap, by contrast, also holds when one disc lies inside the other.
    return d < r + other.r && d > std::fabs(r - other.r);
}

bool Circle::DiscsOverlap(const Circle& other) const { return CentreDistance(*this, other) < r + other.r; }

double Circle::DirectionAngle(const Circle& other) const {
    const double d = CentreDistance(*this, other);
    if (d == 0) return 0;
    const double a = CheckedAsin((other.y - y) / d);
    if (IsNoValue(a)) return kNoValue;
    // asin covers only directions to the right; a centre to the left is mirrored, so (-1, 1) seen
    // from the origin gives pi - pi/4. The result lies between -pi/2 and 3 pi/2.
    return x > other.x ? kPi - a : a;
}

void Circle::IntersectionAngles(const Circle& other, double& first, double& second) const {
    const double d = CentreDistance(*this, other);
    if (d > r + other.r) {
        first = second = 0;
        return;
    }
    const double direction = DirectionAngle(other);
    // By the law of cosines this ratio is the cosine of the half angle h, taken as pi/2 minus its
    // asin. Two unit circles at distance 1 give 0.5, so h is 60 degrees. A zero d or r makes the
    // ratio infinite or NaN, which CheckedAsin rejects.
    const double a = CheckedAsin((r * r - other.r * other.r + d * d) / (2 * d * r));
    if (IsNoValue(direction) || IsNoValue(a)) {
        first = second = kNoValue;
        return;
    }
    const double h = kPi / 2 - a;
    first = direction - h;
    second = direction + h;
}

void Circle::TangentAngles(const Circle& other, double& first, double& second) const {
    const double d = CentreDistance(*this, other);
    if (d == 0) {
        first = second = 0;
        return;
    }
    const double direction = DirectionAngle(other);
    const double a = CheckedAsin((other.r - r) / d);
    if (IsNoValue(direction) || IsNoValue(a)) {
        first = second = kNoValue;
        return;
    }
    // Equal radii touch at right angles to the direction; radii 1 here and 2 there at distance 2
    // give a = 30 and h = 120 degrees. Here `first` is the direction plus h, the reverse of
    // IntersectionAngles.
    const double h = a + kPi / 2;
    first = direction + h;
    second = direction - h;
}

// --- BezierPatch ---

void BezierPatch::CoonsInteriorPoints() {
    // Each interior point from its corner (weight -4), the two boundary
    // points beside that corner (6), the two corners next to it (-2), the two
    // boundary points across from those (3) and the opposite corner (-1).
    struct Weights {
        int target, corner, near1, near2, side1, side2, far1, far2, opposite;
    };
    // Only boundary points are read, so the order of the rows does not matter and a second call
    // gives the same points. The weights add up to 9, hence the divisor, so moving the boundary
    // moves the interior with it.
    static const Weights kInterior[4] = {
        {5, 0, 1, 4, 3, 12, 7, 13, 15},
        {6, 3, 2, 7, 0, 15, 4, 14, 12},
        {9, 12, 13, 8, 15, 0, 1, 11, 3},
        {10, 15, 14, 11, 12, 3, 2, 8, 0},
    };
    for (const Weights& w : kInterior) {
        const auto coordinate = [&](double Point2D::*c) {
            return (-4 * (p[w.corner].*c) + 6 * (p[w.near1].*c + p[w.near2].*c) -
                    2 * (p[w.side1].*c + p[w.side2].*c) + 3 * (p[w.far1].*c + p[w.far2].*c) -
                    p[w.opposite].*c) /
                   9;
        };
        p[w.target] = Point2D(coordinate(&Point2D::x), coordinate(&Point2D::y));
    }
}

Point2D BezierPatch::PointAt(double u, double v) const {
    const std::array<double, 4> bu = BernsteinWeights(u);
    const std::array<double, 4> bv = BernsteinWeights(v);
    Point2D sum;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // v weights the row i and u the column j, matching the row-by-row storage.
            const double w = bv[i] * bu[j];
            sum.x += w * p[4 * i + j].x;
            sum.y += w * p[4 * i + j].y;
        }
    }
    return sum;
}

bool BezierPatch::IsIrregularNet() const {
    // Neighbouring rows and columns are compared by the chords between their end points. Endpoints
    // count, so non-parallel neighbours that share an end are irregular too.
    for (int k = 0; k < 3; ++k) {
        const Segment2D row(p[4 * k], p[4 * k + 3]);
        const Segment2D nextRow(p[4 * (k + 1)], p[4 * (k + 1) + 3]);
        if (row.CrossesSegment(nextRow)) return true;
        const Segment2D column(p[k], p[12 + k]);
        const Segment2D nextColumn(p[k + 1], p[12 + k + 1]);
        if (column.CrossesSegment(nextColumn)) return true;
    }
    // The chords miss folds within a row or column, so the inner points of the two middle rows and
    // columns must also advance from end to end.
    return !(Segment2D::ProjectsInOrder(p[4], p[5], p[6], p[7]) &&
             Segment2D::ProjectsInOrder(p[8], p[9], p[10], p[11]) &&
             Segment2D::ProjectsInOrder(p[1], p[5], p[9], p[13]) &&
             Segment2D::ProjectsInOrder(p[2], p[6], p[10], p[14]));
}

}  // namespace Private
}  // namespace VOZOrivu
