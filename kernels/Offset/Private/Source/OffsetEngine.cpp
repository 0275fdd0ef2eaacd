/*
 * Builds the offset outlines of one contour at a time in up to three point lists: left, right and
 * the input itself. MoveTo resets the contour's state, and LineTo, SetDirection and CurveTo end up
 * in Segment, which joins each offset edge to the one before it. EndOpen caps and trims the ends,
 * Close joins the last edge to the first, and both pass the lists to Draw and then empty them.
 * Node kinds carry information between these steps: an anchor is a provisional end that a later
 * step may replace or skip, and an inner vertex marks a concave corner that CleanUp can cut out.
 */
#include "OffsetEngine.h"

#include <cmath>

#include "TException.h"
#include "TIntSegment.h"

namespace Offset {

// Its value does not matter to the cap setters, which compare its address, so pass this object
// itself and not a copy.
const TDoublePoint NoDirection{0, 0};

TDistanceFunction::~TDistanceFunction() = default;

// Compares exactly, with no tolerance, so points that differ by rounding alone count as different.
bool DoublePointsEqual(const TDoublePoint& a, const TDoublePoint& b) { return a.x == b.x && a.y == b.y; }

namespace {

using Node = TPointList::Node;

double OELength(const TDoublePoint& v) { return ADT::VectorLength(v.x, v.y); }
TDoublePoint OEAdd(const TDoublePoint& a, const TDoublePoint& b) { return {a.x + b.x, a.y + b.y}; }
TDoublePoint OESub(const TDoublePoint& a, const TDoublePoint& b) { return {a.x - b.x, a.y - b.y}; }
TDoublePoint OEMul(double s, const TDoublePoint& a) { return {s * a.x, s * a.y}; }
// A quarter turn counterclockwise with y up: (1, 0) becomes (0, 1). Applied to a direction of
// travel it gives the left normal, and applied to a left normal it points backwards along the
// contour.
TDoublePoint OEPerp(const TDoublePoint& a) { return {-a.y, a.x}; }
// Positive when b lies counterclockwise of a. JoinAt, Arc and Trim rely on this sign.
double OECross(const TDoublePoint& a, const TDoublePoint& b) { return a.x * b.y - a.y * b.x; }
double OEDot(const TDoublePoint& a, const TDoublePoint& b) { return a.x * b.x + a.y * b.y; }
int32_t OESign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The first of the vectors at least 1e-30 long, normalised; else (1, 0).
TDoublePoint OEFirstDirection(const TDoublePoint& a, const TDoublePoint& b, const TDoublePoint& c) {
    for (const TDoublePoint* v : {&a, &b, &c}) {
        const double length = OELength(*v);
        if (length >= 1e-30) return {v->x / length, v->y / length};
    }
    return {1, 0};
}

// A NaN or infinite coordinate would spread through normals and joins, so it is refused before any
// state of the contour changes.
void OECheckPoint(const TDoublePoint& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) ADT_THROW_ACCESS();
}

TPointNode OENode(const TDoublePoint& p, int32_t kind) {
    TPointNode n;
    n.point = p;
    n.kind = kind;
    return n;
}

void OEAppend(TPointList* l, const TDoublePoint& p, int32_t kind) {
    if (l) l->Append(OENode(p, kind));
}
void OEPrepend(TPointList* l, const TDoublePoint& p, int32_t kind) {
    if (l) l->Prepend(OENode(p, kind));
}
// Replaces a provisional end instead of adding to it, so that the end of one edge and the start of
// the next on the same straight line leave no extra vertex. The count test keeps a lone first
// node, which is the start of the outline.
void OEAppendReplacing(TPointList* l, const TDoublePoint& p, int32_t kind) {
    if (!l) return;
    if (l->Count() >= 2 && l->Tail()->value.kind == TPointNode::kAnchor)
        l->Tail()->value = OENode(p, kind);
    else
        l->Append(OENode(p, kind));
}
void OEPrependReplacing(TPointList* l, const TDoublePoint& p, int32_t kind) {
    if (!l) return;
    if (l->Count() >= 2 && l->Head()->value.kind == TPointNode::kAnchor)
        l->Head()->value = OENode(p, kind);
    else
        l->Prepend(OENode(p, kind));
}
// Keeps the provisional end as a real corner by making it ordinary, then adds the new point. Use
// this where the outline bends at the old end, and the replacing form where the old end lies on a
// straight edge.
void OEAppendAfterAnchor(TPointList* l, const TDoublePoint& p, int32_t kind) {
    if (!l) return;
    if (l->Tail() && l->Tail()->value.kind == TPointNode::kAnchor) l->Tail()->value.kind = TPointNode::kOrdinary;
    l->Append(OENode(p, kind));
}
void OEPrependAfterAnchor(TPointList* l, const TDoublePoint& p, int32_t kind) {
    if (!l) return;
    if (l->Head() && l->Head()->value.kind == TPointNode::kAnchor) l->Head()->value.kind = TPointNode::kOrdinary;
    l->Prepend(OENode(p, kind));
}
void OERemoveAll(TPointList* l) {
    if (!l) return;
    while (l->Head()) l->Remove(l->Head());
}

}  // namespace

// A control point that coincides with the end gives no direction, so the next one along the curve
// is tried. With p1 equal to p0 the tangent points to p2, and with p2 there too it points to p3.
TDoublePoint TCubic::StartTangent() const { return OEFirstDirection(OESub(p1, p0), OESub(p2, p0), OESub(p3, p0)); }
TDoublePoint TCubic::EndTangent() const { return OEFirstDirection(OESub(p3, p2), OESub(p3, p1), OESub(p3, p0)); }

TEngine::TEngine(ADT::TContourEngine* output) : fActive(&fRecord), fOutput(output) {
    if (!fOutput) ADT_THROW_ACCESS();
    SetMode(0);
}

TEngine::~TEngine() = default;

// Allocates just the lists that the mode uses and leaves the others null, which is why the list
// helpers and the steps working on a list accept null. Changing the mode discards points already
// collected, so do it between contours.
void TEngine::SetMode(uint32_t mode) {
    if (mode > 4) ADT_THROW_ACCESS();
    sidesMode = mode;
    const bool left = mode == 0 || mode == 1 || mode == 3;
    const bool right = mode == 0 || mode == 2 || mode == 4;
    const bool input = mode == 1 || mode == 2;
    fLeft.reset(left ? new TPointList : nullptr);
    fRight.reset(right ? new TPointList : nullptr);
    fInput.reset(input ? new TPointList : nullptr);
}

void TEngine::SetDistance(double distance) {
    if (!std::isfinite(distance) || std::fabs(distance) > kMaxDistance) ADT_THROW_ACCESS();
    // Only the end distance is set. MoveTo copies it to the start and nominal values, so a call
    // between two lines tapers the next one: with 1 in force, SetDistance(2) makes the following
    // line run from 1 to 2.
    fActive->end = distance;
}

void TEngine::SetTolerance(double value) {
    if (!std::isfinite(value) || value <= 0) ADT_THROW_ACCESS();
    tolerance = value;
}

void TEngine::SetJoin(int32_t style, double limit) {
    joinStyle = style;
    // A limit of zero or less leaves the current one in force.
    if (limit > 0) miterLimit = limit;
}

namespace {

void OESetCap(int32_t& style, TDoublePoint& direction, double& limit, int32_t s, const TDoublePoint* d, double l) {
    style = s;
    // A null pointer, the address of NoDirection or a vector that is too short keeps the direction
    // set earlier.
    if (d && d != &NoDirection) {
        const double length = OELength(*d);
        if (length >= 1e-30) direction = {d->x / length, d->y / length};
    }
    if (l > 0) limit = l;
}

}  // namespace

void TEngine::SetStartCap(int32_t style, const TDoublePoint* direction, double limit) {
    OESetCap(startCapStyle, startCapDirection, startCapLimit, style, direction, limit);
}
void TEngine::SetEndCap(int32_t style, const TDoublePoint* direction, double limit) {
    OESetCap(endCapStyle, endCapDirection, endCapLimit, style, direction, limit);
}
void TEngine::SetCaps(int32_t style, const TDoublePoint* direction, double limit) {
    SetStartCap(style, direction, limit);
    SetEndCap(style, direction, limit);
}

// A distance function, when set, overrides the stored value. The range is checked here again
// because the function's results do not pass through SetDistance.
double TEngine::DistanceAt(const TDoublePoint& p, double stored) const {
    const double d = fActive->function ? fActive->function->Distance(p) : stored;
    if (!std::isfinite(d) || std::fabs(d) > kMaxDistance) ADT_THROW_ACCESS();
    return d;
}

void TEngine::MoveTo(const TDoublePoint& p) {
    OECheckPoint(p);
    fInside = true;
    for (TEndRecord& e : ends) e = TEndRecord();
    fStart = fCurrent = p;
    // The style in force now is kept for the corner at the start point, which is not built until
    // Close.
    fStartJoin = fVertexJoin = joinStyle;
    // The nominal value remembers the distance at the start of the contour, so that a closing line
    // can return to it after the distance has changed.
    fActive->nominal = fActive->start = fActive->end;
    fNoDrawing = fNoSegment = true;
    OEAppend(fInput.get(), p, TPointNode::kAnchor);
}

// Steps 1 to 4 of a segment to p with unit left normal n.
void TEngine::Segment(const TDoublePoint& p, const TDoublePoint& n, bool advance) {
    const double a = DistanceAt(fCurrent, fActive->start);
    const double f = DistanceAt(p, fActive->end);
    const TDoublePoint an = OEMul(a, n);
    // The first segment has no edge before it to join, so it places the start anchors and saves
    // its normal for the start cap or the closing join.
    if (fNoSegment) {
        fFirstNormal = an;
        fNoSegment = false;
        OEAppend(fLeft.get(), OEAdd(fCurrent, an), TPointNode::kAnchor);
        OEAppend(fRight.get(), OESub(fCurrent, an), TPointNode::kAnchor);
    } else {
        // The join must come before the new end points, because it reads and changes the tail that
        // the previous edge left. It uses the style stored when that edge ended.
        JoinAt(fLeft.get(), 0, fCurrent, fLastNormal, an, fVertexJoin, a);
        JoinAt(fRight.get(), 1, fCurrent, OEMul(-1, fLastNormal), OEMul(-1, an), fVertexJoin, a);
    }
    const TDoublePoint fn = OEMul(f, n);
    if (advance) {
        OEAppendReplacing(fLeft.get(), OEAdd(p, fn), TPointNode::kAnchor);
        OEAppendReplacing(fRight.get(), OESub(p, fn), TPointNode::kAnchor);
    }
    fLastNormal = fn;
    fCurrent = p;
    // Takes effect at the next vertex, so a style set before a line is used for the corner at the
    // end of that line.
    fVertexJoin = joinStyle;
}

void TEngine::LineTo(const TDoublePoint& p) {
    OECheckPoint(p);
    // Cleared before the zero-length test, so a line to the current point still counts as drawing
    // and EndOpen can turn it into a dot.
    fNoDrawing = false;
    if (DoublePointsEqual(p, fCurrent)) return;
    const TDoublePoint v = OESub(p, fCurrent);
    const double length = OELength(v);
    if (!(length >= 1e-30)) return;
    Segment(p, {-v.y / length, v.x / length}, true);
    // The next segment starts at the distance where this one ended.
    fActive->start = fActive->end;
    OEAppendAfterAnchor(fInput.get(), p, TPointNode::kAnchor);
}

void TEngine::SetDirection(const TDoublePoint& v) {
    OECheckPoint(v);
    const double length = OELength(v);
    if (!(length >= 1e-30)) return;
    Segment(fCurrent, {-v.y / length, v.x / length}, false);
}

// Flattens the curve into chords and sends them through LineTo with round joins. The tangent calls
// at both ends make the neighbouring corners meet the true curve direction instead of that of the
// first or last chord.
void TEngine::CurveTo(const TDoublePoint& c1, const TDoublePoint& c2, const TDoublePoint& end) {
    OECheckPoint(c1);
    OECheckPoint(c2);
    OECheckPoint(end);
    fNoDrawing = false;
    const TCubic cubic(fCurrent, c1, c2, end);
    const int32_t savedJoin = joinStyle;
    joinStyle = kRound;
    // The corner at the curve's start still gets the caller's style, because Segment reads the
    // stored vertex style first and only then stores round for the corners that follow.
    SetDirection(cubic.StartTangent());
    const double b = DistanceAt(fCurrent, fActive->start);
    const double f = DistanceAt(end, fActive->end);
    TDistanceRecord* saved = fActive;
    // The temporary record has no distance function, so the function is asked at the two ends only
    // and the distance between them is linear in t. With 2 at the start and 4 at the end, t = 0.5
    // gives 3.
    TDistanceRecord temporary(b);
    fActive = &temporary;
    try {
        ADT::TCubicFlattener flattener;
        flattener.Init(cubic.p0, c1, c2, end, tolerance);
        TDoublePoint point;
        double t = 0;
        while (flattener.Next(point, t)) {
            if (t >= 1) {
                temporary.end = f;
                // Ends on the exact point given, so that rounding in the flattener cannot leave a
                // gap before the next segment.
                point = end;
            } else {
                temporary.end = (1 - t) * b + t * f;
            }
            LineTo(point);
        }
    } catch (...) {
        fActive = saved;
        joinStyle = savedJoin;
        throw;
    }
    // Restored before the end tangent call. The turn from the last chord to the tangent still uses
    // the stored round style, while the corner after the curve gets the caller's.
    joinStyle = savedJoin;
    SetDirection(cubic.EndTangent());
    // Switched back only after the end tangent call, which needs the temporary record's start
    // value, by now the curve's end distance.
    fActive = saved;
    fActive->start = fActive->end;
}

// Adds the corner at p between the offset vectors q1 (incoming) and q2 (outgoing) to one side's
// list. The tail is taken to be p + q1. The sign of the cross product tells the inner side from
// the outer one, and the cosine c of the turn decides how the outer side is filled.
void TEngine::JoinAt(TPointList* list, int32_t side, const TDoublePoint& p, const TDoublePoint& q1,
                     const TDoublePoint& q2, int32_t style, double d) {
    if (!list) return;
    const double b = OECross(q1, q2);
    const double c = OEDot(q1, q2) / (d * d);
    // Inner side: the two offset edges overlap, so the outline is led through the vertex itself.
    // This makes a small loop whose middle node is marked for CleanUp and Trim.
    if (b != 0 && ((side == 0 && b > 0) || (side == 1 && b < 0))) {
        Node* last = list->Tail();
        Node* before = last ? last->previous : nullptr;
        // A second inner turn at the same point, as SetDirection followed by a line makes, only
        // moves the last point instead of adding another loop.
        if (before && before->value.kind == TPointNode::kInnerVertex && DoublePointsEqual(before->value.point, p)) {
            last->value.point = OEAdd(p, q2);
            return;
        }
        OEAppendAfterAnchor(list, p, TPointNode::kInnerVertex);
        OEAppend(list, OEAdd(p, q2), TPointNode::kOrdinary);
        return;
    }
    // The direction is unchanged, so the tail anchor stays and the end of the next edge can
    // replace it.
    if (b == 0 && c > 0) return;
    const double e = 1 + c, t = tolerance;
    // m leads from p to the miter tip. For q1 = (0, 1) and q2 = (1, 0), c is 0 and m is (1, 1). On
    // a full reversal e is 0 and m is useless, so the styles that use it test e first.
    const TDoublePoint m = OEMul(1 / e, OEAdd(q1, q2));
    const double q1q1 = OEDot(q1, q1);
    // Comparing reach squared with need asks, without a square root, whether the tip lies within
    // miterLimit times the distance. The small deduction makes the test slightly stricter: a right
    // angle at distance 1 with limit 4 gives 3.98 squared against 2, so the miter is kept.
    const double reach = (q1q1 - 0.005 * std::fabs(OECross(m, q1))) * miterLimit;
    const double need = q1q1 * OEDot(m, m);
    switch (style) {
        case kRound:
            // Shallow turns need no arc, since a miter or bevel stays within the tolerance of it.
            // With d = 10 and t = 1, a cosine above 10/11 gives a miter, one above 0.9 a bevel,
            // and the rest an arc.
            if (c > d / (d + t))
                style = kMiter;
            else if (c > 1 - t / d)
                style = kBevel;
            break;
        case kMiter:
            if (!(e >= 1e-6 && reach * reach >= need)) style = kBevel;
            break;
        case kBevel:
            // A shallow bevel becomes a miter, which leaves one vertex instead of two.
            if (c > d / (d + t)) style = kMiter;
            break;
        case kClippedMiter:
            if (e >= 1e-6 && reach * reach > need) style = kMiter;
            break;
        default:
            style = kBevel;
            break;
    }
    switch (style) {
        case kMiter:
            OEAppendReplacing(list, OEAdd(p, m), TPointNode::kOrdinary);
            // The start of the outgoing edge is an anchor because it lies on the straight line
            // from the tip to that edge's end, which will replace it.
            OEAppend(list, OEAdd(p, q2), TPointNode::kAnchor);
            break;
        case kBevel:
            OEAppendAfterAnchor(list, OEAdd(p, q2), TPointNode::kOrdinary);
            break;
        case kClippedMiter:
            // Near a reversal m grows without bound, so both edges are simply extended by
            // miterLimit times their distance and connected squarely.
            if (e < 0.001) {
                const double u = side == 1 ? miterLimit : -miterLimit;
                OEAppendReplacing(list, OEAdd(OEAdd(p, q1), OEMul(u, OEPerp(q1))), TPointNode::kOrdinary);
                OEAppendAfterAnchor(list, OEAdd(OEAdd(p, q2), OEMul(-u, OEPerp(q2))), TPointNode::kOrdinary);
            } else {
                // Cuts the corner across the miter direction at miterLimit times the distance from
                // p. With q1 = (0, 1), q2 = (1, 0) and limit 1, v is 0.707 and the cut runs from
                // (0.414, 1) to (1, 0.414), both on the offset edges.
                const TDoublePoint k = OEMul(1 / (1 - c), OESub(q1, q2));
                const double v = d * miterLimit / OELength(m);
                const TDoublePoint vm = OEAdd(p, OEMul(v, m));
                OEAppendReplacing(list, OEAdd(vm, OEMul(1 - v, k)), TPointNode::kOrdinary);
                OEAppendAfterAnchor(list, OESub(vm, OEMul(1 - v, k)), TPointNode::kOrdinary);
            }
            OEAppend(list, OEAdd(p, q2), TPointNode::kAnchor);
            break;
        default:
            Arc(list, p, OEAdd(p, q1), OEAdd(p, q2), d, side == 0, true);
            break;
    }
}

// Steps around o from a towards b, adding points at the tail or at the head of the list. The
// starting point is taken to be in the list already, so stepping begins with the first rotated
// point.
void TEngine::Arc(TPointList* list, const TDoublePoint& o, const TDoublePoint& a, const TDoublePoint& b, double r,
                  bool clockwise, bool atTail) {
    if (!list) return;
    Node* end = atTail ? list->Tail() : list->Head();
    if (list->Count() > 1 && end->value.kind == TPointNode::kAnchor) end->value.kind = TPointNode::kOrdinary;
    auto add = [&](const TDoublePoint& p) {
        if (atTail)
            OEAppend(list, p, TPointNode::kOrdinary);
        else
            OEPrepend(list, p, TPointNode::kOrdinary);
    };
    if (r >= 1e-30) {
        double n = 4;
        if (r > tolerance / 2) {
            // Step count for a full turn that keeps each chord within half the tolerance of the
            // circle: r = 10 and tolerance 1 give pi / acos(0.95), about 9.9, so 10 steps. Radii
            // up to half the tolerance use 4.
            n = std::ceil(M_PI / std::acos(1 - tolerance / (2 * r)));
            // A radius huge against the tolerance gives an infinite count.
            if (!(n >= 4)) n = 4;
            if (n > kMaxArcSteps) n = kMaxArcSteps;
        }
        const int32_t steps = int32_t(n);
        const double angle = (clockwise ? -2 : 2) * M_PI / steps;
        const double cs = std::cos(angle), sn = std::sin(angle);
        TDoublePoint v = OESub(a, o);
        const TDoublePoint target = OESub(b, o);
        int32_t before = OESign(OECross(v, target));
        // At most one full turn.
        for (int32_t i = 0; i < steps; ++i) {
            v = {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
            const int32_t now = OESign(OECross(v, target));
            const bool ahead = OEDot(v, target) > 0;
            // Stops once the step has reached or passed the target. The cross product also changes
            // sign on the opposite side of the circle, so the dot product must confirm that the
            // target is ahead. The test on i keeps a full circle, where a equals b, from ending at
            // once.
            if (ahead && ((before != 0 && now != before) || (now == 0 && i > 0))) break;
            add(OEAdd(o, v));
            if (now != 0) before = now;
        }
    }
    add(atTail ? b : a);
}

// Adds one side's half of a cap; the other list brings the other half. On entry the list ends at p
// + n at the tail or begins at p - n at the head, and pn points out of the contour at either end.
// The result is recorded in ends for Trim.
void TEngine::Cap(TPointList* list, int32_t endIndex, const TDoublePoint& p, const TDoublePoint& n, bool atTail) {
    if (!list) return;
    const bool startEnd = endIndex == 0 || endIndex == 2;
    int32_t style = startEnd ? startCapStyle : endCapStyle;
    const TDoublePoint u = startEnd ? startCapDirection : endCapDirection;
    const double limit = startEnd ? startCapLimit : endCapLimit;
    TEndRecord& record = ends[endIndex];
    const TDoublePoint pn = OEPerp(n);
    double k = 0;
    if (style == kCutCap) {
        // k slants the cut so that n + k * pn is parallel to the cap direction. For n = (0, 1) and
        // direction (0.6, 0.8), k is -0.75 and the line is (0.75, 1). A cut almost along the
        // contour, square to it or steeper than the limit becomes a butt cap.
        const double g = OEDot(n, u), h = OECross(n, u);
        if (std::fabs(g) <= 1e-30 || std::fabs(h) <= 1e-30 || std::fabs(h / g) > limit)
            style = kButtCap;
        else
            k = h / g;
    }
    record.cap = style;
    switch (style) {
        case kRoundCap:
            if (atTail)
                Arc(list, p, OEAdd(p, n), OEAdd(p, pn), OELength(n), false, true);
            else
                Arc(list, p, OESub(p, n), OEAdd(p, pn), OELength(n), true, false);
            record.side = 1;
            break;
        case kSquareCap:
            if (atTail) {
                OEAppendReplacing(list, OEAdd(OEAdd(p, n), pn), TPointNode::kOrdinary);
                OEAppend(list, OEAdd(p, pn), TPointNode::kAnchor);
            } else {
                OEPrependReplacing(list, OEAdd(OESub(p, n), pn), TPointNode::kOrdinary);
                OEPrepend(list, OEAdd(p, pn), TPointNode::kAnchor);
            }
            record.side = 1;
            break;
        case kCutCap: {
            const TDoublePoint line = OEAdd(n, OEMul(k, pn));
            record.cut = OEMul(-1, line);
            if (atTail) {
                // On the side where the slant leans outwards the edge is lengthened to the cut
                // line. On the other side just p is added, and Trim later shortens the edge.
                if (k >= 0) {
                    OEAppendReplacing(list, OEAdd(p, line), TPointNode::kOrdinary);
                    OEAppend(list, p, TPointNode::kOrdinary);
                } else {
                    OEAppendAfterAnchor(list, p, TPointNode::kOrdinary);
                }
                record.side = OESign(k);
            } else {
                if (k < 0) {
                    OEPrependReplacing(list, OESub(p, line), TPointNode::kOrdinary);
                    OEPrepend(list, p, TPointNode::kOrdinary);
                } else {
                    OEPrependAfterAnchor(list, p, TPointNode::kOrdinary);
                }
                record.side = -OESign(k);
            }
            break;
        }
        default:
            // p lies on the straight butt edge between the two sides, so it is an anchor that
            // DrawList can skip when both halves end this way.
            if (atTail)
                OEAppendAfterAnchor(list, p, TPointNode::kAnchor);
            else
                OEPrependAfterAnchor(list, p, TPointNode::kAnchor);
            record.side = 0;
            break;
    }
}

// Cuts the nodes of a cut cap's end back to the cut line.
void TEngine::Trim(TPointList* list, int32_t endIndex, bool atTail, double limit) {
    if (!list || ends[endIndex].cap != kCutCap || !list->Head()) return;
    Node* endNode = atTail ? list->Tail() : list->Head();
    auto inward = [&](Node* x) { return x ? (atTail ? x->previous : x->next) : nullptr; };
    TDoublePoint e = endNode->value.point;
    TDoublePoint u = OEMul(-1, ends[endIndex].cut);
    // Signed position relative to the cut line through e. Only its sign and ratios are used, so
    // the length of u has no effect on the result.
    auto side = [&](const TDoublePoint& x) { return OECross(u, OESub(x, e)); };
    Node* s = inward(endNode);
    if (!s) return;
    double sideS = side(s->value.point);
    // The neighbouring node already lies on the cut line, as it does where Cap lengthened the
    // edge, so there is nothing to trim.
    if (sideS == 0) return;
    auto crossing = [](const TDoublePoint& a, double sa, const TDoublePoint& b, double sb) {
        // Interpolates by the signed distances: 3 and -1 put the crossing three quarters of the
        // way from a to b.
        return OEAdd(a, OEMul(sa / (sa - sb), OESub(b, a)));
    };
    // Every step removes or passes a node, so the walk ends.
    for (;;) {
        Node* t = inward(s);
        if (!t) return;
        const double sideT = side(t->value.point);
        // Both nodes lie on the same side of the cut, so the outer one is dropped and the walk
        // goes on inwards.
        if (sideS * sideT > 0) {
            list->Remove(s);
            s = t;
            sideS = sideT;
            continue;
        }
        auto finish = [&]() {
            if (sideT != 0) {
                s->value.point = crossing(s->value.point, sideS, t->value.point, sideT);
                s->value.kind = TPointNode::kOrdinary;
            } else {
                list->Remove(s);
            }
        };
        if (t->value.kind != TPointNode::kInnerVertex) {
            finish();
            return;
        }
        // The cut reaches the loop of a concave corner. The edge beyond the inner vertex decides
        // whether the trimming ends here or has to continue along that edge.
        Node* w = inward(t);
        if (!w) return;
        const double sideU = side(w->value.point);
        if (sideU * sideT > 0) {
            finish();
            return;
        }
        if (sideT != 0) s->value.point = crossing(s->value.point, sideS, t->value.point, sideT);
        s->value.kind = TPointNode::kOrdinary;
        if (sideU * sideT == 0) {
            if (sideT != 0) {
                w->value.kind = TPointNode::kOrdinary;
                return;
            }
            t->value.kind = TPointNode::kOrdinary;
            e = t->value.point;
        } else {
            const TDoublePoint x = crossing(t->value.point, sideT, w->value.point, sideU);
            // The new crossing belongs between t and w, which is before t when walking from the
            // tail and after it when walking from the head.
            if (atTail)
                list->InsertBefore(t, OENode(x, TPointNode::kOrdinary));
            else
                list->InsertAfter(t, OENode(x, TPointNode::kOrdinary));
            e = x;
        }
        const TDoublePoint v = OESub(w->value.point, t->value.point);
        const double cr = OECross(u, v), dt = OEDot(u, v);
        const bool wrongWay = atTail ? !(cr / dt > 0) : !(cr / dt < 0);
        // A cut too slanted for the edge now reached, or leaning the wrong way, is turned to the
        // steepest slant that the limit allows against that edge.
        if (std::fabs(cr) >= std::fabs(dt) * limit || wrongWay) {
            u = atTail ? OESub(v, OEMul(limit, OEPerp(v))) : OEAdd(v, OEMul(limit, OEPerp(v)));
            if (!std::isfinite(u.x) || !std::isfinite(u.y)) ADT_THROW_ACCESS();
            while (std::fabs(u.x) > 2294967296.0 || std::fabs(u.y) > 2294967296.0) u = OEMul(1 / 2294967296.0, u);
        }
        s = w;
        sideS = side(s->value.point);
        if (sideS == 0) return;
    }
}

// Makes the input line end where the offset side's cap ends: round and square caps push it out by
// the distance. Otherwise its ends become ordinary, because there they are true corners that
// DrawList must not skip.
void TEngine::InputEnds() {
    TPointList* l = fInput.get();
    if (!l || !l->Head()) return;
    if (endCapStyle == kRoundCap || endCapStyle == kSquareCap)
        OEAppend(l, OESub(fCurrent, OEPerp(fLastNormal)), TPointNode::kOrdinary);
    else if (l->Count() > 1 && l->Tail()->value.kind == TPointNode::kAnchor)
        l->Tail()->value.kind = TPointNode::kOrdinary;
    if (startCapStyle == kRoundCap || startCapStyle == kSquareCap)
        OEPrepend(l, OEAdd(fStart, OEPerp(fFirstNormal)), TPointNode::kOrdinary);
    else if (l->Head()->value.kind == TPointNode::kAnchor)
        l->Head()->value.kind = TPointNode::kOrdinary;
}

// Removes the loops at inner vertices. With r, q before the vertex and o, s after it, the crossing
// of edges r-q and o-s replaces q, the vertex and o. Vertices without two neighbours on each side
// are left alone.
void TEngine::CleanUp(TPointList* list) {
    if (!list) return;
    Node* p = list->Head();
    while (p) {
        Node* q = p->previous;
        Node* r = q ? q->previous : nullptr;
        Node* o = p->next;
        Node* s = o ? o->next : nullptr;
        if (p->value.kind != TPointNode::kInnerVertex || !q || !r || !o || !s) {
            p = p->next;
            continue;
        }
        ADT::TDoublePoint x;
        if (ADT::IntersectDoubles(r->value.point, q->value.point, o->value.point, s->value.point, x)) {
            // A crossing that falls on r or s reuses that node instead of adding a duplicate
            // point.
            if (DoublePointsEqual(x, r->value.point)) {
                if (DoublePointsEqual(x, s->value.point)) list->Remove(s);
                r->value.kind = TPointNode::kOrdinary;
                list->Remove(o);
                list->Remove(p);
                list->Remove(q);
                p = r->next;
                continue;
            }
            if (DoublePointsEqual(x, s->value.point)) {
                list->Remove(o);
                list->Remove(p);
                list->Remove(q);
                s->value.kind = TPointNode::kOrdinary;
            } else {
                list->Remove(o);
                list->Remove(p);
                q->value.point = x;
                q->value.kind = TPointNode::kOrdinary;
            }
            p = s->next;
            continue;
        }
        // The edges do not cross, but their ends are within tolerance, so the midpoint serves as
        // the corner.
        if (OELength(OESub(q->value.point, o->value.point)) <= tolerance) {
            q->value.point = OEMul(0.5, OEAdd(q->value.point, o->value.point));
            q->value.kind = TPointNode::kOrdinary;
            list->Remove(o);
            list->Remove(p);
            p = s->next;
            continue;
        }
        p = p->next;
    }
}

// A contour without a segment has no direction for the other cap styles to follow, so only a round
// start cap leaves a mark, using the distance from the contour's start.
void TEngine::Dot() {
    if (startCapStyle != kRoundCap) return;
    const double r = DistanceAt(fStart, fActive->nominal);
    TPointList dot;
    const TDoublePoint a{fStart.x + r, fStart.y};
    dot.Append(OENode(a, TPointNode::kAnchor));
    Arc(&dot, fStart, a, a, std::fabs(r), false, true);
    bool first = true;
    for (Node* n = dot.Head(); n; n = n->next) {
        if (first)
            fOutput->MoveTo(n->value.point);
        else
            fOutput->LineTo(n->value.point);
        first = false;
    }
}

// Unless whole is set, the head is skipped, because it repeats the point where the previous list,
// or the same list when closed, ended.
void TEngine::DrawList(TPointList* list, TPointList* nextList, bool& started, bool whole) {
    if (!list || !list->Head()) return;
    if (postPass > 0) CleanUp(list);
    Node* firstNext = nextList ? nextList->Head() : nullptr;
    for (Node* n = whole ? list->Head() : list->Head()->next; n; n = n->next) {
        // When both meeting ends are anchors, the point lies on a straight edge and can be dropped
        // as well.
        if (!whole && n == list->Tail() && n->value.kind == TPointNode::kAnchor && firstNext &&
            firstNext->value.kind == TPointNode::kAnchor)
            continue;
        if (!started) {
            fOutput->SetOpen(whole);
            fOutput->MoveTo(n->value.point);
            started = true;
        } else {
            fOutput->LineTo(n->value.point);
        }
    }
}

void TEngine::Draw(bool closed) {
    TPointList* left = fLeft.get();
    TPointList* right = fRight.get();
    TPointList* input = fInput.get();
    // The right side runs forwards, so the input has to run backwards for the two to form one
    // outline.
    if (sidesMode == 2 && input) input->Reverse();
    TPointList* first = nullptr;
    TPointList* second = nullptr;
    switch (sidesMode) {
        case 0: first = right, second = left; break;
        case 1: first = input, second = left; break;
        case 2: first = right, second = input; break;
        case 3: first = left; break;
        default: first = right; break;
    }
    bool started = false;
    if (!second) {
        DrawList(first, first, started, !closed);
        if (started) closed ? fOutput->Close() : fOutput->EndOpen();
        return;
    }
    // A closed contour gives two separate outlines running in opposite directions, while an open
    // one gives a single outline that goes along the first list and back along the second.
    if (closed) {
        DrawList(first, first, started, false);
        if (started) fOutput->Close();
        started = false;
        DrawList(second, second, started, false);
        if (started) fOutput->Close();
        return;
    }
    DrawList(first, second, started, false);
    DrawList(second, first, started, false);
    if (started) fOutput->Close();
}

// Also runs when an exception passes through, so the next contour starts with empty lists.
void TEngine::EndContour() {
    OERemoveAll(fLeft.get());
    OERemoveAll(fRight.get());
    OERemoveAll(fInput.get());
    fInside = false;
}

void TEngine::EndOpen() {
    try {
        // A lone MoveTo draws nothing here, whereas Close can still draw a dot for it.
        if (fNoDrawing) {
        } else if (fNoSegment) {
            Dot();
        } else {
            TPointList* left = fLeft.get();
            TPointList* right = fRight.get();
            // Must come before the caps: once reversed, the left list has the contour's start at
            // its tail, where Cap(left, 0) adds to it.
            if (left) left->Reverse();
            const TDoublePoint startNormal = fFirstNormal;
            // Negated so that the quarter turn in Cap points out of the contour at this end too.
            const TDoublePoint endNormal = OEMul(-1, fLastNormal);
            Cap(right, 3, fCurrent, endNormal, true);
            Cap(right, 2, fStart, startNormal, false);
            // Trim works from the cap style and cut line that Cap recorded, so it has to follow
            // the Cap call for the same end.
            Trim(right, 3, true, endCapLimit);
            Trim(right, 2, false, startCapLimit);
            Cap(left, 0, fStart, startNormal, true);
            Cap(left, 1, fCurrent, endNormal, false);
            Trim(left, 0, true, startCapLimit);
            Trim(left, 1, false, endCapLimit);
            InputEnds();
            Draw(false);
        }
    } catch (...) {
        EndContour();
        throw;
    }
    EndContour();
}

void TEngine::Close() {
    try {
        if (fNoSegment) {
            Dot();
        } else {
            if (!DoublePointsEqual(fCurrent, fStart)) {
                // The closing line returns to the starting distance and hands the corner at the
                // start point the style saved by MoveTo.
                fActive->end = fActive->nominal;
                joinStyle = fStartJoin;
                LineTo(fStart);
            }
            const double d = DistanceAt(fStart, fActive->nominal);
            // The last corner is built between the final edge and the first one. It goes to the
            // tail of each list, so it must precede the reversal of the left one.
            JoinAt(fLeft.get(), 0, fStart, fLastNormal, fFirstNormal, fVertexJoin, d);
            JoinAt(fRight.get(), 1, fStart, OEMul(-1, fLastNormal), OEMul(-1, fFirstNormal), fVertexJoin, d);
            if (fLeft) fLeft->Reverse();
            if (TPointList* in = fInput.get(); in && in->Head()) {
                // The start vertex is a real corner of the input. As ordinary nodes, head and tail
                // make DrawList output it once instead of skipping both.
                if (in->Head()->value.kind == TPointNode::kAnchor) in->Head()->value.kind = TPointNode::kOrdinary;
                if (in->Tail()->value.kind == TPointNode::kAnchor) in->Tail()->value.kind = TPointNode::kOrdinary;
            }
            Draw(true);
        }
    } catch (...) {
        EndContour();
        throw;
    }
    EndContour();
}

}  // namespace Offset
