// The byte input of the content lexer: several streams read as one sequence,
// the step back over a block boundary and over the end, and streams that
// cannot be decoded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GOContentLexer.h"
#include "GOLexerTestSupport.h"
#include "GOSimpleContentLexer.h"

using golexertest::AllBytes;
using golexertest::Tokens;

namespace {

// Bytes that differ from their neighbours, so that a byte read twice or
// skipped shows.
std::string GOCLTestPattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return s;
}

}  // namespace

class GOContentLexerTest : public golexertest::LexerTest {};

TEST_F(GOContentLexerTest, StreamsAreReadAsOneSequenceWithASpaceBetween) {
    const GTable<GAStream> streams = List({"q", "Q"});
    GOSimpleContentLexer bytes(streams);
    EXPECT_EQ(AllBytes(bytes), "q Q");
    GOSimpleContentLexer tokens(streams);
    EXPECT_EQ(Tokens(tokens), "#9 #8");
    EXPECT_TRUE(tokens.GetWarnings().Count() == 0);
}

TEST_F(GOContentLexerTest, EmptyInputIsAtTheEndAtOnce) {
    const struct {
        std::vector<std::string> streams;
        const char* bytes;
    } cases[] = {{{""}, ""}, {{}, ""}, {{"", ""}, " "}, {{" % only a comment"}, " % only a comment"}};
    for (const auto& c : cases) {
        const GTable<GAStream> streams = List(c.streams);
        GOSimpleContentLexer bytes(streams);
        if (c.streams.size() <= 1 && (c.streams.empty() || c.streams[0].empty())) {
            EXPECT_TRUE(bytes.IsAtEnd());
        }
        EXPECT_EQ(AllBytes(bytes), c.bytes);
        EXPECT_TRUE(bytes.IsAtEnd());
        GOSimpleContentLexer tokens(streams);
        EXPECT_EQ(tokens.NextToken(), kGOTokEnd);
        EXPECT_EQ(tokens.NextToken(), kGOTokEnd);
    }
}

TEST_F(GOContentLexerTest, AZeroByteInsideTheDataIsNoEnd) {
    const GTable<GAStream> streams = List({std::string("a\0b", 3)});
    GOSimpleContentLexer lexer(streams);
    EXPECT_EQ(lexer.NextByte(), 'a');
    EXPECT_EQ(lexer.NextByte(), 0);
    EXPECT_FALSE(lexer.IsAtEnd());
    EXPECT_EQ(lexer.NextByte(), 'b');
    EXPECT_EQ(lexer.NextByte(), 0);
    EXPECT_TRUE(lexer.IsAtEnd());
}

// Data of several blocks, in several streams, compressed or not, reads back
// whole, with the streams' bytes in order and nothing read twice.
TEST_F(GOContentLexerTest, LargeStreamsReadBackWhole) {
    const std::string first = GOCLTestPattern(200000);
    const std::string second = GOCLTestPattern(65535);
    const std::string third = GOCLTestPattern(65536 * 2);
    GTable<GAStream> streams;
    streams.Append(Flate(first));
    streams.Append(Plain(second));
    streams.Append(Flate(third));
    GOSimpleContentLexer lexer(streams);
    const std::string all = AllBytes(lexer);
    EXPECT_TRUE(all == first + " " + second + " " + third) << all.size();
    EXPECT_EQ(lexer.GetWarnings().Count(), 0);
}

TEST_F(GOContentLexerTest, AStepBackAtTheFirstByteOfABlockGivesThePreviousBlocksLastByte) {
    const std::string data = GOCLTestPattern(65536 + 100);
    GTable<GAStream> streams;
    streams.Append(Plain(data));
    GOSimpleContentLexer lexer(streams);
    for (size_t i = 0; i < 65536; ++i) ASSERT_EQ(lexer.NextByte(), static_cast<uint8_t>(data[i]));
    // The first byte of the second block, read and stepped back over: the
    // position is at the start of the new block.
    EXPECT_EQ(lexer.NextByte(), static_cast<uint8_t>(data[65536]));
    lexer.StepBack();
    lexer.StepBack();
    EXPECT_EQ(lexer.NextByte(), static_cast<uint8_t>(data[65535]));
    // The next block comes back without reading the stream again.
    std::string rest;
    for (;;) {
        const uint8_t c = lexer.NextByte();
        if (c == 0 && lexer.IsAtEnd()) break;
        rest += static_cast<char>(c);
    }
    EXPECT_EQ(rest, data.substr(65536));
}

TEST_F(GOContentLexerTest, AStepBackAfterTheEndDoesNotReadTheLastByteAgain) {
    for (size_t size : {size_t(10), size_t(65536), size_t(65537)}) {
        SCOPED_TRACE(size);
        const std::string data = GOCLTestPattern(size);
        GTable<GAStream> streams;
        streams.Append(Plain(data));
        GOSimpleContentLexer lexer(streams);
        EXPECT_EQ(AllBytes(lexer), data);
        lexer.StepBack();
        EXPECT_FALSE(lexer.IsAtEnd());
        EXPECT_EQ(lexer.NextByte(), 0);
        EXPECT_TRUE(lexer.IsAtEnd());
        // A step back over the last byte itself reads it again.
        lexer.StepBack();
        lexer.StepBack();
        EXPECT_EQ(lexer.NextByte(), static_cast<uint8_t>(data.back()));
        EXPECT_EQ(lexer.NextByte(), 0);
        EXPECT_TRUE(lexer.IsAtEnd());
    }
}

TEST_F(GOContentLexerTest, AStepBackBeforeTheFirstByteChangesNothing) {
    const GTable<GAStream> streams = List({"ab"});
    GOSimpleContentLexer lexer(streams);
    lexer.StepBack();
    EXPECT_EQ(AllBytes(lexer), "ab");
}

// A stream that cannot be decoded gives no bytes and the next stream is
// read, but the loss is recorded, so that the content is not taken as
// complete.
TEST_F(GOContentLexerTest, AStreamThatFailsToDecodeIsSkippedAndTheLossRecorded) {
    const std::string big = GOCLTestPattern(300000);
    std::string damaged;
    for (unsigned char c : big) {
        static const char kDigits[] = "0123456789ABCDEF";
        damaged += kDigits[c >> 4];
        damaged += kDigits[c & 15];
    }
    damaged += "zz>";
    // Flate data cut in the middle: the decoder delivers its first part and
    // ends as if it were complete.
    std::string cut;
    {
        std::unique_ptr<GInStream> stored(Flate(big).GetInStream(false));
        GBuffer piece;
        while (stored->Read(piece, 65536) > 0) cut += golexertest::Str(piece);
        cut.resize(cut.size() / 2);
    }
    struct Case {
        const char* what;
        GAStream middle;
        bool complete;
    } cases[] = {
        {"not Flate data at all", Encoded("this is no Flate data"), false},
        {"damaged at its end", Encoded(damaged, "ASCIIHexDecode"), false},
        {"Flate data cut in the middle", Encoded(cut), false},
        {"sound", Flate("1 0 0 RG"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GTable<GAStream> streams;
        streams.Append(Plain("q"));
        streams.Append(c.middle);
        streams.Append(Plain("Q"));
        GOSimpleContentLexer lexer(streams);
        const std::string all = AllBytes(lexer);
        EXPECT_EQ(all.substr(0, 2), "q ");
        EXPECT_EQ(all.substr(all.size() - 2), " Q");
        EXPECT_EQ(lexer.GetWarnings().Contains(kGOLexWarnStreamUnreadable), !c.complete);
        if (std::string(c.what) != "sound" && std::string(c.what) != "not Flate data at all") {
            // What was decoded before the damage came, in order.
            const std::string middle = all.substr(2, all.size() - 4);
            EXPECT_GT(middle.size(), 0u);
            EXPECT_LT(middle.size(), big.size());
            EXPECT_TRUE(middle == big.substr(0, middle.size()));
        }
        GOSimpleContentLexer tokens(streams);
        const std::string text = Tokens(tokens);
        EXPECT_EQ(text.substr(0, 2), "#9");
        EXPECT_EQ(text.substr(text.size() - 2), "#8");
    }
}

TEST_F(GOContentLexerTest, AnEmptyStreamHandleCountsAsALoss) {
    GTable<GAStream> streams;
    streams.Append(Plain("q"));
    streams.Append(GAStream());
    streams.Append(Plain("Q"));
    GOSimpleContentLexer lexer(streams);
    EXPECT_EQ(Tokens(lexer), "#9 #8");
    EXPECT_TRUE(lexer.GetWarnings().Contains(kGOLexWarnStreamUnreadable));
}
