/*
 * Expands 16, 24 or 32-byte keys into round keys and ciphers single 16-byte blocks through lookup
 * tables computed at compile time from one S-box. A setup function has to run first: it fills the
 * round keys and returns the round count, and both go to the block function of the same direction.
 * Both block functions walk the round keys forwards, because the decryption setup has already
 * reversed and transformed them. Nothing is kept between calls, so chaining and padding are the
 * caller's work.
 */
#include "AES.h"

#include <array>

namespace {

using ByteTable = std::array<uint8_t, 256>;
using WordTable = std::array<uint32_t, 256>;

// A permutation of 0 to 255, which MakeInverseSBox relies on. It is constexpr because the other
// tables are derived from it at compile time.
constexpr ByteTable kSBox = {
    0x63, 0x7c, 0x77, 0x7b, 0xf2, 0x6b, 0x6f, 0xc5, 0x30, 0x01, 0x67, 0x2b, 0xfe, 0xd7, 0xab, 0x76,
    0xca, 0x82, 0xc9, 0x7d, 0xfa, 0x59, 0x47, 0xf0, 0xad, 0xd4, 0xa2, 0xaf, 0x9c, 0xa4, 0x72, 0xc0,
    0xb7, 0xfd, 0x93, 0x26, 0x36, 0x3f, 0xf7, 0xcc, 0x34, 0xa5, 0xe5, 0xf1, 0x71, 0xd8, 0x31, 0x15,
    0x04, 0xc7, 0x23, 0xc3, 0x18, 0x96, 0x05, 0x9a, 0x07, 0x12, 0x80, 0xe2, 0xeb, 0x27, 0xb2, 0x75,
    0x09, 0x83, 0x2c, 0x1a, 0x1b, 0x6e, 0x5a, 0xa0, 0x52, 0x3b, 0xd6, 0xb3, 0x29, 0xe3, 0x2f, 0x84,
    0x53, 0xd1, 0x00, 0xed, 0x20, 0xfc, 0xb1, 0x5b, 0x6a, 0xcb, 0xbe, 0x39, 0x4a, 0x4c, 0x58, 0xcf,
    0xd0, 0xef, 0xaa, 0xfb, 0x43, 0x4d, 0x33, 0x85, 0x45, 0xf9, 0x02, 0x7f, 0x50, 0x3c, 0x9f, 0xa8,
    0x51, 0xa3, 0x40, 0x8f, 0x92, 0x9d, 0x38, 0xf5, 0xbc, 0xb6, 0xda, 0x21, 0x10, 0xff, 0xf3, 0xd2,
    0xcd, 0x0c, 0x13, 0xec, 0x5f, 0x97, 0x44, 0x17, 0xc4, 0xa7, 0x7e, 0x3d, 0x64, 0x5d, 0x19, 0x73,
    0x60, 0x81, 0x4f, 0xdc, 0x22, 0x2a, 0x90, 0x88, 0x46, 0xee, 0xb8, 0x14, 0xde, 0x5e, 0x0b, 0xdb,
    0xe0, 0x32, 0x3a, 0x0a, 0x49, 0x06, 0x24, 0x5c, 0xc2, 0xd3, 0xac, 0x62, 0x91, 0x95, 0xe4, 0x79,
    0xe7, 0xc8, 0x37, 0x6d, 0x8d, 0xd5, 0x4e, 0xa9, 0x6c, 0x56, 0xf4, 0xea, 0x65, 0x7a, 0xae, 0x08,
    0xba, 0x78, 0x25, 0x2e, 0x1c, 0xa6, 0xb4, 0xc6, 0xe8, 0xdd, 0x74, 0x1f, 0x4b, 0xbd, 0x8b, 0x8a,
    0x70, 0x3e, 0xb5, 0x66, 0x48, 0x03, 0xf6, 0x0e, 0x61, 0x35, 0x57, 0xb9, 0x86, 0xc1, 0x1d, 0x9e,
    0xe1, 0xf8, 0x98, 0x11, 0x69, 0xd9, 0x8e, 0x94, 0x9b, 0x1e, 0x87, 0xe9, 0xce, 0x55, 0x28, 0xdf,
    0x8c, 0xa1, 0x89, 0x0d, 0xbf, 0xe6, 0x42, 0x68, 0x41, 0x99, 0x2d, 0x0f, 0xb0, 0x54, 0xbb, 0x16,
};

// Writes each index at the position of its substitute: kSBox[0] is 0x63, so inv[0x63] becomes 0.
// Since no value repeats in the S-box, no entry is left unset.
constexpr ByteTable MakeInverseSBox() {
    ByteTable inv{};
    for (int x = 0; x < 256; ++x) inv[kSBox[x]] = static_cast<uint8_t>(x);
    return inv;
}

constexpr ByteTable kInvSBox = MakeInverseSBox();

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr uint8_t Times(uint8_t a, uint8_t b) {
    uint8_t product = 0;
    while (b) {
        if (b & 1) product ^= a;
        // Doubles a. The cast drops the carry into bit 8, and 0x1b, the low part of the
        // polynomial, is folded in instead: 0x80 doubles to 0x1b.
        a = static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0));
        b >>= 1;
    }
    return product;
}

// The bytes are widened before the shift, since a byte promoted to int could run into the sign bit
// when shifted by 24.
constexpr uint32_t Word(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    return (uint32_t(b0) << 24) | (uint32_t(b1) << 16) | (uint32_t(b2) << 8) | uint32_t(b3);
}

// `bits` must be 1 to 31. With 0 the left shift would be by 32, which is undefined, so the table
// makers treat k == 0 apart.
constexpr uint32_t RotateRight(uint32_t w, int bits) { return (w >> bits) | (w << (32 - bits)); }

// Table k is table 0 rotated right by 8k bits: each combines SubBytes (or its
// inverse) with one column of MixColumns (or its inverse).
constexpr WordTable MakeEncryptTable(int k) {
    WordTable t{};
    for (int x = 0; x < 256; ++x) {
        const uint8_t s = kSBox[x];
        // The MixColumns factors 2, 1, 1, 3 from the top byte down. For x = 0, s is 0x63 and w is
        // 0xc66363a5; table 1 then holds 0xa5c66363.
        const uint32_t w = Word(Times(s, 2), s, s, Times(s, 3));
        t[x] = k == 0 ? w : RotateRight(w, 8 * k);
    }
    return t;
}

constexpr WordTable MakeDecryptTable(int k) {
    WordTable t{};
    for (int x = 0; x < 256; ++x) {
        const uint8_t s = kInvSBox[x];
        // The same layout with the inverse factors: for x = 0, s is 0x52 and w is 0x51f4a750.
        const uint32_t w = Word(Times(s, 0x0e), Times(s, 0x09), Times(s, 0x0d), Times(s, 0x0b));
        t[x] = k == 0 ? w : RotateRight(w, 8 * k);
    }
    return t;
}

constexpr WordTable kTe0 = MakeEncryptTable(0);
constexpr WordTable kTe1 = MakeEncryptTable(1);
constexpr WordTable kTe2 = MakeEncryptTable(2);
constexpr WordTable kTe3 = MakeEncryptTable(3);
constexpr WordTable kTd0 = MakeDecryptTable(0);
constexpr WordTable kTd1 = MakeDecryptTable(1);
constexpr WordTable kTd2 = MakeDecryptTable(2);
constexpr WordTable kTd3 = MakeDecryptTable(3);

// Successive doublings in GF(2^8), kept in the top byte, hence 0x1b after 0x80. A 128-bit key uses
// all ten; the longer keys need fewer.
constexpr uint32_t kRoundConstants[10] = {0x01000000, 0x02000000, 0x04000000, 0x08000000, 0x10000000,
                                          0x20000000, 0x40000000, 0x80000000, 0x1b000000, 0x36000000};

// Going byte by byte makes the result independent of the machine's byte order and of the alignment
// of p.
inline uint32_t Load(const uint8_t* p) { return Word(p[0], p[1], p[2], p[3]); }

inline void Store(uint32_t w, uint8_t* p) {
    p[0] = static_cast<uint8_t>(w >> 24);
    p[1] = static_cast<uint8_t>(w >> 16);
    p[2] = static_cast<uint8_t>(w >> 8);
    p[3] = static_cast<uint8_t>(w);
}

// B0 is the most significant byte, the one Load took from the lowest address.
inline uint8_t B0(uint32_t w) { return static_cast<uint8_t>(w >> 24); }
inline uint8_t B1(uint32_t w) { return static_cast<uint8_t>(w >> 16); }
inline uint8_t B2(uint32_t w) { return static_cast<uint8_t>(w >> 8); }
inline uint8_t B3(uint32_t w) { return static_cast<uint8_t>(w); }

inline uint32_t SubWord(uint32_t w) { return Word(kSBox[B0(w)], kSBox[B1(w)], kSBox[B2(w)], kSBox[B3(w)]); }

}  // namespace

int32_t AESSetupEncrypt(uint32_t* roundKeys, const uint8_t* key, int32_t keyBits) {
    int32_t rounds;
    switch (keyBits) {
        case 128: rounds = 10; break;
        case 192: rounds = 12; break;
        case 256: rounds = 14; break;
        default: return 0;
    }
    const int32_t nk = keyBits / 32;
    // Four words for the key addition before the first round and four for each round: 44 words for
    // 128 bits, 60 for 256.
    const int32_t total = 4 * (rounds + 1);
    for (int32_t i = 0; i < nk; ++i) roundKeys[i] = Load(key + 4 * i);
    for (int32_t i = nk; i < total; ++i) {
        uint32_t temp = roundKeys[i - 1];
        if (i % nk == 0) {
            // At each multiple of nk the previous word is rotated left by one byte, substituted
            // and given a round constant. With nk = 4, i = 4 takes constant 0 and i = 40 takes
            // constant 9.
            temp = SubWord((temp << 8) | (temp >> 24)) ^ kRoundConstants[i / nk - 1];
        } else if (nk > 6 && i % nk == 4) {
            // Only 256-bit keys get this extra substitution, halfway between two multiples of 8: i
            // = 12, 20 and so on.
            temp = SubWord(temp);
        }
        roundKeys[i] = roundKeys[i - nk] ^ temp;
    }
    return rounds;
}

int32_t AESSetupDecrypt(uint32_t* roundKeys, const uint8_t* key, int32_t keyBits) {
    const int32_t rounds = AESSetupEncrypt(roundKeys, key, keyBits);
    if (rounds == 0) return 0;
    // Swaps whole groups of four words from both ends, keeping the order inside a group. With 10
    // rounds, group 0 changes places with group 10 and group 5 stays.
    for (int32_t i = 0, j = 4 * rounds; i < j; i += 4, j -= 4) {
        for (int32_t k = 0; k < 4; ++k) {
            const uint32_t t = roundKeys[i + k];
            roundKeys[i + k] = roundKeys[j + k];
            roundKeys[j + k] = t;
        }
    }
    // kTdN[kSBox[x]] is InvMixColumns of x in byte position N, the inverse
    // S-box undoing the S-box.
    for (int32_t i = 4; i < 4 * rounds; ++i) {
        // The decryption tables apply InvMixColumns before the round key is added, so the keys of
        // those rounds must be transformed too. The outer two groups are added without that step
        // and stay as they are.
        const uint32_t w = roundKeys[i];
        roundKeys[i] = kTd0[kSBox[B0(w)]] ^ kTd1[kSBox[B1(w)]] ^ kTd2[kSBox[B2(w)]] ^ kTd3[kSBox[B3(w)]];
    }
    return rounds;
}

// The whole block is in s0 to s3 before anything is stored, which is why `in` and `out` may
// coincide.
void AESEncryptBlock(const uint32_t* roundKeys, int32_t rounds, const uint8_t* in, uint8_t* out) {
    const uint32_t* rk = roundKeys;
    uint32_t s0 = Load(in) ^ rk[0];
    uint32_t s1 = Load(in + 4) ^ rk[1];
    uint32_t s2 = Load(in + 8) ^ rk[2];
    uint32_t s3 = Load(in + 12) ^ rk[3];
    // Runs rounds - 1 times, as the last round differs.
    for (int32_t r = 1; r < rounds; ++r) {
        rk += 4;
        // ShiftRows lies in the choice of words: each column takes its four bytes from four
        // successive words. The results go to t0 to t3 first because every old word is still
        // needed by the other columns.
        const uint32_t t0 = kTe0[B0(s0)] ^ kTe1[B1(s1)] ^ kTe2[B2(s2)] ^ kTe3[B3(s3)] ^ rk[0];
        const uint32_t t1 = kTe0[B0(s1)] ^ kTe1[B1(s2)] ^ kTe2[B2(s3)] ^ kTe3[B3(s0)] ^ rk[1];
        const uint32_t t2 = kTe0[B0(s2)] ^ kTe1[B1(s3)] ^ kTe2[B2(s0)] ^ kTe3[B3(s1)] ^ rk[2];
        const uint32_t t3 = kTe0[B0(s3)] ^ kTe1[B1(s0)] ^ kTe2[B2(s1)] ^ kTe3[B3(s2)] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    // The last round has no MixColumns, so the plain S-box replaces the tables. rk now points at
    // the last four round key words.
    Store(Word(kSBox[B0(s0)], kSBox[B1(s1)], kSBox[B2(s2)], kSBox[B3(s3)]) ^ rk[0], out);
    Store(Word(kSBox[B0(s1)], kSBox[B1(s2)], kSBox[B2(s3)], kSBox[B3(s0)]) ^ rk[1], out + 4);
    Store(Word(kSBox[B0(s2)], kSBox[B1(s3)], kSBox[B2(s0)], kSBox[B3(s1)]) ^ rk[2], out + 8);
    Store(Word(kSBox[B0(s3)], kSBox[B1(s0)], kSBox[B2(s1)], kSBox[B3(s2)]) ^ rk[3], out + 12);
}

void AESDecryptBlock(const uint32_t* roundKeys, int32_t rounds, const uint8_t* in, uint8_t* out) {
    const uint32_t* rk = roundKeys;
    uint32_t s0 = Load(in) ^ rk[0];
    uint32_t s1 = Load(in + 4) ^ rk[1];
    uint32_t s2 = Load(in + 8) ^ rk[2];
    uint32_t s3 = Load(in + 12) ^ rk[3];
    for (int32_t r = 1; r < rounds; ++r) {
        rk += 4;
        // The words are taken in the opposite direction to encryption (s0, s3, s2, s1), which
        // undoes ShiftRows.
        const uint32_t t0 = kTd0[B0(s0)] ^ kTd1[B1(s3)] ^ kTd2[B2(s2)] ^ kTd3[B3(s1)] ^ rk[0];
        const uint32_t t1 = kTd0[B0(s1)] ^ kTd1[B1(s0)] ^ kTd2[B2(s3)] ^ kTd3[B3(s2)] ^ rk[1];
        const uint32_t t2 = kTd0[B0(s2)] ^ kTd1[B1(s1)] ^ kTd2[B2(s0)] ^ kTd3[B3(s3)] ^ rk[2];
        const uint32_t t3 = kTd0[B0(s3)] ^ kTd1[B1(s2)] ^ kTd2[B2(s1)] ^ kTd3[B3(s0)] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    // As in encryption, the last round leaves out the column mixing and uses the bare inverse
    // S-box.
    Store(Word(kInvSBox[B0(s0)], kInvSBox[B1(s3)], kInvSBox[B2(s2)], kInvSBox[B3(s1)]) ^ rk[0], out);
    Store(Word(kInvSBox[B0(s1)], kInvSBox[B1(s0)], kInvSBox[B2(s3)], kInvSBox[B3(s2)]) ^ rk[1], out + 4);
    Store(Word(kInvSBox[B0(s2)], kInvSBox[B1(s1)], kInvSBox[B2(s0)], kInvSBox[B3(s3)]) ^ rk[2], out + 8);
    Store(Word(kInvSBox[B0(s3)], kInvSBox[B1(s2)], kInvSBox[B2(s1)], kInvSBox[B3(s0)]) ^ rk[3], out + 12);
}
