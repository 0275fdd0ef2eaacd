#pragma once
// Cubic curves in fixed point, replaced by line pieces: the start point
// and the differences between consecutive control points are halved in
// integers until the two inner points lie within the flatness of the
// chord.
#include <cstdint>

#include "FixedPoint.h"

namespace VOZOrivu {
namespace Private {

using FixedLineCallback = bool (*)(void* sink, const FixedSegment& piece);

// The curve p0 c1 c2 p3 is given as its first half {p0, c1} and its second
// half {c2, p3}. The pieces go to `line` in order, the first starting at
// p0 and the last ending at p3, each starting where the one before ended;
// false as soon as a callback returns false. A flatness below 8 units
// (1/512 pixel, and NaN) counts as 8, so that halving always ends.
bool FlattenCurveFixed(void* sink, const FixedSegment& firstHalf, const FixedSegment& secondHalf,
                       FixedLineCallback line, int32_t flatness);

// The same for a converter that keeps only the rows from firstRow up to
// endRow: a part of the curve whose four points all lie above the first
// row's top, or all below the end row's top, makes no pieces (the kept
// rows would drop them), and halving truncates toward zero.
bool FlattenCurveFixedInRows(void* sink, const FixedSegment& firstHalf, const FixedSegment& secondHalf,
                             FixedLineCallback line, int32_t flatness, int32_t firstRow, int32_t endRow);

}  // namespace Private
}  // namespace VOZOrivu
