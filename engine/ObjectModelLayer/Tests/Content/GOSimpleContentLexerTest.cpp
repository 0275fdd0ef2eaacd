// The content-stream tokenizer: numbers, strings, names, operators, the
// delimiter rule, warnings, the message for unterminated strings, and that
// every token consumes input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "GAllocator.h"
#include "GOContentLexer.h"
#include "GOLexerTestSupport.h"
#include "GOSimpleContentLexer.h"
#include "GReceiver.h"
#include "GString.h"
#include "GUTF8Encoding.h"

using golexertest::Str;
using golexertest::Tokens;

namespace {

// Collects the texts sent on one signal.
class GOSCLTestCatcher : public GReceiver<GString> {
public:
    // Listening starts in the constructor, so a catcher has to exist before the content whose
    // messages it should count is lexed.
    explicit GOSCLTestCatcher(int32_t id) { Connect(id); }
    void Receive(int32_t, const GString& message) override {
        texts.push_back(message.ToStdString(GUTF8Encoding::Instance()));
    }
    std::vector<std::string> texts;
};

}  // namespace

// Fixture whose Lex turns one content into a single line of text, so that a whole token sequence
// can be compared with one string. Tests that need the numeric value or single steps build their
// own lexer instead.
class GOSimpleContentLexerTest : public golexertest::LexerTest {
protected:
    // The tokens of one stream holding `content`, and its warnings.
    std::string Lex(const std::string& content, std::vector<int32_t>* warnings = nullptr) {
        const GTable<GAStream> streams = List({content});
        GOSimpleContentLexer lexer(streams);
        // Tokens has to run first, because the lexer gathers its warnings while it reads; asked
        // before that, the set could not hold them.
        const std::string text = Tokens(lexer);
        if (warnings) {
            // Callers reuse one vector for several contents, so the warnings of the previous
            // content must go first.
            warnings->clear();
            const GOContentLexerWarnings& set = lexer.GetWarnings();
            // The walk ends at a negative index. The order in which the set yields its keys is not
            // promised here, so a test that expects more than one warning sorts them before
            // comparing.
            for (int32_t i = set.FirstEntry(); i >= 0; i = set.NextEntry(i)) warnings->push_back(set.KeyAt(i));
        }
        return text;
    }
};

TEST_F(GOSimpleContentLexerTest, TokensOfShortContents) {
    // In the expected text "I" marks an integer, "R" a real and "#" a token code, where #84 stands
    // for a word that is no operator. Some rows to know: "\0053" takes three octal digits at most,
    // giving byte 5 and then "3"; "\777" keeps its low eight bits, FF; "<414>" fills the missing
    // last digit with 0, giving 41 40; "/A#4G" keeps its "#" because two hexadecimal digits must
    // follow it.
    const struct {
        std::string content;
        std::string tokens;
    } cases[] = {
        {"", ""},
        {"  \t\r\n\f % a comment\n%another", ""},
        {"q\fQ", "#9 #8"},
        {"1 .5 -.5 +3 - 7.", "I1 R0.5 R-0.5 I3 I0 R7"},
        {"2147483647 -2147483647 0 -0", "I2147483647 I-2147483647 I0 I0"},
        {"[1/N(s)<41>]<</K true/L false/M null>>", "#2 I1 /N (s) <A> #3 #4 /K #71 /L #72 /M #73 #5"},
        {"(a(b)c)", "(a(b)c)"},
        {"(a\\)b)", "(a)b)"},
        {"(\\101\\0053)", std::string("(A\x05" "3)")},
        {"(\\q)", "(q)"},
        {"(\\n\\r\\t\\b\\f\\(\\)\\\\)", "(\n\r\t\b\f()\\)"},
        {"(a\\\nb\\\r\nc\\\rd)", "(abcd)"},
        {"(a\r\nb\rc\nd)", "(a\nb\nc\nd)"},
        {"(\\777\\7a)", "(\xFF\x07" "a)"},
        {"<48656C6C6F> <48 65 6c 6c\n6f>", "<Hello> <Hello>"},
        {"<414>", "<A@>"},
        {"<4G><G1><>", "<\xFF> <\xF1> <>"},
        {"/A#42 /A#4G /A#", "/AB /A#4G /A#"},
        {"/", "/"},
        {"/A##42/B#4 /C#4#41", "/A#B /B#4 /C#4A"},
        {std::string("/A#\0B q", 7), "/A# #46 #9"},
        {"/a/b(c)", "/a /b (c)"},
        {"BDC BDx tc trc tx F Tfoo 12abc fal", "#77 #84 #52 #52 #84 #43 #84 #84 #84"},
        {"nu q", "#9"},
        {"nul", ""},
        {"nulx q", "#84 #9"},
        {"n nx", "#41 #84"},
        {"1.2.3 1(x)", "#84 I1 (x)"},
        {"q[Q]", "#9 #2 #8 #3"},
        {") { } > >q", "#84 #84 #84 #84 #84"},
        {">", "#84"},
        {"@ ~ u a x", "#84 #84 #84 #84 #84"},
        {"BX EX sh d0 d1 ' \"", "#79 #80 #81 #82 #83 #64 #65"},
    };
    for (const auto& c : cases) EXPECT_EQ(Lex(c.content), c.tokens) << "content: " << c.content;
}

TEST_F(GOSimpleContentLexerTest, EveryOperatorHasItsOwnCode) {
    // The codes are written as plain numbers, so renumbering the token constants fails here. "F"
    // and "f" share code 43; the other codes occur once each.
    const struct {
        const char* text;
        int32_t code;
    } ops[] = {
        {"Q", 8},    {"q", 9},    {"cm", 10},  {"gs", 11},  {"i", 12},   {"J", 13},   {"d", 14},   {"j", 15},
        {"w", 16},   {"M", 17},   {"k", 18},   {"K", 19},   {"sc", 20},  {"SC", 21},  {"cs", 22},  {"CS", 23},
        {"g", 24},   {"G", 25},   {"rg", 26},  {"RG", 27},  {"ri", 28},  {"scn", 29}, {"SCN", 30}, {"c", 31},
        {"v", 32},   {"y", 33},   {"h", 34},   {"l", 35},   {"m", 36},   {"re", 37},  {"s", 38},   {"b*", 39},
        {"b", 40},   {"n", 41},   {"f*", 42},  {"f", 43},   {"F", 43},   {"S", 44},   {"B*", 45},  {"B", 46},
        {"W*", 47},  {"W", 48},   {"BT", 49},  {"ET", 50},  {"T*", 51},  {"Tc", 52},  {"Td", 53},  {"TD", 54},
        {"Tf", 55},  {"Tj", 56},  {"TJ", 57},  {"TL", 58},  {"Tm", 59},  {"Tr", 60},  {"Ts", 61},  {"Tw", 62},
        {"Tz", 63},  {"'", 64},   {"\"", 65},  {"Do", 66},  {"BI", 67},  {"ID", 68},  {"EI", 69},  {"PS", 70},
        {"true", 71}, {"false", 72}, {"null", 73}, {"MP", 74}, {"DP", 75}, {"BMC", 76}, {"BDC", 77},
        {"EMC", 78}, {"BX", 79},  {"EX", 80},  {"sh", 81},  {"d0", 82},  {"d1", 83},
    };
    for (const auto& op : ops) {
        const std::string code = "#" + std::to_string(op.code);
        // Alone, before each kind of delimiter, and followed by a letter.
        EXPECT_EQ(Lex(op.text), code) << op.text;
        // The slash ends the operator but is not swallowed with it: the name "/x" still follows
        // whole.
        EXPECT_EQ(Lex(std::string(op.text) + "/x"), code + " /x") << op.text;
        EXPECT_EQ(Lex(std::string(op.text) + "(s)"), code + " (s)") << op.text;
        // The comment yields no token and ends at the line feed, so the next token is the bracket,
        // code 2.
        EXPECT_EQ(Lex(std::string(op.text) + "%c\n[") , code + " #2") << op.text;
        // The extra letters join the operator to one unknown word. "cm" becomes "cmxq", which
        // gives a single #84, and the "q" after the space is still read as itself.
        EXPECT_EQ(Lex(std::string(op.text) + "xq q"), "#84 #9") << op.text;
    }
    // First letters of longer operators only.
    for (const char* text : {"C", "D", "E", "I", "P", "r", "R", "T", "BD", "BM", "EM", "fa", "fals", "Cx", "rx"})
        EXPECT_EQ(Lex(std::string(text) + " q"), "#84 #9") << text;
}

// The limit is on the magnitude, the same on both sides of zero. So -2147483648 turns into a real
// with a warning too, although a 32-bit integer could hold it.
TEST_F(GOSimpleContentLexerTest, IntegersBeyond32BitsAreRealsWithWarning1) {
    std::vector<int32_t> warnings;
    EXPECT_EQ(Lex("2147483647", &warnings), "I2147483647");
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(Lex("2147483648", &warnings), "R2147483648");
    EXPECT_EQ(warnings, std::vector<int32_t>{kGOLexWarnIntegerOverflow});
    EXPECT_EQ(Lex("-2147483648", &warnings), "R-2147483648");
    EXPECT_EQ(warnings, std::vector<int32_t>{kGOLexWarnIntegerOverflow});
    // Warnings are kept once each.
    EXPECT_EQ(Lex("3000000000 4000000000", &warnings), "R3000000000 R4000000000");
    EXPECT_EQ(warnings, std::vector<int32_t>{kGOLexWarnIntegerOverflow});
}

TEST_F(GOSimpleContentLexerTest, NineFractionDigitsAreExactAndFurtherOnesAddTheirShare) {
    // The last expected value is built from its parts, nine digits over 1e9 plus the tenth digit
    // over 1e10. The comparison below is exact, and the literal 0.1234567891 might differ from
    // that sum in the last bit.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"0.123456789", 0.123456789},
        {"-3.999999999", -3.999999999},
        {"12.5", 12.5},
        {"0.1234567891", 123456789.0 / 1e9 + 1.0 / 1e10},
    };
    for (const auto& c : cases) {
        const GTable<GAStream> streams = List({c.text});
        GOSimpleContentLexer lexer(streams);
        // An assertion, not an expectation, because the value read next means something only after
        // a real token.
        ASSERT_EQ(lexer.NextToken(), kGOTokReal) << c.text;
        EXPECT_EQ(lexer.GetReal(), c.value) << c.text;
    }
}

// However many digits a number has, it stays finite.
TEST_F(GOSimpleContentLexerTest, LongNumbersNeverBecomeInfiniteOrNaN) {
    // 400 nines are about 1e400, above the largest double of about 1.8e308, so simply multiplying
    // by ten and adding would reach infinity. With as many digits after the point, a growing
    // divisor would overflow as well, and infinity over infinity is NaN.
    const std::string nines(400, '9');
    for (const std::string& text : {nines, "-" + nines, nines + "." + nines, "0." + nines, "." + std::string(5000, '7')}) {
        const GTable<GAStream> streams = List({text + " q"});
        GOSimpleContentLexer lexer(streams);
        ASSERT_EQ(lexer.NextToken(), kGOTokReal);
        EXPECT_TRUE(std::isfinite(lexer.GetReal())) << text.substr(0, 20);
        // The operator after the number shows that all its digits were consumed as one token, not
        // split where the precision ran out.
        EXPECT_EQ(lexer.NextToken(), kGOTokq);
    }
}

TEST_F(GOSimpleContentLexerTest, AnUnterminatedStringSendsItsMessageOnSignal300) {
    GOSimpleContentLexer::RegisterStrings();
    // This one catcher serves the whole test and is not emptied between contents, so the counts
    // below add up: one message, then two, then still two.
    GOSCLTestCatcher catcher(GOSimpleContentLexer::kUnterminatedSignal);
    std::vector<int32_t> warnings;
    // The end of the content closes the string, and the bytes read so far are delivered as a
    // normal string token.
    EXPECT_EQ(Lex("q (x", &warnings), "#9 (x)");
    EXPECT_EQ(warnings, std::vector<int32_t>{kGOLexWarnUnterminatedString});
    EXPECT_EQ(catcher.texts, std::vector<std::string>{"Unterminated string"});
    // A hexadecimal string sends the message without a warning.
    EXPECT_EQ(Lex("<414", &warnings), "<A@>");
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(catcher.texts.size(), 2u);
    // A zero byte inside a string is data.
    EXPECT_EQ(Lex(std::string("(a\0b)", 5)), std::string("(a\0b)", 5));
    // Still two, so the zero byte neither ended the string early nor sent a message. The explicit
    // length 5 above is needed because a C string would stop at that byte.
    EXPECT_EQ(catcher.texts.size(), 2u);
}

// The limits that differ between the standards: reals beyond 32767 and
// beyond 3.403 x 10^38 in magnitude, strings, literal or hexadecimal,
// beyond 32767 and 65535 bytes.
TEST_F(GOSimpleContentLexerTest, RealsAndStringsBeyondTheStandardsLimitsAreWarned) {
    // The limits themselves are allowed. 65534 hexadecimal digits make 32767 bytes and pass; one
    // digit more is filled up to a 32768th byte and warns; 131072 digits make 65536 bytes and give
    // both warnings. The 39 nines with a fraction are about 1e39, beyond both real limits, yet
    // bring no integer overflow warning.
    const struct {
        std::string text;
        std::vector<int32_t> warnings;
    } cases[] = {
        {"32767.0 -32767 Tz 0.5 w", {}},
        {"60000.1 Tz", {kGOLexWarnLargeReal}},
        {"-32767.5 w", {kGOLexWarnLargeReal}},
        {std::string(39, '9') + ".5 w", {kGOLexWarnLargeReal, kGOLexWarnHugeReal}},
        {"<" + std::string(65534, '4') + "> Tj", {}},
        {"<" + std::string(65535, '4') + "> Tj", {kGOLexWarnLongString}},
        {"(" + std::string(65535, 'x') + ") Tj", {kGOLexWarnLongString}},
        {"(" + std::string(65536, 'x') + ") Tj", {kGOLexWarnLongString, kGOLexWarnVeryLongString}},
        {"<" + std::string(131072, '4') + "> Tj", {kGOLexWarnLongString, kGOLexWarnVeryLongString}},
    };
    for (const auto& c : cases) {
        std::vector<int32_t> warnings;
        Lex(c.text, &warnings);
        // The lists in the table are in ascending order of the warning constants, so the collected
        // ones are brought into that order.
        std::sort(warnings.begin(), warnings.end());
        EXPECT_EQ(warnings, c.warnings) << c.text.substr(0, 40);
    }
}

TEST_F(GOSimpleContentLexerTest, LongStringsAndNamesAreDeliveredWholeWithAWarning) {
    std::vector<int32_t> warnings;
    const std::string body(40000, 'x');
    // 40000 lies between the two string limits, so there is one warning and no byte is cut off.
    EXPECT_EQ(Lex("(" + body + ")", &warnings), "(" + body + ")");
    EXPECT_EQ(warnings, std::vector<int32_t>{kGOLexWarnLongString});
    // 32767 bytes plus the two parentheses of the text form are 32769 characters.
    EXPECT_EQ(Lex("(" + std::string(32767, 'x') + ")", &warnings).size(), 32769u);
    EXPECT_TRUE(warnings.empty());
    // The limit for names is 128 bytes: 129 warn but arrive complete, and 128 below stay silent.
    EXPECT_EQ(Lex("/" + std::string(129, 'n'), &warnings), "/" + std::string(129, 'n'));
    EXPECT_EQ(warnings, std::vector<int32_t>{kGOLexWarnLongName});
    Lex("/" + std::string(128, 'n'), &warnings);
    EXPECT_TRUE(warnings.empty());
}

// Every call consumes input, so a caller that loops on NextToken always
// reaches the end, whatever the bytes.
TEST_F(GOSimpleContentLexerTest, EveryTokenConsumesInput) {
    // The fixed seed gives the same contents on each run, so the round number in a failure is
    // enough to replay it.
    std::mt19937 random(38);
    const std::string alphabet = "(){}<>[]/%#\\ \n\r\t0123456789.+-eEnulqQTtfBDIMabcdrsSW*'\"\x00\x80\xFF";
    for (int32_t round = 0; round < 300; ++round) {
        std::string content;
        const int32_t length = 1 + static_cast<int32_t>(random() % 200);
        // Odd rounds draw from all 256 byte values, even rounds from the alphabet, where
        // delimiters, digits and operator letters meet far more often.
        for (int32_t i = 0; i < length; ++i)
            content += round % 2 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
        const GTable<GAStream> streams = List({content});
        GOSimpleContentLexer lexer(streams);
        // If each token takes at least one byte, there can be no more tokens than bytes. The count
        // turns a lexer that stands still into a failure instead of an endless loop.
        int32_t tokens = 0;
        while (lexer.NextToken() != kGOTokEnd) ASSERT_LE(++tokens, length) << "round " << round;
        // The end is lasting: asking again gives the end token once more.
        EXPECT_EQ(lexer.NextToken(), kGOTokEnd);
    }
}

// Once the string buffer has grown, tokens allocate and free nothing.
TEST_F(GOSimpleContentLexerTest, TokensAllocateNothing) {
    // The 300-byte string and the 100-byte name come first because they are longer than any later
    // token, so the buffer has its final size before the counting starts.
    std::string content = "(" + std::string(300, 's') + ") /" + std::string(100, 'n') + " ";
    for (int32_t i = 0; i < 400; ++i)
        content += "/Name" + std::to_string(i) + " 12.5 -3 (text) <4142> [1 2] BT /F1 12 Tf ET q Q\n";
    ASSERT_LT(content.size(), 65536u);
    const GTable<GAStream> streams = List({content});
    GOSimpleContentLexer lexer(streams);
    // These two calls read the long string and the long name. They must stay ahead of the counter
    // reading, or the growth of the buffer would be counted too.
    lexer.NextToken();
    lexer.NextToken();
    const int32_t before = GAllocator::Instance()->ReleaseCounter();
    int32_t tokens = 0;
    while (lexer.NextToken() != kGOTokEnd) ++tokens;
    // Each of the 400 lines has 16 tokens, 6400 in all. The check keeps the test from passing on a
    // lexer that stops early and so has nothing to allocate.
    EXPECT_GT(tokens, 4000);
    EXPECT_EQ(GAllocator::Instance()->ReleaseCounter(), before);
}
