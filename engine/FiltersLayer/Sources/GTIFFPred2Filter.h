#pragma once
// The common part of the TIFF predictor 2 filters (horizontal differencing):
// rows are converted one by one and delivered through a pending buffer. Every
// sample after the first pixel is combined with the sample Colors positions
// before it in the same row, modulo 2^bpc; 16-bit samples are big-endian
// byte pairs, narrower ones packed most significant bits first, and every
// sample position of the row's bytes takes part (spare bits at a row's end
// included).
#include <cstdint>

#include "GBuffer.h"
#include "GPredictorFilter.h"

class GTIFFPred2Filter : public GPredictorFilter {
protected:
    // Parameters out of range raise 2452; an adopted source is deleted also
    // when the constructor throws.
    GTIFFPred2Filter(GInStream& source, int32_t columns, int32_t colors, int32_t bpc);
    GTIFFPred2Filter(GInStream* source, int32_t columns, int32_t colors, int32_t bpc);

    // Converts the row in place.
    virtual void Convert(uint8_t* row, int32_t n) const = 0;

    // Sample s of a row packed with bpc 1, 2 or 4.
    static uint32_t GetPacked(const uint8_t* row, int64_t s, int32_t bpc) {
        const int64_t bit = s * bpc;
        const int shift = 8 - bpc - static_cast<int>(bit & 7);
        return (row[bit >> 3] >> shift) & ((1u << bpc) - 1);
    }
    static void SetPacked(uint8_t* row, int64_t s, int32_t bpc, uint32_t value) {
        const int64_t bit = s * bpc;
        const int shift = 8 - bpc - static_cast<int>(bit & 7);
        const uint32_t mask = ((1u << bpc) - 1) << shift;
        row[bit >> 3] = static_cast<uint8_t>((row[bit >> 3] & ~mask) | ((value << shift) & mask));
    }

private:
    bool NextRow(GBuffer& row) override;
};
