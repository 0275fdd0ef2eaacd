#pragma once
// Packs one-byte samples into 1, 2, 4 or 8 bits each, most significant bits
// first; only the low bits of every sample are kept. With a row width, every
// row is padded with zero samples to a whole byte, so that each packed row
// starts on a byte boundary.
#include <cstdint>

#include "GBuffer.h"
#include "GFilterInStream.h"

class GBitCompressor : public GFilterInStream {
public:
    // Both adopt a heap-allocated source (deleted with this stream, also when
    // the constructor throws). bits other than 1, 2, 4 and 8 raise 2452. A
    // row width of 0 or less means no rows.
    GBitCompressor(GInStream* source, int32_t bits);
    GBitCompressor(GInStream* source, int32_t bits, int32_t rowWidth);

    // A new compressor over Clone of the source with the same bits, row
    // width and place in the current row; null when the source cannot be
    // cloned.
    GInStream* Clone() override;
    int32_t Read(GBuffer& out, int32_t max) override;
    void Rewind() override;

private:
    // Gathers up to wanted samples into fSamples; rows are padded.
    void FetchRows(int64_t wanted);

    int32_t fBits;
    int32_t fSamplesPerByte;
    int32_t fMask;
    int32_t fRowWidth;     // samples per row; 0 or less: no rows
    int32_t fRowPosition;  // samples of the current row already taken
    int32_t fPadding;      // zero samples after each row
    GBuffer fSamples;      // scratch: the samples of one Read
    GBuffer fPiece;        // scratch: one Read of the source
};
