#include "ShadingCoverage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "GMatrixBase.h"
#include "GNumerics.h"
#include "GRectBase.h"
#include "ScanConverter.h"
#include "ScanParams.h"
#include "TriangleMeshShadingResolver.h"

namespace VOZOrivu {
namespace Private {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLargest = std::numeric_limits<double>::max();
constexpr float kCoverageFlatness = 0.2f;

GMatrixBase<double> MatrixOf(const double m[6]) { return GMatrixBase<double>(m[0], m[1], m[2], m[3], m[4], m[5]); }

Point2D Map(const GMatrixBase<double>& m, const Point2D& p) {
    return Point2D(m.a * p.x + m.c * p.y + m.e, m.b * p.x + m.d * p.y + m.f);
}

bool IsFinitePoint(const Point2D& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Whether every point of the outline is a finite number: geometry without
// an answer (no tangent, no crossing) paints nothing rather than handing a
// NaN to the converter.
bool IsFiniteOutline(const Outline& outline) {
    for (const OutlineElement& e : outline.elements)
        if (!std::isfinite(e.x) || !std::isfinite(e.y)) return false;
    return true;
}

RessHandle DeviceRectRegion(const int32_t deviceRect[4]) {
    if (deviceRect[0] >= deviceRect[2] || deviceRect[1] >= deviceRect[3]) return RessHandle();
    return MakeRectRegion(RessRect{deviceRect[0], deviceRect[1], deviceRect[2], deviceRect[3]});
}

// The arc of `circle` from angle a0 to a1 counter-clockwise in user space,
// at most a quarter circle per curve, mapped to device space. With
// `reversed` the arc is appended from a1 back to a0. The first point is
// moved to, or, with `join`, reached by a line.
void AppendArc(OutlineBuilder& path, const Circle& circle, double a0, double a1, const GMatrixBase<double>& device,
               bool reversed, bool join) {
    double sweep = a1 - a0;
    if (a0 > a1) sweep += 2 * kPi;
    const int32_t pieces = std::max(0, static_cast<int32_t>(std::ceil(2 * sweep / kPi)));
    std::vector<CubicBezier> curves;
    for (int32_t k = 0; k < pieces; ++k) {
        const double from = a0 + sweep * k / pieces;
        const double to = k + 1 == pieces ? a0 + sweep : a0 + sweep * (k + 1) / pieces;
        curves.push_back(circle.ArcBezier(from, to));
    }
    if (reversed) {
        std::reverse(curves.begin(), curves.end());
        for (CubicBezier& c : curves) c = CubicBezier(c.p[3], c.p[2], c.p[1], c.p[0]);
    }
    const Point2D start = curves.empty() ? circle.PointAtAngle(reversed ? a1 : a0) : curves.front().p[0];
    if (join) {
        path.LineTo(Map(device, start));
    } else {
        path.MoveTo(Map(device, start));
    }
    for (const CubicBezier& c : curves) path.CurveTo(Map(device, c.p[1]), Map(device, c.p[2]), Map(device, c.p[3]));
}

// The outline of the convex hull of two circles around their far sides;
// false when the circles have no outer tangents.
bool AppendHull(OutlineBuilder& path, const Circle& c0, const Circle& c1, const GMatrixBase<double>& device) {
    if (c0.r > 0) {
        double first, second;
        c0.TangentAngles(c1, first, second);
        if (IsNoValue(first) || IsNoValue(second)) return false;
        AppendArc(path, c0, first, second, device, false, false);
    } else {
        path.MoveTo(Map(device, Point2D(c0.x, c0.y)));
    }
    if (c1.r > 0) {
        double first, second;
        c1.TangentAngles(c0, first, second);
        if (IsNoValue(first) || IsNoValue(second)) return false;
        AppendArc(path, c1, first, second, device, false, true);
    } else {
        path.LineTo(Map(device, Point2D(c1.x, c1.y)));
    }
    path.LineTo(path.StartPoint());
    return true;
}

// The part inside both of two crossing circles, wound against the hull so
// that it leaves a hole; false when the crossing points cannot be found.
bool AppendLens(OutlineBuilder& path, const Circle& c0, const Circle& c1, const GMatrixBase<double>& device) {
    double first0, second0, first1, second1;
    c0.IntersectionAngles(c1, first0, second0);
    c1.IntersectionAngles(c0, first1, second1);
    if (IsNoValue(first0) || IsNoValue(second0) || IsNoValue(first1) || IsNoValue(second1)) return false;
    AppendArc(path, c0, first0, second0, device, true, false);
    AppendArc(path, c1, first1, second1, device, true, true);
    return true;
}

// The larger of two nested circles less the smaller; a larger circle of
// the largest radius stands for the whole device rectangle.
void AppendDisc(OutlineBuilder& path, const Circle& c0, const Circle& c1, const GMatrixBase<double>& device,
                const int32_t deviceRect[4]) {
    const Circle& large = c0.r > c1.r ? c0 : c1;
    const Circle& small = c0.r > c1.r ? c1 : c0;
    if (large.r == kLargest) {
        // Wound as the circles' device images are, so that the smaller disc
        // stays a hole whichever way the device matrix turns.
        const double x0 = deviceRect[0], y0 = deviceRect[1], x1 = deviceRect[2], y1 = deviceRect[3];
        if (device.a * device.d - device.b * device.c < 0) {
            path.MoveTo(Point2D(x0, y0));
            path.LineTo(Point2D(x0, y1));
            path.LineTo(Point2D(x1, y1));
            path.LineTo(Point2D(x1, y0));
            path.ClosePath();
        } else {
            path.AddRect(x0, y0, x1, y1);
        }
    } else if (large.r > 0) {
        AppendArc(path, large, 0, 2 * kPi, device, false, false);
        path.ClosePath();
    }
    if (small.r > 0) AppendArc(path, small, 0, 2 * kPi, device, true, false);
}

Circle CircleAt(const Circle& c0, const Circle& c1, double s) {
    return Circle(c0.x + s * (c1.x - c0.x), c0.y + s * (c1.y - c0.y), std::max(0.0, c0.r + s * (c1.r - c0.r)));
}

// The circles as far as the extend flags carry them within the user-space
// box of the device rectangle.
void ExtendCircles(Circle& c0, Circle& c1, bool extendStart, bool extendEnd, const GRectBase<double>& box) {
    if (c0.DiscsOverlap(c1) && !c0.BoundariesCross(c1)) {
        const bool startLarger = c0.r > c1.r;
        if (extendStart) c0.r = startLarger ? kLargest : 0;
        if (extendEnd) c1.r = startLarger ? 0 : kLargest;
        return;
    }
    double sMin = 0, sMax = 1;
    if (extendStart) sMin = c1.r > c0.r ? -c0.r / (c1.r - c0.r) : -kLargest;
    if (extendEnd) sMax = c0.r > c1.r ? c1.r / (c0.r - c1.r) + 1 : kLargest;
    double first, second;
    c0.TangentAngles(c1, first, second);
    if (IsNoValue(first) || IsNoValue(second)) return;
    double low = kLargest, high = -kLargest;
    for (double angle : {first, second}) {
        const Point2D t0 = c0.PointAtAngle(angle);
        const Point2D t1 = c1.PointAtAngle(angle);
        const double dx = t1.x - t0.x, dy = t1.y - t0.y;
        double e0, e1;
        if (std::fabs(dy) > std::fabs(dx)) {
            e0 = (box.bottom - t0.y) / dy;
            e1 = (box.top - t0.y) / dy;
        } else if (dx != 0) {
            e0 = (box.left - t0.x) / dx;
            e1 = (box.right - t0.x) / dx;
        } else {
            e0 = 0;  // a tangent of no length: the circles are points
            e1 = 1;
        }
        if (e0 > e1) std::swap(e0, e1);
        low = std::min(low, std::min(std::max(e0, sMin), sMax));
        high = std::max(high, std::min(std::max(e1, sMin), sMax));
    }
    if (!std::isfinite(low) || !std::isfinite(high)) return;
    const Circle start = CircleAt(c0, c1, low);
    const Circle end = CircleAt(c0, c1, high);
    c0 = start;
    c1 = end;
}

// One closed subpath per triangle of [first, end) that has an area, wound
// the same way.
Outline TriangleOutline(const std::vector<Point2D>& vertices,
                        const std::vector<std::shared_ptr<GourardShadedTriangle>>& triangles, size_t first, size_t end) {
    OutlineBuilder path;
    for (size_t k = first; k < end; ++k) {
        const GourardShadedTriangle* t = triangles[k].get();
        if (!t || t->Vertex(0) >= vertices.size() || t->Vertex(1) >= vertices.size() ||
            t->Vertex(2) >= vertices.size())
            continue;
        const Point2D& a = vertices[t->Vertex(0)];
        const Point2D& b = vertices[t->Vertex(1)];
        const Point2D& c = vertices[t->Vertex(2)];
        // One point beyond every number would spoil its whole batch.
        if (!IsFinitePoint(a) || !IsFinitePoint(b) || !IsFinitePoint(c)) continue;
        const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (cross > 0) {
            path.MoveTo(a);
            path.LineTo(b);
            path.LineTo(c);
        } else if (cross < 0) {
            path.MoveTo(a);
            path.LineTo(c);
            path.LineTo(b);
        } else {
            continue;  // collinear (or no number): no area
        }
        path.ClosePath();
    }
    return path.Take();
}

RessHandle TriangleRangeRegion(const std::vector<Point2D>& vertices,
                               const std::vector<std::shared_ptr<GourardShadedTriangle>>& triangles, size_t first,
                               size_t end, const int32_t deviceRect[4]) {
    RessHandle region;
    for (const std::pair<size_t, size_t>& batch : TriangleBatches(end - first))
        region = UniteRegions(region, pathToRegion(TriangleOutline(vertices, triangles, first + batch.first,
                                                                   first + batch.second),
                                                   deviceRect));
    return region;
}

RessHandle Compacted(RessHandle region) {
    if (region && region->ReferenceCount() == 1) region->Simplify();
    return region;
}

// A patch's corners turn at a, b, c, e in this order: the sign of the cross
// product at each.
int32_t TurnSign(const Point2D& previous, const Point2D& at, const Point2D& next) {
    const double cross = (at.x - previous.x) * (next.y - previous.y) - (at.y - previous.y) * (next.x - previous.x);
    return cross > 0 ? 1 : cross < 0 ? -1 : 0;
}

}  // namespace

std::vector<std::pair<size_t, size_t>> TriangleBatches(size_t count) {
    std::vector<std::pair<size_t, size_t>> batches;
    for (size_t first = 0; first < count; first += kTriangleBatch)
        batches.emplace_back(first, std::min(count, first + kTriangleBatch));
    return batches;
}

RessHandle pathToRegion(const Outline& path, const int32_t deviceRect[4]) {
    const RessHandle rect = DeviceRectRegion(deviceRect);
    if (!rect || path.IsEmpty() || !IsFiniteOutline(path)) return RessHandle();
    const RessRect bounds{deviceRect[0], deviceRect[1], deviceRect[2], deviceRect[3]};
    RessHandle region = ScanConvertOutline(path, bounds, ScanParams(kScanCentres, kCoverageFlatness));
    if (!region) region = ScanConvertOutline(path, bounds, ScanParams(kScanNonZero, kCoverageFlatness));
    // The converter keeps to the rectangle's rows only.
    return IntersectRegions(region, rect);
}

RessHandle functionBasedCoverage(const double matrix[6], const double domain[4], const double deviceMatrix[6],
                                 const int32_t deviceRect[4]) {
    GMatrixBase<double> m = MatrixOf(matrix);
    m.Concat(MatrixOf(deviceMatrix));
    OutlineBuilder path;
    path.MoveTo(Map(m, Point2D(domain[0], domain[1])));
    path.LineTo(Map(m, Point2D(domain[2], domain[1])));
    path.LineTo(Map(m, Point2D(domain[2], domain[3])));
    path.LineTo(Map(m, Point2D(domain[0], domain[3])));
    path.ClosePath();
    return pathToRegion(path.GetOutline(), deviceRect);
}

RessHandle axialCoverage(const Point2D& p0, const Point2D& p1, bool extendStart, bool extendEnd,
                         const double deviceMatrix[6], const int32_t deviceRect[4]) {
    if (extendStart && extendEnd) return DeviceRectRegion(deviceRect);
    Segment2D first = Segment2D(p0, p1).NormalThrough(p0);
    Segment2D second = Segment2D(p0, p1).NormalThrough(p1);
    const GEngineTolerance tolerance = GGetEngineTolerance();
    if (GIsEqualDouble2(p0.x, p0.y, p1.x, p1.y, tolerance.tolerance, tolerance.relative)) {
        if (!extendEnd) return RessHandle();
        first = second = Segment2D(p0, Point2D(p0.x, p0.y + 1));
    }
    const GMatrixBase<double> device = MatrixOf(deviceMatrix);
    first = Segment2D(Map(device, first.Start()), Map(device, first.End()));
    second = Segment2D(Map(device, second.Start()), Map(device, second.End()));

    const double rx0 = deviceRect[0], ry0 = deviceRect[1], rx1 = deviceRect[2], ry1 = deviceRect[3];
    const double dx = first.x1 - first.x0, dy = first.y1 - first.y0;
    // A direction the device matrix flattens to nothing paints nothing.
    if (!(dx != 0 || dy != 0) || !std::isfinite(dx) || !std::isfinite(dy)) return RessHandle();
    // Each line across the rectangle, from one edge to the opposite one;
    // `along` picks the coordinate the lines are compared and shifted in.
    const bool steep = std::fabs(dy) > std::fabs(dx);
    const auto across = [&](const Segment2D& line) {
        if (steep) {
            const double k = (line.x1 - line.x0) / (line.y1 - line.y0);
            return Segment2D(line.x0 + (ry0 - line.y0) * k, ry0, line.x0 + (ry1 - line.y0) * k, ry1);
        }
        const double k = (line.y1 - line.y0) / (line.x1 - line.x0);
        return Segment2D(rx0, line.y0 + (rx0 - line.x0) * k, rx1, line.y0 + (rx1 - line.x0) * k);
    };
    first = across(first);
    second = across(second);
    const auto start = [&](const Segment2D& line) { return steep ? line.x0 : line.y0; };
    // Shifts the line so that its largest coordinate lies on the near edge,
    // or its smallest on the far one.
    const auto shift = [&](Segment2D& line, bool toNear) {
        const double low = steep ? std::min(line.x0, line.x1) : std::min(line.y0, line.y1);
        const double high = steep ? std::max(line.x0, line.x1) : std::max(line.y0, line.y1);
        const double delta = toNear ? (steep ? rx0 : ry0) - high : (steep ? rx1 : ry1) - low;
        if (steep) {
            line.x0 += delta;
            line.x1 += delta;
        } else {
            line.y0 += delta;
            line.y1 += delta;
        }
    };
    if (extendStart) {
        shift(first, start(second) > start(first));
    } else if (extendEnd) {
        shift(second, start(second) < start(first));
    }
    OutlineBuilder path;
    path.MoveTo(first.Start());
    path.LineTo(first.End());
    path.LineTo(second.End());
    path.LineTo(second.Start());
    path.ClosePath();
    return pathToRegion(path.GetOutline(), deviceRect);
}

RessHandle radialCoverage(const Circle& start, const Circle& end, bool extendStart, bool extendEnd,
                          const double deviceMatrix[6], const int32_t deviceRect[4]) {
    const GMatrixBase<double> device = MatrixOf(deviceMatrix);
    GMatrixBase<double> inverse = device;
    inverse.Invert();
    GRectBase<double> box(deviceRect[0], deviceRect[1], deviceRect[2], deviceRect[3]);
    box.Transform(inverse);

    Circle c0 = start, c1 = end;
    // Circles of no size, or beyond every number, bound nothing.
    for (const Circle* c : {&c0, &c1})
        if (!std::isfinite(c->x) || !std::isfinite(c->y) || !std::isfinite(c->r) || c->r < 0) return RessHandle();
    if (extendStart || extendEnd) ExtendCircles(c0, c1, extendStart, extendEnd, box);

    OutlineBuilder path;
    if (c0.DiscsOverlap(c1) && !c0.BoundariesCross(c1)) {
        AppendDisc(path, c0, c1, device, deviceRect);
    } else {
        if (!AppendHull(path, c0, c1, device)) return RessHandle();
        if (c0.BoundariesCross(c1) && !AppendLens(path, c0, c1, device)) return RessHandle();
    }
    path.ClosePath();
    return pathToRegion(path.GetOutline(), deviceRect);
}

RessHandle triangleCoverage(const std::vector<Point2D>& vertices,
                            const std::vector<std::shared_ptr<GourardShadedTriangle>>& triangles,
                            const int32_t deviceRect[4]) {
    return Compacted(TriangleRangeRegion(vertices, triangles, 0, triangles.size(), deviceRect));
}

RessHandle patchCoverage(const std::vector<PatchInformation>& patches, const std::vector<Point2D>& vertices,
                         const std::vector<std::shared_ptr<GourardShadedTriangle>>& triangles,
                         const int32_t deviceRect[4]) {
    OutlineBuilder outlines;
    struct Folding {
        size_t first;
        size_t end;
    };
    std::vector<Folding> folding;
    size_t vertex = 0;
    size_t triangle = 0;
    for (const PatchInformation& patch : patches) {
        const size_t rows = static_cast<size_t>(std::max(patch.rows, 0));
        const size_t columns = static_cast<size_t>(std::max(patch.columns, 0));
        const size_t points = (rows + 1) * (columns + 1);
        const size_t cells = 2 * rows * columns;
        if (vertex + points > vertices.size()) break;  // a patch the lists do not hold
        bool finite = true;
        for (size_t k = 0; k < points; ++k) finite = finite && IsFinitePoint(vertices[vertex + k]);
        if (!finite) {
            // Left out, so that the other patches' outlines still convert.
        } else if (patch.mayFold) {
            folding.push_back({std::min(triangle, triangles.size()), std::min(triangle + cells, triangles.size())});
        } else {
            const auto grid = [&](size_t i, size_t j) { return vertices[vertex + i * (columns + 1) + j]; };
            const Point2D a = grid(0, 0), b = grid(0, columns), c = grid(rows, columns), e = grid(rows, 0);
            const int32_t atA = TurnSign(e, a, b);
            const int32_t total = atA + TurnSign(a, b, c) + TurnSign(b, c, e) + TurnSign(c, e, a);
            outlines.MoveTo(a);
            if (total < 0 || (total == 0 && atA < 0)) {
                for (size_t j = 1; j <= columns; ++j) outlines.LineTo(grid(0, j));
                for (size_t i = 1; i <= rows; ++i) outlines.LineTo(grid(i, columns));
                for (size_t j = columns; j-- > 0;) outlines.LineTo(grid(rows, j));
                for (size_t i = rows; i-- > 0;) outlines.LineTo(grid(i, 0));
            } else if (total > 0 || atA > 0) {
                for (size_t i = 1; i <= rows; ++i) outlines.LineTo(grid(i, 0));
                for (size_t j = 1; j <= columns; ++j) outlines.LineTo(grid(rows, j));
                for (size_t i = rows; i-- > 0;) outlines.LineTo(grid(i, columns));
                for (size_t j = columns; j-- > 0;) outlines.LineTo(grid(0, j));
            }
            outlines.ClosePath();
        }
        vertex += points;
        triangle += cells;
    }
    RessHandle region = pathToRegion(outlines.GetOutline(), deviceRect);
    for (const Folding& f : folding)
        region = UniteRegions(region, pathToRegion(TriangleOutline(vertices, triangles, f.first, f.end), deviceRect));
    return Compacted(region);
}

}  // namespace Private
}  // namespace VOZOrivu
