#pragma once
// Outlines seen segment by segment (a straight segment or a cubic curve
// between two end points) or point by point (curves flattened), in the
// editor's coordinates, and the queries built on them: projection onto a
// segment or an outline, evaluation and splitting, distances, the inside
// test and the angle between two points seen from a centre.
#include <cstdint>

#include "DBPathCursor.h"
#include "Geometry.h"
#include "KvelDB.h"

namespace KvelObj {

struct SegmentPair;

// Start p0, controls c1 and c2, end p3; a straight segment has c1 = p0 and
// c2 = p3.
struct Segment {
    Point p0;
    Point c1;
    Point c2;
    Point p3;

    Segment() = default;
    Segment(const Point& a, const Point& b) : p0(a), c1(a), c2(b), p3(b) {}
    Segment(const Point& start, const Point& control1, const Point& control2, const Point& end)
        : p0(start), c1(control1), c2(control2), p3(end) {}

    bool IsLine() const { return c1 == p0 && c2 == p3; }
    bool IsCurve() const { return !IsLine(); }
    bool IsPoint() const { return p0 == c1 && p0 == c2 && p0 == p3; }
    // A segment equals itself reversed.
    bool operator==(const Segment& o) const {
        return (p0 == o.p0 && c1 == o.c1 && c2 == o.c2 && p3 == o.p3) ||
               (p0 == o.p3 && c1 == o.c2 && c2 == o.c1 && p3 == o.p0);
    }
    bool operator!=(const Segment& o) const { return !(*this == o); }

    // The parameter in [0, 1] of the point nearest to p.
    double ProjectParameter(const Point& p) const;
    // Rounded half away from zero.
    Point PointAt(double t) const;
    SegmentPair Split(double t) const;
    SegmentPair SplitAtProjection(const Point& p) const;
    // The smallest distance from p to the interior points of the segment's
    // flattening at the tolerance; the largest double when there are none.
    double DistanceTo(const Point& p, double tolerance) const;
};

struct SegmentPair {
    Segment first;
    Segment second;
};

// The segments of a database path in editor coordinates. An outline of one
// point has one degenerate segment.
class SegmentIterator {
public:
    // Direction 0 forward, 1 backward; index -1 the beginning, kEndIndex an
    // end iterator.
    static constexpr int32_t kEndIndex = -678;
    SegmentIterator(const KvelDB::Path* outline, int32_t direction, int32_t index);

    static SegmentIterator begin(const KvelDB::Path* outline) { return SegmentIterator(outline, 0, -1); }
    static SegmentIterator end(const KvelDB::Path* outline) { return SegmentIterator(outline, 0, kEndIndex); }
    static SegmentIterator ReverseBegin(const KvelDB::Path* outline) { return SegmentIterator(outline, 1, -1); }
    static SegmentIterator ReverseEnd(const KvelDB::Path* outline) { return SegmentIterator(outline, 1, kEndIndex); }

    SegmentIterator& operator++();
    const Segment& operator*() const;
    const Segment* operator->() const { return &**this; }
    bool operator==(const SegmentIterator& o) const;
    bool operator!=(const SegmentIterator& o) const { return !(*this == o); }
    bool AtEnd() const { return fAtEnd; }

private:
    bool Fetch();

    KvelDB::PathCursor fCursor;
    int32_t fStart[2] = {0, 0};
    int32_t fControl1[2] = {0, 0};
    int32_t fControl2[2] = {0, 0};
    int32_t fEnd[2] = {0, 0};
    bool fCurve = false;
    bool fAtEnd = true;
    mutable Segment fSegment;
};

// The points of a database path in editor coordinates, curves flattened at
// the tolerance given at construction.
class PointIterator {
public:
    PointIterator(const KvelDB::Path* outline, double tolerance, bool atEnd);

    static PointIterator begin(const KvelDB::Path* outline, double tolerance) {
        return PointIterator(outline, tolerance, false);
    }
    static PointIterator end(const KvelDB::Path* outline) { return PointIterator(outline, 1.0, true); }

    PointIterator& operator++();
    PointIterator operator++(int);
    Point operator*() const { return FromDatabase({fRow, fColumn}); }
    bool operator==(const PointIterator& o) const;
    bool operator!=(const PointIterator& o) const { return !(*this == o); }

private:
    KvelDB::PathCursor fCursor;
    int32_t fRow = 0;
    int32_t fColumn = 0;
    bool fAtEnd = true;
};

int32_t SegmentCount(const KvelDB::Path* outline);
// The advances from begin to the iterator; 0 when that is not below the count.
int32_t SegmentIndex(const KvelDB::Path* outline, const SegmentIterator& it);

Point ProjectOntoSegment(const Point& p, const Segment& segment);

// The nearest of the projections of p onto the elements of a non-empty
// range; equal distances keep the earlier element's point.
template <class It, class Project>
Point NearestProjection(const Point& p, It it, const It& end, Project project) {
    Point best = project(*it);
    int32_t bestDistance = Distance(best, p);
    for (++it; it != end; ++it) {
        const Point candidate = project(*it);
        const int32_t distance = Distance(candidate, p);
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}
// std::invalid_argument for an outline without points.
Point ProjectOntoOutline(const Point& p, const KvelDB::Path* outline);
// The angle from a to b seen from the centre, not normalised;
// std::invalid_argument when a or b is the centre.
double Angle(const Point& centre, const Point& a, const Point& b);
// Even-odd, with the ring closed when its last point is not its first.
bool PointInOutline(PointIterator begin, const PointIterator& end, const Point& p);
bool IsRingClosed(PointIterator begin, const PointIterator& end);
// The distance to the nearest line through two consecutive points whose box,
// grown by the tolerance, holds p (to the point itself for a repeated
// point); INT32_MAX when there is none.
int32_t DistanceToPolyline(PointIterator begin, const PointIterator& end, const Point& p, int32_t tolerance);

}  // namespace KvelObj
