#include "GJBIG2StreamInput.h"

namespace {
const int32_t kJBIG2BlockSize = 4096;
}  // namespace

GJBIG2StreamInput::GJBIG2StreamInput(GInStream* source, bool ownsSource)
    : fSource(source), fCurrent(nullptr), fEnd(nullptr), fOwnsSource(ownsSource) {}

GJBIG2StreamInput::~GJBIG2StreamInput() {
    if (fOwnsSource) delete fSource;
}

int32_t GJBIG2StreamInput::GetByte() {
    if (fCurrent == fEnd) {
        // The source's Read replaces the block, so the pointers go first:
        // they must not outlive the bytes they point into if it throws.
        fCurrent = fEnd = nullptr;
        const int32_t n = fSource->Read(fBlock, kJBIG2BlockSize);
        if (n <= 0 || fBlock.Length() <= 0) return -1;
        fCurrent = fBlock.Data();
        fEnd = fCurrent + fBlock.Length();
    }
    return *fCurrent++;
}

int32_t GJBIG2StreamInput::Query() { return -1; }

int32_t GJBIG2StreamInput::Reset() {
    fCurrent = fEnd = nullptr;
    fBlock.Clear();
    fSource->Rewind();
    return 0;
}
