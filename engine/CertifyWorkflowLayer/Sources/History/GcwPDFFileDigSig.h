#pragma once
// Where the "ByteRange" array text of a signature dictionary lies in the
// saved file: its "[", found in the first 10,000 bytes of the object.
#include <cstdint>

#include "GcwPDFFileElement.h"

class GcwPDFFileDigSig : public GcwPDFFileElement {
public:
    GcwPDFFileDigSig(GAPDFFile& stream, uint64_t objectOffset);
    ~GcwPDFFileDigSig() override;

    // The file offset of the "[", or -1 when it was not found.
    int64_t GetByteRangeOffset() const { return fByteRangeOffset; }

private:
    int64_t fByteRangeOffset = -1;
};
