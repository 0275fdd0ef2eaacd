// Conversions between 16-bit text and the code pages: Windows-1252 as the
// system code page on every machine, and ISO 8859-1.
#include <gtest/gtest.h>

#include <string>

#include "Uni16String.h"

using KvelSys::Core::uni16string;

TEST(Uni16CodePageTest, SystemCodePageIsWindows1252) {
    char bytes[16];
    EXPECT_EQ(Uni16ToAnsiBuffer(u"\x20AC\xE9" u"a\x2019", bytes, 16), 4);
    EXPECT_EQ(std::string(bytes), "\x80\xE9" "a\x92");
    EXPECT_EQ(Uni16ToCodePage(u"\x20AC", bytes, 0, 16), 1);
    EXPECT_EQ(std::string(bytes), "\x80");

    char16_t units[16];
    EXPECT_EQ(AnsiToUni16Buffer("\x80\xE9" "a\x92", units, 16), 4);
    EXPECT_EQ(uni16string(units), uni16string(u"\x20AC\xE9" u"a\x2019"));
    EXPECT_EQ(AnsiStringToUni16Buffer(std::string("\x9F", 1), units, 16), 1);
    EXPECT_EQ(uni16string(units), uni16string(u"\x178"));
    // The five bytes without a character keep their values both ways.
    EXPECT_EQ(AnsiToUni16Buffer("\x81\x8D\x8F\x90\x9D", units, 16), 5);
    EXPECT_EQ(uni16string(units), uni16string(u"\x81\x8D\x8F\x90\x9D"));
    EXPECT_EQ(Uni16ToAnsiBuffer(u"\x81\x9D", bytes, 16), 2);
    EXPECT_EQ(std::string(bytes), "\x81\x9D");
}

TEST(Uni16CodePageTest, Latin1MapsBytesToTheSameValues) {
    char16_t units[8];
    EXPECT_EQ(Latin1ToUni16Buffer("\x80\xE9\xFF", units, 8), 3);
    EXPECT_EQ(uni16string(units), uni16string(u"\x80\xE9\xFF"));
    char bytes[8];
    EXPECT_EQ(Uni16ToCodePage(u"\xE9\x20AC", bytes, 28591, 8), 2);
    EXPECT_EQ(std::string(bytes), "\xE9?");
}

TEST(Uni16CodePageTest, UnitsWithoutABecomeQuestionMarks) {
    char bytes[16];
    // A pair is one character; a lone surrogate is one unit.
    EXPECT_EQ(Uni16ToAnsiBuffer(u"a\x4E2D\xD83D\xDE00\xDC00" u"b", bytes, 16), 5);
    EXPECT_EQ(std::string(bytes), "a???b");
}

TEST(Uni16CodePageTest, FailuresLeaveAnEmptyText) {
    char bytes[4] = "xyz";
    EXPECT_EQ(Uni16ToCodePage(u"abcde", bytes, 1252, 4), 0);  // more units than the size
    EXPECT_STREQ(bytes, "");
    EXPECT_EQ(Uni16ToCodePage(u"abcd", bytes, 1252, 4), 0);  // no room for the terminator
    EXPECT_STREQ(bytes, "");
    EXPECT_EQ(Uni16ToCodePage(u"", bytes, 1252, 4), 0);
    char other[8] = "xyz";
    EXPECT_EQ(Uni16ToCodePage(u"ab", other, 4711, 8), 0);  // no such code page
    EXPECT_STREQ(other, "");

    char16_t units[4] = {u'x', u'y', u'z', 0};
    EXPECT_EQ(AnsiToUni16Buffer("abcd", units, 4), 0);
    EXPECT_EQ(units[0], 0);
    EXPECT_EQ(AnsiToUni16Buffer("", units, 4), 0);
    EXPECT_EQ(AnsiToUni16Buffer("abc", units, 4), 3);
}
