#pragma once
// RunLengthDecode: a length byte 0 to 127 is followed by that many plus one
// literal bytes, a length byte 129 to 255 by one byte repeated 257 minus the
// length times, and 128 ends the data. Data that ends without 128 is taken as
// complete; damaged data decodes to whatever its length bytes describe.
#include <cstdint>

#include "GBuffer.h"
#include "GStepFilter.h"

class GRunLengthDecode : public GStepFilter {
public:
    // Borrows the source, which must outlive the filter.
    explicit GRunLengthDecode(GInStream& source);
    // Takes ownership of a heap-allocated source (deleted with the filter).
    explicit GRunLengthDecode(GInStream* source);

    // A filter over a clone of the source in the same state; null when the
    // source cannot be cloned.
    GInStream* Clone() override;

private:
    // Appends the bytes of the next run.
    void Step(GBuffer& out) override;
};
