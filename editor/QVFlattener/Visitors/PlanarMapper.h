#pragma once
// The bridge between a page's user space (double points) and the integer
// planar space in which the flattener mixes paints (rows from y, columns
// from x, 1024 units to the point for every page up to 38,085.9375 points,
// the page's centre at (20,000,000, 20,000,000)). It converts points and
// rectangles both ways, turns paths, text, strokes and placed rectangles
// into database outlines, and outlines back into paths.
//
// Every point that enters the planar space is clamped into the limit
// rectangle, so no coordinate leaves the page's square of the database;
// a point that is not a number or infinite is refused (QVTrapError 8210).
// One mapper per page; a plain value, copied where a caller needs its own.
#include <cstdint>
#include <map>
#include <vector>

#include "GMatrixBase.h"
#include "GOPathSegment.h"
#include "GPointBase.h"
#include "GRectBase.h"
#include "KvelDB.h"
#include "Spread.h"

class GBuffer;
class GOLineState;
class GOPath;
class GOSubPath;
class GOTextBase;

namespace QVTrapper {

// A planar rectangle: smallest row, smallest column, largest row, largest
// column.
struct PlanarRect {
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;
};

// The parts of an edge of a placed rectangle inside the limit rectangle.
struct ClippedSegment {
    bool visible = false;
    GPointBase<double> first;
    GPointBase<double> second;
};

// A stroke degenerated to a dot: the rotation that gives the spreading
// engine its direction, by outline.
using DotRotationMap = KvelSetop::SpreadTransformations;

class PlanarMapper {
public:
    using Point = GPointBase<double>;
    using Rect = GRectBase<double>;
    using Matrix = GMatrixBase<double>;

    // The centre of the page's square and the side its larger side may span.
    static constexpr int32_t kCentre = 20000000;
    static constexpr double kSpan = 39000000.0;
    static constexpr double kUnitsPerPoint = 1024.0;

    // Set-up and matrices. The page rectangle must be finite with sides
    // that are numbers (QVTrapError 8210 otherwise).
    void Init(const Rect& page, int32_t limitFlag);
    void Reset();
    void SetMatrix(const Matrix& m);
    double ScaleRatio() const { return fScale / kUnitsPerPoint; }

    // Points and rectangles.
    void Clamp(Point& p) const;
    void ToPlanar(const Point& p, int32_t& row, int32_t& column, bool clamp) const;
    void ToPlanarClamped(double x, double y, int32_t& row, int32_t& column) const;
    Point ToPdf(int32_t row, int32_t column) const;
    Rect BoundsToPdf(const PlanarRect& r) const;

    // Paths to outlines; null for empty input.
    KvelDB::Path* SubPathToOutline(const GBuffer& subPath, bool close) const;
    KvelDB::Sequence* PathToRegion(const GOPath& path, bool close) const;
    // The caller sets the text's matrix first.
    KvelDB::Sequence* TextToRegion(const GOTextBase& text);

    // Outlines to paths; null when nothing results.
    GOSubPath* OutlineToSubPath(const KvelDB::Path* outline) const;
    void AppendOutlines(const KvelDB::List* group, GOPath& path) const;
    GOPath* RegionToPath(const KvelDB::Object* region) const;

    // Placed rectangles: a new list with at most one closed outline, empty
    // when the rectangle's image misses the limit rectangle.
    KvelDB::Sequence* RectangleToRegion(const Rect& r) const;
    KvelDB::Path* PointsToOutline(const std::vector<Point>& points) const;

    // Strokes. The base matrix holds the path's transformation.
    KvelDB::Sequence* StrokeToRegion(const GOPath& path, const GOLineState& state);
    GOPath* NormalizedPathCopy(const GOPath& path) const;
    KvelDB::Sequence* PolylinesToOutlines(const GOPathContourSet& polylines, DotRotationMap& map) const;
    KvelDB::Sequence* TransformOutlines(const KvelDB::List* region) const;
    // Moves the closed outlines that are not dots out of the list, each as
    // an open outline that goes round and over its first segment again.
    KvelDB::Sequence* OpenAround(KvelDB::Sequence* outlines, const DotRotationMap& dots) const;

    const Matrix& BaseMatrix() const { return fBase; }
    const Matrix& WorkingMatrix() const { return fWorking; }
    const Matrix& InverseMatrix() const { return fInverse; }
    bool IsIdentity() const { return fIdentity != 0; }
    double Scale() const { return fScale; }
    double InverseScale() const { return fInverseScale; }
    int32_t RowOffset() const { return fRowOffset; }
    int32_t ColumnOffset() const { return fColumnOffset; }
    const Rect& LimitRect() const { return fLimit; }
    int32_t LimitFlag() const { return fLimitFlag; }

private:
    // Scale and offsets only: no matrix, no clamp (the result still kept
    // within the database's coordinates).
    void Place(double x, double y, int32_t& row, int32_t& column) const;
    void Transformed(Point& p) const;

    Matrix fBase;
    uint8_t fIdentity = 1;
    Matrix fWorking;
    Matrix fInverse;
    double fScale = kUnitsPerPoint;
    double fInverseScale = 1.0 / kUnitsPerPoint;
    int32_t fRowOffset = 0;
    int32_t fColumnOffset = 0;
    Rect fLimit;
    int32_t fLimitFlag = 0;
};

// Every path below a list, in order, nested lists entered with a stack of
// their own, so content nested however deep never runs out of call stack.
template <class Visit>
void ForEachOutline(const KvelDB::List* list, Visit visit) {
    std::vector<const KvelDB::Object*> pending;
    for (const KvelDB::Object* child = list->tail; child != nullptr; child = child->prev) pending.push_back(child);
    while (!pending.empty()) {
        const KvelDB::Object* member = pending.back();
        pending.pop_back();
        if (member->flags & KvelDB::kPath) {
            visit(static_cast<const KvelDB::Path*>(member));
        } else if (member->flags & KvelDB::kSequence) {
            const auto* nested = static_cast<const KvelDB::List*>(member);
            for (const KvelDB::Object* child = nested->tail; child != nullptr; child = child->prev)
                pending.push_back(child);
        }
    }
}

// The zone of a point against a rectangle (0 to 8: rows from the top, y at
// or above y max first; columns from the left, x at or beyond x max last).
int32_t RectZone(const GRectBase<double>& r, const GPointBase<double>& p);
GPointBase<double> RectCorner(const GRectBase<double>& r, int32_t zone);
int32_t RectEdgeCorner(const GRectBase<double>& r, const GPointBase<double>& p, bool clockwise);
ClippedSegment ClipSegmentToRect(const GRectBase<double>& r, const GPointBase<double>& p, const GPointBase<double>& q);
std::vector<GPointBase<double>> RectCornerWalk(const GRectBase<double>& r, const GPointBase<double>& exit,
                                               const GPointBase<double>& entry, bool clockwise);

}  // namespace QVTrapper
