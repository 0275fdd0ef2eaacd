#pragma once
// Turns packed samples of 1, 2 or 4 bits (most significant bits first) into
// one byte per sample holding the raw value 0 .. 2^bits - 1, unscaled. Rows
// play no part: bits that pad a row to a byte boundary come out as samples
// too (GImageBitExpander drops them). With 8 or more bits per sample the
// source's bytes pass unchanged.
#include <cstdint>

#include "GBuffer.h"
#include "GFilterInStream.h"

class GBitExpander : public GFilterInStream {
public:
    // bits below 1 raise 2452 (an adopted source is deleted then too). Widths
    // other than 1, 2 and 4 below 8 take one sample per byte: its top bits.
    GBitExpander(GInStream& source, int32_t bits);
    GBitExpander(GInStream* source, int32_t bits);

    // A new expander owning Clone of the source, with the same bits and the
    // same samples still pending; null when the source cannot be cloned.
    GInStream* Clone() override;
    int32_t Read(GBuffer& out, int32_t max) override;
    void Rewind() override;

private:
    void Init();

    int32_t fBits;
    int32_t fSamplesPerByte;
    uint8_t fFirstMask;      // the bits of the first sample of a byte
    GBuffer fPending;        // samples expanded beyond the last Read's max
    GBuffer fPacked;         // scratch: the bytes read from the source
};
