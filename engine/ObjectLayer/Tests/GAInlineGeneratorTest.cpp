// The PDF syntax that the inline generator writes, and the walk that drives it.
#include <gtest/gtest.h>

#include <string>

#include "GAEscapeName.h"
#include "GAInlineGenerator.h"
#include "ObjectLayerTestSupport.h"

using namespace objtest;

// Builds small objects in memory and compares the exact text generated for them, white space and
// line feeds included, so a changed separator fails here even where the syntax stays valid. The
// fixture tests go through Generate, which walks one object into a buffer; the name escaping test
// at the end calls EscapeName directly and needs no document.
class GAInlineGeneratorTest : public ObjectLayerTest {
protected:
    std::string Generate(const GAObject& object) {
        // A new buffer and generator for each call keep the text of one object out of the next.
        GBuffer out;
        GAInlineGenerator generator(out);
        WalkAll strategy;
        object.GetObjectImp()->Accept(generator, strategy);
        return Str(out);
    }
};

TEST_F(GAInlineGeneratorTest, Scalars) {
    EXPECT_EQ(Generate(GABool(fDoc, true, kGAInline)), "true\n");
    EXPECT_EQ(Generate(GABool(fDoc, false, kGAInline)), "false\n");
    EXPECT_EQ(Generate(GAObject()), "null\n");
    EXPECT_EQ(Generate(GAName(fDoc, Bytes("Type"), kGAInline)), "/Type\n");
    EXPECT_EQ(Generate(GAName(fDoc, Bytes("A B#("), kGAInline)), "/A#20B#23#28\n");
}

TEST_F(GAInlineGeneratorTest, NumberTexts) {
    // Digits are dropped in two ways: 0.0123456789 is cut to 0.0123456, where rounding would give
    // 0.0123457, but 1.234567 is rounded to 1.23457. No expected text has an exponent.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1e-17, "0"},
        {0.05, "0.05"},
        {0.0123456789, "0.0123456"},
        {-0.05, "-0.05"},
        {2.5, "2.5"},
        {100, "100"},
        {1.234567, "1.23457"},
        {-1.5, "-1.5"},
        {-0.000001, "-0.000001"},
        {12345.678, "12345.678"},
        {1e60, "100000000000000007629769841091887003294964970946560"},  // limited to 1e50
    };
    for (const auto& c : cases) EXPECT_EQ(Generate(GANumber(fDoc, c.value, kGAInline)), std::string(c.text) + "\n");
}

TEST_F(GAInlineGeneratorTest, Strings) {
    const GAString hex(fDoc, Bytes("\x0A\xFF"), kGAInline);
    hex.SetHex(true);
    // Hexadecimal strings end at the bracket, with no line feed, unlike the literal form below.
    EXPECT_EQ(Generate(hex), "<0aff>");
    EXPECT_EQ(Generate(GAString(fDoc, Bytes("a(b"), kGAInline)), "(a\\(b)\n");
    // Parentheses and the backslash are escaped, and the carriage return,
    // which a reader would turn into a line feed; other bytes stand as they are.
    EXPECT_EQ(Generate(GAString(fDoc, Bytes("\\)\r\n\x01"), kGAInline)), "(\\\\\\)\\r\n\x01)\n");
    EXPECT_EQ(Generate(GAString(fDoc, Bytes("\r\r\n"), kGAInline)), "(\\r\\r\n)\n");
}

TEST_F(GAInlineGeneratorTest, DictionaryOfOneEntry) {
    const GADict dict(fDoc, kGAInline);
    dict.Put(GName("N"), GANumber(fDoc, 3, kGAInline));
    EXPECT_EQ(Generate(dict), "<< /N 3\n>>\n");
}

TEST_F(GAInlineGeneratorTest, NestedContainers) {
    const GADict dict(fDoc, kGAInline);
    const GAArray array(fDoc, kGAInline);
    array.Append(GANumber(fDoc, 1, kGAInline));
    array.Append(GAName(fDoc, Bytes("DeviceRGB"), kGAInline));
    dict.Put(GName("W"), array);
    // Each value brings its own line feed, so the array's "]\n" is followed directly by ">>".
    EXPECT_EQ(Generate(dict), "<< /W [ 1\n/DeviceRGB\n]\n>>\n");
    // The space belongs to the opening bracket, so it stays when there are no elements.
    EXPECT_EQ(Generate(GAArray(fDoc, kGAInline)), "[ ]\n");
}

TEST_F(GAInlineGeneratorTest, KeysAreEscaped) {
    const GADict dict(fDoc, kGAInline);
    dict.Put(GName("a/b"), GABool(fDoc, true, kGAInline));
    EXPECT_EQ(Generate(dict), "<< /a#2Fb true\n>>\n");
}

TEST_F(GAInlineGeneratorTest, StreamIsWrittenAsItsDictionary) {
    const GADict dict(fDoc, kGADirect);
    dict.Put(GName("Length"), GANumber(fDoc, 4, kGADirect));
    const GAStream stream(new TestStreamImp(fDoc.GetDocImp(), dict, Bytes("data")));
    EXPECT_EQ(Generate(stream), "<< /Length 4\n>>\n");
}

TEST(GAEscapeNameTest, EscapesDelimitersAndOutsideBytes) {
    const struct {
        // A std::string can hold the case that starts with a zero byte; its explicit length of 4
        // keeps the bytes after it.
        std::string in;
        const char* out;
    } cases[] = {
        {"A B", "A#20B"},
        {"\xE9", "#e9"},
        {"#", "#23"},
        {"\t\n\f\r", "#09#0A#0C#0D"},
        {"%()/<>[]{}", "#25#28#29#2F#3C#3E#5B#5D#7B#7D"},
        {std::string("\x00\x7F\x21\x7E", 4), "#00#7f!~"},
        {"Name1", "Name1"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // The old content must be replaced, not appended to, even when the name is empty.
        GBuffer out("stale");
        EscapeName(Bytes(c.in), out);
        EXPECT_EQ(Str(out), c.out);
    }
}
