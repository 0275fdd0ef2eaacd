#pragma once
// The exact predicates the recombine sweep decides with, on a segment's
// current straight piece (row0, column0)-(row1, column1), and the
// classification of a pair of neighbouring active segments. Every sign is
// taken in integers wide enough for any pair of 32-bit coordinates.
#include <cstdint>

#include "RecombineRecords.h"

namespace KvelSetop {

// +1 when (row, column) lies right of the segment (larger column), -1 left,
// 0 on it.
int32_t Side(const CSegment& segment, int32_t row, int32_t column);

// The segment's column at a row, rounded to nearest with halves upwards;
// the cached form answers from the cache when it belongs to that row.
int32_t ColumnAt(const CSegment& segment, int32_t row);
int32_t CachedColumnAt(const CSegment& segment, int32_t row);

// The column where the lines of the two segments cross, truncated toward
// zero; kParallelColumn for parallel lines. The cached form answers from
// the cache when `other` is the partner the last classification used.
int32_t CrossingColumn(const CSegment& segment, const CSegment& other);
int32_t CachedCrossingColumn(const CSegment& segment, const CSegment& other);

// (A, B): where q lies against p at the later start and the later end,
// +1 right, -1 left, 0 on it.
struct RelationSigns {
    int32_t a = 0;
    int32_t b = 0;
};
RelationSigns Relation(const CSegment& q, const CSegment& p);

// 0 no intersection, 2 collinear, 1 with the point (rounded halves away
// from zero, inside both segments' row and column ranges).
struct IntersectResult {
    int32_t found = 0;
    int32_t row = 0;
    int32_t column = 0;
};
IntersectResult Intersect(const CSegment& q, const CSegment& p);

// Sets q's next event (kind, event row, cache) from its relation to its
// right neighbour p at the sweep row and records p as the partner at
// classification. A sentinel (queue position 0) as p ends q's piece.
void Classify(CSegment& q, CSegment& p, int32_t row);

}  // namespace KvelSetop
