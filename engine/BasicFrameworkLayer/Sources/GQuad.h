#pragma once
// A hit region: the quadrilateral of four corners, joined corner 1 to 2 to 3
// to 4 and back to 1. Regions are rectangles of one space seen in another
// (a marquee or the box under the pointer mapped into a page), so they are
// convex; either turning direction is fine. Points on the outline belong to
// the region, and a region may shrink to a line or a single point.
#include "GPointBase.h"
#include "GRectBase.h"

class GQuad {
public:
    // Every corner at the origin.
    GQuad() = default;
    GQuad(const GPointBase<double>& p1, const GPointBase<double>& p2, const GPointBase<double>& p3,
          const GPointBase<double>& p4);
    // The corners (left, bottom), (right, bottom), (right, top), (left, top).
    explicit GQuad(const GRectBase<double>& rect);

    // Corners 0 to 3.
    const GPointBase<double>& Corner(int index) const { return fCorners[index]; }
    void SetCorner(int index, const GPointBase<double>& p) { fCorners[index] = p; }

    bool ContainsPoint(double x, double y) const;
    bool ContainsPoint(const GPointBase<double>& p) const { return ContainsPoint(p.x, p.y); }
    // Whether all four corners of the rectangle lie in the region.
    bool ContainsRect(const GRectBase<double>& rect) const;
    // Whether the region and the rectangle meet. With `containmentFirst` a
    // rectangle that the region contains counts at once; otherwise they meet
    // when the region's outline touches the rectangle, so that a rectangle
    // wholly inside the outline does not count.
    bool IntersectsRect(const GRectBase<double>& rect, bool containmentFirst) const;
    // The box of the four corners; for a region shrunk to a point, that point
    // (at the origin it reads as the empty rectangle).
    GRectBase<double> GetBox() const;

private:
    GPointBase<double> fCorners[4];
};
