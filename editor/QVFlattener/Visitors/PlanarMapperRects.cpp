// Placed rectangles (images in their unit square, shadings over their box)
// as regions cut to the limit rectangle: the parallelogram is clipped edge
// by edge and the gaps are filled with the limit rectangle's corners,
// walked in the parallelogram's own direction of rotation.
#include <cmath>

#include "DBPaths.h"
#include "GNumerics.h"
#include "PlanarMapper.h"
#include "QVTrapError.h"

namespace QVTrapper {

namespace {

// Both tables are indexed by the zones of RectZone. The first gives the middle zone of a zone's
// row, the second the middle zone of its column, so 4 stands for the centre band. Zone 8 gives 7
// and 5: bottom row, right column.
constexpr int32_t kRowMiddle[9] = {1, 1, 1, 4, 4, 4, 7, 7, 7};
constexpr int32_t kColumnMiddle[9] = {3, 4, 5, 3, 4, 5, 3, 4, 5};

bool NearlyEqual(const GPointBase<double>& a, const GPointBase<double>& b) {
    return GIsEqualDoubleDefault(a.x, b.x) && GIsEqualDoubleDefault(a.y, b.y);
}

// Closed on all four sides, unlike the bands of RectZone: a point on the right or top edge is
// inside here but lies in an outer zone there.
bool Inside(const GRectBase<double>& r, const GPointBase<double>& p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.bottom && p.y <= r.top;
}

// Whether a point lies in the closed parallelogram p0..p3 (convex, in
// either direction of rotation).
bool InParallelogram(const GPointBase<double> (&p)[4], const GPointBase<double>& q) {
    int positive = 0, negative = 0;
    for (int i = 0; i < 4; ++i) {
        const GPointBase<double>& a = p[i];
        const GPointBase<double>& b = p[(i + 1) % 4];
        // The sign tells on which side of the edge from a to b the point lies. Signs of one kind
        // mean inside for either rotation; a zero counts for neither side, so a point on the
        // border is still in.
        const double cross = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        if (cross > 0) ++positive;
        if (cross < 0) ++negative;
    }
    return positive == 0 || negative == 0;
}

}  // namespace

// Numbers the nine fields from 0 at top left to 8 at bottom right. The left and bottom edges
// belong to the middle bands, the right and top edges to the outer ones: in a rectangle from 0 to
// 10, the point (10, 5) has column 2 and row 1, so zone 5.
int32_t RectZone(const GRectBase<double>& r, const GPointBase<double>& p) {
    const int32_t column = p.x < r.left ? 0 : (p.x < r.right ? 1 : 2);
    const int32_t row = p.y >= r.top ? 0 : (p.y >= r.bottom ? 1 : 2);
    return row * 3 + column;
}

GPointBase<double> RectCorner(const GRectBase<double>& r, int32_t zone) {
    if (zone < 0 || zone > 8) zone = 4;
    const double y = kRowMiddle[zone] == 7 ? r.bottom : r.top;
    const double x = kColumnMiddle[zone] == 3 ? r.left : r.right;
    return GPointBase<double>(x, y);
}

// Gives the corner reached next when walking from p along the border: clockwise from the left edge
// that is zone 0, top left. Exact comparison works because ClipSegmentToRect writes the edge's own
// coordinate into a cut point. A point off the border gives 4.
int32_t RectEdgeCorner(const GRectBase<double>& r, const GPointBase<double>& p, bool clockwise) {
    if (p.x == r.left) return clockwise ? 0 : 6;
    if (p.y == r.top) return clockwise ? 2 : 0;
    if (p.x == r.right) return clockwise ? 8 : 2;
    if (p.y != r.bottom) return 4;
    return clockwise ? 6 : 8;
}

ClippedSegment ClipSegmentToRect(const GRectBase<double>& r, const GPointBase<double>& p, const GPointBase<double>& q) {
    const ClippedSegment rejected{false, p, q};
    const int32_t zp = RectZone(r, p), zq = RectZone(r, q);
    // With both ends in the same outer column or row the segment cannot enter. A segment lying
    // along the top or right edge is rejected here too, and RectangleToRegion then treats it as a
    // gap and brings its corners back.
    if ((kColumnMiddle[zp] == kColumnMiddle[zq] && kColumnMiddle[zp] != 4) ||
        (kRowMiddle[zp] == kRowMiddle[zq] && kRowMiddle[zp] != 4))
        return rejected;
    if (Inside(r, p) && Inside(r, q)) return ClippedSegment{true, p, q};
    if (r.IsZero()) return rejected;
    GPointBase<double> a = p, b = q;
    if (a.x != b.x) {
        // lo and hi refer to a and b themselves, so cutting either end keeps the direction from p
        // to q.
        GPointBase<double>& lo = a.x < b.x ? a : b;
        GPointBase<double>& hi = a.x < b.x ? b : a;
        // The part of the way from lo to hi at which the left edge is met. In a rectangle from 0
        // to 10, (-5, 0) to (5, 10) gives 0.5 and moves lo to (0, 5). Above 1, hi is left of the
        // edge as well.
        const double t = (r.left - lo.x) / (hi.x - lo.x);
        if (t > 1) return rejected;
        if (t > 0) lo = GPointBase<double>(r.left, lo.y * (1 - t) + hi.y * t);
        const double u = (r.right - hi.x) / (lo.x - hi.x);
        if (u > 1) return rejected;
        if (u > 0) hi = GPointBase<double>(r.right, hi.y * (1 - u) + lo.y * u);
    }
    // A horizontal segment needs no vertical cut, as the outer rows were rejected above, and the
    // division below would be by zero.
    if (a.y == b.y) return ClippedSegment{true, a, b};
    GPointBase<double>& lo = a.y < b.y ? a : b;
    GPointBase<double>& hi = a.y < b.y ? b : a;
    const double t = (r.bottom - lo.y) / (hi.y - lo.y);
    if (t > 1) return rejected;
    if (t > 0) lo = GPointBase<double>(lo.x * (1 - t) + hi.x * t, r.bottom);
    const double u = (r.top - hi.y) / (lo.y - hi.y);
    if (u > 1) return rejected;
    if (u > 0) hi = GPointBase<double>(hi.x * (1 - u) + lo.x * u, r.top);
    return ClippedSegment{true, a, b};
}

std::vector<GPointBase<double>> RectCornerWalk(const GRectBase<double>& r, const GPointBase<double>& exit,
                                               const GPointBase<double>& entry, bool clockwise) {
    const int32_t cw[4] = {6, 0, 2, 8};
    const int32_t ccw[4] = {6, 8, 2, 0};
    const int32_t* cycle = clockwise ? cw : ccw;
    const int32_t from = RectEdgeCorner(r, exit, clockwise);
    const int32_t to = RectEdgeCorner(r, entry, clockwise);
    int32_t start = 0;
    for (int32_t i = 0; i < 4; ++i)
        if (cycle[i] == from) start = i;
    std::vector<GPointBase<double>> corners;
    // The walk stops before the corner that follows the entry. Clockwise from the left edge to the
    // right edge runs from 0 to 8 and adds zones 0 and 2; exit and entry on the same edge add
    // nothing.
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t corner = cycle[(start + k) % 4];
        if (corner == to) break;
        corners.push_back(RectCorner(r, corner));
    }
    return corners;
}

KvelDB::Path* PlanarMapper::PointsToOutline(const std::vector<Point>& points) const {
    if (points.empty()) return nullptr;
    int32_t row = 0, column = 0;
    // Checked for all points before the path is made, so the throw leaves nothing to release.
    for (const Point& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) throw QVTrapError(8210);
    Place(points.front().x, points.front().y, row, column);
    KvelDB::Path* outline = KvelDB::patnew(row, column);
    for (size_t i = 1; i < points.size(); ++i) {
        Place(points[i].x, points[i].y, row, column);
        KvelDB::patlin(outline, row, column);
    }
    KvelDB::patclose(outline);
    return outline;
}

KvelDB::Sequence* PlanarMapper::RectangleToRegion(const Rect& r) const {
    KvelDB::Sequence* region = KvelDB::seqmake();
    try {
        // Without rotation or skew the result stays upright, so clamping each corner cuts it
        // correctly and no clipping is needed.
        if (fBase.b == 0 && fBase.c == 0) {
            const Point corners[4] = {Point(r.left, r.bottom), Point(r.left, r.top), Point(r.right, r.top),
                                      Point(r.right, r.bottom)};
            int32_t row = 0, column = 0;
            ToPlanarClamped(corners[0].x, corners[0].y, row, column);
            KvelDB::Path* outline = KvelDB::patnew(row, column);
            KvelDB::objapp(region, outline);
            for (int i = 1; i < 4; ++i) {
                ToPlanarClamped(corners[i].x, corners[i].y, row, column);
                KvelDB::patlin(outline, row, column);
            }
            KvelDB::patclose(outline);
            return region;
        }
        Point p[4] = {Point(r.left, r.bottom), Point(r.left, r.top), Point(r.right, r.top), Point(r.right, r.bottom)};
        for (Point& q : p) Transformed(q);
        const Matrix& w = fWorking;
        // The corners run clockwise from bottom left, and a positive determinant keeps that
        // direction while a mirroring matrix reverses it.
        const bool clockwise = w.a * w.d - w.c * w.b > 0;
        ClippedSegment edges[4];
        bool anyVisible = false;
        for (int i = 0; i < 4; ++i) {
            edges[i] = ClipSegmentToRect(fLimit, p[i], p[(i + 1) % 4]);
            anyVisible = anyVisible || edges[i].visible;
        }
        std::vector<Point> points;
        if (!anyVisible) {
            // No edge crosses the limit rectangle: the parallelogram holds
            // it whole or misses it. Testing the limit rectangle's centre
            // against the parallelogram itself (not its box) keeps a thin
            // slanted shape beside the page from covering it.
            const Point centre((fLimit.left + fLimit.right) / 2, (fLimit.bottom + fLimit.top) / 2);
            if (!InParallelogram(p, centre)) return region;
            for (int32_t corner : {6, 0, 2, 8}) points.push_back(RectCorner(fLimit, corner));
        } else {
            int first = 0;
            while (!edges[first].visible) ++first;
            points.push_back(edges[first].first);
            points.push_back(edges[first].second);
            bool gap = false;
            for (int k = 1; k < 4; ++k) {
                const ClippedSegment& edge = edges[(first + k) % 4];
                if (!edge.visible) {
                    gap = true;
                    continue;
                }
                if (gap) {
                    for (const Point& c : RectCornerWalk(fLimit, points.back(), edge.first, clockwise))
                        points.push_back(c);
                    gap = false;
                }
                // Neighbouring edges share a corner, which is added once; the tolerance also
                // catches ends that differ by rounding.
                if (!NearlyEqual(edge.first, points.back())) points.push_back(edge.first);
                if (!NearlyEqual(edge.second, points.back())) points.push_back(edge.second);
            }
            // A gap still open here runs from the last visible edge round to the first one, where
            // the list began.
            if (gap)
                for (const Point& c : RectCornerWalk(fLimit, points.back(), points.front(), clockwise))
                    points.push_back(c);
        }
        if (KvelDB::Path* outline = PointsToOutline(points)) KvelDB::objapp(region, outline);
    } catch (...) {
        KvelDB::objdel(region);
        throw;
    }
    return region;
}

}  // namespace QVTrapper
