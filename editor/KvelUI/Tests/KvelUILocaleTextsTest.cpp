/*
 * Checks how durations and dates written as text become numbers, first with the separator or
 * pattern passed in, then with those the locale supplies. The explicit calls pin the parsing rules
 * without any environment setup. The last test sets LC_ALL before it calls the locale versions and
 * expects parsing and formatting to follow it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KvelUILocaleTexts.h"
#include "OvTestSupport.h"

namespace {

using KvelSys::Core::uni16string;

TEST(LocaleTextsTest, DurationsReadHoursMinutesAndSeconds) {
    struct Case {
        const char16_t* text;
        int32_t used;
        int32_t seconds;
    };
    // The return value counts the characters consumed, leading blanks included: "  5 rest" gives 3
    // and 5 * 3600 = 18000. Empty text succeeds and writes 0, while bad text gives -1 and leaves
    // no partial value behind. The limit is exact: 596523 * 3600 + 14 * 60 + 7 = 2147483647 fits,
    // one second more fails.
    for (const Case& c : std::vector<Case>{{u"2", 1, 7200},
                                           {u"1:30", 4, 5400},
                                           {u"1:02:03", 7, 3723},
                                           {u"1:2:3:4", -1, -1},
                                           {u"1a", -1, -1},
                                           {u"  5 rest", 3, 18000},
                                           {u"", 0, 0},
                                           {u"596523:14:07", 12, 2147483647},
                                           {u"596523:14:08", -1, -1},
                                           {u"99999999999999999999", -1, -1}}) {
        int32_t seconds = -1;
        EXPECT_EQ(KvelUI::ParseDurationWith(c.text, u':', seconds), c.used) << std::string(c.text, c.text + 3);
        EXPECT_EQ(seconds, c.seconds);
    }
}

TEST(LocaleTextsTest, DatesFollowTheOrderOfThePattern) {
    struct Case {
        const char16_t* pattern;
        char16_t separator;
        const char16_t* text;
        KvelSys::Date date;
    };
    // A year the text lacks reads as 0. Fields are not checked against the calendar: the oversized
    // month is held at 2147483647, and the day and year after it are still read.
    for (const Case& c : std::vector<Case>{{u"dd.MM.yyyy", u'.', u"24.12.2009", {2009, 12, 24}},
                                           {u"M/d/yyyy", u'/', u"12/24/2009", {2009, 12, 24}},
                                           {u"yyyy-MM-dd", u'-', u"2009-12-24", {2009, 12, 24}},
                                           {u"M/d/yyyy", u'/', u"12/24", {0, 12, 24}},
                                           {u"M/d/yyyy", u'/', u"99999999999/1/1", {1, 2147483647, 1}}}) {
        KvelSys::DateTime date;
        KvelUI::ParseDateInPattern(c.text, c.pattern, c.separator, date);
        EXPECT_EQ(date.GetDate().GetYear(), c.date.GetYear());
        EXPECT_EQ(date.GetDate().GetMonth(), c.date.GetMonth());
        EXPECT_EQ(date.GetDate().GetDay(), c.date.GetDay());
        EXPECT_EQ(date.GetTime().GetValue(), 0);
    }
}

TEST(LocaleTextsTest, TheLocaleGivesSeparatorsAndTheOrder) {
    {
        ovtest::ScopedEnv locale("LC_ALL", "de_DE.UTF-8");
        EXPECT_EQ(KvelUI::LocaleDateSeparator(), u'.');
        EXPECT_EQ(KvelUI::LocaleTimeSeparator(), u':');
        KvelSys::DateTime date;
        KvelUI::ParseLocaleDate(u"24.12.2009", date);
        EXPECT_EQ(date.GetDate(), KvelSys::Date(2009, 12, 24));
        uni16string text;
        KvelUI::FormatDuration(3723, text);
        EXPECT_EQ(text, u"01:02:03");
    }
    {
        ovtest::ScopedEnv locale("LC_ALL", "en_US.UTF-8");
        EXPECT_EQ(KvelUI::LocaleDateSeparator(), u'/');
        KvelSys::DateTime date;
        KvelUI::ParseLocaleDate(u"12/24/2009", date);
        EXPECT_EQ(date.GetDate(), KvelSys::Date(2009, 12, 24));
        int32_t seconds = 0;
        EXPECT_EQ(KvelUI::ParseDuration(u"1:30", seconds), 4);
        EXPECT_EQ(seconds, 5400);
        uni16string text;
        KvelUI::FormatDuration(3723, text);
        // Only the first seven characters are compared, so the locale may add more after the
        // seconds.
        EXPECT_EQ(text.substr(0, 7), u"1:02:03");
        // 90000 seconds are 25 hours, more than a day, and give empty text. The string still holds
        // the previous result, so this also shows that it is cleared.
        KvelUI::FormatDuration(90000, text);
        EXPECT_TRUE(text.empty());
        KvelUI::FormatDuration(-1, text);
        EXPECT_TRUE(text.empty());
    }
}

}  // namespace
