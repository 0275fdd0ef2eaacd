/*
 * Finds the "[" of a "/ByteRange" array by plain byte search in one window read from the object's
 * offset; without the key or the bracket the offset stays -1.
 */
#include "GcwPDFFileDigSig.h"

#include "GAPDFFile.h"
#include "GBuffer.h"

GcwPDFFileDigSig::GcwPDFFileDigSig(GAPDFFile& stream, uint64_t objectOffset, int32_t window)
    : GcwPDFFileElement(stream, objectOffset) {
    GBuffer bytes;
    ReadWindow(stream, static_cast<int64_t>(objectOffset), window, bytes);
    const int32_t key = bytes.Find(GBuffer("/ByteRange"));
    if (key < 0) return;
    const int32_t open = bytes.FindByte('[', key);
    if (open < 0) return;
    fByteRangeOffset = static_cast<int64_t>(objectOffset) + open;
}

GcwPDFFileDigSig::~GcwPDFFileDigSig() = default;
