/*
 * Checks GString, a text value made of bytes plus a counted encoding, through construction,
 * conversion, comparison, editing and placeholder substitution. The cases build strings in ASCII,
 * WinAnsi, UTF-8 or Unicode, run one operation and then look at both the resulting text and the
 * encoding left behind. That second check matters because operations that count in units turn
 * their string into Unicode, while comparing, or appending within one encoding, leaves it as it
 * was. Output objects often start with leftover text, so that a result which is appended or not
 * written shows up. A few cases change settings shared by the process and put them back at the
 * end.
 */
#include "GString.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "GASCIIEncoding.h"
#include "GBufferUtilities.h"
#include "GDict.h"
#include "GSimpleEncoding.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GWinAnsiEncoding.h"
#include "StringTestSupport.h"

namespace {

using strtest::Ascii;
using strtest::BytesOf;
using strtest::U16;
using strtest::UTF8;
using strtest::Unicode;
using strtest::WinAnsi;

// The literal holds WinAnsi code bytes, not source text: "\xE9" is é and "\x80" is the euro sign.
GString Win(const char* text) { return GString(text, WinAnsi()); }

// The 16-bit units of a Unicode string.
std::u16string StoredUnitsOf(const GString& s) {
    // Converts nothing, so the string must already be in Unicode when it gets here. Tests on other
    // encodings therefore use it after an operation that ends in Unicode, or read the bytes
    // instead.
    std::u16string out;
    for (int32_t i = 0; i < s.UnitLength(); ++i) out.push_back(s.UnitAt(i));
    return out;
}

// ---------------------------------------------------------------------------
// Construction and encodings

TEST(GString, DefaultAndClearedStringsHaveNoEncoding) {
    // No encoding is a state of its own, unlike GString(""), which is empty but ASCII. Clear()
    // goes back to it, and such a string still equals an empty Unicode one.
    GString none;
    EXPECT_EQ(none.Encoding(), nullptr);
    EXPECT_TRUE(none.IsEmpty());

    GString s("abc");
    EXPECT_EQ(s.Encoding(), Ascii());
    s.Clear();
    EXPECT_EQ(s.Encoding(), nullptr);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_TRUE(s == U16(u""));
    EXPECT_TRUE(U16(u"") == s);
    EXPECT_TRUE(s == none);
    EXPECT_FALSE(s == U16(u"a"));

    // Converting a string without an encoding counts as exact and has to empty the buffer, not
    // leave the old text in it.
    GBuffer out("left over");
    EXPECT_EQ(s.ConvertTo(out, WinAnsi()), kEncodingExact);
    EXPECT_EQ(out.Length(), 0);
}

TEST(GString, ConstructorsMeasureTextByTheEncoding) {
    // In little-endian memory the text starts 61 00 62 00 00 00. Measuring stops at the zero unit
    // and not at the first zero byte, so the length is 4 bytes and not 1.
    const char16_t text[] = u"ab\0cd";
    GString unicode(reinterpret_cast<const char*>(text), Unicode());
    EXPECT_EQ(unicode.ByteLength(), 4);
    EXPECT_EQ(StoredUnitsOf(unicode), u"ab");

    GString nullText(static_cast<const char*>(nullptr), WinAnsi());
    EXPECT_TRUE(nullText.IsEmpty());
    EXPECT_EQ(nullText.Encoding(), WinAnsi());

    // A std::string brings its own length, so the zero byte inside it is kept: 3 bytes, where a
    // plain char pointer would give 1.
    const std::string withNul("a\0b", 3);
    GString fromStd(withNul, Ascii());
    EXPECT_EQ(fromStd.ByteLength(), 3);
    EXPECT_EQ(fromStd.ToStdString(Ascii()), withNul);

    GString fromBytes("xyz", 2, WinAnsi());
    EXPECT_EQ(BytesOf(fromBytes.Bytes()), (std::vector<uint8_t>{'x', 'y'}));

    // Assign replaces the encoding together with the text: the same object goes from no encoding
    // to Unicode and then to ASCII.
    GString assigned;
    assigned.Assign(reinterpret_cast<const char*>(u"q"), Unicode());
    EXPECT_EQ(StoredUnitsOf(assigned), u"q");
    assigned.Assign(GBuffer("12"), Ascii());
    EXPECT_EQ(assigned.Encoding(), Ascii());
    EXPECT_EQ(assigned.ToInt(), 12);
}

TEST(GString, UnicodeTextIsPrecomposedWithoutTouchingTheSource) {
    // e + COMBINING ACUTE ACCENT, referenced rather than copied.
    char16_t decomposed[] = {u'e', u'\x0301', 0};
    // The two units of text take 4 bytes, and the array with its closing zero unit takes 6. As the
    // buffer refers to the array, composing e and U+0301 into the single unit U+00E9 must happen
    // in memory of the string's own.
    GBuffer referenced;
    referenced.Attach(decomposed, 4, 6);
    GString s(referenced, Unicode());
    EXPECT_EQ(StoredUnitsOf(s), u"\u00E9");
    EXPECT_EQ(decomposed[0], u'e');
    EXPECT_EQ(decomposed[1], u'\x0301');
}

TEST(GString, NumbersAreASCIIText) {
    struct Case {
        GString value;
        const char* text;
    };
    GString padded;
    // The width counts digits and leaves out the sign: 7 becomes "007" and -7 becomes "-007", four
    // characters.
    padded.SetInt(7, 3);
    GString negPadded;
    negPadded.SetInt(-7, 3);
    GString unsignedSet;
    unsignedSet.SetUnsigned(4000000000u);
    GString precise;
    // The precision is an upper limit, since trailing zeros go: 2.50 gives "2.5", and 3.0 loses
    // its decimal point too and gives "3".
    precise.SetDouble(2.50, 2);
    GString whole;
    whole.SetDouble(3.0, 2);
    GString formatted;
    // 0.125 is exact in binary and lies halfway between 0.12 and 0.13. The expected "0.12" is the
    // tie rounded to the even digit.
    formatted.SetDouble(0.125, GBuffer("%.2f"));
    // Two rows are limits. INT64_MIN has no positive counterpart in 64 bits, so its digits can't
    // come from plainly negating it. Infinity is written as the largest finite double, with its
    // 309 digits in full.
    const Case cases[] = {
        {GString(int32_t{-5}), "-5"},
        {GString(uint32_t{4000000000u}), "4000000000"},
        {GString(int64_t{1} << 40), "1099511627776"},
        {GString(INT64_MIN), "-9223372036854775808"},
        {GString(2.5, GBuffer("%f")), "2.5"},
        {GString(1.0, 0), "1"},
        {GString(HUGE_VAL, 1), "179769313486231570814527423731704356798070567525844996598917476803157260780028538760"
                            "589558632766878171540458953514382464234321326889464182768467546703537516986049910576"
                            "551282076245490090389328944075868508455133942304583236903222948165808559332123348274"
                            "797826204144723168738177180919299881250404026184124858368"},
        {padded, "007"},
        {negPadded, "-007"},
        {unsignedSet, "4000000000"},
        {precise, "2.5"},
        {whole, "3"},
        {formatted, "0.12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.Encoding(), Ascii()) << c.text;
        EXPECT_EQ(c.value.ToStdString(Ascii()), c.text);
    }
}

TEST(GString, EncodingReferencesAreCounted) {
    GSimpleEncoding* custom = new GSimpleEncoding(GBuffer("SimpleEncoding"));
    // The mapping for 'a' is needed further down, where ConvertToUnicode() has to turn the byte
    // into a unit.
    custom->SetEntry('a', u'a');
    custom->AddRef();  // the test's own reference
    {
        // A new encoding object starts at a count of zero: the test's AddRef and this string make
        // 2. The copies b and c make 4, and the move keeps 4 because it hands over b's reference
        // instead of adding one.
        GString a("a", custom);
        EXPECT_EQ(custom->GetRefCount(), 2);
        GString b(a);
        GString c;
        c = a;
        EXPECT_EQ(custom->GetRefCount(), 4);
        GString moved(std::move(b));
        EXPECT_EQ(custom->GetRefCount(), 4);
        c.Clear();
        EXPECT_EQ(custom->GetRefCount(), 3);
        a.ConvertToUnicode();  // drops the custom encoding
        EXPECT_EQ(custom->GetRefCount(), 2);
        EXPECT_EQ(StoredUnitsOf(a), u"a");
    }
    // The block has ended and its strings have given back their references, so the test's own is
    // the last one. Reading the count is possible only because that reference kept the object
    // alive.
    EXPECT_EQ(custom->GetRefCount(), 1);
    custom->Release();
}

TEST(GString, StdStringAndBufferCopies) {
    // The explicit length 4 is needed: built from the bare literal, the std::string would end at
    // the zero byte after x.
    const std::string text("x\0y\xff", 4);
    const GBuffer b = GBufferFromStdString(text);
    EXPECT_EQ(b.Length(), 4);
    EXPECT_EQ(GBufferToStdString(b), text);
    EXPECT_EQ(GBufferToStdString(GBuffer()), std::string());
    EXPECT_EQ(GBufferFromStdString(std::string()).Length(), 0);
}

// ---------------------------------------------------------------------------
// Conversion

TEST(GString, ConvertToReportsTheStatus) {
    struct Case {
        GString source;
        GEncoding* target;
        std::vector<uint8_t> bytes;
        int32_t status;
    };
    // A character the target can't hold becomes 0x40: U+0100 in WinAnsi, and likewise byte 0x80
    // read as ASCII, which gives the unit 40 00. The cut-off UTF-8 sequence E2 82 gives one
    // U+FFFD, not one for each byte. These cases report a substitution.
    const Case cases[] = {
        {U16(u"\u20AC\u0100"), WinAnsi(), {0x80, 0x40}, kEncodingSubstituted},
        {U16(u"\u00E9"), WinAnsi(), {0xE9}, kEncodingExact},
        {GString("A\x80", Ascii()), Unicode(), {0x41, 0x00, 0x40, 0x00}, kEncodingSubstituted},
        {GString("\xE2\x82\xAC", UTF8()), Unicode(), {0xAC, 0x20}, kEncodingExact},
        {GString("a\xE2\x82", UTF8()), Unicode(), {0x61, 0x00, 0xFD, 0xFF}, kEncodingSubstituted},
        {Win("\xE9"), UTF8(), {0xC3, 0xA9}, kEncodingExact},
        // The own encoding object copies the bytes, whatever they hold.
        {GString("\x80\x05", Ascii()), Ascii(), {0x80, 0x05}, kEncodingExact},
    };
    for (const Case& c : cases) {
        GBuffer out("stale");
        EXPECT_EQ(c.source.ConvertTo(out, c.target), c.status);
        EXPECT_EQ(BytesOf(out), c.bytes);
        // Converted() gives the same bytes as a new buffer but no status, so a caller who must
        // know about substitutions needs ConvertTo().
        EXPECT_EQ(BytesOf(c.source.Converted(c.target)), c.bytes);
    }
    EXPECT_EQ(U16(u"h\u00E9").ToStdString(WinAnsi()), "h\xE9");
}

TEST(GString, ConvertToUnicodeAlwaysEndsInUnicode) {
    GString s = Win("\x80x");
    s.ConvertToUnicode();
    EXPECT_EQ(s.Encoding(), Unicode());
    EXPECT_EQ(StoredUnitsOf(s), u"\u20ACx");

    // Even with nothing to convert the encoding is set, so code that works in units can rely on
    // Unicode after this call.
    GString none;
    none.ConvertToUnicode();
    EXPECT_EQ(none.Encoding(), Unicode());
    EXPECT_TRUE(none.IsEmpty());
}

TEST(GString, ValidityIsCheckedForTheBuiltInTextEncodings) {
    // The UTF-8 rows cover a complete two-byte and a four-byte sequence, a lead byte C3 with
    // nothing after it, and C0 AF, an overlong form of the slash, which UTF-8 forbids although its
    // bits could be decoded.
    EXPECT_TRUE(GIsValidInEncoding(GBuffer("abc"), Ascii()));
    EXPECT_FALSE(GIsValidInEncoding(GBuffer("ab\x80"), Ascii()));
    EXPECT_TRUE(GIsValidInEncoding(GBuffer("\xC3\xA9"), UTF8()));
    EXPECT_FALSE(GIsValidInEncoding(GBuffer("\xC3"), UTF8()));
    EXPECT_TRUE(GIsValidInEncoding(GBuffer("\xF0\x9F\x98\x80"), UTF8()));
    EXPECT_FALSE(GIsValidInEncoding(GBuffer("\xC0\xAF"), UTF8()));
    EXPECT_TRUE(GIsValidInEncoding(GBuffer("\x80"), WinAnsi()));

    // An encoding outside the built-in six is never questioned.
    GSimpleEncoding* custom = new GSimpleEncoding(GBuffer("SimpleEncoding"));
    custom->AddRef();
    EXPECT_TRUE(GIsValidInEncoding(GBuffer("\x01\x80\xff"), custom));
    custom->Release();
}

// ---------------------------------------------------------------------------
// Comparison and numbers

TEST(GString, EqualTextInThreeEncodingsHashesAlike) {
    const GString ascii("abc");
    const GString win = Win("abc");
    const GString unicode = U16(u"abc");
    EXPECT_TRUE(ascii == win);
    EXPECT_TRUE(win == unicode);
    EXPECT_TRUE(unicode == ascii);
    EXPECT_FALSE(ascii != unicode);
    // Equal strings must hash alike or a dictionary would miss them. The hash is that of the
    // Unicode bytes, so "abc" in ASCII hashes as 61 00 62 00 63 00 and not as its three stored
    // bytes.
    EXPECT_EQ(ascii.Hash(), unicode.Hash());
    EXPECT_EQ(win.Hash(), unicode.Hash());
    EXPECT_EQ(unicode.Hash(), unicode.Bytes().Hash());
    EXPECT_TRUE(ascii != GString("abd"));
    EXPECT_TRUE(Win("\xE9") == U16(u"\u00E9"));
    // Comparisons leave both strings as they were.
    EXPECT_EQ(win.Encoding(), WinAnsi());
    EXPECT_EQ(ascii.Encoding(), Ascii());
}

TEST(GString, StringsKeyDictionaries) {
    GDict<GString, int32_t> dict;
    dict.Set(GString("key"), 1);
    dict.Set(U16(u"\u00E9t\u00E9"), 2);
    int32_t value = 0;
    // The key was stored in ASCII and is looked up in Unicode; the next lookup goes from WinAnsi
    // to a Unicode key. Both depend on equality and hash ignoring the encoding.
    EXPECT_TRUE(dict.Get(U16(u"key"), value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(dict.Get(Win("\xE9t\xE9"), value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(dict.Contains(GString("Key")));
}

TEST(GString, OrderIsBytewiseOverTheUnicodeForm) {
    // Little-endian units: the low byte decides first.
    EXPECT_TRUE(U16(u"\u0100") < U16(u"A"));
    EXPECT_FALSE(U16(u"A") < U16(u"\u0100"));
    EXPECT_TRUE(GString("ab") < U16(u"abc"));
    EXPECT_TRUE(Win("abc") < GString("abd"));
    EXPECT_FALSE(GString("abc") < U16(u"abc"));
    EXPECT_TRUE(GString() < GString("a"));

    // 'a' is 0x61 and 'B' is 0x42, so the plain order puts B first. LessNoCase turns that round,
    // and "A" and "a" count as equal there, as a strict ordering requires.
    EXPECT_FALSE(GString("a") < GString("B"));
    EXPECT_TRUE(GString::LessNoCase(GString("a"), GString("B")));
    EXPECT_FALSE(GString::LessNoCase(GString("B"), GString("a")));
    EXPECT_FALSE(GString::LessNoCase(GString("A"), GString("a")));
}

TEST(GString, NumbersAreReadFromTheASCIIForm) {
    // ParseInt skips leading blanks, takes one sign and stops at the first character that is not a
    // digit. Too large a number wraps to 32 bits: 4294967297 is 2^32 + 1 and gives 1.
    EXPECT_EQ(GString("  -42xyz").ParseInt(), -42);
    EXPECT_EQ(GString("4294967297").ParseInt(), 1);
    EXPECT_EQ(GString("\t+17").ParseInt(), 17);
    EXPECT_EQ(U16(u" 12\u00E9").ParseInt(), 12);
    EXPECT_EQ(GString("\f5").ParseInt(), 0);  // form feed is not white space
    EXPECT_EQ(GString().ParseInt(), 0);

    EXPECT_EQ(GString("  -42xyz").ToInt(), -42);
    EXPECT_EQ(U16(u"123").ToInt(), 123);
    EXPECT_DOUBLE_EQ(GString("2.75e1").ToDouble(), 27.5);
    EXPECT_DOUBLE_EQ(Win("-0.5").ToDouble(), -0.5);
    EXPECT_DOUBLE_EQ(GString().ToDouble(), 0.0);
}

// ---------------------------------------------------------------------------
// Append

TEST(GString, AppendAcrossEncodingsGivesUnicode) {
    // ASCII and WinAnsi meet in Unicode, although WinAnsi could hold both texts. The result
    // depends on the encodings being different, not on the characters.
    GString s("a");
    s.Append(Win("\xE9"));
    EXPECT_EQ(s.Encoding(), Unicode());
    EXPECT_EQ(StoredUnitsOf(s), u"a\u00E9");

    const GString sum = GString("x") + Win("\x80");
    EXPECT_EQ(StoredUnitsOf(sum), u"x\u20AC");
}

TEST(GString, AppendToEmptyAdoptsTheOtherString) {
    // An empty target takes over the other string's encoding and bytes unchanged, so its own ASCII
    // doesn't force a conversion to Unicode.
    GString empty("");
    empty += Win("\xE9");
    EXPECT_EQ(empty.Encoding(), WinAnsi());
    EXPECT_EQ(BytesOf(empty.Bytes()), std::vector<uint8_t>{0xE9});

    GString none;
    none.Append(GString("q"));
    EXPECT_EQ(none.Encoding(), Ascii());
}

TEST(GString, AppendWithinOneEncodingKeepsIt) {
    GString s = Win("ab");
    s.Append(Win("\xE9"));
    EXPECT_EQ(s.Encoding(), WinAnsi());
    EXPECT_EQ(BytesOf(s.Bytes()), (std::vector<uint8_t>{'a', 'b', 0xE9}));

    // Appending nothing must not convert: neither a string without encoding nor an empty Unicode
    // one moves the target out of WinAnsi.
    s.Append(GString());
    s.Append(U16(u""));
    EXPECT_EQ(s.Encoding(), WinAnsi());
    EXPECT_EQ(s.ByteLength(), 3);

    // Source and target are one object, so the 3 bytes to copy must survive the growth to 6.
    s += s;
    // The literal is split because a hex escape runs on through following hex digits, and a and b
    // would be read as part of \xE9.
    EXPECT_EQ(s.ToStdString(WinAnsi()), "ab\xE9" "ab\xE9");
}

// ---------------------------------------------------------------------------
// Case mapping

TEST(GString, CaseMappingWorksUnitByUnit) {
    struct Case {
        std::u16string text;
        std::u16string lower;
        std::u16string upper;
    };
    // The last row has a lower case as a whole character, U+10428, but its stored units D801 and
    // DC00 are mapped one at a time and have none, so the pair stays.
    const Case cases[] = {
        {u"Hello, World", u"hello, world", u"HELLO, WORLD"},
        {u"\u00C9t\u00E9", u"\u00E9t\u00E9", u"\u00C9T\u00C9"},
        {u"\u03A3\u03C3", u"\u03C3\u03C3", u"\u03A3\u03A3"},
        // Simple mappings only: sharp s has no single-unit upper case.
        {u"\u00DF", u"\u00DF", u"\u00DF"},
        // A surrogate pair is two units without case of their own.
        {u"\U00010400", u"\U00010400", u"\U00010400"},
    };
    for (const Case& c : cases) {
        GString lower = U16(c.text);
        lower.ToLower();
        EXPECT_EQ(StoredUnitsOf(lower), c.lower);
        GString upper = U16(c.text);
        upper.ToUpper();
        EXPECT_EQ(StoredUnitsOf(upper), c.upper);
    }

    // The WinAnsi byte E9 is converted to U+00E9 first and then mapped to U+00C9. The string stays
    // in Unicode afterwards.
    GString win = Win("caf\xE9");
    win.ToUpper();
    EXPECT_EQ(win.Encoding(), Unicode());
    EXPECT_EQ(StoredUnitsOf(win), u"CAF\u00C9");
}

TEST(GString, CaseMappingLeavesEmptyStringsAlone) {
    // Empty strings keep their encoding here, even the missing one, in contrast to
    // ConvertToUnicode(), which sets Unicode on them as well.
    GString empty("");
    empty.ToLower();
    EXPECT_EQ(empty.Encoding(), Ascii());
    GString none;
    none.ToUpper();
    EXPECT_EQ(none.Encoding(), nullptr);
}

TEST(GString, CaseMappingDoesNotWriteIntoReferencedText) {
    char16_t text[] = {u'a', u'b', 0};
    GBuffer referenced;
    // The buffer refers to the array, so mapping in place would change text, and with it s.
    // ToUpper() needs memory of its own before it writes.
    referenced.Attach(text, 4, 6);
    GString s(referenced, Unicode());
    GString copy(s);
    copy.ToUpper();
    EXPECT_EQ(StoredUnitsOf(copy), u"AB");
    EXPECT_EQ(StoredUnitsOf(s), u"ab");
    EXPECT_EQ(text[0], u'a');
}

// ---------------------------------------------------------------------------
// Editing in units

TEST(GString, InsertAndRemove) {
    GString s("abc");
    s.Insert(1, Win("\xE9"));
    EXPECT_EQ(s.Encoding(), Unicode());
    EXPECT_EQ(StoredUnitsOf(s), u"a\u00E9bc");
    // Position 4 is the length of the string, which is still valid and appends. The positions 9
    // and -1 below lie outside 0 to the length and change nothing.
    s.Insert(4, GString("!"));
    EXPECT_EQ(StoredUnitsOf(s), u"a\u00E9bc!");
    s.Insert(9, GString("?"));
    s.Insert(-1, GString("?"));
    EXPECT_EQ(StoredUnitsOf(s), u"a\u00E9bc!");

    // The first insertion makes 6 units, so position 6 is the end and takes the '>'. With 7 units,
    // position 8 is out of range and the x is dropped.
    s.Insert(0, u'<');
    s.Insert(6, u'>');
    s.Insert(8, u'x');
    EXPECT_EQ(StoredUnitsOf(s), u"<a\u00E9bc!>");

    s.Remove(1, 2);
    EXPECT_EQ(StoredUnitsOf(s), u"<bc!>");
    s.Remove(3, 10);  // cut at the end
    EXPECT_EQ(StoredUnitsOf(s), u"<bc");
    s.Remove(5, 1);
    s.Remove(-1, 1);
    EXPECT_EQ(StoredUnitsOf(s), u"<bc");

    // The string is inserted into itself: "<", then the whole old text "<bc", then the rest "bc".
    // The old text must be kept until the tail has been moved.
    s.Insert(1, s);
    EXPECT_EQ(StoredUnitsOf(s), u"<<bcbc");
}

TEST(GString, Mid) {
    struct Case {
        int32_t start;
        int32_t count;
        std::u16string expected;
    };
    // A count of -1 means up to the end, while another negative count such as -5 gives nothing.
    // {4, 10} is cut to the two units left, and a start at or past the length gives an empty
    // string.
    const Case cases[] = {
        {2, -1, u"cdef"}, {10, 3, u""}, {6, -1, u""}, {1, 2, u"bc"},
        {4, 10, u"ef"},   {2, 0, u""},  {2, -5, u""}, {0, 6, u"abcdef"},
    };
    for (const Case& c : cases) {
        GString s("abcdef");
        const GString part = s.Mid(c.start, c.count);
        EXPECT_EQ(part.Encoding(), Unicode());
        EXPECT_EQ(StoredUnitsOf(part), c.expected) << c.start << " " << c.count;
        // Mid() converts the source too, not just the part it returns: s was ASCII before the
        // call.
        EXPECT_EQ(s.Encoding(), Unicode());
    }

    GString s("abcdef");
    GString out("old");
    s.Mid(out, 1, 3);
    EXPECT_EQ(out.Encoding(), Unicode());
    EXPECT_EQ(StoredUnitsOf(out), u"bcd");
    s.Mid(s, 3, -1);
    EXPECT_EQ(StoredUnitsOf(s), u"def");
}

TEST(GString, FindOperations) {
    GString s("abcabc");
    // An empty pattern is found at the start position, even in an empty text. Searching also
    // leaves s in Unicode, as checked below.
    EXPECT_EQ(s.Find(GString("")), 0);
    EXPECT_EQ(s.Find(GString("bc")), 1);
    EXPECT_EQ(s.Find(Win("bc"), 2), 4);
    EXPECT_EQ(s.Find(GString("bc"), 5), -1);
    EXPECT_EQ(s.Find(GString("x")), -1);
    EXPECT_EQ(s.Encoding(), Unicode());

    GString empty("");
    EXPECT_EQ(empty.Find(GString("a")), -1);
    EXPECT_EQ(empty.Find(GString("")), 0);

    EXPECT_EQ(s.FindChar(u'c'), 2);
    EXPECT_EQ(s.FindChar(u'c', 3), 5);
    EXPECT_EQ(s.FindChar(u'z'), -1);
    const char16_t set[] = {u'c', u'b'};
    // The set has no closing zero, so its size is passed. In "abcabc" the first b or c is at 1,
    // and from 3 on at 4; the first unit from 1 on that is neither is the a at 3.
    EXPECT_EQ(s.FindFirstOf(set, 2), 1);
    EXPECT_EQ(s.FindFirstOf(set, 2, 3), 4);
    EXPECT_EQ(s.FindFirstNotOf(set, 2, 1), 3);
    const char16_t all[] = {u'a', u'b', u'c'};
    EXPECT_EQ(s.FindFirstNotOf(all, 3), -1);
    // The search runs downwards and includes its start: from 5 it meets the a at 3, from 2 the one
    // at 0. A start beyond the end counts as the last unit, and a negative one finds nothing.
    EXPECT_EQ(s.ReverseFindChar(u'a', 5), 3);
    EXPECT_EQ(s.ReverseFindChar(u'a', 2), 0);
    EXPECT_EQ(s.ReverseFindChar(u'a', -1), -1);
    EXPECT_EQ(s.ReverseFindChar(u'c', 100), 5);
}

TEST(GString, ReplaceAllNeverSearchesReplacedText) {
    // The search goes on behind the inserted text. If it looked at the new units again, replacing
    // a by aa would find another match forever.
    GString s("aaa");
    EXPECT_TRUE(s.ReplaceAll(0, GString("a"), GString("aa")));
    EXPECT_EQ(StoredUnitsOf(s), u"aaaaaa");

    GString t("a-b-c");
    // The start position 2 lies behind the first dash, so that one stays.
    EXPECT_TRUE(t.ReplaceAll(2, GString("-"), Win("\xE9\xE9")));
    EXPECT_EQ(StoredUnitsOf(t), u"a-b\u00E9\u00E9c");
    EXPECT_TRUE(t.ReplaceAll(0, U16(u"\u00E9"), GString("")));
    EXPECT_EQ(StoredUnitsOf(t), u"a-bc");
    EXPECT_FALSE(t.ReplaceAll(0, GString("x"), GString("y")));

    GString same("ab");
    // The pattern is the string being rewritten, so it has to be kept until the replacement is
    // finished.
    EXPECT_TRUE(same.ReplaceAll(0, same, GString("[ab]")));
    EXPECT_EQ(StoredUnitsOf(same), u"[ab]");
}

TEST(GString, ReplaceAllWithEmptyPatternChangesNothing) {
    GString s("abc");
    // An empty pattern is turned down before the string is converted, which is why the encoding is
    // still ASCII below.
    EXPECT_FALSE(s.ReplaceAll(0, GString(""), GString("x")));
    EXPECT_FALSE(s.ReplaceAll(0, GString(), GString("x")));
    EXPECT_EQ(s.Encoding(), Ascii());
    EXPECT_EQ(s.ToStdString(Ascii()), "abc");
}

TEST(GString, ReplaceChar) {
    GString s("a.b.c");
    EXPECT_TRUE(s.ReplaceChar(2, u'.', u'/'));
    EXPECT_EQ(StoredUnitsOf(s), u"a.b/c");
    EXPECT_FALSE(s.ReplaceChar(0, u'x', u'y'));
    // The result tells whether a unit matched, not whether the text changed: a dot replaced by a
    // dot still gives true.
    EXPECT_TRUE(s.ReplaceChar(0, u'.', u'.'));
    EXPECT_EQ(StoredUnitsOf(s), u"a.b/c");
}

// ---------------------------------------------------------------------------
// Placeholder substitution

TEST(GString, SubstituteFillsNumberedAndRunningPlaceholders) {
    struct Case {
        const char* format;
        std::vector<const char*> arguments;
        std::u16string expected;
    };
    // Each %s takes the next argument in turn, while numbered ones count from 1 and don't move
    // that position. A placeholder without an argument stays as written. Doubling is no escape: in
    // "%%1" the first % stays and %1 is filled, giving "%a". Inserted text is not searched again.
    const Case cases[] = {
        {"%2 of %1", {"3", "5"}, u"5 of 3"},
        {"%s-%s-%1", {"a", "b"}, u"a-b-a"},
        {"%s%s%s", {"a", "b"}, u"ab%s"},
        {"100%", {"x"}, u"100%"},
        {"%3", {"a", "b"}, u"%3"},
        {"<%1>", {"%1%s"}, u"<%1%s>"},
        {"%%1", {"a"}, u"%a"},
        {"%x%", {"a"}, u"%x%"},
        {"%1%1", {"ab"}, u"abab"},
        {"none", {}, u"none"},
    };
    for (const Case& c : cases) {
        std::vector<GString> arguments;
        for (const char* a : c.arguments) arguments.emplace_back(a);
        GTable<const GString*> table;
        // The table holds pointers into the vector, so it is filled after the last emplace_back;
        // growing the vector later would move the strings and leave the pointers dangling.
        for (const GString& a : arguments) table.Append(&a);
        GString s(c.format);
        s.Substitute(table);
        EXPECT_EQ(s.Encoding(), Unicode()) << c.format;
        EXPECT_EQ(StoredUnitsOf(s), c.expected) << c.format;
    }
}

TEST(GString, SubstituteFormsBuildTheArgumentTable) {
    GString one("[%1]");
    one.Substitute(Win("\xE9"));
    EXPECT_EQ(StoredUnitsOf(one), u"[\u00E9]");

    GString two("%2%1");
    two.Substitute(GString("a"), GString("b"));
    EXPECT_EQ(StoredUnitsOf(two), u"ba");

    GString three("%3%2%1");
    three.Substitute(GString("a"), GString("b"), U16(u"c"));
    EXPECT_EQ(StoredUnitsOf(three), u"cba");

    const GString a("x"), b("y"), c("z"), d("w");
    GString list("%4%3%2%1%5");
    // The closing null pointer is not an argument: four strings are passed, so %5 finds none and
    // stays in the text.
    list.SubstituteList(&a, &b, &c, &d, static_cast<const GString*>(nullptr));
    EXPECT_EQ(StoredUnitsOf(list), u"wzyx%5");

    // The argument is the format itself. Its old text goes in once, and the %1 it brings along
    // stays unfilled.
    GString self("<%1>");
    self.Substitute(self);
    EXPECT_EQ(StoredUnitsOf(self), u"<<%1>>");

    GString none;
    none.Substitute(GString("a"));
    EXPECT_EQ(none.Encoding(), Unicode());
    EXPECT_TRUE(none.IsEmpty());
}

// ---------------------------------------------------------------------------
// Byte-buffer helpers that need strings

TEST(GString, LineEndFollowsThePlatformConvention) {
    // The line end flags are shared by the whole process, so they are read first and put back at
    // the end, or later tests would see changed line ends.
    const bool cr = GBufferWritesCR();
    const bool lf = GBufferWritesLF();
    GString end;
    GBufferSetLineEnds(true, true);
    GLineEndString(end);
    EXPECT_EQ(end.Encoding(), Ascii());
    EXPECT_EQ(end.ToStdString(Ascii()), "\r\n");
    GBufferSetLineEnds(false, true);
    GLineEndString(end);
    EXPECT_EQ(end.ToStdString(Ascii()), "\n");
    GBufferSetLineEnds(cr, lf);
}

TEST(GString, BufferFromEncodedGivesUnicodeUnits) {
    GBuffer out("stale");
    GBufferFromEncoded("\x80\xE9", WinAnsi(), out);
    const char16_t expected[] = {u'\x20AC', u'\x00E9'};
    // The length has to be asserted first, since memcmp reads 4 bytes whatever the buffer holds.
    ASSERT_EQ(out.Length(), 4);
    EXPECT_EQ(std::memcmp(out.Data(), expected, 4), 0);

    GBufferFromEncoded(reinterpret_cast<const char*>(u"ok"), Unicode(), out);
    ASSERT_EQ(out.Length(), 4);
    EXPECT_EQ(std::memcmp(out.Data(), u"ok", 4), 0);

    // Null text counts as empty and still clears the output of the previous call.
    GBufferFromEncoded(nullptr, Ascii(), out);
    EXPECT_EQ(out.Length(), 0);
}

}  // namespace

TEST(GString, ForbiddenFileNameCharactersAreReplacedByMask) {
    const struct {
        const char* text;
        // Each mask bit selects one forbidden character: bit 0 the colon, bit 1 the slash. With -1
        // all bits are set, and the nine in the first row are replaced.
        int32_t mask;
        const char* expected;
        bool replaced;
    } rows[] = {{"a:b/c\\d*e?f\"g<h>i|j", -1, "a_b_c_d_e_f_g_h_i_j", true},
                {"a:b/c", 1, "a_b/c", true},
                {"a:b/c", 2, "a:b_c", true},
                {"plain name", -1, "plain name", false}};
    for (const auto& row : rows) {
        GString text(row.text);
        EXPECT_EQ(GString::ReplaceForbiddenFileNameChars(text, row.mask, u'_'), row.replaced) << row.text;
        EXPECT_EQ(text.ToStdString(GASCIIEncoding::Instance()), row.expected) << row.text;
    }
}
