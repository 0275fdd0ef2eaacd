#pragma once
// Maps raw samples of b bits onto value ranges, one (min, max) pair per
// value, as packed shading data and Decode arrays describe them: a sample s
// stands for min + s * (max - min) / (2^b - 1).
#include <cstdint>

#include "GTable.h"

class RangeDecoder {
public:
    // `ranges` holds min, max per value; bits of 1 to 32 (32 uses every bit).
    RangeDecoder(const GTable<double>& ranges, int32_t bits);

    double Decode(uint32_t sample, int32_t index) const;
    int32_t GetValueCount() const { return fRanges.Count() / 2; }
    uint32_t GetMaxValue() const { return fMaxValue; }

    // 2^bits - 1; all bits set for 32 and above, 0 for none.
    static uint32_t MaxSampleValue(int32_t bits);

private:
    GTable<double> fRanges;
    uint32_t fMaxValue;
};
