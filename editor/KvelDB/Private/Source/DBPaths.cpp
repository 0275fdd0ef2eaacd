/*
 * Builds contours from lines and cubic curves, then reverses, joins, closes or copies them. A path
 * is begun, takes its points into the segment it is building, and is ended; a segment becomes a
 * child of the path only when it is full or the path ends. Reversals and joins with a partner are
 * first noted in the path's flags and carried out by patend. They move whole segments and toggle a
 * flag on each, so the points themselves, which copies share, stay as they are. When patlin
 * overflows a segment or MoveInFront joins two paths, both neighbouring boxes take in the points
 * at the joint.
 */
#include "DBPaths.h"

#include <cmath>
#include <utility>

#include "Diagnostics.h"

namespace KvelDB {

namespace {

void Grow(Object* object, int32_t row, int32_t column) {
    if (row < object->top) object->top = row;
    if (column < object->left) object->left = column;
    if (row > object->bottom) object->bottom = row;
    if (column > object->right) object->right = column;
}

void GrowBox(Object* object, const Object* by) {
    if (by->top < object->top) object->top = by->top;
    if (by->left < object->left) object->left = by->left;
    if (by->bottom > object->bottom) object->bottom = by->bottom;
    if (by->right > object->right) object->right = by->right;
}

// The limit is 2^30 - 1: a control point stores 2 * row + 1, which is then 2^31 - 1, the greatest
// 32-bit value.
bool RowUsable(int32_t row) { return row >= -kMaxPointRow && row <= kMaxPointRow; }

// The segment receiving points; made when the path has none.
PathSegment* Building(Path* path) {
    if (path->building == nullptr) path->building = segnew();
    return path->building;
}

// The full segment becomes the path's last child and a new one receives
// points; false (nothing changed) when none can be made.
bool StartSegment(Path* path) {
    PathSegment* fresh = segnew();
    if (fresh == nullptr) return false;
    PathSegment* full = path->building;
    path->building = fresh;
    objapp(path, full);
    return true;
}

void ShrinkToFit(PathSegment* segment) {
    std::vector<DBPoint>& points = segment->points->points;
    // Spare room is given back only when less than three quarters is used: 700 points in room for
    // 1024 give 2800 < 3072 and shrink, 800 give 3200 and stay.
    if (points.size() * 4 < points.capacity() * 3) points.shrink_to_fit();
}

void LinkBuilding(Path* path) {
    PathSegment* segment = path->building;
    if (segment == nullptr) return;
    ShrinkToFit(segment);
    path->building = nullptr;
    // A segment without points is linked as well, so test for an empty list before calling
    // segfirst or seglast on a child.
    objapp(path, segment);
}

// The segment that comes first in a path: its first child, or the segment
// it is building when it has none.
PathSegment* FirstSegment(const Path* path) {
    return path->head != nullptr ? static_cast<PathSegment*>(path->head) : path->building;
}

// Moves the segments of `from`, in their list order, in front of those of
// `to` (no link hook: neither path is linked anywhere), and joins their
// boxes at the joint.
void MoveInFront(Path* from, Path* to) {
    Object* first = from->head;
    Object* last = from->tail;
    if (first == nullptr) return;
    for (Object* segment = first; segment != nullptr; segment = segment->next) segment->parent = to;
    // If `to` has no children yet, this is the segment it is still building, which is linked later
    // and so ends up behind the ones moved here.
    PathSegment* following = FirstSegment(to);
    auto* joint = static_cast<PathSegment*>(last);
    if (following != nullptr && !following->points->points.empty()) {
        const DBPoint after = segfirst(following);
        Grow(joint, after.Row(), after.column);
    }
    if (following != nullptr && !joint->points->points.empty()) {
        const DBPoint before = seglast(joint);
        Grow(following, before.Row(), before.column);
    }
    last->next = to->head;
    if (to->head != nullptr)
        to->head->prev = last;
    else
        to->tail = last;
    to->head = first;
    GrowBox(to, from);
    from->head = from->tail = nullptr;
}

// The extreme of one coordinate of a curve inside (0, 1), rounded with
// halves upwards, grows the box through `grow`.
template <typename GrowAt>
void CurveExtremes(int64_t v0, int64_t v1, int64_t v2, int64_t v3, GrowAt grow) {
    // The curve is v0 + 3ft + 3et^2 + dt^3, and a third of its derivative is dt^2 + 2et + f, whose
    // roots are tried below. The 64-bit inputs keep 3 * v1 from overflowing.
    const double d = static_cast<double>(v3 + 3 * v1 - 3 * v2 - v0);
    const double e = static_cast<double>(v2 + v0 - 2 * v1);
    const double f = static_cast<double>(v1 - v0);
    auto at = [&](double t) {
        // The ends t = 0 and t = 1 are left out because patcur has both end points in the box
        // already.
        if (!(t > 0.0 && t < 1.0)) return;
        const double value = static_cast<double>(v0) + t * (t * (d * t + 3 * e) + 3 * f);
        grow(static_cast<int32_t>(std::floor(value + 0.5)));
    };
    // Without a cubic term the derivative is linear. Values 0, 10, 10, 0 give d = 0, e = -10, f =
    // 10, so t = 0.5, the value is 7.5 and the box grows to 8.
    if (d == 0.0) {
        if (e != 0.0) at(-f / (2 * e));
        return;
    }
    const double discriminant = e * e - d * f;
    if (discriminant < 0) return;
    const double root = std::sqrt(discriminant);
    at((-e + root) / d);
    at((-e - root) / d);
}

}  // namespace

// The list must not be empty. Its order is never changed for a reversal; the segment's flag
// decides which end counts as the first.
DBPoint segfirst(const PathSegment* segment) {
    const std::vector<DBPoint>& points = segment->points->points;
    return (segment->flags & kReversed) ? points.back() : points.front();
}

DBPoint seglast(const PathSegment* segment) {
    const std::vector<DBPoint>& points = segment->points->points;
    return (segment->flags & kReversed) ? points.front() : points.back();
}

Path* patbeg() {
    Path* path = pathmake();
    if (path == nullptr) return nullptr;
    path->parent = nullptr;
    // A segment the new path already holds is dropped so that building starts empty. If segnew
    // fails, building stays null and patlin tries again.
    delete path->building;
    path->building = segnew();
    return path;
}

Path* patnew(int32_t row, int32_t column) {
    Path* path = patbeg();
    if (path != nullptr) patlin(path, row, column);
    return path;
}

void patlin(Path* path, int32_t row, int32_t column) {
    if (path == nullptr) {
        KvelSys::ReportDiagnostic("patlin: no path");
        return;
    }
    if (!RowUsable(row)) {
        // Twice the row would not fit the point's word.
        KvelSys::ReportDiagnostic("patlin: row %d out of range", row);
        return;
    }
    PathSegment* segment = Building(path);
    if (segment == nullptr) return;
    std::vector<DBPoint>& points = segment->points->points;
    // A repeat of the last point is dropped, but only within the segment being built: the first
    // point of a fresh segment is always stored.
    if (!points.empty() && points.back().Row() == row && points.back().column == column) return;
    if (points.size() >= static_cast<size_t>(kSegmentCapacity)) {
        // Point 1025 goes into a new segment. The full one's box takes in the new point before it
        // is linked, and the new one's box takes in the old last point, so the line between them
        // lies in both boxes although neither list holds both ends.
        const DBPoint last = points.back();
        Grow(segment, row, column);
        if (!StartSegment(path)) return;
        segment = path->building;
        Grow(segment, last.Row(), last.column);
    }
    // `points` may still refer to the full segment's list, so the new point has to go through
    // `segment`.
    segment->points->points.push_back(DBPoint{2 * row, column});
    Grow(segment, row, column);
}

void patcur(Path* path, int32_t row1, int32_t column1, int32_t row2, int32_t column2, int32_t row3, int32_t column3) {
    if (path == nullptr) {
        KvelSys::ReportDiagnostic("patcur: no path");
        return;
    }
    if (!RowUsable(row1) || !RowUsable(row2) || !RowUsable(row3)) {
        KvelSys::ReportDiagnostic("patcur: row out of range");
        return;
    }
    PathSegment* segment = path->building;
    if (segment == nullptr || segment->points->points.empty()) {
        KvelSys::ReportDiagnostic("patcur: no start point");
        return;
    }
    // Copied, because the list may grow or the segment change before the start is used again.
    const DBPoint start = segment->points->points.back();
    const int32_t row0 = start.Row();
    const int32_t column0 = start.column;
    // Control points that lie on the two ends make a straight line, which is stored as one point
    // instead of three.
    if (row1 == row0 && column1 == column0 && row2 == row3 && column2 == column3) {
        patlin(path, row3, column3);
        return;
    }
    // A curve adds three points and must not be split: 1021 + 3 just fits 1024, 1022 does not. The
    // new segment repeats the start point so that it holds the whole curve.
    if (segment->points->points.size() >= static_cast<size_t>(kSegmentCapacity - 2)) {
        if (!StartSegment(path)) return;
        segment = path->building;
        segment->points->points.push_back(DBPoint{2 * row0, column0});
        Grow(segment, row0, column0);
    }
    segment->flags |= kCurved;
    std::vector<DBPoint>& points = segment->points->points;
    // The odd word marks a control point, and Row() still gives the row back: row -5 is stored as
    // -9, and -9 >> 1 is -5.
    points.push_back(DBPoint{2 * row1 + 1, column1});
    points.push_back(DBPoint{2 * row2 + 1, column2});
    points.push_back(DBPoint{2 * row3, column3});
    Grow(segment, row3, column3);
    // A curve stays within the hull of its four points, so extremes are worked out only when a
    // control point leaves the box. The box grows to the curve, not to the control point.
    const int32_t topNow = segment->top;
    const int32_t bottomNow = segment->bottom;
    if (row1 < topNow || row1 > bottomNow || row2 < topNow || row2 > bottomNow)
        CurveExtremes(row0, row1, row2, row3, [segment](int32_t row) {
            if (row < segment->top) segment->top = row;
            if (row > segment->bottom) segment->bottom = row;
        });
    const int32_t leftNow = segment->left;
    const int32_t rightNow = segment->right;
    if (column1 < leftNow || column1 > rightNow || column2 < leftNow || column2 > rightNow)
        CurveExtremes(column0, column1, column2, column3, [segment](int32_t column) {
            if (column < segment->left) segment->left = column;
            if (column > segment->right) segment->right = column;
        });
}

void patend(Path* path) {
    if (path == nullptr) return;
    LinkBuilding(path);
    if (path->flags & (kReversed | kJoined)) {
        // Every segment swaps its links and reads the other way; the list's
        // ends swap with them.
        for (Object* segment = path->head; segment != nullptr;) {
            // Read before the swap, after which `next` leads backwards.
            Object* following = segment->next;
            std::swap(segment->next, segment->prev);
            segment->flags ^= kReversed;
            segment = following;
        }
        std::swap(path->head, path->tail);
    }
    if ((path->flags & kJoined) && path->partner != nullptr) {
        Path* partner = path->partner;
        // The reversed segments go in front of the partner's, which may still be under
        // construction. This path is left without segments but is not deleted.
        MoveInFront(path, partner);
        partner->flags &= ~kJoined;
        partner->partner = nullptr;
        path->partner = nullptr;
    }
    // Cleared so that ending the path again does not turn it round a second time.
    path->flags &= ~(kReversed | kJoined);
}

void patlinend(Path* path, int32_t row, int32_t column) {
    if (path == nullptr) {
        KvelSys::ReportDiagnostic("patlin: no path");
        return;
    }
    patlin(path, row, column);
    patend(path);
}

void patclose(Path* path) {
    if (path == nullptr) return;
    PathSegment* first = FirstSegment(path);
    if (first != nullptr && !first->points->points.empty()) {
        const DBPoint point = segfirst(first);
        // patlin drops this point when the segment being built already ends on it.
        patlin(path, point.Row(), point.column);
    }
    patend(path);
}

// Two paths that grow from one place become a single contour: a read backwards, then b. Either may
// end first. If b does, it is reversed and put in front of a, and a, still marked reversed, turns
// the whole list round when it ends, which gives the same order.
void patpair(Path* a, Path* b) {
    a->flags |= kReversed | kJoined;
    b->flags |= kJoined;
    a->partner = b;
    b->partner = a;
}

// The source's segments come first in the result. Joining a path to itself closes it.
void patjoin(Path* destination, Path* source) {
    if (destination == source) {
        patclose(destination);
        return;
    }
    LinkBuilding(source);
    MoveInFront(source, destination);
    // The front of the result is now the source's, so its pending reversal and partner replace the
    // destination's, and the partner's back link has to follow.
    destination->flags &= ~(kReversed | kJoined);
    destination->flags |= source->flags & (kReversed | kJoined);
    if ((source->flags & kJoined) && source->partner != nullptr) {
        destination->partner = source->partner;
        source->partner->partner = destination;
        source->partner = nullptr;
    }
}

Path* patlinee(Path* a, Path* b) {
    if (a == nullptr || b == nullptr) {
        KvelSys::ReportDiagnostic("patlinee: no path");
        return nullptr;
    }
    if ((b->flags & kJoined) && b->partner != nullptr) {
        Path* partner = b->partner;
        // Ending b puts it reversed in front of its partner, and a then goes in front of both. If
        // a is that partner, patjoin gets the same path twice and closes the contour.
        patend(b);
        patjoin(partner, a);
        return partner;
    }
    if ((a->flags & kJoined) && a->partner != nullptr) {
        Path* partner = a->partner;
        patend(a);
        a = partner;
    } else {
        // Without a partner, a is turned round by patend and b goes in front of it; the result is
        // b, then a backwards.
        a->flags |= kReversed;
        patend(a);
    }
    patjoin(a, b);
    return a;
}

Path* patcopy(const Path* path, bool close) {
    Path* copy = pathmake();
    if (copy == nullptr) return nullptr;
    copy->flags = (copy->flags & ~kOpen) | (path->flags & kOpen);
    for (const Object* node = path->head; node != nullptr; node = node->next) {
        auto* segment = new PathSegment(*static_cast<const PathSegment*>(node));
        // The copied segment still carries the original's sibling, parent and index links, which
        // must be gone before objapp links it.
        segment->next = segment->prev = nullptr;
        segment->parent = nullptr;
        segment->lesser = segment->greater = nullptr;
        segment->flags |= kSegment;
        objapp(copy, segment);
    }
    if (path->head == nullptr || !close || !(copy->flags & kOpen)) return copy;
    copy->flags |= 0x4000;
    copy->flags &= ~0x8000u;
    // The closing point goes into a segment of the copy's own, because the other point lists are
    // shared with the source.
    Building(copy);
    patclose(copy);
    copy->flags &= ~kOpen;
    return copy;
}

}  // namespace KvelDB
