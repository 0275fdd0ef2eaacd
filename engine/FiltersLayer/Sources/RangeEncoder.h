#pragma once
// The inverse of RangeDecoder: a value v of a (min, max) range becomes the
// raw sample (v - min) * (2^b - 1) / (max - min), truncated toward zero.
#include <cstdint>

#include "GTable.h"

class RangeEncoder {
public:
    // `ranges` holds min, max per value; bits of 1 to 32 (32 uses every bit).
    RangeEncoder(const GTable<double>& ranges, int32_t bits);

    // The sample as the formula gives it, kept to its low 32 bits: a value
    // outside the range wraps around. NaN and an empty range give 0.
    uint32_t Encode(double value, int32_t index) const;
    // The sample held to 0 ... 2^b - 1: what a writer of b bits can store
    // without the value wrapping into another colour.
    uint32_t EncodeClamped(double value, int32_t index) const;
    int32_t GetValueCount() const { return fRanges.Count() / 2; }
    uint32_t GetMaxValue() const { return fMaxValue; }

private:
    // (v - min) * maxValue / (max - min), or NaN when it cannot be formed.
    double Scaled(double value, int32_t index) const;

    GTable<double> fRanges;
    uint32_t fMaxValue;
};
