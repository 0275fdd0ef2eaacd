/*
 * Maps positions and offsets given as a page is displayed, turned by a multiple of 90 degrees, to
 * the page's unturned user space, and builds matrices that place or transform objects there.
 * Anchors pass through a lookup table that picks the matching point of the unturned box, while
 * offsets are turned by a rotation matrix. The placement functions combine both and append a
 * translation last. Nothing is kept between calls.
 */
#include "GAnchorPoint.h"

#include <cmath>

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// Rows: displayed anchor 0 to 8; columns: rotation 0, 90, 180, 270.
constexpr int32_t kRotatedAnchors[9][4] = {
    {0, 0, 0, 0}, {1, 3, 4, 2}, {2, 1, 3, 4}, {3, 4, 2, 1}, {4, 2, 1, 3},
    {5, 8, 7, 6}, {6, 5, 8, 7}, {7, 6, 5, 8}, {8, 7, 6, 5},
};

// Rotation by t degrees counter-clockwise.
GMatrixBase<double> Rotation(double degrees) {
    const double t = degrees * kRadiansPerDegree;
    const double c = std::cos(t);
    const double s = std::sin(t);
    return GMatrixBase<double>(c, s, -s, c, 0, 0);
}

GMatrixBase<double> Translation(double x, double y) { return GMatrixBase<double>(1, 0, 0, 1, x, y); }

// A displayed offset turned into user-space directions.
GPointBase<double> Rotated(double x, double y, int32_t rotation) {
    GPointBase<double> p(x, y);
    p.Transform(Rotation(rotation));
    return p;
}

}  // namespace

int32_t GRotateAnchor(int32_t rotation, int32_t anchor) {
    // An anchor that names no point is none on any page, turned or not.
    if (anchor < 0 || anchor > 8) return -1;
    // The remainder keeps the sign of `rotation`, so -90 stays -90 and becomes 270 here; 450
    // becomes 90.
    int32_t r = rotation % 360;
    if (r < 0) r += 360;
    if (r % 90 != 0) return -1;
    // Anchor 1 at rotation 90 reads row 1, column 1 and gives 3: the displayed lower left corner
    // is the box's (right, bottom).
    return kRotatedAnchors[anchor][r / 90];
}

GPointBase<double> GAnchorPoint(const GRectBase<double>& box, int32_t anchor, int32_t rotation) {
    const double x0 = box.left;
    const double y0 = box.bottom;
    const double x1 = box.right;
    const double y1 = box.top;
    const double xm = (x0 + x1) / 2;
    const double ym = (y0 + y1) / 2;
    switch (GRotateAnchor(rotation, anchor)) {
        case 0: return GPointBase<double>(xm, ym);
        case 1: return GPointBase<double>(x0, y0);
        case 2: return GPointBase<double>(x0, y1);
        case 3: return GPointBase<double>(x1, y0);
        case 4: return GPointBase<double>(x1, y1);
        case 5: return GPointBase<double>(x0, ym);
        case 6: return GPointBase<double>(xm, y1);
        case 7: return GPointBase<double>(x1, ym);
        case 8: return GPointBase<double>(xm, y0);
        // Reached when GRotateAnchor gives -1; the origin returned looks like any real point, so
        // callers can't detect the failure from it.
        default: return GPointBase<double>(0, 0);
    }
}

GPointBase<double> GDisplayToUserPoint(const GPointBase<double>& point, const GRectBase<double>& box,
                                       int32_t rotation) {
    // For a box from (0, 0) to (600, 800) at rotation 90, the origin is (600, 0); point (10, 20)
    // turns into offset (-20, 10) and lands at (580, 10).
    const GPointBase<double> origin = GAnchorPoint(box, 1, rotation);
    const GPointBase<double> offset = Rotated(point.x, point.y, rotation);
    return GPointBase<double>(origin.x + offset.x, origin.y + offset.y);
}

GRectBase<double> GDisplayToUserRect(const GRectBase<double>& rect, const GRectBase<double>& box,
                                     int32_t rotation) {
    GRectBase<double> result;
    const GPointBase<double> p0 = GDisplayToUserPoint(GPointBase<double>(rect.left, rect.bottom), box, rotation);
    const GPointBase<double> p1 = GDisplayToUserPoint(GPointBase<double>(rect.right, rect.top), box, rotation);
    // A turn can swap which corner is left or bottom, so the result grows around both points
    // instead of taking them as ordered corners.
    result.IncludePoint(p0.x, p0.y);
    result.IncludePoint(p1.x, p1.y);
    return result;
}

GMatrixBase<double> GAnchoredPlacement(const GRectBase<double>& objectBox, int32_t objectAnchor,
                                       double extraAngle, double offsetX, double offsetY,
                                       const GRectBase<double>& targetBox, int32_t targetAnchor,
                                       int32_t rotation) {
    GMatrixBase<double> m = Rotation(static_cast<double>(rotation) + extraAngle);
    GRectBase<double> turned = objectBox;
    turned.Transform(m);
    const GPointBase<double> p = GAnchorPoint(targetBox, targetAnchor, rotation);
    // Measured on the box after the turn, since the translation below acts on the already turned
    // object. `extraAngle` turns the object but does not affect which anchor is chosen.
    const GPointBase<double> q = GAnchorPoint(turned, objectAnchor, rotation);
    const GPointBase<double> offset = Rotated(offsetX, offsetY, rotation);
    m.Concat(Translation(p.x - q.x + offset.x, p.y - q.y + offset.y));
    return m;
}

GMatrixBase<double> GTransformAboutPoint(const GMatrixBase<double>& matrix, double x, double y,
                                         int32_t rotation) {
    // Turns into displayed directions, applies `matrix` there, then turns back; the order matters
    // because `matrix` need not commute with a rotation.
    GMatrixBase<double> m = Rotation(-static_cast<double>(rotation));
    m.Concat(matrix);
    m.Concat(Rotation(rotation));
    GPointBase<double> moved(x, y);
    moved.Transform(m);
    // Brings (x, y) back to where it started, which also cancels any translation within `matrix`.
    m.Concat(Translation(x - moved.x, y - moved.y));
    return m;
}
