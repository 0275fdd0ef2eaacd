/*
 * Copies each row unchanged behind the base class's tag byte; up and bpp go unused because this
 * filter predicts from no neighbouring byte.
 */
#include "GPNGNoneEncode.h"

#include <cstring>

GPNGNoneEncode::GPNGNoneEncode(GInStream& source, int32_t columns, int32_t colors, int32_t bpc)
    : GPNGEncode(source, columns, colors, bpc) {}

GPNGNoneEncode::GPNGNoneEncode(GInStream* source, int32_t columns, int32_t colors, int32_t bpc)
    : GPNGEncode(source, columns, colors, bpc) {}

void GPNGNoneEncode::Filter(const uint8_t* row, const uint8_t* up, int32_t n, int32_t bpp, uint8_t* out) const {
    std::memcpy(out, row, static_cast<size_t>(n));
}
