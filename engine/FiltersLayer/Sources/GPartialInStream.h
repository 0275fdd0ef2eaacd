#pragma once
// A window onto a source stream: the bytes from a start offset on, at most a
// given length of them. The PDF file layer reads every stream's bytes through
// one of these over the document's file.
#include <cstdint>

#include "GFilterInStream.h"

class GPartialInStream : public GFilterInStream {
public:
    // Works on Clone of `source` (which must be cloneable; 2450 otherwise)
    // and owns that clone; `source` itself is left alone. A length of -1
    // means up to the source's end.
    GPartialInStream(GInStream& source, int64_t start, int64_t length);
    // Adopts a heap-allocated source (deleted with this stream, also when
    // this constructor throws).
    GPartialInStream(GInStream* source, int64_t start, int64_t length);

    // A partial stream over Clone of the source at the same position, or
    // null when the source cannot be cloned.
    GInStream* Clone() override;
    int32_t Read(GBuffer& out, int32_t max) override;
    int64_t Skip(int64_t n) override;
    void Rewind() override;

    // Sets the length once it is known; -1 for no limit.
    virtual void SetLength(int64_t length);

private:
    void Position();
    int64_t Remaining() const;

    int64_t fStart;
    int64_t fPosition;  // offset in the source of the next byte
    int64_t fLength;    // -1: up to the source's end
};
