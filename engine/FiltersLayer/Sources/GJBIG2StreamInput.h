#pragma once
// A JBIG2StreamInput over an engine input stream, read in blocks of 4,096
// bytes. Exceptions of the source pass through GetByte and Reset.
#include <cstdint>

#include "GBuffer.h"
#include "GInStream.h"
#include "JBIG2StreamInput.h"

class GJBIG2StreamInput : public JBIG2StreamInput {
public:
    // Borrows the source (which must outlive the input) unless ownsSource is
    // set; then the source is deleted with the input.
    explicit GJBIG2StreamInput(GInStream* source, bool ownsSource = false);
    ~GJBIG2StreamInput() override;

    int32_t GetByte() override;
    // Always -1.
    int32_t Query() override;
    // Rewinds the source and forgets the block read; returns 0.
    int32_t Reset() override;

private:
    GInStream* fSource;
    GBuffer fBlock;              // the last block read from the source
    const uint8_t* fCurrent;     // next byte of it, null before the first block
    const uint8_t* fEnd;         // end of it
    bool fOwnsSource;
};
