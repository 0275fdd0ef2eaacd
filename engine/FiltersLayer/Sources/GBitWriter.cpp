/*
 * Collects bit fields in a block whose last byte is still being filled, and passes the block on
 * when it is full or on Flush. Write64 and WriteFill split their work into calls of Write.
 */
#include "GBitWriter.h"

#include <algorithm>

#include "GOutStream.h"

GBitWriter::GBitWriter(GOutStream& destination) : fDestination(&destination), fBitsFree(0) {
    fBlock.Reserve(kBlockSize);
}

void GBitWriter::Write(uint32_t value, int32_t n) {
    if (n > 32) {
        // WriteFill passes at most 32 bits at a time, so this does not recurse further.
        WriteFill(0, n - 32);
        n = 32;
    }
    int32_t remaining = n;
    while (remaining > 0) {
        if (fBitsFree == 0) {
            if (fBlock.Length() == kBlockSize) {
                fDestination->Write(fBlock);
                fBlock.Clear();
            }
            fBlock.AppendByte(0);
            fBitsFree = 8;
        }
        // A field may cross bytes: 101 with 2 bits free puts 10 there and the last 1 at the top of
        // the next byte.
        const int32_t k = std::min<int32_t>(fBitsFree, remaining);
        // The k most significant of the bits still to write.
        const uint32_t bits = static_cast<uint32_t>((uint64_t{value} >> (remaining - k)) & ((1u << k) - 1));
        uint8_t& byte = fBlock.Data()[fBlock.Length() - 1];
        byte = static_cast<uint8_t>(byte | (bits << (fBitsFree - k)));
        fBitsFree = static_cast<uint8_t>(fBitsFree - k);
        remaining -= k;
    }
}

void GBitWriter::Write64(uint32_t low, uint32_t high, int32_t n) {
    if (n > 32) {
        Write(high, n - 32);
        Write(low, 32);
    } else {
        Write(low, n);
    }
}

void GBitWriter::WriteFill(uint32_t bit, int32_t n) {
    const uint32_t all = bit != 0 ? 0xFFFFFFFFu : 0u;
    while (n > 0) {
        const int32_t k = std::min<int32_t>(n, 32);
        Write(all, k);
        n -= k;
    }
}

void GBitWriter::Align() { fBitsFree = 0; }

void GBitWriter::Flush() {
    if (fBlock.IsEmpty()) return;
    fDestination->Write(fBlock);
    fBlock.Clear();
    // The current byte left with the block; a count above 0 would make Write index into an empty
    // block.
    fBitsFree = 0;
}
