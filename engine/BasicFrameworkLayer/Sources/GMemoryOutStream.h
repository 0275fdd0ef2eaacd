#pragma once
// An output stream that appends to a borrowed GBuffer. It cannot move:
// Skip, Rewind and Flush do nothing.
#include <cstdint>

#include "GOutStream.h"

class GBuffer;

class GMemoryOutStream : public GOutStream {
public:
    // The buffer must outlive the stream.
    explicit GMemoryOutStream(GBuffer& buffer);
    ~GMemoryOutStream() override;

    int32_t Write(const GBuffer& in) override;

private:
    GBuffer* fBuffer;
};
