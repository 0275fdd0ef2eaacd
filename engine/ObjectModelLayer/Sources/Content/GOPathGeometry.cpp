#include "GOPathGeometry.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "GNumerics.h"
#include "GODashPattern.h"
#include "GOPath.h"
#include "GPathBuffer.h"

namespace {

using PathGeomPoint = GPointBase<double>;
using PathGeomRect = GRectBase<double>;
using PathGeomMatrix = GMatrixBase<double>;

// Control points of a quarter circle lie this far along the tangents, as a
// fraction of the radius.
const double kPathGeomArcFactor = 0.552;
// The window of the stroked box, in the parent's space.
const double kPathGeomBoxWindow = 100000.0;
// Curves outside the window advance the dash pattern by their length to this tolerance.
const double kPathGeomDashCurveTolerance = 0.0001;
const double kPathGeomSqrt2 = 1.4142135623730951;
// The lead-in of a closed dashed contour is no longer than this on either axis.
const double kPathGeomLeadInLength = 0.00001;

PathGeomPoint PathGeomAdd(const PathGeomPoint& p, const PathGeomPoint& q) {
    return PathGeomPoint(p.x + q.x, p.y + q.y);
}

PathGeomPoint PathGeomSub(const PathGeomPoint& p, const PathGeomPoint& q) {
    return PathGeomPoint(p.x - q.x, p.y - q.y);
}

PathGeomPoint PathGeomScale(const PathGeomPoint& p, double f) { return PathGeomPoint(p.x * f, p.y * f); }

double PathGeomLength(const PathGeomPoint& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

double PathGeomCross(const PathGeomPoint& p, const PathGeomPoint& q) { return p.x * q.y - p.y * q.x; }

PathGeomPoint PathGeomMap(const PathGeomMatrix& m, const PathGeomPoint& p) {
    PathGeomPoint q = p;
    q.Transform(m);
    return q;
}

// Equal on both axes under the engine tolerance.
bool PathGeomSamePoint(const PathGeomPoint& p, const PathGeomPoint& q) {
    const GEngineTolerance t = GGetEngineTolerance();
    return GIsEqualDouble(p.x, q.x, t.tolerance, t.relative) &&
           GIsEqualDouble(p.y, q.y, t.tolerance, t.relative);
}

// The box of two points, without the empty-rectangle rule of GRectBase.
PathGeomRect PathGeomBox(const PathGeomPoint& p, const PathGeomPoint& q) {
    return PathGeomRect(p.x < q.x ? p.x : q.x, p.y < q.y ? p.y : q.y, p.x < q.x ? q.x : p.x,
                        p.y < q.y ? q.y : p.y);
}

PathGeomRect PathGeomBox4(const PathGeomPoint& p0, const PathGeomPoint& p1, const PathGeomPoint& p2,
                          const PathGeomPoint& p3) {
    PathGeomRect box = PathGeomBox(p0, p1);
    const PathGeomRect other = PathGeomBox(p2, p3);
    if (other.left < box.left) box.left = other.left;
    if (other.bottom < box.bottom) box.bottom = other.bottom;
    if (other.right > box.right) box.right = other.right;
    if (other.top > box.top) box.top = other.top;
    return box;
}

bool PathGeomInRect(const PathGeomRect& r, const PathGeomPoint& p) {
    return r.left <= p.x && p.x <= r.right && r.bottom <= p.y && p.y <= r.top;
}

GOPathSegment PathGeomLine(const PathGeomPoint& start, const PathGeomPoint& end, uint8_t kind,
                           uint8_t closed) {
    GOPathSegment s;
    s.start = start;
    s.end = end;
    s.control1 = PathGeomPoint();
    s.control2 = PathGeomPoint();
    s.kind = kind;
    s.closed = closed;
    return s;
}

GOPathSegment PathGeomCurve(const PathGeomPoint& p0, const PathGeomPoint& p1, const PathGeomPoint& p2,
                            const PathGeomPoint& p3) {
    GOPathSegment s;
    s.start = p0;
    s.control1 = p1;
    s.control2 = p2;
    s.end = p3;
    s.kind = GOPathSegment::kCurve;
    s.closed = 0;
    return s;
}

// The control points of a curve element that starts at `current`.
void PathGeomCurvePoints(const GPathBuffer::Iterator& it, const PathGeomPoint& current,
                         PathGeomPoint& p1, PathGeomPoint& p2, PathGeomPoint& p3) {
    switch (it.Kind()) {
        case GPathBuffer::kCurveTo:
            p1 = it.Point(0);
            p2 = it.Point(1);
            p3 = it.Point(2);
            break;
        case GPathBuffer::kCurveV:
            p1 = current;
            p2 = it.Point(0);
            p3 = it.Point(1);
            break;
        default:  // kCurveY
            p1 = it.Point(0);
            p2 = it.Point(1);
            p3 = it.Point(1);
            break;
    }
}

// The rectangle element's three segments (x, y) to (x + w, y) to (x + w, y + h)
// to (x, y + h), all marked closed; the polygon closes back to (x, y).
void PathGeomAppendRect(GOPathContour& contour, const GPathBuffer::Iterator& it, uint8_t kind) {
    const double x = it.Operand(0), y = it.Operand(1), w = it.Operand(2), h = it.Operand(3);
    const PathGeomPoint p0(x, y), p1(x + w, y), p2(x + w, y + h), p3(x, y + h);
    contour.Append(PathGeomLine(p0, p1, kind, 1));
    contour.Append(PathGeomLine(p1, p2, kind, 1));
    contour.Append(PathGeomLine(p2, p3, kind, 1));
}

PathGeomRect PathGeomRectBox(const GPathBuffer::Iterator& it) {
    const double x = it.Operand(0), y = it.Operand(1), w = it.Operand(2), h = it.Operand(3);
    return PathGeomBox(PathGeomPoint(x, y), PathGeomPoint(x + w, y + h));
}

// The window in user space: the parent-space window mapped through the
// inverse of the path's matrix, grown by the margin.
PathGeomRect PathGeomUserWindow(const PathGeomRect& window, const PathGeomMatrix& matrix,
                                double margin) {
    PathGeomMatrix inverse = matrix;
    inverse.Invert();
    PathGeomRect w = window;
    w.Transform(inverse);
    w.left -= margin;
    w.bottom -= margin;
    w.right += margin;
    w.top += margin;
    return w;
}

// The box of the region's corners mapped through the inverse of the matrix.
PathGeomRect PathGeomRegionWindow(const GQuad& region, const PathGeomMatrix& matrix, double margin) {
    PathGeomMatrix inverse = matrix;
    inverse.Invert();
    PathGeomRect box;
    for (int i = 0; i < 4; ++i) {
        const PathGeomPoint p = PathGeomMap(inverse, region.Corner(i));
        if (i == 0) {
            box = PathGeomRect(p.x, p.y, p.x, p.y);
        } else {
            box = PathGeomBox4(PathGeomPoint(box.left, box.bottom), PathGeomPoint(box.right, box.top), p, p);
        }
    }
    box.left -= margin;
    box.bottom -= margin;
    box.right += margin;
    box.top += margin;
    return box;
}

// Whether a kLine segment of the contour, or the closing edge when asked
// for, crosses the segment p-q.
bool PathGeomCrosses(const GOPathContour& contour, const PathGeomPoint& p, const PathGeomPoint& q,
                     bool withClosingEdge) {
    const PathGeomRect box = PathGeomBox(p, q);
    const int32_t n = contour.Count();
    for (int32_t i = 0; i < n; ++i) {
        const GOPathSegment& s = contour[i];
        if (s.kind != GOPathSegment::kLine) continue;
        if (!PathGeomBox(s.start, s.end).Intersects(box)) continue;
        if (GOPathGeometry::SegmentsCross(s.start, s.end, p, q)) return true;
    }
    if (withClosingEdge && n > 0) {
        const PathGeomPoint& a = contour[n - 1].end;
        const PathGeomPoint& b = contour[0].start;
        if (PathGeomBox(a, b).Intersects(box) && GOPathGeometry::SegmentsCross(a, b, p, q)) return true;
    }
    return false;
}

double PathGeomCurveLengthAt(const PathGeomPoint& p0, const PathGeomPoint& p1,
                             const PathGeomPoint& p2, const PathGeomPoint& p3, double tolerance,
                             int32_t depth) {
    const double polygon = PathGeomLength(PathGeomSub(p1, p0)) + PathGeomLength(PathGeomSub(p2, p1)) +
                           PathGeomLength(PathGeomSub(p3, p2));
    const double chord = PathGeomLength(PathGeomSub(p3, p0));
    // Also ends for NaN and infinite lengths, which no split improves.
    if (!(polygon - chord > tolerance) || depth >= GOPathGeometry::kMaxCurveLengthDepth) return polygon;
    GOPathSegment first, second;
    GOPathGeometry::SplitCurve(PathGeomCurve(p0, p1, p2, p3), first, second);
    return PathGeomCurveLengthAt(first.start, first.control1, first.control2, first.end, tolerance / 2,
                                 depth + 1) +
           PathGeomCurveLengthAt(second.start, second.control1, second.control2, second.end,
                                 tolerance / 2, depth + 1);
}

// --- Dashing ---

// Cuts one contour into dashes, appending them to `out`.
class PathGeomDasher {
public:
    PathGeomDasher(GODashPattern& pattern, GOPathContourSet& out, const PathGeomRect& window,
                   int64_t& budget)
        : fPattern(pattern), fOut(out), fWindow(window), fBudget(budget) {}

    // False when the budget of pieces ran out.
    bool DashContour(const GOPathContour& contour) {
        const int32_t n = contour.Count();
        const PathGeomPoint first = contour[0].start;
        const bool closed = contour[0].closed != 0 && n > 0;
        GOPathSegment closing;
        const bool addClosing = closed && !PathGeomSamePoint(contour[n - 1].end, first);
        if (addClosing) closing = PathGeomLine(contour[n - 1].end, first, GOPathSegment::kLine, 0);

        fFirstOutput = -1;
        fFirstAtStart = false;
        fPosition = 0;
        bool onAtEnd = false;
        for (int32_t i = 0; i < n + (addClosing ? 1 : 0); ++i) {
            const GOPathSegment& s = i < n ? contour[i] : closing;
            if (s.kind == GOPathSegment::kLine) {
                if (!DashLine(s)) return false;
            } else {
                Finish();
                const double length = s.kind == GOPathSegment::kCurve
                                          ? GOPathGeometry::CurveLength(s, kPathGeomDashCurveTolerance)
                                          : PathGeomLength(PathGeomSub(s.end, s.start));
                fPattern.Advance(length);
                fPosition += 1;
            }
            onAtEnd = fOpen;
        }
        Finish();

        // The dash that runs through the start of a closed contour meets
        // itself there: a short lead-in along the last segment gives its
        // first piece the join of that corner instead of a cap.
        if (closed && onAtEnd && fFirstAtStart && fFirstOutput >= 0 && fFirstOutput < fOut.Count()) {
            const GOPathSegment& last = addClosing ? closing : contour[n - 1];
            PathGeomPoint v = PathGeomSub(last.end, last.start);
            if (v.x == 0 && v.y == 0) return true;
            for (int guard = 0; guard < 2100 && (std::fabs(v.x) > kPathGeomLeadInLength ||
                                                 std::fabs(v.y) > kPathGeomLeadInLength);
                 ++guard)
                v = PathGeomScale(v, 0.5);
            if (!(std::fabs(v.x) <= kPathGeomLeadInLength && std::fabs(v.y) <= kPathGeomLeadInLength))
                return true;
            GOPathContour& dash = fOut[fFirstOutput];
            dash.InsertAt(0, PathGeomLine(PathGeomSub(last.end, v), last.end, GOPathSegment::kLine, 0));
        }
        return true;
    }

private:
    // Cuts a straight segment that meets the window. Only its part inside
    // the window is cut piece by piece; the parts before and after only
    // advance the pattern, and a dash cut there ends at the window's edge,
    // where its cap cannot reach the region the window was grown around.
    bool DashLine(const GOPathSegment& s) {
        const PathGeomPoint d = PathGeomSub(s.end, s.start);
        const double length = PathGeomLength(d);
        if (!std::isfinite(length)) {
            // No place along it can be told: it only ends the open dash.
            Finish();
            fPosition += 1;
            return true;
        }
        double t0 = 0, t1 = 1;
        if (!ClipToWindow(s.start, d, t0, t1)) {
            Finish();
            fPattern.Advance(length);
            fPosition += 1;
            return true;
        }
        if (t0 > 0) {
            Finish();
            fPattern.Advance(t0 * length);
        }
        double pos = t0 * length;
        const double end = t1 * length;
        while (end - pos > fPattern.remaining) {
            if (--fBudget < 0) return false;
            const double cut = pos + fPattern.remaining;
            // A cut right where the previous one was opens no dash of its own.
            if (fPattern.on && (fPattern.remaining > 0 || fOpen)) Emit(s, d, length, pos, cut);
            pos = cut;
            fPattern.Step();
            if (!fPattern.on) Finish();
        }
        if (fPattern.on && (end > pos || fOpen || length == 0)) Emit(s, d, length, pos, end);
        fPattern.remaining -= end - pos;
        if (t1 < 1) {
            Finish();
            fPattern.Advance((1 - t1) * length);
        }
        fPosition += 1;
        return true;
    }

    // The parameter range of start + t * d, 0 <= t <= 1, inside the window
    // (edges included); false when there is none.
    bool ClipToWindow(const PathGeomPoint& start, const PathGeomPoint& d, double& t0, double& t1) const {
        const double p[4] = {-d.x, d.x, -d.y, d.y};
        const double q[4] = {start.x - fWindow.left, fWindow.right - start.x, start.y - fWindow.bottom,
                             fWindow.top - start.y};
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0) {
                if (!(q[i] >= 0)) return false;
                continue;
            }
            const double r = q[i] / p[i];
            if (p[i] < 0) {
                if (r > t0) t0 = r;
            } else if (r < t1) {
                t1 = r;
            }
        }
        return t0 <= t1;
    }

    void Emit(const GOPathSegment& s, const PathGeomPoint& d, double length, double from, double to) {
        const PathGeomPoint a = from <= 0 || length == 0 ? s.start : PathGeomAdd(s.start, PathGeomScale(d, from / length));
        const PathGeomPoint b = to >= length ? s.end : PathGeomAdd(s.start, PathGeomScale(d, to / length));
        if (!fOpen) {
            fOut.Append(GOPathContour());
            fOpen = true;
            if (fFirstOutput < 0) {
                fFirstOutput = fOut.Count() - 1;
                fFirstAtStart = fPosition == 0 && from <= 0;
            }
        }
        fOut[fOut.Count() - 1].Append(PathGeomLine(a, b, GOPathSegment::kLine, 0));
    }

    // Ends the open dash; one whose box misses the window is dropped.
    void Finish() {
        if (!fOpen) return;
        fOpen = false;
        const GOPathContour& dash = fOut[fOut.Count() - 1];
        PathGeomRect box = PathGeomBox(dash[0].start, dash[0].end);
        for (int32_t i = 1; i < dash.Count(); ++i) {
            box = PathGeomBox4(PathGeomPoint(box.left, box.bottom), PathGeomPoint(box.right, box.top),
                               dash[i].start, dash[i].end);
        }
        if (!box.Intersects(fWindow)) {
            if (fFirstOutput == fOut.Count() - 1) fFirstOutput = -1;
            fOut.RemoveAt(fOut.Count() - 1);
        }
    }

    GODashPattern& fPattern;
    GOPathContourSet& fOut;
    const PathGeomRect& fWindow;
    int64_t& fBudget;
    bool fOpen = false;
    int32_t fFirstOutput = -1;
    bool fFirstAtStart = false;
    int32_t fPosition = 0;  // segments of the contour passed so far
};

// --- Stroking ---

// Takes the polygons of a stroke one at a time; true ends the stroke.
class PathGeomPolygonSink {
public:
    virtual ~PathGeomPolygonSink() = default;
    virtual bool Take(const GOPathContour& polygon) = 0;
};

// Whether one polygon meets a hit region: a piece of its outline inside the
// region, the outlines crossing, or the region inside it. For a set of
// polygons tested one by one this answers what the polygon hit test answers
// for the whole set in its "any polygon" mode.
class PathGeomRegionTest : public PathGeomPolygonSink {
public:
    PathGeomRegionTest(const GQuad& region, const PathGeomMatrix& matrix) : fRegion(region), fMatrix(matrix) {
        PathGeomMatrix inverse = matrix;
        inverse.Invert();
        for (int i = 0; i < 4; ++i) fCorners[i] = PathGeomMap(inverse, region.Corner(i));
    }

    bool Meets(const GOPathContour& polygon) const {
        const int32_t n = polygon.Count();
        if (n == 0) return false;
        for (int32_t i = 0; i <= n; ++i) {
            const PathGeomPoint& a = i < n ? polygon[i].start : polygon[n - 1].end;
            const PathGeomPoint& b = i < n ? polygon[i].end : polygon[0].start;
            if (i < n && polygon[i].kind != GOPathSegment::kLine) continue;
            if (fRegion.ContainsRect(PathGeomBox(PathGeomMap(fMatrix, a), PathGeomMap(fMatrix, b)))) return true;
        }
        for (int i = 0; i < 4; ++i) {
            if (PathGeomCrosses(polygon, fCorners[i], fCorners[(i + 1) % 4], true)) return true;
        }
        return GOPathGeometry::ContainsPoint(polygon, fCorners[0], true) != 0;
    }

    bool Take(const GOPathContour& polygon) override { return Meets(polygon); }

private:
    const GQuad& fRegion;
    const PathGeomMatrix& fMatrix;
    PathGeomPoint fCorners[4];
};

// The box of the polygons under a matrix, as GetContoursBox makes it of the
// whole outline.
class PathGeomBoxSink : public PathGeomPolygonSink {
public:
    explicit PathGeomBoxSink(const PathGeomMatrix& matrix) : fMatrix(matrix) {}

    bool Take(const GOPathContour& polygon) override {
        for (int32_t i = 0; i < polygon.Count(); ++i) {
            PathGeomPoint p = PathGeomMap(fMatrix, polygon[i].start);
            box.IncludePoint(p.x, p.y);
            p = PathGeomMap(fMatrix, polygon[i].end);
            box.IncludePoint(p.x, p.y);
        }
        return false;
    }

    PathGeomRect box;

private:
    const PathGeomMatrix& fMatrix;
};

// Makes the polygons of a stroke: into an outline, or one at a time into a
// sink (a hit test stops at the first that meets its region).
class PathGeomStroker {
public:
    PathGeomStroker(const GOLineState& lineState, GOPathContourSet* out, double tolerance,
                    const PathGeomRect* window, PathGeomPolygonSink* sink)
        : fState(lineState), fOut(out), fTolerance(tolerance), fWindow(window), fSink(sink),
          fHalfWidth(lineState.GetLineWidth() / 2) {
        if (lineState.GetLineJoin() == GOLineState::kRoundJoin ||
            lineState.GetLineCap() == GOLineState::kRoundCap)
            GOPathGeometry::MakePen(fPen, fHalfWidth, 1.0);
    }

    bool Hit() const { return fHit; }

    void StrokeContour(const GOPathContour& source) {
        if (fHit) return;
        const int32_t count = source.Count();
        const PathGeomPoint first = source[0].start;
        bool dot = true;
        for (int32_t i = 0; i < count && dot; ++i) dot = source[i].end.x == first.x && source[i].end.y == first.y;
        if (dot) {
            if (fState.GetLineCap() == GOLineState::kRoundCap && Near(first)) EmitPen(first);
            return;
        }

        const bool closed = source[0].closed != 0;
        GOPathContour closedCopy;
        const GOPathContour* contour = &source;
        if (closed && !PathGeomSamePoint(source[count - 1].end, first)) {
            closedCopy = source;
            closedCopy.Append(PathGeomLine(source[count - 1].end, first, GOPathSegment::kLine, 0));
            contour = &closedCopy;
        }
        const GOPathContour& c = *contour;
        const int32_t n = c.Count();

        fDirections.SetCount(n);
        for (int32_t j = 0; j < n; ++j) fDirections[j] = PathGeomSub(c[j].end, c[j].start);
        // A zero-length end segment takes the direction of its nearest neighbour.
        if (n >= 2 && IsZero(fDirections[0])) {
            for (int32_t j = 1; j < n; ++j) {
                if (!IsZero(fDirections[j])) {
                    fDirections[0] = fDirections[j];
                    break;
                }
            }
        }
        if (IsZero(fDirections[n - 1])) {
            for (int32_t j = n - 2; j >= 0; --j) {
                if (!IsZero(PathGeomSub(c[j].end, c[j].start))) {
                    fDirections[n - 1] = PathGeomSub(c[j].end, c[j].start);
                    break;
                }
            }
        }

        for (int32_t j = 0; j < n && !fHit; ++j) {
            const PathGeomPoint& s = c[j].start;
            const PathGeomPoint& e = c[j].end;
            const PathGeomPoint& d = fDirections[j];
            const PathGeomPoint o = Offset(d);
            if (!fWindow || PathGeomBox(s, e).Intersects(*fWindow)) {
                const PathGeomPoint quad[4] = {PathGeomAdd(s, o), PathGeomSub(s, o), PathGeomSub(e, o),
                                               PathGeomAdd(e, o)};
                EmitPolygon(quad, 4);
            }
            if (!closed) {
                if (j == 0 && Near(s)) Cap(s, d, PathGeomAdd(s, o), PathGeomSub(s, o));
                if (j == n - 1 && Near(e)) Cap(e, PathGeomScale(d, -1), PathGeomSub(e, o), PathGeomAdd(e, o));
            }
            if ((j > 0 || closed) && Near(s)) Join(s, fDirections[j > 0 ? j - 1 : n - 1], d);
        }
    }

private:
    static bool IsZero(const PathGeomPoint& v) { return v.x == 0 && v.y == 0; }

    // Half the line width to the right of the direction of travel.
    PathGeomPoint Offset(const PathGeomPoint& d) const {
        if (IsZero(d)) return PathGeomPoint();
        const double f = fHalfWidth / PathGeomLength(d);
        return PathGeomPoint(d.y * f, -d.x * f);
    }

    // Whether a join, cap or dot at the point can reach the region.
    bool Near(const PathGeomPoint& p) const { return !fWindow || PathGeomInRect(*fWindow, p); }

    // The join at v of a segment running in direction d1 into v and one
    // running in d2 out of it.
    void Join(const PathGeomPoint& v, const PathGeomPoint& d1, const PathGeomPoint& d2) {
        const PathGeomPoint o1 = Offset(d1);
        const PathGeomPoint o2 = Offset(d2);
        // The outer corners lie on the right of a left turn and on the left
        // of a right turn.
        const PathGeomPoint p = PathGeomSub(v, d1);
        const PathGeomPoint e = PathGeomAdd(v, d2);
        PathGeomPoint y, z;
        if ((e.y - v.y) * (p.x - v.x) < (p.y - v.y) * (e.x - v.x)) {
            y = PathGeomAdd(v, o1);
            z = PathGeomAdd(v, o2);
        } else {
            y = PathGeomSub(v, o1);
            z = PathGeomSub(v, o2);
        }
        switch (fState.GetLineJoin()) {
            case GOLineState::kRoundJoin:
                EmitPen(v);
                return;
            case GOLineState::kMiterJoin: {
                const double limit = fState.GetMiterLimit();
                const double den = PathGeomCross(d1, d2);
                if (limit > 1 && den != 0 && std::isfinite(den)) {
                    const double s = PathGeomCross(PathGeomSub(z, y), d2) / den;
                    const PathGeomPoint m = PathGeomAdd(y, PathGeomScale(d1, s));
                    const PathGeomPoint vm = PathGeomSub(m, v);
                    const double reach = limit * fHalfWidth;
                    if (reach * reach > vm.x * vm.x + vm.y * vm.y) {
                        const PathGeomPoint miter[4] = {v, y, m, z};
                        EmitPolygon(miter, 4);
                        return;
                    }
                }
                const PathGeomPoint bevel[3] = {v, y, z};
                EmitPolygon(bevel, 3);
                return;
            }
            case GOLineState::kBevelJoin: {
                const PathGeomPoint bevel[3] = {v, y, z};
                EmitPolygon(bevel, 3);
                return;
            }
            default:
                return;
        }
    }

    // A new polygon of the outline, or the scratch polygon of a hit test.
    GOPathContour& NewPolygon() {
        if (fSink) {
            fScratch.RemoveAll();
            return fScratch;
        }
        return fOut->Append(GOPathContour());
    }

    void Done(const GOPathContour& polygon) {
        if (fSink && fSink->Take(polygon)) fHit = true;
    }

    void EmitPolygon(const PathGeomPoint* points, int count) {
        if (fHit) return;
        GOPathContour& polygon = NewPolygon();
        for (int i = 1; i < count; ++i)
            polygon.Append(PathGeomLine(points[i - 1], points[i], GOPathSegment::kLine, 0));
        Done(polygon);
    }

    void EmitPen(const PathGeomPoint& at) {
        if (fHit) return;
        GOPathContour& polygon = NewPolygon();
        polygon = fPen;
        for (int32_t i = 0; i < polygon.Count(); ++i) {
            polygon[i].start = PathGeomAdd(polygon[i].start, at);
            polygon[i].end = PathGeomAdd(polygon[i].end, at);
        }
        Done(polygon);
    }

    void Cap(const PathGeomPoint& at, const PathGeomPoint& d, const PathGeomPoint& a, const PathGeomPoint& b) {
        if (fHit) return;
        if (!fSink) {
            GOPathGeometry::AddCap(*fOut, at, d, a, b, fState, fTolerance);
            return;
        }
        fScratchSet.RemoveAll();
        GOPathGeometry::AddCap(fScratchSet, at, d, a, b, fState, fTolerance);
        Done(fScratchSet[fScratchSet.Count() - 1]);
    }

    const GOLineState& fState;
    GOPathContourSet* fOut;
    double fTolerance;
    const PathGeomRect* fWindow;
    PathGeomPolygonSink* fSink;
    double fHalfWidth;
    bool fHit = false;
    GOPathContour fPen;
    GTable<PathGeomPoint> fDirections;
    GOPathContour fScratch;
    GOPathContourSet fScratchSet;
};

}  // namespace

// --- Paths ---

bool GOPathGeometry::HitTest(const GQuad& region, const GTable<const GBuffer*>& subPaths,
                             const Matrix& matrix, const GOLineState& lineState, double tolerance) {
    GOPathContourSet contours;
    Flatten(contours, region.GetBox(), subPaths, matrix, lineState, tolerance);
    if (contours.IsEmpty()) return false;
    if (lineState.IsFilled()) {
        const int32_t mode = lineState.GetFillRule() == GOLineState::kEvenOdd ? kEvenOdd : kNonZero;
        if (HitTestPolygons(region, matrix, mode, contours)) return true;
    }
    if (lineState.IsStroked()) return HitTestStroke(region, matrix, lineState, contours, tolerance);
    return false;
}

void GOPathGeometry::GetStrokedBoundingBox(Rect& out, const GTable<const GBuffer*>& subPaths,
                                           const Matrix& matrix, const GOLineState& lineState) {
    const Rect window(-kPathGeomBoxWindow, -kPathGeomBoxWindow, kPathGeomBoxWindow, kPathGeomBoxWindow);
    GOPathContourSet contours;
    Flatten(contours, window, subPaths, matrix, lineState, 1.0);
    if (!lineState.IsStroked()) {
        GetContoursBox(out, contours, matrix);
        return;
    }
    if (lineState.GetLineCap() != GOLineState::kRoundCap) RemoveZeroLengthLines(contours);
    if (!lineState.GetDashArray().IsEmpty()) {
        GOPathContourSet dashed;
        Dash(contours, dashed, lineState, PathGeomUserWindow(window, matrix, StrokeReach(lineState)));
        contours = dashed;
    }
    // The box is taken polygon by polygon: a wide round pen copied to every
    // join of a long path would otherwise fill memory for a few numbers.
    PathGeomBoxSink box(matrix);
    PathGeomStroker stroker(lineState, nullptr, 1.0, nullptr, &box);
    for (int32_t k = 0; k < contours.Count(); ++k) {
        if (!contours[k].IsEmpty()) stroker.StrokeContour(contours[k]);
    }
    out = box.box;
}

bool GOPathGeometry::HitTest(const GQuad& region, const GOPath& path, double tolerance) {
    GTable<const GBuffer*> subPaths;
    path.GetPathData(subPaths);
    Matrix matrix;
    path.GetMatrix(matrix);
    return HitTest(region, subPaths, matrix, *path.GetLineState(), tolerance);
}

void GOPathGeometry::GetStrokedBoundingBox(Rect& out, const GOPath& path) {
    GTable<const GBuffer*> subPaths;
    path.GetPathData(subPaths);
    Matrix matrix;
    path.GetMatrix(matrix);
    GetStrokedBoundingBox(out, subPaths, matrix, *path.GetLineState());
}

void GOPathGeometry::Flatten(GOPathContourSet& out, const Rect& window,
                             const GTable<const GBuffer*>& subPaths, const Matrix& matrix,
                             const GOLineState& lineState, double tolerance) {
    out.RemoveAll();
    const Rect w = PathGeomUserWindow(window, matrix, lineState.IsStroked() ? StrokeReach(lineState) : 0.0);
    for (int32_t k = 0; k < subPaths.Count(); ++k) {
        GOPathContour& contour = out.Append(GOPathContour());
        Point current;
        bool onlyMove = false;
        bool met = false;
        Rect box;
        GPathBuffer::Iterator it(*subPaths[k]);
        while (it.Next()) {
            switch (it.Kind()) {
                case GPathBuffer::kMoveTo:
                    current = it.Point(0);
                    box.IncludePoint(current.x, current.y);
                    onlyMove = true;
                    break;
                case GPathBuffer::kRect: {
                    const Rect r = PathGeomRectBox(it);
                    box.Unite(r);
                    const bool meets = r.Intersects(w);
                    met = met || meets;
                    PathGeomAppendRect(contour, it, meets ? GOPathSegment::kLine : GOPathSegment::kOutside);
                    current = it.Point(0);
                    onlyMove = false;
                    break;
                }
                case GPathBuffer::kLineTo: {
                    const Point p = it.Point(0);
                    if (PathGeomSamePoint(current, p)) {
                        if (PathGeomInRect(w, p)) {
                            contour.Append(PathGeomLine(current, p, GOPathSegment::kLine, 0));
                            met = true;
                        }
                        current = p;
                        break;
                    }
                    box.IncludePoint(p.x, p.y);
                    const bool meets = PathGeomBox(current, p).Intersects(w);
                    met = met || meets;
                    contour.Append(PathGeomLine(current, p, meets ? GOPathSegment::kLine : GOPathSegment::kOutside, 0));
                    current = p;
                    onlyMove = false;
                    break;
                }
                case GPathBuffer::kCurveTo:
                case GPathBuffer::kCurveV:
                case GPathBuffer::kCurveY: {
                    Point p1, p2, p3;
                    PathGeomCurvePoints(it, current, p1, p2, p3);
                    const Rect r = PathGeomBox4(current, p1, p2, p3);
                    box.Unite(r);
                    if (r.Intersects(w)) {
                        FlattenCurve(contour, current, p1, p2, p3, CountCurvePieces(current, p1, p2, p3, tolerance));
                        met = true;
                    } else {
                        contour.Append(PathGeomCurve(current, p1, p2, p3));
                    }
                    current = p3;
                    onlyMove = false;
                    break;
                }
                case GPathBuffer::kClose:
                    if (onlyMove && PathGeomInRect(w, current)) {
                        contour.Append(PathGeomLine(current, current, GOPathSegment::kLine, 0));
                        met = true;
                    }
                    if (!contour.IsEmpty()) contour[0].closed = 1;
                    break;
                default:
                    break;
            }
        }
        // Such a sub-path can neither touch nor enclose any point of the window.
        if (!met && !box.Intersects(w)) out.RemoveAt(out.Count() - 1);
    }
}

void GOPathGeometry::MakeSegments(const GBuffer& subPath, GOPathContour& out) {
    out.RemoveAll();
    Point current;
    bool onlyMove = false;
    GPathBuffer::Iterator it(subPath);
    while (it.Next()) {
        switch (it.Kind()) {
            case GPathBuffer::kMoveTo:
                current = it.Point(0);
                onlyMove = true;
                break;
            case GPathBuffer::kRect:
                PathGeomAppendRect(out, it, GOPathSegment::kLine);
                current = it.Point(0);
                onlyMove = false;
                break;
            case GPathBuffer::kLineTo: {
                const Point p = it.Point(0);
                out.Append(PathGeomLine(current, p, GOPathSegment::kLine, 0));
                if (!PathGeomSamePoint(current, p)) onlyMove = false;
                current = p;
                break;
            }
            case GPathBuffer::kCurveTo:
            case GPathBuffer::kCurveV:
            case GPathBuffer::kCurveY: {
                Point p1, p2, p3;
                PathGeomCurvePoints(it, current, p1, p2, p3);
                out.Append(PathGeomCurve(current, p1, p2, p3));
                current = p3;
                onlyMove = false;
                break;
            }
            case GPathBuffer::kClose:
                // A lone move that is closed still paints a dot.
                if (onlyMove) out.Append(PathGeomLine(current, current, GOPathSegment::kLine, 0));
                if (!out.IsEmpty()) out[0].closed = 1;
                break;
            default:
                break;
        }
    }
}

// --- Polygons ---

bool GOPathGeometry::HitTestPolygons(const GQuad& region, const Matrix& matrix, int32_t mode,
                                     const GOPathContourSet& contours) {
    // A piece of outline inside the region.
    for (int32_t k = 0; k < contours.Count(); ++k) {
        const GOPathContour& c = contours[k];
        const int32_t n = c.Count();
        for (int32_t i = 0; i <= n && n > 0; ++i) {
            Point a, b;
            if (i < n) {
                if (c[i].kind != GOPathSegment::kLine) continue;
                a = c[i].start;
                b = c[i].end;
            } else {
                a = c[n - 1].end;
                b = c[0].start;
            }
            if (region.ContainsRect(PathGeomBox(PathGeomMap(matrix, a), PathGeomMap(matrix, b)))) return true;
        }
    }
    // The region's outline crossing a polygon's.
    Matrix inverse = matrix;
    inverse.Invert();
    Point q[4];
    for (int i = 0; i < 4; ++i) q[i] = PathGeomMap(inverse, region.Corner(i));
    for (int32_t k = 0; k < contours.Count(); ++k) {
        for (int i = 0; i < 4; ++i) {
            if (PathGeomCrosses(contours[k], q[i], q[(i + 1) % 4], true)) return true;
        }
    }
    // Otherwise the region lies wholly inside or wholly outside: one corner tells.
    int64_t winding = 0;
    int32_t parity = 0;
    for (int32_t k = 0; k < contours.Count(); ++k) {
        switch (mode) {
            case kNonZero:
                winding += ContainsPoint(contours[k], q[0], false);
                break;
            case kEvenOdd:
                parity ^= ContainsPoint(contours[k], q[0], true);
                break;
            default:
                if (ContainsPoint(contours[k], q[0], true) != 0) return true;
                break;
        }
    }
    return mode == kNonZero ? winding != 0 : (mode == kEvenOdd && parity != 0);
}

int32_t GOPathGeometry::ContainsPoint(const GOPathContour& contour, const Point& p, bool parity) {
    const int32_t n = contour.Count();
    if (n == 0) return 0;
    int32_t result = 0;
    Point v1 = contour[n - 1].end;
    for (int32_t i = -1; i < n; ++i) {
        const Point& v2 = i < 0 ? contour[0].start : contour[i].end;
        if ((p.y <= v1.y) != (p.y <= v2.y)) {
            const bool counts = (v1.x >= p.x && v2.x >= p.x) ||
                                v1.x + (p.y - v1.y) * (v2.x - v1.x) / (v2.y - v1.y) >= p.x;
            if (counts) {
                if (parity) {
                    result ^= 1;
                } else {
                    result += v1.y < p.y ? 1 : -1;
                }
            }
        }
        v1 = v2;
    }
    return result;
}

bool GOPathGeometry::CrossesSegment(const GOPathContour& contour, const Point& p, const Point& q) {
    return PathGeomCrosses(contour, p, q, false);
}

bool GOPathGeometry::SegmentsCross(const Point& a, const Point& b, const Point& c, const Point& d) {
    const Point ab = PathGeomSub(b, a);
    const Point dc = PathGeomSub(c, d);
    const Point ca = PathGeomSub(a, c);
    const double den = ab.y * dc.x - ab.x * dc.y;
    if (den == 0) return true;
    const double s = (dc.y * ca.x - dc.x * ca.y) / den;
    const double t = (ab.x * ca.y - ab.y * ca.x) / den;
    return s >= 0 && s <= 1 && t >= 0 && t <= 1;
}

void GOPathGeometry::GetContoursBox(Rect& out, const GOPathContourSet& contours, const Matrix& matrix) {
    out = Rect();
    for (int32_t k = 0; k < contours.Count(); ++k) {
        const GOPathContour& c = contours[k];
        for (int32_t i = 0; i < c.Count(); ++i) {
            Point p = PathGeomMap(matrix, c[i].start);
            out.IncludePoint(p.x, p.y);
            p = PathGeomMap(matrix, c[i].end);
            out.IncludePoint(p.x, p.y);
            if (c[i].kind == GOPathSegment::kCurve) {
                p = PathGeomMap(matrix, c[i].control1);
                out.IncludePoint(p.x, p.y);
                p = PathGeomMap(matrix, c[i].control2);
                out.IncludePoint(p.x, p.y);
            }
        }
    }
}

// --- Curves ---

int32_t GOPathGeometry::CountCurvePieces(const Point& p0, const Point& p1, const Point& p2,
                                         const Point& p3, double tolerance) {
    // 0.75 bounds the second derivative of a cubic (3 * 2 / 8); the axes are
    // added rather than taken as a Euclidean norm.
    const double ddx = std::fmax(std::fabs(p0.x - 2 * p1.x + p2.x), std::fabs(p1.x - 2 * p2.x + p3.x));
    const double ddy = std::fmax(std::fabs(p0.y - 2 * p1.y + p2.y), std::fabs(p1.y - 2 * p2.y + p3.y));
    const double pieces = std::sqrt(0.75 * (ddx + ddy) / tolerance) + 1;
    // NaN lands here too; so does a straight curve at tolerance 0 (0 / 0).
    if (!(pieces >= 2)) return 2;
    if (pieces >= kMaxCurvePieces) return kMaxCurvePieces;
    return static_cast<int32_t>(pieces);
}

void GOPathGeometry::FlattenCurve(GOPathContour& contour, const Point& p0, const Point& p1,
                                  const Point& p2, const Point& p3, int32_t count) {
    if (count < 1) count = 1;
    // Power form: B(t) = p0 + t (c1 + t (c2 + t c3)).
    const Point c1(3 * (p1.x - p0.x), 3 * (p1.y - p0.y));
    const Point c2(3 * (p0.x - 2 * p1.x + p2.x), 3 * (p0.y - 2 * p1.y + p2.y));
    const Point c3(p3.x - p0.x + 3 * (p1.x - p2.x), p3.y - p0.y + 3 * (p1.y - p2.y));
    Point previous = p0;
    for (int32_t i = 1; i < count; ++i) {
        const double t = static_cast<double>(i) / count;
        const Point p(p0.x + t * (c1.x + t * (c2.x + t * c3.x)), p0.y + t * (c1.y + t * (c2.y + t * c3.y)));
        contour.Append(PathGeomLine(previous, p, GOPathSegment::kLine, 0));
        previous = p;
    }
    contour.Append(PathGeomLine(previous, p3, GOPathSegment::kLine, 0));
}

void GOPathGeometry::SplitCurve(const GOPathSegment& curve, GOPathSegment& first, GOPathSegment& second) {
    const Point& p0 = curve.start;
    const Point& p1 = curve.control1;
    const Point& p2 = curve.control2;
    const Point& p3 = curve.end;
    const Point a((p0.x + p1.x) / 2, (p0.y + p1.y) / 2);
    const Point b((p1.x + p2.x) / 2, (p1.y + p2.y) / 2);
    const Point c((p2.x + p3.x) / 2, (p2.y + p3.y) / 2);
    const Point ab((a.x + b.x) / 2, (a.y + b.y) / 2);
    const Point bc((b.x + c.x) / 2, (b.y + c.y) / 2);
    const Point mid((ab.x + bc.x) / 2, (ab.y + bc.y) / 2);
    first = PathGeomCurve(p0, a, ab, mid);
    second = PathGeomCurve(mid, bc, c, p3);
    first.kind = second.kind = curve.kind;
    first.closed = curve.closed;
}

double GOPathGeometry::CurveLength(const GOPathSegment& curve, double tolerance) {
    // A curve's length to a fine tolerance takes thousands of halvings, and
    // the hit tests of one path measure the same curves outside their
    // windows again and again: each thread remembers the lengths it
    // measured last, by the exact bits of the curve and the tolerance.
    struct Entry {
        double key[9];
        double length;
        bool used;
    };
    static constexpr size_t kEntries = 64;
    thread_local Entry cache[kEntries] = {};
    double key[9] = {curve.start.x,    curve.start.y,    curve.control1.x, curve.control1.y, curve.control2.x,
                     curve.control2.y, curve.end.x,      curve.end.y,      tolerance};
    uint64_t hash = 1469598103934665603ull;
    for (const double& v : key) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    }
    // The low bits of a product see only the low bits of the coordinates,
    // which round numbers leave zero: the slot comes from the high bits.
    Entry& entry = cache[(hash >> 58) % kEntries];
    if (entry.used && std::memcmp(entry.key, key, sizeof key) == 0) return entry.length;
    const double length =
        PathGeomCurveLengthAt(curve.start, curve.control1, curve.control2, curve.end, tolerance, 0);
    std::memcpy(entry.key, key, sizeof key);
    entry.length = length;
    entry.used = true;
    return length;
}

// --- Dashes and strokes ---

void GOPathGeometry::Dash(const GOPathContourSet& contours, GOPathContourSet& out,
                          const GOLineState& lineState, const Rect& window) {
    out.RemoveAll();
    GODashPattern pattern;
    const GTable<double>& array = lineState.GetDashArray();
    if (!pattern.Make(array.Data(), array.Count(), lineState.GetDashPhase())) {
        out = contours;
        return;
    }
    const int32_t phaseIndex = pattern.index;
    const bool phaseOn = pattern.on;
    const double phaseRemaining = pattern.remaining;
    int64_t budget = kMaxDashPieces;
    for (int32_t k = 0; k < contours.Count(); ++k) {
        if (contours[k].IsEmpty()) continue;
        // The pattern starts afresh on every contour.
        pattern.index = phaseIndex;
        pattern.on = phaseOn;
        pattern.remaining = phaseRemaining;
        PathGeomDasher dasher(pattern, out, window, budget);
        if (!dasher.DashContour(contours[k])) {
            // Too fine to draw within bounds: the line is stroked solid.
            out = contours;
            return;
        }
    }
}

void GOPathGeometry::Stroke(const GOPathContourSet& contours, const GOLineState& lineState,
                            GOPathContourSet& out, double tolerance) {
    out.RemoveAll();
    PathGeomStroker stroker(lineState, &out, tolerance, nullptr, nullptr);
    for (int32_t k = 0; k < contours.Count(); ++k) {
        if (!contours[k].IsEmpty()) stroker.StrokeContour(contours[k]);
    }
}

bool GOPathGeometry::HitTestStroke(const GQuad& region, const Matrix& matrix, const GOLineState& lineState,
                                   GOPathContourSet& contours, double tolerance) {
    if (lineState.GetLineCap() != GOLineState::kRoundCap) RemoveZeroLengthLines(contours);
    const Rect window = PathGeomRegionWindow(region, matrix, StrokeReach(lineState));
    if (!lineState.GetDashArray().IsEmpty()) {
        GOPathContourSet dashed;
        Dash(contours, dashed, lineState, window);
        contours = dashed;
    }
    if (contours.IsEmpty()) return false;
    // The stroke's polygons are tested one by one as they are made, which
    // answers what testing the whole outline in its "any polygon" mode does.
    // Only those that can reach the region are made: the polygons of
    // segments that meet the window and of joins, caps and dots inside it.
    PathGeomRegionTest test(region, matrix);
    PathGeomStroker stroker(lineState, nullptr, tolerance, &window, &test);
    for (int32_t k = 0; k < contours.Count() && !stroker.Hit(); ++k) {
        if (!contours[k].IsEmpty()) stroker.StrokeContour(contours[k]);
    }
    return stroker.Hit();
}

void GOPathGeometry::AddCap(GOPathContourSet& outline, const Point& end, const Point& direction,
                            const Point& a, const Point& b, const GOLineState& lineState,
                            double tolerance) {
    GOPathContour& cap = outline.Append(GOPathContour());
    const double hw = lineState.GetLineWidth() / 2;
    const double length = PathGeomLength(direction);
    const int32_t kind = lineState.GetLineCap();
    if (!(length > 0) || !std::isfinite(length)) {
        // No direction to turn the cap by: a round cap paints the whole dot.
        if (kind == GOLineState::kRoundCap) {
            MakePen(cap, hw, tolerance);
            for (int32_t i = 0; i < cap.Count(); ++i) {
                cap[i].start = PathGeomAdd(cap[i].start, end);
                cap[i].end = PathGeomAdd(cap[i].end, end);
            }
        }
        return;
    }
    const Point u = PathGeomScale(direction, 1 / length);
    switch (kind) {
        case GOLineState::kRoundCap: {
            const double k = kPathGeomArcFactor * hw;
            const Point n(u.y, -u.x);
            const Point tip = PathGeomSub(end, PathGeomScale(u, hw));
            const Point a1 = PathGeomSub(a, PathGeomScale(u, k));
            const Point a2 = PathGeomAdd(tip, PathGeomScale(n, k));
            const Point b1 = PathGeomSub(tip, PathGeomScale(n, k));
            const Point b2 = PathGeomSub(b, PathGeomScale(u, k));
            const int32_t pieces = CountCurvePieces(a, a1, a2, tip, tolerance);
            FlattenCurve(cap, a, a1, a2, tip, pieces);
            FlattenCurve(cap, tip, b1, b2, b, pieces);
            cap[0].closed = 1;
            break;
        }
        case GOLineState::kSquareCap: {
            const Point back = PathGeomScale(u, hw);
            const Point a1 = PathGeomSub(a, back);
            const Point b1 = PathGeomSub(b, back);
            cap.Append(PathGeomLine(a, a1, GOPathSegment::kLine, 1));
            cap.Append(PathGeomLine(a1, b1, GOPathSegment::kLine, 0));
            cap.Append(PathGeomLine(b1, b, GOPathSegment::kLine, 0));
            break;
        }
        default:
            break;
    }
}

void GOPathGeometry::MakePen(GOPathContour& contour, double radius, double tolerance) {
    const double r = radius;
    const double k = kPathGeomArcFactor * r;
    const Point east(r, 0), north(0, r), west(-r, 0), south(0, -r);
    const int32_t pieces = CountCurvePieces(east, Point(r, k), Point(k, r), north, tolerance);
    FlattenCurve(contour, east, Point(r, k), Point(k, r), north, pieces);
    FlattenCurve(contour, north, Point(-k, r), Point(-r, k), west, pieces);
    FlattenCurve(contour, west, Point(-r, -k), Point(-k, -r), south, pieces);
    FlattenCurve(contour, south, Point(k, -r), Point(r, -k), east, pieces);
}

void GOPathGeometry::RemoveZeroLengthLines(GOPathContourSet& contours) {
    for (int32_t k = 0; k < contours.Count(); ++k) {
        GOPathContour& c = contours[k];
        // One pass that keeps the order: removing in place one by one would
        // move the rest of a long contour for every segment dropped.
        int32_t kept = 0;
        for (int32_t i = 0; i < c.Count(); ++i) {
            const GOPathSegment& s = c[i];
            if (s.kind != GOPathSegment::kCurve && PathGeomSamePoint(s.start, s.end)) continue;
            if (kept != i) c[kept] = s;
            ++kept;
        }
        c.SetCount(kept);
    }
}

double GOPathGeometry::StrokeReach(const GOLineState& lineState) {
    double factor = 1;
    if (lineState.GetLineJoin() == GOLineState::kMiterJoin && lineState.GetMiterLimit() > factor)
        factor = lineState.GetMiterLimit();
    // The corners of a projecting cap lie half a width both along and across the line.
    if (lineState.GetLineCap() == GOLineState::kSquareCap && factor < kPathGeomSqrt2) factor = kPathGeomSqrt2;
    const double reach = std::fabs(lineState.GetLineWidth()) / 2 * factor;
    return std::isnan(reach) ? 0 : reach;
}
