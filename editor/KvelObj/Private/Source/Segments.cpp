/*
 * Walks database outlines as segments or as flattened points and answers geometric queries on
 * them. Both iterators wrap a path cursor, hold the current element in database form and convert
 * it to editor coordinates when dereferenced. Queries on one segment turn on a parameter:
 * ProjectParameter finds it, PointAt and Split consume it, and the outline projection repeats the
 * pair over the segments. The polyline tests take their begin iterator by value, so they can walk
 * a range twice without moving the caller's. Curve searches and DistanceTo work in the doubles of
 * CoordinateToDouble, the rest in editor coordinates.
 */
#include "Segments.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "CubicCurve.h"
#include "NumberText.h"

namespace KvelObj {

namespace {

// The eight values are x and y in turn for start, controls and end. A point compared with the
// curve must go through CoordinateToDouble as well, or the units differ.
KvelDB::CubicCurve CurveOf(const Segment& s) {
    return KvelDB::CubicCurve{{CoordinateToDouble(s.p0.x), CoordinateToDouble(s.p0.y), CoordinateToDouble(s.c1.x),
                               CoordinateToDouble(s.c1.y), CoordinateToDouble(s.c2.x), CoordinateToDouble(s.c2.y),
                               CoordinateToDouble(s.p3.x), CoordinateToDouble(s.p3.y)}};
}

double SquaredLength(double x, double y) { return x * x + y * y; }

// The square root as the sampling count derives it.
float FastRoot(float x) { return x > 0 ? x * ::FastInvSqrt(x) : 0.0f; }

// Rounds to the nearest multiple of 2^-30, halves upwards. Sums of such multiples are exact in a
// double while they stay below 2^23 in magnitude, so adding the differences to one another brings
// in no rounding error.
double OnGrid(double v) { return std::floor(v * 1073741824.0 + 0.5) / 1073741824.0; }

Point RoundedPoint(double x, double y) { return PointFromDoubles(x, y); }

// Finds the nearest parameter in two stages: n + 1 evenly spaced samples pick a starting value,
// then Newton steps refine it. The samples matter because Newton's method only closes in on a
// solution near its start, and a cubic can have several points of locally smallest distance.
double CurveParameter(const Segment& s, const Point& p) {
    const KvelDB::CubicCurve curve = CurveOf(s);
    const KvelDB::CubicPoint q{CoordinateToDouble(p.x), CoordinateToDouble(p.y)};
    const double* v = curve.v;
    // The larger squared second difference of the control points measures how far the curve is
    // from an evenly drawn straight line, for which it is 0.
    const double h = std::max(SquaredLength(v[0] - 2 * v[2] + v[4], v[1] - 2 * v[3] + v[5]),
                              SquaredLength(v[2] - 2 * v[4] + v[6], v[3] - 2 * v[5] + v[7]));
    int64_t n = 1;
    // The sample count is about the root of 0.75 times the second difference, rounded: a
    // difference of 48 gives h = 2304, then 0.75 * 48 = 36 and n = 6. Nearly straight curves keep
    // n = 1, which tests just the two ends.
    if (!(h < 0.11111112)) {
        const float root = FastRoot(0.75f * FastRoot(static_cast<float>(h)));
        n = std::max<int64_t>(1, static_cast<int64_t>(std::floor(static_cast<double>(root) + 0.5)));
    }
    KvelDB::CubicPoint at[4];
    // With n below 3 the places from n on hold the end point. The differences built from them are
    // then not those of the cubic, but the loop stops at i = n, before a wrong one reaches x or y.
    for (int k = 0; k < 4; ++k)
        at[k] = k >= n ? KvelDB::CubicPoint{v[6], v[7]} : KvelDB::cubat(curve, static_cast<double>(k) / n);
    double x = at[0].first, y = at[0].second;
    double dx1 = OnGrid(at[1].first - at[0].first), dy1 = OnGrid(at[1].second - at[0].second);
    double dx2 = OnGrid(at[2].first - 2 * at[1].first + at[0].first);
    double dy2 = OnGrid(at[2].second - 2 * at[1].second + at[0].second);
    // First, second and third forward differences: a cubic has a constant third difference, so the
    // loop gets the next sample with three additions an axis and no further evaluation.
    const double dx3 = OnGrid(at[3].first - 3 * at[2].first + 3 * at[1].first - at[0].first);
    const double dy3 = OnGrid(at[3].second - 3 * at[2].second + 3 * at[1].second - at[0].second);
    double best = std::numeric_limits<double>::infinity();
    int64_t winner = 0;
    for (int64_t i = 0; i <= n; ++i) {
        const double d = SquaredLength(x - q.first, y - q.second);
        // The strict comparison keeps the earliest of equally near samples.
        if (d < best) {
            best = d;
            winner = i;
        }
        x += dx1;
        y += dy1;
        dx1 += dx2;
        dy1 += dy2;
        dx2 += dx3;
        dy2 += dy3;
    }
    double t = static_cast<double>(winner) / static_cast<double>(n);
    for (int round = 0; round < 20; ++round) {
        // The last argument is true for the first four rounds only. A result of exactly 10.0,
        // which is no parameter of the curve, ends the search with the t reached so far.
        const double next = KvelDB::cubnewton(curve, q, t, round < 4);
        if (next == 10.0) break;
        // The step is judged before t is overwritten, and the last small step is still taken.
        const bool settled = std::fabs(next - t) < 0.0001;
        t = next;
        if (settled) break;
    }
    // A Newton step may leave the curve's range, so the ends take over there.
    return std::min(1.0, std::max(0.0, t));
}

// Callback for cubwalk. The data is the array set up in DistanceTo: the smallest distance so far,
// then x and y of the point; both places must agree on that layout.
void NearestWalkPoint(void* data, double x, double y) {
    auto* state = static_cast<double*>(data);
    const double d = std::sqrt(SquaredLength(x - state[1], y - state[2]));
    if (d < state[0]) state[0] = d;
}

}  // namespace

// For a straight segment this is the foot of the perpendicular, clamped to the ends: from (0, 0)
// to (10, 0), the point (4, 7) gives 40 / 100 = 0.4 and (15, 3) gives 1.5, clamped to 1.
double Segment::ProjectParameter(const Point& p) const {
    if (IsCurve()) return CurveParameter(*this, p);
    // Equal ends would make the division below 0 / 0.
    if (p0 == p3) return 0;
    // Widened to 64 bits first, since the difference of two distant 32-bit coordinates can
    // overflow.
    const double ux = static_cast<double>(static_cast<int64_t>(p3.x) - p0.x);
    const double uy = static_cast<double>(static_cast<int64_t>(p3.y) - p0.y);
    const double vx = static_cast<double>(static_cast<int64_t>(p.x) - p0.x);
    const double vy = static_cast<double>(static_cast<int64_t>(p.y) - p0.y);
    const double t = (vx * ux + vy * uy) / SquaredLength(ux, uy);
    return std::min(1.0, std::max(0.0, t));
}

Point Segment::PointAt(double t) const {
    // The cubic in nested powers of t: for the values 0, 0, 8, 8 and t = 0.5 it gives 0.5 * (0 +
    // 0.5 * (24 - 8)) = 4.
    const auto at = [t](double a, double b, double c, double d) {
        return a + t * (3 * (b - a) + t * (3 * (c - 2 * b + a) + t * (d - 3 * c + 3 * b - a)));
    };
    // A line needs its own formula to match ProjectParameter: as a cubic with controls on its
    // ends, 0 to 8 at t = 0.25 would give 1.25 instead of 2.
    if (IsLine())
        return RoundedPoint(p0.x + (static_cast<double>(p3.x) - p0.x) * t,
                            p0.y + (static_cast<double>(p3.y) - p0.y) * t);
    return RoundedPoint(at(p0.x, c1.x, c2.x, p3.x), at(p0.y, c1.y, c2.y, p3.y));
}

SegmentPair Segment::Split(double t) const {
    if (IsLine()) {
        const Point m = PointAt(t);
        // Controls on the ends keep both halves straight for IsLine.
        return {Segment(p0, p0, m, m), Segment(m, m, p3, p3)};
    }
    struct D {
        double x, y;
    };
    const auto lerp = [t](D a, D b) { return D{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; };
    const auto point = [](D d) { return RoundedPoint(d.x, d.y); };
    const D a{static_cast<double>(p0.x), static_cast<double>(p0.y)};
    const D b{static_cast<double>(c1.x), static_cast<double>(c1.y)};
    const D c{static_cast<double>(c2.x), static_cast<double>(c2.y)};
    const D d{static_cast<double>(p3.x), static_cast<double>(p3.y)};
    // De Casteljau's construction: the values 0, 0, 8, 8 at t = 0.5 give 0, 4, 8, then 2 and 6,
    // then 4, so the halves are 0, 0, 2, 4 and 4, 6, 8, 8. Rounding waits until the end so that
    // errors don't build up, and both halves share the same rounded m.
    const D p01 = lerp(a, b), p12 = lerp(b, c), p23 = lerp(c, d);
    const D p012 = lerp(p01, p12), p123 = lerp(p12, p23);
    const Point m = point(lerp(p012, p123));
    return {Segment(p0, point(p01), point(p012), m), Segment(m, point(p123), point(p23), p3)};
}

SegmentPair Segment::SplitAtProjection(const Point& p) const { return Split(ProjectParameter(p)); }

// Straight segments are walked as cubics too. The result is in the units of CoordinateToDouble,
// not in editor units.
double Segment::DistanceTo(const Point& p, double tolerance) const {
    double state[3] = {std::numeric_limits<double>::max(), CoordinateToDouble(p.x), CoordinateToDouble(p.y)};
    KvelDB::cubwalk(CurveOf(*this), tolerance, &NearestWalkPoint, state);
    return state[0];
}

SegmentIterator::SegmentIterator(const KvelDB::Path* outline, int32_t direction, int32_t index) {
    // fAtEnd starts out true, so leaving early makes an end iterator, also for a null outline.
    if (index == kEndIndex || outline == nullptr) return;
    KvelDB::pcstart(fCursor, outline, direction == 1, index, 1.0);
    // The first fetch brings the starting point into fEnd, the second the first real element. An
    // outline without points fails here and stays at its end.
    if (!Fetch()) return;
    fAtEnd = false;
    fStart[0] = fEnd[0];
    fStart[1] = fEnd[1];
    if (!Fetch()) {
        // One point: a degenerate segment.
        fControl1[0] = fControl2[0] = fEnd[0] = fStart[0];
        fControl1[1] = fControl2[1] = fEnd[1] = fStart[1];
        fCurve = false;
    }
}

bool SegmentIterator::Fetch() {
    int32_t flag = 0;
    if (KvelDB::pcelem(fCursor, &flag, &fControl1[0], &fControl1[1], &fControl2[0], &fControl2[1], &fEnd[0],
                       &fEnd[1]) < 0)
        return false;
    fCurve = flag == 1;
    return true;
}

SegmentIterator& SegmentIterator::operator++() {
    if (fAtEnd) return *this;
    // The cursor hands over the end of an element but not its start, so the old end must be saved
    // before Fetch overwrites it.
    fStart[0] = fEnd[0];
    fStart[1] = fEnd[1];
    if (!Fetch()) fAtEnd = true;
    return *this;
}

// The reference is to a member that the next dereference overwrites and that dies with the
// iterator; copy the segment to keep it.
const Segment& SegmentIterator::operator*() const {
    const auto at = [](const int32_t (&rc)[2]) { return FromDatabase({rc[0], rc[1]}); };
    const Point start = at(fStart), end = at(fEnd);
    fSegment = fCurve ? Segment(start, at(fControl1), at(fControl2), end) : Segment(start, end);
    return fSegment;
}

namespace {

// Compares cursor positions, not coordinates, so two visits of an outline to the same point stay
// distinct.
bool SamePlace(const KvelDB::PathCursor& a, const KvelDB::PathCursor& b) {
    return a.firstSegment == b.firstSegment && a.segment == b.segment && a.index == b.index &&
           a.remaining == b.remaining && a.phase == b.phase && a.mode == b.mode;
}

}  // namespace

bool SegmentIterator::operator==(const SegmentIterator& o) const {
    // Ended iterators are equal whatever their outline. This comes first because the cursor of an
    // end iterator was never started.
    if (fAtEnd || o.fAtEnd) return fAtEnd == o.fAtEnd;
    return SamePlace(fCursor, o.fCursor);
}

PointIterator::PointIterator(const KvelDB::Path* outline, double tolerance, bool atEnd) {
    if (atEnd || outline == nullptr) return;
    KvelDB::pcstart(fCursor, outline, false, -1, tolerance);
    // The first point is read at once, so dereferencing needs no cursor call.
    fAtEnd = KvelDB::pcnext(fCursor, &fRow, &fColumn) == KvelDB::kPointEnded;
}

PointIterator& PointIterator::operator++() {
    if (!fAtEnd) fAtEnd = KvelDB::pcnext(fCursor, &fRow, &fColumn) == KvelDB::kPointEnded;
    return *this;
}

PointIterator PointIterator::operator++(int) {
    PointIterator before = *this;
    ++*this;
    return before;
}

bool PointIterator::operator==(const PointIterator& o) const {
    if (fAtEnd || o.fAtEnd) return fAtEnd == o.fAtEnd;
    return SamePlace(fCursor, o.fCursor);
}

int32_t SegmentCount(const KvelDB::Path* outline) {
    int32_t count = 0;
    for (SegmentIterator it = SegmentIterator::begin(outline); !it.AtEnd(); ++it) ++count;
    return count;
}

int32_t SegmentIndex(const KvelDB::Path* outline, const SegmentIterator& target) {
    int32_t index = 0;
    SegmentIterator it = SegmentIterator::begin(outline);
    for (; it != target && !it.AtEnd(); ++it) ++index;
    // A target that is not met, such as an end iterator, runs the index up to the count and gives
    // 0, the same answer as for the first segment.
    return index < SegmentCount(outline) ? index : 0;
}

Point ProjectOntoSegment(const Point& p, const Segment& segment) {
    return segment.PointAt(segment.ProjectParameter(p));
}

Point ProjectOntoOutline(const Point& p, const KvelDB::Path* outline) {
    const SegmentIterator begin = SegmentIterator::begin(outline);
    // NearestProjection dereferences its first element unchecked, so an empty outline has to stop
    // here.
    if (begin.AtEnd()) throw std::invalid_argument("Cannot project a point onto an empty outline");
    return NearestProjection(p, begin, SegmentIterator::end(outline),
                             [&p](const Segment& segment) { return ProjectOntoSegment(p, segment); });
}

double Angle(const Point& centre, const Point& a, const Point& b) {
    if (a == centre || b == centre)
        throw std::invalid_argument("Can not calculate the angle if the center points any of the other two points");
    const auto direction = [&centre](const Point& q) {
        return std::atan2(static_cast<double>(static_cast<int64_t>(q.y) - centre.y),
                          static_cast<double>(static_cast<int64_t>(q.x) - centre.x));
    };
    // Both directions lie in [-pi, pi], so the difference can reach 2 pi either way: from 170 to
    // -170 degrees it is -340, not 20.
    return direction(b) - direction(a);
}

namespace {

// Whether the edge from a to b crosses the ray from p towards increasing x.
bool Crosses(const Point& a, const Point& b, const Point& p) {
    // The lower end belongs to the edge and the upper does not, so a vertex where the ring passes
    // the ray counts once. Horizontal edges fail the test, which also rules out a zero divisor
    // below.
    if (!((a.y <= p.y && p.y < b.y) || (b.y <= p.y && p.y < a.y))) return false;
    const long double x = static_cast<long double>(a.x) + (static_cast<long double>(b.x) - a.x) *
                                                              (static_cast<long double>(p.y) - a.y) /
                                                              (static_cast<long double>(b.y) - a.y);
    // Strict, so a point exactly on the edge does not cross it: a box holds its left side but not
    // its right.
    return p.x < x;
}

}  // namespace

bool IsRingClosed(PointIterator begin, const PointIterator& end) {
    if (begin == end) return false;
    const Point first = *begin;
    Point last = first;
    for (; begin != end; ++begin) last = *begin;
    // A single point counts as closed.
    return last == first;
}

bool PointInOutline(PointIterator begin, const PointIterator& end, const Point& p) {
    if (begin == end) return false;
    const bool closed = IsRingClosed(begin, end);
    const Point first = *begin;
    Point previous = first;
    int64_t count = 0;
    for (; begin != end; ++begin) {
        const Point current = *begin;
        // The first round pairs the first point with itself, which never crosses.
        if (Crosses(previous, current, p)) ++count;
        previous = current;
    }
    if (!closed && Crosses(previous, first, p)) ++count;
    return (count & 1) != 0;
}

// The grown box is just a filter: a diagonal's box can hold a point far from the line, so the
// result may exceed the tolerance.
int32_t DistanceToPolyline(PointIterator begin, const PointIterator& end, const Point& p, int32_t tolerance) {
    int32_t result = INT32_MAX;
    if (begin == end) return result;
    Point a = *begin;
    for (++begin; begin != end; ++begin) {
        const Point b = *begin;
        const Rectangle box = Rectangle::FromPoints(a, b);
        const bool near = static_cast<int64_t>(box.x) - tolerance <= p.x && p.x < box.Right() + tolerance &&
                          static_cast<int64_t>(box.y) - tolerance <= p.y && p.y < box.Top() + tolerance;
        if (near) {
            const double abx = static_cast<double>(static_cast<int64_t>(b.x) - a.x);
            const double aby = static_cast<double>(static_cast<int64_t>(b.y) - a.y);
            const double apx = static_cast<double>(static_cast<int64_t>(p.x) - a.x);
            const double apy = static_cast<double>(static_cast<int64_t>(p.y) - a.y);
            const double length2 = SquaredLength(abx, aby);
            // A repeated point has no line through it: the distance is to the point.
            const double u = length2 == 0 ? 0 : (apx * abx + apy * aby) / length2;
            // u is not clamped, so the line extends past its ends: for (0, 0) to (10, 0) and p =
            // (12, 3), u is 1.2 and the distance 3.
            const double d = std::sqrt(SquaredLength(apx - u * abx, apy - u * aby));
            // The fraction is dropped: 3.9 is stored as 3.
            if (d < result) result = static_cast<int32_t>(d);
        }
        a = b;
    }
    return result;
}

}  // namespace KvelObj
