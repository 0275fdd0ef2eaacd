/*
 * Checks the text helpers built on GString: joining, splitting, trimming, escaping, comparing by
 * locale, and choosing an encoding for bytes or for text. Most cases are tables of input and
 * expected result, compared as Unicode units so that the encoding of a result can be checked
 * separately. Several calls pass one object as both input and output, which the helpers must
 * allow. Decoding and encoding try a list of encodings in order, so the expected encoding also
 * pins that order. The locale test changes the default locale of the process and restores it.
 */
#include "GStringUtilities.h"

#include <gtest/gtest.h>
#include <unicode/uloc.h>

#include <string>
#include <vector>

#include "GASCIIEncoding.h"
#include "GBufferUtilities.h"
#include "GMacRomanEncoding.h"
#include "GPlatformEncoding.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GWinAnsiEncoding.h"
#include "StringTestSupport.h"

namespace {

using strtest::Ascii;
using strtest::Buf;
using strtest::BytesOf;
using strtest::U16;
using strtest::UTF8;
using strtest::Unicode;
using strtest::WinAnsi;

// The string is taken by value, so the conversion works on a copy and the caller can still check
// the original's encoding afterwards.
std::u16string UnicodeUnitsOf(GString s) {
    s.ConvertToUnicode();
    std::u16string out;
    for (int32_t i = 0; i < s.UnitLength(); ++i) out.push_back(s.UnitAt(i));
    return out;
}

GTable<GString> TextTable(std::initializer_list<GString> items) {
    GTable<GString> table;
    for (const GString& item : items) table.Append(item);
    return table;
}

std::vector<std::u16string> Pieces(const GTable<GString>& table) {
    std::vector<std::u16string> out;
    for (int32_t i = 0; i < table.Count(); ++i) {
        // Has to look at the table's own item, because UnicodeUnitsOf() would convert another
        // encoding and hide it.
        EXPECT_EQ(table[i].Encoding(), Unicode());
        out.push_back(UnicodeUnitsOf(table[i]));
    }
    return out;
}

TEST(GStringUtilities, BlankBytes) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    // Backspace (8) counts as blank, form feed (12) does not.
    for (int b = 0; b < 256; ++b) {
        const bool blank = b == 8 || b == 9 || b == 10 || b == 11 || b == 13 || b == 32;
        EXPECT_EQ(IsBlankByte(static_cast<uint8_t>(b)), blank) << b;
    }
}

TEST(GStringUtilities, EqualsIgnoringCase) {
    EXPECT_TRUE(EqualsIgnoringCase(GString("Hello World"), U16(u"hELLO wORLD")));
    EXPECT_TRUE(EqualsIgnoringCase(GString("\xC9t\xE9", WinAnsi()), U16(u"\u00E9T\u00C9")));
    EXPECT_FALSE(EqualsIgnoringCase(GString("abc"), GString("abd")));
    // Unit by unit: no expansion of the sharp s.
    EXPECT_FALSE(EqualsIgnoringCase(U16(u"stra\u00DFe"), GString("STRASSE")));
    // A string without an encoding equals an empty Unicode one here too.
    EXPECT_TRUE(EqualsIgnoringCase(GString(), U16(u"")));
}

TEST(GStringUtilities, Join) {
    GString out("left over");
    // An empty table has to clear the output, or the old text would look like a result.
    Join(GTable<GString>(), GString(", "), out);
    EXPECT_TRUE(out.IsEmpty());

    Join(TextTable({GString("a"), GString("b"), GString("c")}), GString(", "), out);
    EXPECT_EQ(out, GString("a, b, c"));
    EXPECT_EQ(out.Encoding(), Ascii());

    Join(TextTable({GString("solo")}), GString("-"), out);
    EXPECT_EQ(out, GString("solo"));
    EXPECT_EQ(out.Encoding(), Ascii());

    // Encodings meet as GString appending has them meet.
    Join(TextTable({GString("caf"), GString("\xE9", WinAnsi())}), GString(""), out);
    EXPECT_EQ(out.Encoding(), Unicode());
    EXPECT_EQ(UnicodeUnitsOf(out), u"caf\u00E9");

    // The output may be one of the items.
    GTable<GString> items = TextTable({GString("x"), GString("y")});
    // The output is the second item, so the joined text must be complete before it is stored;
    // clearing the output first would lose the "y".
    Join(items, GString("/"), items[1]);
    EXPECT_EQ(items[1], GString("x/y"));
}

TEST(GStringUtilities, Split) {
    struct Case {
        std::u16string text;
        std::u16string separator;
        // Decides about empty pieces, including those before a leading and after a trailing
        // separator. Empty text therefore gives one empty piece when it is true and no pieces when
        // it is false.
        bool keepEmpty;
        std::vector<std::u16string> pieces;
    } cases[] = {
        {u"a,,b", u",", true, {u"a", u"", u"b"}},
        {u"a,,b", u",", false, {u"a", u"b"}},
        {u"", u",", false, {}},
        {u"", u",", true, {u""}},
        {u",a,", u",", true, {u"", u"a", u""}},
        {u",a,", u",", false, {u"a"}},
        {u"a--b--", u"--", true, {u"a", u"b", u""}},
        {u"a---b", u"--", true, {u"a", u"-b"}},
        {u"abc", u";", true, {u"abc"}},
        {u"\u00E9;\u00FC", u";", false, {u"\u00E9", u"\u00FC"}},
        // An empty separator does not split.
        {u"a,b", u"", true, {u"a,b"}},
        {u"", u"", false, {}},
    };
    for (const Case& c : cases) {
        // The stale item shows that Split replaces the table's contents and doesn't add to them.
        GTable<GString> out = TextTable({GString("stale")});
        Split(U16(c.text), U16(c.separator), out, c.keepEmpty);
        EXPECT_EQ(Pieces(out), c.pieces);
    }

    // Text of other encodings is split in Unicode.
    GTable<GString> out;
    Split(GString("\xE9;\xFC", WinAnsi()), GString(";"), out, false);
    EXPECT_EQ(Pieces(out), (std::vector<std::u16string>{u"\u00E9", u"\u00FC"}));

    // The text may be an item of the output table.
    out = TextTable({GString("p q r")});
    // The text lives in the table that receives the pieces, so it has to be held elsewhere before
    // the table is emptied.
    Split(out[0], GString(" "), out, false);
    EXPECT_EQ(Pieces(out), (std::vector<std::u16string>{u"p", u"q", u"r"}));
}

TEST(GStringUtilities, Trim) {
    struct Case {
        std::u16string text;
        std::u16string left;
        std::u16string right;
    } cases[] = {
        {u"\t \t ", u"", u""},
        {u" \b\t\n\v\r x \r\n", u"x \r\n", u" \b\t\n\v\r x"},
        {u"\fabc\f", u"\fabc\f", u"\fabc\f"},
        {u"abc", u"abc", u"abc"},
        {u"", u"", u""},
        {u"\u00A0a\u00A0", u"\u00A0a\u00A0", u"\u00A0a\u00A0"},
    };
    // The rows fix what counts as blank: backspace and vertical tab are trimmed, form feed and the
    // no-break space U+00A0 are not. Either call leaves the blanks at the other end alone.
    for (const Case& c : cases) {
        GString left = U16(c.text), right = U16(c.text);
        TrimLeft(left);
        TrimRight(right);
        EXPECT_EQ(UnicodeUnitsOf(left), c.left);
        EXPECT_EQ(UnicodeUnitsOf(right), c.right);
        EXPECT_EQ(left.Encoding(), Unicode());
        EXPECT_EQ(right.Encoding(), Unicode());
    }
    // Trimming leaves the string in Unicode, even when it came in as ASCII.
    GString ascii("  x  ");
    TrimRight(ascii);
    EXPECT_EQ(ascii.Encoding(), Unicode());
    EXPECT_EQ(UnicodeUnitsOf(ascii), u"  x");
}

TEST(GStringUtilities, ToBuffer) {
    EXPECT_EQ(BytesOf(ToBuffer(U16(u"caf\u00E9"), WinAnsi())), (std::vector<uint8_t>{'c', 'a', 'f', 0xE9}));
    // The size follows the target encoding: the same é is one byte in WinAnsi and two in UTF-8.
    EXPECT_EQ(BytesOf(ToBuffer(U16(u"\u00E9"), UTF8())), (std::vector<uint8_t>{0xC3, 0xA9}));
    EXPECT_TRUE(ToBuffer(GString(), Ascii()).IsEmpty());
}

TEST(GStringUtilities, EscapeAndQuote) {
    struct Case {
        std::u16string text;
        std::u16string escaped;
    } cases[] = {
        {u"a\tb", u"a\\tb"},
        {u"l1\nl2", u"l1\\nl2"},
        {u"l1\rl2", u"l1\\nl2"},
        {u"\r\n", u"\\n"},
        {u"\n\r", u"\\n"},
        {u"\n\n", u"\\n\\n"},
        {u"\r\r\n", u"\\n\\n"},
        {u"\n\r\n\r", u"\\n\\n"},
        {u"say \"hi\"", u"say \\\"hi\\\""},
        {u"C:\\x", u"C:\\\\x"},
        {u"", u""},
        {u"plain \u00E9", u"plain \u00E9"},
    };
    // A CR and LF next to each other, in either order, make one line end, paired from the left.
    // "\r\r\n" is a lone CR and then a pair, so two; "\n\r\n\r" is two pairs.
    for (const Case& c : cases) {
        GString s = U16(c.text);
        EscapeText(s);
        EXPECT_EQ(UnicodeUnitsOf(s), c.escaped);
        EXPECT_EQ(s.Encoding(), Unicode());
        GString q = U16(c.text);
        QuoteText(q);
        // The text is escaped first and then put in quotes; the other way round, the outer quotes
        // would be escaped as well.
        EXPECT_EQ(UnicodeUnitsOf(q), u"\"" + c.escaped + u"\"");
    }
    GString ascii("tab\there");
    QuoteText(ascii);
    EXPECT_EQ(ascii.Encoding(), Unicode());
    EXPECT_EQ(UnicodeUnitsOf(ascii), u"\"tab\\there\"");
}

TEST(GStringUtilities, CompareLocale) {
    struct Case {
        GString a;
        GString b;
        int32_t caseSensitive;
        int32_t caseBlind;
    } cases[] = {
        {GString("a"), GString("b"), -1, -1},
        {GString("b"), GString("a"), 1, 1},
        {GString("abc"), U16(u"abc"), 0, 0},
        // Letter order, not code-unit order.
        {GString("a"), GString("B"), -1, -1},
        {GString("Zebra"), GString("apple"), 1, 1},
        // Case only matters when asked.
        {GString("abc"), GString("ABC"), -1, 0},
        // Accents tell texts apart either way.
        {GString("e"), U16(u"\u00E9"), -1, -1},
        {U16(u"\u00C9"), U16(u"\u00E9"), 1, 0},
        {U16(u"\u00E9"), GString("f"), -1, -1},
        {GString(""), GString("a"), -1, -1},
        {GString(), U16(u""), 0, 0},
        {GString("item 10"), GString("item 9"), -1, -1},
    };
    // Digits are compared as characters, so "item 10" comes before "item 9" because 1 sorts before
    // 9. Lower case comes first when case counts, which makes É against é 1 with case and 0
    // without.
    for (const Case& c : cases) {
        EXPECT_EQ(CompareLocale(c.a, c.b, true), c.caseSensitive);
        EXPECT_EQ(CompareLocale(c.a, c.b, false), c.caseBlind);
    }
}

TEST(GStringUtilities, DecodeTextWithByteOrderMarks) {
    GString out;
    // FE FF marks big-endian units, so 00 41 is A and the bytes have to be swapped. FF FE marks
    // little-endian ones. The mark itself is not part of the text.
    EXPECT_TRUE(DecodeText(Buf({0xFE, 0xFF, 0x00, 0x41}), out));
    EXPECT_EQ(out.Encoding(), Unicode());
    EXPECT_EQ(UnicodeUnitsOf(out), u"A");

    EXPECT_TRUE(DecodeText(Buf({0xFF, 0xFE, 0x41, 0x00, 0xE9, 0x00}), out));
    EXPECT_EQ(UnicodeUnitsOf(out), u"A\u00E9");

    // A language escape and trailing zero units go.
    EXPECT_TRUE(DecodeText(
        Buf({0xFE, 0xFF, 0x00, 0x1B, 0x00, 'e', 0x00, 'n', 0x00, 0x1B, 0x00, 'H', 0x00, 'i', 0x00, 0x00}), out));
    EXPECT_EQ(UnicodeUnitsOf(out), u"Hi");

    // The mark wins over any candidates.
    GTable<GEncoding*> ascii;
    ascii.Append(Ascii());
    // ASCII is the sole candidate and could not hold these bytes, yet the call succeeds: the mark
    // is looked at before the list.
    EXPECT_TRUE(DecodeText(Buf({0xFE, 0xFF}), out, ascii));
    EXPECT_EQ(out.Encoding(), Unicode());
    EXPECT_TRUE(out.IsEmpty());
}

TEST(GStringUtilities, DecodeTextGuessesTheEncoding) {
    GString out;
    EXPECT_TRUE(DecodeText(Buf({0x41, 0x42}), out));
    EXPECT_EQ(out.Encoding(), Ascii());
    EXPECT_EQ(UnicodeUnitsOf(out), u"AB");

    // Not ASCII, but exact in WinAnsi, which comes next.
    EXPECT_TRUE(DecodeText(Buf({'c', 'a', 'f', 0xE9}), out));
    EXPECT_EQ(out.Encoding(), WinAnsi());
    EXPECT_EQ(UnicodeUnitsOf(out), u"caf\u00E9");

    // A zero byte leaves only Unicode; trailing zero units are dropped.
    EXPECT_TRUE(DecodeText(Buf({0x41, 0x00, 0x42, 0x00, 0x00, 0x00}), out));
    EXPECT_EQ(out.Encoding(), Unicode());
    EXPECT_EQ(UnicodeUnitsOf(out), u"AB");

    // Empty data suits the first encoding tried, so the result is an empty ASCII string and not
    // one without an encoding.
    EXPECT_TRUE(DecodeText(GBuffer(), out));
    EXPECT_EQ(out.Encoding(), Ascii());
    EXPECT_TRUE(out.IsEmpty());

    // Candidates replace the default list, Unicode included; trailing zero
    // bytes are dropped for 8-bit encodings.
    GTable<GEncoding*> candidates;
    // The order counts: ASCII is tried first and refuses C3, then UTF-8 accepts C3 A9. Dropping
    // the zero byte leaves the 2 bytes checked below.
    candidates.Append(Ascii());
    candidates.Append(UTF8());
    EXPECT_TRUE(DecodeText(Buf({0xC3, 0xA9, 0x00}), out, candidates));
    EXPECT_EQ(out.Encoding(), UTF8());
    EXPECT_EQ(out.ByteLength(), 2);
    EXPECT_EQ(UnicodeUnitsOf(out), u"\u00E9");

    GTable<GEncoding*> asciiOnly;
    asciiOnly.Append(Ascii());
    out = GString("left over");
    // FF is not ASCII, and a given list brings no fallback, so decoding fails and the output is
    // cleared.
    EXPECT_FALSE(DecodeText(Buf({0x41, 0xFF}), out, asciiOnly));
    EXPECT_TRUE(out.IsEmpty());
}

TEST(GStringUtilities, EncodeText) {
    GBuffer out;
    EXPECT_TRUE(EncodeText(U16(u"abc"), out));
    EXPECT_EQ(BytesOf(out), (std::vector<uint8_t>{'a', 'b', 'c'}));

    EXPECT_TRUE(EncodeText(U16(u"caf\u00E9"), out));
    EXPECT_EQ(BytesOf(out), (std::vector<uint8_t>{'c', 'a', 'f', 0xE9}));

    // Only code page 932 holds Japanese text among the 8-bit encodings
    // (Shift_JIS of U+65E5 U+672C is 93 FA 96 7B).
    EXPECT_TRUE(EncodeText(U16(u"\u65E5\u672C"), out));
    EXPECT_EQ(BytesOf(out), (std::vector<uint8_t>{0x93, 0xFA, 0x96, 0x7B}));

    // Nothing but Unicode holds a character outside every code page.
    EXPECT_TRUE(EncodeText(U16(u"\u2603\u65E5"), out));
    // The Unicode result is plain little-endian units without a byte order mark: U+2603 becomes 03
    // 26.
    EXPECT_EQ(BytesOf(out), (std::vector<uint8_t>{0x03, 0x26, 0xE5, 0x65}));

    GTable<GEncoding*> candidates;
    candidates.Append(Ascii());
    candidates.Append(GMacRomanEncoding::Instance());
    // ASCII can't hold é, so the second candidate is used, and in Mac Roman é is 8E, not the E9 of
    // WinAnsi.
    EXPECT_TRUE(EncodeText(U16(u"\u00E9"), out, candidates));
    EXPECT_EQ(BytesOf(out), (std::vector<uint8_t>{0x8E}));

    GTable<GEncoding*> asciiOnly;
    asciiOnly.Append(Ascii());
    out = GBuffer("left over");
    EXPECT_FALSE(EncodeText(U16(u"\u00E9"), out, asciiOnly));
    EXPECT_TRUE(out.IsEmpty());
}

}  // namespace

// The user's locale orders texts; the tests pin it.
TEST(GStringUtilities, LocaleCompareFollowsTheDefaultLocale) {
    UErrorCode error = U_ZERO_ERROR;
    // The default locale belongs to the whole process, so its name is kept for the last call,
    // which restores it.
    const std::string before = uloc_getDefault();
    uloc_setDefault("en_US", &error);
    ASSERT_TRUE(U_SUCCESS(error));
    // By code value B (0x42) would come before a (0x61). The locale compares letters first, which
    // puts apple ahead of Banana.
    EXPECT_EQ(GString::LocaleCompare(GString("apple"), GString("Banana"), true), -1);
    EXPECT_EQ(GString::LocaleCompare(GString("Banana"), GString("cherry"), true), -1);
    EXPECT_EQ(GString::LocaleCompare(GString("cherry"), GString("apple"), true), 1);
    EXPECT_EQ(GString::LocaleCompare(GString("apple"), GString("Apple"), false), 0);
    EXPECT_NE(GString::LocaleCompare(GString("apple"), GString("Apple"), true), 0);
    EXPECT_EQ(GString::LocaleCompare(GString("same"), GString("same"), true), 0);
    // Swedish sorts "ö" after "z", English beside "o".
    const GString oUmlaut(u8"\u00f6", GUTF8Encoding::Instance());
    EXPECT_EQ(GString::LocaleCompare(oUmlaut, GString("z"), true), -1);
    // ICU functions return without doing anything when the code passed in already holds a failure,
    // so it is reset before each further call.
    error = U_ZERO_ERROR;
    uloc_setDefault("sv_SE", &error);
    // The same two strings now compare the other way, so a comparison must follow the current
    // default locale and not keep rules set up for the earlier one.
    EXPECT_EQ(GString::LocaleCompare(oUmlaut, GString("z"), true), 1);
    error = U_ZERO_ERROR;
    uloc_setDefault(before.c_str(), &error);
}

TEST(GStringUtilities, EscapeAndLineEnds) {
    GString text("a\tb\"c\\d\r\ne\rf\n\rg\nh", GUTF8Encoding::Instance());
    text.Escape();
    // The input has four line ends, written CR LF, CR, LF CR and LF. Each comes out as one
    // backslash and n.
    EXPECT_EQ(text.ToStdString(GUTF8Encoding::Instance()), "a\\tb\\\"c\\\\d\\ne\\nf\\ng\\nh");
    GString lines("a\rb\nc\r\nd", GUTF8Encoding::Instance());
    lines.NormaliseLineEnds();
    // The expected text is built from the line end in force, since the process-wide flags decide
    // whether that is CR, LF or both.
    GString end;
    GLineEndString(end);
    const std::string e = end.ToStdString(GUTF8Encoding::Instance());
    EXPECT_EQ(lines.ToStdString(GUTF8Encoding::Instance()), "a" + e + "b" + e + "c" + e + "d");
}
