#include "GPredictorGeometry.h"

#include "GException.h"

GPredictorGeometry::GPredictorGeometry(int32_t columns, int32_t colors, int32_t bpc)
    : fColumns(columns), fColors(colors), fBPC(bpc), fRowBytes(0), fPixelBytes(0) {
    if (columns < 1 || colors < 1) throw GSimpleException(2452);
    if (bpc != 1 && bpc != 2 && bpc != 4 && bpc != 8 && bpc != 16) throw GSimpleException(2452);
    // colors x bpc stays below 2^35 and columns below 2^31, so the test
    // below decides before anything can overflow.
    const int64_t pixelBits = static_cast<int64_t>(colors) * bpc;
    const int64_t maxBits = static_cast<int64_t>(kMaxRowBytes) * 8;
    if (pixelBits > maxBits || columns > maxBits / pixelBits) throw GSimpleException(2452);
    fRowBytes = static_cast<int32_t>((columns * pixelBits - 1) / 8 + 1);
    fPixelBytes = (pixelBits - 1) / 8 + 1;
}
