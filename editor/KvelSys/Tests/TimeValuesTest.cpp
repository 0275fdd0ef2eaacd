// Times of day, durations, intervals and dates: their counts, fixed text
// forms, weekdays and the range of days a date holds.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "Clock.h"
#include "DateTime.h"
#include "OvTestSupport.h"

using KvelSys::Date;
using KvelSys::DateTime;
using KvelSys::Duration;
using KvelSys::TimeInterval;
using KvelSys::TimeOfDay;

// The last millisecond of a day is 24 * 3600 * 1000 - 1 = 86399999. A field out of range makes the
// whole value -1; nothing carries over into the next field.
TEST(TimeOfDayTest, CountsAndRefusesOutOfRangeFields) {
    EXPECT_EQ(TimeOfDay(23, 59, 59, 999).GetValue(), 86399999);
    EXPECT_TRUE(TimeOfDay(23, 59, 59, 999).IsValid());
    EXPECT_EQ(TimeOfDay(24, 0, 0, 0).GetValue(), -1);
    EXPECT_EQ(TimeOfDay(-1, 0, 0, 0).GetValue(), -1);
    const TimeOfDay t(1, 2, 3, 4);
    EXPECT_EQ(t.GetHours(), 1);
    EXPECT_EQ(t.GetMinutes(), 2);
    EXPECT_EQ(t.GetSeconds(), 3);
    EXPECT_EQ(t.GetMilliseconds(), 4);
}

TEST(TimeOfDayTest, TextForms) {
    const TimeOfDay late = TimeOfDay::FromText("25:00:00");
    // Unlike the constructor, FromText keeps an hour past 23: 25 * 3600000 = 90000000. Callers
    // therefore have to ask IsValid and not just look for -1.
    EXPECT_EQ(late.GetValue(), 90000000);
    EXPECT_FALSE(late.IsValid());
    EXPECT_EQ(TimeOfDay::FromText("7:5").GetValue(), -1);
    EXPECT_EQ(TimeOfDay::FromText("12:34:56").GetValue(), 45296000);
    // An invalid time prints as midnight, so the text alone cannot tell the two apart.
    EXPECT_EQ(TimeOfDay(-1).ToText(), "00:00:00");
    // The text has no place for milliseconds; the 789 is dropped, not rounded up.
    EXPECT_EQ(TimeOfDay(12, 34, 56, 789).ToText(), "12:34:56");
}

TEST(DurationTest, TextForms) {
    // 90061 is 86400 + 3600 + 60 + 1: one each of day, hour, minute and second.
    EXPECT_EQ(Duration(90061).ToText(), "P0000-00-01T01:01:01");
    // Text durations use months of 30 days and years of 12 such months: 360 * 86400 = 31104000
    // seconds. They are not calendar lengths.
    EXPECT_EQ(Duration::FromText("P0001-00-00T00:00:00").GetValue(), 31104000);
    EXPECT_EQ(Duration::FromText("P0000-01-00T00:00:00").GetValue(), 2592000);
    // This value fills every field, P0003-11-18T21:33:09, so writing and reading must agree on all
    // of them.
    EXPECT_EQ(Duration::FromText(Duration(123456789).ToText()).GetValue(), 123456789);
    // The time part is required, even when it would be zero.
    EXPECT_EQ(Duration::FromText("P0000-00-01").GetValue(), -1);
    // Past 32-bit seconds there is no duration.
    EXPECT_EQ(Duration::FromText("P9999-00-00T00:00:00").GetValue(), -1);
    EXPECT_EQ(Duration(-5).GetValue(), -1);
    EXPECT_FALSE(Duration(-5).IsValid());
    // 3723 seconds are 1:02:03, and the getter gives the minutes within the hour, not 62.
    EXPECT_EQ(Duration(3723).GetMinutes(), 2);
    EXPECT_EQ(Duration(3723).GetSeconds(), 3);
}

TEST(TimeIntervalTest, FromEarlierToLater) {
    const DateTime a(Date(2024, 5, 7), TimeOfDay(10, 0, 0, 0), true);
    const DateTime b(Date(2024, 5, 7), TimeOfDay(11, 0, 1, 500), true);
    // An interval is empty when its ends are equal, when they are reversed, or when the start is a
    // default DateTime.
    EXPECT_TRUE(TimeInterval(a, a).IsEmpty());
    EXPECT_TRUE(TimeInterval(b, a).IsEmpty());
    EXPECT_TRUE(TimeInterval(DateTime(), b).IsEmpty());
    const TimeInterval forward(a, b);
    ASSERT_FALSE(forward.IsEmpty());
    // The ends are 1 h 0 min 1.5 s apart. Lengths count whole seconds, so 3601 remains.
    EXPECT_EQ(forward.GetLength().GetValue(), 3601);
    EXPECT_EQ(forward.GetStart().GetSeconds(), a.GetSeconds());
}

TEST(DateTest, WeekdaysAndOrder) {
    // Days count from Sunday as 0, so this Saturday is 6.
    EXPECT_EQ(Date(2000, 1, 1).DayOfWeek(), 6);
    EXPECT_EQ(Date(2013, 2, 14).DayOfWeek(), 4);
    EXPECT_EQ(Date(1970, 1, 1).DayOfWeek(), 4);
    // The day after a leap day, which a missed 29 February would shift by one.
    EXPECT_EQ(Date(2024, 3, 1).DayOfWeek(), 5);
    EXPECT_TRUE(KvelSys::DatesEqual(Date(2013, 2, 14), Date(2013, 2, 14)));
    EXPECT_TRUE(KvelSys::DatesDiffer(Date(2013, 2, 14), Date(2013, 2, 15)));
    // Equal dates count as not before. The two checks below need year, month and day weighed in
    // that order: 1 March follows 28 February though 1 is less than 28.
    EXPECT_TRUE(KvelSys::DateNotBefore(Date(2013, 2, 14), Date(2013, 2, 14)));
    EXPECT_TRUE(KvelSys::DateNotBefore(Date(2013, 3, 1), Date(2013, 2, 28)));
    EXPECT_FALSE(KvelSys::DateNotBefore(Date(2012, 12, 31), Date(2013, 1, 1)));
    Date d(2013, 2, 14);
    d.Clear();
    EXPECT_FALSE(d.IsValid());
    EXPECT_EQ(d.GetYear(), 0);
}

// The days whose midnight 32-bit seconds since 1970 hold; a day past its
// month's end is no day.
TEST(DateTest, RangeOfDays) {
    struct Case {
        int year, month, day;
        bool valid;
    };
    // The largest 32-bit second, 2147483647, falls at 03:14:07 on 19 January 2038. Midnight of
    // that day still fits, midnight of the 20th does not.
    const Case cases[] = {
        {1969, 12, 31, false}, {1970, 1, 1, true},  {2038, 1, 19, true}, {2038, 1, 20, false},
        {2013, 2, 30, false},  {2013, 2, 28, true}, {2024, 2, 29, true}, {1600, 1, 1, false},
        {2013, 0, 1, false},   {2013, 4, 31, false},
    };
    for (const Case& c : cases) {
        const Date d(c.year, c.month, c.day);
        EXPECT_EQ(d.IsValid(), c.valid) << c.year << "-" << c.month << "-" << c.day;
        if (c.valid) {
            EXPECT_EQ(d.GetDay(), c.day);
        }
    }
}

TEST(ClockTest, UtcToSecondsReadsUniversalTime) {
    // Declared before the TZ override and so destroyed after it: TZ is restored first, then tzset
    // makes the C library take up the restored zone.
    struct RereadZone {
        ~RereadZone() { tzset(); }
    } reread;
    // A zone ahead of UTC, so fields read as local time would give a result an hour off.
    ovtest::ScopedEnv zone("TZ", "Europe/Berlin");
    tzset();
    std::tm fields{};
    fields.tm_year = 70;
    fields.tm_mon = 11;
    fields.tm_mday = 31;
    // tm_mon counts from 0, so 11 is December. 31 December 1970 is 364 days after the start of
    // that year: 364 * 86400 = 31449600.
    EXPECT_EQ(KvelSys::UtcToSeconds(fields), 31449600);
    std::tm early{};
    early.tm_year = 69;
    early.tm_mon = 11;
    early.tm_mday = 31;
    // The day before 1970 would be -86400 if counted; times before the epoch give -1 instead.
    EXPECT_EQ(KvelSys::UtcToSeconds(early), -1);
}

// The stamp is taken between two runs of the system's date tool and must lie between them, which
// holds even if a second passes on the way.
TEST(ClockTest, UTCTimeStampAgreesWithTheSystemDate) {
    std::string before;
    ASSERT_EQ(ovtest::RunToolCapture({"date", "-u", "+%Y-%m-%dT%H:%M:%SZ"}, before), 0);
    char stamp[KvelSys::kUTCTimeStampSize];
    KvelSys::GetUTCTimeStamp(stamp);
    std::string after;
    ASSERT_EQ(ovtest::RunToolCapture({"date", "-u", "+%Y-%m-%dT%H:%M:%SZ"}, after), 0);
    while (!before.empty() && before.back() == '\n') before.pop_back();
    while (!after.empty() && after.back() == '\n') after.pop_back();
    EXPECT_EQ(std::string(stamp).size(), 20u);
    // Both texts have fixed-width fields from year down to second, so comparing them as strings
    // compares the times. The newlines had to come off first.
    EXPECT_LE(before, std::string(stamp));
    EXPECT_LE(std::string(stamp), after);
}

TEST(ClockTest, TodayAndYesterdayAreADayApart) {
    const Date today = KvelSys::Today();
    const Date yesterday = KvelSys::Yesterday();
    ASSERT_TRUE(today.IsValid());
    ASSERT_TRUE(yesterday.IsValid());
    EXPECT_TRUE(KvelSys::DateNotBefore(today, yesterday));
    EXPECT_TRUE(KvelSys::DatesDiffer(today, yesterday));
    // The remainder carries the week over its end: Saturday 6 plus 1 becomes Sunday 0.
    EXPECT_EQ((yesterday.DayOfWeek() + 1) % 7, today.DayOfWeek());
}

// The clock waits with the thread: a sleep of 200 ms shows on it.
TEST(ClockTest, MillisecondsPassWhileTheThreadWaits) {
    const uint32_t start = KvelSys::GetMilliseconds();
    struct timespec wait = {0, 200 * 1000 * 1000};
    nanosleep(&wait, nullptr);
    // Unsigned subtraction gives the right difference even if the counter wraps between the
    // readings. The bound is 10 ms under the sleep, leaving room for a coarse clock.
    EXPECT_GE(KvelSys::GetMilliseconds() - start, 190u);
}
