/*
 * Tests GKeywordTokenizer, which cuts a byte stream into words and single-byte delimiters and
 * gives each a code. Keywords carry the caller's own value; the others are -1 for a delimiter, -2
 * for the end, -3 for a plain word, -4 for an integer and -5 for a number with a point. Many tests
 * go through Tokens(), which feeds text from a PieceStream and collects everything up to the end
 * token. The piece size moves the places where the tokenizer must refill, and the stream's
 * deletion count and chosen failure serve the ownership test.
 */
#include "GKeywordTokenizer.h"

#include "GException.h"
#include "GInStream.h"
#include "GMemoryInStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Keywords = GDict<GBuffer, int32_t>;

// The values are positive, so they can't collide with the tokenizer's negative codes.
Keywords XrefKeywords() {
    Keywords keywords;
    keywords.Set(GBuffer("xref"), 1);
    keywords.Set(GBuffer("trailer"), 2);
    return keywords;
}

// Hands out its text in pieces of a fixed size; counts its deletions and can
// fail on a chosen read.
class PieceStream : public GInStream {
public:
    // failAtRead counts from zero, so the default of -1 matches no read.
    PieceStream(std::string text, int32_t piece, int* deleted = nullptr, int failAtRead = -1)
        : fText(std::move(text)), fPiece(piece), fDeleted(deleted), fFailAt(failAtRead) {}
    ~PieceStream() override {
        if (fDeleted) ++*fDeleted;
    }
    GInStream* Clone() override { return nullptr; }
    int32_t Read(GBuffer& out, int32_t max) override {
        // The count moves on even when the read throws, so just that one read fails, and it does
        // so before out is touched.
        if (fReads++ == fFailAt) throw GSimpleException(2454);
        out.Clear();
        const size_t left = fText.size() - fPosition;
        // A read is limited by the text left, the caller's max and the piece size, whichever is
        // smallest.
        const size_t n = std::min<size_t>(left, static_cast<size_t>(std::min(max, fPiece)));
        // The end is reported as -1, not as a read of zero bytes.
        if (n == 0) return -1;
        out.Append(fText.data() + fPosition, static_cast<int32_t>(n));
        fPosition += n;
        return static_cast<int32_t>(n);
    }
    void Rewind() override { fPosition = 0; }

private:
    std::string fText;
    int32_t fPiece;
    int* fDeleted;
    int fFailAt;
    int fReads = 0;
    size_t fPosition = 0;
};

struct Token {
    int32_t code;
    std::string text;
    bool operator==(const Token& o) const { return code == o.code && text == o.text; }
};

std::ostream& operator<<(std::ostream& os, const Token& t) { return os << t.code << " '" << t.text << "'"; }

// Returns the tokens of a text, the final end token with its empty text included, and checks on
// the way that all bytes were consumed and that the end repeats when asked for again.
std::vector<Token> Tokens(const std::string& text, int32_t piece = 1024, const Keywords& keywords = XrefKeywords(),
                          const GBuffer& delimiters = GKeywordTokenizer::DefaultDelimiters()) {
    // The tokenizer takes over the stream and deletes it.
    GKeywordTokenizer tokenizer(new PieceStream(text, piece), keywords, delimiters);
    std::vector<Token> out;
    for (;;) {
        const int32_t code = tokenizer.NextToken();
        const GBuffer& t = tokenizer.Token();
        // Copied by length, because a token can itself be a NUL byte.
        out.push_back({code, std::string(reinterpret_cast<const char*>(t.Data()), static_cast<size_t>(t.Length()))});
        EXPECT_EQ(tokenizer.CurrentCode(), code);
        if (code == GKeywordTokenizer::kEnd) break;
    }
    EXPECT_EQ(tokenizer.Consumed(), static_cast<int64_t>(text.size()));
    EXPECT_EQ(tokenizer.NextToken(), GKeywordTokenizer::kEnd);
    return out;
}

TEST(GKeywordTokenizerTest, DefaultDelimiters) {
    const GBuffer& set = GKeywordTokenizer::DefaultDelimiters();
    ASSERT_EQ(set.Length(), 7);
    const uint8_t expected[7] = {9, 8, 11, 13, 10, 0, 32};
    for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(set[i], expected[i]);
    // Form feed (12) is not in the set, although vertical tab (11) is.
    EXPECT_EQ(set.FindByte(12), -1);
    GKeywordTokenizer::ReleaseDefaultDelimiters();
    // After the release the same object is handed out again with its content intact, so references
    // taken earlier stay good.
    EXPECT_EQ(&GKeywordTokenizer::DefaultDelimiters(), &set);
    EXPECT_EQ(GKeywordTokenizer::DefaultDelimiters().Length(), 7);
}

TEST(GKeywordTokenizerTest, CrossReferenceLines) {
    const std::vector<Token> expected = {{1, "xref"}, {-1, "\n"}, {-4, "0"}, {-1, " "}, {-4, "6"}, {-1, "\n"}, {-2, ""}};
    EXPECT_EQ(Tokens("xref\n0 6\n"), expected);
    // The same whatever size the pieces of the source have.
    for (int32_t piece : {1, 2, 3, 5}) EXPECT_EQ(Tokens("xref\n0 6\n", piece), expected) << piece;
}

TEST(GKeywordTokenizerTest, TokenKinds) {
    struct Case {
        const char* word;
        int32_t code;
    };
    // A sign counts only in front and at most one point is allowed, so "-.5" is a number while
    // "1-", "--1" and "1.2.3" are words. A bare sign is still an integer and a bare point a
    // number; exponents are not known.
    const Case cases[] = {
        {"trailer", 2}, {"xref", 1},   {"xrefs", -3}, {"0", -4},  {"+7", -4},   {"-12", -4}, {"-", -4},
        {"+", -4},      {".", -5},     {"-12.5", -5}, {"3.", -5}, {".25", -5},  {"-.5", -5}, {"12a", -3},
        {"1e5", -3},    {"1.2.3", -3}, {"a1", -3},    {"--1", -3}, {"1-", -3},  {"%%EOF", -3}, {"\xff", -3},
    };
    for (const Case& c : cases) {
        // No delimiter follows the word, so the end of the input has to finish it.
        const std::vector<Token> tokens = Tokens(c.word);
        ASSERT_EQ(tokens.size(), 2u) << c.word;
        EXPECT_EQ(tokens[0], (Token{c.code, c.word}));
        EXPECT_EQ(tokens[1].code, -2);
    }
}

TEST(GKeywordTokenizerTest, NumberValues) {
    Keywords none;
    GBuffer input("-12.5 +7 42 - . 0.125 12a 4294967297 18446744073709551617 -9223372036854775808 "
                  "0.99999999999999999999999999 1.00000000000000000000000001 ");
    GKeywordTokenizer t(new GMemoryInStream(input), none, GKeywordTokenizer::DefaultDelimiters());
    // Reads one word and the space after it. The checks below therefore look at number values
    // after a delimiter token has passed, so a delimiter must not reset them.
    const auto next = [&t]() {
        const int32_t code = t.NextToken();
        if (code != GKeywordTokenizer::kEnd) {
            EXPECT_EQ(t.NextToken(), GKeywordTokenizer::kDelimiter);
        }
        return code;
    };
    EXPECT_EQ(next(), -5);
    EXPECT_EQ(t.Sign(), -1);
    // The integer part is the magnitude alone; the sign is kept apart.
    EXPECT_EQ(t.IntegerPart(), 12u);
    EXPECT_EQ(t.Fraction(), 0.5);
    EXPECT_EQ(next(), -4);
    EXPECT_EQ(t.IntValue(), 7);
    EXPECT_EQ(t.Int64Value(), 7);
    EXPECT_EQ(next(), -4);
    EXPECT_EQ(t.IntValue(), 42);
    EXPECT_EQ(next(), -4);
    EXPECT_EQ(t.IntValue(), 0);
    // A lone "-" has the value 0 but keeps its sign.
    EXPECT_EQ(t.Sign(), -1);
    EXPECT_EQ(next(), -5);
    EXPECT_EQ(t.IntegerPart(), 0u);
    EXPECT_EQ(t.Fraction(), 0);
    EXPECT_EQ(next(), -5);
    EXPECT_EQ(t.Fraction(), 0.125);
    EXPECT_EQ(next(), -3);
    // Beyond 32 bits the 32-bit value wraps; beyond 64 bits the 64-bit one does.
    EXPECT_EQ(next(), -4);
    // 4294967297 is 2^32 + 1, so the low 32 bits hold 1.
    EXPECT_EQ(t.IntValue(), 1);
    EXPECT_EQ(t.Int64Value(), 4294967297LL);
    EXPECT_EQ(next(), -4);
    // 18446744073709551617 is 2^64 + 1 and wraps to 1.
    EXPECT_EQ(t.IntegerPart(), 1u);
    EXPECT_EQ(next(), -4);
    // The magnitude 2^63 fits the unsigned integer part, and the sign then gives INT64_MIN, whose
    // low 32 bits are zero.
    EXPECT_EQ(t.Int64Value(), INT64_MIN);
    EXPECT_EQ(t.IntValue(), 0);
    // Long fractions keep the precision of a double.
    EXPECT_EQ(next(), -5);
    EXPECT_NEAR(t.Fraction(), 1.0, 1e-15);
    EXPECT_EQ(next(), -5);
    EXPECT_EQ(t.IntegerPart(), 1u);
    EXPECT_EQ(t.Fraction(), 0.0);
    EXPECT_EQ(next(), -2);
}

TEST(GKeywordTokenizerTest, WordsAtTheEndAndNulBytes) {
    EXPECT_EQ(Tokens("12"), (std::vector<Token>{{-4, "12"}, {-2, ""}}));
    EXPECT_EQ(Tokens(""), (std::vector<Token>{{-2, ""}}));
    EXPECT_EQ(Tokens(std::string("a\0b", 3)),
              (std::vector<Token>{{-3, "a"}, {-1, std::string(1, '\0')}, {-3, "b"}, {-2, ""}}));
    EXPECT_EQ(Tokens(std::string("\0\0", 2), 1),
              (std::vector<Token>{{-1, std::string(1, '\0')}, {-1, std::string(1, '\0')}, {-2, ""}}));
    // Form feed is a word character of the standard set.
    EXPECT_EQ(Tokens("1\f2 x"), (std::vector<Token>{{-3, "1\f2"}, {-1, " "}, {-3, "x"}, {-2, ""}}));
    EXPECT_EQ(Tokens("\r\n\t\v\b"),
              (std::vector<Token>{{-1, "\r"}, {-1, "\n"}, {-1, "\t"}, {-1, "\v"}, {-1, "\b"}, {-2, ""}}));
}

TEST(GKeywordTokenizerTest, CallerDelimitersAndKeywordsAreCopies) {
    GBuffer delimiters = GKeywordTokenizer::DefaultDelimiters();
    delimiters.Append("<");
    Keywords keywords = XrefKeywords();
    GBuffer input("trailer<</Size 6>>");
    GKeywordTokenizer t(new GMemoryInStream(input), keywords, delimiters);
    // Neither change reaches the tokenizer: "/Size" stays a plain word and ">" stays inside "6>>".
    keywords.Set(GBuffer("/Size"), 9);
    delimiters.Append(">");
    EXPECT_EQ(t.NextToken(), 2);
    EXPECT_EQ(t.NextToken(), -1);
    EXPECT_EQ(t.NextToken(), -1);
    EXPECT_EQ(t.NextToken(), -3);
    EXPECT_EQ(t.NextToken(), -1);
    EXPECT_EQ(t.NextToken(), -3);
    EXPECT_EQ(std::string(t.Token().CString()), "6>>");
    EXPECT_EQ(t.NextToken(), -2);
    EXPECT_EQ(t.Consumed(), input.Length());
    // Without the standard set's "<" the keyword is lost in the word.
    EXPECT_EQ(Tokens("trailer<<", 1024)[0], (Token{-3, "trailer<<"}));
    // Repeated delimiters in the caller's set change nothing.
    GBuffer repeated;
    for (int i = 0; i < 10000; ++i) repeated.AppendByte(static_cast<uint8_t>(';'));
    EXPECT_EQ(Tokens("a;b", 1024, Keywords(), repeated),
              (std::vector<Token>{{-3, "a"}, {-1, ";"}, {-3, "b"}, {-2, ""}}));
}

TEST(GKeywordTokenizerTest, LongWordsCrossPieces) {
    const std::string word(5000, 'w');
    // Far beyond 64 bits, yet still an integer: the kind depends on the spelling, not on the
    // value.
    const std::string digits = "1" + std::string(3000, '0');
    const std::vector<Token> tokens = Tokens(word + " " + digits + "\n", 1024);
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_EQ(tokens[0], (Token{-3, word}));
    EXPECT_EQ(tokens[2], (Token{-4, digits}));
    EXPECT_EQ(tokens[3], (Token{-1, "\n"}));
    // A delimiter right at the end of a piece still ends the word.
    const std::string edge = std::string(1023, 'a') + " b";
    // With pieces of 1024 bytes the space is the last byte of the first piece and "b" arrives with
    // the next one.
    const std::vector<Token> split = Tokens(edge);
    ASSERT_EQ(split.size(), 4u);
    EXPECT_EQ(split[0].text.size(), 1023u);
    EXPECT_EQ(split[1], (Token{-1, " "}));
}

TEST(GKeywordTokenizerTest, ReadsInPiecesOf1024) {
    class AskingStream : public GMemoryInStream {
    public:
        explicit AskingStream(const GBuffer& b) : GMemoryInStream(b) {}
        int32_t Read(GBuffer& out, int32_t max) override {
            asks.push_back(max);
            return GMemoryInStream::Read(out, max);
        }
        std::vector<int32_t> asks;
    };
    const GBuffer input(std::string(3000, 'x').c_str());
    // The tokenizer owns the stream, so this pointer is good only while t lives.
    AskingStream* stream = new AskingStream(input);
    GKeywordTokenizer t(stream, Keywords(), GKeywordTokenizer::DefaultDelimiters());
    // The constructor already reads the first piece.
    ASSERT_EQ(stream->asks.size(), 1u);
    EXPECT_EQ(t.NextToken(), -3);
    EXPECT_EQ(t.Token().Length(), 3000);
    for (int32_t ask : stream->asks) EXPECT_EQ(ask, 1024);
    // Three reads bring 1024, 1024 and 952 bytes; the fourth finds the end.
    EXPECT_EQ(stream->asks.size(), 4u);
}

TEST(GKeywordTokenizerTest, SourceIsOwnedAndItsFailuresPassThrough) {
    int deleted = 0;
    {
        // The constructor's read 0 brings "abc ", enough for two tokens; the third token needs
        // read 1, which throws.
        GKeywordTokenizer t(new PieceStream("abc def", 4, &deleted, 1), Keywords(),
                            GKeywordTokenizer::DefaultDelimiters());
        EXPECT_EQ(t.NextToken(), -3);
        EXPECT_EQ(t.NextToken(), -1);
        try {
            t.NextToken();
            FAIL() << "no exception";
        } catch (const GException& e) {
            EXPECT_EQ(e.GetID(), 2454);
        }
        // The failure leaves the stream with the tokenizer, which deletes it only when it is
        // destroyed itself.
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 1);

    // A failing first read still leaves no stream behind.
    deleted = 0;
    // Here read 0 throws inside the constructor. The destructor of a half-built object does not
    // run, so the stream has to be freed on the way out.
    EXPECT_THROW(GKeywordTokenizer(new PieceStream("abc", 4, &deleted, 0), Keywords(),
                                   GKeywordTokenizer::DefaultDelimiters()),
                 GSimpleException);
    EXPECT_EQ(deleted, 1);
}

}  // namespace
