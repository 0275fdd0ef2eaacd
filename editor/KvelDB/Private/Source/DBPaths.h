#pragma once
// Database paths: contours built point by point into segments of at most
// 1024 points (lines and cubic curves stored as two control points and an
// end point), finished, closed, joined end to end and copied with shared
// point lists. Misuse is reported through the diagnostic report and
// otherwise ignored.
#include <cstdint>

#include "KvelDB.h"

namespace KvelDB {

// Rows and columns a point may have: word 1 holds twice the row plus a bit.
constexpr int32_t kMaxPointRow = (1 << 30) - 1;

Path* patbeg();
Path* patnew(int32_t row, int32_t column);
void patlin(Path* path, int32_t row, int32_t column);
void patcur(Path* path, int32_t row1, int32_t column1, int32_t row2, int32_t column2, int32_t row3, int32_t column3);
void patend(Path* path);
void patlinend(Path* path, int32_t row, int32_t column);
void patclose(Path* path);
void patpair(Path* a, Path* b);
void patjoin(Path* destination, Path* source);
// The path that holds both afterwards (null when either is null).
Path* patlinee(Path* a, Path* b);
Path* patcopy(const Path* path, bool close);

// A segment's first and last point in its logical order.
DBPoint segfirst(const PathSegment* segment);
DBPoint seglast(const PathSegment* segment);

}  // namespace KvelDB
