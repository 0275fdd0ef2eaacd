#pragma once
// An input stream over the bytes of a GBuffer.
#include <cstdint>

#include "GBufferedInStream.h"

class GBuffer;

class GMemoryInStream : public GBufferedInStream {
public:
    // Takes ownership of a heap-allocated buffer (deleted with the stream).
    explicit GMemoryInStream(GBuffer* buffer);
    // Borrows a buffer that must outlive the stream.
    explicit GMemoryInStream(const GBuffer& buffer);
    GMemoryInStream(GBuffer&&) = delete;  // a temporary would not outlive the stream
    ~GMemoryInStream() override;

    // A stream that owns a copy of the buffer, at the same position and mark.
    GInStream* Clone() override;
    int32_t Read(GBuffer& out, int32_t max) override;
    // Moves forward, never past the end.
    int64_t Skip(int64_t n) override;
    void Rewind() override;

    // Moves back by n, not below the first byte; returns the distance moved.
    int32_t Unread(int32_t n) override;
    void SetMark() override;
    // Back to the mark: the old position minus the mark, or -1 without a mark.
    int32_t ResetToMark() override;

    virtual int32_t Length() const;

private:
    GMemoryInStream(GBuffer* buffer, int32_t position, int32_t mark);

    const GBuffer* fBuffer;
    bool fOwnsBuffer;
    int32_t fPosition;
    int32_t fMark;  // -1: none
};
