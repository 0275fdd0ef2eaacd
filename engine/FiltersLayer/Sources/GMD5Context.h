#pragma once
// An MD5 digest (RFC 1321) fed in steps from raw memory, byte buffers and
// whole streams; callers keep it on the stack. It hashes with the same
// routines as the MD5 functions, so both give the same digests.
#include <cstddef>
#include <cstdint>

#include "MD5.h"

class GBuffer;
class GInStream;

class GMD5Context {
public:
    // Ready for a first digest, as after Init.
    GMD5Context();

    // Starts a new digest: the initial state of RFC 1321 and nothing hashed.
    GMD5Context& Init();
    void Update(const void* data, size_t length);
    void UpdateBuffer(const GBuffer& buffer);
    // Adds everything the stream yields from where it stands, read in pieces
    // of up to 1 MiB; the stream is left at its end and is not rewound.
    void UpdateStream(GInStream& stream);
    // Appends the padding and the bit count and writes the 16 digest bytes.
    // The object is not cleared: the padding stays hashed into it, so a new
    // digest begins with Init.
    void Final(uint8_t digest[16]);

private:
    MD5Context fContext;
};
