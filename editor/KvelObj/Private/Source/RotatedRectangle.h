#pragma once
// Boxes that turn with their content: a rectangle held in a frame rotated
// about the origin, and a parallelogram of three corners, each with nine
// anchors; and the clipping of a straight segment to a rectangle.
#include <cstdint>

#include "Geometry.h"

namespace KvelObj {

struct Anchor {
    // Row by row from the top-left corner; top is the larger y.
    enum Type : int32_t {
        kTopLeft = 0,
        kTopMiddle = 1,
        kTopRight = 2,
        kMiddleLeft = 3,
        kCenter = 4,
        kMiddleRight = 5,
        kBottomLeft = 6,
        kBottomMiddle = 7,
        kBottomRight = 8,
    };
};

// The rotation by an angle in radians, counter-clockwise with y up.
Transformation Rotation(double angle);

// A page point q lies at the frame position R(-angle) q, a frame position f
// at the page point R(angle) f, each rounded.
class RotatedRectangle {
public:
    RotatedRectangle() = default;
    RotatedRectangle(const Rectangle& rectangle, double angle) : fRectangle(rectangle), fAngle(angle) {}

    const Rectangle& GetRectangle() const { return fRectangle; }
    double GetAngle() const { return fAngle; }
    bool IsEmpty() const { return fRectangle.IsEmpty(); }
    void Extend(const Point& q);
    bool Contains(const Point& q) const;
    Rectangle GetBounds() const;
    // (0, 0) for a value outside the nine anchors.
    Point AnchorPoint(int32_t anchor) const;
    // Another angle's corners are mapped into this frame.
    void Unite(const RotatedRectangle& other);

private:
    Rectangle fRectangle;
    double fAngle = 0;
};

// Corners p0, p1, p2 at anchors 0, 2 and 8; anchor 6 is p0 - p1 + p2.
class Parallelogram {
public:
    Parallelogram() = default;
    Parallelogram(const Point& p0, const Point& p1, const Point& p2) : fP0(p0), fP1(p1), fP2(p2) {}
    Point AnchorPoint(int32_t anchor) const;
    Parallelogram Transform(const Transformation& m) const;

private:
    Point fP0, fP1, fP2;
};

struct ClippedSegment {
    bool visible = false;
    Point a;
    Point b;
};

// The cell 0 ... 8 of the 3 x 3 grid around the rectangle holding p.
int32_t RegionCode(const Rectangle& r, const Point& p);
ClippedSegment ClipSegment(const Rectangle& r, const Point& a, const Point& b);

}  // namespace KvelObj
