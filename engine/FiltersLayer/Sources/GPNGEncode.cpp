#include "GPNGEncode.h"

#include <algorithm>
#include <cstring>

GPNGEncode::GPNGEncode(GInStream& source, int32_t columns, int32_t colors, int32_t bpc)
    : GPredictorFilter(source, columns, colors, bpc) {}

GPNGEncode::GPNGEncode(GInStream* source, int32_t columns, int32_t colors, int32_t bpc)
    : GPredictorFilter(source, columns, colors, bpc) {}

bool GPNGEncode::NextRow(GBuffer& row) {
    // The raw row is kept as the next row's "up": it must not change under
    // us when the source reuses memory it lent us. A whole row is asked for
    // until it came, so that a source returning short counts cannot split
    // it.
    const int32_t n = ReadFull(Source(), fCurrent, fGeometry.RowBytes());
    if (n <= 0) return false;
    if (fPrevious.Length() < n) {
        const int32_t had = fPrevious.Length();
        fPrevious.SetLength(n);
        std::memset(fPrevious.Data() + had, 0, static_cast<size_t>(n - had));
    }
    row.SetLength(n + 1);
    row.Data()[0] = Tag();
    const int32_t bpp = static_cast<int32_t>(std::min<int64_t>(fGeometry.PixelBytes(), n));
    Filter(fCurrent.Data(), fPrevious.Data(), n, bpp, row.Data() + 1);
    fPrevious.Swap(fCurrent);
    return true;
}

void GPNGEncode::Rewind() {}
