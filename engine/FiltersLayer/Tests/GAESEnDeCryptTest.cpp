/*
 * Checks the AES primitives against published examples, then drives the filter built on them
 * through its constructor, Read, Rewind, Clone and GetIV. Expected bytes come from published
 * vectors, from a separate reference cipher, or from encrypting and decrypting again. In chained
 * mode the encrypted stream begins with its 16-byte vector, and a decrypting filter takes the
 * vector from there, so encrypted output can be fed straight back. Filters own the source they are
 * given, which is why sources are created with new and not deleted here. Random data comes from
 * fixed seeds, so a failing case repeats.
 */
#include "GAESEnDeCrypt.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AES.h"
#include "CryptTestSupport.h"

namespace {

using namespace crypttest;
using namespace filtertest;

// The numbers passed as the direction argument of the constructor.
constexpr int32_t kEncrypt = 0;
constexpr int32_t kDecrypt = 1;
// The numbers passed as the mode argument. Blocks ciphered alone have no vector in the stream,
// while chained output is 16 bytes longer because the vector leads it.
constexpr int32_t kBlockAlone = 0;
constexpr int32_t kChained = 1;

// Sends data through a new filter and collects the output, reading max bytes at a time. The vector
// matters only for chained encryption. If it is empty there, the filter makes one, so the output
// differs between calls; tests that compare ciphertext therefore pass 16 bytes.
std::string Cipher(const std::string& key, int32_t direction, int32_t mode, const std::string& iv,
                const std::string& data, int32_t max = 1 << 20) {
    GAESEnDeCrypt filter(MemorySource(data), ToBuffer(key), direction, mode, ToBuffer(iv));
    return ReadCipherOutput(filter, max);
}

// FIPS-197 appendix C: one block under keys of each length.
struct BlockCase {
    const char* key;
    const char* cipher;
    // Follows from the key length as key bytes / 4 + 6, so 16 bytes give 10 rounds and 32 bytes
    // give 14.
    int32_t rounds;
};

const BlockCase kFips197Blocks[] = {
    {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a", 10},
    {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191", 12},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "8ea2b7ca516745bfeafc49904b496089", 14},
};

// Enciphers the block, then deciphers the result in the same array, which also shows that input
// and output may be one buffer.
TEST(AESPrimitives, Fips197ExampleBlocks) {
    const std::string plain = FromHex("00112233445566778899aabbccddeeff");
    for (const BlockCase& c : kFips197Blocks) {
        SCOPED_TRACE(c.key);
        const std::string key = FromHex(c.key);
        const auto* keyBytes = reinterpret_cast<const uint8_t*>(key.data());
        const int32_t bits = static_cast<int32_t>(key.size() * 8);
        // The longest key needs 4 * (14 + 1) = 60 words, so the array must have room for at least
        // that many.
        uint32_t roundKeys[kAESMaxRoundKeyWords];
        uint8_t block[16];
        ASSERT_EQ(AESSetupEncrypt(roundKeys, keyBytes, bits), c.rounds);
        AESEncryptBlock(roundKeys, c.rounds, reinterpret_cast<const uint8_t*>(plain.data()), block);
        EXPECT_EQ(ToHex(std::string(reinterpret_cast<char*>(block), 16)), c.cipher);
        // The decryption schedule overwrites the encryption schedule in the same array, so this
        // must come after the block has been enciphered.
        ASSERT_EQ(AESSetupDecrypt(roundKeys, keyBytes, bits), c.rounds);
        AESDecryptBlock(roundKeys, c.rounds, block, block);  // in place
        EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 16), plain);
    }
}

// Compares the ends of each expanded key with known words, then checks that unsupported lengths
// give 0 rounds and leave the output array alone.
TEST(AESPrimitives, Fips197KeyExpansionAndLengths) {
    // Appendix A: the last word of each expansion.
    struct {
        const char* key;
        int32_t words;
        uint32_t last;
    } cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", 44, 0xb6630ca6},
        {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", 52, 0x01002202},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", 60, 0x706c631e},
    };
    for (const auto& c : cases) {
        const std::string key = FromHex(c.key);
        uint32_t roundKeys[kAESMaxRoundKeyWords] = {};
        const int32_t rounds = AESSetupEncrypt(roundKeys, reinterpret_cast<const uint8_t*>(key.data()),
                                               static_cast<int32_t>(key.size() * 8));
        // There is one round key of four words per round and one more for the start: 10 rounds
        // give 4 * 11 = 44 words.
        EXPECT_EQ(4 * (rounds + 1), c.words);
        EXPECT_EQ(roundKeys[c.words - 1], c.last) << c.key;
        // The first word is the first four key bytes, highest first: 2b 7e 15 16 becomes
        // 0x2b7e1516. The casts to uint8_t matter where char is signed, since 0x8e would otherwise
        // widen to 0xffffff8e and spoil the upper bits.
        EXPECT_EQ(roundKeys[0], uint32_t(uint8_t(key[0])) << 24 | uint32_t(uint8_t(key[1])) << 16 |
                                    uint32_t(uint8_t(key[2])) << 8 | uint8_t(key[3]));
    }
    // Starts at zero so that a word written by a refused setup shows up in the loop at the end.
    uint32_t untouched[kAESMaxRoundKeyWords] = {};
    const uint8_t key[32] = {};
    for (int32_t bits : {0, 64, 127, 129, 160, 512}) {
        EXPECT_EQ(AESSetupEncrypt(untouched, key, bits), 0) << bits;
        EXPECT_EQ(AESSetupDecrypt(untouched, key, bits), 0) << bits;
    }
    for (uint32_t word : untouched) EXPECT_EQ(word, 0u);
}

// NIST SP 800-38A, F.1 and F.2: four blocks under AES-128 and AES-256.
const std::string kSp800Plain = FromHex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
const std::string kSp800IV = FromHex("000102030405060708090a0b0c0d0e0f");

struct ModeCase {
    const char* name;
    const char* key;
    int32_t mode;
    // Holds the four data blocks only, 64 bytes. The filter's output also has a padding block and,
    // when chained, the vector, so the test compares just this part.
    const char* cipher;
};

const ModeCase kSp800Cases[] = {
    {"CBC-AES128", "2b7e151628aed2a6abf7158809cf4f3c", kChained,
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
    {"CBC-AES256", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", kChained,
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
     "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
    {"ECB-AES128", "2b7e151628aed2a6abf7158809cf4f3c", kBlockAlone,
     "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
     "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4"},
    {"ECB-AES256", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", kBlockAlone,
     "f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
     "b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7"},
};

// Checks the output in three parts, the vector, the published blocks and the padding, and then
// decrypts it. The sizes are 80 bytes for blocks alone (64 + 16) and 96 when chained.
TEST(GAESEnDeCrypt, Sp800_38aVectorsEncryptAndDecrypt) {
    for (const ModeCase& c : kSp800Cases) {
        SCOPED_TRACE(c.name);
        const std::string key = FromHex(c.key);
        const bool chained = c.mode == kChained;
        const std::string prefix = chained ? kSp800IV : std::string();
        const std::string output = Cipher(key, kEncrypt, c.mode, kSp800IV, kSp800Plain);
        // The vector's blocks, after the vector in chained mode, then one
        // block of padding, as the reference pads.
        ASSERT_EQ(output.size(), prefix.size() + 80);
        EXPECT_EQ(ToHex(output.substr(0, prefix.size())), ToHex(prefix));
        EXPECT_EQ(ToHex(output.substr(prefix.size(), 64)), c.cipher);
        const char* name = chained ? crypttest::AesCbcName(key.size()) : crypttest::AesEcbName(key.size());
        // The published vectors stop before the padding, so the reference cipher supplies the
        // expected last block.
        EXPECT_EQ(output.substr(prefix.size()), Evp(name, key, chained ? kSp800IV : "", kSp800Plain, true, true));

        // The empty vector is enough here: a chained stream carries its own at the front, and the
        // other mode uses none.
        EXPECT_EQ(Cipher(key, kDecrypt, c.mode, "", output), kSp800Plain);
    }
}

TEST(GAESEnDeCrypt, RandomDataOfManyLengthsAgreesWithTheReferenceAndRoundTrips) {
    std::vector<size_t> lengths;
    // Lengths 0 to 66 meet each remainder of 16 at least four times, with 0 to 4 whole blocks
    // before it. The longer ones lie around 256 and 4096 bytes, or take many reads of the source.
    for (size_t n = 0; n <= 66; ++n) lengths.push_back(n);
    for (size_t n : {255, 256, 257, 1000, 4095, 4096, 4097, 100000}) lengths.push_back(n);
    uint32_t seed = 1;
    for (size_t keyLength : {16, 24, 32}) {
        for (size_t length : lengths) {
            SCOPED_TRACE(std::to_string(keyLength) + " " + std::to_string(length));
            const std::string key = RandomBytes(keyLength, ++seed);
            const std::string iv = RandomBytes(16, ++seed);
            const std::string data = RandomBytes(length, ++seed);
            const std::string cipher = Cipher(key, kEncrypt, kChained, iv, data);
            // Whole blocks, then 16 bytes for the vector and 16 for the last, padded block. Both
            // 32 and 33 bytes give 64: the first gains a full block of padding, the second a block
            // of 1 data byte and 15 of padding.
            ASSERT_EQ(cipher.size(), (length / 16) * 16 + 32);
            ASSERT_EQ(cipher, iv + Evp(crypttest::AesCbcName(keyLength), key, iv, data, true, true));
            ASSERT_EQ(Cipher(key, kDecrypt, kChained, "", cipher), data);

            // With no vector in the stream, the output must equal the reference from its first
            // byte.
            const std::string ecb = Cipher(key, kEncrypt, kBlockAlone, "", data);
            ASSERT_EQ(ecb, Evp(crypttest::AesEcbName(keyLength), key, "", data, true, true));
            ASSERT_EQ(Cipher(key, kDecrypt, kBlockAlone, "", ecb), data);
        }
    }
}

TEST(GAESEnDeCrypt, WholeBufferInOneReadOfTheExpectedLength) {
    // Buffers are ciphered by reading the expected output length at once.
    const std::string key = RandomBytes(16, 3);
    for (size_t length : {0, 5, 16, 31, 500}) {
        const std::string data = RandomBytes(length, 4);
        GAESEnDeCrypt encrypt(MemorySource(data), ToBuffer(key), kEncrypt, kChained, GBuffer());
        GBuffer out;
        // For 5 bytes this is 0 + 32 = 32, and for 16 bytes 16 + 32 = 48. One Read has to deliver
        // all of it, since a caller ciphering a buffer does not loop.
        const int32_t expected = static_cast<int32_t>(length / 16 * 16 + 32);
        ASSERT_EQ(encrypt.Read(out, expected), expected);
        const std::string cipher = ToString(out);
        // The padding was part of the first Read, so nothing may follow it.
        EXPECT_EQ(encrypt.Read(out, 100), -1);

        GAESEnDeCrypt decrypt(MemorySource(cipher), ToBuffer(key), kDecrypt, kChained, GBuffer());
        // Taking off the vector gives an upper bound for the text, not its exact length: 5 bytes
        // make 32 of ciphertext, so 16 are asked for and 5 come back.
        const int32_t n = decrypt.Read(out, static_cast<int32_t>(cipher.size()) - 16);
        // For empty data the only block is all padding, so the very first Read reports the end
        // with -1 rather than 0.
        EXPECT_EQ(length == 0 ? -1 : static_cast<int32_t>(length), n);
        EXPECT_EQ(ToString(out), data);
    }
}

// Pads by hand and tells the reference not to pad, which pins down the padding itself: a full
// block of 16 bytes of value 16 when no data is left over.
TEST(GAESEnDeCrypt, EmptyAndOneBlockPlaintexts) {
    const std::string key = RandomBytes(16, 5);
    const std::string iv = RandomBytes(16, 6);
    const std::string empty = Cipher(key, kEncrypt, kChained, iv, "");
    ASSERT_EQ(empty.size(), 32u);
    EXPECT_EQ(empty.substr(0, 16), iv);
    EXPECT_EQ(empty.substr(16), Evp("AES-128-CBC", key, iv, std::string(16, '\x10'), true, false));

    const std::string block = RandomBytes(16, 7);
    const std::string one = Cipher(key, kEncrypt, kChained, iv, block);
    // The vector, the data block and a separate padding block, 3 * 16 bytes. Data that fills its
    // block still gets padding, or its last byte would be mistaken for a padding count.
    ASSERT_EQ(one.size(), 48u);
    EXPECT_EQ(one.substr(16), Evp("AES-128-CBC", key, iv, block + std::string(16, '\x10'), true, false));
}

TEST(GAESEnDeCrypt, DecryptingOnlyTheVectorOrNothingGivesNothing) {
    const std::string key = RandomBytes(32, 8);
    GAESEnDeCrypt onlyIV(MemorySource(RandomBytes(16, 9)), ToBuffer(key), kDecrypt, kChained, GBuffer());
    GBuffer out;
    // A vector with no block after it counts as a regular end, although there is no padding to
    // check.
    EXPECT_EQ(onlyIV.Read(out, 100), -1);
    GBuffer iv;
    onlyIV.GetIV(iv);
    // The same seed yields the same 16 bytes again, so this compares with what the source held.
    EXPECT_EQ(ToString(iv), RandomBytes(16, 9));

    GAESEnDeCrypt nothing(MemorySource(""), ToBuffer(key), kDecrypt, kChained, GBuffer());
    EXPECT_EQ(nothing.Read(out, 100), -1);
    nothing.GetIV(iv);
    // The buffer still held the vector of the previous filter, so GetIV has to empty it when there
    // is none to report.
    EXPECT_TRUE(iv.IsEmpty());
    EXPECT_EQ(Cipher(key, kDecrypt, kBlockAlone, "", ""), "");
}

TEST(GAESEnDeCrypt, TruncatedDataIsReportedNotDecrypted) {
    const std::string key = RandomBytes(16, 10);
    // Eight bytes cannot hold a vector: the constructor refuses them.
    SourceLog log;
    // The filter is constructed inside the action so that an exception from its constructor
    // reaches RaisedID.
    EXPECT_EQ(RaisedID([&] {
                  GAESEnDeCrypt f(new ScriptedSource(std::string(8, 'v'), 16, &log), ToBuffer(key), kDecrypt,
                                  kChained, GBuffer());
              }),
              2452);
    // C++ does not run the destructor of an object whose constructor throws, so the constructor
    // itself must see that the source is deleted.
    EXPECT_EQ(log.destroyed, 1);

    // A vector and 20 bytes: the first block is deciphered, the 4 left over
    // are an unexpected end.
    const std::string cipher = Cipher(key, kEncrypt, kChained, RandomBytes(16, 11), RandomBytes(40, 12));
    // The full ciphertext is 32 + 32 = 64 bytes. Cutting it at 36 leaves the vector, one whole
    // block and 4 bytes of the next.
    GAESEnDeCrypt f(MemorySource(cipher.substr(0, 36)), ToBuffer(key), kDecrypt, kChained, GBuffer());
    GBuffer out;
    ASSERT_EQ(f.Read(out, 16), 16);
    EXPECT_EQ(ToString(out), RandomBytes(40, 12).substr(0, 16));
    // The error comes only at this second Read, so text from whole blocks before the cut has
    // already reached the caller.
    EXPECT_EQ(RaisedID([&] { f.Read(out, 16); }), 2453);

    // The same without chaining.
    const std::string ecb = Cipher(key, kEncrypt, kBlockAlone, "", RandomBytes(40, 12));
    // Two whole blocks and one byte. Cipher reads to the end, so it meets the incomplete block
    // within the one call.
    EXPECT_EQ(RaisedID([&] { Cipher(key, kDecrypt, kBlockAlone, "", ecb.substr(0, 33)); }), 2453);
}

// Enciphers hand-made last blocks and checks how many bytes the decrypting filter takes off. The
// last byte is the count: values 1 to 16 must be repeated that many times at the end of the block,
// 0 removes nothing, and other values raise 2452.
TEST(GAESEnDeCrypt, FinalPaddingIsCheckedAndRemoved) {
    const std::string key = RandomBytes(16, 13);
    const std::string iv = RandomBytes(16, 14);
    const std::string head = RandomBytes(16, 15);
    struct {
        std::string lastBlock;
        int32_t error;      // 0: decrypts
        // Used only when error is 0.
        size_t keptOfLast;  // bytes of the last block that remain
    } cases[] = {
        {std::string(15, 'a') + '\0', 0, 16},  // ends in 0: nothing removed
        {std::string(15, 'a') + '\x01', 0, 15},
        {std::string(13, 'a') + "\x03\x03\x03", 0, 13},
        {std::string(16, '\x10'), 0, 0},
        {std::string(1, '\x10') + std::string(15, '\x0f'), 0, 1},
        {std::string(15, 'a') + '\x11', 2452, 0},  // 17
        {std::string(15, 'a') + '\xff', 2452, 0},
        {std::string(13, 'a') + "\x02\x03\x03", 2452, 0},  // 3, but not all three bytes are 3
        {std::string(14, 'a') + "\x03\x03", 2452, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToHex(c.lastBlock));
        const std::string plain = head + c.lastBlock;
        // The reference must not pad here: the last block has to arrive exactly as written in the
        // table, valid or not.
        const std::string cipher = iv + Evp("AES-128-CBC", key, iv, plain, true, false);
        if (c.error != 0) {
            EXPECT_EQ(RaisedID([&] { Cipher(key, kDecrypt, kChained, "", cipher); }), c.error);
        } else {
            // The head block always stays whole. An ending of three 3s keeps 16 + 13 = 29 bytes,
            // and a block of sixteen 16s keeps only the 16 of the head.
            EXPECT_EQ(Cipher(key, kDecrypt, kChained, "", cipher), plain.substr(0, 16 + c.keptOfLast));
        }
    }
}

TEST(GAESEnDeCrypt, SmallReadsKeepTheRestPending) {
    const std::string key = RandomBytes(24, 16);
    const std::string iv = RandomBytes(16, 17);
    const std::string data = RandomBytes(333, 18);
    const std::string cipher = Cipher(key, kEncrypt, kChained, iv, data);
    // Sizes below, at and just above a block, so that reads end inside the vector, on a block
    // boundary and inside a block. With 17 the first Read gives the vector and one byte of
    // ciphertext, and the other 15 must wait for the next.
    for (int32_t max : {1, 5, 15, 16, 17, 100}) {
        GAESEnDeCrypt encrypt(MemorySource(data), ToBuffer(key), kEncrypt, kChained, ToBuffer(iv));
        GBuffer out;
        ASSERT_EQ(encrypt.Read(out, max), max);
        EXPECT_EQ(ToString(out), cipher.substr(0, max));
        // Must drop the bytes still pending as well as the position, or the second pass would
        // begin with leftovers of the first.
        encrypt.Rewind();
        EXPECT_EQ(ReadCipherOutput(encrypt, max), cipher) << max;

        GAESEnDeCrypt decrypt(MemorySource(cipher), ToBuffer(key), kDecrypt, kChained, GBuffer());
        EXPECT_EQ(ReadCipherOutput(decrypt, max), data) << max;
    }
}

TEST(GAESEnDeCrypt, ReadOfNothingKeepsThePendingBytes) {
    const std::string key = RandomBytes(16, 19);
    const std::string iv = RandomBytes(16, 20);
    GAESEnDeCrypt filter(MemorySource("abc"), ToBuffer(key), kEncrypt, kChained, ToBuffer(iv));
    GBuffer out;
    // Here -1 does not mean that the stream has ended: reads of zero or negative size deliver
    // nothing and use nothing up.
    EXPECT_EQ(filter.Read(out, 0), -1);
    EXPECT_EQ(filter.Read(out, -5), -1);
    EXPECT_TRUE(out.IsEmpty());
    // The output must still start at the vector and be complete, 32 bytes for these three letters.
    EXPECT_EQ(ReadCipherOutput(filter, 7), Cipher(key, kEncrypt, kChained, iv, "abc"));
}

TEST(GAESEnDeCrypt, RewindGivesTheSameOutputAgain) {
    const std::string key = RandomBytes(32, 21);
    const std::string data = RandomBytes(100, 22);
    for (int32_t mode : {kBlockAlone, kChained}) {
        // A vector made by the filter is kept over Rewind.
        GAESEnDeCrypt encrypt(MemorySource(data), ToBuffer(key), kEncrypt, mode, GBuffer());
        GBuffer out;
        // Stops in the middle of a block, so that Rewind has both pending bytes and cipher state
        // to reset.
        ASSERT_GT(encrypt.Read(out, 40), 0);
        encrypt.Rewind();
        const std::string first = ReadCipherOutput(encrypt, 1000);
        encrypt.Rewind();
        // A different read size must not change the bytes, so one pass can be compared with the
        // other.
        EXPECT_EQ(ReadCipherOutput(encrypt, 3), first);

        GAESEnDeCrypt decrypt(MemorySource(first), ToBuffer(key), kDecrypt, mode, GBuffer());
        ASSERT_GT(decrypt.Read(out, 50), 0);
        // In chained mode the source starts with the vector again. Rewind has to get past those 16
        // bytes and restore the chaining state, or they would be deciphered as data.
        decrypt.Rewind();
        EXPECT_EQ(ReadCipherOutput(decrypt, 1000), data);
        decrypt.Rewind();
        EXPECT_EQ(ReadCipherOutput(decrypt, 9), data);
    }
}

TEST(GAESEnDeCrypt, CloneInMidStreamContinuesAndLeavesTheOriginal) {
    const std::string key = RandomBytes(16, 23);
    const std::string iv = RandomBytes(16, 24);
    const std::string data = RandomBytes(200, 25);
    const std::string cipher = Cipher(key, kEncrypt, kChained, iv, data);
    // The ciphertext has 192 + 32 = 224 bytes. The clone is thus taken at the start, inside the
    // vector, right after it, inside a data block and inside the final padded block.
    for (int32_t at : {0, 5, 16, 40, 215}) {
        SCOPED_TRACE(at);
        GAESEnDeCrypt encrypt(MemorySource(data), ToBuffer(key), kEncrypt, kChained, ToBuffer(iv));
        GBuffer out;
        if (at > 0) {
            ASSERT_EQ(encrypt.Read(out, at), at);
        }
        std::unique_ptr<GInStream> encryptClone(encrypt.Clone());
        ASSERT_NE(encryptClone, nullptr);
        // The clone is read to its end before the original goes on, so a source or pending bytes
        // shared between them would show in the next check.
        EXPECT_EQ(ReadCipherOutput(*encryptClone, 7), cipher.substr(at));
        EXPECT_EQ(ReadCipherOutput(encrypt, 11), cipher.substr(at));
        GBuffer cloneIV;
        static_cast<GAESEnDeCrypt&>(*encryptClone).GetIV(cloneIV);
        EXPECT_EQ(ToString(cloneIV), iv);

        // The text is shorter than the ciphertext: 215 is limited to 199, which leaves exactly one
        // byte to read after cloning.
        const int32_t plainAt = std::min<int32_t>(at, static_cast<int32_t>(data.size()) - 1);
        GAESEnDeCrypt decrypt(MemorySource(cipher), ToBuffer(key), kDecrypt, kChained, GBuffer());
        if (plainAt > 0) {
            ASSERT_EQ(decrypt.Read(out, plainAt), plainAt);
        }
        std::unique_ptr<GInStream> decryptClone(decrypt.Clone());
        ASSERT_NE(decryptClone, nullptr);
        // The clone needs the deciphered bytes not yet handed out as well as the source position:
        // after 5 bytes, 11 of the first block are still to come.
        EXPECT_EQ(ReadCipherOutput(*decryptClone, 13), data.substr(plainAt));
        EXPECT_EQ(ReadCipherOutput(decrypt, 3), data.substr(plainAt));
        // A clone rewinds to the start like its original.
        decryptClone->Rewind();
        EXPECT_EQ(ReadCipherOutput(*decryptClone, 64), data);
    }
}

TEST(GAESEnDeCrypt, CloneOfAnUnclonableSourceIsNull) {
    auto* source = new ScriptedSource(std::string(64, 'x'), 16);
    source->Clonable(false);
    GAESEnDeCrypt filter(source, ToBuffer(RandomBytes(16, 1)), kEncrypt, kChained, GBuffer());
    // Two filters cannot read from one source independently, so when the source gives no clone the
    // filter gives none either.
    EXPECT_EQ(filter.Clone(), nullptr);
}

TEST(GAESEnDeCrypt, WrongKeyLengthIsRefusedBeforeAnythingIsRead) {
    for (size_t length : {0, 1, 5, 15, 17, 20, 31, 33, 64}) {
        // Both directions write to this log, hence the two deletions expected below.
        SourceLog log;
        for (int32_t direction : {kEncrypt, kDecrypt}) {
            EXPECT_EQ(RaisedID([&] {
                          GAESEnDeCrypt f(new ScriptedSource(std::string(48, 'x'), 16, &log),
                                          ToBuffer(std::string(length, 'k')), direction, kChained, GBuffer());
                      }),
                      2463)
                << length;
        }
        // A chained decrypting constructor reads its vector from the source, so the key length has
        // to be checked before that.
        EXPECT_EQ(log.reads, 0);
        EXPECT_EQ(log.destroyed, 2);
    }
}

TEST(GAESEnDeCrypt, VectorOfTheWrongLengthIsRefusedWhenEncrypting) {
    const std::string key = RandomBytes(16, 26);
    // Length 0 is not in the list because an empty vector is accepted: it asks the filter to make
    // one.
    for (size_t length : {1, 8, 15, 17, 32}) {
        SourceLog log;
        EXPECT_EQ(RaisedID([&] {
                      GAESEnDeCrypt f(new ScriptedSource("data", 16, &log), ToBuffer(key), kEncrypt, kChained,
                                      ToBuffer(std::string(length, 'v')));
                  }),
                  2462);
        EXPECT_EQ(log.destroyed, 1);
    }
    // Without chaining no vector is used, and decryption reads its own.
    EXPECT_EQ(Cipher(key, kEncrypt, kBlockAlone, "short", "data").size(), 16u);
    const std::string cipher = Cipher(key, kEncrypt, kChained, "", "data");
    EXPECT_EQ(Cipher(key, kDecrypt, kChained, "short", cipher), "data");
}

TEST(GAESEnDeCrypt, MadeVectorsAreFreshAndReportedByGetIV) {
    const std::string key = RandomBytes(16, 27);
    GAESEnDeCrypt first(MemorySource("same text"), ToBuffer(key), kEncrypt, kChained, GBuffer());
    GAESEnDeCrypt second(MemorySource("same text"), ToBuffer(key), kEncrypt, kChained, GBuffer());
    GBuffer iv1;
    GBuffer iv2;
    // The vector can be asked for before the first Read, so a caller can learn it without
    // consuming output.
    first.GetIV(iv1);
    second.GetIV(iv2);
    ASSERT_EQ(iv1.Length(), 16);
    ASSERT_EQ(iv2.Length(), 16);
    // Made within the same second, they still differ.
    EXPECT_NE(ToString(iv1), ToString(iv2));
    const std::string out1 = ReadCipherOutput(first, 100);
    EXPECT_EQ(out1.substr(0, 16), ToString(iv1));
    // The same text under the same key must not give the same ciphertext, which is the purpose of
    // a fresh vector.
    EXPECT_NE(out1, ReadCipherOutput(second, 100));
    EXPECT_EQ(Cipher(key, kDecrypt, kChained, "", out1), "same text");

    // A given vector is reported as given; a decrypting filter reports the
    // one it read.
    const std::string given = RandomBytes(16, 28);
    GAESEnDeCrypt withIV(MemorySource("x"), ToBuffer(key), kEncrypt, kChained, ToBuffer(given));
    withIV.GetIV(iv1);
    EXPECT_EQ(ToString(iv1), given);
    // The vector passed here differs from the one in the stream, so the check shows which of the
    // two wins.
    GAESEnDeCrypt reader(MemorySource(out1), ToBuffer(key), kDecrypt, kChained, ToBuffer(given));
    reader.GetIV(iv2);
    EXPECT_EQ(ToString(iv2), out1.substr(0, 16));
}

TEST(GAESEnDeCrypt, DeletesItsSourceAndPassesSourceErrorsThrough) {
    const std::string key = RandomBytes(16, 29);
    SourceLog log;
    {
        auto* source = new ScriptedSource(std::string(100, 'a'), 16, &log);
        // The source fails partway, after the filter has already delivered output.
        source->ThrowAtRead(4, 2454);
        GAESEnDeCrypt filter(source, ToBuffer(key), kEncrypt, kChained, GBuffer());
        GBuffer out;
        EXPECT_EQ(filter.Read(out, 32), 32);  // vector, first block; two reads
        // The source's own error number must come out, not an end of stream or one of the filter's
        // errors.
        EXPECT_EQ(RaisedID([&] { filter.Read(out, 32); }), 2454);
    }
    // Checked after the inner scope, because the filter deletes its source when it is itself
    // destroyed.
    EXPECT_EQ(log.destroyed, 1);

    // An error while the constructor reads the vector deletes the source too.
    SourceLog early;
    auto* source = new ScriptedSource(std::string(100, 'a'), 16, &early);
    // Decryption in chained mode is needed here, since it is what makes the constructor read.
    // After the failure the source is gone and its pointer must not be used.
    source->ThrowAtRead(1, 2454);
    EXPECT_EQ(RaisedID([&] { GAESEnDeCrypt f(source, ToBuffer(key), kDecrypt, kChained, GBuffer()); }), 2454);
    EXPECT_EQ(early.destroyed, 1);
}

// A buffer filled by the source may refer to the source's own bytes, so the filter must not cipher
// or pad in place there. Both directions are run and the source's content compared afterwards.
TEST(GAESEnDeCrypt, SourceBytesHandedOutAsAViewAreNotChanged) {
    const std::string key = RandomBytes(16, 31);
    const std::string data = RandomBytes(100, 32);
    auto* plainSource = new ScriptedSource(data, 16);
    plainSource->HandOutViews(true);
    GAESEnDeCrypt encrypt(plainSource, ToBuffer(key), kEncrypt, kChained, ToBuffer(kSp800IV));
    const std::string cipher = ReadCipherOutput(encrypt, 1000);
    EXPECT_EQ(cipher, Cipher(key, kEncrypt, kChained, kSp800IV, data));
    // The pointer is still valid because the filter that owns the source lives until the end of
    // the test.
    EXPECT_EQ(plainSource->Bytes(), data);

    auto* cipherSource = new ScriptedSource(cipher, 16);
    cipherSource->HandOutViews(true);
    GAESEnDeCrypt decrypt(cipherSource, ToBuffer(key), kDecrypt, kChained, GBuffer());
    EXPECT_EQ(ReadCipherOutput(decrypt, 7), data);
    EXPECT_EQ(cipherSource->Bytes(), cipher);
}

TEST(GAESEnDeCrypt, HostileCiphertextEndsInOutputOrAnEngineError) {
    // Random data of every length, against a fixed key: whatever the padding
    // byte turns out to be, the filter either delivers bytes or raises its
    // own errors.
    const std::string key = RandomBytes(16, 30);
    int errors = 0;
    for (uint32_t seed = 0; seed < 600; ++seed) {
        // Lengths run from 0 to 79, each met at least seven times with different content, so cuts
        // fall at each position in a block.
        const std::string junk = RandomBytes(seed % 80, seed + 1000);
        for (int32_t mode : {kBlockAlone, kChained}) {
            try {
                // The read size varies from 1 to 23, mixing reads shorter and longer than a block.
                const std::string plain = Cipher(key, kDecrypt, mode, "", junk, 1 + static_cast<int32_t>(seed % 23));
                // Decryption only takes bytes away, the vector and the padding, so the text cannot
                // outgrow its source.
                EXPECT_LE(plain.size(), junk.size());
            } catch (const GException& e) {
                ++errors;
                // 2452 stands for a vector cut short or bad padding, 2453 for an incomplete block,
                // such as 17 bytes without chaining. An exception of another type would leave the
                // test and fail it.
                EXPECT_TRUE(e.GetID() == 2452 || e.GetID() == 2453) << e.GetID();
            }
        }
    }
    // Makes sure the error branch was reached, as the loop alone would also pass if nothing were
    // refused.
    EXPECT_GT(errors, 0);
}

}  // namespace
