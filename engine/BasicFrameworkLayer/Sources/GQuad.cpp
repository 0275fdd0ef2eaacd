#include "GQuad.h"

#include <cmath>

#include "GNumerics.h"

namespace {

// The outcode tests under the polyline test take a NaN for a point inside;
// no NaN is inside anything here.
bool QuadHasNaN(const GPointBase<double>* corners) {
    for (int i = 0; i < 4; ++i) {
        if (std::isnan(corners[i].x) || std::isnan(corners[i].y)) return true;
    }
    return false;
}

// The outline as the closed polyline corner 1 .. corner 4, corner 1.
void QuadOutline(const GPointBase<double>* corners, double* points) {
    for (int i = 0; i < 5; ++i) {
        points[2 * i] = corners[i % 4].x;
        points[2 * i + 1] = corners[i % 4].y;
    }
}

}  // namespace

GQuad::GQuad(const GPointBase<double>& p1, const GPointBase<double>& p2,
             const GPointBase<double>& p3, const GPointBase<double>& p4)
    : fCorners{p1, p2, p3, p4} {}

GQuad::GQuad(const GRectBase<double>& rect)
    : fCorners{GPointBase<double>(rect.left, rect.bottom), GPointBase<double>(rect.right, rect.bottom),
               GPointBase<double>(rect.right, rect.top), GPointBase<double>(rect.left, rect.top)} {}

bool GQuad::ContainsPoint(double x, double y) const {
    if (std::isnan(x) || std::isnan(y) || QuadHasNaN(fCorners)) return false;
    double points[10];
    QuadOutline(fCorners, points);
    // The winding test leaves out parts of the outline (it is half-open), and a
    // region shrunk to a line or a point has no inside at all: the outline
    // itself is tested too.
    return GPointInPolygon(x, y, points, 4) || GPolylineTouchesRect(points, 5, x, y, x, y);
}

bool GQuad::ContainsRect(const GRectBase<double>& rect) const {
    return ContainsPoint(rect.left, rect.bottom) && ContainsPoint(rect.right, rect.bottom) &&
           ContainsPoint(rect.right, rect.top) && ContainsPoint(rect.left, rect.top);
}

bool GQuad::IntersectsRect(const GRectBase<double>& rect, bool containmentFirst) const {
    if (containmentFirst && ContainsRect(rect)) return true;
    if (std::isnan(rect.left) || std::isnan(rect.bottom) || std::isnan(rect.right) ||
        std::isnan(rect.top) || QuadHasNaN(fCorners))
        return false;
    double points[10];
    QuadOutline(fCorners, points);
    return GPolylineTouchesRect(points, 5, rect.left, rect.bottom, rect.right, rect.top);
}

GRectBase<double> GQuad::GetBox() const {
    GRectBase<double> box(fCorners[0].x, fCorners[0].y, fCorners[0].x, fCorners[0].y);
    for (int i = 1; i < 4; ++i) {
        if (fCorners[i].x < box.left) box.left = fCorners[i].x;
        if (fCorners[i].x > box.right) box.right = fCorners[i].x;
        if (fCorners[i].y < box.bottom) box.bottom = fCorners[i].y;
        if (fCorners[i].y > box.top) box.top = fCorners[i].y;
    }
    return box;
}
