#pragma once
// Delivers its source's bytes followed by pad bytes up to the next multiple
// of a unit (the font subsetters align their tables this way). A short count
// from the source is taken as the place to pad.
#include <cstdint>

#include "GFilterInStream.h"

class GPaddedInStream : public GFilterInStream {
public:
    // Adopts a heap-allocated source (deleted with this stream) and rewinds
    // it. A unit of 0 or 1 pads nothing.
    GPaddedInStream(GInStream* source, uint32_t unit, uint8_t pad);

    // A padded stream over Clone of the source at the same count, or null
    // when the source cannot be cloned.
    GInStream* Clone() override;
    int32_t Read(GBuffer& out, int32_t max) override;
    void Rewind() override;

private:
    uint64_t fCount;     // bytes delivered since the last rewind
    uint32_t fUnit;
    uint8_t fPad;
};
