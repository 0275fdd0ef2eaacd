/*
 * Scales values to raw samples, either wrapping or clamping those outside the range.
 */
#include "RangeEncoder.h"

#include <cmath>

#include "RangeDecoder.h"

RangeEncoder::RangeEncoder(const GTable<double>& ranges, int32_t bits)
    : fRanges(ranges), fMaxValue(RangeDecoder::MaxSampleValue(bits)) {}

double RangeEncoder::Scaled(double value, int32_t index) const {
    const double low = fRanges[2 * index];
    const double high = fRanges[2 * index + 1];
    if (high == low) return NAN;
    return (value - low) * static_cast<double>(fMaxValue) / (high - low);
}

uint32_t RangeEncoder::Encode(double value, int32_t index) const {
    const double scaled = std::trunc(Scaled(value, index));
    // Kept to 32 bits through a wide integer: a direct conversion of an
    // out-of-range double is undefined.
    if (!(std::fabs(scaled) < 9.0e18)) return 0;
    // Goes through a signed integer so that negatives wrap: -1 in the range 0 to 1 at 8 bits
    // scales to -255 and gives 0xFFFFFF01.
    return static_cast<uint32_t>(static_cast<int64_t>(scaled));
}

uint32_t RangeEncoder::EncodeClamped(double value, int32_t index) const {
    const double scaled = Scaled(value, index);
    // Written as a negation so that NaN, for which every ordered comparison is false, also gives
    // 0.
    if (!(scaled > 0)) return 0;
    if (scaled >= static_cast<double>(fMaxValue)) return fMaxValue;
    return static_cast<uint32_t>(scaled);
}
