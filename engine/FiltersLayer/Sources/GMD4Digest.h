#pragma once
// An MD4 digest (RFC 1320) fed in pieces. A digest can be copied and both
// copies continued on their own, and Final leaves the digest as it was, so
// that one running digest can give the digest of each of its prefixes.
#include <cstddef>
#include <cstdint>

class GBuffer;
class GInStream;

class GMD4Digest {
public:
    // A fresh digest: nothing fed yet.
    GMD4Digest();
    GMD4Digest(const GMD4Digest& other);
    GMD4Digest& operator=(const GMD4Digest& other);
    ~GMD4Digest();

    void Update(const void* data, size_t length);
    void Update(const GBuffer& buffer);
    // Adds everything the stream yields from where it stands, read in pieces
    // of up to 1 MiB; the stream is left at its end and is not rewound.
    void Update(GInStream& stream);
    // The 16 digest bytes of everything fed so far; feeding may go on.
    void Final(uint8_t digest[16]) const;

private:
    struct State;
    State* fState;
};
