/*
 * Turns raw rows into horizontal differences; the base class reads each row and hands it to
 * Convert, which overwrites it in place.
 */
#include "GTIFFPred2Encode.h"

GTIFFPred2Encode::GTIFFPred2Encode(GInStream& source, int32_t columns, int32_t colors, int32_t bpc)
    : GTIFFPred2Filter(source, columns, colors, bpc) {}

GTIFFPred2Encode::GTIFFPred2Encode(GInStream* source, int32_t columns, int32_t colors, int32_t bpc)
    : GTIFFPred2Filter(source, columns, colors, bpc) {}

void GTIFFPred2Encode::Rewind() {}

void GTIFFPred2Encode::Convert(uint8_t* row, int32_t n) const {
    // From the row's end backwards, so that every sample is differenced
    // against a raw one.
    const int32_t colors = fGeometry.Colors();
    const int32_t bpc = fGeometry.BitsPerComponent();
    if (bpc == 8) {
        for (int32_t i = n - 1; i >= colors; --i) row[i] = static_cast<uint8_t>(row[i] - row[i - colors]);
    } else if (bpc == 16) {
        const int32_t samples = n / 2;
        for (int32_t s = samples - 1; s >= colors; --s) {
            uint8_t* p = row + 2 * static_cast<int64_t>(s);
            const uint8_t* q = row + 2 * static_cast<int64_t>(s - colors);
            // The difference may fall below zero; storing only its low 16 bits gives it modulo
            // 65536, so 1 after 2 becomes 0xFFFF.
            const uint32_t v = ((p[0] << 8) | p[1]) - ((q[0] << 8) | q[1]);
            p[0] = static_cast<uint8_t>(v >> 8);
            p[1] = static_cast<uint8_t>(v);
        }
    } else {
        // Widened before multiplying, as n * 8 can pass the 32-bit range; 3 bytes of 4-bit samples
        // give 6.
        const int64_t samples = static_cast<int64_t>(n) * 8 / bpc;
        for (int64_t s = samples - 1; s >= colors; --s)
            SetPacked(row, s, bpc, GetPacked(row, s, bpc) - GetPacked(row, s - colors, bpc));
    }
}
