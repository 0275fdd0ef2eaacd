#pragma once
// AES encryption or decryption of a source stream, 16-byte blocks with
// PKCS#7 padding, either each block alone or chained (CBC) with the
// initialisation vector carried in front of the data.
#include <cstdint>

#include "AES.h"
#include "GBuffer.h"
#include "GFilterInStream.h"

class GAESEnDeCrypt : public GFilterInStream {
public:
    // Takes ownership of `source` (also when it throws). `key` holds 16, 24
    // or 32 bytes; `direction` 0 encrypts, any other value decrypts; `mode` 0
    // ciphers each block alone (no initialisation vector), any other value
    // chains the blocks.
    // Chained encryption puts the initialisation vector in front of its
    // output: `iv` when it has 16 bytes, a fresh random one when it is empty.
    // Chained decryption reads the vector from the first 16 bytes of the
    // source here and ignores `iv`.
    // Raises GSimpleException 2463 for a key of another length (before
    // anything is read), 2462 for a vector that is neither empty nor 16 bytes
    // long, and 2452 when the source holds 1 to 15 bytes of vector.
    GAESEnDeCrypt(GInStream* source, const GBuffer& key, int32_t direction, int32_t mode, const GBuffer& iv);
    // Wipes the key and the round keys, then deletes the source.
    ~GAESEnDeCrypt() override;

    // The initialisation vector in use: the given or the made one when
    // encrypting, the one read from the data when decrypting.
    void GetIV(GBuffer& out) const;

    // A filter over the source's clone in the same state, without reading
    // from it; null when the source cannot be cloned.
    GInStream* Clone() override;
    // Up to max bytes, or -1 when there are none left. Decryption raises
    // GSimpleException 2453 when the data is not a whole number of blocks and
    // 2452 when the padding of the last block is wrong.
    int32_t Read(GBuffer& out, int32_t max) override;
    // Back to the first byte: an encrypting filter emits the same vector
    // again; a decrypting one reads it again from the rewound source.
    void Rewind() override;

private:
    GAESEnDeCrypt(const GAESEnDeCrypt& original, GInStream* sourceClone);

    void PrepareIV();
    void TakeShortRead(GBuffer& block, int32_t n);
    int32_t NextBlock(GBuffer& block);
    void CipherBlock(uint8_t* block);
    void RemovePadding(GBuffer& block) const;
    void WipeSecrets();
    bool Encrypting() const { return fDirection == 0; }
    bool Chaining() const { return fMode != 0; }

    GBuffer fLookAhead;
    GBuffer fPending;
    bool fAtEnd;
    bool fLastBlock;
    GBuffer fKey;
    uint32_t fRoundKeys[kAESMaxRoundKeyWords];
    int32_t fRounds;
    int32_t fDirection;
    int32_t fMode;
    GBuffer fIV;
    GBuffer fChain;
};
