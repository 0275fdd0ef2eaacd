#pragma once
// The handle of a new DCT (JPEG) filter object.
#include <cstdint>

#include "GAFilter.h"

class GADCTFilter : public GAFilter {
public:
    // colorTransform -1 when not given; quality 1 to 100.
    GADCTFilter(int32_t colorTransform, int32_t columns, int32_t rows, int32_t colors, int32_t quality);

    // Only on a handle of a DCT filter.
    void SetSize(int32_t width, int32_t height) const;
    void SetColors(int32_t colors) const;
    int32_t GetQuality() const;
};
