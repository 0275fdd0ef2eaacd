/*
 * Maps points, paths and text from a page's double coordinates to integer rows and columns, and
 * turns outlines back into paths. Init must come first: it sets the scale, the offsets and the
 * limit rectangle that later conversions share, and SetMatrix then chooses the transformation. On
 * the way in, ToPlanar checks a point, applies the working matrix, clamps it and scales it, and
 * the outline builders get their vertices through it. On the way back, ToPdf undoes only scale and
 * offsets, so resulting paths lie in the space after the matrix.
 */
#include "PlanarMapper.h"

#include <algorithm>
#include <cmath>

#include "DBDuplicate.h"
#include "DBMeasures.h"
#include "DBPathCursor.h"
#include "DBPaths.h"
#include "GGeometryValues.h"
#include "GNumerics.h"
#include "GOFontResource.h"
#include "GOLineState.h"
#include "GOPath.h"
#include "GOPathGeometry.h"
#include "GOSubPath.h"
#include "GOTextBase.h"
#include "GOTextIterator.h"
#include "GPathBuffer.h"
#include "QVTrapError.h"
#include "SetopOperations.h"

namespace QVTrapper {

namespace {

// A corrupt coordinate: not a number or infinite.
constexpr uint32_t kCorruptCoordinate = 8210;
// Planar results are kept within what the database and the sweep store,
// whatever a skewed matrix or a huge offset makes of a point.
constexpr double kStorable = 400000000.0;

// The bounds are tested before the cast because converting a double outside the range of int32_t
// is undefined. A NaN passes both tests, so it has to be refused before it gets here, as
// Transformed does.
int32_t Truncated(double v) {
    if (v > kStorable) return static_cast<int32_t>(kStorable);
    if (v < -kStorable) return static_cast<int32_t>(-kStorable);
    return static_cast<int32_t>(std::trunc(v));
}

void RefuseIfCorrupt(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) throw QVTrapError(kCorruptCoordinate);
}

// Relies on a default-constructed matrix being the identity, as Init and Reset do when they set
// fIdentity to 1.
bool IsIdentityMatrix(const GMatrixBase<double>& m) { return m.IsEqual(GMatrixBase<double>()); }

}  // namespace

// Set-up

void PlanarMapper::Init(const Rect& page, int32_t limitFlag) {
    RefuseIfCorrupt(page.left, page.bottom);
    RefuseIfCorrupt(page.right, page.top);
    fBase = fWorking = fInverse = Matrix();
    fIdentity = 1;
    const double width = std::fabs(page.right - page.left);
    const double height = std::fabs(page.top - page.bottom);
    // The divisor stays 1 until the larger side would exceed kSpan units. A side of 792 points
    // needs 811,008 units and keeps the scale 1024; one of 50,000 points needs 51,200,000, so the
    // scale drops to 780 and the side spans exactly 39,000,000.
    const double m = std::max({1.0, width * kUnitsPerPoint / kSpan, height * kUnitsPerPoint / kSpan});
    fScale = kUnitsPerPoint / m;
    fInverseScale = 1.0 / fScale;
    // Puts the middle of the page on kCentre. For y from 0 to 792 at scale 1024 the middle is 396
    // * 1024 = 405,504, so the row offset is 19,594,496. Place and ToPdf use the same whole
    // number, so cutting off its fraction causes no error on a round trip.
    fRowOffset = static_cast<int32_t>(std::trunc(kCentre - fScale * (page.bottom + page.top) / 2));
    fColumnOffset = static_cast<int32_t>(std::trunc(kCentre - fScale * (page.left + page.right) / 2));
    // The corners are sorted because Clamp needs left <= right and bottom <= top, while a page may
    // be given with its corners swapped.
    fLimit = Rect(std::min(page.left, page.right), std::min(page.bottom, page.top), std::max(page.left, page.right),
                  std::max(page.bottom, page.top));
    fLimitFlag = limitFlag;
}

// Drops the transformation only; scale, offsets and limit rectangle from Init stay valid.
void PlanarMapper::Reset() {
    fBase = fWorking = fInverse = Matrix();
    fIdentity = 1;
}

// fIdentity must always agree with fWorking, since Transformed skips the matrix when it is set.
void PlanarMapper::SetMatrix(const Matrix& m) {
    fBase = fWorking = m;
    if (IsIdentityMatrix(m)) {
        fIdentity = 1;
        fInverse = m;
    } else {
        fIdentity = 0;
        fInverse = m;
        fInverse.Invert();
    }
}

// Points

void PlanarMapper::Clamp(Point& p) const {
    // The comparisons are negated so that a NaN, which fails every comparison, is also moved to a
    // limit; a plain p.x < left would let it through.
    if (!(p.x >= fLimit.left)) p.x = fLimit.left;
    if (!(p.x <= fLimit.right)) p.x = fLimit.right;
    if (!(p.y >= fLimit.bottom)) p.y = fLimit.bottom;
    if (!(p.y <= fLimit.top)) p.y = fLimit.top;
}

// Checks twice, with different rules. Input must be finite, but a finite point may overflow to
// infinity in the matrix, and that is let through because Clamp pulls it to the limit. Infinities
// of opposite sign add up to NaN, which has no place on the page and is refused.
void PlanarMapper::Transformed(Point& p) const {
    RefuseIfCorrupt(p.x, p.y);
    if (!fIdentity) TransformPointExtended(p, fWorking);
    if (std::isnan(p.x) || std::isnan(p.y)) throw QVTrapError(kCorruptCoordinate);
}

void PlanarMapper::ToPlanar(const Point& p, int32_t& row, int32_t& column, bool) const {
    // Every point is clamped, whatever the caller asks: a point beyond the
    // limit rectangle would leave the page's square of the database.
    Point q = p;
    // The matrix has to come before the clamp, because the limit rectangle is given in the space
    // after the matrix.
    Transformed(q);
    Clamp(q);
    Place(q.x, q.y, row, column);
}

void PlanarMapper::ToPlanarClamped(double x, double y, int32_t& row, int32_t& column) const {
    ToPlanar(Point(x, y), row, column, true);
}

// With the offset 19,594,496 and scale 1024, y = 792 gives row 811,008 + 19,594,496 = 20,405,504.
// Fractions of a unit are cut off, not rounded.
void PlanarMapper::Place(double x, double y, int32_t& row, int32_t& column) const {
    column = Truncated(x * fScale + fColumnOffset);
    row = Truncated(y * fScale + fRowOffset);
}

// The reverse of Place: row 20,405,504 gives y = 792 again. The fraction Place cut off is lost,
// less than 1/1024 point at full scale.
PlanarMapper::Point PlanarMapper::ToPdf(int32_t row, int32_t column) const {
    return Point((static_cast<double>(column) - fColumnOffset) * fInverseScale,
                 (static_cast<double>(row) - fRowOffset) * fInverseScale);
}

// Rows grow with y, so the planar top, the smallest row, becomes the low y edge of the result.
PlanarMapper::Rect PlanarMapper::BoundsToPdf(const PlanarRect& r) const {
    const Point low = ToPdf(r.top, r.left);
    const Point high = ToPdf(r.bottom, r.right);
    return Rect(low.x, low.y, high.x, high.y);
}

// Paths to outlines

KvelDB::Path* PlanarMapper::SubPathToOutline(const GBuffer& subPath, bool close) const {
    // Yields one outline at most: reading ends at the first close or rectangle, and whatever
    // follows in the buffer is ignored. Callers must therefore pass one contour at a time. Lines
    // and curves before any move add nothing, and the result is null if no outline was begun. cr
    // and cc hold the current point in planar units, needed for the implied control points of
    // curves.
    KvelDB::Path* outline = nullptr;
    int32_t cr = 0, cc = 0;
    const auto anchor = [&](const Point& p, int32_t& r, int32_t& c) { ToPlanar(p, r, c, true); };
    const auto control = [&](const Point& p, int32_t& r, int32_t& c) { ToPlanar(p, r, c, false); };
    const auto curve = [&](int32_t r1, int32_t c1, int32_t r2, int32_t c2, int32_t r3, int32_t c3) {
        KvelDB::patcur(outline, r1, c1, r2, c2, r3, c3);
    };
    try {
        GPathBuffer::Iterator it(subPath);
        while (it.Next()) {
            switch (it.Kind()) {
                case GPathBuffer::kMoveTo:
                    if (outline != nullptr) KvelDB::objdel(outline);
                    anchor(it.Point(0), cr, cc);
                    outline = KvelDB::patnew(cr, cc);
                    break;
                case GPathBuffer::kRect: {
                    if (outline != nullptr) KvelDB::objdel(outline);
                    // All four corners are mapped one by one, because a rotation or skew turns the
                    // rectangle into a parallelogram that two corners could not describe.
                    const double x = it.Operand(0), y = it.Operand(1), w = it.Operand(2), h = it.Operand(3);
                    int32_t r = 0, c = 0;
                    ToPlanar(Point(x, y), r, c, true);
                    KvelDB::Path* rect = KvelDB::patnew(r, c);
                    ToPlanarClamped(x + w, y, r, c);
                    KvelDB::patlin(rect, r, c);
                    ToPlanarClamped(x + w, y + h, r, c);
                    KvelDB::patlin(rect, r, c);
                    ToPlanarClamped(x, y + h, r, c);
                    KvelDB::patlin(rect, r, c);
                    KvelDB::patclose(rect);
                    // A rectangle is closed even when the close argument is false.
                    return rect;
                }
                case GPathBuffer::kLineTo: {
                    int32_t r = 0, c = 0;
                    anchor(it.Point(0), r, c);
                    if (outline != nullptr) KvelDB::patlin(outline, r, c);
                    cr = r;
                    cc = c;
                    break;
                }
                // The v and y forms imply a control point at the current
                // point or at the end; a curve whose controls sit on its
                // ends is a line.
                case GPathBuffer::kCurveTo:
                case GPathBuffer::kCurveV:
                case GPathBuffer::kCurveY: {
                    // The operands sit at different indices. The full form has both controls at 0
                    // and 1 and the end at 2; the v form has its second control at 0 and the y
                    // form its first, both with the end at 1. Starting r1 and c1 at the current
                    // point already gives the v form its first control.
                    int32_t r1 = cr, c1 = cc, r2, c2, r3, c3;
                    const bool v = it.Kind() == GPathBuffer::kCurveV, y = it.Kind() == GPathBuffer::kCurveY;
                    if (!v) control(it.Point(0), r1, c1);
                    anchor(it.Point(it.Kind() == GPathBuffer::kCurveTo ? 2 : 1), r3, c3);
                    if (y) {
                        r2 = r3;
                        c2 = c3;
                    } else {
                        control(it.Point(v ? 0 : 1), r2, c2);
                    }
                    if (outline != nullptr) {
                        // Compared in whole units, after clamping, so a curve whose controls fall
                        // on its ends only through truncation or clamping becomes a line too.
                        if (r1 == cr && c1 == cc && r2 == r3 && c2 == c3)
                            KvelDB::patlin(outline, r3, c3);
                        else
                            curve(r1, c1, r2, c2, r3, c3);
                    }
                    cr = r3;
                    cc = c3;
                    break;
                }
                case GPathBuffer::kClose:
                    if (outline == nullptr) return nullptr;
                    KvelDB::patclose(outline);
                    return outline;
                default:
                    break;
            }
        }
    } catch (...) {
        if (outline != nullptr) KvelDB::objdel(outline);
        throw;
    }
    if (outline == nullptr) return nullptr;
    // Reached only when the data held no close of its own; an explicit close wins over a false
    // argument. An outline left open carries kOpen so that later code can tell it from a closed
    // one.
    if (close) {
        KvelDB::patclose(outline);
    } else {
        KvelDB::patend(outline);
        outline->flags |= KvelDB::kOpen;
    }
    return outline;
}

KvelDB::Sequence* PlanarMapper::PathToRegion(const GOPath& path, bool close) const {
    const int32_t count = path.GetSubPathCount();
    // A path without sub-paths gives null, but one whose sub-paths all yield nothing gives an
    // empty list, so callers have to expect both.
    if (count == 0) return nullptr;
    KvelDB::Sequence* region = KvelDB::seqmake();
    try {
        for (int32_t i = 0; i < count; ++i) {
            KvelDB::Path* outline = SubPathToOutline(path.GetSubPath(i)->GetPathData(), close);
            if (outline != nullptr) KvelDB::objapp(region, outline);
        }
    } catch (...) {
        KvelDB::objdel(region);
        throw;
    }
    return region;
}

KvelDB::Sequence* PlanarMapper::TextToRegion(const GOTextBase& text) {
    KvelDB::Sequence* result = nullptr;
    // Without a font resource this stays the identity, and the glyph matrix alone places the
    // outline.
    Matrix font;
    if (const GOFontResource* resource = text.GetFont()) {
        double fm[6];
        resource->GetFontMatrix(fm);
        font = Matrix(fm[0], fm[1], fm[2], fm[3], fm[4], fm[5]);
    }
    try {
        GOTextIterator glyph(text);
        while (glyph.Next()) {
            const GPathBuffer* outline = glyph.GetGlyphOutline();
            if (outline == nullptr || outline->IsEmpty()) continue;
            Matrix placed = font;
            placed.Concat(glyph.GetGlyphMatrix());
            // Transforms a copy, so the glyph's own outline stays unchanged for its next use. The
            // working matrix is not part of this step; ToPlanar applies it later.
            GPathBuffer mapped(*outline);
            mapped.Transform(placed);
            // One contour of the glyph per sub-path: each move starts one.
            GPathBuffer::Iterator it(mapped);
            GPathBuffer piece;
            // Hands over the collected contour alone, since SubPathToOutline stops at the first
            // close. Contours are closed even if the data does not say so, and an empty piece is a
            // no-op, so extra calls do no harm. The list is made with the first contour, so text
            // without outlines, such as spaces, returns null.
            const auto flush = [&]() {
                if (piece.IsEmpty()) return;
                KvelDB::Path* contour = SubPathToOutline(piece, true);
                piece = GPathBuffer();
                if (contour == nullptr) return;
                if (result == nullptr) result = KvelDB::seqmake();
                KvelDB::objapp(result, contour);
            };
            while (it.Next()) {
                switch (it.Kind()) {
                    case GPathBuffer::kMoveTo:
                        flush();
                        piece.AppendMoveTo(it.Point(0));
                        break;
                    case GPathBuffer::kLineTo:
                        piece.AppendLineTo(it.Point(0));
                        break;
                    case GPathBuffer::kCurveTo:
                        piece.AppendCurveTo(it.Point(0), it.Point(1), it.Point(2));
                        break;
                    case GPathBuffer::kCurveV:
                        piece.AppendCurveV(it.Point(0), it.Point(1));
                        break;
                    case GPathBuffer::kCurveY:
                        piece.AppendCurveY(it.Point(0), it.Point(1));
                        break;
                    case GPathBuffer::kRect:
                        // The pending contour must go out first: in a shared piece, the rectangle
                        // would replace it.
                        flush();
                        piece.AppendRect(it.Operand(0), it.Operand(1), it.Operand(2), it.Operand(3));
                        flush();
                        break;
                    case GPathBuffer::kClose:
                        piece.AppendClose();
                        flush();
                        break;
                    default:
                        break;
                }
            }
            // The last contour may end without a close or a further move.
            flush();
        }
    } catch (...) {
        fWorking = fBase;
        if (result != nullptr) KvelDB::objdel(result);
        throw;
    }
    fWorking = fBase;
    return result;
}

// Outlines to paths

GOSubPath* PlanarMapper::OutlineToSubPath(const KvelDB::Path* outline) const {
    if (outline == nullptr) return nullptr;
    KvelDB::PathCursor cursor;
    KvelDB::pcstart(cursor, outline, false, -1, 1.0);
    int32_t flag = 0, r1 = 0, c1 = 0, r2 = 0, c2 = 0, r3 = 0, c3 = 0;
    GOSubPath* sub = nullptr;
    int32_t firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    try {
        while (KvelDB::pcelem(cursor, &flag, &r1, &c1, &r2, &c2, &r3, &c3) == 0) {
            // A vertex comes in the end outputs.
            if (sub == nullptr) {
                // Created at the first vertex, so an outline without elements returns null instead
                // of an empty sub-path.
                sub = new GOSubPath();
                firstRow = r3;
                firstColumn = c3;
                sub->MoveTo(ToPdf(r3, c3));
            } else if (flag) {
                sub->CurveTo(ToPdf(r1, c1), ToPdf(r2, c2), ToPdf(r3, c3));
            } else {
                sub->LineTo(ToPdf(r3, c3));
            }
            lastRow = r3;
            lastColumn = c3;
        }
    } catch (...) {
        delete sub;
        throw;
    }
    // Closure is judged by position, not by the outline's flags: an open outline that ends where
    // it began is closed as well. The test uses the integer vertices, where equality is exact.
    if (sub != nullptr && lastRow == firstRow && lastColumn == firstColumn)
        sub->Close();
    return sub;
}

void PlanarMapper::AppendOutlines(const KvelDB::List* group, GOPath& path) const {
    // Outlines that yield no sub-path are skipped; the others are handed to the path in list
    // order.
    ForEachOutline(group, [&](const KvelDB::Path* outline) {
        if (GOSubPath* sub = OutlineToSubPath(outline)) path.AppendSubPath(sub);
    });
}

GOPath* PlanarMapper::RegionToPath(const KvelDB::Object* region) const {
    if (region == nullptr) return nullptr;
    GOPath* path = new GOPath();
    try {
        if (region->flags & KvelDB::kPath) {
            if (GOSubPath* sub = OutlineToSubPath(static_cast<const KvelDB::Path*>(region))) path->AppendSubPath(sub);
        } else if (region->flags & KvelDB::kSequence) {
            // FixOrientation works on the list it is given, so a duplicate is used and the
            // caller's region stays as it was. A single path skips this step and keeps its
            // direction.
            auto* copy = static_cast<KvelDB::List*>(KvelDB::objdupx(region, 0, false, false));
            if (copy != nullptr) {
                try {
                    KvelSetop::CSpread orienting;
                    orienting.FixOrientation(copy, 0);
                    AppendOutlines(copy, *path);
                } catch (...) {
                    KvelDB::objdel(copy);
                    throw;
                }
                // The sub-paths were built from converted points, so the duplicate is no longer
                // needed.
                KvelDB::objdel(copy);
            }
        }
    } catch (...) {
        delete path;
        throw;
    }
    // Callers get null, not an empty path, when nothing was converted, also for an object that is
    // neither path nor sequence.
    if (path->GetSubPathCount() == 0) {
        delete path;
        return nullptr;
    }
    // Even-odd counts crossings and ignores direction: a point inside both an outer outline and a
    // hole is enclosed twice and stays unpainted.
    path->SetFillRule(GOLineState::kEvenOdd);
    return path;
}

}  // namespace QVTrapper
