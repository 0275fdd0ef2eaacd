/*
 * Handles rectangles turned about the origin, parallelograms given by three corners, and the
 * clipping of a segment to an upright rectangle. A rotated rectangle stores an upright rectangle
 * and an angle: incoming points are turned back by the angle before they meet the stored
 * rectangle, and outgoing points are turned forward. Unite relies on both directions, taking the
 * other's corners out and extending itself by them. Clipping sorts out the simple cases by region
 * code before it computes any intersection.
 */
#include "RotatedRectangle.h"

#include <cmath>

namespace KvelObj {

// The angle is in radians, and the zero offsets keep the origin fixed.
Transformation Rotation(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return Transformation(c, s, -s, c, 0, 0);
}

void RotatedRectangle::Extend(const Point& q) { fRectangle.Extend(Rotation(-fAngle).Apply(q)); }

bool RotatedRectangle::Contains(const Point& q) const { return fRectangle.Contains(Rotation(-fAngle).Apply(q)); }

Rectangle RotatedRectangle::GetBounds() const { return Rotation(fAngle).Apply(fRectangle); }

Point RotatedRectangle::AnchorPoint(int32_t anchor) const {
    const Transformation r = Rotation(fAngle);
    const int32_t x = fRectangle.x, y = fRectangle.y;
    // Right and Top are narrowed here without a limit, so both must fit in 32 bits.
    const int32_t right = static_cast<int32_t>(fRectangle.Right()), top = static_cast<int32_t>(fRectangle.Top());
    const Point tl = r.Apply(Point(x, top)), tr = r.Apply(Point(right, top));
    const Point bl = r.Apply(Point(x, y)), br = r.Apply(Point(right, y));
    switch (anchor) {
        case Anchor::kTopLeft: return tl;
        case Anchor::kTopMiddle: return Midpoint(tl, tr);
        case Anchor::kTopRight: return tr;
        case Anchor::kMiddleLeft: return Midpoint(tl, bl);
        case Anchor::kCenter: return r.Apply(GetCenter(fRectangle));
        case Anchor::kMiddleRight: return Midpoint(tr, br);
        case Anchor::kBottomLeft: return bl;
        case Anchor::kBottomMiddle: return Midpoint(bl, br);
        case Anchor::kBottomRight: return br;
        default: return Point(0, 0);
    }
}

void RotatedRectangle::Unite(const RotatedRectangle& other) {
    if (IsEmpty()) {
        *this = other;
        return;
    }
    if (other.IsEmpty() || other.fAngle == fAngle) {
        fRectangle.Unite(other.fRectangle);
        return;
    }
    // With different angles this rectangle keeps its own angle and grows to take in the other's
    // corners. Four corners are enough, because a rectangle is convex.
    for (const int32_t anchor : {Anchor::kTopLeft, Anchor::kTopRight, Anchor::kBottomLeft, Anchor::kBottomRight})
        Extend(other.AnchorPoint(anchor));
}

Point Parallelogram::AnchorPoint(int32_t anchor) const {
    // Weights of p0, p1 and p2.
    static const double kWeights[9][3] = {{1, 0, 0},  {0.5, 0.5, 0}, {0, 1, 0},    {1, -0.5, 0.5}, {0.5, 0, 0.5},
                                          {0, 0.5, 0.5}, {1, -1, 1},  {0.5, -0.5, 1}, {0, 0, 1}};
    if (anchor < 0 || anchor > 8) return Point(0, 0);
    const double* w = kWeights[anchor];
    return PointFromDoubles(w[0] * fP0.x + w[1] * fP1.x + w[2] * fP2.x, w[0] * fP0.y + w[1] * fP1.y + w[2] * fP2.y);
}

Parallelogram Parallelogram::Transform(const Transformation& m) const {
    return Parallelogram(m.Apply(fP0), m.Apply(fP1), m.Apply(fP2));
}

int32_t RegionCode(const Rectangle& r, const Point& p) {
    // The left and bottom edges count as inside, the right and top edges as outside. In a box from
    // 0 to 10 on both axes, (5, 5) has code 4 and (10, 5) has code 5.
    const int32_t row = p.y >= r.Top() ? 0 : (p.y >= r.y ? 1 : 2);
    const int32_t column = p.x < r.x ? 0 : (p.x < r.Right() ? 1 : 2);
    return 3 * row + column;
}

ClippedSegment ClipSegment(const Rectangle& r, const Point& a, const Point& b) {
    const ClippedSegment unchanged{false, a, b};
    const int32_t codeA = RegionCode(r, a), codeB = RegionCode(r, b);
    const int32_t columnA = 3 + codeA % 3, columnB = 3 + codeB % 3;
    const int32_t rowA = 1 + 3 * (codeA / 3), rowB = 1 + 3 * (codeB / 3);
    // Both ends in the same outer column or row means the segment cannot cross the inside; 4 marks
    // the middle column and the middle row.
    if ((columnA == columnB && columnA != 4) || (rowA == rowB && rowA != 4)) return unchanged;
    if (r.Contains(a) && r.Contains(b)) return {true, a, b};
    if (r.IsEmpty()) return unchanged;
    struct D {
        double x, y;
    };
    D A{static_cast<double>(a.x), static_cast<double>(a.y)};
    D B{static_cast<double>(b.x), static_cast<double>(b.y)};
    const double left = r.x, right = static_cast<double>(r.Right());
    const double bottom = r.y, top = static_cast<double>(r.Top());
    if (a.x != b.x) {
        D& L = A.x < B.x ? A : B;
        D& U = A.x < B.x ? B : A;
        // Both cuts are measured on the ends as they were, so the first must not shift the line
        // used for the second. L and U refer to A and B, which keeps the result in the order of a
        // and b.
        const D l = L, u = U;
        // The fraction of the way to the other end at which the edge is met: above 1 the whole
        // segment lies outside, at 0 or below nothing is cut. From (-10, 0) to (30, 20) with left
        // = 0, s = 10 / 40 = 0.25 and the cut falls at (0, 5).
        const double s = (left - l.x) / (u.x - l.x);
        if (s > 1) return unchanged;
        if (s > 0) L = D{left, l.y * (1 - s) + u.y * s};
        const double s2 = (right - u.x) / (l.x - u.x);
        if (s2 > 1) return unchanged;
        if (s2 > 0) U = D{right, u.y * (1 - s2) + l.y * s2};
    }
    // A level segment needs no cut in y: the region test has already turned it away unless its row
    // is the middle one.
    if (a.y != b.y) {
        // Clipped in x down to a level stretch: its height alone decides.
        if (A.y == B.y) {
            if (A.y < bottom || A.y > top) return unchanged;
            return {true, PointFromDoubles(A.x, A.y), PointFromDoubles(B.x, B.y)};
        }
        D& Lo = A.y < B.y ? A : B;
        D& Hi = A.y < B.y ? B : A;
        const D l = Lo, h = Hi;
        const double s = (bottom - l.y) / (h.y - l.y);
        if (s > 1) return unchanged;
        if (s > 0) Lo = D{l.x * (1 - s) + h.x * s, bottom};
        const double s2 = (top - h.y) / (l.y - h.y);
        if (s2 > 1) return unchanged;
        if (s2 > 0) Hi = D{h.x * (1 - s2) + l.x * s2, top};
    }
    return {true, PointFromDoubles(A.x, A.y), PointFromDoubles(B.x, B.y)};
}

}  // namespace KvelObj
