// Durations typed and shown as hours, minutes and seconds; dates and times
// in the forms of the environment's locale.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "LocaleTexts.h"
#include "OvTestSupport.h"
#include "Uni16Conversions.h"

using KvelSys::Date;
using KvelSys::DateTime;
using KvelSys::Duration;
using KvelSys::TimeOfDay;
namespace Locale = KvelSys::Locale;

namespace {
std::string Utf8(const KvelSys::Core::uni16string& text) { return KvelSys::Core::Uni16ToUtf8String(text); }
KvelSys::Core::uni16string U16(const std::string& text) { return ::AnsiStringToUni16(text); }
// Destroyed after the zone variable is put back: the library rereads it.
struct RereadZone {
    ~RereadZone() { tzset(); }
};
}  // namespace

TEST(LocaleTextsTest, ParseDuration) {
    struct Case {
        const char* text;
        int32_t seconds;
    };
    // Minutes and seconds may exceed 59: 1:99:99 is 3600 + 5940 + 99 = 9639. Spaces around the
    // numbers are allowed, while signs, fractions, empty parts and a fourth part give -1. So does
    // overflow: 596523:14:08 is 2147483648 seconds, one more than 32 signed bits hold.
    const Case cases[] = {
        {"90", 90},           {"1:30", 90},   {"1:00:00", 3600},  {" 2 : 03 : 04 ", 7384}, {"007", 7},
        {"", -1},             {"1:2:3:4", -1}, {"-5", -1},        {"1.5", -1},            {"1::2", -1},
        {"0:90", 90},         {"1:99:99", 9639}, {"2147483647", 2147483647}, {"2147483648", -1},
        {"596523:14:08", -1}, {"99999999999999999999", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(Locale::ParseDuration(U16(c.text)).GetValue(), c.seconds) << c.text;
}

TEST(LocaleTextsTest, FormatDuration) {
    // 3723 is 3600 + 2 * 60 + 3, and each part is filled up to two digits.
    EXPECT_EQ(Utf8(Locale::FormatDuration(Duration(3723), Locale::kShort)), "01:02:03");
    EXPECT_EQ(Utf8(Locale::FormatDuration(Duration(0), Locale::kLong)), "00:00:00");
    // Hours do not wrap into days and may take more than two digits.
    EXPECT_EQ(Utf8(Locale::FormatDuration(Duration(360000), Locale::kShort)), "100:00:00");
    EXPECT_EQ(Utf8(Locale::FormatDuration(Duration(-1), Locale::kShort)), "");
    // The duration is valid here; it is the unknown format value that gives the empty text.
    EXPECT_EQ(Utf8(Locale::FormatDuration(Duration(5), static_cast<Locale::DateTimeFormat>(7))), "");
}

// The locale's own patterns, pinned for two locales.
TEST(LocaleTextsTest, DatesAndTimesInTheLocalesForms) {
    struct Case {
        const char* locale;
        const char* shortTime;
        const char* longTime;
        const char* longDate;
        const char* shortDate;
    };
    // The escape in the American times is a narrow no-break space, so a comparison with an
    // ordinary space would fail.
    const Case cases[] = {
        {"de_DE.UTF-8", "15:04", "15:04:05", "14. Februar 2013", "14.02.13"},
        {"en_US.UTF-8", "3:04\u202fPM", "3:04:05\u202fPM", "February 14, 2013", "2/14/13"},
    };
    const TimeOfDay time(15, 4, 5, 600);
    const Date date(2013, 2, 14);
    for (const Case& c : cases) {
        // Set anew and put back in each round, so the locale has to be read at the time of the
        // call and not kept from the first one.
        ovtest::ScopedEnv all("LC_ALL", c.locale);
        EXPECT_EQ(Utf8(Locale::FormatTime(time, Locale::kShort)), c.shortTime) << c.locale;
        EXPECT_EQ(Utf8(Locale::FormatTime(time, Locale::kLong)), c.longTime) << c.locale;
        EXPECT_EQ(Utf8(Locale::FormatDate(date, Locale::kLong)), c.longDate) << c.locale;
        EXPECT_EQ(Utf8(Locale::FormatDate(date, Locale::kShort)), c.shortDate) << c.locale;
    }
}

TEST(LocaleTextsTest, DateTimeInLocalTime) {
    ovtest::ScopedEnv all("LC_ALL", "de_DE.UTF-8");
    RereadZone reread;
    ovtest::ScopedEnv zone("TZ", "Europe/Berlin");
    // The C library keeps the zone it has read, so it must be told to read the changed variable.
    tzset();
    // The stamp is given in UTC. Berlin is one hour ahead in February, so 14:04 is shown as 15:04.
    const DateTime stamp(Date(2013, 2, 14), TimeOfDay(14, 4, 5, 0), true);
    EXPECT_EQ(Utf8(Locale::FormatDateTime(stamp, Locale::kLong, Locale::kShort)), "14. Februar 2013 15:04");
    // Unset values give empty text instead of some default date or time.
    EXPECT_EQ(Utf8(Locale::FormatDateTime(DateTime(), Locale::kShort, Locale::kShort)), "");
    EXPECT_EQ(Utf8(Locale::FormatTime(TimeOfDay(-1), Locale::kShort)), "");
    EXPECT_EQ(Utf8(Locale::FormatDate(Date(), Locale::kShort)), "");
}
