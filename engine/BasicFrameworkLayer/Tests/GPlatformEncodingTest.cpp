#include "GPlatformEncoding.h"

#include "GPlatformEncodingFactory.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "PWinPlatformEncoding.h"
#include "PWinPlatformEncodingFactory.h"
#include "StringTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using strtest::BufferOf;
using strtest::Str;
using strtest::Units;
using strtest::UnitsOf;

// Japanese text and its code page 932 bytes (as Python's cp932 codec writes them).
const std::u16string kJapanese = u"\x65E5\x672C\x8A9E\x306E\x30C6\x30AD\x30B9\x30C8\x3001\xFF76\xFF80\xFF76\xFF85\x2460";
const std::string kJapaneseBytes =
    "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67\x81\x41\xB6\xC0\xB6\xC5\x87\x40";

}  // namespace

TEST(GPlatformEncodingTest, DefaultIsCodePage1252) {
    GPlatformEncoding* first = GPlatformEncoding::Default();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, GPlatformEncoding::Default());
    EXPECT_EQ(first, GPlatformEncodingFactory::Instance()->DefaultEncoding());
    EXPECT_EQ(Str(first->Name()), "WinPlatformEncoding_CodePage1252");
    EXPECT_TRUE(first->IsNamed(GBuffer("WinPlatformEncoding_CodePage1252")));

    GBuffer out;
    EXPECT_EQ(first->ToUnicode(BufferOf("a\xE9\x80\x9F"), nullptr, out), 1);
    EXPECT_EQ(UnitsOf(out), u"a\x00E9\x20AC\x0178");
    EXPECT_EQ(first->FromUnicode(Units(u"a\x00E9\x20AC"), out), 1);
    EXPECT_EQ(Str(out), "a\xE9\x80");
    EXPECT_EQ(first->FromUnicode(Units(u"a\x0100\x4E00"), out), 2);
    EXPECT_EQ(Str(out), "a@@");
    // The code page's five unused bytes read as the C1 controls of their number.
    EXPECT_EQ(first->ToUnicode(BufferOf("\x81\x8D\x8F\x90\x9D"), nullptr, out), 1);
    EXPECT_EQ(UnitsOf(out), u"\x0081\x008D\x008F\x0090\x009D");
    EXPECT_EQ(first->FromUnicode(Units(u"\xD800"), out), 2);  // a lone surrogate
    EXPECT_EQ(Str(out), "@");

    out = GBuffer("stale");
    EXPECT_EQ(first->ToUnicode(GBuffer(), nullptr, out), 1);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(first->FromUnicode(GBuffer(), out), 1);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(GPlatformEncodingTest, ShiftJISRoundTrip) {
    GPlatformEncoding* sjis = GPlatformEncoding::ShiftJIS();
    ASSERT_NE(sjis, nullptr);
    EXPECT_EQ(sjis, GPlatformEncoding::ShiftJIS());
    EXPECT_EQ(Str(sjis->Name()), "WinPlatformEncoding_CodePage932");

    GBuffer bytes;
    EXPECT_EQ(sjis->FromUnicode(Units(kJapanese), bytes), 1);
    EXPECT_EQ(Str(bytes), kJapaneseBytes);
    GBuffer units;
    EXPECT_EQ(sjis->ToUnicode(bytes, nullptr, units), 1);
    EXPECT_EQ(UnitsOf(units), kJapanese);

    // From another encoding through Unicode.
    GBuffer utf8;
    GUTF8Encoding::Instance()->ConvertFrom(Units(kJapanese), GUnicodeEncoding::Instance(), utf8);
    EXPECT_EQ(sjis->ConvertFrom(utf8, GUTF8Encoding::Instance(), bytes), 1);
    EXPECT_EQ(Str(bytes), kJapaneseBytes);

    // A character the code page lacks becomes the single byte 0x40.
    EXPECT_EQ(sjis->FromUnicode(Units(u"\x65E5\x00E9"), bytes), 2);
    EXPECT_EQ(Str(bytes), "\x93\xFA@");
}

TEST(GPlatformEncodingTest, RejectedBytesGiveTheLenientResultWithStatus4) {
    GPlatformEncoding* sjis = GPlatformEncoding::ShiftJIS();
    GBuffer out;
    // A lead byte cut off by the end.
    EXPECT_EQ(sjis->ToUnicode(BufferOf("A\x93"), nullptr, out), 4);
    ASSERT_GE(out.Length(), 2);
    EXPECT_EQ(UnitsOf(out)[0], u'A');
    // A lead byte followed by a byte that cannot trail it.
    EXPECT_EQ(sjis->ToUnicode(BufferOf("\x81\x20" "B"), nullptr, out), 4);
    EXPECT_EQ(UnitsOf(out).back(), u'B');
}

TEST(GPlatformEncodingTest, UnknownCodePageFails) {
    PWinPlatformEncoding* unknown = new PWinPlatformEncoding(99999);
    unknown->AddRef();
    EXPECT_EQ(Str(unknown->Name()), "WinPlatformEncoding_CodePage99999");
    GBuffer out("stale");
    EXPECT_EQ(unknown->ToUnicode(BufferOf("abc"), nullptr, out), 4);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(unknown->FromUnicode(Units(u"abc"), out), 4);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(unknown->ToUnicode(GBuffer(), nullptr, out), 1);
    EXPECT_EQ(unknown->ConvertFrom(BufferOf("abc"), GUTF8Encoding::Instance(), out), 4);
    unknown->Release();
}

TEST(GPlatformEncodingTest, FactoryHandsOutOneEncodingPerCodePage) {
    PWinPlatformEncodingFactory factory;
    PWinPlatformEncoding* e1252 = factory.EncodingForCodePage(1252);
    EXPECT_EQ(e1252, factory.EncodingForCodePage(1252));
    EXPECT_EQ(e1252, factory.DefaultEncoding());
    EXPECT_EQ(factory.EncodingForCodePage(932), factory.ShiftJISEncoding());
    EXPECT_NE(factory.EncodingForCodePage(1251), e1252);
    EXPECT_EQ(factory.EncodingForCodePage(1251)->CodePage(), 1251);
    // Held by the dictionary and as the remembered default.
    EXPECT_EQ(e1252->GetRefCount(), 2);
}

TEST(GPlatformEncodingTest, ReplacedFactoryLeavesHeldEncodingsAlive) {
    GPlatformEncoding* before = GPlatformEncoding::Default();
    before->AddRef();  // as a string would
    GPlatformEncodingFactory::SetInstance(new PWinPlatformEncodingFactory());
    GPlatformEncoding* after = GPlatformEncoding::Default();
    EXPECT_NE(before, after);
    EXPECT_EQ(before->GetRefCount(), 1);
    EXPECT_EQ(Str(before->Name()), Str(after->Name()));
    before->Release();
    // Null destroys the factory; the next request makes a new one.
    GPlatformEncodingFactory::SetInstance(nullptr);
    EXPECT_NE(GPlatformEncodingFactory::Instance(), nullptr);
}

TEST(GPlatformEncodingTest, GlyphNames) {
    GPlatformEncoding* sjis = GPlatformEncoding::ShiftJIS();
    GPlatformEncoding* ansi = GPlatformEncoding::Default();
    GBuffer name;
    EXPECT_TRUE(sjis->GlyphNameOf(GCharCode(uint16_t{0x82A0}), name));
    EXPECT_EQ(Str(name), "ahiragana");
    EXPECT_TRUE(sjis->GlyphNameOf(GCharCode(uint8_t{0x41}), name));
    EXPECT_EQ(Str(name), "A");
    // The value counts, not the length: 00 41 reads as the one byte 41.
    EXPECT_TRUE(sjis->GlyphNameOf(GCharCode(0x41u, 4), name));
    EXPECT_EQ(Str(name), "A");
    EXPECT_TRUE(ansi->GlyphNameOf(GCharCode(uint8_t{0x80}), name));
    EXPECT_EQ(Str(name), "Euro");
    // A lone lead byte: the shortest reading is taken even when inexact, as
    // the lenient pass reads it.
    GBuffer lenient;
    ASSERT_EQ(sjis->ToUnicode(BufferOf("\x82"), nullptr, lenient), 4);
    ASSERT_EQ(lenient.Length(), 2);
    GBuffer expected;
    GUnicodeEncoding::Instance()->GlyphNameOf(GCharCode(static_cast<uint16_t>(UnitsOf(lenient)[0])), expected);
    EXPECT_EQ(sjis->GlyphNameOf(GCharCode(uint8_t{0x82}), name), !expected.IsEmpty());
    EXPECT_EQ(Str(name), Str(expected));

    GCharCode code;
    sjis->CodeOfGlyphName(GBuffer("ahiragana"), code);
    EXPECT_EQ(code.Length(), 2);
    EXPECT_EQ(code.Value(), 0x82A0u);
    ansi->CodeOfGlyphName(GBuffer("ahiragana"), code);
    EXPECT_TRUE(code.IsEmpty());
    ansi->CodeOfGlyphName(GBuffer("eacute"), code);
    EXPECT_EQ(code.Value(), 0xE9u);
}

TEST(GPlatformEncodingTest, FoldIsCanonicalComposition) {
    // Sequences compose; compatibility forms stay, and so do the characters
    // that composition excludes (singletons, script-specific exclusions):
    // U+2329 stays U+2329, not U+3008.
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"e\x0301 A\x030A \xFB01", u"\x00E9 \x00C5 \xFB01"},
        {u"\x2329x\x232A", u"\x2329x\x232A"},
        {u"\x212B \x2126 \xF900 \x0958", u"\x212B \x2126 \xF900 \x0958"},
        {u"\x212B" u"e\x0301", u"\x212B\x00E9"},
    };
    for (const auto& c : cases) {
        GBuffer text = Units(c.in);
        GPlatformEncoding::Default()->Fold(text);
        EXPECT_EQ(UnitsOf(text), c.out);
    }
}
