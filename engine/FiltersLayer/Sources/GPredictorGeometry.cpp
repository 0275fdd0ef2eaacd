#include "GPredictorGeometry.h"

#include <algorithm>

#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"

namespace {
constexpr int32_t kRowPiece = 1 << 20;
}  // namespace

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

int32_t GPredictorGeometry::ReadRow(GInStream& source, GBuffer& row, int32_t n) {
    row.Clear();
    if (n <= 0) return 0;
    int32_t got = source.Read(row, std::min(n, kRowPiece));
    if (got <= 0) {
        row.Clear();
        return 0;
    }
    if (!row.IsOwned()) row.Assign(row.Data(), got);
    if (got < n) {
        GBuffer piece;
        while (row.Length() < n) {
            got = source.Read(piece, std::min(n - row.Length(), kRowPiece));
            if (got <= 0) break;
            row.Append(piece.Data(), got);
        }
    }
    return row.Length();
}

int32_t GPredictorGeometry::ReadRowAsGiven(GInStream& source, GBuffer& row, int32_t n) {
    const int32_t got = source.Read(row, n);
    if (got <= 0) return got;
    if (!row.IsOwned()) row.Assign(row.Data(), got);
    return got;
}
