#include "GUTF8Encoding.h"

#include "GASCIIEncoding.h"
#include "GUnicodeEncoding.h"
#include "StringTestSupport.h"

#include <unicode/ustring.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using strtest::BufferOf;
using strtest::Str;
using strtest::UTF8;
using strtest::Units;
using strtest::UnitsOf;

}  // namespace

TEST(GUTF8EncodingTest, Decode) {
    struct Case {
        std::string in;
        std::u16string out;
        int32_t status;
    } cases[] = {
        {"", u"", 1},
        {"abc", u"abc", 1},
        {"\xC3\xA9", u"\x00E9", 1},
        {"\xE2\x82\xAC", u"\x20AC", 1},
        {"\xEF\xBB\xBF" "a", u"\xFEFF" u"a", 1},              // a byte-order mark is a character
        {"\xC0\xAF", u"/", 1},                                  // over-long forms are read
        {std::string("\xC0\x80", 2), std::u16string(1, u'\0'), 1},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3), 2},  // a zero byte: on, with 2
        {"\xC3" "A", u"\x00C1", 1},                            // continuation bytes are not checked
        {"x\xE2\x82", u"x", 4},                                 // cut off: what came before stays
        {"x\xE2", u"x", 4},
        {"\xC3", u"", 4},
        {"a\xF0\x9F\x98\x80", u"a", 4},                         // four-byte sequences are not read
        {"a\x80" "b", u"a", 4},
        {"\xFF", u"", 4},
        {std::string("\0\xF8", 2), std::u16string(1, u'\0'), 4},
    };
    for (const Case& c : cases) {
        GBuffer out("stale");
        EXPECT_EQ(UTF8()->ToUnicode(BufferOf(c.in), nullptr, out), c.status) << c.in;
        EXPECT_EQ(UnitsOf(out), c.out) << c.in;
    }
}

TEST(GUTF8EncodingTest, Encode) {
    struct Case {
        std::u16string in;
        std::string out;
    } cases[] = {
        {u"", ""},
        {u"A", "A"},
        {u"\x007F\x0080", "\x7F\xC2\x80"},
        {u"\x00E9", "\xC3\xA9"},
        {u"\x07FF\x0800", "\xDF\xBF\xE0\xA0\x80"},
        {u"\x20AC\xFFFF", "\xE2\x82\xAC\xEF\xBF\xBF"},
        {u"\xD83D\xDE00", "\xED\xA0\xBD\xED\xB8\x80"},  // each surrogate on its own
        {std::u16string(1, u'\0'), std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        GBuffer out("stale");
        EXPECT_EQ(UTF8()->ConvertFrom(Units(c.in), GUnicodeEncoding::Instance(), out), 1);
        EXPECT_EQ(Str(out), c.out);
    }
}

TEST(GUTF8EncodingTest, ConvertFromPassesTheSourceStatus) {
    GBuffer out;
    EXPECT_EQ(UTF8()->ConvertFrom(BufferOf("a\x80"), GASCIIEncoding::Instance(), out), 2);
    EXPECT_EQ(Str(out), "a@");
    out = GBuffer("stale");
    EXPECT_EQ(UTF8()->ConvertFrom(BufferOf("a\xE2"), UTF8(), out), 4);
    EXPECT_TRUE(out.IsEmpty());
}

// Every character of the Basic Multilingual Plane outside the surrogates
// encodes and decodes as ICU's UTF-8 does.
TEST(GUTF8EncodingTest, AgreesWithICU) {
    std::u16string all;
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
        if (c < 0xD800 || c > 0xDFFF) all.push_back(static_cast<char16_t>(c));
    }
    int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strToUTF8(nullptr, 0, &length, all.data(), static_cast<int32_t>(all.size()), &error);
    std::string expected(static_cast<size_t>(length), '\0');
    error = U_ZERO_ERROR;
    u_strToUTF8(&expected[0], length, &length, all.data(), static_cast<int32_t>(all.size()), &error);
    ASSERT_TRUE(U_SUCCESS(error));

    GBuffer encoded;
    ASSERT_EQ(UTF8()->ConvertFrom(Units(all), GUnicodeEncoding::Instance(), encoded), 1);
    EXPECT_TRUE(Str(encoded) == expected);
    GBuffer decoded;
    ASSERT_EQ(UTF8()->ToUnicode(encoded, nullptr, decoded), 1);
    EXPECT_TRUE(UnitsOf(decoded) == all);
}

TEST(GUTF8EncodingTest, GlyphNames) {
    GBuffer name;
    GCharCode code;
    code.Set("\xC3\xA9", 2);
    EXPECT_TRUE(UTF8()->GlyphNameOf(code, name));
    EXPECT_EQ(Str(name), "eacute");
    EXPECT_TRUE(UTF8()->GlyphNameOf(GCharCode(uint8_t{'A'}), name));
    EXPECT_EQ(Str(name), "A");
    code.Set("\xE2\x82", 2);  // cut off
    EXPECT_FALSE(UTF8()->GlyphNameOf(code, name));
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_FALSE(UTF8()->GlyphNameOf(GCharCode(uint8_t{0}), name));  // inexact
    code.Set("AB", 2);  // two characters are no one glyph
    EXPECT_FALSE(UTF8()->GlyphNameOf(code, name));

    UTF8()->CodeOfGlyphName(GBuffer("eacute"), code);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(code.Bytes()), code.Length()), "\xC3\xA9");
    UTF8()->CodeOfGlyphName(GBuffer("Euro"), code);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(code.Bytes()), code.Length()), "\xE2\x82\xAC");
    UTF8()->CodeOfGlyphName(GBuffer("A"), code);
    EXPECT_EQ(code.Length(), 1);
    UTF8()->CodeOfGlyphName(GBuffer("no-such-glyph"), code);
    EXPECT_TRUE(code.IsEmpty());
}

TEST(GUTF8EncodingTest, NameAndDefaults) {
    EXPECT_EQ(Str(UTF8()->Name()), "UTF-8Encoding");
    EXPECT_TRUE(UTF8()->IsNamed(GBuffer("UTF-8Encoding")));
    EXPECT_FALSE(UTF8()->IsNamed(GBuffer("UTF8Encoding")));
    EXPECT_EQ(UTF8()->CStringLength("\xC3\xA9"), 2);
    GBuffer out;
    EXPECT_EQ(UTF8()->ToWinAnsi(BufferOf("\xE2\x82\xAC" "a"), nullptr, out), 1);
    EXPECT_EQ(Str(out), "\x80" "a");
    EXPECT_EQ(UTF8()->ToWinAnsi(BufferOf(std::string("\0", 1)), nullptr, out), 2);  // 2 then 2
    EXPECT_EQ(Str(out), "@");
}
