#pragma once
// Segments for the recombine tests: a current straight piece, queued or a
// sentinel.
#include <cstdint>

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

}  // namespace setoptest
