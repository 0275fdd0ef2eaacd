#pragma once
// MD5 message digests (RFC 1321) of raw memory, byte buffers and streams.
#include <cstdint>

class GBuffer;
class GInStream;

// The running digest; owned by the caller, on the stack as a rule.
struct MD5Context {
    uint32_t state[4];   // A, B, C, D
    uint32_t count[2];   // bits hashed so far, modulo 2^64, low word first
    uint8_t buffer[64];  // input not yet hashed: count / 8 mod 64 bytes of it
};

void MD5Init(MD5Context& context);
// Adds `length` bytes; every complete 64-byte block is hashed at once.
void MD5Update(MD5Context& context, const void* data, uint32_t length);
// Appends the padding and the bit count, writes the 16 digest bytes to
// `digest` and sets all of the context to zero.
void MD5Final(uint8_t digest[16], MD5Context& context);

// Each replaces the content of `out`: the 16 digest bytes, or their form as 32
// lowercase hexadecimal digits, first byte first.
void MD5Digest(const GBuffer& in, GBuffer& out);
void MD5HexDigest(const GBuffer& in, GBuffer& out);
// The digest of everything the stream yields from where it stands; the stream
// is left at its end and is not rewound.
void MD5StreamDigest(GInStream& in, GBuffer& out);
void MD5StreamHexDigest(GInStream& in, GBuffer& out);
