/*
 * Turns PNG-filtered rows back into raw bytes. Read first delivers what an earlier call left
 * pending, then fetches a tag byte and row at a time, decodes it in place and hands it out,
 * keeping what exceeds max. Each decoded row is swapped into fPrevious, since the next row's
 * filter may refer to it.
 */
#include "GPNGOptiDecode.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "GException.h"

namespace {

inline uint8_t Paeth(int left, int up, int upperLeft) {
    const int p = left + up - upperLeft;
    const int pa = std::abs(p - left);
    const int pb = std::abs(p - up);
    const int pc = std::abs(p - upperLeft);
    // Ties go to left, then up, in the order the encoder uses. Left 10, up 20 and upper left 12
    // give p = 18 and distances 8, 2 and 6, so up is chosen.
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(left);
    if (pb <= pc) return static_cast<uint8_t>(up);
    return static_cast<uint8_t>(upperLeft);
}

}  // namespace

GPNGOptiDecode::GPNGOptiDecode(GInStream* source, int32_t columns, int32_t colors, int32_t bpc)
    : GFilterInStream(source), fGeometry(columns, colors, bpc), fPendingStart(0) {}

GInStream* GPNGOptiDecode::Clone() { return nullptr; }

void GPNGOptiDecode::DecodeRow() {
    const int32_t n = fCurrent.Length() - 1;
    const uint8_t tag = fCurrent[0];
    if (tag > 4) throw GSimpleException(2457);
    // Missing bytes of the previous row read as zeros.
    if (fPrevious.Length() < n + 1) {
        const int32_t had = fPrevious.Length();
        fPrevious.SetLength(n + 1);
        std::memset(fPrevious.Data() + had, 0, static_cast<size_t>(n + 1 - had));
    }
    uint8_t* row = fCurrent.Data() + 1;
    const uint8_t* up = fPrevious.Data() + 1;
    // Capped at n so that the loops over the first pixel stay inside a short last row: 3-byte
    // pixels and 2 remaining bytes give 2.
    const int32_t bpp = static_cast<int32_t>(std::min<int64_t>(fGeometry.PixelBytes(), n));
    switch (tag) {
        case 0:
            break;
        case 1:
            // Must run upwards: row[i - bpp] has to be decoded already. The first bpp bytes have a
            // left of 0 and stay as they are.
            for (int32_t i = bpp; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
            break;
        case 2:
            for (int32_t i = 0; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + up[i]);
            break;
        case 3:
            for (int32_t i = 0; i < bpp; ++i) row[i] = static_cast<uint8_t>(row[i] + (up[i] >> 1));
            for (int32_t i = bpp; i < n; ++i)
                row[i] = static_cast<uint8_t>(row[i] + ((row[i - bpp] + up[i]) >> 1));
            break;
        case 4:
            // With left and upper left 0 the predictor is up.
            for (int32_t i = 0; i < bpp; ++i) row[i] = static_cast<uint8_t>(row[i] + up[i]);
            for (int32_t i = bpp; i < n; ++i)
                row[i] = static_cast<uint8_t>(row[i] + Paeth(row[i - bpp], up[i], up[i - bpp]));
            break;
    }
}

int32_t GPNGOptiDecode::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (max <= 0) return -1;
    PrepareOutput(out, max);
    DeliverPending(out, max, fPending, fPendingStart);
    while (out.Length() < max) {
        // The tag byte and the row, read together.
        const int32_t got = ReadFull(Source(), fCurrent, fGeometry.RowBytes() + 1);
        // A lone tag byte carries no row data and counts as the end.
        if (got < 2) break;
        DecodeRow();
        DeliverOrKeep(out, max, fCurrent.Data() + 1, got - 1, fPending, fPendingStart);
        // The decoded row is the next row's "up".
        fPrevious.Swap(fCurrent);
    }
    return out.Length() > 0 ? out.Length() : -1;
}

void GPNGOptiDecode::Rewind() {
    Source().Rewind();
    // The first row must again see zeros above it.
    fPrevious.Clear();
    fPending.Clear();
    fPendingStart = 0;
}
