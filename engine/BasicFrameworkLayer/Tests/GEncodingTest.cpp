#include "GEncoding.h"

#include "GASCIIEncoding.h"
#include "GCustomEncoding.h"
#include "GSimpleEncoding.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "StringTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using strtest::BufferOf;
using strtest::Str;
using strtest::Units;
using strtest::UnitsOf;

template <class T>
T* AddRefed(T* e) {
    e->AddRef();
    return e;
}

// Reads bytes below 0x80 as themselves and stops at the first other byte,
// as a decoder does that cannot go on.
class StoppingEncoding : public GEncoding {
public:
    int32_t ConvertFrom(const GBuffer&, const GEncoding*, GBuffer& out) const override {
        out.Clear();
        return kEncodingMalformed;
    }
    int32_t ToUnicode(const GBuffer& source, const GEncoding*, GBuffer& out) const override {
        out.Clear();
        for (int32_t i = 0; i < source.Length(); ++i) {
            if (source[i] >= 0x80) return kEncodingMalformed;
            out.AppendUnit(static_cast<char16_t>(source[i]));
        }
        return kEncodingExact;
    }
    bool GlyphNameOf(const GCharCode&, GBuffer& name) const override {
        name.Clear();
        return false;
    }
    void CodeOfGlyphName(const GBuffer&, GCharCode& code) const override { code.Clear(); }
    GBuffer Name() const override { return GBuffer("StoppingEncoding"); }
};

// A small font-like encoding: 'A' and 'B' with their Unicode values, plus
// codes whose glyphs have names but no Unicode value.
class SimpleEncodingTest : public ::testing::Test {
protected:
    void SetUp() override {
        fSource = AddRefed(new GSimpleEncoding(GBuffer("SimpleEncoding")));
        fSource->SetEntry(0x41, GBuffer("A"), uint16_t{0x0041});
        fSource->SetEntry(0x42, GBuffer("B"), uint16_t{0x0042});
        fSource->SetEntry(0x10, GBuffer("Euro"));           // name only
        fSource->SetEntry(0x11, GBuffer("uniE000"));        // name the target lacks
        fSource->SetEntry(0x12, uint16_t{0x00E9});          // value only

        fTarget = AddRefed(new GSimpleEncoding(GBuffer("SimpleEncoding")));
        fTarget->SetEntry(0x61, GBuffer("A"), uint16_t{0x0041});
        fTarget->SetEntry(0x62, GBuffer("B"), uint16_t{0x0042});
        fTarget->SetEntry(0x80, GBuffer("Euro"));
    }
    void TearDown() override {
        fSource->Release();
        fTarget->Release();
    }

    GSimpleEncoding* fSource = nullptr;
    GSimpleEncoding* fTarget = nullptr;
};

}  // namespace

TEST(GEncodingTest, StatusValuesAndReplacementCharacter) {
    EXPECT_EQ(kEncodingExact, 1);
    EXPECT_EQ(kEncodingSubstituted, 2);
    EXPECT_EQ(kEncodingMalformed, 4);
    EXPECT_EQ(kEncodingReplacementByte, 0x40);
    EXPECT_EQ(kEncodingReplacementUnit, u'@');
}

TEST(GEncodingTest, IsNamedComparesBytesExactly) {
    GASCIIEncoding* ascii = GASCIIEncoding::Instance();
    EXPECT_EQ(Str(ascii->Name()), "ASCIIEncoding");
    EXPECT_TRUE(ascii->IsNamed(GBuffer("ASCIIEncoding")));
    EXPECT_FALSE(ascii->IsNamed(GBuffer("asciiencoding")));
    EXPECT_FALSE(ascii->IsNamed(GBuffer("ASCIIEncoding ")));
    EXPECT_FALSE(ascii->IsNamed(BufferOf(std::string("ASCIIEncoding\0", 14))));
    EXPECT_FALSE(ascii->IsNamed(GBuffer()));
}

TEST(GEncodingTest, CStringLengthIsStrlen) {
    EXPECT_EQ(GASCIIEncoding::Instance()->CStringLength("abc\0def"), 3);
    EXPECT_EQ(GASCIIEncoding::Instance()->CStringLength(""), 0);
}

TEST(GEncodingTest, SharedInstancesAreStableAndReplaceable) {
    GASCIIEncoding* first = GASCIIEncoding::Instance();
    EXPECT_EQ(first, GASCIIEncoding::Instance());
    // Strings made by earlier work may hold references of their own.
    const int32_t held = first->GetRefCount();

    // A string's reference keeps the old instance alive after it is replaced.
    first->AddRef();
    GASCIIEncoding* replacement = new GASCIIEncoding();
    GASCIIEncoding::SetInstance(replacement);
    EXPECT_EQ(GASCIIEncoding::Instance(), replacement);
    EXPECT_EQ(replacement->GetRefCount(), 1);
    EXPECT_EQ(Str(first->Name()), "ASCIIEncoding");

    // Setting the old one back releases the replacement.
    GASCIIEncoding::SetInstance(first);
    EXPECT_EQ(GASCIIEncoding::Instance(), first);
    first->Release();
    EXPECT_EQ(first->GetRefCount(), held);
}

TEST(GASCIIEncodingTest, ToUnicodeReplacesBytesWithoutCharacter) {
    GBuffer out;
    EXPECT_EQ(GASCIIEncoding::Instance()->ToUnicode(BufferOf("\x41\x80\x05"), nullptr, out), 2);
    EXPECT_EQ(UnitsOf(out), u"A@@");

    EXPECT_EQ(GASCIIEncoding::Instance()->ToUnicode(BufferOf("\x07\x7F"), nullptr, out), 1);
    EXPECT_EQ(UnitsOf(out), u"\x0007\x007F");

    EXPECT_EQ(GASCIIEncoding::Instance()->ToUnicode(BufferOf(std::string("\x06", 1)), nullptr, out), 2);
    EXPECT_EQ(UnitsOf(out), u"@");
    EXPECT_EQ(GASCIIEncoding::Instance()->ToUnicode(BufferOf(std::string("\0", 1)), nullptr, out), 2);

    out = GBuffer("stale");
    EXPECT_EQ(GASCIIEncoding::Instance()->ToUnicode(GBuffer(), nullptr, out), 1);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(GASCIIEncodingTest, ConvertFromUnicodeAndThroughUnicode) {
    GASCIIEncoding* ascii = GASCIIEncoding::Instance();
    GBuffer out;
    EXPECT_EQ(ascii->ConvertFrom(Units(u"\x0007" u"Az\x007F"), GUnicodeEncoding::Instance(), out), 1);
    EXPECT_EQ(Str(out), "\x07" "Az\x7F");
    EXPECT_EQ(ascii->ConvertFrom(Units(u"a\x0005\x00E9"), GUnicodeEncoding::Instance(), out), 2);
    EXPECT_EQ(Str(out), "a@@");
    // UTF-8 goes through Unicode by the default: exact, then exact.
    EXPECT_EQ(ascii->ConvertFrom(BufferOf("abc"), GUTF8Encoding::Instance(), out), 1);
    EXPECT_EQ(Str(out), "abc");
}

TEST(GASCIIEncodingTest, GlyphNames) {
    GASCIIEncoding* ascii = GASCIIEncoding::Instance();
    GBuffer name("stale");
    EXPECT_TRUE(ascii->GlyphNameOf(GCharCode(uint8_t{0x41}), name));
    EXPECT_EQ(Str(name), "A");
    EXPECT_TRUE(ascii->GlyphNameOf(GCharCode(uint8_t{0x20}), name));
    EXPECT_EQ(Str(name), "space");
    // Bytes without character and codes longer than one byte have no name.
    EXPECT_FALSE(ascii->GlyphNameOf(GCharCode(uint8_t{0xE9}), name));
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_FALSE(ascii->GlyphNameOf(GCharCode(uint16_t{0x0041}), name));

    GCharCode code(uint8_t{0x99});
    ascii->CodeOfGlyphName(GBuffer("A"), code);
    ASSERT_EQ(code.Length(), 1);
    EXPECT_EQ(code.Value(), 0x41u);
    ascii->CodeOfGlyphName(GBuffer("eacute"), code);  // U+00E9 is not ASCII
    EXPECT_TRUE(code.IsEmpty());
    ascii->CodeOfGlyphName(GBuffer("no-such-glyph"), code);
    EXPECT_TRUE(code.IsEmpty());
}

TEST_F(SimpleEncodingTest, ToUnicodeAndFromUnicode) {
    GBuffer out;
    EXPECT_EQ(fSource->ToUnicode(BufferOf("AB\x12"), nullptr, out), 1);
    EXPECT_EQ(UnitsOf(out), u"AB\x00E9");
    EXPECT_EQ(fSource->ToUnicode(BufferOf("A\x10\xFF"), nullptr, out), 2);
    EXPECT_EQ(UnitsOf(out), u"A@@");

    EXPECT_EQ(fSource->FromUnicode(Units(u"\x00E9" u"BA"), out), 1);
    EXPECT_EQ(Str(out), "\x12" "BA");
    EXPECT_EQ(fSource->FromUnicode(Units(u"A\x20AC"), out), 2);
    EXPECT_EQ(Str(out), "A@");

    out = GBuffer("stale");
    EXPECT_EQ(fSource->ToUnicode(GBuffer(), nullptr, out), 1);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(fSource->FromUnicode(GBuffer(), out), 1);
    EXPECT_TRUE(out.IsEmpty());
}

TEST_F(SimpleEncodingTest, FirstCodeKeepsANameOrValue) {
    GSimpleEncoding* e = fTarget;
    e->SetEntry(0x90, GBuffer("bullet"), uint16_t{0x2022});
    e->SetEntry(0x91, GBuffer("bullet"), uint16_t{0x2022});

    GCharCode code;
    e->CodeOfGlyphName(GBuffer("bullet"), code);
    EXPECT_EQ(code.Value(), 0x90u);
    GBuffer name;
    EXPECT_TRUE(e->GlyphNameOf(GCharCode(uint8_t{0x90}), name));
    EXPECT_EQ(Str(name), "bullet");
    EXPECT_TRUE(e->GlyphNameOf(GCharCode(uint8_t{0x91}), name));
    EXPECT_EQ(Str(name), "bullet");
    GBuffer out;
    EXPECT_EQ(e->FromUnicode(Units(u"\x2022"), out), 1);
    EXPECT_EQ(Str(out), "\x90");

    // A later entry for the code replaces its own name and value only.
    e->SetEntry(0x90, GBuffer("periodcentered"), uint16_t{0x00B7});
    EXPECT_TRUE(e->GlyphNameOf(GCharCode(uint8_t{0x90}), name));
    EXPECT_EQ(Str(name), "periodcentered");
    e->CodeOfGlyphName(GBuffer("bullet"), code);
    EXPECT_EQ(code.Value(), 0x90u);
    EXPECT_EQ(e->ToUnicode(BufferOf("\x90"), nullptr, out), 1);
    EXPECT_EQ(UnitsOf(out), u"\x00B7");
}

TEST_F(SimpleEncodingTest, GlyphNamesOnlyForOneByteNamedCodes) {
    GBuffer name("stale");
    EXPECT_FALSE(fSource->GlyphNameOf(GCharCode(uint8_t{0x12}), name));  // value only
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_FALSE(fSource->GlyphNameOf(GCharCode(uint16_t{0x0041}), name));
    EXPECT_FALSE(fSource->GlyphNameOf(GCharCode(), name));
    GCharCode code(uint8_t{1});
    fSource->CodeOfGlyphName(GBuffer("Z"), code);
    EXPECT_TRUE(code.IsEmpty());
}

TEST_F(SimpleEncodingTest, ACodeOfSeveralCharactersGivesThemAll) {
    GSimpleEncoding* e = fTarget;
    e->SetEntry(0x66, GBuffer("f"), uint16_t{0x66});
    e->SetEntryText(0x1F, GBuffer("f_f"), Units(u"ff"));
    e->SetEntryText(0x20, GBuffer("u1F600"), Units(u"\U0001F600"));
    GBuffer out;
    EXPECT_EQ(e->ToUnicode(BufferOf("\x1F" "f\x20"), nullptr, out), 1);
    EXPECT_EQ(UnitsOf(out), u"fff\U0001F600");
    EXPECT_TRUE(e->IsCodeDefined(0x1F));
    GBuffer name;
    EXPECT_TRUE(e->GlyphNameOf(GCharCode(uint8_t{0x1F}), name));
    EXPECT_EQ(Str(name), "f_f");
    // Text goes to the codes of single characters, never to the ligature's.
    EXPECT_EQ(e->FromUnicode(Units(u"ff"), out), 1);
    EXPECT_EQ(Str(out), "ff");
    EXPECT_EQ(e->FromUnicode(Units(u"\U0001F600"), out), 2);
    // A single value given later replaces the text; no units leave the
    // code as it was; an odd byte is dropped.
    e->SetEntry(0x1F, GBuffer("f_f"), uint16_t{0xFB00});
    EXPECT_EQ(e->ToUnicode(BufferOf("\x1F"), nullptr, out), 1);
    EXPECT_EQ(UnitsOf(out), u"\uFB00");
    e->SetEntryText(0x1F, GBuffer("f_f"), GBuffer());
    EXPECT_EQ(e->ToUnicode(BufferOf("\x1F"), nullptr, out), 1);
    EXPECT_EQ(UnitsOf(out), u"\uFB00");
    e->SetEntryText(0x21, GBuffer(), GBuffer("\x41\x00\x42", 3));
    EXPECT_EQ(e->ToUnicode(BufferOf("\x21"), nullptr, out), 1);
    EXPECT_EQ(UnitsOf(out), u"A");
    e->SetEntryText(256, GBuffer("x"), Units(u"xy"));
    EXPECT_FALSE(e->IsCodeDefined(0));
}

TEST_F(SimpleEncodingTest, IsCodeDefinedUsesTheLowByte) {
    EXPECT_TRUE(fSource->IsCodeDefined(0x41));
    EXPECT_TRUE(fSource->IsCodeDefined(0x141));
    EXPECT_TRUE(fSource->IsCodeDefined(0x10));   // name only
    EXPECT_TRUE(fSource->IsCodeDefined(0x12));   // value only
    EXPECT_FALSE(fSource->IsCodeDefined(0x43));
    EXPECT_FALSE(fSource->IsCodeDefined(0x143));
    EXPECT_FALSE(fSource->IsCodeDefined(0));
    // Out-of-range codes define nothing.
    fSource->SetEntry(0x143, GBuffer("C"), uint16_t{0x43});
    fSource->SetEntry(-1, GBuffer("C"));
    EXPECT_FALSE(fSource->IsCodeDefined(0x43));
    EXPECT_FALSE(fSource->IsCodeDefined(0xFF));
}

TEST_F(SimpleEncodingTest, ConvertFromIsExactThroughUnicode) {
    GBuffer out;
    EXPECT_EQ(fTarget->ConvertFrom(BufferOf("AB"), fSource, out), 1);
    EXPECT_EQ(Str(out), "ab");
}

TEST_F(SimpleEncodingTest, ConvertFromFallsBackToGlyphNames) {
    // 0x10 has no Unicode value, but the target knows its glyph "Euro".
    GBuffer out("stale");
    EXPECT_EQ(fTarget->ConvertFrom(BufferOf("A\x10" "B"), fSource, out), 1);
    EXPECT_EQ(Str(out), "a\x80" "b");

    // From Unicode, each unit is a character: U+20AC is "Euro" in the glyph list.
    EXPECT_EQ(fTarget->ConvertFrom(Units(u"B\x20AC"), GUnicodeEncoding::Instance(), out), 1);
    EXPECT_EQ(Str(out), "b\x80");
}

TEST_F(SimpleEncodingTest, FailedFallbackKeepsTheFirstAttempt) {
    // 0x11's glyph is unknown to the target: the route through Unicode stands,
    // with its replacement characters.
    GBuffer out;
    EXPECT_EQ(fTarget->ConvertFrom(BufferOf("A\x11"), fSource, out), 2);
    EXPECT_EQ(Str(out), "a@");

    // A character without glyph name ends the fallback as well.
    EXPECT_EQ(fTarget->ConvertFrom(BufferOf("\x12" "A"), fSource, out), 2);
    EXPECT_EQ(Str(out), "@a");

    // Exact Unicode, lossy target: the target's status.
    EXPECT_EQ(fTarget->ConvertFrom(Units(u"A\x00E9"), GUnicodeEncoding::Instance(), out), 2);
    EXPECT_EQ(Str(out), "a@");
}

TEST_F(SimpleEncodingTest, MalformedSourceLeavesOnlyTheFallback) {
    GBuffer out;
    // The source stops at E2; its single bytes have no glyph names.
    StoppingEncoding* stopping = AddRefed(new StoppingEncoding);
    EXPECT_EQ(fTarget->ConvertFrom(BufferOf("A\xE2\x82"), stopping, out), 4);
    EXPECT_TRUE(out.IsEmpty());
    stopping->Release();
}

TEST_F(SimpleEncodingTest, TwoStepDefaultsOrTheirStatuses) {
    // Unicode step lossy (2), WinAnsi step exact (1): 3, which is lossy.
    GBuffer out;
    EXPECT_EQ(fSource->ToASCII(BufferOf("A\x10"), GASCIIEncoding::Instance(), out), 3);
    EXPECT_EQ(Str(out), "A@");
    EXPECT_EQ(fSource->ToWinAnsi(BufferOf("A\x10"), nullptr, out), 3);
    EXPECT_EQ(Str(out), "A@");
    EXPECT_EQ(fSource->ToMacRoman(BufferOf("AB"), nullptr, out), 1);
    EXPECT_EQ(Str(out), "AB");
    EXPECT_EQ(fSource->ToPDFDoc(BufferOf("\x12"), nullptr, out), 1);
    EXPECT_EQ(Str(out), "\xE9");
    // Both steps lossy.
    EXPECT_EQ(fSource->ToASCII(BufferOf("\x12\x10"), nullptr, out), 2);
    EXPECT_EQ(Str(out), "@@");
    // Through the target's own table.
    EXPECT_EQ(fSource->ToTableEncoding(BufferOf("BA"), fTarget, out), 1);
    EXPECT_EQ(Str(out), "ba");
    EXPECT_EQ(GASCIIEncoding::Instance()->ToTableEncoding(BufferOf("AB"), fTarget, out), 1);
    EXPECT_EQ(Str(out), "ab");
}

TEST(GEncodingDefaultsTest, MalformedFirstStepLeavesOutputUntouched) {
    StoppingEncoding* stopping = AddRefed(new StoppingEncoding);
    GBuffer out("kept");
    EXPECT_EQ(stopping->ToWinAnsi(BufferOf("a\xF0\x9F\x98\x80"), nullptr, out), 4);
    EXPECT_EQ(Str(out), "kept");
    EXPECT_EQ(stopping->ToASCII(BufferOf("\x80"), nullptr, out), 4);
    EXPECT_EQ(Str(out), "kept");
    stopping->Release();
}
