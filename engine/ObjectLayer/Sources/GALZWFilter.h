#pragma once
// The handle of a new LZW filter object.
#include <cstdint>

#include "GAFilter.h"

class GALZWFilter : public GAFilter {
public:
    GALZWFilter(int32_t predictor, int32_t colors, int32_t bitsPerComponent, int32_t columns, int32_t earlyChange);
    // No predictor, 1 colour, 8 bits, 1 column, early change, then the
    // entries of the DecodeParms dictionary.
    explicit GALZWFilter(const GADict& decodeParms);
};
