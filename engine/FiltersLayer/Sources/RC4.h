#pragma once
// The RC4 stream cipher on raw memory. The state is 258 bytes: the
// permutation S[0..255], then the indices i and j, so that one key stream can
// be continued over any number of calls.
#include <cstdint>

constexpr int32_t kRC4StateSize = 258;

// Key schedule into `state`, with i and j set to 0. Keys of 1 to 256 bytes
// are used whole; of a longer key only the first 256 bytes count. The key
// must hold at least one byte: with none, `state` is left as it was.
void RC4PrepareKey(const uint8_t* key, int32_t keyLength, uint8_t* state);

// XORs `length` bytes of `buffer` in place with the next key-stream bytes and
// saves i and j back into the state. Encrypting and decrypting are the same.
void RC4Crypt(uint8_t* buffer, int32_t length, uint8_t* state);
