#pragma once
// The handle of a new Flate filter object.
#include <cstdint>

#include "GAFilter.h"

class GAFlateFilter : public GAFilter {
public:
    GAFlateFilter(int32_t predictor, int32_t columns, int32_t colors, int32_t bitsPerComponent);
    // No predictor, 1 colour, 8 bits, 1 column, then the entries of the
    // DecodeParms dictionary.
    explicit GAFlateFilter(const GADict& decodeParms);

    // Only on a handle of a Flate filter.
    void SetColors(int32_t colors) const;
    int32_t GetBitsPerComponent() const;
    void SetBitsPerComponent(int32_t bitsPerComponent) const;
    void SetColumns(int32_t columns) const;
};
