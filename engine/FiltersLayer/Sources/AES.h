#pragma once
// The AES block cipher (FIPS-197) on raw memory: key expansion and the
// encryption and decryption of one 16-byte block. Words are loaded from keys
// and blocks most significant byte first.
#include <cstdint>

// Room for the round keys of the longest key: 4 * (14 + 1) words.
constexpr int32_t kAESMaxRoundKeyWords = 60;
constexpr int32_t kAESBlockSize = 16;

// Key expansion for encryption into `roundKeys` (key length in bytes plus 28
// words). Returns the number of rounds (10, 12 or 14 for 128, 192 or 256
// bits), or 0 for any other key length, leaving `roundKeys` untouched.
int32_t AESSetupEncrypt(uint32_t* roundKeys, const uint8_t* key, int32_t keyBits);

// Key expansion for the equivalent inverse cipher: the encryption round keys
// in reverse round order, with InvMixColumns applied to all but the first and
// the last round. Returns the number of rounds, or 0 as above.
int32_t AESSetupDecrypt(uint32_t* roundKeys, const uint8_t* key, int32_t keyBits);

// One block; `in` and `out` may be the same 16 bytes.
void AESEncryptBlock(const uint32_t* roundKeys, int32_t rounds, const uint8_t* in, uint8_t* out);
// One block with the round keys of AESSetupDecrypt.
void AESDecryptBlock(const uint32_t* roundKeys, int32_t rounds, const uint8_t* in, uint8_t* out);
