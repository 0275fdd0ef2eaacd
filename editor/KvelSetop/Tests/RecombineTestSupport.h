#pragma once
// Segments for the recombine tests: a current straight piece, queued or a
// sentinel.
#include <cstdint>
#include <vector>

#include "DBPaths.h"
#include "KvelDB.h"

#include "RecombineRecords.h"

namespace setoptest {

inline KvelSetop::CSegment Piece(int32_t row0, int32_t column0, int32_t row1, int32_t column1) {
    KvelSetop::CSegment segment;
    segment.row0 = row0;
    segment.column0 = column0;
    segment.row1 = row1;
    segment.column1 = column1;
    return segment;
}

inline KvelDB::Path* Square(int32_t top, int32_t left, int32_t size) {
    KvelDB::Path* path = KvelDB::patnew(top, left);
    KvelDB::patlin(path, top, left + size);
    KvelDB::patlin(path, top + size, left + size);
    KvelDB::patlin(path, top + size, left);
    KvelDB::patclose(path);
    return path;
}

// The paths of an output group.
inline std::vector<KvelDB::Path*> Paths(KvelDB::List* group) {
    std::vector<KvelDB::Path*> out;
    for (KvelDB::Object* o = group->head; o != nullptr; o = o->next) out.push_back(static_cast<KvelDB::Path*>(o));
    return out;
}

}  // namespace setoptest
