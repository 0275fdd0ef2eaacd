#pragma once
// Where the "ByteRange" array text of a signature dictionary lies in the
// saved file: its "[", found in the first bytes of the object (10,000 unless
// the caller knows that a long "Contents" string may come first).
#include <cstdint>

#include "GcwPDFFileElement.h"

class GcwPDFFileDigSig : public GcwPDFFileElement {
public:
    static constexpr int32_t kWindow = 10000;

    GcwPDFFileDigSig(GAPDFFile& stream, uint64_t objectOffset, int32_t window = kWindow);
    ~GcwPDFFileDigSig() override;

    // The file offset of the "[", or -1 when it was not found.
    int64_t GetByteRangeOffset() const { return fByteRangeOffset; }

private:
    int64_t fByteRangeOffset = -1;
};
