#pragma once
// The byte source that the JBIG2 page decoder reads: the embedded JBIG2 data
// of a stream, or its "JBIG2Globals" stream.
#include <cstdint>

class JBIG2StreamInput {
public:
    virtual ~JBIG2StreamInput();

    // The next byte, 0 to 255, or -1 at the end.
    virtual int32_t GetByte() = 0;
    // Part of the interface for decoders that ask it; the page decoder never
    // does, and the engine's input answers -1.
    virtual int32_t Query() = 0;
    // Starts again at the first byte; returns 0.
    virtual int32_t Reset() = 0;

protected:
    JBIG2StreamInput() = default;
    JBIG2StreamInput(const JBIG2StreamInput&) = delete;
    JBIG2StreamInput& operator=(const JBIG2StreamInput&) = delete;
};
