#include "DBMeasures.h"

#include <vector>

#include "DBPathCursor.h"
#include "DBPaths.h"

namespace KvelDB {

namespace {

constexpr double kMeasureTolerance = 1.0;

// Calls visit(previous, current) for each consecutive pair of a walk.
template <typename Visit>
void ForPieces(const Object* object, Visit visit) {
    PathCursor cursor;
    pcstart(cursor, object, false, -1, kMeasureTolerance);
    int32_t r0 = 0, c0 = 0;
    if (pcnext(cursor, &r0, &c0) == kPointEnded) return;
    int32_t r1 = 0, c1 = 0;
    while (pcnext(cursor, &r1, &c1) != kPointEnded) {
        if (!visit(r0, c0, r1, c1)) return;
        r0 = r1;
        c0 = c1;
    }
}

bool InBox(const Object* o, int32_t row, int32_t column) {
    return row >= o->top && row <= o->bottom && column >= o->left && column <= o->right;
}

int Sign(__int128 value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

// The parity of the crossings of the ray towards smaller columns, or -1
// when the point lies on the contour.
int32_t Crossings(int32_t a, int32_t b, const Path* path) {
    bool inside = false;
    for (const Object* node = path->head; node != nullptr; node = node->next) {
        const auto* segment = static_cast<const PathSegment*>(node);
        if (segment->points->points.empty() || a < segment->top || a > segment->bottom) continue;
        if (segment->right < b) {
            const DBPoint first = segfirst(segment);
            const auto* following = static_cast<const PathSegment*>(segment->next);
            const DBPoint end = following != nullptr && !following->points->points.empty() ? segfirst(following)
                                                                                          : seglast(segment);
            if ((first.Row() > a) != (end.Row() > a)) inside = !inside;
            continue;
        }
        if (segment->left > b) continue;
        bool onContour = false;
        ForPieces(segment, [&](int32_t c, int32_t p, int32_t d, int32_t q) {
            if (c == a && d == a && ((p <= b && b <= q) || (q <= b && b <= p))) {
                onContour = true;
                return false;
            }
            // A vertex at a row extreme lies on no piece that counts below.
            if ((c == a && p == b) || (d == a && q == b)) {
                onContour = true;
                return false;
            }
            if ((c > a) == (d > a)) return true;
            if (p < b && q < b) {
                inside = !inside;
                return true;
            }
            if (p > b && q > b) return true;
            int s = Sign(static_cast<__int128>(a - static_cast<int64_t>(c)) * (static_cast<int64_t>(q) - p) -
                         static_cast<__int128>(b - static_cast<int64_t>(p)) * (static_cast<int64_t>(d) - c));
            if (d < c) s = -s;
            if (s == 0) {
                onContour = true;
                return false;
            }
            if (s < 0) inside = !inside;
            return true;
        });
        if (onContour) return -1;
    }
    return inside ? 1 : 0;
}

}  // namespace

double patarea2(const Path* path) {
    if (path->flags & kOpen) return 0;
    double sum = 0;
    ForPieces(path, [&sum](int32_t r0, int32_t c0, int32_t r1, int32_t c1) {
        sum += (static_cast<double>(c1) - c0) * (static_cast<double>(r0) + r1);
        return true;
    });
    return sum;
}

double patarea(const Path* path) {
    if (path->flags & kOpen) return 0;
    // A contour winding many times over the full range overflows 64 bits.
    __int128 sum = 0;
    ForPieces(path, [&sum](int32_t r0, int32_t c0, int32_t r1, int32_t c1) {
        sum += static_cast<__int128>(c0) * r1 - static_cast<__int128>(r0) * c1;
        return true;
    });
    if (sum < 0) sum = -sum;
    return static_cast<double>(sum / 2);
}

int32_t patorient(const Path* path) {
    if (!(path->flags & kOpen)) {
        const double area = patarea2(path);
        if (area > 0) return 1;
        if (area < 0) return 0;
    }
    PathCursor forward, backward;
    pcstart(forward, path, false, -1, kMeasureTolerance);
    pcstart(backward, path, true, -1, kMeasureTolerance);
    int32_t fr = 0, fc = 0, lr = 0, lc = 0;
    if (pcnext(forward, &fr, &fc) == kPointEnded || pcnext(backward, &lr, &lc) == kPointEnded) return 0;
    if (lr != fr) return lr > fr ? 1 : 0;
    return lc >= fc ? 1 : 0;
}

int32_t ptinpath(int32_t row, int32_t column, const Path* path) {
    if (!InBox(path, row, column)) return 0;
    return Crossings(row, column, path);
}

int32_t ptinobj(const Object* object, int32_t row, int32_t column) {
    if (object->flags & kPath) return ptinpath(row, column, static_cast<const Path*>(object)) != 0 ? 1 : 0;
    if (!(object->flags & kSequence)) return 0;
    int count = 0;
    for (const Object* child = static_cast<const List*>(object)->head; child != nullptr; child = child->next) {
        if (!(child->flags & kPath) || !InBox(child, row, column)) continue;
        const int32_t crossing = Crossings(row, column, static_cast<const Path*>(child));
        if (crossing < 0) return 1;
        count += crossing;
    }
    return count % 2;
}

int32_t isrect(const Object* object) {
    while (object != nullptr && !(object->flags & kPath)) {
        if (!(object->flags & kSequence) || !(object->flags & kPlain)) return 0;
        const auto* list = static_cast<const List*>(object);
        if (list->head == nullptr || list->head != list->tail) return 0;
        object = list->head;
    }
    if (object == nullptr) return 0;
    PathCursor cursor;
    pcstart(cursor, object, false, -1, kMeasureTolerance);
    int corners = 0;
    int32_t row = 0, column = 0;
    while (pcnext(cursor, &row, &column) != kPointEnded) {
        const bool top = row == object->top, bottom = row == object->bottom;
        const bool left = column == object->left, right = column == object->right;
        if (!(top || bottom) || !(left || right)) return 0;
        corners |= (top ? (left ? 1 : 2) : 0) | (bottom ? (left ? 4 : 8) : 0);
    }
    return corners == 15 ? 1 : 0;
}

}  // namespace KvelDB
