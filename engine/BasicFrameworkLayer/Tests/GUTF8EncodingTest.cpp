#include "GUTF8Encoding.h"

#include "GASCIIEncoding.h"
#include "GUnicodeEncoding.h"
#include "OvTestSupport.h"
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

// The published edge cases of UTF-8 decoders: boundaries of every length,
// over-long forms, encoded surrogates, beyond U+10FFFF, cut-off sequences
// and bytes that start none. Each ill-formed start of a sequence reads as
// one U+FFFD (2: substituted) and reading goes on.
TEST(GUTF8EncodingTest, Decode) {
    const std::u16string R(1, u'\xFFFD');
    struct Case {
        std::string in;
        std::u16string out;
        int32_t status;
    } cases[] = {
        {"", u"", 1},
        {"abc", u"abc", 1},
        {"\xC3\xA9", u"\x00E9", 1},
        {"\xE2\x82\xAC", u"\x20AC", 1},
        {"\xEF\xBB\xBF" "a", u"\xFEFF" u"a", 1},  // a byte-order mark is a character
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3), 2},  // a zero byte: on, with 2
        // The first and last code point of each length.
        {"\x7F", u"\x007F", 1},
        {"\xC2\x80", u"\x0080", 1},
        {"\xDF\xBF", u"\x07FF", 1},
        {"\xE0\xA0\x80", u"\x0800", 1},
        {"\xEF\xBF\xBF", u"\xFFFF", 1},
        {"\xF0\x90\x80\x80", u"\xD800\xDC00", 1},
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF", 1},
        // Next to the surrogates, and the replacement character itself.
        {"\xED\x9F\xBF", u"\xD7FF", 1},
        {"\xEE\x80\x80", u"\xE000", 1},
        {"\xEF\xBF\xBD", u"\xFFFD", 1},
        // Four bytes: an emoji and a character of CJK Extension B in a text.
        {"a\xF0\x9F\x98\x80" "b", u"a\xD83D\xDE00" u"b", 1},
        {"\xF0\xA0\x80\x8B\xE4\xB8\x80", u"\xD840\xDC0B\x4E00", 1},
        // Over-long forms, '/' and U+0000 among them.
        {"\xC0\xAF", R + R, 2},
        {"\xE0\x80\xAF", R + R + R, 2},
        {"\xF0\x80\x80\xAF", R + R + R + R, 2},
        {"\xC1\xBF", R + R, 2},
        {"\xE0\x9F\xBF", R + R + R, 2},
        {"\xF0\x8F\xBF\xBF", R + R + R + R, 2},
        {"\xC0\x80" "x", R + R + u"x", 2},
        // Surrogates encoded one by one, and the wrong order of a pair.
        {"\xED\xA0\x80", R + R + R, 2},
        {"\xED\xAD\xBF" "x", R + R + R + u"x", 2},
        {"\xED\xB0\x80", R + R + R, 2},
        {"\xED\xBF\xBF", R + R + R, 2},
        {"\xED\xB8\x80\xED\xA0\xBD", R + R + R + R + R + R, 2},
        // A pair written unit by unit, as texts with such characters were
        // stored before, still reads as the pair.
        {"\xED\xA0\xBD\xED\xB8\x80", u"\xD83D\xDE00", 1},
        // Beyond U+10FFFF, and the five- and six-byte forms.
        {"\xF4\x90\x80\x80", R + R + R + R, 2},
        {"\xF5\x80\x80\x80", R + R + R + R, 2},
        {"\xF7\xBF\xBF\xBF", R + R + R + R, 2},
        {"\xF8\x88\x80\x80\x80", R + R + R + R + R, 2},
        {"\xFC\x84\x80\x80\x80\x80", R + R + R + R + R + R, 2},
        // Cut off: at the end, and before another character.
        {"x\xE2\x82", u"x" + R, 2},
        {"x\xE2", u"x" + R, 2},
        {"\xC3", R, 2},
        {"\xF0\x9F\x98", R, 2},
        {"\xF0\x9F\x98" "a\xC3\xA9", R + u"a\x00E9", 2},
        {"\xC3" "A", R + u"A", 2},
        {"\xE2\x82" "\xE2\x82\xAC", R + u"\x20AC", 2},
        // Bytes that start no sequence.
        {"a\x80" "b", u"a" + R + u"b", 2},
        {"\x80\xBF", R + R, 2},
        {"\xFE\xFF", R + R, 2},
        {std::string("\0\xF8", 2), std::u16string(1, u'\0') + R, 2},
    };
    for (const Case& c : cases) {
        GBuffer out("stale");
        EXPECT_EQ(UTF8()->ToUnicode(BufferOf(c.in), nullptr, out), c.status) << ovtest::HexText(c.in);
        EXPECT_EQ(UnitsOf(out), c.out) << ovtest::HexText(c.in);
    }
}

TEST(GUTF8EncodingTest, Encode) {
    struct Case {
        std::u16string in;
        std::string out;
        int32_t status;
    } cases[] = {
        {u"", "", 1},
        {u"A", "A", 1},
        {u"\x007F\x0080", "\x7F\xC2\x80", 1},
        {u"\x00E9", "\xC3\xA9", 1},
        {u"\x07FF\x0800", "\xDF\xBF\xE0\xA0\x80", 1},
        {u"\x20AC\xFFFF", "\xE2\x82\xAC\xEF\xBF\xBF", 1},
        {u"\xD83D\xDE00", "\xF0\x9F\x98\x80", 1},  // a pair is one character
        {u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF", 1},
        {std::u16string(1, u'\0'), std::string(1, '\0'), 1},
        // A surrogate without its partner has no form of its own.
        {u"\xD800" u"a", "\xEF\xBF\xBD" "a", 2},
        {u"a\xDC00", "a\xEF\xBF\xBD", 2},
        {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD", 2},
    };
    for (const Case& c : cases) {
        GBuffer out("stale");
        EXPECT_EQ(UTF8()->ConvertFrom(Units(c.in), GUnicodeEncoding::Instance(), out), c.status);
        EXPECT_EQ(Str(out), c.out);
    }
}

TEST(GUTF8EncodingTest, ConvertFromPassesTheSourceStatus) {
    GBuffer out;
    EXPECT_EQ(UTF8()->ConvertFrom(BufferOf("a\x80"), GASCIIEncoding::Instance(), out), 2);
    EXPECT_EQ(Str(out), "a@");
    out = GBuffer("stale");
    EXPECT_EQ(UTF8()->ConvertFrom(BufferOf("a\xE2"), UTF8(), out), 2);
    EXPECT_EQ(Str(out), "a\xEF\xBF\xBD");
}

// Every character of the Basic Multilingual Plane outside the surrogates,
// and characters beyond it from first to last, encode and decode as ICU's
// UTF-8 does.
TEST(GUTF8EncodingTest, AgreesWithICU) {
    std::u16string all;
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
        if (c < 0xD800 || c > 0xDFFF) all.push_back(static_cast<char16_t>(c));
    }
    for (char32_t c = 0x10000; c <= 0x10FFFF; c += (c < 0x10FFFF - 61 ? 61 : 1)) {
        all.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        all.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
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
