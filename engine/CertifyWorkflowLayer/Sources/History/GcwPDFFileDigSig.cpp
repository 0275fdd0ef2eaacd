#include "GcwPDFFileDigSig.h"

#include "GAPDFFile.h"
#include "GBuffer.h"

namespace {

constexpr int32_t kSignatureWindow = 10000;

}  // namespace

GcwPDFFileDigSig::GcwPDFFileDigSig(GAPDFFile& stream, uint64_t objectOffset) : GcwPDFFileElement(stream, objectOffset) {
    GBuffer window;
    ReadWindow(stream, static_cast<int64_t>(objectOffset), kSignatureWindow, window);
    const int32_t key = window.Find(GBuffer("/ByteRange"));
    if (key < 0) return;
    const int32_t open = window.FindByte('[', key);
    if (open < 0) return;
    fByteRangeOffset = static_cast<int64_t>(objectOffset) + open;
}

GcwPDFFileDigSig::~GcwPDFFileDigSig() = default;
