/*
 * Turns the lines of a path into closed polygons, sent one at a time to the output: a quad for a
 * segment, a wedge for a join, and a shape for a cap. The work is done in pen space, where the pen
 * is a circle of radius fW; EmitPolygon maps the points back. A segment is held in fPrev until its
 * successor arrives, so Flush must follow the last subpath. fState is 0 before a move, 1 after it,
 * 2 after lines without length, 3 after one segment and 4 after more. Curves come as chords
 * between CurveStart and CurveEnd.
 */
#include "StrokePath.h"

#include <algorithm>
#include <cmath>

#include "VOZOrivuException.h"

namespace VOZOrivu {
namespace Private {

namespace {

const double kPenPi = 3.14159265358979323846;
// Polygon points beyond this many pixels from the origin would not fit the
// scan converter's fixed point; polygons are cut there (nothing of a stroke
// that lies further out can be on a raster).
const double kPenDeviceLimit = 262143.0;

using Point = StrokePath::Point;

Point PenAdd(const Point& p, const Point& q) { return {p.x + q.x, p.y + q.y}; }
Point PenSub(const Point& p, const Point& q) { return {p.x - q.x, p.y - q.y}; }
Point PenNeg(const Point& p) { return {-p.x, -p.y}; }
Point PenScale(const Point& p, double s) { return {p.x * s, p.y * s}; }
double PenCross(const Point& p, const Point& q) { return p.x * q.y - p.y * q.x; }
double PenDot(const Point& p, const Point& q) { return p.x * q.x + p.y * q.y; }
double PenLength(const Point& p) { return std::hypot(p.x, p.y); }

// The direction angle of a vector: asin(dy / length), or pi less that for a
// vector toward smaller x; 0 for a zero vector.
double PenAngle(const Point& v) {
    // Results run from -pi/2 to 3·pi/2: (0, -1) gives -pi/2 and (-1, -1) gives 5·pi/4. Differences
    // of two angles therefore need bringing into range before they are compared.
    const double len = PenLength(v);
    if (!(len > 0)) return 0;
    // Rounding can push the ratio just past 1, where asin would give NaN.
    const double a = std::asin(std::max(-1.0, std::min(1.0, v.y / len)));
    return v.x < 0 ? kPenPi - a : a;
}

double PenIntoPlusMinusPi(double a) {
    while (a > kPenPi) a -= 2 * kPenPi;
    while (a < -kPenPi) a += 2 * kPenPi;
    return a;
}

// The parameter on the line p + t (q - p) where it meets the line through r
// and s; kNoValue when the two are parallel.
double PenMeetParameter(const Point& p, const Point& q, const Point& r, const Point& s) {
    return Segment2D(p, q).LineCrossingParameter(Segment2D(r, s));
}

Point PenPointAt(const Point& p, const Point& q, double t) { return Segment2D(p, q).PointAt(t); }

// Cuts a closed polygon to one side of an axis-parallel line: axis 0 keeps
// sign * x <= limit, axis 1 sign * y <= limit.
void PenClipPolygon(const std::vector<Point>& in, std::vector<Point>& out, int axis, double sign) {
    // Input and output must be different vectors, because the output is emptied first. Each edge
    // adds its start if that is inside, then the crossing if its ends lie on different sides; an
    // edge from 10 inside to 10 outside crosses at t = 0.5.
    out.clear();
    const size_t n = in.size();
    auto value = [&](const Point& p) { return sign * (axis == 0 ? p.x : p.y); };
    for (size_t i = 0; i < n; ++i) {
        const Point& p = in[i];
        const Point& q = in[(i + 1) % n];
        const double vp = value(p);
        const double vq = value(q);
        const bool pin = vp <= kPenDeviceLimit;
        const bool qin = vq <= kPenDeviceLimit;
        if (pin) out.push_back(p);
        if (pin != qin) {
            const double t = (kPenDeviceLimit - vp) / (vq - vp);
            Point c = PenPointAt(p, q, t);
            // Set outright, so that rounding in the interpolation cannot leave the point beyond
            // the limit.
            if (axis == 0) c.x = sign * kPenDeviceLimit;
            else c.y = sign * kPenDeviceLimit;
            out.push_back(c);
        }
    }
}

}  // namespace

StrokePath::StrokePath(const double matrix[4], double halfWidth, int32_t lineCap, int32_t lineJoin,
                       double miterLimit, SimplePathInterface& output)
    : fA(matrix[0]), fB(matrix[1]), fC(matrix[2]), fD(matrix[3]), fW(halfWidth), fCap(lineCap),
      fJoin(lineJoin), fMiterLimit(miterLimit), fOut(output) {
    // Without a finite inverse there is no pen space; the operations then keep their state checks
    // but draw nothing.
    const double det = fA * fD - fB * fC;
    if (det != 0 && std::isfinite(det) && std::isfinite(1 / det)) {
        fInvA = fD / det;
        fInvB = -fB / det;
        fInvC = -fC / det;
        fInvD = fA / det;
        fHasPen = std::isfinite(fInvA) && std::isfinite(fInvB) && std::isfinite(fInvC) &&
                  std::isfinite(fInvD) && std::isfinite(fW);
    }
    // The arc step is the angle whose chord strays a third of a pixel from a circle of radius r.
    // For r = 10 it is about 0.518, or 13 steps to the full turn. For r = 1 the formula gives
    // 1.68, and the cap of pi/3 applies.
    const double s = std::sqrt(std::fabs(det)) * fW;
    const double r = s > 1 ? s : 1;
    fArcStep = std::min(kPenPi / 3, 2 * std::acos(1 - (1.0 / 3) / r));
    // For a huge radius acos(1) gives 0, which would make the step count infinite.
    if (!(fArcStep > 0)) fArcStep = kPenPi / 3;
    fPoints.reserve(static_cast<size_t>(std::ceil(2 * kPenPi / fArcStep)) + 4);
}

// The translation is ignored both here and on the way back in EmitPolygon, so it cancels out.
Point StrokePath::ToPen(double x, double y) const { return {fInvA * x + fInvC * y, fInvB * x + fInvD * y}; }

// The offset is the direction turned a quarter and scaled to the pen's radius: from (0, 0) to (3,
// 4) with fW = 5 it is (-4, 3). A length of 0 marks a segment too short or not finite, and the
// drawing methods skip those. Segments that merely lend a direction are made with drawable false.
StrokePath::Segment StrokePath::MakeSegment(const Point& p0, const Point& p1, bool drawable) const {
    Segment s;
    s.p0 = p0;
    s.p1 = p1;
    s.drawable = drawable;
    const Point d = PenSub(p1, p0);
    const double len = PenLength(d);
    if (len >= kMinLength && std::isfinite(len)) {
        s.length = len;
        s.offset = PenScale(Point{-d.y, d.x}, fW / len);
    }
    return s;
}

// --- The sink operations ---

void StrokePath::Moveto(double x, double y) {
    if (!fHasPen) {
        fState = 1;
        return;
    }
    // The old subpath has to be finished before fStart is overwritten, since a dot is drawn at the
    // old start.
    EndSubpath();
    fStart = ToPen(x, y);
    fState = 1;
    fCurveState = 0;
}

bool StrokePath::Lineto(double x, double y) {
    // Checked before the pen, so a call out of order is reported even when nothing would be drawn.
    if (fState == 0) throw Exception("Illegal lineto in StrokePath::Lineto()");
    if (!fHasPen) return true;
    AddSegment(ToPen(x, y));
    return true;
}

void StrokePath::Curveto(double, double, double, double, double, double) {
    throw Exception("Unflattened path escaped into StrokePath");
}

void StrokePath::Closepath() {
    if (fState == 0) throw Exception("Illegal closepath in StrokePath::Closepath()");
    if (!fHasPen) return;
    switch (fState) {
        case 1:
        case 2:
            // A subpath that is just a point leaves a dot when joins are round; the cap style has
            // no say here.
            if (fJoin == 1) Dot(fStart);
            break;
        // Closing a single segment would only retrace it, so it is finished as an open line with
        // both caps.
        case 3: {
            const Point start = fStart;
            EndSubpath();
            fStart = start;
            fState = 1;
            break;
        }
        default: {
            // Adds nothing when the path has already come back to its start. The last segment is
            // then drawn and joined to the first, and no caps are made.
            AddSegment(fStart);
            if (fPrev.drawable) DrawQuad(fPrev);
            Join(fPrev, fFirst, fJoin);
            // The segment is painted by now. State 1 with fStart unchanged lets further lines go
            // on from the closing point.
            fPrev.drawable = false;
            fState = 1;
            break;
        }
    }
    fCurveState = 0;
}

// The move is made for its side effect of finishing the open subpath. Afterwards a line needs a
// new Moveto.
void StrokePath::Flush() {
    if (fHasPen) Moveto(0, 0);
    fState = 0;
    fCurveState = 0;
}

void StrokePath::CurveStart(const Point controls[4]) {
    if (!fHasPen) return;
    for (int i = 0; i < 4; ++i) fControls[i] = ToPen(controls[i].x, controls[i].y);
    // fCurveState is 1 until the first chord is added, 2 after it, 3 after later ones and 0
    // outside curves.
    fCurveState = 1;
}

void StrokePath::CurveEnd() {
    if (!fHasPen) return;
    if (fState == 3 || fState == 4) {
        const Point& p2 = fControls[2];
        const Point& p3 = fControls[3];
        // A segment leaving the curve's end along its tangent: with p2 = (8, 0) and p3 = (10, 0)
        // it runs from (10, 0) to (12, 0).
        const Segment e = MakeSegment(p3, PenSub(PenScale(p3, 2), p2), false);
        if (e.length > 0) {
            if (fPrev.drawable) DrawShort(fPrev, e);
            Join(fPrev, e, 1);
            // From here on the curve is represented by its end tangent, moved back to end at p3,
            // so the next join or the end cap follows the curve and not its last chord. It has
            // length but is not drawn again.
            fPrev = MakeSegment(PenSub(p3, PenSub(e.p1, e.p0)), p3, false);
        }
    } else if (fPrev.drawable) {
        DrawQuad(fPrev);
        fPrev.drawable = false;
    }
    fCurveState = 0;
}

// --- Subpaths and segments ---

void StrokePath::EndSubpath() {
    if (fState == 2) {
        if (fCap == 1) Dot(fStart);
    } else if (fState == 3 || fState == 4) {
        if (fPrev.drawable) DrawQuad(fPrev);
        fPrev.drawable = false;
        EndCap(fPrev);
        StartCap(fFirst);
    }
}

void StrokePath::AddSegment(const Point& p) {
    if (fState == 1 || fState == 2) {
        fFirst = MakeSegment(fStart, p, true);
        // The start stays where it is, and a later line may still give the subpath a direction.
        if (fFirst.length == 0) {
            fState = 2;
        } else {
            fPrev = fFirst;
            if (fCurveState == 1) {
                // The start cap follows the curve's own tangent.
                Segment t = MakeSegment(fControls[0], fControls[1], false);
                if (t.length == 0) t = MakeSegment(fControls[0], fControls[2], false);
                if (t.length > 0) {
                    fFirst = t;
                    // The tangent shifted to end at the start point, as Join places its wedge at
                    // the beginning of its second segment. The round wedge fills the gap between
                    // the cap's direction and the first chord.
                    const Segment back = MakeSegment(PenSub(t.p0, PenSub(t.p1, t.p0)), t.p0, false);
                    Join(back, fPrev, 1);
                }
            }
            fState = 3;
        }
    } else {
        const Segment next = MakeSegment(fPrev.p1, p, true);
        // Repeated points are dropped, since they have no direction to join.
        if (next.length == 0) return;
        if (fPrev.drawable) {
            const Segment back =
                MakeSegment(fControls[0], PenSub(PenScale(fControls[0], 2), fControls[1]), false);
            // At state 2 the held segment is the curve's first chord. It is passed reversed, so
            // that the end DrawShort shapes is the one at the curve's start.
            if (fCurveState == 2 && back.length > 0) {
                DrawShort(MakeSegment(fPrev.p1, fPrev.p0, true), back);
            } else {
                DrawQuad(fPrev);
            }
        }
        const Segment t = MakeSegment(fControls[0], fControls[1], false);
        if (fCurveState == 1 && t.length > 0) {
            // f is the turn from the previous segment to the curve's tangent, g the turn from
            // there to the first chord. With 30 and 20 degrees the corner gets the path's own join
            // and the chord a round one. With 100 and 100 the total passes a half turn, and one
            // round join replaces both.
            const double f = PenIntoPlusMinusPi(PenAngle(PenSub(t.p1, t.p0)) - PenAngle(PenSub(fPrev.p1, fPrev.p0)));
            const double g = PenIntoPlusMinusPi(PenAngle(PenSub(next.p1, next.p0)) - PenAngle(PenSub(t.p1, t.p0)));
            if (std::fabs(g) > kPenPi / 2 && std::fabs(f + g) > kPenPi) {
                Join(fPrev, next, 1);
                fCurveState = 2;
            } else {
                Join(fPrev, t, fJoin);
                const Segment back = MakeSegment(PenSub(t.p0, PenSub(t.p1, t.p0)), t.p0, false);
                Join(back, next, 1);
            }
        } else {
            // Chords within a curve are joined round whatever the join style, so that flattening
            // does not show as corners.
            Join(fPrev, next, fCurveState == 2 || fCurveState == 3 ? 1 : fJoin);
        }
        fPrev = next;
        fState = 4;
    }
    if (fCurveState == 1) fCurveState = 2;
    else if (fCurveState == 2) fCurveState = 3;
}

// --- Polygons ---

void StrokePath::DrawQuad(const Segment& s) {
    if (s.length == 0) return;
    AddPoint(PenAdd(s.p0, s.offset));
    AddPoint(PenSub(s.p0, s.offset));
    AddPoint(PenSub(s.p1, s.offset));
    AddPoint(PenAdd(s.p1, s.offset));
    EmitPolygon();
}

// Draws segment a so that it ends on the cross line of b, which starts at a's end. It is used
// where a is shorter than half the pen's radius: a full quad could then stick out past the pen's
// edge at b.
void StrokePath::DrawShort(const Segment& a, const Segment& b) {
    if (a.length == 0) return;
    if (!(a.length * 2 < fW) || b.length == 0) {
        DrawQuad(a);
        return;
    }
    const Point ap = PenAdd(a.p0, a.offset);
    const Point am = PenSub(a.p0, a.offset);
    const Point sp = PenAdd(b.p0, b.offset);
    const Point sm = PenSub(b.p0, b.offset);
    // The parameter runs from 0 to 1 across the pen at b, with 0.5 at its centre, so it tells
    // which half a's back edge crosses. Outside 0 to 1 the edge is missed, and a's long side on
    // that half is met instead.
    double l = PenMeetParameter(sp, sm, ap, am);
    double t;
    if (l > 0.5) {
        AddPoint(b.p0);
        AddPoint(PenAdd(a.p1, a.offset));
        AddPoint(ap);
        if (l > 1) {
            AddPoint(am);
            t = PenMeetParameter(sp, sm, am, PenSub(a.p1, a.offset));
        } else {
            t = l;
        }
    } else {
        if (l < 0) {
            l = PenMeetParameter(sp, sm, ap, PenAdd(a.p1, a.offset));
            AddPoint(ap);
        }
        AddPoint(am);
        AddPoint(PenSub(a.p1, a.offset));
        AddPoint(b.p0);
        t = l;
    }
    if (IsNoValue(t)) {
        // The lines do not meet: the segment keeps its plain quad.
        fPoints.clear();
        DrawQuad(a);
        return;
    }
    AddPoint(PenPointAt(sp, sm, t));
    EmitPolygon();
}

// Decides by the sign of the cross product: from (10, 0) to (0, 5) it is 50, giving kRight. Nearly
// parallel segments are decided by projecting a corner of b onto a, where exactly 1 means no tilt.
int32_t StrokePath::TurnOf(const Segment& a, const Segment& b, int32_t style) const {
    const Point da = PenSub(a.p1, a.p0);
    const Point db = PenSub(b.p1, b.p0);
    if (a.length > 0 && b.length > 0) {
        const double k = PenCross(da, db);
        if (k < -kMinLength) return kLeft;
        if (k > kMinLength) return kRight;
    }
    if (a.length == 0) return kNoTurn;
    const double t = Segment2D(a.p0, a.p1).ProjectParameter(PenSub(b.p0, b.offset));
    if (t > 1) return kLeft;
    if (t < 1) return kRight;
    // An exact reversal also projects to 1. A round join needs a half disc there, so a side is
    // picked for it.
    if (style == 1) {
        const bool xBack = std::fabs(da.x) > kMinLength && std::fabs(db.x) > kMinLength &&
                           (da.x < 0) != (db.x < 0);
        const bool yBack = std::fabs(da.y) > kMinLength && std::fabs(db.y) > kMinLength &&
                           (da.y < 0) != (db.y < 0);
        if (xBack || yBack) return kRight;
    }
    return kNoTurn;
}

// Fills the outer side of the corner with a polygon from the corner point over the two outer edge
// ends. The inner side is left to the overlapping quads.
void StrokePath::Join(const Segment& a, const Segment& b, int32_t style) {
    if (a.length == 0 || b.length == 0) return;
    const int32_t turn = TurnOf(a, b, style);
    if (turn == kNoTurn) return;
    const Point da = PenSub(a.p1, a.p0);
    const Point db = PenSub(b.p1, b.p0);
    const Point v = b.p0;
    const double side = turn == kLeft ? 1 : -1;
    const Point oa = PenScale(a.offset, side);
    const Point ob = PenScale(b.offset, side);
    bool miter = style == 0;
    Point miterPoint;
    if (miter) {
        // At a right angle q is 1, so the mitre needs a squared limit above 2: a limit of 1.5
        // passes and 1.4 falls back to a bevel.
        const double q = 1 - std::fabs(PenDot(da, db) / (a.length * b.length));
        const double k = PenCross(da, db);
        if (q < kMinLength || fMiterLimit * fMiterLimit <= 2 / q || k == 0) {
            miter = false;
        } else {
            // Solves for where the outer edges meet. With da = (10, 0), db = (0, 5) and radius 2,
            // oa is (0, -2), ob is (2, 0), u is 10 / 50 = 0.2 and the tip is (2, -2).
            const double u = PenCross(PenSub(ob, oa), db) / k;
            miterPoint = PenAdd(oa, PenScale(da, u));
            miter = std::isfinite(miterPoint.x) && std::isfinite(miterPoint.y);
        }
    }
    AddPoint(v);
    // The order depends on the turn so that the points run by increasing angle, the way AppendArc
    // sweeps; swapped, the arc would take the long way round.
    if (turn == kLeft) {
        AddPoint(PenAdd(v, ob));
        if (miter) AddPoint(PenAdd(v, miterPoint));
        else if (style == 1) AppendArc(v, ob, oa);
        AddPoint(PenAdd(v, oa));
    } else {
        AddPoint(PenAdd(v, oa));
        if (miter) AddPoint(PenAdd(v, miterPoint));
        else if (style == 1) AppendArc(v, oa, ob);
        AddPoint(PenAdd(v, ob));
    }
    EmitPolygon();
}

// Adds the points between from and to by increasing angle; the callers add both ends themselves. A
// half turn at step 0.518 makes 6.07 steps, so it is divided into 7 equal parts and 6 points are
// added. An arc within one step stays a straight edge.
void StrokePath::AppendArc(const Point& centre, const Point& from, const Point& to) {
    double sweep = std::fmod(PenAngle(to) - PenAngle(from), 2 * kPenPi);
    if (sweep < 0) sweep += 2 * kPenPi;
    const double steps = sweep / fArcStep;
    if (!(steps > 1)) return;
    const double n = std::ceil(steps);
    const double turn = sweep / n;
    const double c = std::cos(turn);
    const double s = std::sin(turn);
    const int64_t count = static_cast<int64_t>(steps);
    Point r = from;
    for (int64_t i = 0; i < count; ++i) {
        r = Point{c * r.x - s * r.y, s * r.x + c * r.y};
        AddPoint(PenAdd(centre, r));
    }
}

void StrokePath::StartCap(const Segment& s) {
    if (s.length == 0 || fCap == 0) return;
    const Point& o = s.offset;
    if (fCap == 2) {
        const Point back = Point{-o.y, o.x};  // w along the segment, backward
        AddPoint(PenAdd(s.p0, o));
        AddPoint(PenAdd(PenAdd(s.p0, o), back));
        AddPoint(PenAdd(PenSub(s.p0, o), back));
        AddPoint(PenSub(s.p0, o));
    } else {
        AddPoint(PenAdd(s.p0, o));
        // Increasing angle takes this half turn behind the start point; EndCap begins at the
        // opposite offset and so passes ahead of the end.
        AppendArc(s.p0, o, PenNeg(o));
        AddPoint(PenSub(s.p0, o));
    }
    EmitPolygon();
}

void StrokePath::EndCap(const Segment& s) {
    if (s.length == 0 || fCap == 0) return;
    const Point& o = s.offset;
    if (fCap == 2) {
        const Point ahead = Point{o.y, -o.x};  // w along the segment, forward
        AddPoint(PenSub(s.p1, o));
        AddPoint(PenAdd(PenSub(s.p1, o), ahead));
        AddPoint(PenAdd(PenAdd(s.p1, o), ahead));
        AddPoint(PenAdd(s.p1, o));
    } else {
        AddPoint(PenSub(s.p1, o));
        AppendArc(s.p1, PenNeg(o), o);
        AddPoint(PenAdd(s.p1, o));
    }
    EmitPolygon();
}

void StrokePath::Dot(const Point& centre) {
    // Two half turns around the centre, as the caps of unit segments
    // straight up and down.
    const Segment up = MakeSegment(centre, Point{centre.x, centre.y + 1}, false);
    const Segment down = MakeSegment(centre, Point{centre.x, centre.y - 1}, false);
    // Far from the origin adding 1 can be lost to rounding, which leaves no segment to take an
    // offset from.
    if (up.length == 0 || down.length == 0) return;
    AddPoint(PenAdd(centre, up.offset));
    AppendArc(centre, up.offset, down.offset);
    AddPoint(PenAdd(centre, down.offset));
    AppendArc(centre, down.offset, up.offset);
    EmitPolygon();
}

// Maps the collected points to device space and sends them as one closed subpath. Every way out
// leaves fPoints empty, which the methods that add points rely on.
void StrokePath::EmitPolygon() {
    if (fPoints.size() < 3) {
        fPoints.clear();
        return;
    }
    bool inside = true;
    for (Point& p : fPoints) {
        p = Point{fA * p.x + fC * p.y, fB * p.x + fD * p.y};
        // One point that is not finite discards the whole polygon.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            fPoints.clear();
            return;
        }
        if (!(std::fabs(p.x) <= kPenDeviceLimit && std::fabs(p.y) <= kPenDeviceLimit)) inside = false;
    }
    if (!inside) {
        // Two cuts an axis, with fClipped as the intermediate, so the result is back in fPoints
        // after each round.
        for (int axis = 0; axis < 2 && !fPoints.empty(); ++axis) {
            PenClipPolygon(fPoints, fClipped, axis, 1);
            PenClipPolygon(fClipped, fPoints, axis, -1);
        }
        if (fPoints.size() < 3) {
            fPoints.clear();
            return;
        }
    }
    fOut.Moveto(fPoints[0].x, fPoints[0].y);
    for (size_t i = 1; i < fPoints.size(); ++i) fOut.Lineto(fPoints[i].x, fPoints[i].y);
    fOut.Closepath();
    fEmitted += static_cast<int64_t>(fPoints.size());
    fPoints.clear();
}

}  // namespace Private
}  // namespace VOZOrivu
