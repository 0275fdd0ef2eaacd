#include "Outline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace VOZOrivu {
namespace Private {

namespace {

constexpr double kClipLimit = kOutlineLimit;

inline bool OutlineFinitePoint(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// Deeper than this an emitted piece of curve whose control points reach
// beyond the edge is not split further: it becomes a line.
constexpr int32_t kClipMaxCurveSplitDepth = 4;

// One side of the limit square: the points whose coordinate on `axis` is at
// least (lower) or at most (upper) `edge`. Points on the edge are inside.
struct LimitHalfPlane {
    int axis;  // 0 x, 1 y
    double edge;
    bool lower;

    double Coordinate(const Point2D& p) const { return axis == 0 ? p.x : p.y; }
    bool Inside(const Point2D& p) const { return lower ? Coordinate(p) >= edge : Coordinate(p) <= edge; }
    Point2D OnEdge(Point2D p) const {
        (axis == 0 ? p.x : p.y) = edge;
        return p;
    }
    Point2D Clamped(Point2D p) const { return Inside(p) ? p : OnEdge(p); }

    // Where the line from p to q meets the edge. The parameter is worked out
    // on halved values when the difference would overflow.
    Point2D LineCrossing(const Point2D& p, const Point2D& q) const {
        const double pc = Coordinate(p);
        const double qc = Coordinate(q);
        double t = (edge - pc) / (qc - pc);
        if (!std::isfinite(t)) t = (0.5 * edge - 0.5 * pc) / (0.5 * qc - 0.5 * pc);
        if (!(t >= 0)) t = 0;
        if (t > 1) t = 1;
        const double po = axis == 0 ? p.y : p.x;
        const double qo = axis == 0 ? q.y : q.x;
        double other = po + (qo - po) * t;
        if (!std::isfinite(other)) other = (1 - t) * po + t * qo;
        return axis == 0 ? Point2D(edge, other) : Point2D(other, edge);
    }

    Segment2D EdgeSegment() const {
        constexpr double kFar = 100000000;
        return axis == 0 ? Segment2D(edge, -kFar, edge, kFar) : Segment2D(-kFar, edge, kFar, edge);
    }

    // Polishes a crossing parameter of the curve with the edge by Newton
    // steps on the one coordinate, keeping only steps that come closer.
    double RefineCrossing(const CubicBezier& c, double t) const {
        double f = Coordinate(c.PointAt(t)) - edge;
        for (int i = 0; i < 4 && f != 0; ++i) {
            const Segment2D tangent = c.TangentSegment(t);
            const double derivative = 3 * (axis == 0 ? tangent.x1 - tangent.x0 : tangent.y1 - tangent.y0);
            if (derivative == 0 || !std::isfinite(derivative)) break;
            const double next = t - f / derivative;
            if (!(next >= 0 && next <= 1)) break;
            const double g = Coordinate(c.PointAt(next)) - edge;
            if (!(std::fabs(g) < std::fabs(f))) break;
            t = next;
            f = g;
        }
        return t;
    }
};

// One pass over the elements against one half-plane.
class LimitClipPass {
public:
    LimitClipPass(const LimitHalfPlane& plane, bool forStroke, std::vector<OutlineElement>& out)
        : fPlane(plane), fStroke(forStroke), fOut(out) {}

    void Run(const std::vector<OutlineElement>& in) {
        const size_t n = in.size();
        size_t i = 0;
        while (i < n) {
            const size_t head = i;
            if (in[i].kind == OutlineElement::kClose &&
                (i + 1 >= n || in[i + 1].kind == OutlineElement::kMove || in[i + 1].kind == OutlineElement::kClose)) {
                // A close starts a subpath only when a segment follows it.
                ++i;
                continue;
            }
            // The segments run up to the next move or close; a close belongs
            // to the subpath it ends, and may start the next one.
            size_t end = i + 1;
            while (end < n && in[end].kind != OutlineElement::kMove && in[end].kind != OutlineElement::kClose) ++end;
            const bool hasClose = end < n && in[end].kind == OutlineElement::kClose;
            Subpath(in, head, end, hasClose);
            i = end;
        }
    }

private:
    // The subpath of in[head] (a move, a close that starts the next subpath,
    // or a segment that has nothing before it: its point comes first) and the
    // segments after it up to `end`, where a close may follow.
    void Subpath(const std::vector<OutlineElement>& in, size_t head, size_t end, bool hasClose) {
        for (size_t k = head; k < end + (hasClose ? 1 : 0); ++k)
            if (!OutlineFinitePoint(in[k].x, in[k].y)) return;
        const Point2D first = in[head].Point();
        fStart = fOut.size();
        fPenValid = false;
        fClosed = hasClose && fPlane.Inside(first);
        if (fPlane.Inside(first)) EnsurePen(first);
        Point2D current = first;
        size_t k = head + 1;
        while (k < end) {
            const OutlineElement& e = in[k];
            if (e.kind == OutlineElement::kCurve && k + 2 < end && in[k + 1].kind == OutlineElement::kCurve &&
                in[k + 2].kind == OutlineElement::kCurve) {
                const CubicBezier curve(current, in[k].Point(), in[k + 1].Point(), in[k + 2].Point());
                Curve(curve);
                current = curve.p[3];
                k += 3;
            } else {
                // A line, or what is left of a curve cut short.
                Line(current, e.Point());
                current = e.Point();
                ++k;
            }
        }
        if (fStroke) {
            if (fClosed) {
                fOut.emplace_back(OutlineElement::kClose, first.x, first.y);
            } else if (hasClose) {
                // The part of the closing segment that lies inside is still
                // stroked.
                Line(current, first);
            }
            return;
        }
        if (fOut.size() == fStart) return;
        const bool lastInside = fPlane.Inside(current);
        if (lastInside) EnsurePen(current);
        if (lastInside != fPlane.Inside(first)) {
            const Point2D crossing = fPlane.LineCrossing(current, first);
            if (lastInside) {
                EmitLine(crossing);
            } else {
                EnsurePen(crossing);
            }
        }
        const OutlineElement& start = fOut[fStart];
        fOut.emplace_back(OutlineElement::kClose, start.x, start.y);
    }

    // Makes the emitted outline continue at p: a move when nothing of the
    // subpath is out yet, otherwise a line along the edge for fills and a
    // move for strokes.
    void EnsurePen(const Point2D& p) {
        if (fPenValid && fPen == p) return;
        const Point2D q = fPlane.Clamped(p);
        const bool move = !fPenValid || fStroke;
        fOut.emplace_back(move ? OutlineElement::kMove : OutlineElement::kLine, q.x, q.y);
        fPen = p;
        fPenValid = true;
    }

    void EmitLine(const Point2D& p) {
        if (fPen == p) return;
        const Point2D q = fPlane.Clamped(p);
        fOut.emplace_back(OutlineElement::kLine, q.x, q.y);
        fPen = p;
    }

    void Exit() { fClosed = false; }

    void Line(const Point2D& p, const Point2D& q) {
        const bool pin = fPlane.Inside(p);
        const bool qin = fPlane.Inside(q);
        if (pin && qin) {
            EnsurePen(p);
            EmitLine(q);
        } else if (qin) {
            EnsurePen(fPlane.LineCrossing(p, q));
            EmitLine(q);
        } else if (pin) {
            EnsurePen(p);
            EmitLine(fPlane.LineCrossing(p, q));
            Exit();
        }
    }

    void Curve(const CubicBezier& c) {
        double found[4];
        const int32_t n = c.LineCrossingsSplit(fPlane.EdgeSegment(), found);
        // The crossings inside (0, 1), polished, increasing and without
        // repeats; a stretch between two of them lies on the side of its
        // middle point, so a touch or a crossing found twice flips nothing.
        double t[6];
        int32_t m = 0;
        t[m++] = 0;
        for (int32_t i = 0; i < n; ++i) {
            const double r = fPlane.RefineCrossing(c, found[i]);
            if (r > 0 && r < 1) t[m++] = r;
        }
        // At most four crossings (two a half): g++ follows the sort's path
        // for more than sixteen out of the array.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
        std::sort(t + 1, t + m);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        int32_t unique = 1;
        for (int32_t i = 1; i < m; ++i)
            if (t[i] > t[unique - 1]) t[unique++] = t[i];
        m = unique;
        t[m++] = 1;
        Point2D at[6];
        at[0] = c.p[0];
        at[m - 1] = c.p[3];
        for (int32_t i = 1; i + 1 < m; ++i) at[i] = fPlane.OnEdge(c.PointAt(t[i]));

        bool wasInside = fPlane.Inside(c.p[0]);
        for (int32_t i = 0; i + 1 < m; ++i) {
            const bool inside = fPlane.Inside(c.PointAt((t[i] + t[i + 1]) / 2));
            if (inside) {
                EnsurePen(at[i]);
                CubicBezier piece = c.SubCurve(t[i], t[i + 1]);
                piece.p[0] = at[i];
                piece.p[3] = at[i + 1];
                EmitCurve(piece, 0);
            } else if (wasInside) {
                Exit();
            }
            wasInside = inside;
        }
    }

    // A piece of curve that lies inside; where its control points reach
    // beyond the edge it is split, and in the end replaced by its chord, so
    // that every emitted point stays inside.
    void EmitCurve(const CubicBezier& c, int32_t depth) {
        if (fPlane.Inside(c.p[1]) && fPlane.Inside(c.p[2]) && fPlane.Inside(c.p[3])) {
            for (int i = 1; i < 4; ++i) fOut.emplace_back(OutlineElement::kCurve, c.p[i].x, c.p[i].y);
            fPen = c.p[3];
            return;
        }
        if (depth >= kClipMaxCurveSplitDepth) {
            EmitLine(c.p[3]);
            return;
        }
        CubicBezier a;
        CubicBezier b;
        c.SplitHalves(a, b);
        EmitCurve(a, depth + 1);
        EmitCurve(b, depth + 1);
    }

    const LimitHalfPlane fPlane;
    const bool fStroke;
    std::vector<OutlineElement>& fOut;
    size_t fStart = 0;
    bool fPenValid = false;
    Point2D fPen;
    bool fClosed = false;
};

inline bool PixelSameFloor(double a, double b) { return std::floor(a) == std::floor(b); }
inline bool PixelSameCeil(double a, double b) { return std::ceil(a) == std::ceil(b); }

}  // namespace

// --- Outline ---

void Outline::ExtendBox(double x, double y) {
    if (std::isnan(x))
        x0 = x1 = x;
    else if (x < x0)
        x0 = x;
    else if (x > x1)
        x1 = x;
    if (std::isnan(y))
        y0 = y1 = y;
    else if (y < y0)
        y0 = y;
    else if (y > y1)
        y1 = y;
}

bool Outline::ExceedsLimit() const {
    return !(x0 >= -kClipLimit && x1 <= kClipLimit && y0 >= -kClipLimit && y1 <= kClipLimit);
}

void Outline::ClipToLimit(bool forStroke) {
    if (!ExceedsLimit()) return;
    const LimitHalfPlane planes[4] = {
        {0, -kClipLimit, true}, {0, kClipLimit, false}, {1, -kClipLimit, true}, {1, kClipLimit, false}};
    const bool crossed[4] = {!(x0 >= -kClipLimit), !(x1 <= kClipLimit), !(y0 >= -kClipLimit), !(y1 <= kClipLimit)};
    std::vector<OutlineElement> clipped;
    for (int i = 0; i < 4; ++i) {
        if (!crossed[i]) continue;
        clipped.clear();
        clipped.reserve(elements.size() + elements.size() / 4 + 8);
        LimitClipPass(planes[i], forStroke, clipped).Run(elements);
        elements.swap(clipped);
    }
    // The box still bounds what is left; where it was no number it is made
    // again from the points.
    if (std::isnan(x0) || std::isnan(x1) || std::isnan(y0) || std::isnan(y1)) {
        x0 = y0 = x1 = y1 = 0;
        bool any = false;
        for (const OutlineElement& e : elements) {
            if (!any) {
                x0 = x1 = e.x;
                y0 = y1 = e.y;
                any = true;
            } else {
                ExtendBox(e.x, e.y);
            }
        }
    }
    x0 = std::max(x0, -kClipLimit);
    y0 = std::max(y0, -kClipLimit);
    x1 = std::min(x1, kClipLimit);
    y1 = std::min(y1, kClipLimit);
}

bool Outline::IsPixelRectangle() const {
    const size_t n = elements.size();
    if (n < 4 || n > 6) return false;
    if (elements[0].kind != OutlineElement::kMove) return false;
    for (size_t i = 1; i < 4; ++i)
        if (elements[i].kind != OutlineElement::kLine) return false;
    if (n == 5 && elements[4].kind != OutlineElement::kLine && elements[4].kind != OutlineElement::kClose) return false;
    if (n == 6 && (elements[4].kind != OutlineElement::kLine || elements[5].kind != OutlineElement::kClose))
        return false;
    const Point2D p0 = elements[0].Point();
    const Point2D p1 = elements[1].Point();
    const Point2D p2 = elements[2].Point();
    const Point2D p3 = elements[3].Point();
    // Sides as pairs of end points: left, right, top (smaller y), bottom.
    Segment2D left, right, top, bottom;
    if (std::fabs(p1.y - p0.y) < std::fabs(p1.x - p0.x)) {
        if (p1.x > p0.x) {
            left = Segment2D(p3, p0);
            right = Segment2D(p1, p2);
        } else {
            left = Segment2D(p1, p2);
            right = Segment2D(p3, p0);
        }
        if (p1.y < p2.y) {
            top = Segment2D(p0, p1);
            bottom = Segment2D(p2, p3);
        } else {
            top = Segment2D(p2, p3);
            bottom = Segment2D(p0, p1);
        }
    } else {
        if (p1.x < p2.x) {
            left = Segment2D(p0, p1);
            right = Segment2D(p2, p3);
        } else {
            left = Segment2D(p2, p3);
            right = Segment2D(p0, p1);
        }
        if (p1.y > p0.y) {
            top = Segment2D(p3, p0);
            bottom = Segment2D(p1, p2);
        } else {
            top = Segment2D(p1, p2);
            bottom = Segment2D(p3, p0);
        }
    }
    if (!PixelSameFloor(left.x0, left.x1) || !PixelSameCeil(right.x0, right.x1) || !PixelSameFloor(top.y0, top.y1) ||
        !PixelSameCeil(bottom.y0, bottom.y1))
        return false;
    if (n >= 5 && elements[4].kind == OutlineElement::kLine && elements[4].Point() != p0) return false;
    return true;
}

// --- OutlineBuilder ---

void OutlineBuilder::MoveTo(const Point2D& p) {
    fStart = p;
    std::vector<OutlineElement>& e = fOutline.elements;
    if (!e.empty() && e.back().kind == OutlineElement::kMove) {
        e.back().x = p.x;
        e.back().y = p.y;
    } else {
        e.emplace_back(OutlineElement::kMove, p.x, p.y);
    }
    // A point that is no number or infinite marks the box even before it
    // has a segment, so that the outline is clipped, and the point dropped,
    // before it is converted.
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    if (!std::isfinite(p.x)) fOutline.x0 = fOutline.x1 = kNaN;
    if (!std::isfinite(p.y)) fOutline.y0 = fOutline.y1 = kNaN;
}

void OutlineBuilder::AddPoint(int32_t kind, const Point2D& p) {
    std::vector<OutlineElement>& e = fOutline.elements;
    if (e.empty()) MoveTo(fStart);
    if (e.back().kind == OutlineElement::kMove) {
        const OutlineElement& move = e.back();
        if (e.size() == 1) {
            fOutline.x0 = fOutline.x1 = move.x;
            fOutline.y0 = fOutline.y1 = move.y;
        } else {
            fOutline.ExtendBox(move.x, move.y);
        }
    }
    fOutline.ExtendBox(p.x, p.y);
    e.emplace_back(kind, p.x, p.y);
}

void OutlineBuilder::LineTo(const Point2D& p) { AddPoint(OutlineElement::kLine, p); }

void OutlineBuilder::CurveTo(const Point2D& c1, const Point2D& c2, const Point2D& p) {
    AddPoint(OutlineElement::kCurve, c1);
    AddPoint(OutlineElement::kCurve, c2);
    AddPoint(OutlineElement::kCurve, p);
}

void OutlineBuilder::CurveToFromCurrent(const Point2D& c2, const Point2D& p) {
    const std::vector<OutlineElement>& e = fOutline.elements;
    const Point2D current = e.empty() ? fStart : e.back().Point();
    CurveTo(current, c2, p);
}

void OutlineBuilder::ClosePath() {
    std::vector<OutlineElement>& e = fOutline.elements;
    if (e.empty() || e.back().kind == OutlineElement::kClose) return;
    const bool lone = e.back().kind == OutlineElement::kMove;
    e.emplace_back(OutlineElement::kClose, fStart.x, fStart.y);
    if (lone) {
        fOutline.ExtendBox(fStart.x, fStart.y);
        fOutline.ExtendBox(fStart.x + 0.1, fStart.y + 0.1);
    }
}

void OutlineBuilder::AddRect(double x0, double y0, double x1, double y1) {
    MoveTo(Point2D(x0, y0));
    LineTo(Point2D(x1, y0));
    LineTo(Point2D(x1, y1));
    LineTo(Point2D(x0, y1));
    ClosePath();
}

Outline OutlineBuilder::Take() {
    Outline out = std::move(fOutline);
    fOutline = Outline();
    fStart = Point2D();
    return out;
}

}  // namespace Private
}  // namespace VOZOrivu
