// RC4 and AES decryption of stream data. Input: a byte of read patterns, a
// byte of cipher choice (bit 0: AES, bit 1: chained blocks, bits 2 and 3:
// key of 16, 24 or 32 bytes or of the length in the next byte), the key,
// then the encrypted data (for chained AES, the vector first).
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "GAESEnDeCrypt.h"
#include "GBuffer.h"
#include "GInStream.h"
#include "GRC4EnDeCrypt.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovfuzz::Params params(data, size);
    const uint8_t exercise = params.U8();
    const uint8_t cipher = params.U8();
    static const size_t kDecryptKeyLengths[] = {16, 24, 32};
    const uint32_t keyChoice = (cipher >> 2) & 3;
    const size_t keyLength = keyChoice < 3 ? kDecryptKeyLengths[keyChoice] : params.U8();
    const GBuffer key = params.Take(keyLength);
    ovfuzz::DecodeRest(params, exercise, [&](GInStream* source) -> GInStream* {
        if (cipher & 1) return new GAESEnDeCrypt(source, key, 1, (cipher & 2) ? 1 : 0, GBuffer());
        return new GRC4EnDeCrypt(source, key);
    });
    return 0;
}
