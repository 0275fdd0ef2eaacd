/*
 * Builds the visible form of an object's stroke from its source outlines, its paint and its line
 * parameters, and answers bounding boxes that include it. Changes only raise two flags, one for
 * the stroke outlines and one for the areas made from them; the work waits until an outline, area
 * or box is asked for. The outline update flattens the sources, cuts them into dashes, spreads the
 * pieces to the line width and inserts the result in the object's own list. The area update first
 * brings the outlines up to date, then turns each into a region clipped by the parent group.
 * Results live in the list as compounds told apart by their flag bits.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "ChangesNotifier.h"
#include "ContentClasses.h"
#include "ChangeReports.h"
#include "CopyContext.h"
#include "Geometry.h"
#include "DBPathCursor.h"
#include "OutlineOperations.h"
#include "Paint.h"
#include "PathBuilder.h"
#include "PdfBindings.h"
#include "Segments.h"

namespace KvelDoc {

namespace {

// Marks the compounds a stroke is made from. They are in object space; the stroke is spread there
// and then carried through the absolute transformation.
constexpr uint32_t kSourceBits = 0x10000000;
// The widest reach a stroke can have inside the working area.
constexpr double kMaxReach = static_cast<double>(KvelObj::PathBuilder::kAreaHigh) - KvelObj::PathBuilder::kAreaLow;

// Collects the compounds that carry all of the wanted bits, skipping excluded entries and content.
// The result is a snapshot of pointers, so callers can delete from or insert into the list while
// they walk it.
std::vector<KvelObj::Compound*> OwnCompounds(const ContentObject& object, uint32_t bits, uint32_t without = 0) {
    std::vector<KvelObj::Compound*> out;
    for (KvelDB::Object* at = object.head; at != nullptr; at = at->next)
        if ((at->flags & bits) == bits && (at->flags & without) == 0 &&
            (at->flags & (KvelDB::kExcluded | KvelDB::kContent)) == 0)
            out.push_back(static_cast<KvelObj::Compound*>(at));
    return out;
}

// Does nothing without a content or without a source behind it, so the setters can call it for an
// object that stands alone.
void MarkModified(Content* content) {
    if (content == nullptr) return;
    if (const auto source = content->GetSource()) source->SetChanges(PdfContent::kModified);
}

// The coordinates are widened before they are subtracted, because the difference of two 32-bit
// values can overflow.
double Length(const KvelObj::Point& a, const KvelObj::Point& b) {
    return std::hypot(static_cast<double>(b.x.value) - a.x.value, static_cast<double>(b.y.value) - a.y.value);
}

// A cubic of the outline in the flattening's direction.
struct FlatCurve {
    // Control points in the order the walk meets them, so that t = 0 is where the flattened curve
    // starts even if the curve is stored the other way round.
    double x[4] = {}, y[4] = {};
    // The derivative at t; falls back on the chord to the next distinct
    // control point where the derivative at an end vanishes.
    bool Tangent(double t, double* dx, double* dy) const {
        // The derivative of a cubic Bézier: the three control-point differences weighted by u²,
        // 2ut and t², times three.
        const double u = 1 - t;
        *dx = 3 * (u * u * (x[1] - x[0]) + 2 * u * t * (x[2] - x[1]) + t * t * (x[3] - x[2]));
        *dy = 3 * (u * u * (y[1] - y[0]) + 2 * u * t * (y[2] - y[1]) + t * t * (y[3] - y[2]));
        if (*dx != 0 || *dy != 0) return true;
        // The nearer end decides which chord stands in. With x = 0, 0, 30, 60 and y all 0, the
        // derivative at t = 0 is zero, point 1 equals point 0, and point 2 gives the direction
        // (30, 0).
        if (t <= 0.5) {
            for (int k = 1; k < 4; ++k)
                if (x[k] != x[0] || y[k] != y[0]) {
                    *dx = x[k] - x[0];
                    *dy = y[k] - y[0];
                    return true;
                }
        } else {
            for (int k = 2; k >= 0; --k)
                if (x[k] != x[3] || y[k] != y[3]) {
                    *dx = x[3] - x[k];
                    *dy = y[3] - y[k];
                    return true;
                }
        }
        // Reached only when all four control points coincide; dx and dy are then zero and no
        // direction exists.
        return false;
    }
};

// An outline's points, a closed one ending at its first point, with the
// tangents of its curves where they start and end, and for each segment
// the curve it is a piece of (or -1) and the curve's parameters at its ends.
struct FlatOutline {
    // Neighbouring points differ, since Flatten drops repeats; tangents runs parallel to this
    // vector.
    std::vector<KvelObj::Point> points;
    std::vector<StrokeTangent> tangents;
    std::vector<FlatCurve> curves;
    // Entry i belongs to the segment from points[i] to points[i + 1], so this vector and the two
    // parameter vectors are one shorter than points.
    std::vector<int32_t> segmentCurve;
    std::vector<double> segmentFrom, segmentTo;

    // The curve's tangent at a place on segment i (from 0 at its start to 1
    // at its end); false on a straight segment.
    bool TangentOn(size_t i, double along, double* dx, double* dy) const {
        if (i >= segmentCurve.size() || segmentCurve[i] < 0) return false;
        // The parameter is taken as linear along the piece: on a segment from 0.25 to 0.5, a place
        // at 0.4 gives t = 0.35.
        const double t = segmentFrom[i] + along * (segmentTo[i] - segmentFrom[i]);
        return curves[static_cast<size_t>(segmentCurve[i])].Tangent(t, dx, dy);
    }
};

// The last point is a cut inside the curve, at parameter t: its pieces
// meet smoothly, and the stroke's edges pass the ends of the curve's own
// normal there.
void MarkInside(FlatOutline& flat, const FlatCurve& curve, double t) {
    // Needs a point just added. If the curve has no direction at t, the point stays marked as
    // inside but gets no tangents.
    StrokeTangent& at = flat.tangents.back();
    at.inside = true;
    double dx = 0, dy = 0;
    if (!curve.Tangent(t, &dx, &dy)) return;
    at.in = at.out = true;
    at.inX = at.outX = dx;
    at.inY = at.outY = dy;
}

// Walks the outline once and records where each point came from. The variable curve is the index
// of the curve being cut, or -1 between curves, and step counts the cuts passed on it.
FlatOutline Flatten(const KvelObj::Outline* outline, double tolerance) {
    FlatOutline flat;
    KvelDB::PathCursor cursor;
    KvelDB::pcstart(cursor, outline, false, -1, tolerance);
    int32_t row = 0, column = 0;
    int32_t previousRow = 0, previousColumn = 0;
    int32_t curve = -1, step = 0, steps = 1;
    // Returns false when the point repeats the last one, so that no segment of zero length arises.
    // Callers use the result to tell whether there is a new point to mark.
    const auto add = [&flat](const KvelObj::Point& p, int32_t segmentCurve, double from, double to) {
        if (!flat.points.empty() && flat.points.back() == p) {
            // The dropped point still used up part of the curve, so the last segment's range is
            // stretched to cover it and the parameters stay without a gap.
            if (segmentCurve >= 0 && !flat.segmentTo.empty() && flat.segmentCurve.back() == segmentCurve)
                flat.segmentTo.back() = to;
            return false;
        }
        // The first point has no segment leading to it; this keeps the segment vectors one shorter
        // than the points.
        if (!flat.points.empty()) {
            flat.segmentCurve.push_back(segmentCurve);
            flat.segmentFrom.push_back(from);
            flat.segmentTo.push_back(to);
        }
        flat.points.push_back(p);
        flat.tangents.emplace_back();
        return true;
    };
    for (int32_t code; (code = KvelDB::pcnext(cursor, &row, &column)) != KvelDB::kPointEnded;) {
        const KvelObj::Point p = KvelObj::FromDatabase({row, column});
        if (code == KvelDB::kPointCutFirst && !flat.points.empty()) {
            // The stored curve in the walk's direction: it starts at the
            // point before its first cut (a closed curve heads for the
            // control point its first cut lies nearer).
            const int32_t* q = cursor.curve;
            // The control points are stored as row and column pairs, so entries 0 and 1 are the
            // first one and 6 and 7 the last.
            const bool atFirst = q[0] == previousRow && q[1] == previousColumn;
            const bool atLast = q[6] == previousRow && q[7] == previousColumn;
            bool reversed = atLast && !atFirst;
            // Both ends match on a closed curve and neither may match otherwise, so the first cut
            // decides. With inner control points (0, 90) and (90, 0) and a first cut at (5, 40),
            // the distances are about 50 and 94, and the stored direction is kept.
            if (atFirst == atLast) {
                const auto distance = [&](int k) {
                    return std::hypot(double(q[2 * k]) - row, double(q[2 * k + 1]) - column);
                };
                reversed = distance(2) < distance(1);
            }
            FlatCurve c;
            for (int k = 0; k < 4; ++k) {
                const int j = reversed ? 3 - k : k;
                const KvelObj::Point at = KvelObj::FromDatabase({q[2 * j], q[2 * j + 1]});
                c.x[k] = at.x.value;
                c.y[k] = at.y.value;
            }
            flat.curves.push_back(c);
            curve = static_cast<int32_t>(flat.curves.size()) - 1;
            // At least one step, because the parameters below are divided by it.
            steps = std::max(cursor.steps, 1);
            step = 1;
            // The curve leaves from the point already in the list, so its outgoing tangent has to
            // be set before add appends the first cut. With four steps that cut lies at t = 0.25.
            StrokeTangent& start = flat.tangents.back();
            start.out = c.Tangent(0, &start.outX, &start.outY);
            // Marked only if the point was really added; otherwise the curve's start vertex would
            // be taken for a smooth inside point.
            if (add(p, curve, 0, 1.0 / steps)) MarkInside(flat, c, 1.0 / steps);
        } else if (curve >= 0 && code != KvelDB::kPointStored) {
            // Counts even a cut that add then drops, so that the later cuts keep their true
            // parameters.
            ++step;
            if (add(p, curve, double(step - 1) / steps, double(step) / steps))
                MarkInside(flat, flat.curves[static_cast<size_t>(curve)], double(step) / steps);
        } else if (curve >= 0) {
            // The end of the curve being cut.
            add(p, curve, double(step) / steps, 1);
            // Merged into whatever point is last, because add may have dropped the end as a
            // repeat. The vertex keeps what it already has and gains the arriving direction.
            StrokeTangent end;
            end.in = flat.curves[static_cast<size_t>(curve)].Tangent(1, &end.inX, &end.inY);
            flat.tangents.back().Merge(end);
            curve = -1;
        } else {
            add(p, -1, 0, 1);
        }
        previousRow = row;
        previousColumn = column;
    }
    // A closed outline whose walk did not come back to its first point gets a straight closing
    // segment.
    if (outline->IsClosed() && flat.points.size() > 1 && !(flat.points.front() == flat.points.back()))
        add(flat.points.front(), -1, 0, 1);
    return flat;
}

// Zero for an empty list and for a single point.
double PolylineLength(const std::vector<KvelObj::Point>& points) {
    double length = 0;
    for (size_t i = 1; i < points.size(); ++i) length += Length(points[i - 1], points[i]);
    return length;
}

// Rounds to whole units, halves away from zero: from 0 to 10 at t = 0.25 gives 3. A cut can
// therefore lie slightly off the segment, which is why the cutting takes directions from the
// segment's ends instead.
KvelObj::Point Interpolate(const KvelObj::Point& a, const KvelObj::Point& b, double t) {
    const auto at = [t](int32_t p, int32_t q) {
        return static_cast<int32_t>(std::round(p + (static_cast<double>(q) - p) * t));
    };
    return KvelObj::Point(at(a.x.value, b.x.value), at(a.y.value, b.y.value));
}

// The direction of a straight segment; false for a point.
bool StraightDirection(const KvelObj::Point& a, const KvelObj::Point& b, double* dx, double* dy) {
    *dx = static_cast<double>(b.x.value) - a.x.value;
    *dy = static_cast<double>(b.y.value) - a.y.value;
    // On false both components are zero.
    return *dx != 0 || *dy != 0;
}

// A cut this close to the end of its segment ends the cutting of that
// segment: the rest of it goes with the piece in hand, so that corners and
// the short segments of flattened curves leave no slivers.
constexpr double kSegmentEndReach = 5;

// The on pieces of a polyline under a prepared pattern (every element at
// least 0, the sum positive) starting at the reduced phase. The length a
// segment's skipped rest takes from the pattern is carried on, so the
// pattern keeps its place along the outline.
void CutByDashes(const FlatOutline& flat, const std::vector<int32_t>& dashes, double phase,
                 std::vector<StrokePiece>& out) {
    const std::vector<KvelObj::Point>& points = flat.points;
    size_t index = 0;
    bool on = true;
    double left = phase;
    // Uses up the phase to find the starting element. With dashes 30, 10 and phase 35, the 30 is
    // passed, 5 is left over, and the outline starts in the gap with 5 of its 10 remaining. The
    // phase must not be negative.
    while (dashes[index] < left) {
        left -= dashes[index];
        index = (index + 1) % dashes.size();
        on = !on;
    }
    double remaining = dashes[index] - left;
    StrokePiece piece;
    double pieceLength = 0;
    // Drops a piece without length or with a single point, such as the one left when the phase
    // ends exactly on an element. The buffers are cleared either way for the next piece.
    const auto finish = [&]() {
        if (pieceLength > 0 && piece.points.size() > 1) out.push_back(piece);
        piece.points.clear();
        piece.tangents.clear();
        pieceLength = 0;
    };
    // A point of a piece: a vertex of the outline with its tangents, or a
    // cut inside a curve's piece with the curve's tangent there.
    const auto append = [&piece](const KvelObj::Point& p, const StrokeTangent& t) {
        // A cut rounded onto the point before it adds no second point; only its tangents are
        // merged in.
        if (!piece.points.empty() && piece.points.back() == p) {
            piece.tangents.back().Merge(t);
            return;
        }
        piece.points.push_back(p);
        piece.tangents.push_back(t);
    };
    // A pattern that starts in a gap leaves the piece empty until the first cut that turns it on.
    if (on && !points.empty()) append(points.front(), flat.tangents.front());
    for (size_t i = 1; i < points.size(); ++i) {
        const KvelObj::Point& a = points[i - 1];
        const KvelObj::Point& b = points[i];
        const double segment = Length(a, b);
        double done = 0;
        bool cut = false;
        // Cuts as long as the current element ends on this segment. With dashes 30, 10 on a
        // segment of 100, the cuts fall at 30, 40, 70 and 80; the next dash has 20 here and
        // carries 10 over to the following segment.
        while (remaining <= segment - done && !(cut && segment - done <= kSegmentEndReach)) {
            // The remainder can be negative after a skipped segment end. With 2 remaining and 4
            // left of the segment, the loop stops and -2 is carried on; the next cut falls at the
            // start of the next segment with a step of 0, and a following element of 10 runs for
            // only 8.
            const double step = std::max(remaining, 0.0);
            done += step;
            const double along = segment > 0 ? done / segment : 0;
            const KvelObj::Point at = Interpolate(a, b, along);
            // A cut at the segment's end is the vertex, with its tangents.
            StrokeTangent there;
            if (along >= 1) {
                there = flat.tangents[i];
            } else {
                double dx = 0, dy = 0;
                // Segment i - 1 joins points i - 1 and i. A curve's own tangent is preferred, and
                // the straight direction serves for the rest.
                if (flat.TangentOn(i - 1, along, &dx, &dy) || StraightDirection(a, b, &dx, &dy)) {
                    there.in = there.out = true;
                    there.inX = there.outX = dx;
                    there.inY = there.outY = dy;
                }
            }
            if (on) {
                pieceLength += step;
                // The vertex before leaves along the segment too.
                double dx = 0, dy = 0;
                if (!cut && piece.points.back() == a && !piece.tangents.back().out && flat.segmentCurve[i - 1] < 0 &&
                    StraightDirection(a, b, &dx, &dy)) {
                    piece.tangents.back().out = true;
                    piece.tangents.back().outX = dx;
                    piece.tangents.back().outY = dy;
                }
                StrokeTangent end = there;
                // The cut is an open end for the piece it closes, so only the arriving direction
                // is kept; the piece that starts at a cut keeps only the leaving one.
                end.out = false;
                append(at, end);
                finish();
            }
            on = !on;
            index = (index + 1) % dashes.size();
            remaining += dashes[index] - step;
            if (on) {
                StrokeTangent start = there;
                start.in = false;
                append(at, start);
            }
            cut = true;
        }
        // Takes off the whole uncut rest, including an end skipped for being short, which is how
        // the pattern keeps its place.
        remaining -= segment - done;
        if (on) {
            // A piece cut inside a straight segment arrives at its end along
            // the segment, not along the chord from the rounded cut point:
            // a miter there multiplies any error of that direction.
            StrokeTangent end = flat.tangents[i];
            double dx = 0, dy = 0;
            if (cut && !end.in && flat.segmentCurve[i - 1] < 0 && StraightDirection(a, b, &dx, &dy)) {
                end.in = true;
                end.inX = dx;
                end.inY = dy;
            }
            append(b, end);
            pieceLength += segment - done;
        }
    }
    // A dash that is still on at the end is handed over as it is. On a closed outline it is not
    // joined to the piece that began at the first point.
    if (on) finish();
}

}  // namespace

// Copies the parameters but no built result: both flags start raised, so the copy makes its own
// outlines and areas when first asked. The paint goes through the context and not straight from
// the source.
Strokable::Strokable(const Strokable& source, CopyContext& context)
    : Fillable(source, context),
      fLineWidth(source.fLineWidth),
      fLineJoin(source.fLineJoin),
      fLineCap(source.fLineCap),
      fMiterLimit(source.fMiterLimit),
      fDashArray(source.fDashArray),
      fDashPhase(source.fDashPhase),
      fOutlineOutOfDate(true),
      fAreaOutOfDate(true),
      fStrokePaint(context.CopyPaint(source.fStrokePaint)),
      fOutlinePrecision(source.fOutlinePrecision) {}

const KvelSys::Core::uni16string& Strokable::StrokePaintUnlinkKey() {
    static const KvelSys::Core::uni16string key = u"StrokePaintUnlink";
    return key;
}

// An object inside a clipping path counts as unstroked even if it has a paint.
bool Strokable::IsStroked() const { return fStrokePaint != nullptr && !IsInsideClippingPath(); }

// Shared end of the parameter setters, called once the new value is stored. While unstroked
// nothing is marked or reported; SetStrokePaint raises the outline flag itself when a paint
// arrives, so values set earlier still take effect.
void Strokable::StrokeParameterChanged() {
    if (!IsStroked()) return;
    fOutlineOutOfDate = true;
    fAreaOutOfDate = true;
    MarkModified(GetContent());
    ReportStrokeParametersChanged(this);
    StrokeChangedHook();
    Changed(16);
}

void Strokable::SetLineWidth(int32_t width) {
    if (width == fLineWidth) return;
    fLineWidth = width;
    StrokeParameterChanged();
}

void Strokable::SetLineJoin(int32_t join) {
    if (join == fLineJoin) return;
    fLineJoin = join;
    StrokeParameterChanged();
}

void Strokable::SetLineCap(int32_t cap) {
    if (cap == fLineCap) return;
    fLineCap = cap;
    StrokeParameterChanged();
}

// The limit is stored in any case but matters only to miter joins. A later switch to miter goes
// through SetLineJoin, which marks the stroke itself.
void Strokable::SetMiterLimit(double limit) {
    if (limit == fMiterLimit) return;
    fMiterLimit = limit;
    if (fLineJoin == kJoinMiter) StrokeParameterChanged();
}

void Strokable::SetDashArray(const std::vector<int32_t>& dashes) {
    if (dashes == fDashArray) return;
    fDashArray = dashes;
    StrokeParameterChanged();
}

void Strokable::SetDashPhase(int32_t phase) {
    if (phase == fDashPhase) return;
    fDashPhase = phase;
    StrokeParameterChanged();
}

// Swapping one paint for another keeps the outlines, since their shape does not depend on it; only
// the areas are rebuilt. Coming from no paint, the outlines are marked too, because parameter
// changes were ignored in the meantime.
void Strokable::SetStrokePaint(const PaintPointer& paint) {
    // The reach of the stroke comes or goes with the paint.
    if ((fStrokePaint == nullptr) != (paint == nullptr)) {
        if (fStrokePaint == nullptr) fOutlineOutOfDate = true;
        Changed(16);
    }
    if (paint == fStrokePaint) return;
    fStrokePaint = paint;
    fAreaOutOfDate = true;
    ReattachStrokePaint();
}

// Puts the current paint on the outlines already built, without rebuilding them. The areas are
// left to the flag raised by the caller.
void Strokable::ReattachStrokePaint() {
    for (KvelObj::Compound* outline : OwnCompounds(*this, kStrokeOutline)) outline->SetPaint(fStrokePaint);
    MarkModified(GetContent());
    ReportStrokePaintChanged(this);
    StrokeChangedHook();
}

void Strokable::GeometryChanged() {
    Fillable::GeometryChanged();
    fOutlineOutOfDate = true;
    fAreaOutOfDate = true;
}

// Leaves the outline flag alone, so the next update can redo the areas from the outlines it
// already has.
void Strokable::BoundsChanged() {
    Fillable::BoundsChanged();
    fAreaOutOfDate = true;
}

void Strokable::AreasChanged() {
    Fillable::AreasChanged();
    fAreaOutOfDate = true;
}

void Strokable::OutlinesChanged() {
    Fillable::OutlinesChanged();
    fOutlineOutOfDate = true;
    fAreaOutOfDate = true;
}

// The stroke's shape is marked stale whatever was transformed, while the paint follows the delta
// only when the caller's bits ask for it.
void Strokable::ApplyTransformation(const Transformation& delta, uint32_t what) {
    Fillable::ApplyTransformation(delta, what);
    fOutlineOutOfDate = true;
    fAreaOutOfDate = true;
    if ((what & kStrokePaint) != 0) fStrokePaint = FollowDelta(fStrokePaint, delta);
}

// Converts a tolerance in the transformed space to object space by dividing by the larger scale.
// Scaling by 2 and 3 gives s1 = 2 and s2 = 6 / 2 = 3, so a precision of 12 becomes 4. Under a
// transformation the result is at least 1.
double Strokable::ObjectSpacePrecision(double precision, const Transformation& m) {
    if (m == Transformation()) return precision;
    const double s1 = std::hypot(m.a, m.b);
    const double s2 = s1 > 0 ? std::fabs(m.a * m.d - m.b * m.c) / s1 : 1.0;
    const double scale = std::max(s1, s2);
    // A singular or broken map has no object-space measure: the finest one.
    if (!std::isfinite(scale) || !(scale > 0)) return std::max(std::isfinite(precision) ? precision : 1.0, 1.0);
    const double h = precision / scale;
    return std::isfinite(h) ? std::max(h, 1.0) : 1.0;
}

// Makes a pattern the cutting can run through; an empty result means a solid line. A zero element
// becomes 2 at the cost of the next, and this can cascade: 0, 2, 10 turns into 2, 0, 10 and then
// 2, 2, 8. The total stays the same. The 64-bit copy keeps the sums from overflowing.
std::vector<int32_t> Strokable::PrepareDashes(const std::vector<int32_t>& source) {
    std::vector<int64_t> dashes(source.begin(), source.end());
    for (size_t i = 0; i + 1 < dashes.size();) {
        // Two zeros in a row take no length. Removing them as a pair leaves the on and off roles
        // of the elements after them unchanged.
        if (dashes[i] == 0 && dashes[i + 1] == 0) {
            dashes.erase(dashes.begin() + static_cast<std::ptrdiff_t>(i), dashes.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            continue;
        }
        if (dashes[i] == 0) {
            dashes[i] = 2;
            dashes[i + 1] -= 2;
        }
        ++i;
    }
    if (dashes.size() == 1 && dashes[0] == 0) dashes.clear();
    // The last zero has no next element, so it borrows from the first, the pattern being cyclic:
    // 20, 0 becomes 18, 2.
    if (!dashes.empty() && dashes.back() == 0) {
        dashes.back() = 2;
        dashes.front() -= 2;
    }
    // A negative element, or a pattern without length, never advances.
    int64_t sum = 0;
    for (int64_t element : dashes) {
        // Also catches a borrow that was too large: 0, 1 becomes 2, -1 and the line is drawn
        // solid.
        if (element < 0) return {};
        sum += element;
    }
    if (sum <= 0) return {};
    return std::vector<int32_t>(dashes.begin(), dashes.end());
}

// Posts the box that includes the stroke's reach. Without a content there is nobody to tell.
void Strokable::QueueVisualChange() {
    if (GetContent() == nullptr) return;
    ContentChanges changes(GetContent());
    changes.Add(GetBoundingBox(16, 1.0), WhatFlags(0x40u));
    ChangesNotifier::Instance().PostContentChanges(changes);
}

void Strokable::DeleteStrokeCompounds(uint32_t bits) {
    for (KvelObj::Compound* compound : OwnCompounds(*this, bits)) KvelDB::objdel(compound);
}

// Brings the stroke outlines in line with the parameters, the transformation and the asked
// precision, and keeps them when all three still fit.
void Strokable::UpdateStrokeOutline(double precision) {
    ChangesBracket bracket;
    const Transformation absolute = GetAbsoluteTransformation();
    const double h = ObjectSpacePrecision(precision, absolute);
    const std::vector<KvelObj::Compound*> existing = OwnCompounds(*this, kStrokeOutline);
    // The existing outlines serve equal or coarser requests, with five percent of slack. Made at
    // 4, they are kept for 3.9 but rebuilt for 3.5.
    bool rebuild = h < 0.95 * fOutlinePrecision || fOutlineOutOfDate;
    // An outline made under another map is stale even when no change said so.
    for (const KvelObj::Compound* outline : existing) rebuild = rebuild || !(outline->GetTransformation() == absolute);
    fOutlineOutOfDate = rebuild;
    const bool stroked = IsStroked();
    // Without a stroke before or after nothing visible changes.
    if (rebuild && (stroked || !existing.empty())) QueueVisualChange();
    // Below a width of 2 the half width would be zero, so no outline is kept or made.
    if (!stroked || fLineWidth < 2 || rebuild) {
        for (KvelObj::Compound* outline : existing) KvelDB::objdel(outline);
        // The areas were made of the outlines just dropped.
        DeleteStrokeCompounds(kStrokeArea);
        fAreaOutOfDate = true;
    }
    if (stroked && fLineWidth >= 2 && rebuild) {
        fOutlinePrecision = h;
        // The sources must be up to date before they are collected below. Kind 1 starts neither
        // stroke update, so this does not come back here.
        PrepareOutlines(1, precision);
        StrokeStyle style;
        style.halfWidth = std::min<int64_t>(fLineWidth / 2, static_cast<int64_t>(kMaxReach));
        // An unknown join falls back to miter, and an unknown cap on the next line to the plain
        // end.
        style.join = fLineJoin == kJoinRound ? 1 : fLineJoin == kJoinBevel ? 2 : 4;
        style.cap = fLineCap == kCapRound ? 1 : fLineCap == kCapSquare ? 2 : 0;
        style.miterLimit = std::isfinite(fMiterLimit) ? fMiterLimit : 1.0;
        style.precision = h;
        std::vector<int32_t> dashes = PrepareDashes(fDashArray);
        const std::vector<KvelObj::Compound*> sources = OwnCompounds(*this, kSourceBits);
        double period = 0;
        size_t onCount = 0;
        for (size_t i = 0; i < dashes.size(); ++i) {
            period += dashes[i];
            if (i % 2 == 0) ++onCount;
        }
        // An odd pattern swaps on and off every round: its period is two rounds.
        if (dashes.size() % 2 == 1) {
            period *= 2;
            onCount = dashes.size();
        }
        std::vector<std::vector<FlatOutline>> flattened(sources.size());
        double total = 0;
        for (size_t s = 0; s < sources.size(); ++s)
            for (KvelObj::Outline* outline : *sources[s]) {
                // Dashes are measured along the flattened points, so a dashed outline is flattened
                // at 1.0 whatever the asked precision; a solid one needs only h.
                flattened[s].push_back(Flatten(outline, dashes.empty() ? h : 1.0));
                total += PolylineLength(flattened[s].back().points);
            }
        // Estimates the number of pieces before cutting: a total of 4000 under dashes 30, 10 gives
        // 100. Above the limit the line is drawn solid instead.
        if (!dashes.empty() && total / period * static_cast<double>(onCount) > static_cast<double>(kMaxDashPieces))
            dashes.clear();
        double phase = 0;
        if (!dashes.empty()) {
            // The remainder keeps the sign of the phase, and the cutting needs it from 0 up: -10
            // with a period of 40 becomes 30.
            phase = std::fmod(static_cast<double>(fDashPhase), period);
            if (phase < 0) phase += period;
        }
        size_t sourceIndex = 0;
        for (KvelObj::Compound* source : sources) {
            std::vector<StrokePiece> pieces;
            size_t outlineIndex = 0;
            for (KvelObj::Outline* outline : *source) {
                // The indices repeat the order in which flattened was filled, so the outline index
                // must advance even for an outline that is then skipped as empty.
                FlatOutline& flat = flattened[sourceIndex][outlineIndex++];
                std::vector<KvelObj::Point>& points = flat.points;
                if (points.empty()) continue;
                if (!dashes.empty()) {
                    CutByDashes(flat, dashes, phase, pieces);
                } else if (PolylineLength(points) <= 5) {
                    // A dot: a short segment along +x, so that it gets its caps.
                    const KvelObj::Point first = points.front();
                    pieces.push_back({{first, KvelObj::Point(first.x.value + 2, first.y.value)}, false, {}});
                } else {
                    // Moves the points and tangents out, so this flattened outline is used up from
                    // here on.
                    pieces.push_back({std::move(points), outline->IsClosed(), std::move(flat.tangents)});
                }
            }
            ++sourceIndex;
            const std::unique_ptr<KvelObj::Compound> spread(SpreadOutlines(pieces, style));
            KvelObj::Compound* image = KvelObj::TransformCompound(absolute, spread.get());
            // Stored so that the next call can compare it with the current transformation and
            // notice a stale outline.
            image->SetTransformation(absolute);
            // The source bit has to go, or the next update would collect this image as a source
            // and stroke the stroke.
            image->flags = (image->flags & ~(0x4000000u | kSourceBits | 0x40000u)) | kStrokeOutline;
            image->SetPaint(fStrokePaint);
            // Places the image behind its own source, past the transformed fill and the fill area
            // where these follow directly.
            KvelDB::Object* after = source;
            if (after->next != nullptr && (after->next->flags & kTransformedFill) == kTransformedFill &&
                (after->next->flags & kSourceBits) == 0)
                after = after->next;
            if (after->next != nullptr && (after->next->flags & kFillArea) == kFillArea &&
                (after->next->flags & 0x400000u) == 0)
                after = after->next;
            KvelDB::objins(this, after, image);
        }
    }
    fOutlineOutOfDate = false;
}

// Rebuilds the clipped areas when they are marked stale, or when a finer precision is asked than
// the outlines were made with.
void Strokable::UpdateStrokeArea(double precision) {
    ChangesBracket bracket;
    const double h = ObjectSpacePrecision(precision, GetAbsoluteTransformation());
    if (h < 0.95 * fOutlinePrecision) fAreaOutOfDate = true;
    const bool stroked = IsStroked();
    if (fAreaOutOfDate && (stroked || !OwnCompounds(*this, kStrokeArea).empty())) QueueVisualChange();
    if (!stroked || fAreaOutOfDate) DeleteStrokeCompounds(kStrokeArea);
    if (stroked && fAreaOutOfDate) {
        UpdateStrokeOutline(precision);
        DeleteStrokeCompounds(kStrokeArea);
        // Only a parent group can supply a clip; otherwise the region is taken whole.
        auto* parent = dynamic_cast<Group*>(GetParent());
        const std::shared_ptr<KvelObj::Compound> clip = parent != nullptr ? parent->GetClipOutline() : nullptr;
        for (KvelObj::Compound* outline : OwnCompounds(*this, kStrokeOutline)) {
            // Works on a clone, because the outline itself stays in the list and is used again.
            std::unique_ptr<KvelObj::Compound> region(outline->Clone());
            if (!KvelObj::GetBoundingRectangle(region.get()).IsEmpty()) region.reset(ToNonZeroRegion(*region));
            // With a clip, the region is freed at the end of the round; without one, it becomes
            // the area itself.
            std::unique_ptr<KvelObj::Compound> area(clip ? IntersectOutlines(*region, clip.get()) : region.release());
            area->flags = (area->flags & ~0x400000u) | kStrokeArea;
            area->SetPaint(fStrokePaint);
            area->SetTransformation(outline->GetTransformation());
            KvelDB::objins(this, outline, area.release());
        }
    }
    // Lowered last, because UpdateStrokeOutline raises the flag again whenever it drops the
    // outlines.
    fAreaOutOfDate = false;
}

// Estimates the stroke's reach without building it, using the full line width rather than half.
// With width 20, a bevel join and no transformation the reach is 21, so a box at 0, 0 of 100 by 50
// becomes one at -21, -21 of 142 by 92. A miter limit of 10 raises the 20 to 200. An empty box is
// returned unchanged.
KvelObj::Rectangle Strokable::ExpandBoxByStroke(const KvelObj::Rectangle& box) const {
    if (!IsStroked() || box.IsEmpty()) return box;
    double w = fLineWidth;
    if (fLineJoin == kJoinMiter && fMiterLimit > 1) w = std::ceil(std::min(fMiterLimit * w, kMaxReach));
    const Transformation m = GetAbsoluteTransformation();
    // Maps the vector (w, w); the larger component then serves as the reach on all four sides.
    const double vx = m.a * w + m.c * w, vy = m.b * w + m.d * w;
    double r = std::max(std::fabs(vx), std::fabs(vy)) + 1;
    // A file's huge limits or widths reach no farther than the working area.
    if (!std::isfinite(r) || r > kMaxReach) r = kMaxReach;
    const auto reach = static_cast<int32_t>(r);
    KvelObj::Rectangle grown = box;
    grown.x = static_cast<int32_t>(static_cast<int64_t>(box.x.value) - reach);
    grown.y = static_cast<int32_t>(static_cast<int64_t>(box.y.value) - reach);
    // Summed in 64 bits and capped, because twice the reach can push the size past the 32-bit
    // range.
    grown.width = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(box.width.value) + 2 * int64_t(reach),
                                                         std::numeric_limits<int32_t>::max()));
    grown.height = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(box.height.value) + 2 * int64_t(reach),
                                                          std::numeric_limits<int32_t>::max()));
    return grown;
}

// Kind 16 is an estimate from the parameters and starts no stroke update, which matters because
// the updates ask for that box themselves. Kinds 2 and 8 build the areas or outlines first and
// measure them.
KvelObj::Rectangle Strokable::ComputeBoundingBox(int32_t kind, double precision) {
    if (kind == 16) {
        KvelObj::Rectangle box = Fillable::ComputeBoundingBox(16, precision);
        if (!IsStroked()) return box;
        // A flat or empty box may be a straight line or a mere dot. Only when every source segment
        // is a point is the box taken anew from the transformed sources; a line keeps its own.
        if (box.IsEmpty() || box.width.value < 1 || box.height.value < 1) {
            bool dots = true;
            const std::vector<KvelObj::Compound*> sources = OwnCompounds(*this, kSourceBits);
            for (const KvelObj::Compound* source : sources)
                for (const KvelObj::Outline* outline : *source)
                    for (auto at = KvelObj::SegmentIterator::begin(outline), end = KvelObj::SegmentIterator::end(outline);
                         dots && at != end; ++at)
                        dots = at->IsPoint();
            if (dots) {
                const Transformation absolute = GetAbsoluteTransformation();
                for (const KvelObj::Compound* source : sources) {
                    const std::unique_ptr<KvelObj::Compound> image(KvelObj::TransformCompound(absolute, source));
                    box.Unite(KvelObj::GetBoundingRectangle(image.get()));
                }
                // A dot's box is a point: it still has the stroke's reach.
                if (box.IsEmpty() && !sources.empty()) {
                    const std::unique_ptr<KvelObj::Compound> image(
                        KvelObj::TransformCompound(absolute, sources.front()));
                    for (const KvelObj::Outline* outline : *image) {
                        const auto first = KvelObj::PointIterator::begin(outline, 1.0);
                        if (first != KvelObj::PointIterator::end(outline)) {
                            // One unit wide and high, because ExpandBoxByStroke returns an empty
                            // box without growing it.
                            box = KvelObj::Rectangle((*first).x.value, (*first).y.value, 1, 1);
                            break;
                        }
                    }
                }
            }
        }
        return ExpandBoxByStroke(box);
    }
    if (kind == 2) {
        UpdateStrokeArea(precision);
        KvelObj::Rectangle box = Fillable::ComputeBoundingBox(2, precision);
        for (const KvelObj::Compound* area : OwnCompounds(*this, kStrokeArea)) box.Unite(KvelObj::GetBoundingRectangle(area));
        return box;
    }
    if (kind == 8) {
        UpdateStrokeOutline(precision);
        KvelObj::Rectangle box;
        for (const KvelObj::Compound* outline : OwnCompounds(*this, kStrokeOutline))
            box.Unite(KvelObj::GetBoundingRectangle(outline));
        return box;
    }
    return Fillable::ComputeBoundingBox(kind, precision);
}

// Kinds 2 and 8 need the stroke brought up to date before the fill's own preparation; other kinds
// pass straight through.
bool Strokable::PrepareOutlines(int32_t kind, double precision) {
    if (kind == 2) UpdateStrokeArea(precision);
    if (kind == 8) UpdateStrokeOutline(precision);
    return Fillable::PrepareOutlines(kind, precision);
}

// Masks with the kind's bits and the excluded bit but compares with the kind's bits alone, so an
// excluded compound does not match. The precision is ignored: this lists what is present and
// builds nothing.
KvelObj::CompoundIteratorImpl* Shape::MakeCompoundsBegin(int32_t kinds, double) {
    const uint32_t bits = KvelObj::OutlineKindFlags(kinds);
    return new KvelObj::SequenceIteratorImpl<KvelObj::Compound*>(this, KvelDB::kPlain, bits | KvelDB::kExcluded, bits,
                                                                 false);
}

// Must use the same mask and value as MakeCompoundsBegin, so that both ends describe the same
// sequence; only the last argument differs.
KvelObj::CompoundIteratorImpl* Shape::MakeCompoundsEnd(int32_t kinds, double) {
    const uint32_t bits = KvelObj::OutlineKindFlags(kinds);
    return new KvelObj::SequenceIteratorImpl<KvelObj::Compound*>(this, KvelDB::kPlain, bits | KvelDB::kExcluded, bits,
                                                                 true);
}

}  // namespace KvelDoc
