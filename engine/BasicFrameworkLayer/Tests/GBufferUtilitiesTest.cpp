/*
 * Tests the free functions that edit a GBuffer in place or build one from others: trimming,
 * joining and splitting, byte swapping, line-end conversion, escaping and hex decoding. Many come
 * in a byte and a 16-bit form, and the wide cases use units whose halves look like the byte being
 * searched for. Line-end conversion and hex decoding also depend on two process-wide flags, so
 * tests that change them use the fixture, which puts the old values back. Several cases pass the
 * same object as input and output or start from a referencing buffer, where the owner's bytes must
 * stay as they are.
 */
#include "GBufferUtilities.h"
#include "StringTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using strtest::BufferOf;
using strtest::Str;
using strtest::Units;

// Copies the bytes into 16-bit units without assuming that the data is aligned for them. An odd
// last byte is dropped, and an empty buffer is skipped because its data pointer may be null.
std::u16string UnitStr(const GBuffer& b) {
    std::u16string s(static_cast<size_t>(b.Length() / 2), u'\0');
    if (!s.empty()) std::memcpy(&s[0], b.Data(), s.size() * 2);
    return s;
}

// Restores the process-wide line-end convention after each test.
class GBufferLineEnds : public testing::Test {
protected:
    // The values are read before the test body changes them, and TearDown also runs after a failed
    // assertion, so one test cannot pass its convention on to the next.
    void SetUp() override {
        fCR = GBufferWritesCR();
        fLF = GBufferWritesLF();
    }
    void TearDown() override { GBufferSetLineEnds(fCR, fLF); }

private:
    bool fCR = true, fLF = true;
};

TEST(GBufferUtilities, Trim) {
    struct Case {
        const char* text;
        const char* left;
        const char* right;
    } cases[] = {
        {"  \t abc \r\n", "abc \r\n", "  \t abc"},
        {"\b\v x", "x", "\b\v x"},
        {"x\b\v", "x\b\v", "x"},
        {" \t\r\n ", "", ""},
        {"", "", ""},
        {"\fa\f", "\fa\f", "\fa\f"},  // form feed is not white space
        {"a b", "a b", "a b"},
    };
    for (const Case& c : cases) {
        // Each function gets its own copy, so a case shows that trimming one side leaves the other
        // alone. Backspace and vertical tab count as white space.
        GBuffer left(c.text), right(c.text);
        GBufferTrimLeft(left);
        GBufferTrimRight(right);
        EXPECT_EQ(Str(left), c.left) << c.text;
        EXPECT_EQ(Str(right), c.right) << c.text;
    }
    // A referencing buffer leaves the owner's bytes alone.
    static const char text[] = "  ref  ";
    GBuffer ref;
    ref.AttachCString(text);
    GBufferTrimLeft(ref);
    GBufferTrimRight(ref);
    EXPECT_STREQ(ref.CString(), "ref");
    EXPECT_STREQ(text, "  ref  ");
}

TEST(GBufferUtilities, StripTrailingZeros) {
    // The explicit length keeps the zeros, which would otherwise end the literal after "ab".
    GBuffer bytes = BufferOf(std::string("ab\0\0\0", 5));
    GBufferStripTrailingZeros(bytes, false);
    EXPECT_EQ(Str(bytes), "ab");

    // Only whole zero units may go. Working byte by byte would also take the zero upper half of
    // the x and leave an odd length.
    GBuffer units = Units(std::u16string(u"\u0100x\0\0", 4));
    GBufferStripTrailingZeros(units, true);
    EXPECT_EQ(UnitStr(units), u"\u0100x");
    GBuffer keepsLowZero = Units(std::u16string(u"\u0100", 1));  // bytes 00 01
    GBufferStripTrailingZeros(keepsLowZero, true);
    EXPECT_EQ(keepsLowZero.Length(), 2);

    GBuffer allZero = BufferOf(std::string(3, '\0'));
    GBufferStripTrailingZeros(allZero, false);
    EXPECT_EQ(allZero.Length(), 0);
}

TEST(GBufferUtilities, Join) {
    GTable<GBuffer> items;
    GBuffer out("stale");
    GBufferJoin(items, GBuffer(", "), out);
    EXPECT_EQ(out.Length(), 0);

    items.Append(GBuffer("a"));
    GBufferJoin(items, GBuffer(", "), out);
    EXPECT_EQ(Str(out), "a");
    // An empty item still takes its place between separators, so the result shows two in a row
    // with nothing but the item's gap between them.
    items.Append(GBuffer());
    items.Append(GBuffer("c"));
    GBufferJoin(items, GBuffer(", "), out);
    EXPECT_EQ(Str(out), "a, , c");
    GBufferJoin(items, GBuffer(), out);
    EXPECT_EQ(Str(out), "ac");

    // The output may be one of the items.
    GBufferJoin(items, GBuffer("-"), items[0]);
    EXPECT_EQ(Str(items[0]), "a--c");
}

TEST(GBufferUtilities, Split) {
    // The separators are a set of single bytes, not one string: "a; b" split by "; " has an empty
    // token between the semicolon and the blank. An empty source gives one empty token when
    // empties are kept and none otherwise, and without separators the whole text is one token.
    struct Case {
        const char* source;
        const char* separators;
        bool keepEmpty;
        std::vector<std::string> expected;
    } cases[] = {
        {"a,,b", ",", true, {"a", "", "b"}},
        {"a,,b", ",", false, {"a", "b"}},
        {"a,", ",", true, {"a", ""}},
        {",a", ",", true, {"", "a"}},
        {"", ",", true, {""}},
        {"", ",", false, {}},
        {",,", ",", false, {}},
        {"a b;c", " ;", false, {"a", "b", "c"}},
        {"a; b", "; ", true, {"a", "", "b"}},
        {"abc", "", false, {"abc"}},
        {"one", ",", false, {"one"}},
    };
    for (const Case& c : cases) {
        GTable<GBuffer> out;
        out.Append(GBuffer("left over"));
        GBufferSplit(GBuffer(c.source), GBuffer(c.separators), out, c.keepEmpty);
        std::vector<std::string> got;
        for (int32_t i = 0; i < out.Count(); ++i) got.push_back(Str(out[i]));
        EXPECT_EQ(got, c.expected) << '"' << c.source << "\" by \"" << c.separators << '"';
    }

    // Splitting an item of the table that receives the tokens.
    GTable<GBuffer> table;
    table.Append(GBuffer("x/y/z"));
    table.Append(GBuffer("/"));
    // Source and separators are both elements of the table that gets refilled. They must be saved
    // before the table is cleared, or the split would read destroyed buffers.
    GBufferSplit(table[0], table[1], table, false);
    ASSERT_EQ(table.Count(), 3);
    EXPECT_EQ(Str(table[2]), "z");
}

TEST(GBufferUtilities, SwapUnitsAndBytePairs) {
    // Swaps neighbouring bytes within the length only, so the unpaired e stays where it is.
    GBuffer units = BufferOf("abcde");
    GBufferSwapUnits(units);
    EXPECT_EQ(Str(units), "badce");

    GBuffer pairs = BufferOf("abc");
    // Here an odd last byte is paired with the terminator byte after it: "abc" becomes b, a, 0, c
    // while the length stays 3. The data must therefore be terminated before the swap.
    GBufferSwapBytePairs(pairs);
    EXPECT_EQ(pairs.Length(), 3);
    EXPECT_EQ(Str(pairs), std::string("ba\0", 3));
    EXPECT_EQ(pairs.Data()[3], 'c');  // the odd byte moved onto the first terminator byte

    GBuffer even = Units(u"\u0102\u0304");
    GBufferSwapBytePairs(even);
    EXPECT_EQ(UnitStr(even), u"\u0201\u0403");

    static const char literal[] = "wxyz";
    GBuffer ref;
    ref.AttachCString(literal);
    GBufferSwapBytePairs(ref);  // terminating makes an owned copy first
    EXPECT_EQ(Str(ref), "xwzy");
    EXPECT_STREQ(literal, "wxyz");

    GBuffer empty;
    GBufferSwapBytePairs(empty);
    GBufferSwapUnits(empty);
    EXPECT_EQ(empty.Length(), 0);
}

TEST_F(GBufferLineEnds, NormalizeLineEnds) {
    // Holds seven line ends: CR, LF, CR LF, LF, CR, CR and CR LF. Only CR followed by LF counts as
    // one; LF followed by CR counts as two, which is why d and e end up two line ends apart.
    const std::string input = "a\rb\nc\r\nd\n\re\r\r\n";
    struct Case {
        bool cr, lf;
        const char* expected;
    } cases[] = {
        {true, true, "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n\r\n"},
        {false, true, "a\nb\nc\nd\n\ne\n\n"},
        {true, false, "a\rb\rc\rd\r\re\r\r"},
        {false, false, "abcde"},
    };
    for (const Case& c : cases) {
        GBufferSetLineEnds(c.cr, c.lf);
        GBuffer bytes = BufferOf(input);
        GBufferNormalizeLineEnds(bytes);
        EXPECT_EQ(Str(bytes), c.expected) << c.cr << c.lf;

        std::u16string wideInput(input.begin(), input.end());
        GBuffer units = Units(wideInput);
        GBufferNormalizeLineEnds(units, true);
        const std::string expected = c.expected;
        EXPECT_EQ(UnitStr(units), std::u16string(expected.begin(), expected.end())) << c.cr << c.lf;
    }

    // The loop leaves both flags off, and with them off line ends would be removed instead of
    // rewritten.
    GBufferSetLineEnds(true, true);
    GBuffer b = BufferOf("x\ny");
    GBufferNormalizeLineEnds(b);
    // Each byte could be a line end that becomes two, so twice the length is the worst case: 3
    // bytes reserve 6, although the result "x\r\ny" uses only 4.
    EXPECT_EQ(b.Capacity(), 6);  // reserved at twice the length
    GBuffer noLineEnds = BufferOf("plain");
    GBufferNormalizeLineEnds(noLineEnds);
    EXPECT_EQ(Str(noLineEnds), "plain");
    GBuffer empty;
    GBufferNormalizeLineEnds(empty);
    EXPECT_EQ(empty.Data(), nullptr);
    // A unit that only has a line-end byte in one half is not a line end.
    GBuffer wide = Units(u"\u0a0d\u0d00");
    GBufferNormalizeLineEnds(wide, true);
    EXPECT_EQ(UnitStr(wide), u"\u0a0d\u0d00");
}

TEST(GBufferUtilities, EscapeUnits) {
    // LF followed by CR counts as a single line end here, unlike in the normalizing function,
    // while two CRs still give two. Quotes and backslashes get a backslash in front, and the euro
    // sign passes through unchanged.
    GBuffer text = Units(u"a\tb\nc\r\nd\n\re\r\rf\"g\\h\u20ac");
    GBufferEscapeUnits(text);
    EXPECT_EQ(UnitStr(text), u"a\\tb\\nc\\nd\\ne\\n\\nf\\\"g\\\\h\u20ac");

    GBuffer plain = Units(u"plain");
    GBufferEscapeUnits(plain);
    EXPECT_EQ(UnitStr(plain), u"plain");
    GBuffer empty;
    GBufferEscapeUnits(empty);
    EXPECT_EQ(empty.Length(), 0);
}

TEST_F(GBufferLineEnds, DecodeHex) {
    // The table expects CR LF for an escaped n, so both flags must be on whatever was set before.
    GBufferSetLineEnds(true, true);
    struct Case {
        const char* hex;
        std::string expected;
    } cases[] = {
        {"48656c6C6F", "Hello"},
        {"5c6e", "\r\n"},                  // backslash n
        {"806e", "\r\n"},                  // 128 n
        {"a574", "\t"},                    // 165 t
        {"415c74425c", "A\tB\\"},          // a trailing escape byte stays
        {"5c5c6e", "\\\r\n"},              // the second backslash escapes
        {"5c41", "\\A"},                   // any other byte is copied
        {"6e5c", "n\\"},                   // 'n' without an escape before it
        {"5c6e6e", "\r\nn"},               // the consumed 'n' escapes nothing
        {"414", "A"},                      // a lone last digit is ignored
        {"", ""},
    };
    for (const Case& c : cases) {
        GBuffer out("stale");
        GBufferDecodeHex(c.hex, static_cast<int32_t>(std::strlen(c.hex)), out);
        EXPECT_EQ(Str(out), c.expected) << c.hex;
    }
    // An escaped line end follows the current flags. The input decodes to A, backslash, n, B, and
    // with both flags off the escape leaves nothing behind, which gives "AB".
    GBufferSetLineEnds(false, true);
    GBuffer out;
    GBufferDecodeHex("415c6e42", 8, out);
    EXPECT_EQ(Str(out), "A\nB");
    GBufferSetLineEnds(true, false);
    GBufferDecodeHex("415c6e42", 8, out);
    EXPECT_EQ(Str(out), "A\rB");
    GBufferSetLineEnds(false, false);
    GBufferDecodeHex("415c6e42", 8, out);
    EXPECT_EQ(Str(out), "AB");
    // A null source empties the output and ignores the count.
    GBufferDecodeHex(nullptr, 4, out);
    EXPECT_EQ(out.Length(), 0);
}

TEST(GBufferUtilities, StripLanguageEscape) {
    // Removes the first pair of 0x1B units together with the text between them; a later pair
    // stays, and so does a single unit without a partner. The literals are split after some
    // escapes because a hex escape would take a following letter such as e or c as another digit.
    struct Case {
        std::u16string text, expected;
    } cases[] = {
        {u"\x1b" u"en\x1bHello", u"Hello"},
        {u"ab\x1bxx\x1b" u"cd\x1bq\x1b", u"abcd\x1bq\x1b"},
        {u"no escape", u"no escape"},
        {u"one\x1b only", u"one\x1b only"},
        {u"\x1b\x1b", u""},
    };
    for (const Case& c : cases) {
        GBuffer b = Units(c.text);
        GBufferStripLanguageEscape(b);
        EXPECT_EQ(UnitStr(b), c.expected);
    }
}

}  // namespace
