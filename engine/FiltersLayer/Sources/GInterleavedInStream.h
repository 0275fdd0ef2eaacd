#pragma once
// Turns planar samples into interleaved ones: the source holds the planes in
// blocks of `chunkSize` bytes, channel after channel; this stream delivers
// one sample of each channel in turn. Samples of two bytes are stored least
// significant byte first in the planes and delivered most significant byte
// first.
#include <cstdint>

#include "GBuffer.h"
#include "GFilterInStream.h"
#include "GTable.h"

class GInterleavedInStream : public GFilterInStream {
public:
    // Adopts a heap-allocated source (deleted with this stream, also when
    // this constructor throws). channels and chunkSize must be at least 1
    // and sampleWidth 1 or 2; anything else raises 2452.
    GInterleavedInStream(GInStream* source, int32_t channels, int32_t chunkSize, int32_t sampleWidth);

    // An interleaving stream over Clone of the source with the same pending
    // bytes, or null when the source cannot be cloned.
    GInStream* Clone() override;
    int32_t Read(GBuffer& out, int32_t max) override;
    void Rewind() override;

private:
    // Fills fPending with the next interleaved step; false at the end.
    bool Step();

    int32_t fChannels;
    int32_t fChunkSize;
    int32_t fSampleWidth;
    GBuffer fPending;
    int32_t fPendingStart;  // bytes of fPending already delivered
    GTable<GBuffer> fPlanes;
};
