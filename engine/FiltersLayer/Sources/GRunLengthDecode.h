#pragma once
// RunLengthDecode: a length byte 0 to 127 is followed by that many plus one
// literal bytes, a length byte 129 to 255 by one byte repeated 257 minus the
// length times, and 128 ends the data. Data that ends without 128 is taken as
// complete; damaged data decodes to whatever its length bytes describe.
#include <cstdint>

#include "GBuffer.h"
#include "GInStream.h"

class GRunLengthDecode : public GInStream {
public:
    // Borrows the source, which must outlive the filter.
    explicit GRunLengthDecode(GInStream& source);
    // Takes ownership of a heap-allocated source (deleted with the filter).
    explicit GRunLengthDecode(GInStream* source);
    ~GRunLengthDecode() override;

    // A filter over a clone of the source in the same state; null when the
    // source cannot be cloned.
    GInStream* Clone() override;
    int32_t Read(GBuffer& out, int32_t max) override;
    void Rewind() override;

private:
    bool NextByte(uint8_t& b);

    GInStream* fSource;
    bool fOwnsSource;
    GBuffer fPending;  // decoded bytes beyond the caller's max
    bool fEnded;
    GBuffer fInput;    // the last piece read from the source
    int32_t fInputPos;
};
