#pragma once
// RunLength encoding: runs of 2 to 128 equal bytes as a repeat run (length
// byte 257 - n and the byte), everything else as literal runs of up to 128
// bytes (length byte n - 1 and the bytes), then the end-of-data byte 128.
// Inside a literal run a repeat run begins at the third equal byte. The
// source is read until its Read returns 0 or less.
#include <cstdint>

#include "GBuffer.h"
#include "GInStream.h"

class GRunLengthEncode : public GInStream {
public:
    // Borrows the source, which must outlive the filter.
    explicit GRunLengthEncode(GInStream& source);
    // Takes ownership of a heap-allocated source (deleted with the filter).
    explicit GRunLengthEncode(GInStream* source);
    ~GRunLengthEncode() override;

    // A filter over a clone of the source in the same state; null when the
    // source cannot be cloned.
    GInStream* Clone() override;
    // Every Read completes the runs it starts; what goes beyond max is kept
    // for the next Read.
    int32_t Read(GBuffer& out, int32_t max) override;
    void Rewind() override;

private:
    enum State : int32_t { kStart = 0, kLiteral = 1, kRepeat = 2, kEnded = 3 };

    bool NextByte(uint8_t& b);
    // Steps back over the byte just taken (it is always in the current piece).
    void StepBack() { --fInputPos; }
    // Encodes one run (or the end) into out and updates the state.
    void EncodeRun(GBuffer& out);

    GInStream* fSource;
    bool fOwnsSource;
    GBuffer fPending;  // encoded bytes beyond the caller's max
    int32_t fState;
    GBuffer fInput;    // the last piece read from the source
    int32_t fInputPos;
};
