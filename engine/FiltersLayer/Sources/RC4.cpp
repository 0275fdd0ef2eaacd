/*
 * Generates the RC4 key stream from a caller-held state: RC4PrepareKey must fill it once before
 * RC4Crypt, which advances it with each byte.
 */
#include "RC4.h"

void RC4PrepareKey(const uint8_t* key, int32_t keyLength, uint8_t* state) {
    if (keyLength < 1 || !key) return;
    uint8_t* s = state;
    for (int k = 0; k < 256; ++k) s[k] = static_cast<uint8_t>(k);
    state[256] = 0;
    state[257] = 0;
    int32_t n = 0;
    uint8_t j = 0;
    for (int k = 0; k < 256; ++k) {
        j = static_cast<uint8_t>(j + s[k] + key[n]);
        const uint8_t t = s[k];
        s[k] = s[j];
        s[j] = t;
        // Repeats a short key: with 5 bytes, n runs 0 to 4 and returns to 0.
        n = ((n + 1) % keyLength) % 256;
    }
}

void RC4Crypt(uint8_t* buffer, int32_t length, uint8_t* state) {
    uint8_t* s = state;
    uint8_t i = state[256];
    uint8_t j = state[257];
    for (int32_t k = 0; k < length; ++k) {
        i = static_cast<uint8_t>(i + 1);
        j = static_cast<uint8_t>(j + s[i]);
        const uint8_t t = s[i];
        s[i] = s[j];
        s[j] = t;
        buffer[k] ^= s[static_cast<uint8_t>(s[i] + s[j])];
    }
    // Without saving both indices, the next call could not continue the key stream.
    state[256] = i;
    state[257] = j;
}
