#pragma once
// The pixels a shading paints: a device outline of the painted area (lines
// and cubic arcs) scan-converted by pixel centres, or, for meshes, the
// union of the regions of their triangles and patch outlines. Extended
// axial and radial shadings are cut to the device rectangle before
// conversion, so an extension to infinity costs no more than what shows.
//
// Every answer lies inside the device rectangle; an empty one is a null
// handle. Conversions use the process's scan converter: call these on the
// thread that rasterises.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Outline.h"
#include "RenderGeometry.h"
#include "RessImpl.h"

namespace VOZOrivu {
namespace Private {

class GourardShadedTriangle;

// One retained patch of a patch mesh: its grid of cells, whose (rows + 1) x
// (columns + 1) points lie row by row in the vertex list after those of the
// patches before it, and whether its control net may fold over itself (its
// triangles then give its region instead of its outline).
struct PatchInformation {
    int32_t rows = 0;
    int32_t columns = 0;
    bool mayFold = false;
};

// Triangles are scan-converted in batches of this many, in list order.
constexpr size_t kTriangleBatch = 1000;

// deviceMatrix: user space to device space, a b c d e f; deviceRect: x0 y0
// x1 y1, half open.

// The pixels whose centres the path covers (nonzero), or, when there are
// none, every pixel the path touches; within the device rectangle.
RessHandle pathToRegion(const Outline& path, const int32_t deviceRect[4]);

// matrix: shading space to user space; domain: xmin, ymin, xmax, ymax.
RessHandle functionBasedCoverage(const double matrix[6], const double domain[4], const double deviceMatrix[6],
                                 const int32_t deviceRect[4]);
RessHandle axialCoverage(const Point2D& p0, const Point2D& p1, bool extendStart, bool extendEnd,
                         const double deviceMatrix[6], const int32_t deviceRect[4]);
RessHandle radialCoverage(const Circle& c0, const Circle& c1, bool extendStart, bool extendEnd,
                          const double deviceMatrix[6], const int32_t deviceRect[4]);
// Vertices in device space; collinear triangles add nothing.
RessHandle triangleCoverage(const std::vector<Point2D>& vertices,
                            const std::vector<std::shared_ptr<GourardShadedTriangle>>& triangles,
                            const int32_t deviceRect[4]);
// The triangles of patch p follow those of the patches before it, two per
// grid cell.
RessHandle patchCoverage(const std::vector<PatchInformation>& patches, const std::vector<Point2D>& vertices,
                         const std::vector<std::shared_ptr<GourardShadedTriangle>>& triangles,
                         const int32_t deviceRect[4]);

// The [first, end) ranges of the batches of `count` triangles.
std::vector<std::pair<size_t, size_t>> TriangleBatches(size_t count);

}  // namespace Private
}  // namespace VOZOrivu
