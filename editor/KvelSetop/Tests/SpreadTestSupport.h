#pragma once
// The points of a database path as the path cursor hands them out
// (tolerance 1.0), without repeats and without the closing point.
#include <cstdint>
#include <utility>
#include <vector>

#include "DBPathCursor.h"
#include "KvelDB.h"

namespace spreadsupport {

using Points = std::vector<std::pair<int32_t, int32_t>>;  // (row, column)

inline Points PointsOf(const KvelDB::Path* path) {
    Points out;
    KvelDB::PathCursor cursor;
    KvelDB::pcstart(cursor, path, false, -1, 1.0);
    int32_t r = 0, c = 0;
    while (KvelDB::pcnext(cursor, &r, &c) >= 0)
        if (out.empty() || out.back() != std::make_pair(r, c)) out.push_back({r, c});
    if (out.size() > 1 && out.front() == out.back()) out.pop_back();
    return out;
}

// The int a call throws, 0 when it throws none.
template <class Call>
int ThrownBy(Call call) {
    try {
        call();
    } catch (int code) {
        return code;
    }
    return 0;
}

}  // namespace spreadsupport
