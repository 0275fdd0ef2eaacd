#pragma once
// Hairlines: a thin stroke drawn as the pixels its centre line passes
// through, built as a region from the outline's segments.
#include <cstdint>

#include "FixedPoint.h"
#include "RessImpl.h"

namespace VOZOrivu {
struct StrokeParams;
namespace Private {

class Outline;
class ScanConverter;

// Segments are united into the hairline in batches of this many.
constexpr int kHairlineBatch = 100;

// The pixels of one segment in units: a rectangle when it stays within a
// row or a column, else a staircase of one run per band; null when its
// ends are equal.
RessHandle SegmentRegion(const FixedSegment& segment);

// Status 0 when done, 3 when the walk failed (a coordinate the converter
// cannot take). On success the converter's result becomes the hairline
// (null when nothing was drawn); an empty outline leaves it as it was.
int32_t HairlineRegion(const Outline& outline, double flatness, ScanConverter& converter);
// The same for a dashed stroke: the dashes of the outline are drawn.
int32_t DashedHairlineRegion(const Outline& outline, const StrokeParams& params, double flatness,
                             ScanConverter& converter);

}  // namespace Private
}  // namespace VOZOrivu
