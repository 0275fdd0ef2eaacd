// Dashing and stroke adjustment of device-space outlines.
#include <cmath>

#include "GODashPattern.h"
#include "StrokePipeline.h"

namespace VOZOrivu {
namespace Private {

namespace {

using DashPoint = Point2D;

// The 2x2 part of a matrix and its inverse.
struct Linear {
    // A point maps as x' = a·x + c·y and y' = b·x + d·y. No translation is held, so a caller whose
    // matrix has one must take it off before mapping, or compare only differences of mapped
    // points.
    double a, b, c, d;
    DashPoint Map(const DashPoint& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
};

// Cuts user-space lines into dashes and writes the pieces into a builder.
class DashGenerator {
public:
    // The pattern is kept by reference as well as copied, so both it and the builder must outlive
    // the generator.
    DashGenerator(const GODashPattern& pattern, OutlineBuilder& out) : fStartPattern(pattern), fOut(out) {}

    // False once the pattern has cut more pieces than a dasher may.
    bool Ok() const { return fOk; }

    // Every subpath begins again at the pattern's starting phase, whatever the previous subpath
    // left over.
    void Start(const DashPoint& p) {
        fPattern = fStartPattern;
        fSubpathStart = p;
        fOpen = false;
        // A dash that runs into the start of a closed subpath is carried on
        // into the first dash only when that dash begins at the start.
        fFirstPending = fPattern.on;
        fHaveFirst = false;
        fAtStart = true;
    }

    // Walks the line from p to q, consuming the pattern as it goes. The phase and fOpen carry over
    // to the next call, so a dash that is unfinished at q bends round the corner as one piece.
    // With 3 on and 2 off from phase 0, a line of length 10 draws 0 to 3 and 5 to 8, then ends
    // exactly as the second gap is used up.
    void Line(DashPoint p, const DashPoint& q) {
        double length = std::hypot(q.x - p.x, q.y - p.y);
        // The negated test also catches NaN. A line without length draws nothing and leaves the
        // phase alone.
        if (!(length > 0) || !std::isfinite(length) || !fOk) return;
        const double ux = (q.x - p.x) / length;
        const double uy = (q.y - p.y) / length;
        // The comparison is strict: when the line ends exactly with a dash or gap, remaining
        // becomes 0 and the step is left to the next line, at its first point.
        while (length > fPattern.remaining) {
            // Gaps are counted along with dashes, hence twice the piece limit. The count is not
            // reset by Start, so it bounds the work for the whole outline even when the pattern's
            // lengths are tiny.
            if (++fSteps > 2 * static_cast<int64_t>(GODashPattern::kMaxPieces)) {
                fOk = false;
                return;
            }
            const DashPoint r{p.x + ux * fPattern.remaining, p.y + uy * fPattern.remaining};
            if (fPattern.on) {
                Draw(p, r);
                fOpen = false;
            }
            fAtStart = false;
            length -= fPattern.remaining;
            p = r;
            fPattern.Step();
        }
        fPattern.remaining -= length;
        if (fPattern.on) {
            Draw(p, q);
            fOpen = true;
        }
        fAtStart = false;
    }

    // The closing line is dashed like any other. If it ends inside a dash and the subpath also
    // began with one, the piece runs on past the start for a tenth of the first drawn line. With a
    // first dash from (0, 0) to (10, 0) the extra point is (1, 0), which gives the stroker a
    // corner to join at the start instead of two cap ends.
    void Close(const DashPoint& current) {
        Line(current, fSubpathStart);
        if (!fOk || !fHaveFirst || !fPattern.on) return;
        if (!fOpen) MoveTo(fFirst0);
        fOut.LineTo(Point2D(fFirst0.x + (fFirst1.x - fFirst0.x) / 10, fFirst0.y + (fFirst1.y - fFirst0.y) / 10));
        fOpen = false;
    }

private:
    void MoveTo(const DashPoint& p) {
        if (++fPieces > GODashPattern::kMaxPieces) fOk = false;
        fOut.MoveTo(p);
    }

    // A new piece is begun only when the last one was ended by a gap or a new subpath. The first
    // piece drawn is remembered for Close, and its end may be a corner rather than the end of the
    // dash.
    void Draw(const DashPoint& p, const DashPoint& r) {
        if (!fOpen) MoveTo(p);
        fOut.LineTo(r);
        if (fFirstPending) {
            fFirstPending = false;
            fHaveFirst = fAtStart;
            fFirst0 = p;
            fFirst1 = r;
        }
    }

    const GODashPattern& fStartPattern;
    GODashPattern fPattern;
    OutlineBuilder& fOut;
    DashPoint fSubpathStart{0, 0};
    DashPoint fFirst0{0, 0};
    DashPoint fFirst1{0, 0};
    bool fOpen = false;
    bool fFirstPending = false;
    bool fHaveFirst = false;
    bool fAtStart = false;
    bool fOk = true;
    int64_t fPieces = 0;
    int64_t fSteps = 0;
};

// Halves a user-space curve until its control points lie within the
// flatness of the chord in device space, and dashes the chords.
void DashCurve(DashGenerator& dasher, const DashPoint p[4], const Linear& toDevice, double flatness,
               int32_t depth) {
    // The device-space points serve the flatness test alone. Splitting and dashing stay in user
    // space, because dash lengths are measured there.
    const DashPoint d0 = toDevice.Map(p[0]);
    const DashPoint d1 = toDevice.Map(p[1]);
    const DashPoint d2 = toDevice.Map(p[2]);
    const DashPoint d3 = toDevice.Map(p[3]);
    const double cx = d3.x - d0.x;
    const double cy = d3.y - d0.y;
    double t1, t2;
    bool flat;
    // Dividing by the longer extent keeps the slope within ±1. For a chord from (0, 0) to (10, 5)
    // and a control point (4, 3), k is 0.5 and the distance is |3 - 0.5 · 4| = 1.
    if (std::fabs(cx) > std::fabs(cy)) {
        const double k = cy / cx;
        t1 = std::fabs(d1.y - d0.y - k * (d1.x - d0.x));
        t2 = std::fabs(d2.y - d0.y - k * (d2.x - d0.x));
        // A level chord of at most a pixel is accepted as it is, though not at depth 0, where the
        // ends of a large loop may lie just as close together.
        flat = cy == 0 && std::fabs(cx) <= 1 && depth > 0;
    } else if (cy != 0) {
        const double k = cx / cy;
        t1 = std::fabs(d1.x - d0.x - k * (d1.y - d0.y));
        t2 = std::fabs(d2.x - d0.x - k * (d2.y - d0.y));
        flat = cx == 0 && std::fabs(cy) <= 1 && depth > 0;
    } else {
        // A chord of no extent: the control points' distance from it.
        t1 = std::fmax(std::fabs(d1.x - d0.x), std::fabs(d1.y - d0.y));
        t2 = std::fmax(std::fabs(d2.x - d0.x), std::fabs(d2.y - d0.y));
        flat = depth > 0;
    }
    // The last test ends the recursion on NaN, for which the flatness comparisons would fail at
    // every depth.
    if (flat || (t1 < flatness && t2 < flatness) || depth >= kMaxStrokeFlattenDepth ||
        !(t1 == t1 && t2 == t2)) {
        dasher.Line(p[0], p[3]);
        return;
    }
    CubicBezier first, second;
    CubicBezier(p[0], p[1], p[2], p[3]).SplitHalves(first, second);
    const DashPoint* left = first.p.data();
    const DashPoint* right = second.p.data();
    // The left half must go first, since the dasher carries its phase from chord to chord.
    DashCurve(dasher, left, toDevice, flatness, depth + 1);
    DashCurve(dasher, right, toDevice, flatness, depth + 1);
}

}  // namespace

// An unusable pattern or a matrix without a finite inverse gives the outline back undashed; a
// truncated curve or an unknown element gives an empty outline.
Outline DashOutline(const Outline& outline, const StrokeParams& params, double flatness) {
    GODashPattern pattern;
    if (!pattern.Make(params.dashArray.data(), static_cast<int32_t>(params.dashArray.size()), params.dashPhase))
        return outline;
    const double* m = params.matrix.data();
    const double det = m[0] * m[3] - m[1] * m[2];
    if (det == 0 || !std::isfinite(det) || !std::isfinite(1 / det)) return outline;
    // With a plain scale of 2 the determinant is 4 and a becomes 0.5, so 10 pixels measure 5 units
    // and a dash of 3 units covers 6 pixels.
    const Linear toUser{m[3] / det, -m[1] / det, -m[2] / det, m[0] / det};
    const Linear toDevice{m[0], m[1], m[2], m[3]};
    auto user = [&](double x, double y) {
        const DashPoint p = toUser.Map(DashPoint{x - m[4], y - m[5]});
        return p;
    };

    OutlineBuilder dashed;
    DashGenerator dasher(pattern, dashed);
    DashPoint current{0, 0};
    bool open = false;
    const std::vector<OutlineElement>& e = outline.elements;
    for (size_t i = 0; i < e.size() && dasher.Ok(); ++i) {
        const DashPoint p = user(e[i].x, e[i].y);
        switch (e[i].kind) {
            case OutlineElement::kMove:
                // The dasher is started at the first drawing element, so a move that nothing
                // follows leaves no trace.
                current = p;
                open = false;
                break;
            case OutlineElement::kLine:
                if (!open) dasher.Start(current), open = true;
                dasher.Line(current, p);
                current = p;
                break;
            case OutlineElement::kCurve: {
                if (i + 2 >= e.size()) return Outline();
                if (!open) dasher.Start(current), open = true;
                const DashPoint c[4] = {current, p, user(e[i + 1].x, e[i + 1].y), user(e[i + 2].x, e[i + 2].y)};
                DashCurve(dasher, c, toDevice, flatness, 0);
                current = c[3];
                i += 2;
                break;
            }
            case OutlineElement::kClose:
                // A subpath of nothing but a move and a close has no first dash, so Close writes
                // nothing.
                if (!open) dasher.Start(current);
                dasher.Close(current);
                current = p;
                open = false;
                break;
            default:
                return Outline();
        }
    }
    // Over the limit the partial dashes are dropped and the outline is stroked solid.
    if (!dasher.Ok()) return outline;

    // Back to device space; the box is that of the device-space points.
    OutlineBuilder device;
    for (const OutlineElement& el : dashed.GetOutline().elements) {
        const Point2D q(m[0] * el.x + m[2] * el.y + m[4], m[1] * el.x + m[3] * el.y + m[5]);
        if (el.kind == OutlineElement::kMove) device.MoveTo(q);
        else device.LineTo(q);
    }
    return device.Take();
}


// Judges the half width after the matrix, in pixels. Under the identity a half width of 0.4 is
// thin and 0.5 is not. The sums cover turned matrices: at 45 degrees a half width of 0.45 gives a
// = b = 0.3182, and the sum 0.6364 still passes.
bool IsThinStroke(const StrokeParams& params) {
    if (!params.strokeAdjust) return false;
    const double w = params.halfWidth;
    if (w <= 0) return true;
    const double a = std::fabs(w * params.matrix[0]);
    const double b = std::fabs(w * params.matrix[1]);
    const double c = std::fabs(w * params.matrix[2]);
    const double d = std::fabs(w * params.matrix[3]);
    const double kSide = 0.6364022061943149;
    return a <= 0.45 && b <= 0.45 && c <= 0.45 && d <= 0.45 && a + b <= kSide && c + d <= kSide;
}

// Moves a coordinate to the middle of its half-pixel cell: 3.1 becomes 3.25, 3.7 becomes 3.75 and
// -0.1 becomes -0.25. Values beyond a million and NaN are returned unchanged.
double SnapCoordinate(double v) {
    if (!(std::fabs(v) <= 1e6)) return v;
    return std::floor(2 * v) / 2 + 0.25;
}

Outline SnapOutline(const Outline& outline) {
    OutlineBuilder out;
    const std::vector<OutlineElement>& e = outline.elements;
    // Kept unsnapped, because the curve case compares control points with it for exact equality.
    double lastX = 0, lastY = 0;  // the point before, as it was
    for (size_t i = 0; i < e.size(); ++i) {
        switch (e[i].kind) {
            case OutlineElement::kMove:
                out.MoveTo(Point2D(SnapCoordinate(e[i].x), SnapCoordinate(e[i].y)));
                break;
            case OutlineElement::kLine:
                out.LineTo(Point2D(SnapCoordinate(e[i].x), SnapCoordinate(e[i].y)));
                break;
            case OutlineElement::kCurve: {
                if (i + 2 >= e.size()) return out.Take();
                Point2D c1(e[i].x, e[i].y);
                Point2D c2(e[i + 1].x, e[i + 1].y);
                Point2D p(e[i + 2].x, e[i + 2].y);
                // A curve that leaves or reaches a point horizontally or
                // vertically stays so.
                if (c1.x == lastX) c1.x = SnapCoordinate(c1.x);
                // Other control coordinates are left alone. From a start at x = 1.1, a control
                // point (1.1, 5.3) becomes (1.25, 5.3), in line with the snapped start.
                if (c1.y == lastY) c1.y = SnapCoordinate(c1.y);
                if (c2.x == p.x) c2.x = p.x = SnapCoordinate(p.x);
                else p.x = SnapCoordinate(p.x);
                if (c2.y == p.y) c2.y = p.y = SnapCoordinate(p.y);
                else p.y = SnapCoordinate(p.y);
                out.CurveTo(c1, c2, p);
                // The index now stands on the curve's end point, which is the point before for the
                // next element.
                i += 2;
                lastX = e[i].x;
                lastY = e[i].y;
                continue;
            }
            case OutlineElement::kClose:
                out.ClosePath();
                break;
            default:
                return out.Take();
        }
        lastX = e[i].x;
        lastY = e[i].y;
    }
    return out.Take();
}

}  // namespace Private
}  // namespace VOZOrivu
