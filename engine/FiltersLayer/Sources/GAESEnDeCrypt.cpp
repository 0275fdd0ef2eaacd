/*
 * Filters a source stream through AES, adding padding when encrypting and checking and removing it
 * when decrypting. Read hands out fPending first, then takes blocks from NextBlock and ciphers
 * them in place. NextBlock keeps one block in fLookAhead, so the last block is known before its
 * padding is removed. When chaining, fChain carries the previous cipher text block from one block
 * to the next, so blocks must pass strictly in order. The constructor and Rewind both set the
 * starting state through PrepareIV, which may already read the source.
 */
#include "GAESEnDeCrypt.h"

#include <cstring>
#include <memory>
#include <string.h>

#include "GException.h"
#include "PWin32SystemException.h"
#include "platform/PlatformRandom.h"

namespace {

// Messages: "Invalid data to decode", "Unexpected end of data", "Invalid data
// to encode", "Incorrect key length for AES encryption or decryption".
constexpr int32_t kInvalidDataToDecode = 2452;
constexpr int32_t kUnexpectedEndOfData = 2453;
constexpr int32_t kInvalidDataToEncode = 2462;
constexpr int32_t kIncorrectKeyLength = 2463;

constexpr int32_t kBlock = kAESBlockSize;

// explicit_bzero is used because a plain memset of memory about to be released may be optimised
// away.
void Wipe(GBuffer& buffer) {
    if (buffer.Data() && buffer.Length() > 0) explicit_bzero(buffer.Data(), static_cast<size_t>(buffer.Length()));
}

}  // namespace

GAESEnDeCrypt::GAESEnDeCrypt(GInStream* source, const GBuffer& key, int32_t direction, int32_t mode,
                             const GBuffer& iv)
    : GFilterInStream(source),
      fAtEnd(false),
      fLastBlock(false),
      fRoundKeys{},
      fRounds(0),
      fDirection(direction),
      fMode(mode) {
    try {
        const int32_t keyLength = key.Length();
        // Checked before the key is expanded, so the setup functions get only lengths they accept
        // and fRounds is never 0 afterwards.
        if (keyLength != 16 && keyLength != 24 && keyLength != 32) throw GSimpleException(kIncorrectKeyLength);
        // An owned copy, whatever the caller's buffer refers to, so that it
        // can be wiped.
        fKey.Assign(key.Data(), keyLength);
        fRounds = Encrypting() ? AESSetupEncrypt(fRoundKeys, fKey.Data(), 8 * keyLength)
                               : AESSetupDecrypt(fRoundKeys, fKey.Data(), 8 * keyLength);
        fIV.Assign(iv.Data(), iv.Length());
        // Needs fDirection, fMode and fIV to be set already.
        PrepareIV();
    } catch (...) {
        // The destructor does not run when a constructor throws, so the key material is wiped
        // here.
        WipeSecrets();
        throw;
    }
}

// Copies the state as it stands and does not call PrepareIV, which could read a vector from the
// middle of the cloned source or queue the vector for output again.
GAESEnDeCrypt::GAESEnDeCrypt(const GAESEnDeCrypt& original, GInStream* sourceClone)
    : GFilterInStream(sourceClone),
      fAtEnd(original.fAtEnd),
      fLastBlock(original.fLastBlock),
      fRoundKeys{},
      fRounds(original.fRounds),
      fDirection(original.fDirection),
      fMode(original.fMode) {
    try {
        fKey.Assign(original.fKey.Data(), original.fKey.Length());
        std::memcpy(fRoundKeys, original.fRoundKeys, sizeof fRoundKeys);
        fIV.Assign(original.fIV.Data(), original.fIV.Length());
        fLookAhead.Assign(original.fLookAhead.Data(), original.fLookAhead.Length());
        fPending.Assign(original.fPending.Data(), original.fPending.Length());
        fChain.Assign(original.fChain.Data(), original.fChain.Length());
    } catch (...) {
        WipeSecrets();
        throw;
    }
}

GAESEnDeCrypt::~GAESEnDeCrypt() { WipeSecrets(); }

// The round keys are wiped as well because the key can be recovered from them: an encryption
// schedule begins with the key itself.
void GAESEnDeCrypt::WipeSecrets() {
    Wipe(fKey);
    explicit_bzero(fRoundKeys, sizeof fRoundKeys);
}

void GAESEnDeCrypt::GetIV(GBuffer& out) const { out.Assign(fIV.Data(), fIV.Length()); }

void GAESEnDeCrypt::PrepareIV() {
    if (!Chaining()) {
        fChain.Clear();
        fPending.Clear();
        return;
    }
    if (Encrypting()) {
        if (fIV.IsEmpty()) {
            // Kept once made: a rewound filter must give the same output.
            fIV.SetLength(kBlock);
            const uint32_t error = ovplatform::RandomBytes(fIV.Data(), kBlock);
            if (error != 0) {
                // Emptied so that the 16 unfilled bytes cannot pass for a vector later.
                fIV.Clear();
                throw PWin32SystemException(static_cast<int32_t>(error));
            }
        } else if (fIV.Length() != kBlock) {
            throw GSimpleException(kInvalidDataToEncode);
        }
        // The vector serves twice: it is mixed into the first block, and as pending output it
        // comes out ahead of the cipher text.
        fChain.Assign(fIV.Data(), kBlock);
        fPending.Assign(fIV.Data(), kBlock);
    } else {
        // Relies on the source standing at its first byte, so Rewind rewinds it before coming
        // here.
        const int32_t n = ReadFull(Source(), fIV, kBlock);
        if (n >= 1 && n < kBlock) throw GSimpleException(kInvalidDataToDecode);
        if (n < 1) {
            // No data at all: like any short read, the end.
            fIV.Clear();
            // With fLookAhead empty as well, NextBlock reports the end at once, so the empty
            // fChain is never used.
            fAtEnd = true;
        }
        fChain.Assign(fIV.Data(), fIV.Length());
        fPending.Clear();
    }
}

// Closes the data after a read of fewer than 16 bytes. Encryption fills up the block: 13 bytes get
// three bytes of value 3, and an empty block gets sixteen of value 16, so there is always padding
// to remove. Decryption leaves a partial block as it is, for Read to reject.
void GAESEnDeCrypt::TakeShortRead(GBuffer& block, int32_t n) {
    if (n == kBlock) return;
    if (n < 1) block.Clear();
    if (Encrypting()) {
        const int32_t pad = kBlock - block.Length() % kBlock;
        for (int32_t i = 0; i < pad; ++i) block.AppendByte(static_cast<uint8_t>(pad));
    }
    fAtEnd = true;
}

// Returns the block's length, or -1 at the end, and sets fLastBlock. Encrypting 32 bytes gives two
// data blocks, then the padding block with fLastBlock set, then -1.
int32_t GAESEnDeCrypt::NextBlock(GBuffer& block) {
    block.Clear();
    if (fAtEnd) {
        if (!fLookAhead.IsEmpty()) {
            block.Swap(fLookAhead);
            fLookAhead.Clear();
        }
    } else {
        if (!fLookAhead.IsEmpty()) {
            block.Swap(fLookAhead);
            fLookAhead.Clear();
        } else {
            // Nothing is held ahead, as on the first call. An empty source gives one padding block
            // when encrypting and -1 when decrypting.
            const int32_t n = ReadFull(Source(), block, kBlock);
            if (n != kBlock) {
                TakeShortRead(block, n);
                fLastBlock = true;
                return block.IsEmpty() ? -1 : block.Length();
            }
        }
        const int32_t n = ReadFull(Source(), fLookAhead, kBlock);
        if (n != kBlock) TakeShortRead(fLookAhead, n);
    }
    // A partial block held ahead when decrypting keeps this false, so the block before it is not
    // stripped of padding; the next call then returns the partial one.
    fLastBlock = fLookAhead.IsEmpty();
    return block.IsEmpty() ? -1 : block.Length();
}

// Works in place on exactly 16 writable bytes and, when chaining, moves fChain on.
void GAESEnDeCrypt::CipherBlock(uint8_t* block) {
    if (!Chaining()) {
        if (Encrypting()) {
            AESEncryptBlock(fRoundKeys, fRounds, block, block);
        } else {
            AESDecryptBlock(fRoundKeys, fRounds, block, block);
        }
        return;
    }
    uint8_t* chain = fChain.Data();
    if (Encrypting()) {
        for (int32_t i = 0; i < kBlock; ++i) block[i] ^= chain[i];
        AESEncryptBlock(fRoundKeys, fRounds, block, block);
        std::memcpy(chain, block, kBlock);
    } else {
        uint8_t cipherText[kBlock];
        // Decrypting in place destroys the cipher text, which the next block needs as its chain
        // value.
        std::memcpy(cipherText, block, kBlock);
        AESDecryptBlock(fRoundKeys, fRounds, block, block);
        for (int32_t i = 0; i < kBlock; ++i) block[i] ^= chain[i];
        std::memcpy(chain, cipherText, kBlock);
    }
}

// Needs a block that is not empty. Three final bytes of value 3 leave 13 bytes, and sixteen of
// value 16 leave none. A last byte of 0 keeps the whole block.
void GAESEnDeCrypt::RemovePadding(GBuffer& block) const {
    const int32_t length = block.Length();
    const uint8_t p = block[length - 1];
    if (p == 0) return;
    if (p > kBlock) throw GSimpleException(kInvalidDataToDecode);
    for (int32_t i = length - p; i < length; ++i) {
        if (block[i] != p) throw GSimpleException(kInvalidDataToDecode);
    }
    block.SetLength(length - p);
}

int32_t GAESEnDeCrypt::Read(GBuffer& out, int32_t max) {
    out.Clear();
    // Nothing is asked for: the pending bytes stay for a later Read.
    if (max <= 0) return -1;
    if (!fPending.IsEmpty()) {
        out.Swap(fPending);
        fPending.Clear();
    }
    GBuffer block;
    // Adds whole blocks, so `out` can pass max: with max 10, one full block leaves 6 bytes over.
    // If the pending bytes already reach max, nothing is ciphered.
    while (out.Length() < max) {
        const int32_t n = NextBlock(block);
        if (n < 0) break;
        if (n == kBlock) {
            // A source may hand out a view of its own bytes; those must not
            // be changed, so they are copied first.
            if (!block.IsOwned()) block.Assign(block.Data(), block.Length());
            CipherBlock(block.Data());
            if (!Encrypting() && fLastBlock) RemovePadding(block);
        } else if (!Encrypting()) {
            // Reached only by a partial block of the source when decrypting, since encryption pads
            // every short block to 16 bytes.
            throw GSimpleException(kUnexpectedEndOfData);
        }
        out.Append(block);
    }
    // fPending was emptied above.
    return KeepSurplus(out, max, fPending);
}

void GAESEnDeCrypt::Rewind() {
    // Cleared before PrepareIV, which sets it again if the rewound source has no data.
    fAtEnd = false;
    fLastBlock = false;
    fLookAhead.Clear();
    Source().Rewind();
    PrepareIV();
}

GInStream* GAESEnDeCrypt::Clone() {
    std::unique_ptr<GInStream> sourceClone = CloneSource();
    if (!sourceClone) return nullptr;
    // The allocation comes before the release, so a failing one still
    // deletes the clone of the source.
    return new GAESEnDeCrypt(*this, sourceClone.release());
}
