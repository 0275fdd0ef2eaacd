#pragma once
// Maps raw integer values of a given bit width to real values through a
// "Decode" array of (Dmin, Dmax) pairs, one pair per value: 0 becomes Dmin
// and 2^bits - 1 becomes Dmax, linearly in between.
#include <cstdint>

#include "GTable.h"

class GDecodeMap {
public:
    // The pairs are decode[0, 1], decode[2, 3] ...; an odd last number has
    // no partner and is ignored. bits outside 1 .. 32 raise 2452.
    GDecodeMap(const GTable<double>& decode, int32_t bits);

    // Replaces each raw value i by value i x scale i + offset i. Values
    // beyond the number of pairs have no pair and stay as they are.
    void Apply(GTable<double>& values) const;

    int32_t PairCount() const { return fOffsets.Count(); }
    uint32_t MaxRawValue() const { return fMaxRaw; }

private:
    GTable<double> fOffsets;  // Dmin of each pair
    GTable<double> fScales;   // (Dmax - Dmin) / the largest raw value
    uint32_t fMaxRaw;         // 2^bits - 1
};
