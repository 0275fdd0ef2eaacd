#pragma once
// The RC4 stream cipher as an input stream over a source: the bytes read are
// the source's bytes XORed with the key stream, so the same filter encrypts
// and decrypts.
#include <cstdint>

#include "GBuffer.h"
#include "GFilterInStream.h"
#include "RC4.h"

class GRC4EnDeCrypt : public GFilterInStream {
public:
    // Takes ownership of `source` (also when it throws) and copies the key.
    // A key needs at least one byte: an empty one raises GSimpleException
    // 2462 (only the first 256 bytes of a longer key count).
    GRC4EnDeCrypt(GInStream* source, const GBuffer& key);
    // Wipes the key and the cipher state, then deletes the source.
    ~GRC4EnDeCrypt() override;

    // A filter over the source's clone, at the same point of the key stream;
    // null when the source cannot be cloned.
    GInStream* Clone() override;
    // The source's Read, deciphered in place; its result is returned as is.
    int32_t Read(GBuffer& out, int32_t max) override;
    // Rewinds the source and starts the key stream over.
    void Rewind() override;

private:
    uint8_t fState[kRC4StateSize];
    GBuffer fKey;
};
