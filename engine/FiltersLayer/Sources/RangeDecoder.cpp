/*
 * Converts raw samples to values by linear interpolation between each pair's ends.
 */
#include "RangeDecoder.h"

RangeDecoder::RangeDecoder(const GTable<double>& ranges, int32_t bits)
    : fRanges(ranges), fMaxValue(MaxSampleValue(bits)) {}

uint32_t RangeDecoder::MaxSampleValue(int32_t bits) {
    if (bits <= 0) return 0;
    // Shifting a 32-bit one by 32 would be undefined.
    if (bits >= 32) return UINT32_MAX;
    return (uint32_t{1} << bits) - 1;
}

double RangeDecoder::Decode(uint32_t sample, int32_t index) const {
    const double low = fRanges[2 * index];
    const double high = fRanges[2 * index + 1];
    if (fMaxValue == 0) return low;
    // With 8 bits and the range -1 to 1, sample 51 gives -0.6.
    return low + static_cast<double>(sample) * (high - low) / static_cast<double>(fMaxValue);
}
