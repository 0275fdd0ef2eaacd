/*
 * Applies PNG's Average filter to a row that the base class supplies together with the previous
 * raw row.
 */
#include "GPNGAvgEncode.h"


GPNGAvgEncode::GPNGAvgEncode(GInStream& source, int32_t columns, int32_t colors, int32_t bpc)
    : GPNGEncode(source, columns, colors, bpc) {}

GPNGAvgEncode::GPNGAvgEncode(GInStream* source, int32_t columns, int32_t colors, int32_t bpc)
    : GPNGEncode(source, columns, colors, bpc) {}

void GPNGAvgEncode::Filter(const uint8_t* row, const uint8_t* up, int32_t n, int32_t bpp, uint8_t* out) const {
    for (int32_t i = 0; i < bpp; ++i) out[i] = static_cast<uint8_t>(row[i] - (up[i] >> 1));
    // The sum is an int, so 200 and 100 average to 150 without wrapping at 256.
    for (int32_t i = bpp; i < n; ++i) out[i] = static_cast<uint8_t>(row[i] - ((row[i - bpp] + up[i]) >> 1));
}
