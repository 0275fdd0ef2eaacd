#pragma once
// Device outlines: paths, glyphs and clips in device pixels as a flat list
// of move, line, curve and close elements with a bounding box, and the
// clipping that keeps their coordinates within what the fixed-point scan
// converter can hold.
#include <cstdint>
#include <vector>

#include "RenderGeometry.h"

namespace VOZOrivu {
namespace Private {

struct OutlineElement {
    enum Kind : int32_t { kMove = 0, kLine = 1, kCurve = 2, kClose = 3 };

    // A curve is three kCurve elements: both control points, then its end.
    // A close carries its subpath's start point.
    int32_t kind = kMove;
    double x = 0;
    double y = 0;

    OutlineElement() = default;
    OutlineElement(int32_t kind_, double x_, double y_) : kind(kind_), x(x_), y(y_) {}
    Point2D Point() const { return Point2D(x, y); }
};

// The largest coordinate magnitude, in device pixels, that the scan
// converter takes: 4096 units a pixel stay below 2^30.
constexpr double kOutlineLimit = 262139.0;

class Outline {
public:
    // The box of the points of the subpaths that have a segment: x0, y0 the
    // lower, x1, y1 the upper corner. A coordinate that is no number makes
    // the box no number on that axis, so that the outline counts as beyond
    // the limit.
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    std::vector<OutlineElement> elements;

    bool IsEmpty() const { return elements.empty(); }

    // Grows the box to hold (x, y).
    void ExtendBox(double x, double y);

    // Whether the box reaches beyond +-kOutlineLimit on an axis (or is no
    // number).
    bool ExceedsLimit() const;
    // Clips the outline to the square of +-kOutlineLimit. For fills every
    // subpath that keeps a part stays closed, running along the limit where
    // it was cut; for strokes the parts beyond the limit are dropped and no
    // segment along the limit is added. Subpaths with a point that is
    // infinite or no number are dropped. Afterwards every coordinate lies
    // within the limit and so does the box.
    void ClipToLimit(bool forStroke);
    // Whether the outline is one four-sided subpath whose pixels form
    // exactly a rectangle of whole pixels.
    bool IsPixelRectangle() const;
};

// Builds an outline in device space.
class OutlineBuilder {
public:
    // Consecutive moves collapse into the last one.
    void MoveTo(const Point2D& p);
    // A segment before any move starts at the start point (0, 0 at first).
    void LineTo(const Point2D& p);
    void CurveTo(const Point2D& c1, const Point2D& c2, const Point2D& p);
    // A curve whose first control point is the current point.
    void CurveToFromCurrent(const Point2D& c2, const Point2D& p);
    // Nothing on an empty outline or after a close. A subpath without
    // segments grows the box by its start point and a tenth of a pixel
    // beyond, so that it still marks the pixel it lies in.
    void ClosePath();
    // A closed subpath x0,y0 - x1,y0 - x1,y1 - x0,y1.
    void AddRect(double x0, double y0, double x1, double y1);

    const Point2D& StartPoint() const { return fStart; }
    const Outline& GetOutline() const { return fOutline; }
    // Hands the outline over and leaves the builder empty.
    Outline Take();

private:
    void AddPoint(int32_t kind, const Point2D& p);

    Point2D fStart;
    Outline fOutline;
};

}  // namespace Private
}  // namespace VOZOrivu
