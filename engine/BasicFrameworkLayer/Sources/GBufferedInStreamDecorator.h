#pragma once
// Reads its source ahead in chunks and can step back over the chunk being
// read and the one before it. Chunks are exchanged by swapping buffer
// headers, never copied.
#include <cstdint>

#include "GBuffer.h"
#include "GBufferedInStream.h"

class GBufferedInStreamDecorator : public GBufferedInStream {
public:
    // Borrows the source, which must outlive the decorator.
    GBufferedInStreamDecorator(GInStream& source, int32_t chunkSize);
    // Takes ownership of a heap-allocated source (deleted with the decorator,
    // also when this constructor fails).
    GBufferedInStreamDecorator(GInStream* source, int32_t chunkSize);
    ~GBufferedInStreamDecorator() override;

    // Not clonable: null.
    GInStream* Clone() override;
    int32_t Read(GBuffer& out, int32_t max) override;
    void Rewind() override;
    int32_t DataError() const override { return fSource->DataError(); }

    // At most the bytes of the chunk being read and of one chunk before it can
    // be stepped back over.
    int32_t Unread(int32_t n) override;
    void SetMark() override;
    int32_t ResetToMark() override;

private:
    bool Refill();

    int32_t fChunkSize;
    GInStream* fSource;
    bool fOwnsSource;
    GBuffer fCurrent;
    GBuffer fPrevious;
    GBuffer fSpare;
    // True while the read position lies in the older chunk (the two chunks
    // are swapped until the next refill).
    bool fSteppedBack;
    const uint8_t* fReadPos;
    const uint8_t* fChunkStart;
    const uint8_t* fChunkEnd;
    // -1: no mark; otherwise the bytes delivered since SetMark.
    int32_t fMarkCount;
};
