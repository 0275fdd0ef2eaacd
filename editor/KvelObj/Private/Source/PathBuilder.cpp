/*
 * Builds database paths from editor coordinates and derives the ready-made shapes and copies from
 * that. A path begins with MoveTo, grows by LineTo and CurveTo, and leaves the builder through
 * Close or Finish, which pass ownership to the caller. Copies that change points, direction or
 * ending are redrawn segment by segment through a builder, and so are clamped like any other path;
 * the remaining copies are made directly, without a builder.
 */
#include "PathBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Compound.h"
#include "DBMeasures.h"
#include "DBPathCursor.h"
#include "DBPaths.h"
#include "Diagnostics.h"
#include "Segments.h"

namespace KvelObj {

namespace {

int32_t ClampTo(int32_t v, int32_t low, int32_t high) { return std::min(std::max(v, low), high); }

Point IntoArea(const Point& p) {
    return Point(ClampTo(p.x, PathBuilder::kAreaLow, PathBuilder::kAreaHigh),
                 ClampTo(p.y, PathBuilder::kAreaLow, PathBuilder::kAreaHigh));
}

// Controls stay where the database can store them: rows and columns within
// -40,000,000 to 40,000,000.
Point IntoDatabase(const Point& p) {
    // Each range is 80,000,000 wide, the same width as the row and column range, but placed
    // differently for x and for y.
    return Point(ClampTo(p.x, -50000000, 30000000), ClampTo(p.y, -10000000, 70000000));
}

// A value computed in double precision, truncated toward zero and kept
// within 32 bits (the builder clamps it further).
int32_t Truncated(double v) {
    // The limits are applied before the cast, because converting a double outside the int32_t
    // range is undefined.
    return static_cast<int32_t>(std::max<double>(INT32_MIN, std::min<double>(INT32_MAX, std::trunc(v))));
}

enum class Ending { kKeep, kClose };

// The copy through segments: each point through the map, lines and curves
// as they are; ended as the source or always closed.
template <class Map>
Outline* CopyThroughSegments(const KvelDB::Path* source, bool reversed, Ending ending, Map map) {
    SegmentIterator it = reversed ? SegmentIterator::ReverseBegin(source) : SegmentIterator::begin(source);
    PathBuilder builder;
    // Must precede the first dereference: without a segment there is no starting point.
    if (it.AtEnd()) return nullptr;
    // Only the first segment's start is written; later segments are taken to begin where the one
    // before ended.
    builder.MoveTo(map(it->p0));
    for (; !it.AtEnd(); ++it) {
        if (it->IsCurve())
            builder.CurveTo(map(it->c1), map(it->c2), map(it->p3));
        else
            builder.LineTo(map(it->p3));
    }
    const bool open = (source->flags & KvelDB::kOpen) != 0;
    return AsOutline(ending == Ending::kKeep && open ? builder.Finish() : builder.Close());
}

Point Same(const Point& p) { return p; }

}  // namespace

PathBuilder::~PathBuilder() { delete fPath; }

// Guards the calls that need a path, so a missing MoveTo, or drawing on after Close or Finish, is
// reported instead of dereferencing null.
bool PathBuilder::Started(const char* operation) const {
    if (fPath != nullptr) return true;
    KvelSys::ReportDiagnostic("PathBuilder::%s: no path", operation);
    return false;
}

void PathBuilder::MoveTo(const Point& p) {
    const Point at = IntoArea(p);
    fStart = fCurrent = at;
    delete fPath;
    const DatabasePosition position = ToDatabase(at);
    fPath = KvelDB::patnew(position.row, position.column);
}

void PathBuilder::LineTo(const Point& p) {
    if (!Started("LineTo")) return;
    fCurrent = IntoArea(p);
    const DatabasePosition position = ToDatabase(fCurrent);
    KvelDB::patlin(fPath, position.row, position.column);
}

void PathBuilder::CurveTo(const Point& c1, const Point& c2, const Point& p) {
    if (!Started("CurveTo")) return;
    fCurrent = IntoArea(p);
    // Controls get the wider database range, not the working area, so a curve near the edge keeps
    // its shape where its controls lie outside the area.
    const DatabasePosition a = ToDatabase(IntoDatabase(c1));
    const DatabasePosition b = ToDatabase(IntoDatabase(c2));
    const DatabasePosition e = ToDatabase(fCurrent);
    KvelDB::patcur(fPath, a.row, a.column, b.row, b.column, e.row, e.column);
}

KvelDB::Path* PathBuilder::Close() {
    if (!Started("Close")) return nullptr;
    KvelDB::patclose(fPath);
    fPath->flags &= ~KvelDB::kOpen;
    KvelDB::Path* done = fPath;
    // Letting go of the path keeps the destructor from deleting what the caller now owns; another
    // MoveTo is needed before drawing again.
    fPath = nullptr;
    return done;
}

KvelDB::Path* PathBuilder::Finish() {
    if (!Started("Finish")) return nullptr;
    KvelDB::patend(fPath);
    fPath->flags |= KvelDB::kOpen;
    KvelDB::Path* done = fPath;
    fPath = nullptr;
    return done;
}

Outline* MakeRectanglePath(const Rectangle& r) {
    PathBuilder builder;
    // Limited before narrowing, since the far edge can exceed 32 bits even when position and size
    // both fit.
    const int32_t right = static_cast<int32_t>(std::min<int64_t>(r.Right(), INT32_MAX));
    const int32_t top = static_cast<int32_t>(std::min<int64_t>(r.Top(), INT32_MAX));
    // Clockwise from the top left corner. Only three lines are drawn; the left side is left to
    // Close.
    builder.MoveTo(Point(r.x, top));
    builder.LineTo(Point(right, top));
    builder.LineTo(Point(right, r.y));
    builder.LineTo(Point(r.x, r.y));
    return AsOutline(builder.Close());
}

Outline* MakeEllipsePath(const Rectangle& r) {
    // About 0.5523, chosen so that each quarter curve passes through the true ellipse at its
    // middle: on a unit circle that point has x = (4 + 3k) / 8 = 0.7071, the square root of one
    // half.
    static const double k = (std::sqrt(0.5) - 0.5) * 8 / 3;
    const Point centre = GetCenter(r);
    const double cx = centre.x, cy = centre.y;
    const double rx = r.width / 2, ry = r.height / 2;
    const auto at = [](double x, double y) { return Point(Truncated(x), Truncated(y)); };
    PathBuilder builder;
    builder.MoveTo(at(cx, cy + ry));
    builder.CurveTo(at(cx + k * rx, cy + ry), at(cx + rx, cy + k * ry), at(cx + rx, cy));
    builder.CurveTo(at(cx + rx, cy - k * ry), at(cx + k * rx, cy - ry), at(cx, cy - ry));
    builder.CurveTo(at(cx - k * rx, cy - ry), at(cx - rx, cy - k * ry), at(cx - rx, cy));
    builder.CurveTo(at(cx - rx, cy + k * ry), at(cx - k * rx, cy + ry), at(cx, cy + ry));
    return AsOutline(builder.Close());
}

Outline* TransformOutline(const Transformation& m, const Outline* outline) {
    if (outline == nullptr) return nullptr;
    // An identity needs no redrawing, so its copy is not clamped to the working area. An empty
    // outline is cloned as well, because the copy through segments would return null for it.
    if (m.IsIdentity() || outline->IsEmpty()) return outline->Clone();
    return CopyThroughSegments(outline, false, Ending::kKeep, [&m](const Point& p) { return m.Apply(p); });
}

Compound* TransformCompound(const Transformation& m, const Compound* compound) {
    if (compound == nullptr) return nullptr;
    if (m.IsIdentity()) return compound->Clone();
    // Owned until done, so that an outline that cannot be mapped leaks nothing.
    auto result = std::make_unique<Compound>();
    for (Outline* outline : *compound) {
        // Outlines that map to nothing or to an empty outline are left out, so the result can hold
        // fewer than the source. The identity case above returns before this filter.
        Outline* image = NonEmptyOrNone(TransformOutline(m, outline));
        if (image != nullptr) result->Append(image);
    }
    return result.release();
}

Outline* ClosedCopy(const KvelDB::Path* outline) {
    if (outline == nullptr) return nullptr;
    // A path that is already closed is copied as it stands; only an open one is redrawn, with the
    // same points but ended by Close.
    if (!(outline->flags & KvelDB::kOpen)) return AsOutline(KvelDB::patcopy(outline, false));
    if (KvelDB::patcount(outline, 1.0) <= 1) return nullptr;
    return CopyThroughSegments(outline, false, Ending::kClose, &Same);
}

Outline* OrientedCopy(const KvelDB::Path* outline, bool orientation) {
    if (outline == nullptr || KvelDB::patcount(outline, 1.0) < 2) return nullptr;
    // A matching orientation needs only a plain copy. Otherwise the segments are walked backwards,
    // and an open path stays open.
    if ((KvelDB::patorient(outline) != 0) == orientation) return AsOutline(KvelDB::patcopy(outline, false));
    return CopyThroughSegments(outline, true, Ending::kKeep, &Same);
}

Outline* NonEmptyOrNone(Outline* outline) {
    if (outline == nullptr || !outline->IsEmpty()) return outline;
    delete outline;
    return nullptr;
}

}  // namespace KvelObj
