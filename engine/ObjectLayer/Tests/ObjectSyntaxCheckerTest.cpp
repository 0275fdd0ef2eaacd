// The strict object syntax check over hand-made file bytes: the header, the
// line ends, references, hexadecimal strings, stream lengths, the limits of
// integers, reals, strings, names, arrays, dictionaries and DeviceN spaces
// by the table of each standard, nesting, and damaged input.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "GAObjectLayer.h"
#include "GAPDFFileTestSupport.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "ObjectLayerTestSupport.h"
#include "ObjectSyntaxChecker.h"

using pdffiletest::MemoryPDFFile;
using namespace std::string_literals;

namespace {

// Objects start right after this line, at kOffset.
const std::string kHead = "%PDF-1.7\n";
// The eight characters of the header and its line feed make nine bytes, so the "1" of the object
// number lands at index 9. Expected paths in the tests below start with the same number, so a
// longer header line means changing both this value and those paths.
const int64_t kOffset = 9;

// `codes` and `paths` run in parallel: index i in both belongs to the same error, in the order the
// checker recorded them. The tests compare whole vectors, so an extra, missing or reordered error
// fails them.
struct Outcome {
    int32_t result;
    std::vector<int32_t> codes;
    std::vector<std::string> paths;
};

// Runs one check over bytes held in memory and copies the errors out, so the outcome can be used
// after the checker is gone. `streamLength` also picks the kind of check: anything below -1 means
// a plain object, so callers pass -2 for that.
Outcome Examine(const std::string& file, int64_t offset, int64_t streamLength,
                ObjectSyntaxChecker::LimitTable limits = ObjectSyntaxChecker::kPDF14Limits) {
    MemoryPDFFile pdf(file);
    ObjectSyntaxChecker checker(pdf, offset, limits);
    Outcome outcome;
    // -1 still goes to CheckStream, so a negative length can be tried there as well; only -2 and
    // below select Check.
    outcome.result = streamLength < -1 ? checker.Check() : checker.CheckStream(streamLength);
    for (int32_t i = 0; i < checker.Errors().Count(); ++i) {
        const ObjectSyntaxError& error = checker.Errors()[i];
        // The message id is the code plus a fixed base, so code 13 must carry id 1001013. It is an
        // EXPECT because gtest's fatal ASSERT macros only work in functions returning void.
        EXPECT_EQ(error.MessageId(), 1001000 + error.Code());
        outcome.codes.push_back(error.Code());
        outcome.paths.push_back(error.PathText().ToStdString(GUTF8Encoding::Instance()));
    }
    return outcome;
}

// A plain object.
Outcome CheckObject(const std::string& object,
                    ObjectSyntaxChecker::LimitTable limits = ObjectSyntaxChecker::kPDF14Limits) {
    return Examine(kHead + object, kOffset, -2, limits);
}
// A stream object whose "Length" is `length`.
Outcome CheckStreamObject(const std::string& object, int64_t length) {
    // `length` is handed over separately from the dictionary text, so a case can leave out /Length
    // or claim a wrong number of bytes.
    return Examine(kHead + object, kOffset, length);
}

// Gives an empty string when `n` is zero or less.
std::string Repeat(const std::string& piece, int32_t n) {
    std::string all;
    for (int32_t i = 0; i < n; ++i) all += piece;
    return all;
}

// The running number keeps the keys distinct, so n entries stay n even if equal keys were merged.
// Keys(2) gives "/K0 1 /K1 1 ".
std::string Keys(int32_t n) {
    std::string all;
    for (int32_t i = 0; i < n; ++i) all += "/K" + std::to_string(i) + " 1 ";
    return all;
}

}  // namespace

class ObjectSyntaxCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        objtest::InstallTestHooks();
        // A fatal failure here makes gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(InitializeObjectLayer());
    }
    void TearDown() override { TerminateObjectLayer(); }
};

TEST_F(ObjectSyntaxCheckerTest, PlainObjectsFollowingTheRulesGiveNoError) {
    // The cases use each kind of line end (LF, CR LF and CR alone), a comment holding unbalanced
    // delimiters, and an integer padded with zeros to 24 digits, which shows that the limit
    // applies to the value and not to the number of digits.
    const char* objects[] = {
        "1 0 obj\r\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n",
        "1 0 obj\n<< /P 2 0 R /A [1 2 3] /R [4 0 R 5 0 R] >>\r\nendobj\r\n",
        "1\t0\tobj\r<< /A 1 % a comment ( [ <\n/B (a (nested) \\) string) /C <41 42\n43> >>\rendobj\r",
        "12 0 obj\n[1.5 -.5 +3 true false null /N#20ame () <> << >> [[]]]\nendobj\n",
        "1 0 obj\n<< /A 1\f/B 2 >>\nendobj\n",  // form feed is white space
        "1 0 obj\n<< /Min -2147483648 /Max 2147483647 /Pad 000000000000002147483647 >>\nendobj\n",
        "1 0 obj\n42\nendobj\n",
        "1 0 obj\n/Name\nendobj\n",
        "1 0 obj\n<< /A 1 >>\n% a comment line\nendobj\n",
    };
    for (const char* object : objects) {
        const Outcome outcome = CheckObject(object);
        EXPECT_EQ(outcome.result, ObjectSyntaxChecker::kObjectChecked) << object;
        EXPECT_TRUE(outcome.codes.empty()) << object << " gives " << testing::PrintToString(outcome.codes);
    }
}

TEST_F(ObjectSyntaxCheckerTest, HeaderAndEndObjDeviations) {
    // Two kinds of deviation are told apart by the result. Wrong spacing is recorded and the check
    // goes on to the end, giving 15: "1  0 obj" yields code 5. A wrong token or a delimiter in the
    // wrong place ends it with 0: "1(0 obj" yields code 4. Code 21 means no line end directly
    // before endobj; the last case shows that the CR closing a comment counts as one.
    const struct {
        std::string object;
        std::vector<int32_t> codes;
        int32_t result;
    } cases[] = {
        {"1  0 obj\n<<>>\nendobj\n", {5}, 15},
        {"1 0  obj\n<<>>\nendobj\n", {9}, 15},
        {"1 0 obj<<>>\nendobj\n", {11}, 15},
        {"1 0[obj\n<<>>\nendobj\n", {8}, 0},
        {"1(0 obj\n<<>>\nendobj\n", {4}, 0},
        {"1 /0 obj\n<<>>\nendobj\n", {3}, 0},
        {"1 0 /obj\n<<>>\nendobj\n", {7}, 0},
        {"1 x obj\n<<>>\nendobj\n", {6}, 0},
        {"1 0 ob\n<<>>\nendobj\n", {10}, 0},
        {"x 0 obj\n<<>>\nendobj\n", {2}, 0},
        {"1 0 obj\n<<>> endobj\n", {21}, 15},
        {"1 0 obj\n<<>>endobj\n", {21}, 15},
        {"1 0 obj\n<<>>\nendobj", {23}, 15},
        {"1 0 obj\n<<>>\nendobj 2 0 obj", {23}, 15},
        {"1 0 obj\n<<>>\n)endobj\n", {20}, 0},
        {"1 0 obj\n<<>>\nend\n", {22}, 0},
        {"1 0 obj\n<<>>\n", {22}, 0},
        {"1 0 obj\n<<>>\n% only a comment", {22}, 0},
        {"1 0 obj\n<<>> % a comment\rendobj\n", {}, 15},
    };
    for (const auto& c : cases) {
        const Outcome outcome = CheckObject(c.object);
        EXPECT_EQ(outcome.codes, c.codes) << c.object;
        EXPECT_EQ(outcome.result, c.result) << c.object;
    }
}

TEST_F(ObjectSyntaxCheckerTest, LineEndBeforeTheObjectNumber) {
    // Index 8 is the byte after "%PDF-1.7" and index 9 the one after that. In the second case the
    // offset points at the second line feed, which is accepted; in the tab case offset 8 points at
    // a line feed, but the tab between it and the number still gives code 1. Code 1 does not stop
    // the check, hence the full result for each case.
    const struct {
        std::string file;
        int64_t offset;
        std::vector<int32_t> codes;
    } cases[] = {
        {"%PDF-1.7\r1 0 obj\n<<>>\nendobj\n", 9, {}},
        {"%PDF-1.7\n\n1 0 obj\n<<>>\nendobj\n", 9, {}},   // the offset on the line end itself
        {"%PDF-1.7 1 0 obj\n<<>>\nendobj\n", 9, {1}},     // a space before
        {"%PDF-1.7x1 0 obj\n<<>>\nendobj\n", 9, {1}},     // no white space at all
        {"%PDF-1.7\n 1 0 obj\n<<>>\nendobj\n", 9, {1}},   // the offset on a space
        {"%PDF-1.7\n\t1 0 obj\n<<>>\nendobj\n", 8, {1}},  // a tab after the line end
        {"1 0 obj\n<<>>\nendobj\n", 0, {1}},              // nothing before
    };
    for (const auto& c : cases) {
        const Outcome outcome = Examine(c.file, c.offset, -2);
        EXPECT_EQ(outcome.codes, c.codes) << c.file;
        EXPECT_EQ(outcome.result, ObjectSyntaxChecker::kObjectChecked) << c.file;
    }
}

TEST_F(ObjectSyntaxCheckerTest, ReferencesAndHexadecimalStrings) {
    // In a dictionary, two integers in a row can only begin a reference, so "1 2 /L" is an error.
    // In an array, "[1 2 3 R]" reads as the element 1 followed by the reference 2 3 R. In
    // hexadecimal strings a byte that is no digit still counts towards the odd or even total,
    // while white space does not: "<AG>" has two bytes and gives 14 alone. An opening parenthesis
    // inside one ends the check with 0.
    const struct {
        std::string value;
        std::vector<int32_t> codes;
        int32_t result;
    } cases[] = {
        {"<< /K 5 R >>", {12}, 0},
        {"[5 R]", {12}, 0},
        {"<< /K 1 2 /L 3 >>", {12}, 0},
        {"[1 2 3 R]", {}, 15},
        {"<ABC>", {13}, 15},
        {"<AG>", {14}, 15},
        {"<ABG>", {13, 14}, 15},  // three gathered bytes, one of them no digit
        {"<41\t42\n43 44>", {}, 15},
        {"<4(1>", {14}, 0},
    };
    for (const auto& c : cases) {
        const Outcome outcome = CheckObject("1 0 obj\n" + c.value + "\nendobj\n");
        EXPECT_EQ(outcome.codes, c.codes) << c.value;
        EXPECT_EQ(outcome.result, c.result) << c.value;
    }
}

TEST_F(ObjectSyntaxCheckerTest, LimitsOfIntegersNamesArraysAndDictionaries) {
    const std::string name127(127, 'n');
    // Each limit is tried at its last allowed value and one past it. -18446744073709551617 is
    // -(2^64 + 1), which would wrap to -1 in 64-bit arithmetic and look valid, so the checker must
    // notice the overflow. 127 times "#41" is 381 characters in the file but a name of 127 bytes.
    // The slash is not counted.
    const struct {
        std::string value;
        std::vector<int32_t> codes;
    } cases[] = {
        {"[-2147483649 2147483648]", {26, 27}},
        {"[99999999999999999999999 -18446744073709551617]", {27, 26}},  // past 64 bits
        {"/" + name127, {}},
        {"/" + name127 + "n", {29}},
        {"/" + Repeat("#41", 127), {}},  // escapes count as the bytes they stand for
        {"/" + Repeat("#41", 128), {29}},
        {"<<" + Keys(4095) + ">>", {}},
        {"<<" + Keys(4096) + ">>", {30}},
        {"[" + Repeat("1 ", 8191) + "]", {}},
        {"[" + Repeat("1 ", 8192) + "]", {28}},
        {"[" + Repeat("1 0 R ", 8191) + "]", {}},  // a reference is one element
        {"[" + Repeat("1 0 R ", 8192) + "]", {28}},
    };
    for (const auto& c : cases) {
        const Outcome outcome = CheckObject("1 0 obj\n" + c.value + "\nendobj\n");
        // Some values run to tens of thousands of characters, so only their first 60 go into a
        // failure message.
        EXPECT_EQ(outcome.codes, c.codes) << c.value.substr(0, 60);
        EXPECT_EQ(outcome.result, ObjectSyntaxChecker::kObjectChecked) << c.value.substr(0, 60);
    }
}

// The two limit tables: PDF 1.4's (PDF/A-1) and ISO 32000-1's (PDF/A-2),
// which limits strings to 32767 bytes, reals to 3.403 x 10^38 and DeviceN
// spaces to 32 colorants, and arrays and dictionaries not at all.
TEST_F(ObjectSyntaxCheckerTest, LimitsOfRealsStringsAndDeviceNByStandard) {
    // Builds a DeviceN array with `n` distinct colorant names in its second element: colorants(2)
    // gives "[/DeviceN [/C0 /C1 ] /DeviceCMYK 5 0 R]".
    const auto colorants = [](int32_t n) {
        std::string names;
        for (int32_t i = 0; i < n; ++i) names += "/C" + std::to_string(i) + " ";
        return "[/DeviceN [" + names + "] /DeviceCMYK 5 0 R]";
    };
    // Each value is checked under both tables. "\1x" is two bytes, the octal escape and the x, so
    // 16384 of them make 32768, one over the ISO limit. Balanced inner parentheses count too:
    // 10923 times "(a)" is 32769 bytes. An odd last hexadecimal digit counts as a whole byte:
    // 65535 digits make 32768 bytes, giving 13 and 41. "-32767" has no decimal point and
    // "2147483648" falls under the integer limit in both tables.
    const struct {
        std::string value;
        std::vector<int32_t> pdf14;
        std::vector<int32_t> iso32000;
    } cases[] = {
        {"[32767.0 -32767 0.000001]", {}, {}},
        {"60000.1", {40}, {}},
        {"<< /LW -32767.5 >>", {40}, {}},
        {"[1.0 " + std::string(39, '9') + ".0]", {40}, {42}},
        {"2147483648", {27}, {27}},
        {"(" + std::string(32767, 'a') + ")", {}, {}},
        {"(" + std::string(32768, 'a') + ")", {}, {41}},
        {"(" + std::string(65535, 'a') + ")", {}, {41}},
        {"(" + std::string(65536, 'a') + ")", {31}, {41}},
        // Escapes count as the byte they stand for, a backslash before a
        // line end as nothing, a line end of two bytes as one.
        {"(" + Repeat("\\101", 32767) + ")", {}, {}},
        {"(" + Repeat("\\1x", 16384) + ")", {}, {41}},
        {"(" + Repeat("\\n", 32768) + ")", {}, {41}},
        {"(" + Repeat("\\(\\)", 16384) + ")", {}, {41}},
        {"(" + Repeat("a\\\r\n", 32767) + ")", {}, {}},
        {"(" + Repeat("\r\n", 32767) + ")", {}, {}},
        {"(" + Repeat("\r\n", 32768) + ")", {}, {41}},
        {"(" + Repeat("(a)", 10923) + ")", {}, {41}},
        {"<" + Repeat("41", 32767) + ">", {}, {}},
        {"<" + Repeat("41", 32767) + "4>", {13}, {13, 41}},
        {"<" + Repeat("4 1 ", 65536) + "4>", {13, 31}, {13, 41}},
        {"[" + Repeat("1 ", 8192) + "]", {28}, {}},
        {"<<" + Keys(4096) + ">>", {30}, {}},
        {colorants(8), {}, {}},
        {colorants(9), {43}, {}},
        {colorants(32), {43}, {}},
        {colorants(33), {43}, {44}},
        {"<< /ColorSpace << /CS0 " + colorants(9) + " >> >>", {43}, {}},
        // Only a space's own colorant array counts.
        {"[/DeviceN /DeviceCMYK [" + Repeat("/A ", 40) + "]]", {}, {}},
    };
    for (const auto& c : cases) {
        const std::string object = "1 0 obj\n" + c.value + "\nendobj\n";
        const Outcome pdf14 = CheckObject(object, ObjectSyntaxChecker::kPDF14Limits);
        EXPECT_EQ(pdf14.codes, c.pdf14) << c.value.substr(0, 60);
        // Going over a limit is recorded but never cuts the check short in these cases, so the
        // result stays that of a full check.
        EXPECT_EQ(pdf14.result, ObjectSyntaxChecker::kObjectChecked) << c.value.substr(0, 60);
        EXPECT_EQ(CheckObject(object, ObjectSyntaxChecker::kISO32000Limits).codes, c.iso32000) << c.value.substr(0, 60);
    }
}

TEST_F(ObjectSyntaxCheckerTest, ErrorsCarryThePathOfTheirPlace) {
    // A path is the object's offset, then a key or a zero-based array index per level. In /Font
    // the reference 5 0 R is one element, index 0, so the dictionary after it is [1]. 4294967296
    // is 2^32, which would wrap to 0 in 32 bits. Keys appear as written in the file, with "#20"
    // left undecoded.
    const Outcome outcome = CheckObject(
        "1 0 obj\n<< /Resources << /Font [5 0 R << /X 4294967296 /Y [1 -4294967296] >>] >> /Odd <123> "
        "/Esc#20Key <1> >>\nendobj\n");
    EXPECT_EQ(outcome.result, ObjectSyntaxChecker::kObjectChecked);
    EXPECT_EQ(outcome.codes, (std::vector<int32_t>{27, 26, 13, 13}));
    EXPECT_EQ(outcome.paths, (std::vector<std::string>{"9 /Resources /Font [1] /X", "9 /Resources /Font [1] /Y [1]",
                                                       "9 /Odd", "9 /Esc#20Key"}));

    // Limits of containers are recorded at the container itself.
    const Outcome array = CheckObject("1 0 obj\n<< /Big [" + Repeat("0 ", 8192) + "] >>\nendobj\n");
    // The path ends at /Big, without an index for the element that went over the limit.
    EXPECT_EQ(array.codes, (std::vector<int32_t>{28}));
    EXPECT_EQ(array.paths, (std::vector<std::string>{"9 /Big"}));
    const Outcome name = CheckObject("1 0 obj\n[/A (x) /" + std::string(128, 'z') + "]\nendobj\n");
    // An overlong name that is an array element is placed by its index: /A is 0, (x) is 1, the
    // long name 2.
    EXPECT_EQ(name.paths, (std::vector<std::string>{"9 [2]"}));
}

TEST_F(ObjectSyntaxCheckerTest, TheEndOfTheFileInsideAValueStopsTheCheck) {
    // Running out of bytes within a value gives code 0 alone, with no further errors from the
    // unclosed containers. This differs from a file that ends after a complete value, which gives
    // code 22 in the header test above.
    const char* objects[] = {
        "1 0 obj\n<< /A 1",
        "1 0 obj\n<< /A [1 2",
        "1 0 obj\n[1 2",
        "1 0 obj\n(abc",
        "1 0 obj\n(abc\\",
        "1 0 obj\n<414",
        "1 0 obj\n<< /A >",
        "1 0 obj\n",
    };
    for (const char* object : objects) {
        const Outcome outcome = CheckObject(object);
        EXPECT_EQ(outcome.result, 0) << object;
        EXPECT_EQ(outcome.codes, (std::vector<int32_t>{0})) << object;
    }
}

TEST_F(ObjectSyntaxCheckerTest, StreamDataAgainstItsLength) {
    const struct {
        // With "Hello!" and length 5, the byte after the five is "!" and not a line end, giving
        // 17, and the data hold six bytes, giving 25. With an extra line feed instead, 17 falls
        // away and 25 stays. A length of 20 skips beyond endstream into "endobj", so the keyword
        // is not found and 19 ends the check; 200 runs past the file and gives only code 0. The
        // string with the `s` suffix contains a zero byte, which would cut short an ordinary
        // literal.
        std::string object;
        int64_t length;
        std::vector<int32_t> codes;
        int32_t result;
    } cases[] = {
        {"<< /Length 5 >>\nstream\nHello\nendstream\nendobj\n", 5, {}, 11},
        {"<< /Length 5 >>\nstream\r\nHello\r\nendstream\r\nendobj\r\n", 5, {}, 11},
        {"<< /Length 8 >>stream\n\0(<%\r\n>>\nendstream\nendobj\n"s, 8, {}, 11},  // delimiters in the data
        {"<< /Length 0 >>\nstream\n\nendstream\nendobj\n", 0, {}, 11},
        // One byte too many: the length is wrong, and the data do not end
        // with a line end unless the extra byte is one.
        {"<< >>\nstream\nHello!\nendstream\nendobj\n", 5, {17, 25}, 11},
        {"<< >>\nstream\nHello\n\nendstream\nendobj\n", 5, {25}, 11},
        {"<< >>\nstream\nHello\nendstream\nendobj\n", 3, {17, 25}, 11},
        {"<< >>\nstream\nHello\nendstream\nendobj\n", 20, {17, 25, 19}, 0},
        {"<< >>\nstream\nHello\nendstream\nendobj\n", 200, {0}, 0},
        {"<< >>\nstream\rHello\nendstream\nendobj\n", 5, {15}, 11},
        {"<< >>\nstream Hello\nendstream\nendobj\n", 5, {16}, 0},
        {"<< >>\nstream\nHello\nend\nendobj\n", 5, {25, 19}, 0},
        {"<< >>\nendobj\n", 5, {24}, 0},
        {"<< >> % comment\nstream\nHello\nendstream endobj\n", 5, {21}, 11},
    };
    for (const auto& c : cases) {
        const Outcome outcome = CheckStreamObject("1 0 obj\n" + c.object, c.length);
        EXPECT_EQ(outcome.codes, c.codes) << c.object;
        EXPECT_EQ(outcome.result, c.result) << c.object;
        // Stream errors, like the header ones in these cases, belong to the object itself, so the
        // path is the bare offset.
        for (const std::string& path : outcome.paths) EXPECT_EQ(path, "9");
    }
}

TEST_F(ObjectSyntaxCheckerTest, NestingIsBoundedAndRecorded) {
    // The limit itself is allowed: that many open containers pass, and one more fails. Arrays and
    // dictionaries are each tried alone first.
    const int32_t limit = ObjectSyntaxChecker::kMaxNesting;
    const std::string atLimit = Repeat("[", limit) + Repeat("]", limit);
    EXPECT_TRUE(CheckObject("1 0 obj\n" + atLimit + "\nendobj\n").codes.empty());
    const std::string dicts = Repeat("<< /A ", limit) + "1 " + Repeat(">> ", limit);
    EXPECT_TRUE(CheckObject("1 0 obj\n" + dicts + "\nendobj\n").codes.empty());

    // These brackets are balanced, so depth is the only thing wrong. Unlike the size limits, it
    // stops the check with result 0.
    const std::string overLimit = Repeat("[", limit + 1) + Repeat("]", limit + 1);
    const Outcome over = CheckObject("1 0 obj\n" + overLimit + "\nendobj\n");
    EXPECT_EQ(over.result, 0);
    EXPECT_EQ(over.codes, (std::vector<int32_t>{ObjectSyntaxChecker::kNestedTooDeep}));

    // None of these brackets is closed, yet no end-of-input error appears, because the check stops
    // at the limit and never reads the rest. Without a bound, a recursive reader could exhaust the
    // stack here.
    const Outcome deep = CheckObject("1 0 obj\n" + std::string(100000, '[') + "\nendobj\n");
    EXPECT_EQ(deep.result, 0);
    ASSERT_EQ(deep.codes, (std::vector<int32_t>{ObjectSyntaxChecker::kNestedTooDeep}));
    // The rejected bracket is the first element of the innermost allowed array, so the path has
    // exactly `limit` steps of [0].
    EXPECT_EQ(deep.paths[0], "9" + Repeat(" [0]", limit));

    // Alternating the two kinds of container does not get past the bound.
    const Outcome mixed = CheckObject("1 0 obj\n" + Repeat("<< /K [", 100000) + "\nendobj\n");
    EXPECT_EQ(mixed.codes, (std::vector<int32_t>{ObjectSyntaxChecker::kNestedTooDeep}));
}

TEST_F(ObjectSyntaxCheckerTest, MessagesAreRegistered) {
    // The texts quote limits such as 4095, 256 and 32767 as literal numbers, so changing a limit
    // in the checker means changing its message and this table too.
    const struct {
        int32_t code;
        const char* text;
    } cases[] = {
        {0, "Unexpected end of input"},
        {12, "Syntax error in indirect reference"},
        {25, "The value of Length does not match the number of bytes"},
        {30, "Dictionary contains more than 4095 elements"},
        {ObjectSyntaxChecker::kNestedTooDeep, "Arrays and dictionaries nested more than 256 levels deep"},
        {ObjectSyntaxChecker::kRealTooLarge, "Real value larger than 32767 in magnitude"},
        {ObjectSyntaxChecker::kTooManyColorantsForISO32000, "DeviceN colour space with more than 32 colorants"},
    };
    for (const auto& c : cases) {
        GString text;
        // The assertion is fatal so that `text` is not compared after a failed lookup.
        ASSERT_TRUE(GStringTable::GetLanguageString(GString("enUS"), ObjectSyntaxError::kFirstMessageId + c.code, text));
        EXPECT_EQ(text.ToStdString(GUTF8Encoding::Instance()), c.text);
    }
}

TEST_F(ObjectSyntaxCheckerTest, OffsetsOutsideTheFileFindNoObject) {
    const std::string file = kHead + "1 0 obj\n<<>>\nendobj\n";
    // The file size is the first index past the last byte. 2^40 does not fit in 32 bits, so it
    // catches an offset being narrowed; the int64_t operand is needed because shifting a 32-bit
    // int by 40 is undefined. Only the missing object number is reported, without the line-end
    // error that offset 0 gives in the test above.
    for (const int64_t offset : {int64_t{-1}, static_cast<int64_t>(file.size()), int64_t{1} << 40}) {
        const Outcome outcome = Examine(file, offset, -2);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.codes, (std::vector<int32_t>{ObjectSyntaxChecker::kNoObjectNumber}));
    }
}

// Every cut of a file and random damage to it end in a result and recorded
// errors: never an exception, a crash or a hang.
TEST_F(ObjectSyntaxCheckerTest, TruncatedAndDamagedBytesNeverThrow) {
    const std::string object =
        "1 0 obj\r\n<< /Type /XObject /Length 12 /Res << /A [1 0 R (s\\)(x)) <4142> /N#41me 2.5] >> >>\n"
        "stream\r\n0123456789AB\nendstream\nendobj\n";
    const std::string file = kHead + object;
    // The bounds include the empty file and the whole one. Cuts of up to nine bytes leave kOffset
    // outside the data, and longer ones end inside the header, the dictionary, the stream or a
    // closing keyword. Each is run as a stream and as a plain object.
    for (size_t cut = 0; cut <= file.size(); ++cut) {
        const std::string part = file.substr(0, cut);
        EXPECT_NO_THROW(Examine(part, kOffset, 12)) << cut;
        EXPECT_NO_THROW(Examine(part, kOffset, -2)) << cut;
    }
    // The fixed seed makes the sequence the same on each run, and the C++ standard defines this
    // generator's output exactly, so a failing round can be repeated.
    std::mt19937 random(20261217);
    for (int32_t round = 0; round < 2000; ++round) {
        std::string damaged = file;
        const int32_t changes = 1 + static_cast<int32_t>(random() % 4);
        // Positions are counted from kOffset, so the header line stays whole and only the object's
        // bytes change. The same position may be drawn twice.
        for (int32_t i = 0; i < changes; ++i)
            damaged[kOffset + random() % object.size()] = static_cast<char>(random() % 256);
        // Gives -10 to 29. The nine values below -1 run the plain check, the others the stream
        // check, including -1 and lengths shorter and longer than the 12 bytes of data. The cast
        // comes before the subtraction because the generator's type is unsigned and would wrap
        // below zero.
        const int64_t length = static_cast<int64_t>(random() % 40) - 10;
        // Declared outside the macro, which runs its statement in a block of its own, so that the
        // codes can be read afterwards.
        Outcome outcome;
        ASSERT_NO_THROW(outcome = Examine(damaged, kOffset, length)) << round;
        for (const int32_t code : outcome.codes) {
            EXPECT_GE(code, 0);
            // kNestedTooDeep serves as the highest code here; a new code numbered above it would
            // need this bound raised.
            EXPECT_LE(code, ObjectSyntaxChecker::kNestedTooDeep);
        }
    }
}
