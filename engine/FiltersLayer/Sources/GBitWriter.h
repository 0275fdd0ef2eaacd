#pragma once
// Writes fields of up to 32 bits (64 with Write64), most significant bit
// first, to an output stream, gathering them in blocks of 1,024 bytes.
#include <cstdint>

#include "GBuffer.h"

class GOutStream;

class GBitWriter {
public:
    // Borrows the destination, which must outlive the writer. Nothing is
    // written on destruction: call Flush.
    explicit GBitWriter(GOutStream& destination);

    GBitWriter(const GBitWriter&) = delete;
    GBitWriter& operator=(const GBitWriter&) = delete;

    // Writes the low n bits of value, the most significant first. n of 0 or
    // less writes nothing; above 32, zero bits come before the 32 of value.
    void Write(uint32_t value, int32_t n);
    // Writes n bits of the 64-bit number high:low; n above 64 puts zero bits
    // first.
    void Write64(uint32_t low, uint32_t high, int32_t n);
    // Writes n bits, all 1 when bit is not 0, all 0 otherwise.
    void WriteFill(uint32_t bit, int32_t n);
    // The next write starts a new byte; the rest of the current byte stays 0.
    void Align();
    // Writes what was gathered up to and including the current byte (its
    // unused low bits 0). The next write then starts a new byte, so that no
    // byte reaches the destination twice.
    void Flush();

private:
    static constexpr int32_t kBlockSize = 1024;

    GOutStream* fDestination;
    GBuffer fBlock;     // the bytes gathered; the last one is the current byte
    uint8_t fBitsFree;  // free bits of the current byte, 0 .. 8
};
