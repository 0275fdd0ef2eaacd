#pragma once
// The engine's push-model output stream: its producer hands it whole buffers.
#include <cstdint>

#include "GNonCopyable.h"

class GBuffer;

class GOutStream : private GNonCopyable {
public:
    virtual ~GOutStream();

    // Writes all bytes of `in` and returns their number (the length of `in`).
    virtual int32_t Write(const GBuffer& in) = 0;
    // Moves the write position by n bytes and returns the distance moved;
    // this body cannot move and returns 0.
    virtual int64_t Skip(int64_t n);
    // Back to the first byte; this body does nothing.
    virtual void Rewind();
    // Passes on what is held back; true when done. This body holds nothing.
    virtual bool Flush();

protected:
    GOutStream() = default;
};
