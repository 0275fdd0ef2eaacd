/*
 * Checks an MD4 implementation against the published RFC 1320 digests and, for about three
 * megabytes of random data, against the openssl tool. Messages go in through the pointer, buffer
 * and stream forms of Update, and HexOf turns the result of Final into the hex text that is
 * compared. The cases also pin down the state handling: Final may be called in mid-message, and a
 * copied digest continues separately from its source.
 */
#include "GMD4Digest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "CryptTestSupport.h"
#include "GBuffer.h"
#include "GMemoryInStream.h"

namespace {

using crypttest::ToHex;
using filtertest::RandomBytes;
using filtertest::ToBuffer;

std::string HexOf(const GMD4Digest& digest) {
    uint8_t bytes[16];
    digest.Final(bytes);
    return ToHex(std::string(reinterpret_cast<const char*>(bytes), 16));
}

// The test suite of RFC 1320, appendix A.5.
struct Rfc1320Case {
    const char* message;
    const char* digest;
};

constexpr Rfc1320Case kRfc1320Suite[] = {
    {"", "31d6cfe0d16ae931b73c59d7e0c089c0"},
    {"a", "bde52cb31de33e46245e05fbdbd6fb24"},
    {"abc", "a448017aaf21d8525fc10ae87aa6729d"},
    {"message digest", "d9130a8164549fe818874806e1c7014b"},
    {"abcdefghijklmnopqrstuvwxyz", "d79e1c308aa5bbcdeea8ed63df412da9"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "043f8582f241db351ce627e153e7f0e4"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "e33b4ddc9c38f2199c3e7b164fcc0536"},
};

TEST(GMD4DigestTest, TheRfcSuiteWholeInPiecesAndFromAStream) {
    for (const Rfc1320Case& c : kRfc1320Suite) {
        const std::string message = c.message;
        GMD4Digest whole;
        whole.Update(message.data(), message.size());
        EXPECT_EQ(HexOf(whole), c.digest) << message;

        // One byte, then growing pieces: every block boundary is crossed
        // somewhere inside a piece.
        GMD4Digest pieces;
        size_t at = 0;
        // For the 80-byte message the pieces of 1 to 10 bytes reach offset 55, so the 11-byte
        // piece runs from 55 to 66 across the block end at 64. The thirteenth piece is cut to the
        // 2 bytes that are left.
        for (size_t n = 1; at < message.size(); ++n) {
            const size_t take = std::min(n, message.size() - at);
            pieces.Update(message.data() + at, take);
            at += take;
        }
        EXPECT_EQ(HexOf(pieces), c.digest) << message;

        const GBuffer buffer = ToBuffer(message);
        GMemoryInStream stream(buffer);
        GMD4Digest streamed;
        streamed.Update(stream);
        EXPECT_EQ(HexOf(streamed), c.digest) << message;
    }
}

TEST(GMD4DigestTest, ACopiedStateContinuesOnItsOwnAndFinalDoesNotEndTheDigest) {
    GMD4Digest digest;
    digest.Update(GBuffer("message "));
    // Copied after 8 bytes, in the middle of a block, so the pending bytes have to come along with
    // the chaining values.
    GMD4Digest copy(digest);
    copy.Update(GBuffer("digest"));
    digest.Update(GBuffer("dig"));
    EXPECT_EQ(HexOf(copy), "d9130a8164549fe818874806e1c7014b");
    // Finishing gives the digest of the prefix and leaves the state as it was.
    EXPECT_EQ(HexOf(copy), "d9130a8164549fe818874806e1c7014b");
    digest.Update(GBuffer("est"));
    EXPECT_EQ(HexOf(digest), "d9130a8164549fe818874806e1c7014b");

    GMD4Digest assigned;
    assigned.Update(GBuffer("unrelated"));
    assigned = digest;
    EXPECT_EQ(HexOf(assigned), "d9130a8164549fe818874806e1c7014b");
    GMD4Digest empty;
    EXPECT_EQ(HexOf(empty), "31d6cfe0d16ae931b73c59d7e0c089c0");
}

TEST(GMD4DigestTest, AMegabyteStreamEqualsOpenssl) {
    if (!ovtest::HaveTool("openssl")) GTEST_SKIP() << "needs openssl";
    const std::string data = RandomBytes(3 * 1048576 + 17, 1320);
    ovtest::ScratchDir scratch;
    const std::string path = scratch.File("data.bin");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before openssl opens it.
    std::ofstream(path, std::ios::binary) << data;
    std::string out;
    // OpenSSL 3 keeps MD4 in its legacy provider, and naming one provider stops the default one
    // from loading by itself, so both are named. With -r the digest comes first in the output,
    // hence the first 32 characters below.
    ASSERT_EQ(ovtest::RunToolCapture({"openssl", "dgst", "-md4", "-provider", "legacy", "-provider", "default", "-r", path}, out), 0);
    const GBuffer buffer = ToBuffer(data);
    GMemoryInStream stream(buffer);
    GMD4Digest digest;
    digest.Update(stream);
    EXPECT_EQ(HexOf(digest), out.substr(0, 32));
}

}  // namespace
