#pragma once
// RunLength encoding: runs of 2 to 128 equal bytes as a repeat run (length
// byte 257 - n and the byte), everything else as literal runs of up to 128
// bytes (length byte n - 1 and the bytes), then the end-of-data byte 128.
// Inside a literal run a repeat run begins at the third equal byte. The
// source is read until its Read returns 0 or less. Every Read completes the
// runs it starts; what goes beyond max is kept for the next Read.
#include <cstdint>

#include "GBuffer.h"
#include "GStepFilter.h"

class GRunLengthEncode : public GStepFilter {
public:
    // Borrows the source, which must outlive the filter.
    explicit GRunLengthEncode(GInStream& source);
    // Takes ownership of a heap-allocated source (deleted with the filter).
    explicit GRunLengthEncode(GInStream* source);

    // A filter over a clone of the source in the same state; null when the
    // source cannot be cloned.
    GInStream* Clone() override;

private:
    // Encodes one run (or the end) into out.
    void Step(GBuffer& out) override;
};
