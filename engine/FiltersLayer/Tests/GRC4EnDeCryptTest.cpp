/*
 * Runs an RC4 stream filter against known key streams, against a second implementation and against
 * its own output under varied read sizes, rewinds and clones. RC4 XORs the data with a key stream,
 * so one operation both encrypts and decrypts, and encrypting zeros yields the bare key stream.
 * Crypt supplies the expected bytes for many of the checks by draining a fresh filter, while
 * scripted sources provide short counts, errors and views. The filter owns the source pointer it
 * is given, so tests that keep that pointer may use it only while the filter lives.
 */
#include "GRC4EnDeCrypt.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CryptTestSupport.h"
#include "RC4.h"

namespace {

using namespace crypttest;
using namespace filtertest;

// Key-stream bytes of RFC 6229 (the encryption of zeros) at several offsets.
struct Rfc6229Case {
    // Key and stream are hex text; offset counts bytes from the start of the key stream to the 16
    // bytes listed.
    const char* key;
    int offset;
    const char* stream;
};

// Offsets 240 and 4080 end exactly where RC4's byte-sized index wraps (240 + 16 = 256), and 256
// and 4096 start right after a wrap.
const Rfc6229Case kRfc6229[] = {
    {"0102030405", 0, "b2396305f03dc027ccc3524a0a1118a8"},
    {"0102030405", 16, "6982944f18fc82d589c403a47a0d0919"},
    {"0102030405", 240, "28cb1132c96ce286421dcaadb8b69eae"},
    {"0102030405", 1024, "30abbcc7c20b01609f23ee2d5f6bb7df"},
    {"0102030405", 4096, "ff25b58995996707e51fbdf08b34d875"},
    {"01020304050607", 0, "293f02d47f37c9b633f2af5285feb46b"},
    {"01020304050607", 1536, "78b272c96e42eab4c60bd914e39d06e3"},
    {"0102030405060708", 0, "97ab8a1bf0afb96132f2f67258da15a8"},
    {"0102030405060708", 4080, "d5fa5a3469d29aaaf83d23589db8c85b"},
    {"0102030405060708090a", 0, "ede3b04643e586cc907dc21851709902"},
    {"0102030405060708090a", 2048, "d9a09cea3ce75fe39698070317a71339"},
    {"0102030405060708090a0b0c0d0e0f10", 0, "9ac7cc9a609d1ef7b2932899cde41b97"},
    {"0102030405060708090a0b0c0d0e0f10", 256, "d39d566bc6bce3010768151549f3873f"},
    {"0102030405060708090a0b0c0d0e0f10", 4096, "a36a4c301ae8ac13610ccbc12256cacc"},
    {"0102030405060708090a0b0c0d0e0f101112131415161718", 0, "0595e57fe5f0bb3c706edac8a4b2db11"},
    {"0102030405060708090a0b0c0d0e0f101112131415161718", 3072, "32cb0a1e9542c6b3b8b398abc3b0f1d5"},
    {"0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20", 0, "eaa6bd25880bf93d3f5d1e4ca2611d91"},
    {"0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20", 752,
     "87084b3ba700bade955610672745b374"},
    {"833222772a", 0, "80ad97bdc973df8a2e879e92a497efda"},
    {"833222772a", 4096, "bf42c3018c2f7c66bfde524975768115"},
    {"1ada31d5cf688221c109163908ebe51debb46227c6cc8b37641910833222772a", 0, "dd5bcb0018e922d494759d7c395d02d3"},
    {"1ada31d5cf688221c109163908ebe51debb46227c6cc8b37641910833222772a", 1520,
     "ac4e95368d99b9eb78b8da8f81ffa795"},
};

// A new filter per call means the key stream starts at its first byte. The default max, 1048576,
// exceeds the longest input used here, 70000 bytes.
std::string Crypt(const std::string& key, const std::string& data, int32_t max = 1 << 20) {
    GRC4EnDeCrypt filter(MemorySource(data), ToBuffer(key));
    return ReadCipherOutput(filter, max);
}

TEST(GRC4EnDeCrypt, Rfc6229KeyStreamsThroughTheFilter) {
    for (const Rfc6229Case& c : kRfc6229) {
        SCOPED_TRACE(std::string(c.key) + " at " + std::to_string(c.offset));
        // The key stream can't be entered midway, so everything before the offset is encrypted
        // too: for offset 240, 256 zeros go in and the last 16 bytes are compared.
        const std::string stream = Crypt(FromHex(c.key), std::string(c.offset + 16, '\0'));
        EXPECT_EQ(ToHex(stream.substr(c.offset)), c.stream);
    }
}

TEST(GRC4EnDeCrypt, Rfc6229KeyStreamsThroughThePrimitives) {
    for (const Rfc6229Case& c : kRfc6229) {
        SCOPED_TRACE(std::string(c.key) + " at " + std::to_string(c.offset));
        const std::string key = FromHex(c.key);
        uint8_t state[kRC4StateSize];
        RC4PrepareKey(reinterpret_cast<const uint8_t*>(key.data()), static_cast<int32_t>(key.size()), state);
        // The two bytes behind the 256-byte permutation are RC4's running indices, which must be
        // zero before the first byte is produced.
        EXPECT_EQ(state[256], 0);
        EXPECT_EQ(state[257], 0);
        // Successive calls continue one key stream.
        std::vector<uint8_t> skipped(c.offset);
        // Offset 240 is skipped in calls of 100, 100 and 40 bytes; for offset 0 the loop doesn't
        // run.
        for (size_t at = 0; at < skipped.size(); at += 100) {
            RC4Crypt(skipped.data() + at, static_cast<int32_t>(std::min<size_t>(100, skipped.size() - at)), state);
        }
        uint8_t block[16] = {};
        RC4Crypt(block, 16, state);
        EXPECT_EQ(ToHex(std::string(reinterpret_cast<char*>(block), 16)), c.stream);
    }
}

TEST(GRC4EnDeCrypt, AgreesWithTheReferenceAndRoundTrips) {
    for (size_t keyLength : {1, 5, 7, 13, 16, 32, 100, 256}) {
        for (size_t length : {0, 1, 15, 16, 17, 1000, 70000}) {
            // Seeds derive from the lengths, so a failing pair printed by the assertion can be
            // reproduced.
            const std::string key = RandomBytes(keyLength, static_cast<uint32_t>(keyLength * 7 + 1));
            const std::string data = RandomBytes(length, static_cast<uint32_t>(length + 3));
            const std::string cipher = Crypt(key, data);
            ASSERT_EQ(cipher, crypttest::Evp("RC4", key, "", data, true, false)) << keyLength << " " << length;
            EXPECT_EQ(Crypt(key, cipher), data);
        }
    }
}

// RC4's key setup takes 256 steps and uses key[i % length], so bytes past the 256th are never
// reached. Cut to 255 bytes, the last step wraps round to key[0] instead of using key[255], and
// the output differs.
TEST(GRC4EnDeCrypt, OnlyTheFirst256KeyBytesCount) {
    const std::string key = RandomBytes(300, 42);
    const std::string data(1000, 'x');
    EXPECT_EQ(Crypt(key, data), Crypt(key.substr(0, 256), data));
    EXPECT_NE(Crypt(key, data), Crypt(key.substr(0, 255), data));
}

TEST(GRC4EnDeCrypt, AnyReadSizeAndShortSourceReadsGiveTheSameBytes) {
    const std::string key = RandomBytes(16, 1);
    const std::string data = RandomBytes(5000, 2);
    const std::string whole = Crypt(key, data);
    for (int32_t max : {1, 3, 16, 255, 4999, 5000, 100000}) {
        EXPECT_EQ(Crypt(key, data, max), whole) << max;
    }
    // A source that gives short counts in the middle does not end the data.
    for (int32_t piece : {1, 7, 300}) {
        GRC4EnDeCrypt filter(new ScriptedSource(data, piece), ToBuffer(key));
        EXPECT_EQ(ReadCipherOutput(filter, 1000), whole) << piece;
    }
}

TEST(GRC4EnDeCrypt, ReadPassesTheSourcesResultThrough) {
    GRC4EnDeCrypt empty(MemorySource(""), GBuffer("k"));
    // Starting with old content shows that Read empties the buffer at the end of the data.
    GBuffer out("stale");
    EXPECT_EQ(empty.Read(out, 10), -1);
    EXPECT_TRUE(out.IsEmpty());

    GRC4EnDeCrypt filter(MemorySource("abcdef"), GBuffer("k"));
    // A request for zero bytes also returns -1 but consumes nothing: the six bytes still arrive as
    // 4 and 2.
    EXPECT_EQ(filter.Read(out, 0), -1);
    EXPECT_EQ(filter.Read(out, 4), 4);
    EXPECT_EQ(filter.Read(out, 4), 2);
    EXPECT_EQ(filter.Read(out, 4), -1);
}

TEST(GRC4EnDeCrypt, RewindStartsTheKeyStreamOver) {
    const std::string key = RandomBytes(5, 8);
    const std::string data = RandomBytes(3000, 9);
    GRC4EnDeCrypt filter(MemorySource(data), ToBuffer(key));
    GBuffer out;
    ASSERT_EQ(filter.Read(out, 1234), 1234);
    // Source position and key state must both go back; with the source alone rewound, the first
    // byte would meet key stream byte 1234.
    filter.Rewind();
    EXPECT_EQ(ReadCipherOutput(filter, 100), Crypt(key, data));
}

TEST(GRC4EnDeCrypt, CloneContinuesFromTheSamePointAndLeavesTheOriginal) {
    const std::string key = RandomBytes(16, 21);
    const std::string data = RandomBytes(3000, 22);
    const std::string whole = Crypt(key, data);
    GRC4EnDeCrypt filter(MemorySource(data), ToBuffer(key));
    GBuffer out;
    // Stopping at 1001, not a multiple of 256, means the clone must carry over the permutation and
    // both indices, not just the source position.
    ASSERT_EQ(filter.Read(out, 1001), 1001);
    std::unique_ptr<GInStream> clone(filter.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(ReadCipherOutput(*clone, 77), whole.substr(1001));
    // Reading the original after the clone is drained would expose any position or key state
    // shared between them.
    EXPECT_EQ(ReadCipherOutput(filter, 500), whole.substr(1001));
    // The clone has a key of its own: rewinding it starts over too.
    clone->Rewind();
    EXPECT_EQ(ReadCipherOutput(*clone, 4096), whole);
}

TEST(GRC4EnDeCrypt, CloneOfAnUnclonableSourceIsNull) {
    auto* source = new ScriptedSource("data", 10);
    source->Clonable(false);
    GRC4EnDeCrypt filter(source, GBuffer("key"));
    EXPECT_EQ(filter.Clone(), nullptr);
}

TEST(GRC4EnDeCrypt, SourceBytesHandedOutAsAViewAreNotChanged) {
    const std::string data = RandomBytes(500, 31);
    auto* source = new ScriptedSource(data, 64);
    // Decrypting in place in a buffer that only views the source's storage would overwrite the
    // source, so the filter needs bytes of its own.
    source->HandOutViews(true);
    GRC4EnDeCrypt filter(source, GBuffer("key"));
    EXPECT_EQ(ReadCipherOutput(filter, 100), Crypt("key", data));
    EXPECT_EQ(source->Bytes(), data);
}

TEST(GRC4EnDeCrypt, EmptyKeyIsRefusedAndTheSourceDeleted) {
    SourceLog log;
    // When a constructor throws, the object's destructor doesn't run, so the source has to be
    // released on that path as well.
    EXPECT_EQ(RaisedID([&] { GRC4EnDeCrypt filter(new ScriptedSource("abc", 10, &log), GBuffer()); }), 2462);
    EXPECT_EQ(log.destroyed, 1);
    EXPECT_EQ(log.reads, 0);
}

TEST(GRC4EnDeCrypt, DeletesItsSourceAndPassesSourceErrorsThrough) {
    SourceLog log;
    {
        auto* source = new ScriptedSource(std::string(100, 'a'), 10, &log);
        source->ThrowAtRead(2, 2454);
        GRC4EnDeCrypt filter(source, GBuffer("key"));
        GBuffer out;
        EXPECT_EQ(filter.Read(out, 10), 10);
        // The source's error number reaches the caller unchanged, and the source is still deleted
        // exactly once afterwards.
        EXPECT_EQ(RaisedID([&] { filter.Read(out, 10); }), 2454);
    }
    EXPECT_EQ(log.destroyed, 1);
}

TEST(GRC4EnDeCrypt, KeyIsCopiedAndTheCallersBytesAreLeftAlone) {
    std::string keyBytes = "secret key";
    GBuffer view;
    view.Attach(keyBytes.data(), static_cast<int32_t>(keyBytes.size()));
    const std::string data = RandomBytes(100, 4);
    {
        GRC4EnDeCrypt filter(MemorySource(data), view);
        // The filter's wiping of its own copy must not reach the caller.
    }
    EXPECT_EQ(keyBytes, "secret key");
    GRC4EnDeCrypt filter(MemorySource(data), view);
    // Assigning the same length overwrites the characters the view points at. Rewind then sets up
    // the key again, so a filter that had kept the view would use the z bytes.
    keyBytes.assign(keyBytes.size(), 'z');
    filter.Rewind();
    EXPECT_EQ(ReadCipherOutput(filter, 100), Crypt("secret key", data));
}

}  // namespace
