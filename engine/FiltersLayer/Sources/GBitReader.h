#pragma once
// Reads fields of 1 to 32 bits, most significant bit first, from an input
// stream (shading data, font data, cross-reference streams). The stream is
// read ahead in blocks of up to 1 MiB.
#include <cstdint>

#include "GBuffer.h"

class GInStream;

class GBitReader {
public:
    // Borrows the source, which must outlive the reader.
    explicit GBitReader(GInStream& source);

    GBitReader(const GBitReader&) = delete;
    GBitReader& operator=(const GBitReader&) = delete;

    // Reads n bits into out, the first bit read ending up as the most
    // significant. False when the source ended first (out then holds the
    // bits that were there). n of 0 or less reads nothing; for n above 32
    // out keeps the last 32 bits read.
    bool Read(int32_t n, uint32_t& out);
    // Drops the unread bits of the current byte: the next Read starts at
    // the next byte.
    void Align();

private:
    GInStream* fSource;
    GBuffer fBlock;
    int32_t fPosition;  // index of the current byte in fBlock; -1 before the first read
    uint8_t fBitsLeft;  // unread bits of the current byte, 0 .. 8
};
