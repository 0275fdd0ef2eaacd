/*
 * Walks the points of a path or of one segment in either direction and cuts cubic curves into
 * chords on the way. pcstart places the cursor with one point held in advance; pcnext then hands
 * out a point a call, while pcelem hands out whole lines and curves. rcstart and rcnext share the
 * same position logic but round differently and report a curve's two ends as part of the curve.
 * cubsteps decides the number of chords for both, so patcount and patcountrc can count points
 * without a walk. pwstart and pwnext build on this to number the points and go round a path.
 */
#include "DBPathCursor.h"

#include <cmath>

#include "Diagnostics.h"
#include "NumberText.h"

namespace KvelDB {

namespace {

// The backward and path bits are fixed when the walk starts. kModeAgainst is worked out again by
// Enter for each segment, since segments of one path may differ in kReversed.
enum : uint32_t {
    kModeBackward = 0x1,
    kModePath = 0x10,
    kModeEnded = 0x20,
    kModeAgainst = 0x800,
};

const std::vector<DBPoint>* PointsOf(const PathSegment* segment) { return &segment->points->points; }

int32_t Size(const PathSegment* segment) { return static_cast<int32_t>(PointsOf(segment)->size()); }

bool Backward(const PathCursor& c) { return (c.mode & kModeBackward) != 0; }

bool Against(const PathCursor& c) { return (c.mode & kModeAgainst) != 0; }

// Reading a segment in the walk's direction is against its stored order
// when the direction and its reversal differ. The index goes to the first
// point in reading order, or with `atLogicalLast` to the point that is last
// in the segment's own order (the joint point of a backward segment walk).
void Enter(PathCursor& c, const PathSegment* segment, bool atLogicalLast) {
    c.segment = segment;
    const bool reversed = (segment->flags & kReversed) != 0;
    // For four stored points, a forward walk reads 0 to 3, or 3 to 0 when the segment is reversed.
    // A backward walk of a reversed segment reads 0 to 3 again. The segment must have points,
    // because Hold reads the chosen index next.
    const bool against = Backward(c) != reversed;
    if (against)
        c.mode |= kModeAgainst;
    else
        c.mode &= ~kModeAgainst;
    if (atLogicalLast)
        c.index = reversed ? 0 : Size(segment) - 1;
    else
        c.index = against ? Size(segment) - 1 : 0;
}

void Hold(PathCursor& c) {
    const DBPoint& p = (*PointsOf(c.segment))[static_cast<size_t>(c.index)];
    c.heldRow = p.Row();
    c.heldColumn = p.column;
}

bool HeldIsControl(const PathCursor& c) {
    return (*PointsOf(c.segment))[static_cast<size_t>(c.index)].IsControl();
}

const PathSegment* NextInList(const Object* segment, bool backward) {
    return static_cast<const PathSegment*>(backward ? segment->prev : segment->next);
}

// The position after the point just handed out; ends the walk when there
// is none.
void Advance(PathCursor& c) {
    // Phase 0 holds the joint point ahead of a backward segment walk, phase 1 runs through the
    // segments themselves, and phase 2 holds the joint point after a segment walk. Leaving phase 0
    // enters the segment, leaving phase 2 ends the walk.
    if (c.phase != 1) {
        if (c.phase == 0) {
            c.phase = 1;
            Enter(c, c.firstSegment, false);
            Hold(c);
        } else {
            c.mode |= kModeEnded;
        }
        return;
    }
    c.index += Against(c) ? -1 : 1;
    if (c.index >= 0 && c.index < Size(c.segment)) {
        Hold(c);
        return;
    }
    if (c.mode & kModePath) {
        // Segments without points are passed over, since Hold needs a point to read.
        const PathSegment* following = NextInList(c.segment, Backward(c));
        while (following != nullptr && Size(following) == 0) following = NextInList(following, Backward(c));
        if (following == nullptr) {
            c.mode |= kModeEnded;
            return;
        }
        Enter(c, following, false);
        Hold(c);
        return;
    }
    // A segment walk ends with the joint point of its neighbour.
    const PathSegment* neighbour = NextInList(c.firstSegment, Backward(c));
    // Unlike the path walk, this looks at the direct neighbour only: if it is missing or empty,
    // the walk ends without a joint point.
    if (neighbour == nullptr || Size(neighbour) == 0) {
        c.mode |= kModeEnded;
        return;
    }
    c.phase = 2;
    if (Backward(c))
        Enter(c, neighbour, true);
    else
        Enter(c, neighbour, false);
    Hold(c);
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t RoundAway(double value) { return static_cast<int32_t>(std::round(value)); }

int32_t Cut(PathCursor& c, int32_t* row, int32_t* column) {
    int32_t r = RoundAway(c.differences.v[0]);
    // A rounded row must not come out above the segment's box. c.segment therefore has to be the
    // curve's own segment until its last cut point is handed out.
    if (r < c.segment->top) r = c.segment->top;
    *row = r;
    *column = RoundAway(c.differences.v[1]);
    return 0;
}

// The stored index of the current curve's start, from the held control point.
int32_t CurveStart(const PathCursor& c) { return Against(c) ? c.index - 2 : c.index - 1; }

}  // namespace

// Gives the number of chords, from the larger of the curve's two second differences L. With L =
// 10000 and x = 0.75 it is sqrt(100 / 0.75), about 11.5, which rounds to 12. A result of 0 means
// that no count could be made.
int32_t cubsteps(const DBPoint p[4], double x) {
    // Not positive, or not a number: no count.
    if (!(x > 0)) return 0;
    // Widened before the doubling, which could overflow in 32 bits. The row terms are halved by
    // the shift; the column terms are used whole.
    const int64_t dr1 = (static_cast<int64_t>(p[0].word) - 2 * static_cast<int64_t>(p[1].word) + p[2].word) >> 1;
    const int64_t dr2 = (static_cast<int64_t>(p[1].word) - 2 * static_cast<int64_t>(p[2].word) + p[3].word) >> 1;
    const int64_t dc1 = static_cast<int64_t>(p[0].column) - 2 * static_cast<int64_t>(p[1].column) + p[2].column;
    const int64_t dc2 = static_cast<int64_t>(p[1].column) - 2 * static_cast<int64_t>(p[2].column) + p[3].column;
    // Each term below 2^66: summed without overflow in 128 bits.
    const __int128 l1 = static_cast<__int128>(dr1) * dr1 + static_cast<__int128>(dc1) * dc1;
    const __int128 l2 = static_cast<__int128>(dr2) * dr2 + static_cast<__int128>(dc2) * dc2;
    const __int128 l = l1 > l2 ? l1 : l2;
    // A straight or nearly straight curve needs one chord. Returning here also keeps a zero out of
    // the inverse root.
    if (l <= 1) return 1;
    const float f = static_cast<float>(x) * FastInvSqrt(static_cast<float>(l));
    // At f = 4 the count below would be 0.5 and just round to 1. A larger f would round to 0,
    // which callers read as no count.
    if (f >= 4.0f) return 1;
    // 1 / sqrt(f): round(sqrt(sqrt(L) / x)).
    const double count = FastInvSqrt(f);
    if (!(count == count)) return 0;
    // Compared as a double before the cast, so a huge count is capped instead of overflowing the
    // integer.
    if (count + 0.5 >= kMaxCurveSteps) return kMaxCurveSteps;
    return static_cast<int32_t>(count + 0.5);
}

// A negative `start` begins at the walk's own first point. Null, or an object that is neither path
// nor segment, gives a cursor that has ended already.
void pcstart(PathCursor& c, const Object* object, bool backward, int32_t start, double tolerance) {
    c = PathCursor();
    c.tolerance = tolerance;
    if (backward) c.mode |= kModeBackward;
    const PathSegment* segment = nullptr;
    if (object != nullptr && (object->flags & kPath)) {
        c.mode |= kModePath;
        const auto* path = static_cast<const Path*>(object);
        segment = static_cast<const PathSegment*>(backward ? path->tail : path->head);
    } else if (object != nullptr && (object->flags & kSegment)) {
        segment = static_cast<const PathSegment*>(object);
    }
    if (segment == nullptr || Size(segment) == 0) {
        c.mode |= kModeEnded;
        return;
    }
    c.firstSegment = segment;
    const auto* following = static_cast<const PathSegment*>(segment->next);
    if (!(c.mode & kModePath) && backward && following != nullptr && Size(following) > 0) {
        // A backward segment walk starts at the following segment's first
        // point (in its own order).
        c.phase = 0;
        Enter(c, following, false);
        c.index = (following->flags & kReversed) ? Size(following) - 1 : 0;
    } else {
        Enter(c, segment, false);
    }
    Hold(c);
    if (start < 0) return;
    // The n-th point counted forward: a forward walk stepped n times, then
    // the walk runs in the requested direction from there.
    PathCursor forward;
    // Started with -1, so the call does not recurse further.
    pcstart(forward, object, false, -1, tolerance);
    int32_t row = 0, column = 0;
    int32_t stepped = 0;
    for (; stepped < start && pcnext(forward, &row, &column) != kPointEnded; ++stepped) {
    }
    // Two ways to run out: fewer than `start` points, or exactly that many, so that the point
    // numbered `start` does not exist.
    if (stepped < start || (forward.mode & kModeEnded)) {
        c.mode |= kModeEnded;
        return;
    }
    if (!backward) {
        c = forward;
        return;
    }
    // Backward from the n-th point: the points after it, counted from the
    // far end.
    PathCursor rest = forward;
    // Steps over the n-th point itself, so `after` counts only what lies beyond it. With 10 points
    // and start 3, after is 6; the backward cursor drops points 9 to 4 and hands out 3 next.
    pcnext(rest, &row, &column);
    int64_t after = 0;
    while (pcnext(rest, &row, &column) != kPointEnded) ++after;
    for (int64_t k = 0; k < after; ++k) pcnext(c, &row, &column);
}

int32_t pcnext(PathCursor& c, int32_t* row, int32_t* column) {
    // Comes before the ended and held tests, because during a cut the held point is already the
    // curve's end and must wait for the inner points.
    if (c.remaining > 0) {
        fdstep(&c.differences);
        Cut(c, row, column);
        --c.remaining;
        if (c.remaining == 0) c.cutting = false;
        return c.remaining == 0 ? kPointCutLast : kPointCutFurther;
    }
    if (c.mode & kModeEnded) return kPointEnded;
    c.cutting = false;
    if (c.phase == 1 && HeldIsControl(c)) {
        // The held point is the first control point in reading order. For a curve stored at 4 to
        // 7, a forward walk meets 5 and takes 5 - 1, a walk against the order meets 6 and takes 6
        // - 2; both give 4.
        const int32_t s = CurveStart(c);
        const std::vector<DBPoint>& points = *PointsOf(c.segment);
        // If the four points do not all lie in the segment, nothing is cut and the held point is
        // handed out as it stands.
        if (s >= 0 && s + 3 < Size(c.segment)) {
            DBPoint stored[4] = {points[s], points[s + 1], points[s + 2], points[s + 3]};
            for (int k = 0; k < 4; ++k) {
                c.curve[2 * k] = stored[k].Row();
                c.curve[2 * k + 1] = stored[k].column;
            }
            // Moves past both control points to the curve's end in reading order, which is then
            // held and handed out as a stored point after the cuts.
            c.index = Against(c) ? s : s + 3;
            const int32_t n = cubsteps(stored, 0.75 * c.tolerance);
            c.steps = n;
            if (n >= 2) {
                CubicCurve curve{};
                cubload(stored, &curve);
                fdsetup(curve, n, &c.differences);
                // The curve's start went out on an earlier call, so the differences are brought to
                // the first inner point here. Later points in both directions come from fdstep.
                if (Against(c))
                    fdjumpback(fdjumpbackby(n - 3), &c.differences);
                else
                    fdstep(&c.differences);
                // n chords have n - 1 inner points, one of which goes out now. For n = 5 the codes
                // are first, further, further, last, and then the end as a stored point.
                c.remaining = n - 2;
                c.cutting = c.remaining > 0;
                Hold(c);
                Cut(c, row, column);
                return kPointCutFirst;
            }
            // Too flat to cut (or no usable tolerance): a straight line.
            Hold(c);
        }
    }
    *row = c.heldRow;
    *column = c.heldColumn;
    Advance(c);
    return kPointStored;
}

// Returns 0 for an element and -1 at the end. A line sets only the flag and the third point; a
// curve also sets its two control points. It does not look at `remaining`, so it must not be
// called while pcnext is inside a curve.
int32_t pcelem(PathCursor& c, int32_t* flag, int32_t* row1, int32_t* column1, int32_t* row2, int32_t* column2,
               int32_t* row3, int32_t* column3) {
    if (c.mode & kModeEnded) return -1;
    if (c.phase == 1 && HeldIsControl(c)) {
        const int32_t s = CurveStart(c);
        const std::vector<DBPoint>& points = *PointsOf(c.segment);
        if (s >= 0 && s + 3 < Size(c.segment)) {
            const bool against = Against(c);
            // Read against the stored order, the control points swap places, so that the first one
            // belongs to the end the walk comes from.
            const DBPoint& first = points[against ? s + 2 : s + 1];
            const DBPoint& second = points[against ? s + 1 : s + 2];
            c.index = against ? s : s + 3;
            Hold(c);
            *flag = 1;
            *row1 = first.Row();
            *column1 = first.column;
            *row2 = second.Row();
            *column2 = second.column;
            *row3 = c.heldRow;
            *column3 = c.heldColumn;
            Advance(c);
            return 0;
        }
    }
    *flag = 0;
    *row3 = c.heldRow;
    *column3 = c.heldColumn;
    Advance(c);
    return 0;
}

// Gives the direction at the curve's start while it is being cut, and at its end afterwards, taken
// from the last curve loaded. A control point that coincides with its end point has no direction,
// so the other one is used: for (0,0), (0,0), (10,4), (20,4) read forwards, the start gives (10,4)
// and the end (10,0).
void pctangent(const PathCursor& c, int32_t* row, int32_t* column) {
    const int32_t* p = c.curve;
    auto same = [p](int i, int j) { return p[2 * i] == p[2 * j] && p[2 * i + 1] == p[2 * j + 1]; };
    const int a = same(1, 0) ? 2 : 1;
    const int b = same(3, 2) ? 1 : 2;
    int from, to;
    if (!Against(c)) {
        from = c.cutting ? 0 : b;
        to = c.cutting ? a : 3;
    } else {
        from = c.cutting ? 3 : a;
        to = c.cutting ? b : 0;
    }
    *row = p[2 * to] - p[2 * from];
    *column = p[2 * to + 1] - p[2 * from + 1];
}

// Counts what pcnext hands out for a path: the stored end points plus n - 1 inner points a curve.
// A start point and a curve of 5 chords give 1 + 4 + 1 = 6. The tolerance must match that of the
// walk.
int64_t patcount(const Path* path, double tolerance) {
    int64_t count = 0;
    for (const Object* o = path->head; o != nullptr; o = o->next) {
        const std::vector<DBPoint>& points = *PointsOf(static_cast<const PathSegment*>(o));
        for (size_t i = 0; i < points.size(); ++i) {
            if (!points[i].IsControl()) {
                ++count;
                continue;
            }
            if (i == 0 || i + 2 >= points.size()) continue;
            const DBPoint stored[4] = {points[i - 1], points[i], points[i + 1], points[i + 2]};
            const int32_t n = cubsteps(stored, 0.75 * tolerance);
            if (n >= 2) count += n - 1;
            ++i;  // the second control point
        }
    }
    return count;
}

}  // namespace KvelDB

// The variant cursor

namespace KvelDB {

namespace {

bool gPlainVertices = false;

// Halves go up rather than away from zero: -2.5 gives -2, where RoundAway gives -3. The two
// cursors can therefore differ by one at negative positions.
int32_t RoundUp(double value) { return static_cast<int32_t>(std::floor(value + 0.5)); }

// Applies the same top limit as Cut. The plain vertex switch changes the code reported here, not
// the position.
int32_t Handed(const RecCursor& c, int32_t* row, int32_t* column, int32_t code) {
    int32_t r = RoundUp(c.differences.v[0]);
    if (r < c.segment->top) r = c.segment->top;
    *row = r;
    *column = RoundUp(c.differences.v[1]);
    return gPlainVertices ? kPointStored : code;
}

// The stored index after `index` in reading order, -1 outside the segment.
int32_t AfterIndex(const RecCursor& c, int32_t index) {
    const int32_t next = index + (Against(c) ? -1 : 1);
    return next >= 0 && next < Size(c.segment) ? next : -1;
}

bool CurveStartsAt(const RecCursor& c, int32_t index) {
    const int32_t next = AfterIndex(c, index);
    return next >= 0 && (*PointsOf(c.segment))[static_cast<size_t>(next)].IsControl();
}

// After a curve's end was handed out: the end stays held when another curve
// starts there, is passed over at the segment's end, else the walk moves on.
void AfterCurve(RecCursor& c) {
    c.cutting = false;
    // The shared point stays held, so rcnext hands it out twice: as the last point of this curve
    // and as the first of the next.
    if (CurveStartsAt(c, c.index)) return;
    if (AfterIndex(c, c.index) < 0) {
        // The step into the next segment waits for the next rcnext call. Until then the segment
        // and index still describe the curve just finished.
        c.repeatsEnd = true;
        return;
    }
    Advance(c);
}

}  // namespace

void setvtxmode(bool on) { gPlainVertices = on; }

bool vtxmode() { return gPlainVertices; }

void rcstart(RecCursor& c, const Object* object, bool backward, int32_t start, double tolerance) {
    pcstart(c, object, backward, -1, tolerance);
    if (start < 0) return;
    // The n-th point is counted with rcnext rather than through pcstart, since a point shared by
    // two curves counts twice in this walk.
    RecCursor forward;
    pcstart(forward, object, false, -1, tolerance);
    int32_t row = 0, column = 0, stepped = 0;
    for (; stepped < start && rcnext(forward, &row, &column) != kPointEnded; ++stepped) {
    }
    // The ended bit may not be set yet when a curve's end is waiting to be passed over, so a copy
    // tries one more step to see whether the n-th point exists.
    RecCursor probe = forward;
    if (stepped < start || rcnext(probe, &row, &column) == kPointEnded) {
        c.mode |= kModeEnded;
        // rcnext tests `cutting` before the ended bit, so a cut left standing would still hand out
        // points.
        c.remaining = 0;
        c.cutting = false;
        c.repeatsEnd = false;
        return;
    }
    if (!backward) {
        c = forward;
        return;
    }
    int64_t after = 0;
    RecCursor rest = forward;
    rcnext(rest, &row, &column);
    while (rcnext(rest, &row, &column) != kPointEnded) ++after;
    for (int64_t k = 0; k < after; ++k) rcnext(c, &row, &column);
}

int32_t rcnext(RecCursor& c, int32_t* row, int32_t* column) {
    if (c.cutting) {
        fdstep(&c.differences);
        --c.remaining;
        if (c.remaining > 0) return Handed(c, row, column, kPointCutFurther);
        const int32_t code = Handed(c, row, column, kPointCutLast);
        AfterCurve(c);
        return code;
    }
    if (c.repeatsEnd) {
        c.repeatsEnd = false;
        Advance(c);
    }
    if (c.mode & kModeEnded) return kPointEnded;
    // In phases 0 and 2 the held point belongs to a neighbour, whose curve must not be entered
    // from a segment walk.
    if (c.phase == 1 && CurveStartsAt(c, c.index)) {
        // Here the held point is the curve's start in reading order, not a control point as in
        // pcnext. Against the stored order it is the fourth stored point, hence minus 3.
        const int32_t s = Against(c) ? c.index - 3 : c.index;
        if (s >= 0 && s + 3 < Size(c.segment)) {
            const std::vector<DBPoint>& points = *PointsOf(c.segment);
            DBPoint stored[4] = {points[s], points[s + 1], points[s + 2], points[s + 3]};
            for (int k = 0; k < 4; ++k) {
                c.curve[2 * k] = stored[k].Row();
                c.curve[2 * k + 1] = stored[k].column;
            }
            c.index = Against(c) ? s : s + 3;
            Hold(c);
            const int32_t n = cubsteps(stored, 0.75 * c.tolerance);
            c.steps = n;
            // The count is 0 when cubsteps cannot make one, for instance with a tolerance of 0.
            // Leaving here keeps that 0 from reaching fdsetup.
            if (n < 1) {
                KvelSys::ReportDiagnostic("WAAAAAAY OFF....");
                *row = c.heldRow;
                *column = c.heldColumn;
                Advance(c);
                return kPointStored;
            }
            CubicCurve curve{};
            cubload(stored, &curve);
            fdsetup(curve, n, &c.differences);
            // One more than the n - 3 of pcnext, because this walk begins at the curve's end point
            // itself and not at the first inner point.
            if (Against(c)) fdjumpback(fdjumpbackby(n - 2), &c.differences);
            // The start goes out now and n points follow, the last being the curve's end. For n =
            // 4 the codes are first, further three times, and last.
            c.remaining = n;
            c.cutting = true;
            return Handed(c, row, column, kPointCutFirst);
        }
    }
    *row = c.heldRow;
    *column = c.heldColumn;
    Advance(c);
    return kPointStored;
}

// The curve is kept in stored order, so it is turned round here when the walk reads against that
// order. The result runs in reading order.
void rccurve(const RecCursor& c, int32_t out[8]) {
    for (int k = 0; k < 4; ++k) {
        const int from = Against(c) ? 3 - k : k;
        out[2 * k] = c.curve[2 * from];
        out[2 * k + 1] = c.curve[2 * from + 1];
    }
}

// Matches rcnext, which repeats the point between two adjoining curves. Two such curves of 2
// chords each give 5 points in patcount and 6 here.
int64_t patcountrc(const Path* path, double tolerance) {
    int64_t count = patcount(path, tolerance);
    for (const Object* o = path->head; o != nullptr; o = o->next) {
        const std::vector<DBPoint>& points = *PointsOf(static_cast<const PathSegment*>(o));
        // A curve's end followed at once by another curve's first control.
        for (size_t i = 2; i + 1 < points.size(); ++i)
            if (points[i - 1].IsControl() && !points[i].IsControl() && points[i + 1].IsControl()) ++count;
    }
    return count;
}

// The cyclic walker

namespace {

// Places the cursor afresh, which costs a walk along the path. The tolerance is the 1.0 that
// pwstart counts with, so numbers and points agree.
void WalkerAt(PathWalker& w, int32_t number) {
    w.number = number;
    pcstart(w.cursor, w.path, w.backward, number, 1.0);
}

}  // namespace

void pwstart(PathWalker& w, const Path* path, bool backward, int32_t start, bool skipRepeats, bool stopAtEnd) {
    w = PathWalker();
    w.path = path;
    w.backward = backward;
    w.skipRepeats = skipRepeats;
    w.stopAtEnd = stopAtEnd;
    // A closed path is numbered one short of its point count, so its last point is left out of the
    // round.
    const int64_t total = patcount(path, 1.0) - ((path->flags & kOpen) ? 0 : 1);
    w.count = static_cast<int32_t>(total < 0 ? 0 : total > INT32_MAX ? INT32_MAX : total);
    // Once only: a start of C or more loses C, a negative one gains C.
    if (start >= w.count) start -= w.count;
    // With a count of 8, start 9 becomes 1 and -1 becomes 7. A start of 20 becomes 12, still out
    // of range, and pwnext then begins at the end its direction starts from, or stops at once with
    // stopAtEnd.
    if (start < 0) start += w.count;
    WalkerAt(w, start);
}

// Returns the number of the point handed out. A number outside 0 to count - 1 means that there was
// none, and the code is then left unset. The limit on tries ends the loop when skipRepeats finds
// nothing but copies of the last point.
int32_t pwnext(PathWalker& w, int32_t* row, int32_t* column, int32_t* code) {
    for (int32_t tries = 0; tries <= w.count; ++tries) {
        if (w.number < 0 || w.number >= w.count) {
            if (w.stopAtEnd || w.count == 0) return w.number;
            WalkerAt(w, w.backward ? w.count - 1 : 0);
        }
        const int32_t number = w.number;
        const int32_t got = pcnext(w.cursor, row, column);
        // Moves on before the tests below, so a skipped point still uses up its number and the
        // numbers stay in step with the cursor.
        w.number += w.backward ? -1 : 1;
        if (got == kPointEnded) continue;
        // Compares with the last point handed out, also across the wrap from one end to the other.
        // handedOut keeps the first point from being compared with unset values.
        if (w.skipRepeats && w.handedOut && *row == w.lastRow && *column == w.lastColumn) continue;
        *code = got;
        w.handedOut = true;
        w.lastRow = *row;
        w.lastColumn = *column;
        return number;
    }
    return w.number;
}

}  // namespace KvelDB
