// Time stamps: ISO 8601 text, instants to the millisecond, UTC and local
// representations, the 32-bit range of the seconds, the process clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "DateTime.h"
#include "OvTestSupport.h"

using KvelSys::Date;
using KvelSys::DateTime;
using KvelSys::Time;

namespace {

// Sets TZ for one test and puts the old zone back.
class ScopedTimeZone {
public:
    // The member fEnv sets TZ before this body runs, and tzset then makes the C library take up
    // the new zone.
    explicit ScopedTimeZone(const char* zone) : fEnv("TZ", zone) { tzset(); }

private:
    // Destroyed after the variable is restored: the library rereads it.
    struct Reread {
        ~Reread() { tzset(); }
    } fReread;
    // Must stay declared after fReread. Members are destroyed in reverse order, so the old TZ is
    // back before Reread calls tzset; the other way round the library would keep the test's zone.
    ovtest::ScopedEnv fEnv;
};

}  // namespace

TEST(DateTimeTest, TextRoundTrips) {
    const DateTime stamp = DateTime::ParseISO8601("2024-02-29T23:59:59Z");
    ASSERT_TRUE(stamp.IsValid());
    EXPECT_EQ(stamp.FormatISO8601(), "2024-02-29T23:59:59Z");
    EXPECT_FALSE(DateTime::ParseISO8601("2024-02-29").IsValid());
    EXPECT_EQ(DateTime::ParseISO8601("2024-02-29").FormatISO8601(), "");
    // 2023 is no leap year, so the day that passed for 2024 above is refused here, not rolled over
    // to March 1.
    EXPECT_FALSE(DateTime::ParseISO8601("2023-02-29T00:00:00Z").IsValid());
    EXPECT_FALSE(DateTime::ParseISO8601("2024-01-01T24:00:00Z").IsValid());
}

TEST(DateTimeTest, SecondsOutsideThirtyTwoBitsAreNotValid) {
    // 2147483647 is 2^31 - 1, the last second a signed 32-bit count can hold. One second later
    // must give an invalid stamp, not wrap to a negative number.
    EXPECT_EQ(DateTime::ParseISO8601("2038-01-19T03:14:07Z").GetSeconds(), 2147483647);
    EXPECT_FALSE(DateTime::ParseISO8601("2038-01-19T03:14:08Z").IsValid());
    // This would be second -1. Zero itself is a valid stamp, so GetSeconds() == 0 does not mean
    // failure.
    EXPECT_FALSE(DateTime::ParseISO8601("1969-12-31T23:59:59Z").IsValid());
    EXPECT_EQ(DateTime::ParseISO8601("1970-01-01T00:00:00Z").GetSeconds(), 0);
    EXPECT_FALSE(DateTime(-5).IsValid());
}

TEST(DateTimeTest, InvalidStampsOrderFirst) {
    const DateTime invalid, other;
    const DateTime valid(100);
    EXPECT_TRUE(invalid < valid);
    EXPECT_FALSE(valid < invalid);
    EXPECT_TRUE(valid > invalid);
    // Two invalid stamps count as equal: neither is less or greater, and >= holds both ways.
    EXPECT_FALSE(invalid < other);
    EXPECT_FALSE(invalid > other);
    EXPECT_TRUE(invalid >= other);
    EXPECT_TRUE(other >= invalid);
    EXPECT_TRUE(valid >= invalid);
    EXPECT_FALSE(invalid >= valid);
}

TEST(DateTimeTest, MillisecondsCount) {
    const Date day(2024, 5, 6);
    const DateTime a(day, Time(10, 0, 0, 100), true);
    const DateTime b(day, Time(10, 0, 0, 350), true);
    // GetSeconds drops the milliseconds, so both stamps give the same number and the order below
    // can come only from the 100 and 350.
    EXPECT_EQ(a.GetSeconds(), b.GetSeconds());
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    // (350 - 100) / 1000 = 0.25, positive because the second argument is the later one.
    EXPECT_DOUBLE_EQ(DateTime::SecondsBetween(a, b), 0.25);
    const DateTime c(Date(2024, 5, 7), Time(10, 0, 0, 100), true);
    EXPECT_DOUBLE_EQ(DateTime::SecondsBetween(a, c), 86400.0);
}

// Seconds of calendar.timegm for each text.
TEST(DateTimeTest, SecondsAreUTCWhateverTheZone) {
    const struct {
        const char* text;
        int32_t seconds;
    } cases[] = {
        {"2024-02-29T23:59:59Z", 1709251199},
        {"2024-07-01T12:30:00Z", 1719837000},
        {"1970-12-31T00:00:00Z", 31449600},
        {"2000-01-01T00:00:00Z", 946684800},
    };
    // Berlin adds a zone with summer time: the July stamp falls inside it and the winter ones
    // outside, so a conversion that went through local time would show up as shifted seconds.
    for (const char* zone : {"UTC", "Asia/Kolkata", "Europe/Berlin"}) {
        ScopedTimeZone scoped(zone);
        for (const auto& c : cases) {
            EXPECT_EQ(DateTime::ParseISO8601(c.text).GetSeconds(), c.seconds) << zone << " " << c.text;
            EXPECT_EQ(DateTime(c.seconds).FormatISO8601(), c.text) << zone;
        }
    }
}

TEST(DateTimeTest, LocalRepresentation) {
    ScopedTimeZone zone("Asia/Kolkata");
    DateTime stamp(Date(2024, 1, 1), Time(0, 0, 0, 500), true);
    const int32_t seconds = stamp.GetSeconds();
    // Changes only the representation. The instant stays, while the fields move by the zone's
    // +5:30: 00:00 becomes 05:30, and 5.5 * 3600 = 19800 seconds of offset.
    stamp.SetUTC(false);
    EXPECT_FALSE(stamp.IsUTC());
    EXPECT_EQ(stamp.GetSeconds(), seconds);
    EXPECT_EQ(stamp.GetTime().GetHours(), 5);
    EXPECT_EQ(stamp.GetTime().GetMinutes(), 30);
    EXPECT_EQ(stamp.GetTime().GetMilliseconds(), 500);
    EXPECT_DOUBLE_EQ(stamp.GetUTCOffset(), 19800.0);
    stamp.SetUTC(true);
    EXPECT_EQ(stamp.FormatISO8601(), "2024-01-01T00:00:00Z");
    // With false the fields are read as local time, so 05:30 in this zone is the same second as
    // midnight UTC above.
    const DateTime local(Date(2024, 1, 1), Time(5, 30, 0, 0), false);
    EXPECT_EQ(local.GetSeconds(), seconds);
    EXPECT_FALSE(DateTime::Now().IsUTC());
    EXPECT_TRUE(DateTime::Now().IsValid());
}

TEST(DateTimeTest, DatesTimesAndTheClock) {
    EXPECT_TRUE(Date(2024, 2, 29).IsValid());
    EXPECT_FALSE(Date(2023, 2, 29).IsValid());
    EXPECT_FALSE(Date(2023, 13, 1).IsValid());
    // April has 30 days. A date that is not valid reads back with year 0.
    EXPECT_EQ(Date(2023, 4, 31).GetYear(), 0);
    // The value counts milliseconds since midnight: 24 * 3600 * 1000 - 1 for the last one of the
    // day. A time out of range gives -1, as 0 is midnight.
    EXPECT_EQ(Time(23, 59, 59, 999).GetValue(), 86399999);
    EXPECT_EQ(Time(24, 0, 0, 0).GetValue(), -1);
    EXPECT_FALSE(Time().IsValid());
    // The clock runs while the process sleeps (a processor clock would not).
    const uint32_t before = KvelSys::GetMilliseconds();
    timespec pause{0, 30 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    // Asks for a little less than the 30 ms slept, to allow for a coarse clock. There is no upper
    // bound, since a busy machine may sleep longer.
    EXPECT_GE(KvelSys::GetMilliseconds() - before, 25u);
}
