/*
 * Builds small inputs for the tests, as bare segments or as database paths, and measures results
 * by walking an object list from head along next. Points are given as row, then column,
 * throughout.
 */
#pragma once
// Segments for the recombine tests: a current straight piece, queued or a
// sentinel.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "DBMeasures.h"
#include "DBPaths.h"
#include "KvelDB.h"

#include "RecombineRecords.h"

namespace setoptest {

// Sets the end points alone; every other field keeps its default. The result therefore counts as a
// sentinel until a test gives it a queue position.
inline KvelSetop::CSegment Piece(int32_t row0, int32_t column0, int32_t row1, int32_t column1) {
    KvelSetop::CSegment segment;
    segment.row0 = row0;
    segment.column0 = column0;
    segment.row1 = row1;
    segment.column1 = column1;
    return segment;
}

// Runs along the top edge first and then down the right side, which is clockwise on the page;
// tests that count winding depend on that direction.
inline KvelDB::Path* Square(int32_t top, int32_t left, int32_t size) {
    KvelDB::Path* path = KvelDB::patnew(top, left);
    KvelDB::patlin(path, top, left + size);
    KvelDB::patlin(path, top + size, left + size);
    KvelDB::patlin(path, top + size, left);
    KvelDB::patclose(path);
    return path;
}


// The list must hold at least one point, since the first is read unchecked.
inline KvelDB::Path* Polygon(const std::vector<std::pair<int32_t, int32_t>>& points, bool close = true) {
    KvelDB::Path* path = KvelDB::patnew(points[0].first, points[0].second);
    for (size_t i = 1; i < points.size(); ++i) KvelDB::patlin(path, points[i].first, points[i].second);
    if (close)
        KvelDB::patclose(path);
    else
        KvelDB::patend(path);
    return path;
}

inline size_t Children(const KvelDB::Object* list) {
    size_t n = 0;
    for (const KvelDB::Object* o = static_cast<const KvelDB::List*>(list)->head; o != nullptr; o = o->next) ++n;
    return n;
}

// Areas are summed without sign, so a hole adds to the total: squares of side 100 and 50 give
// 12500 even when nested.
inline double AbsArea(const KvelDB::Object* list) {
    double area = 0;
    for (const KvelDB::Object* o = static_cast<const KvelDB::List*>(list)->head; o != nullptr; o = o->next)
        if (o->flags & KvelDB::kPath) area += std::fabs(KvelDB::patarea(static_cast<const KvelDB::Path*>(o)));
    return area;
}

// The paths of an output group.
inline std::vector<KvelDB::Path*> Paths(KvelDB::List* group) {
    // The cast is unchecked, so the group must hold nothing but paths.
    std::vector<KvelDB::Path*> out;
    for (KvelDB::Object* o = group->head; o != nullptr; o = o->next) out.push_back(static_cast<KvelDB::Path*>(o));
    return out;
}

}  // namespace setoptest
