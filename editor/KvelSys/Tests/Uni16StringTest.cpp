// The 16-bit string's traits, the buffer routines that copy, compare,
// search, map case and replace, and the string-level helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Uni16String.h"

using KvelSys::Core::uni16char_traits;
using KvelSys::Core::uni16string;

namespace {

// Readable in failure messages.
std::string Uni16StringTestUtf8(const char16_t* text) {
    // Three bytes per unit are enough: a unit takes at most three, and a surrogate pair takes four
    // for its two. The extra byte is for the terminator, so the encoding cannot run out of room.
    std::vector<char> bytes(uni16char_traits::length(text) * 3 + 1);
    Uni16ToUtf8(text, bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes.data();
}

}  // namespace

TEST(Uni16StringTest, TraitsCompareStopsAtAZeroUnitAndStringsOrderByLength) {
    EXPECT_EQ(uni16char_traits::compare(u"abc", u"abd", 0), 0);
    EXPECT_EQ(uni16char_traits::compare(u"abc", u"abd", 2), 0);
    EXPECT_LT(uni16char_traits::compare(u"abc", u"abd", 3), 0);
    // Unsigned values: a unit above 0x7FFF sorts after ASCII.
    EXPECT_GT(uni16char_traits::compare(u"\xFFFF", u"a", 1), 0);
    // The arrays differ only behind their zero unit. The comparison ends there, so three units
    // compare as equal although u'p' and u'q' differ.
    const char16_t a[] = {u'x', 0, u'p'};
    const char16_t b[] = {u'x', 0, u'q'};
    EXPECT_EQ(uni16char_traits::compare(a, b, 3), 0);
    EXPECT_EQ(uni16string(a, 3), uni16string(b, 3));
    // The shared units compare as equal up to the zero, so the sizes decide: 2 is less than 3.
    EXPECT_LT(uni16string(a, 2), uni16string(b, 3));
    EXPECT_EQ(uni16char_traits::length(u"abc"), 3u);
    EXPECT_EQ(uni16char_traits::eof(), -1);
}

TEST(Uni16StringTest, CopiesAndMovesTerminateAndHandleOverlap) {
    char16_t buffer[16];
    EXPECT_EQ(Uni16Copy(buffer, u"hello"), 5);
    EXPECT_EQ(Uni16StringTestUtf8(buffer), "hello");
    EXPECT_EQ(Uni16Append(buffer, u" you"), 9);
    EXPECT_EQ(Uni16StringTestUtf8(buffer), "hello you");
    // This bound counts the terminator: a size of 3 holds "he" and its zero, and the result is the
    // 2 units copied.
    EXPECT_EQ(Uni16CopyBounded(buffer, u"hello", 3), 2);
    EXPECT_EQ(Uni16StringTestUtf8(buffer), "he");

    char16_t text[16] = u"abcdef";
    // The destination begins two units inside the source, so a plain forward copy would overwrite
    // "cd" before reading it. The result counts the 6 units moved, not the 8 that the whole buffer
    // then holds.
    EXPECT_EQ(Uni16Move(text + 2, text), 6);  // right, overlapping
    EXPECT_EQ(Uni16StringTestUtf8(text), "ababcdef");
    // Here the bound counts units without the terminator, unlike that of Uni16CopyBounded: three
    // units move and a zero is written behind them, which cuts off the old rest "bcdef".
    EXPECT_EQ(Uni16MoveBounded(text, text + 3, 3), 3);  // left, overlapping
    EXPECT_EQ(Uni16StringTestUtf8(text), "bcd");
    Uni16Copy(text, u"abcdef");
    // Four units land at index 1 to 4 and the zero at index 5, where the "f" was.
    EXPECT_EQ(Uni16MoveBounded(text + 1, text, 4), 4);
    EXPECT_EQ(Uni16StringTestUtf8(text), "aabcd");
}

TEST(Uni16StringTest, ComparisonsAnswerTheirOwnScales) {
    EXPECT_EQ(Uni16Compare(u"abc", u"abc"), 0);
    EXPECT_LT(Uni16Compare(u"ab", u"abc"), 0);
    EXPECT_EQ(Uni16Compare(u"abd", u"abc"), 1);
    // The order is that of the unit values, not of a dictionary: 0xE9 is above 0x7A, the value of
    // "z".
    EXPECT_GT(Uni16Compare(u"\xE9", u"z"), 0);

    using KvelSys::Core::CompareUni16;
    // This scale differs from that of Uni16Compare: 0 is equal, 1 means the first text sorts
    // lower, 2 that it sorts higher, and -1 answers the flags 2 and 4. With flag 1 case is
    // ignored, so "c" against "D" gives 1; without it "a" (0x61) is above "A" (0x41), which gives
    // 2.
    EXPECT_EQ(CompareUni16(u"abc", u"ABD", 1), 1);
    EXPECT_EQ(CompareUni16(u"abc", u"ABD", 2), -1);
    EXPECT_EQ(CompareUni16(u"abc", u"ABD", 4), -1);
    EXPECT_EQ(CompareUni16(u"abc", u"ABD", 0), 2);
    EXPECT_EQ(CompareUni16(u"ABC", u"abc", 1), 0);
    EXPECT_EQ(CompareUni16(u"\xE9t\xE9", u"\xC9T\xC9", 1), 0);  // beyond ASCII
    EXPECT_EQ(CompareUni16(u"ab", u"abc", 0), 1);
    EXPECT_EQ(CompareUni16(u"abc", u"abc", 0), 0);
}

TEST(Uni16StringTest, SearchesFindFirstAndLastOccurrences) {
    struct Case {
        const char16_t* text;
        const char16_t* pattern;
        // Flag 1 ignores the case of ASCII letters; flag 8 makes Uni16Find answer the last
        // occurrence instead of the first.
        uint32_t flags;
        int32_t find;     // Uni16Find with the flags
        int32_t reverse;  // Uni16FindReverse with the flags
    };
    // An empty pattern is found at 0 going forward, and at the last unit going backward: 2 in
    // "foo", but -1 in an empty text, which has no last unit.
    const Case cases[] = {
        {u"foo", u"o", 0, 1, 2},
        {u"foo", u"o", 8, 2, 2},
        {u"foo", u"O", 1, 1, 2},
        {u"foo", u"O", 0, -1, -1},
        {u"foo", u"", 0, 0, 2},
        {u"", u"", 0, 0, -1},
        {u"abcabc", u"bc", 0, 1, 4},
        {u"abc", u"abcd", 0, -1, -1},
        {u"\xE9X", u"\xC9", 1, -1, -1},  // the searches fold ASCII only
        {u"xAbAB", u"ab", 1, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Uni16StringTestUtf8(c.text) + " / " + Uni16StringTestUtf8(c.pattern));
        EXPECT_EQ(Uni16Find(c.text, c.pattern, c.flags), c.find);
        EXPECT_EQ(Uni16FindReverse(c.text, c.pattern, c.flags), c.reverse);
    }
    EXPECT_EQ(Uni16FindNoCase(u"xAbAB", u"ab"), 1);
    EXPECT_EQ(Uni16FindLastNoCase(u"xAbAB", u"ab"), 3);
    EXPECT_EQ(Uni16FindLast(u"xAbAB", u"ab"), -1);

    const char16_t* text = u"abcabc";
    // The third argument is the number of units searched. The first "c" is at index 2, so a search
    // of 2 units misses it. A zero unit is not found even when the 7 units include the terminator.
    EXPECT_EQ(Uni16FindChar(text, u'c', 6), text + 2);
    EXPECT_EQ(Uni16FindChar(text, u'c', 2), nullptr);
    EXPECT_EQ(Uni16FindChar(text, 0, 7), nullptr);
}

TEST(Uni16StringTest, CaseMapsUnitByUnit) {
    // The literal is split before "e" because a hex escape takes every hex digit that follows it;
    // joined, it would read as \xDFe.
    char16_t text[] = u"Stra\xDF" u"e \xE9\xC9 \xFB01";
    const int32_t length = static_cast<int32_t>(uni16char_traits::length(text));
    // One unit to one unit: the sharp s and the ligature stay.
    EXPECT_EQ(Uni16ToUpperInPlace(text), length);
    EXPECT_EQ(uni16string(text), uni16string(u"STRA\xDF" u"E \xC9\xC9 \xFB01"));
    EXPECT_EQ(Uni16ToLowerInPlace(text), length);
    EXPECT_EQ(uni16string(text), uni16string(u"stra\xDF" u"e \xE9\xE9 \xFB01"));

    // Case mapping reads up to the first zero unit, so the "b" behind it is dropped and one unit
    // comes back.
    const char16_t withZero[] = {u'a', 0, u'b'};
    EXPECT_EQ(KvelSys::Core::ToUpper(uni16string(withZero, 3)), uni16string(u"A"));
    EXPECT_EQ(KvelSys::Core::ToUpper(uni16string(withZero, 3)).size(), 1u);
    EXPECT_EQ(KvelSys::Core::ToLower(uni16string(u"\xC9T\xC9")), uni16string(u"\xE9t\xE9"));

    // An "e" with a combining acute accent gives 2, the count of its units, where a single
    // composed letter would give 1.
    char16_t same[] = u"e\x0301";
    EXPECT_EQ(Uni16Compose(same), 2);
}

TEST(Uni16StringTest, TrimRemovesSpacesTabsAndLineEnds) {
    using KvelSys::Core::Trim;
    EXPECT_EQ(Trim(u" \t a b\r\n"), uni16string(u"a b"));
    EXPECT_EQ(Trim(u" \t"), uni16string());
    EXPECT_EQ(Trim(u""), uni16string());
    // A no-break space and a vertical tab are not among the units trimmed, so both ends stay.
    EXPECT_EQ(Trim(u"\x00A0x\v"), uni16string(u"\x00A0x\v"));
}

TEST(Uni16StringTest, ReplaceAllNeverMatchesInsideReplacements) {
    using KvelSys::Core::ReplaceAll;
    EXPECT_EQ(ReplaceAll(u"aXXXXb", u"XX", u"Y"), uni16string(u"aYYb"));
    // Matches are taken from the left without overlap: the first two X become Y and the third has
    // no partner left.
    EXPECT_EQ(ReplaceAll(u"aXXXb", u"XX", u"Y"), uni16string(u"aYXb"));
    // The search goes on behind each replacement; looking into it would find a new "a" every time
    // and never end.
    EXPECT_EQ(ReplaceAll(u"aa", u"a", u"aa"), uni16string(u"aaaa"));
    EXPECT_EQ(ReplaceAll(u"abc", u"", u"Z"), uni16string(u"abc"));
    uni16string text(u"Welcome to __APPLICATION__!");
    KvelSys::Core::ReplaceAllInPlace(text, u"__APPLICATION__", u"Vyr");
    EXPECT_EQ(text, uni16string(u"Welcome to Vyr!"));

    char16_t buffer[16] = u"aXXXXb";
    // The result is the number of replacements, not the new length.
    EXPECT_EQ(Uni16ReplaceAllInBuffer(buffer, 16, u"XX", u"Y"), 2);
    EXPECT_EQ(Uni16StringTestUtf8(buffer), "aYYb");
    char16_t grows[16] = u"aa";
    EXPECT_EQ(Uni16ReplaceAllInBuffer(grows, 16, u"a", u"aa"), 2);
    EXPECT_EQ(Uni16StringTestUtf8(grows), "aaaa");
    char16_t shorter[4] = u"ab";
    EXPECT_EQ(Uni16ReplaceAllInBuffer(shorter, 4, u"abc", u"x"), 0);
    EXPECT_EQ(Uni16ReplaceAllInBuffer(shorter, 4, u"", u"x"), 0);
    EXPECT_EQ(Uni16StringTestUtf8(shorter), "ab");
}

// The grown text must fit in the caller's buffer: the capacity is checked
// before anything moves, and a text that would not fit stays as it was.
TEST(Uni16StringTest, ReplaceAllInBufferRefusesWhatWouldNotFit) {
    for (int32_t capacity = 1; capacity <= 12; ++capacity) {
        SCOPED_TRACE(capacity);
        std::vector<char16_t> buffer(static_cast<std::size_t>(capacity), u'#');
        // The text is cut to capacity - 1 units so that it and its terminator fit before the call;
        // from capacity 6 on it is the whole "a-b-c".
        const uni16string original = uni16string(u"a-b-c").substr(0, static_cast<std::size_t>(capacity - 1));
        uni16char_traits::copy(buffer.data(), original.c_str(), original.size() + 1);
        // Each "-" grows by two units.
        const std::size_t dashes = std::count(original.begin(), original.end(), u'-');
        // The whole text has 5 units and 2 dashes, so it grows to 9 and needs a capacity of 10.
        // Capacities 3 to 9 are therefore refused, while 1 and 2 hold no dash and succeed with 0.
        const std::size_t grown = original.size() + 2 * dashes;
        const int32_t result = Uni16ReplaceAllInBuffer(buffer.data(), capacity, u"-", u"<->");
        if (grown + 1 > static_cast<std::size_t>(capacity)) {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(uni16string(buffer.data()), original);
        } else {
            EXPECT_EQ(result, static_cast<int32_t>(dashes));
            EXPECT_EQ(uni16string(buffer.data()), KvelSys::Core::ReplaceAll(original, u"-", u"<->"));
        }
    }
    // No terminator inside the capacity: not a text of this buffer.
    char16_t unterminated[3] = {u'a', u'-', u'b'};
    // An empty replacement would only shrink the text, so the -1 comes from the absent terminator
    // and not from a lack of room.
    EXPECT_EQ(Uni16ReplaceAllInBuffer(unterminated, 3, u"-", u""), -1);
}

TEST(Uni16StringTest, IntToUni16WritesDecimalText) {
    EXPECT_EQ(KvelSys::Core::IntToUni16(-45), uni16string(u"-45"));
    EXPECT_EQ(KvelSys::Core::IntToUni16(0), uni16string(u"0"));
    // The largest signed 32-bit value, with all of its ten digits.
    EXPECT_EQ(KvelSys::Core::IntToUni16(2147483647), uni16string(u"2147483647"));
}
