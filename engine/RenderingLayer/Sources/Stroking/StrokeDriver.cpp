// The stroke of a device outline: dispatch between hairlines, the rectangle
// of a single axis-parallel line and the path stroker over the polygon sink.
#include <algorithm>
#include <cmath>

#include "HairlineRegion.h"
#include "OutlineWalk.h"
#include "ScanConverter.h"
#include "StrokePath.h"
#include "StrokePipeline.h"

namespace VOZOrivu {
namespace Private {

namespace {

// Rows beyond this many pixels from the origin are not on any raster.
const double kStrokeRowLimit = 262143.0;

// The walk's sink: the stroker fed segment by segment, curves flattened in
// device space with the chord kept for joins.
struct StrokeWalk {
    // Not owned; it must outlive the walk.
    StrokePath* stroker;
    // Set at the start of a subpath and cleared by its first segment, so a subpath without
    // segments sends the stroker nothing.
    bool moveDue;
    double tolerance;
    double skipAbove;  // curves wholly above or below these rows are chords
    double skipBelow;

    // Called ahead of every segment with that segment's start; only the first call of a subpath
    // has an effect.
    void SendMove(double x, double y) {
        if (moveDue) stroker->Moveto(x, y);
        moveDue = false;
    }

    static bool Begin(void* sink) {
        static_cast<StrokeWalk*>(sink)->moveDue = true;
        return true;
    }
    static bool Line(void* sink, const DoubleSegment& s) {
        StrokeWalk& w = *static_cast<StrokeWalk*>(sink);
        w.SendMove(s.x0, s.y0);
        w.stroker->Lineto(s.x1, s.y1);
        return true;
    }
    // The segment's end is not passed on, as the stroker returns to the start point it recorded
    // itself.
    static bool Close(void* sink, const DoubleSegment& s) {
        StrokeWalk& w = *static_cast<StrokeWalk*>(sink);
        w.SendMove(s.x0, s.y0);
        w.stroker->Closepath();
        return true;
    }
    // The four control points arrive as two segments: first holds p0 and p1, second holds p2 and
    // p3. The chords must be sent between CurveStart and CurveEnd, from which the stroker takes
    // the curve's end tangents for its joins and caps.
    static bool Curve(void* sink, const DoubleSegment& first, const DoubleSegment& second, OutlineCallbacksDouble::Line,
                      int32_t) {
        StrokeWalk& w = *static_cast<StrokeWalk*>(sink);
        w.SendMove(first.x0, first.y0);
        const Point2D p[4] = {{first.x0, first.y0}, {first.x1, first.y1}, {second.x0, second.y0}, {second.x1, second.y1}};
        w.stroker->CurveStart(p);
        w.Flatten(p, 0);
        w.stroker->CurveEnd();
        return true;
    }

    void Chord(const Point2D& p3) { stroker->Lineto(p3.x, p3.y); }

    // Sends the curve as chords, halving it until both control points lie within the tolerance of
    // the chord. The row test is made once, on the whole curve: a curve entirely out of reach
    // needs no shape, just its end point so that the next segment starts in the right place.
    void Flatten(const Point2D p[4], int32_t depth) {
        if (depth == 0 &&
            ((p[0].y < skipAbove && p[1].y < skipAbove && p[2].y < skipAbove && p[3].y < skipAbove) ||
             (p[0].y > skipBelow && p[1].y > skipBelow && p[2].y > skipBelow && p[3].y > skipBelow))) {
            Chord(p[3]);
            return;
        }
        const double dx = p[3].x - p[0].x;
        const double dy = p[3].y - p[0].y;
        double t1, t2;
        if (std::fabs(dx) > std::fabs(dy)) {
            if (dy == 0) {
                // Short level chords end the halving, except at depth 0, where a wide loop can
                // also have its ends within a pixel.
                if (std::fabs(dx) <= 1 && depth > 0) {
                    Chord(p[3]);
                    return;
                }
                t1 = std::fabs(p[1].y - p[0].y);
                t2 = std::fabs(p[2].y - p[0].y);
            } else {
                const double k = dy / dx;
                t1 = std::fabs(p[1].y - p[0].y - k * (p[1].x - p[0].x));
                t2 = std::fabs(p[2].y - p[0].y - k * (p[2].x - p[0].x));
            }
            // Control points beyond the chord's ends are no flatness either.
            if (p[3].x > p[0].x) {
                // With p0.x = 0, p3.x = 10 and p1 on the chord's line at x = -3, the distance from
                // the line is 0 but t1 becomes 3. The curve doubles back there, and a single chord
                // would lose that part.
                t1 = std::max(t1, p[0].x - p[1].x);
                t2 = std::max(t2, p[2].x - p[3].x);
            } else {
                t1 = std::max(t1, p[1].x - p[0].x);
                t2 = std::max(t2, p[3].x - p[2].x);
            }
        } else {
            if (dx == 0) {
                if (std::fabs(dy) <= 1 && depth > 0) {
                    Chord(p[3]);
                    return;
                }
                t1 = std::fabs(p[1].x - p[0].x);
                t2 = std::fabs(p[2].x - p[0].x);
            } else {
                const double k = dx / dy;
                t1 = std::fabs(p[1].x - p[0].x - k * (p[1].y - p[0].y));
                t2 = std::fabs(p[2].x - p[0].x - k * (p[2].y - p[0].y));
            }
            if (p[3].y > p[0].y) {
                t1 = std::max(t1, p[0].y - p[1].y);
                t2 = std::max(t2, p[2].y - p[3].y);
            } else {
                t1 = std::max(t1, p[1].y - p[0].y);
                t2 = std::max(t2, p[3].y - p[2].y);
            }
        }
        // NaN distances fail both comparisons, so they are tested for separately and end the
        // recursion.
        if ((t1 < tolerance && t2 < tolerance) || !(t1 == t1 && t2 == t2) || depth >= kMaxStrokeFlattenDepth) {
            Chord(p[3]);
            return;
        }
        CubicBezier first, second;
        CubicBezier(p[0], p[1], p[2], p[3]).SplitHalves(first, second);
        // The halves are sent in path order, since each chord starts where the last one ended.
        Flatten(first.p.data(), depth + 1);
        Flatten(second.p.data(), depth + 1);
    }
};

// A single axis-parallel line under an axis-aligned matrix of equal scales,
// without round caps: the box it strokes, or false.
bool LineBox(const Outline& path, const StrokeParams& params, double box[4]) {
    const auto& m = params.matrix;
    const bool straight = m[1] == 0 && m[2] == 0 && std::fabs(m[0]) == std::fabs(m[3]);
    const bool turned = m[0] == 0 && m[3] == 0 && std::fabs(m[1]) == std::fabs(m[2]);
    // Exactly two elements means one open line; a close would add joins that a box cannot show.
    if (!(straight || turned) || path.elements.size() != 2 || params.lineCap == 1) return false;
    const OutlineElement& p = path.elements[0];
    const OutlineElement& q = path.elements[1];
    if (p.kind != OutlineElement::kMove || q.kind != OutlineElement::kLine) return false;
    // Under a quarter turn m[0] is 0 and the scale sits in m[1].
    const double h = std::fabs(params.halfWidth * (m[0] != 0 ? m[0] : m[1]));
    const double ends = params.lineCap == 2 ? h : 0;
    if (p.x == q.x && p.y != q.y) {
        box[0] = p.x - h, box[2] = p.x + h;
        box[1] = std::min(p.y, q.y) - ends, box[3] = std::max(p.y, q.y) + ends;
        return true;
    }
    if (p.y == q.y && p.x != q.x) {
        box[1] = p.y - h, box[3] = p.y + h;
        box[0] = std::min(p.x, q.x) - ends, box[2] = std::max(p.x, q.x) + ends;
        return true;
    }
    // A line without length or at a slant is left to the path stroker.
    return false;
}

// Strokes within the rows c0 to c1. When nothing can fall in them it returns kScanDone without
// setting a result.
int32_t StrokeDriver(ScanConverter& converter, const Outline& path, int32_t c0, int32_t c1,
                     const StrokeParams& params, double flatness) {
    if (path.IsEmpty()) return kScanDone;
    const auto& m = params.matrix;
    const double w = params.halfWidth;
    // The pen's reach in rows. Square caps reach sqrt(2) pens out at their
    // corners whatever the miter limit.
    double reachFactor = std::min(static_cast<double>(params.miterLimit), 2.0);
    if (params.lineCap == 2) reachFactor = std::max(reachFactor, std::sqrt(2.0));
    const double f = (std::fabs(m[3]) + std::fabs(m[1])) * w * reachFactor;
    // An overflowing or NaN reach would spoil the row limits below.
    if (!std::isfinite(f)) return kScanDone;
    // The rows worth scanning are those asked for, cut to the path's box widened by the reach. For
    // rows 0 to 100, a path from 40 to 60 and f = 6, they are 34 to 66.
    const double lo = std::max({static_cast<double>(c0), path.y0 - f, f - kStrokeRowLimit});
    const double hi = std::min({static_cast<double>(c1), path.y1 + f, kStrokeRowLimit - f});
    // Written negated so that NaN limits also end here.
    if (!(lo < hi)) return kScanDone;

    double box[4];
    if (LineBox(path, params, box)) {
        converter.SetResult(TouchedPixelRect(box[0], box[1], box[2], box[3]));
        return kScanDone;
    }

    RasPath sink(converter, static_cast<int32_t>(lo - 1), static_cast<int32_t>(hi + 1), lo, hi);
    if (sink.Status() != kScanDone) return kScanNoMemory;
    // The path is already in device space; the matrix is needed just for the shape of the pen, so
    // its translation is left out.
    const double pen[4] = {m[0], m[1], m[2], m[3]};
    StrokePath stroker(pen, w, params.lineCap, params.lineJoin, params.miterLimit, sink);
    const double reach = std::ceil(f);
    // The tolerance is rounded to a 4096th: 0.3 becomes 1229 / 4096. The skip rows lie a whole
    // reach outside c0 and c1, so a curve beyond them cannot paint inside.
    StrokeWalk walk{&stroker, false, std::floor(4096 * flatness + 0.5) / 4096, c0 - reach, c1 + reach};
    const OutlineCallbacksDouble callbacks{StrokeWalk::Begin, StrokeWalk::Line, StrokeWalk::Curve, StrokeWalk::Line,
                                           StrokeWalk::Close};
    if (!WalkOutline(path, false, flatness, callbacks, &walk)) return kScanNoMemory;
    // The stroker goes first: it still holds the last segment and the caps of an open subpath,
    // which must reach the sink before the sink is finished.
    stroker.Flush();
    sink.Flush();
    if (sink.Status() != kScanDone) return sink.Status();
    converter.SetResult(sink.Region());
    return kScanDone;
}

}  // namespace

// Chooses the way to stroke. A thin adjusted stroke goes to the hairline code with its outline
// neither snapped nor dashed, the dash array being still in params.
int32_t StrokeOutline(ScanConverter& converter, const Outline& outline, int32_t c0, int32_t c1,
                      const StrokeParams& params, double flatness) {
    if (outline.IsEmpty()) return kScanDone;
    // A matrix without an inverse has no pen: nothing is stroked.
    const auto& m = params.matrix;
    const double det = m[0] * m[3] - m[1] * m[2];
    if (det == 0 || !std::isfinite(det)) return kScanDone;
    if (IsThinStroke(params)) return DashedHairlineRegion(outline, params, flatness, converter);
    const bool dashed = !params.dashArray.empty();
    if (!params.strokeAdjust) {
        if (!dashed) return StrokeDriver(converter, outline, c0, c1, params, flatness);
        return StrokeDriver(converter, DashOutline(outline, params, flatness), c0, c1, params, flatness);
    }
    Outline snapped = SnapOutline(outline);
    // Snapping comes before dashing, so the dashes are cut along the snapped line and their own
    // ends keep their exact places.
    if (dashed) snapped = DashOutline(snapped, params, flatness);
    return StrokeDriver(converter, snapped, c0, c1, params, flatness);
}

}  // namespace Private
}  // namespace VOZOrivu
