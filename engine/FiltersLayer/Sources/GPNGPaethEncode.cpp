/*
 * Applies PNG's Paeth filter to a row: each byte is predicted from its raw left, upper and
 * upper-left neighbours, and the difference is written modulo 256.
 */
#include "GPNGPaethEncode.h"

#include <cstdlib>

GPNGPaethEncode::GPNGPaethEncode(GInStream& source, int32_t columns, int32_t colors, int32_t bpc)
    : GPNGEncode(source, columns, colors, bpc) {}

GPNGPaethEncode::GPNGPaethEncode(GInStream* source, int32_t columns, int32_t colors, int32_t bpc)
    : GPNGEncode(source, columns, colors, bpc) {}

void GPNGPaethEncode::Filter(const uint8_t* row, const uint8_t* up, int32_t n, int32_t bpp, uint8_t* out) const {
    // Before the row's start left and upper left are 0: the predictor is up.
    for (int32_t i = 0; i < bpp; ++i) out[i] = static_cast<uint8_t>(row[i] - up[i]);
    for (int32_t i = bpp; i < n; ++i) {
        const int left = row[i - bpp];
        const int above = up[i];
        const int upperLeft = up[i - bpp];
        const int p = left + above - upperLeft;
        const int pa = std::abs(p - left);
        const int pb = std::abs(p - above);
        const int pc = std::abs(p - upperLeft);
        // The tie order of left, up, upper left must match the decoder's, or it would add back
        // another predictor. A byte of 5 with predictor 10 is stored as 251, and 251 + 10 wraps
        // back to 5.
        const int predictor = (pa <= pb && pa <= pc) ? left : (pb <= pc ? above : upperLeft);
        out[i] = static_cast<uint8_t>(row[i] - predictor);
    }
}
