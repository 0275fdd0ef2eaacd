#pragma once
// An input stream that can step back over bytes it has delivered and return
// to a remembered position.
#include <cstdint>

#include "GInStream.h"

class GBufferedInStream : public GInStream {
public:
    // Steps back over up to n bytes already delivered; returns how many it
    // stepped back (a caller that needs the whole distance compares).
    virtual int32_t Unread(int32_t n) = 0;
    // Remembers the current position.
    virtual void SetMark() = 0;
    // Returns to the marked position and forgets the mark; the result is the
    // number of bytes stepped back, or -1 when there was no mark.
    virtual int32_t ResetToMark() = 0;

protected:
    GBufferedInStream() = default;
};
