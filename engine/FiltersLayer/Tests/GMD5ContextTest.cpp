/*
 * Checks an MD5 context against the RFC 1321 suite and libcrypto's digests, feeding it through raw
 * pointers, buffers and streams. Two small stream classes observe the stream path: one logs the
 * sizes asked for and answered, the other plays back a fixed list of pieces. Together they pin
 * down the piece size, the condition that ends the loop and the passing on of exceptions. A
 * context can take input as soon as it is built, but after Final it needs Init before it can
 * digest a new message.
 */
#include "GMD5Context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CryptTestSupport.h"
#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GMemoryInStream.h"

namespace {

using crypttest::kRfc1321Suite;
using crypttest::ReferenceMD5;
using crypttest::Rfc1321Case;
using crypttest::ScriptedSource;
using crypttest::ToHex;
using filtertest::RandomBytes;
using filtertest::ToBuffer;

// Takes the context by non-const reference because Final changes it: two calls without Init in
// between give different digests.
std::string FinalOf(GMD5Context& context) {
    uint8_t digest[16];
    context.Final(digest);
    return std::string(reinterpret_cast<const char*>(digest), 16);
}

// Records what each Read asked for and answered.
class RecordingStream : public GInStream {
public:
    explicit RecordingStream(GInStream& inner) : fInner(inner) {}
    GInStream* Clone() override { return nullptr; }
    int32_t Read(GBuffer& out, int32_t max) override {
        const int32_t n = fInner.Read(out, max);
        // Noted after the inner Read returns, so a Read that throws leaves no entry and the two
        // lists stay equally long.
        maxima.push_back(max);
        results.push_back(n);
        return n;
    }
    void Rewind() override { fInner.Rewind(); }

    std::vector<int32_t> maxima;
    std::vector<int32_t> results;

private:
    // Borrowed, so the wrapped stream must outlive this object.
    GInStream& fInner;
};

// Answers its pieces one per Read, in order (an empty piece answers 0), then -1.
class PieceStream : public GInStream {
public:
    explicit PieceStream(std::vector<std::string> pieces) : fPieces(std::move(pieces)) {}
    GInStream* Clone() override { return nullptr; }
    int32_t Read(GBuffer& out, int32_t) override {
        out.Clear();
        ++reads;
        if (fNext >= fPieces.size()) return -1;
        const std::string& piece = fPieces[fNext++];
        out.Assign(piece.data(), static_cast<int32_t>(piece.size()));
        return static_cast<int32_t>(piece.size());
    }
    void Rewind() override { fNext = 0; }

    // Counts the calls that answer -1 too, and Rewind does not reset it.
    int reads = 0;

private:
    std::vector<std::string> fPieces;
    size_t fNext = 0;
};

}  // namespace

// The test suite of RFC 1321, appendix A.5.
TEST(GMD5ContextTest, Rfc1321Suite) {
    for (const Rfc1321Case& c : kRfc1321Suite) {
        SCOPED_TRACE(c.message);
        GMD5Context context;
        context.Init().Update(c.message, std::strlen(c.message));
        EXPECT_EQ(ToHex(FinalOf(context)), c.digest);

        GMD5Context fromBuffer;
        fromBuffer.UpdateBuffer(GBuffer(c.message));
        EXPECT_EQ(ToHex(FinalOf(fromBuffer)), c.digest);
    }
}

TEST(GMD5ContextTest, EmptyInputAndByteByByteFeeding) {
    GMD5Context context;
    context.Init();
    EXPECT_EQ(ToHex(FinalOf(context)), "d41d8cd98f00b204e9800998ecf8427e");

    context.Init();
    context.Update("a", 1);
    context.Update("b", 1);
    context.Update(nullptr, 0);
    context.Update("c", 1);
    EXPECT_EQ(ToHex(FinalOf(context)), "900150983cd24fb0d6963f7d28e17f72");
}

// Pieces of every size around the 64-byte block, compared with libcrypto's
// digest of the whole.
TEST(GMD5ContextTest, LargeInputInAnyPiecesMatchesLibcrypto) {
    const std::string data = RandomBytes(3000000, 77);
    const std::string expected = ReferenceMD5(data);
    // 1 + 63 fills a block exactly, 64 passes a whole block and 65 leaves one byte pending. A full
    // cycle is 105,410 bytes, 2 more than a multiple of 64, so each round starts two bytes further
    // into a block.
    const size_t pieceCycle[] = {1, 63, 64, 65, 0, 55, 56, 1000, 4096, 100003, 7};
    GMD5Context context;
    context.Init();
    size_t at = 0;
    for (size_t k = 0; at < data.size(); ++k) {
        const size_t n = std::min(pieceCycle[k % (sizeof pieceCycle / sizeof pieceCycle[0])], data.size() - at);
        context.Update(data.data() + at, n);
        at += n;
    }
    EXPECT_EQ(FinalOf(context), expected);

    // Padding takes at least one byte plus an 8-byte length, so 55 bytes still fit one block (55 +
    // 1 + 8 = 64) and 56 need a second. 119 and 120 are the same edge one block later.
    for (size_t length : {55, 56, 57, 63, 64, 65, 119, 120, 128}) {
        const std::string part = data.substr(0, length);
        context.Init().Update(part.data(), part.size());
        EXPECT_EQ(FinalOf(context), ReferenceMD5(part)) << length;
    }
}

TEST(GMD5ContextTest, StreamOfTwoMillionBytesIsReadInTwoPieces) {
    const std::string data = RandomBytes(2000000, 3);
    const GBuffer bytes = ToBuffer(data);
    GMemoryInStream memory(bytes);
    RecordingStream stream(memory);
    GMD5Context fromStream;
    fromStream.UpdateStream(stream);

    // 2,000,000 - 1,048,576 = 951,424. The short second piece does not end the loop; the -1 of a
    // third Read does.
    EXPECT_EQ(stream.results, (std::vector<int32_t>{1048576, 951424, -1}));
    for (int32_t max : stream.maxima) EXPECT_EQ(max, 1048576);
    GBuffer rest;
    EXPECT_EQ(memory.Read(rest, 10), -1) << "the stream is left at its end";

    GMD5Context fromBuffer;
    fromBuffer.UpdateBuffer(bytes);
    const std::string digest = FinalOf(fromStream);
    EXPECT_EQ(digest, FinalOf(fromBuffer));
    EXPECT_EQ(digest, ReferenceMD5(data));
}

TEST(GMD5ContextTest, StreamIsHashedFromWhereItStandsWhateverPiecesItGives) {
    const std::string data = RandomBytes(10000, 11);
    for (int32_t piece : {1, 64, 999, 10000}) {
        ScriptedSource stream(data, piece);
        GBuffer skipped;
        // These bytes stay out of the digest: 1, 64 or 100 of them, as one Read gives no more than
        // a piece.
        ASSERT_EQ(stream.Read(skipped, 100), std::min(piece, 100));
        GMD5Context context;
        context.UpdateStream(stream);
        EXPECT_EQ(FinalOf(context), ReferenceMD5(data.substr(static_cast<size_t>(std::min(piece, 100))))) << piece;
    }
}

TEST(GMD5ContextTest, StreamStopsAtTheFirstReadOfNothing) {
    PieceStream stream({"ab", "c", "", "never hashed"});
    GMD5Context context;
    context.UpdateStream(stream);
    // The empty piece is the third read and ends the input, so the digest is that of "abc".
    EXPECT_EQ(stream.reads, 3);
    EXPECT_EQ(ToHex(FinalOf(context)), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(GMD5ContextTest, StreamFailurePassesThrough) {
    ScriptedSource stream(RandomBytes(5000, 1), 1000);
    stream.ThrowAtRead(3, 2455);
    GMD5Context context;
    EXPECT_EQ(filtertest::RaisedID([&] { context.UpdateStream(stream); }), 2455);
}

// Final leaves the padding hashed into the object: a second Final without
// Init digests the message, its padding and its length as one input; after
// Init the object starts afresh.
TEST(GMD5ContextTest, FinalKeepsTheObjectUntilInit) {
    const std::string message = "abc";
    GMD5Context context;
    context.Update(message.data(), message.size());
    EXPECT_EQ(ToHex(FinalOf(context)), "900150983cd24fb0d6963f7d28e17f72");

    // 3 + 1 + 52 + 8 = 64: this is the one block that the first Final completed. The second Final
    // pads again behind it, now with a length of 512 bits, which is what a fresh MD5 of these 64
    // bytes does.
    std::string padded = message + '\x80' + std::string(52, '\0');
    padded += std::string("\x18\0\0\0\0\0\0\0", 8);  // 24 bits
    ASSERT_EQ(padded.size(), 64u);
    EXPECT_EQ(FinalOf(context), ReferenceMD5(padded));

    context.Init().Update(message.data(), message.size());
    EXPECT_EQ(ToHex(FinalOf(context)), "900150983cd24fb0d6963f7d28e17f72");
}
