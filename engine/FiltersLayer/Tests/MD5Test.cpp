/*
 * Checks the MD5 functions in their one-shot, hex, stream and incremental forms against the cases
 * of RFC 1321 and a separate reference digest. The inputs of other lengths are random bytes made
 * from constant seeds, so a failing length or piece size can be run again. The stream tests also
 * fix where reading starts and stops: from the current position to the end, with no rewind.
 */
#include "MD5.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CryptTestSupport.h"
#include "GBuffer.h"

namespace {

using crypttest::kRfc1321Suite;
using crypttest::ReferenceMD5;
using crypttest::Rfc1321Case;
using crypttest::ScriptedSource;
using crypttest::ToHex;
using filtertest::RandomBytes;
using filtertest::ToBuffer;
using filtertest::ToString;

std::string DigestOf(const std::string& data) {
    GBuffer out;
    MD5Digest(ToBuffer(data), out);
    return ToString(out);
}

// The test suite of RFC 1321, appendix A.5.
TEST(MD5, Rfc1321SuiteInEveryForm) {
    for (const Rfc1321Case& c : kRfc1321Suite) {
        SCOPED_TRACE(c.message);
        const GBuffer message(c.message);
        GBuffer out;
        MD5Digest(message, out);
        EXPECT_EQ(ToHex(ToString(out)), c.digest);
        MD5HexDigest(message, out);
        EXPECT_EQ(ToString(out), c.digest);

        std::unique_ptr<GMemoryInStream> stream(filtertest::MemorySource(c.message));
        MD5StreamDigest(*stream, out);
        EXPECT_EQ(ToHex(ToString(out)), c.digest);
        // The call above left the stream at its end, so without the rewind the hex form would
        // digest nothing.
        stream->Rewind();
        MD5StreamHexDigest(*stream, out);
        EXPECT_EQ(ToString(out), c.digest);

        MD5Context context;
        MD5Init(context);
        // The length comes from strlen, which keeps the terminating zero out of the digest.
        MD5Update(context, c.message, static_cast<uint32_t>(std::strlen(c.message)));
        uint8_t digest[16];
        MD5Final(digest, context);
        EXPECT_EQ(ToHex(std::string(reinterpret_cast<char*>(digest), 16)), c.digest);
    }
}

TEST(MD5, ResultReplacesTheOutputsContent) {
    // Longer than both results, 16 bytes and 32 hex characters, so that anything left behind would
    // show.
    GBuffer out("some earlier content that is longer than a digest");
    MD5HexDigest(GBuffer("abc"), out);
    EXPECT_EQ(ToString(out), "900150983cd24fb0d6963f7d28e17f72");
    MD5Digest(GBuffer("abc"), out);
    EXPECT_EQ(out.Length(), 16);
}

// Padding adds at least one byte and an 8-byte length: 55 + 9 = 64 fills a block exactly, while 56
// spills into another. 119 and 120 repeat that edge one block later.
TEST(MD5, LengthsAroundTheBlockAndPaddingBoundaries) {
    // 55 bytes take one final block, 56 two; 63, 64 and 65 cross a block.
    for (size_t length : {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000, 4096, 65537}) {
        const std::string data = RandomBytes(length, static_cast<uint32_t>(length) + 1);
        EXPECT_EQ(DigestOf(data), ReferenceMD5(data)) << length;
    }
}

TEST(MD5, PiecewiseUpdatesEqualOneUpdateAndFinalClearsTheContext) {
    const std::string data = RandomBytes(777, 5);
    const std::string expected = ReferenceMD5(data);
    // Pieces below, at and above the 64-byte block leave the context's buffer partly filled in
    // different ways; 777 hands over the whole input at once.
    for (size_t piece : {1, 3, 55, 63, 64, 65, 200, 777}) {
        MD5Context context;
        MD5Init(context);
        for (size_t at = 0; at < data.size(); at += piece) {
            const size_t n = std::min(piece, data.size() - at);
            MD5Update(context, data.data() + at, static_cast<uint32_t>(n));
        }
        // An empty update, even with a null pointer, must not change the digest.
        MD5Update(context, nullptr, 0);
        uint8_t digest[16];
        MD5Final(digest, context);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(digest), 16), expected) << piece;

        // Viewed as raw bytes, so the whole object has to be zero, any padding included.
        const auto* raw = reinterpret_cast<const uint8_t*>(&context);
        for (size_t i = 0; i < sizeof context; ++i) ASSERT_EQ(raw[i], 0) << "byte " << i << " piece " << piece;
    }
}

TEST(MD5, StreamDigestIsTheBufferDigestWhateverPiecesTheStreamReturns) {
    const std::string data = RandomBytes(10000, 9);
    const std::string expected = DigestOf(data);
    // 10000 is a multiple of 1, 1000 and 5000 but not of 7, 64 or 1024, so the last piece is full
    // in some runs and short in others.
    for (int32_t piece : {1, 7, 64, 1000, 1024, 5000}) {
        ScriptedSource stream(data, piece);
        GBuffer out;
        MD5StreamDigest(stream, out);
        EXPECT_EQ(ToString(out), expected) << piece;
        // Left at its end, not rewound.
        GBuffer rest;
        EXPECT_EQ(stream.Read(rest, 10), -1);
    }
}

TEST(MD5, StreamDigestCoversOnlyWhatIsLeft) {
    const std::string data = RandomBytes(3000, 11);
    std::unique_ptr<GMemoryInStream> stream(filtertest::MemorySource(data));
    GBuffer skipped;
    // Moves to the middle first; the digest must then cover bytes 1500 to 2999 alone.
    ASSERT_EQ(stream->Read(skipped, 1500), 1500);
    GBuffer out;
    MD5StreamHexDigest(*stream, out);
    EXPECT_EQ(ToString(out), ToHex(ReferenceMD5(data.substr(1500))));
    // An exhausted stream gives the digest of nothing.
    MD5StreamHexDigest(*stream, out);
    EXPECT_EQ(ToString(out), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(MD5, StreamErrorsPassThrough) {
    ScriptedSource stream(RandomBytes(5000, 3), 1024);
    // The source fails partway with error 2452, and that number must reach the caller unchanged.
    stream.ThrowAtRead(3, 2452);
    GBuffer out;
    EXPECT_EQ(filtertest::RaisedID([&] { MD5StreamDigest(stream, out); }), 2452);
}

}  // namespace
