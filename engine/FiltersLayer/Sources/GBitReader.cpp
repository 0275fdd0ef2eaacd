/*
 * Takes bit fields out of a block of source bytes, refilling the block when its last byte is used
 * up. A field is put together from pieces of at most one byte each.
 */
#include "GBitReader.h"

#include <algorithm>

#include "GInStream.h"

namespace {
constexpr int32_t kBlockSize = 1048576;
}  // namespace

GBitReader::GBitReader(GInStream& source) : fSource(&source), fPosition(-1), fBitsLeft(0) {}

bool GBitReader::Read(int32_t n, uint32_t& out) {
    out = 0;
    int32_t wanted = n;
    while (wanted > 0) {
        if (fBitsLeft == 0) {
            ++fPosition;
            if (fPosition >= fBlock.Length()) {
                if (fSource->Read(fBlock, kBlockSize) <= 0) {
                    fBlock.Clear();
                    // With the block empty and the position at -1, a later Read asks the source
                    // again.
                    fPosition = -1;
                    return false;
                }
                fPosition = 0;
            }
            fBitsLeft = 8;
        }
        const int32_t k = std::min<int32_t>(fBitsLeft, wanted);
        const uint32_t byte = fBlock.Data()[fPosition];
        // With 5 bits left in 0xB6 and k = 3: 0xB6 >> 2 = 0x2D, and 0x2D & 7 = 5.
        const uint32_t bits = (byte >> (fBitsLeft - k)) & ((1u << k) - 1);
        out = (out << k) | bits;
        fBitsLeft = static_cast<uint8_t>(fBitsLeft - k);
        wanted -= k;
    }
    return true;
}

void GBitReader::Align() { fBitsLeft = 0; }
