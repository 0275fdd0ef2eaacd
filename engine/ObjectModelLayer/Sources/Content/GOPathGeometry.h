#pragma once
// The area that a path paints, without rasterising: paths are flattened into
// polygonal contours, dashed and stroked into small polygons, and those are
// tested against a hit region (GQuad) or measured.
//
// All operations are stateless. Contours live in the path's user space; the
// path's matrix maps them into the parent's space, where hit regions and
// reported boxes live. The window is a rectangle of user space outside which
// no detail is worked out: only segments that meet it are flattened and
// tested in full, the rest is kept only as far as winding counts and the
// dash pattern need it, so a hit test costs little beyond one pass over the
// path for the parts of a path that lie away from the region.
//
// A path is given by the path data of its sub-paths (GPathBuffer elements,
// each sub-path one contour), its matrix and its line state, which says
// whether and how it is stroked and filled.
#include <cstdint>

#include "GBuffer.h"
#include "GMatrixBase.h"
#include "GODashPattern.h"
#include "GOLineState.h"
#include "GOPathSegment.h"
#include "GPointBase.h"
#include "GQuad.h"
#include "GRectBase.h"
#include "GTable.h"

class GOPath;

class GOPathGeometry {
public:
    using Point = GPointBase<double>;
    using Rect = GRectBase<double>;
    using Matrix = GMatrixBase<double>;

    // How HitTestPolygons combines its contours.
    enum PolygonMode : int32_t { kNonZero = 0, kEvenOdd = 1, kAnyPolygon = 2 };

    // Curves are never cut into more pieces than this, whatever their size
    // or the tolerance asked for.
    static constexpr int32_t kMaxCurvePieces = 1024;
    // CurveLength never splits a curve deeper than this.
    static constexpr int32_t kMaxCurveLengthDepth = 14;
    // A dash pattern that would cut more pieces than this out of the part of
    // the contours inside the window is not drawn: the contours stay solid.
    static constexpr int32_t kMaxDashPieces = GODashPattern::kMaxPieces;

    // --- Paths ---

    // Whether the painted area of the path (fill under its fill rule, stroke
    // under its line state) meets the region, given in the parent's space.
    // `tolerance` is the flattening tolerance in user-space units.
    static bool HitTest(const GQuad& region, const GTable<const GBuffer*>& subPaths,
                        const Matrix& matrix, const GOLineState& lineState, double tolerance);
    // The box of the painted area in the parent's space, stroke included.
    static void GetStrokedBoundingBox(Rect& out, const GTable<const GBuffer*>& subPaths,
                                      const Matrix& matrix, const GOLineState& lineState);
    // The same two for a path: its sub-paths, matrix and line state.
    static bool HitTest(const GQuad& region, const GOPath& path, double tolerance);
    static void GetStrokedBoundingBox(Rect& out, const GOPath& path);
    // One contour per sub-path, in order, worked out in detail inside the
    // window (given in the parent's space, grown by the stroke's reach);
    // sub-paths that can touch no point of the window are left out.
    static void Flatten(GOPathContourSet& out, const Rect& window,
                        const GTable<const GBuffer*>& subPaths, const Matrix& matrix,
                        const GOLineState& lineState, double tolerance);
    // The contour of one sub-path's elements, without window: lines stay
    // lines, curves stay whole.
    static void MakeSegments(const GBuffer& subPath, GOPathContour& out);

    // --- Polygons ---

    // Whether the polygons of the contours, mapped through `matrix`, meet the
    // region under `mode`.
    static bool HitTestPolygons(const GQuad& region, const Matrix& matrix, int32_t mode,
                                const GOPathContourSet& contours);
    // The parity (0 or 1), or else the winding number, of the contour's
    // polygon at the point.
    static int32_t ContainsPoint(const GOPathContour& contour, const Point& p, bool parity);
    // Whether a kLine segment of the contour crosses the segment p-q.
    static bool CrossesSegment(const GOPathContour& contour, const Point& p, const Point& q);
    // Whether the segments a-b and c-d cross; touching ends count, and so do
    // parallel segments (callers check that the boxes overlap first).
    static bool SegmentsCross(const Point& a, const Point& b, const Point& c, const Point& d);
    // The box of the contours mapped through `matrix` (unflattened curves
    // with their control points).
    static void GetContoursBox(Rect& out, const GOPathContourSet& contours, const Matrix& matrix);

    // --- Curves ---

    // Into how many line pieces the cubic p0..p3 is cut for the tolerance: at
    // least 2, at most kMaxCurvePieces (also for huge, infinite or NaN input).
    static int32_t CountCurvePieces(const Point& p0, const Point& p1, const Point& p2,
                                    const Point& p3, double tolerance);
    // Appends `count` kLine segments from p0 along the cubic to exactly p3.
    static void FlattenCurve(GOPathContour& contour, const Point& p0, const Point& p1,
                             const Point& p2, const Point& p3, int32_t count);
    // De Casteljau split at t = 1/2.
    static void SplitCurve(const GOPathSegment& curve, GOPathSegment& first, GOPathSegment& second);
    // The curve's length: the control polygon's length once it is within the
    // tolerance of the chord, halves measured with half the tolerance.
    static double CurveLength(const GOPathSegment& curve, double tolerance);

    // --- Dashes and strokes ---

    // Cuts the contours into the dashes of the line state's dash pattern.
    // Dashes whose box misses the window are left out. A pattern that
    // normalises to nothing, has a negative or non-finite entry, or would
    // cut too many pieces inside the window leaves the contours solid.
    static void Dash(const GOPathContourSet& contours, GOPathContourSet& out,
                     const GOLineState& lineState, const Rect& window);
    // The stroke outline: one polygon per segment, join, cap and dot. The
    // stroke is their union.
    static void Stroke(const GOPathContourSet& contours, const GOLineState& lineState,
                       GOPathContourSet& out, double tolerance);
    // Whether the stroke of the contours meets the region, given in the
    // parent's space. The contours are changed (dashed, zero-length lines
    // dropped).
    static bool HitTestStroke(const GQuad& region, const Matrix& matrix,
                              const GOLineState& lineState, GOPathContourSet& contours,
                              double tolerance);
    // Appends the cap at `end` of a line, between the line's corners a and b
    // there; `direction` points from `end` into the line. Butt caps append an
    // empty polygon.
    static void AddCap(GOPathContourSet& outline, const Point& end, const Point& direction,
                       const Point& a, const Point& b, const GOLineState& lineState,
                       double tolerance);
    // Appends a polygonal circle of the radius around the origin.
    static void MakePen(GOPathContour& contour, double radius, double tolerance);
    // Drops the straight segments whose ends are equal under the engine tolerance.
    static void RemoveZeroLengthLines(GOPathContourSet& contours);

    // How far from a contour its stroke can reach: half the line width,
    // longer when miters or projecting caps stick out.
    static double StrokeReach(const GOLineState& lineState);
};
