// Dates: PDF date strings read and written, normalisation, zones and the
// display forms, each under several time zones of the machine: the results
// that do not involve the machine's zone must be the same in every one.
#include "GDate.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/stat.h>

#include "GBuffer.h"
#include "GDateStrings.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "StringTestSupport.h"

namespace {

using strtest::U8;
using strtest::Utf8;

// Writes into a fresh buffer, so one string comparison covers both the clock time shifted into the
// recorded zone and the zone suffix.
std::string PDF(const GDate& date) {
    GBuffer out;
    date.ToPDFString(out);
    return GBufferToStdString(out);
}

// Expected values in UTC, with the full year and the month counted from 1. The order is year
// first, while the GDate constructors take day, month, year.
struct Fields {
    int32_t year, month, day, hour, minute, second;
};

// The accessors give the UTC fields, not the clock time of the recorded zone. EXPECT rather than
// ASSERT lets one run report all the wrong fields under the same label.
void ExpectFields(const GDate& d, const Fields& f, const std::string& what) {
    EXPECT_EQ(d.Year(), f.year) << what;
    EXPECT_EQ(d.Month(), f.month) << what;
    EXPECT_EQ(d.Day(), f.day) << what;
    EXPECT_EQ(d.Hour(), f.hour) << what;
    EXPECT_EQ(d.Minute(), f.minute) << what;
    EXPECT_EQ(d.Second(), f.second) << what;
}

// The sign is held apart from the hours, since an offset such as -00'30' has zero hours and would
// lose it otherwise.
void ExpectZone(const GDate& d, int32_t sign, int32_t hours, int32_t minutes, const std::string& what) {
    EXPECT_EQ(d.ZoneSign(), sign) << what;
    EXPECT_EQ(d.ZoneHours(), hours) << what;
    EXPECT_EQ(d.ZoneMinutes(), minutes) << what;
}

// A zone by its database name, or the same rules written out when the
// machine has no zone database (an unknown name would quietly mean UTC).
std::string ZoneSetting(const char* name, const char* rules) {
    struct stat st;
    return ::stat((std::string("/usr/share/zoneinfo/") + name).c_str(), &st) == 0 ? name : rules;
}

// The machine's offset from UTC now, as the system's date tool prints it
// for the zone in force ("+0530").
std::string DateToolOffset() {
    // The child process inherits TZ as SetUp left it, so the tool answers for the zone under test
    // and gives a value that does not come from GDate. Any failure ends as an empty or short
    // string, which the caller has to check.
    FILE* pipe = popen("date +%z 2>/dev/null", "r");
    if (!pipe) return std::string();
    char line[32] = {};
    const bool read = fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    std::string text = read ? line : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// Runs each test with the machine's zone set to the parameter, and puts
// the zone back afterwards.
class GDateTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        fHadTZ = old != nullptr;
        // Copied at once, because the setenv that follows may invalidate the pointer getenv
        // returned.
        if (old) fOldTZ = old;
        ::setenv("TZ", GetParam(), 1);
        ::tzset();
    }
    // An unset TZ is not the same as an empty one, so a variable that was absent is removed again
    // instead of being set to "". The tzset call makes the C library take up the restored value.
    void TearDown() override {
        if (fHadTZ) {
            ::setenv("TZ", fOldTZ.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    bool fHadTZ = false;
    std::string fOldTZ;
};

// Test names may hold only letters, digits and underscores, so "Asia/Kolkata" becomes
// "Asia_Kolkata". The results must also differ from each other. The cast is needed because isalnum
// is undefined for negative char values.
std::string ZoneName(const ::testing::TestParamInfo<const char*>& info) {
    std::string name;
    for (const char* p = info.param; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// The parameters are bare pointers kept for the whole run, so the string behind them must be
// static. Being local to the function, it is built on the first call and does not depend on the
// order of static initialisation.
const char* Utc() {
    static const std::string zone = ZoneSetting("UTC", "UTC0");
    return zone.c_str();
}
const char* India() {
    // POSIX rules count the offset westwards, so "-5:30" here means five and a half hours ahead of
    // UTC.
    static const std::string zone = ZoneSetting("Asia/Kolkata", "IST-5:30");
    return zone.c_str();
}
const char* Germany() {
    // M3.5.0 is the last Sunday of March, at the default hour of 2; M10.5.0/3 is the last Sunday
    // of October at 3.
    static const std::string zone = ZoneSetting("Europe/Berlin", "CET-1CEST,M3.5.0,M10.5.0/3");
    return zone.c_str();
}
const char* EastCoast() {
    // Summer time from the second Sunday of March to the first Sunday of November.
    static const std::string zone = ZoneSetting("America/New_York", "EST5EDT,M3.2.0,M11.1.0");
    return zone.c_str();
}

INSTANTIATE_TEST_SUITE_P(Zones, GDateTest, ::testing::Values(Utc(), India(), Germany(), EastCoast()), ZoneName);

// The default date ignores the machine's zone: its offset is zero with a plus sign, and a zero
// offset is written as "Z".
TEST_P(GDateTest, TheDefaultDate) {
    const GDate date;
    ExpectFields(date, {1980, 1, 1, 0, 0, 0}, "default");
    ExpectZone(date, 1, 0, 0, "default");
    EXPECT_EQ(PDF(date), "D:19800101000000Z");
}

// Parsing returns 1 for a date read as it stands and 2 for one whose year was printed as "19" plus
// the years since 1900. The fields are then UTC, and writing adds the recorded offset back: 09:30
// at +01'00' is held as 08:30 and written as 09:30 again.
TEST_P(GDateTest, ReadsAndWritesPDFDates) {
    struct Case {
        const char* text;
        int32_t result;
        Fields utc;
        int32_t sign, hours, minutes;
        const char* written;
    };
    // A zero offset with a minus keeps sign -1 but is written as "Z". 30 February is two days past
    // the end of the month in 2013, giving 2 March, and one day past it in the leap year 2012,
    // giving 1 March. In "19100101000000" the digits split as 19, 100, 10, 10, so the year is 1900
    // + 100 and both month and day are 10.
    const Case cases[] = {
        {"D:20130215093000+01'00'", 1, {2013, 2, 15, 8, 30, 0}, 1, 1, 0, "D:20130215093000+01'00'"},
        {"D:20130215093000Z", 1, {2013, 2, 15, 9, 30, 0}, 1, 0, 0, "D:20130215093000Z"},
        {"D:20130215093000+00'00'", 1, {2013, 2, 15, 9, 30, 0}, 1, 0, 0, "D:20130215093000Z"},
        {"D:20130215093000-00'30'", 1, {2013, 2, 15, 10, 0, 0}, -1, 0, 30, "D:20130215093000-00'30'"},
        {"D:20130215093000-05'30", 1, {2013, 2, 15, 15, 0, 0}, -1, 5, 30, "D:20130215093000-05'30'"},
        {"D:20130215093000+05'30'", 1, {2013, 2, 15, 4, 0, 0}, 1, 5, 30, "D:20130215093000+05'30'"},
        {"D:20130215093000+05", 1, {2013, 2, 15, 4, 30, 0}, 1, 5, 0, "D:20130215093000+05'00'"},
        {"D:20130215093000-00'00'", 1, {2013, 2, 15, 9, 30, 0}, -1, 0, 0, "D:20130215093000Z"},
        {"20130215093000+01'00'", 1, {2013, 2, 15, 8, 30, 0}, 1, 1, 0, "D:20130215093000+01'00'"},
        // Partial dates: what is missing is the start of the period.
        {"D:2013", 1, {2013, 1, 1, 0, 0, 0}, 1, 0, 0, "D:20130101000000Z"},
        {"D:201302", 1, {2013, 2, 1, 0, 0, 0}, 1, 0, 0, "D:20130201000000Z"},
        {"D:20130215", 1, {2013, 2, 15, 0, 0, 0}, 1, 0, 0, "D:20130215000000Z"},
        {"20130215", 1, {2013, 2, 15, 0, 0, 0}, 1, 0, 0, "D:20130215000000Z"},
        {"D:2013021509Z", 1, {2013, 2, 15, 9, 0, 0}, 1, 0, 0, "D:20130215090000Z"},
        // Normalised on the calendar.
        {"D:20130230", 1, {2013, 3, 2, 0, 0, 0}, 1, 0, 0, "D:20130302000000Z"},
        {"D:20120230", 1, {2012, 3, 1, 0, 0, 0}, 1, 0, 0, "D:20120301000000Z"},
        {"D:20131231233000-01'00'", 1, {2014, 1, 1, 0, 30, 0}, -1, 1, 0, "D:20131231233000-01'00'"},
        {"D:20130101003000+01'00'", 1, {2012, 12, 31, 23, 30, 0}, 1, 1, 0, "D:20130101003000+01'00'"},
        // Inside the hour that daylight saving skips or repeats in Europe
        // and America: as UTC it is an ordinary hour.
        {"D:20130331023000Z", 1, {2013, 3, 31, 2, 30, 0}, 1, 0, 0, "D:20130331023000Z"},
        {"D:20130331023000+01'00'", 1, {2013, 3, 31, 1, 30, 0}, 1, 1, 0, "D:20130331023000+01'00'"},
        {"D:20131027023000+02'00'", 1, {2013, 10, 27, 0, 30, 0}, 1, 2, 0, "D:20131027023000+02'00'"},
        {"D:20130310023000-05'00'", 1, {2013, 3, 10, 7, 30, 0}, -1, 5, 0, "D:20130310023000-05'00'"},
        // The year 2000 printed as "19" and "100", 2013 as "19" and "113".
        {"D:191000215093000", 2, {2000, 2, 15, 9, 30, 0}, 1, 0, 0, "D:20000215093000Z"},
        {"D:191130215093000Z", 2, {2013, 2, 15, 9, 30, 0}, 1, 0, 0, "D:20130215093000Z"},
        // A date of the 1910s has the same digits and is read the same way.
        {"D:19100101000000", 2, {2000, 10, 10, 0, 0, 0}, 1, 0, 0, "D:20001010000000Z"},
        // A genuine year 1912 is not five digits long and is read as it is.
        {"D:1912", 1, {1912, 1, 1, 0, 0, 0}, 1, 0, 0, "D:19120101000000Z"},
    };
    for (const Case& c : cases) {
        // A new date for each case, because a text without a zone keeps the zone already recorded
        // and would otherwise inherit that of the case before.
        GDate date;
        EXPECT_EQ(date.ParsePDFDate(GBuffer(c.text)), c.result) << c.text;
        ExpectFields(date, c.utc, c.text);
        ExpectZone(date, c.sign, c.hours, c.minutes, c.text);
        EXPECT_EQ(PDF(date), c.written) << c.text;
    }
}

// The date starts at 09:30 in +05'30', which is 04:00 UTC. Finding both fields and zone unchanged
// after each refusal shows that nothing is stored before the whole text has been accepted.
TEST_P(GDateTest, RejectedFormsLeaveTheDateAlone) {
    // The day is checked against 1 to 31, not against the length of the month: 32 is refused here,
    // while 30 February is accepted above and carried into March. Second 60 is refused too,
    // although the constructors carry it.
    const char* rejected[] = {
        "",           "D",          "D:",           "D:201",          "201",           "D:+2013",
        "D:201Z",     "DX2013",       "D:abcd",         "D:20131302",    "D:20130015",
        "D:20130232", "D:20130200", "D:2013021524", "D:201302152360", "D:20130215235960",
        // Read as "19100" and month 21.
        "D:19100215093000",
    };
    for (const char* text : rejected) {
        GDate date(15, 2, 2013, 9, 30, 0, 1, 5, 30);
        EXPECT_EQ(date.ParsePDFDate(GBuffer(text)), 0) << text;
        ExpectFields(date, {2013, 2, 15, 4, 0, 0}, text);
        ExpectZone(date, 1, 5, 30, text);
    }
    // Text that ends early inside the buffer is read only up to there.
    GDate date;
    // The literal is split because an octal escape takes up to three digits, and "\0" followed by
    // "02" would become a single character. The length 11 is six characters, the NUL and four
    // more.
    const char withNul[] = "D:2013\0" "0215";
    EXPECT_EQ(date.ParsePDFDate(GBuffer(withNul, 11)), 1);
    ExpectFields(date, {2013, 1, 1, 0, 0, 0}, "NUL");
}

// The digits are taken as UTC, not as local time of the recorded zone. Writing then shifts them:
// 09:30 plus 5:30 gives 15:00.
TEST_P(GDateTest, WithoutAZoneTheRecordedZoneStays) {
    GDate date(1, 1, 2000, 0, 0, 0, 1, 5, 30);
    EXPECT_EQ(date.ParsePDFDate(GBuffer("D:20130215093000")), 1);
    ExpectFields(date, {2013, 2, 15, 9, 30, 0}, "no zone");
    EXPECT_EQ(PDF(date), "D:20130215150000+05'30'");
}

TEST_P(GDateTest, ComparingComparesTheInstants) {
    GDate berlin, london, later;
    ASSERT_EQ(berlin.ParsePDFDate(GBuffer("D:20130215093000+01'00'")), 1);
    ASSERT_EQ(london.ParsePDFDate(GBuffer("D:20130215083000Z")), 1);
    ASSERT_EQ(later.ParsePDFDate(GBuffer("D:20130215083001Z")), 1);
    EXPECT_EQ(berlin.Compare(london), 0);
    // Equality looks at the instant only, so dates with different recorded zones can be equal.
    EXPECT_TRUE(berlin == london);
    EXPECT_EQ(berlin.Compare(later), -1);
    EXPECT_EQ(later.Compare(berlin), 1);
    EXPECT_TRUE(later != london);
    // Every field counts, the year first.
    EXPECT_EQ(GDate(1, 1, 2014, true).Compare(GDate(31, 12, 2013, true)), 1);
    // The later date has the smaller day, so this fails if the day is compared before the month.
    EXPECT_EQ(GDate(1, 2, 2013, true).Compare(GDate(31, 1, 2013, true)), 1);
}

// With the last argument true the fields are UTC, and values out of range are carried in either
// direction: minute -30 at midnight on 1 March is 23:30 on 28 February.
TEST_P(GDateTest, ConstructorsNormaliseInUTC) {
    ExpectFields(GDate(1, 3, 2013, 0, -30, 0, true), {2013, 2, 28, 23, 30, 0}, "minute -30");
    ExpectFields(GDate(28, 2, 2013, 25, 0, 0, true), {2013, 3, 1, 1, 0, 0}, "hour 25");
    ExpectFields(GDate(31, 12, 2013, 23, 59, 60, true), {2014, 1, 1, 0, 0, 0}, "second 60");
    // Month 13 of 2013 is January 2014, and day 0 of that is the day before its first, 31 December
    // 2013.
    ExpectFields(GDate(0, 13, 2013, 0, 0, 0, true), {2013, 12, 31, 0, 0, 0}, "month 13, day 0");
    // Without a time of day the constructor takes noon, not midnight.
    ExpectFields(GDate(15, 2, 2013, true), {2013, 2, 15, 12, 0, 0}, "noon");
    // Around the daylight-saving changes of the machine's zone nothing moves.
    ExpectFields(GDate(31, 3, 2013, 1, 90, 0, true), {2013, 3, 31, 2, 30, 0}, "spring");
    ExpectFields(GDate(27, 10, 2013, 0, 150, 0, true), {2013, 10, 27, 2, 30, 0}, "autumn");
    // 1:00 plus 90 minutes is 2:30, an hour that New York's clocks skip on this day. Normalising
    // through local time would move it.
    ExpectFields(GDate(10, 3, 2013, 1, 90, 0, true), {2013, 3, 10, 2, 30, 0}, "American spring");

    // Local time of a given zone.
    const GDate zoned(15, 2, 2013, 9, 30, 0, -1, 5, 30);
    // West of UTC the offset is added: 09:30 plus 5:30 is 15:00.
    ExpectFields(zoned, {2013, 2, 15, 15, 0, 0}, "zoned");
    ExpectZone(zoned, -1, 5, 30, "zoned");
    EXPECT_EQ(PDF(zoned), "D:20130215093000-05'30'");

    // Copies normalise what FromTm left as it was.
    GDate raw;
    struct tm t = {};
    t.tm_year = 113;
    t.tm_mon = 1;
    t.tm_mday = 30;
    raw.FromTm(t);
    // FromTm stores 30 February as given, so a date filled this way can hold fields out of range
    // until it is copied or assigned.
    EXPECT_EQ(raw.Day(), 30);
    ExpectFields(GDate(raw), {2013, 3, 2, 0, 0, 0}, "copy");
    GDate assigned(1, 1, 1999, 0, 0, 0, 1, 2, 0);
    assigned = raw;
    ExpectFields(assigned, {2013, 3, 2, 0, 0, 0}, "assignment");
    // Assignment takes over the zone with the fields: the +02'00' given above is replaced by the
    // zero offset of the source.
    ExpectZone(assigned, 1, 0, 0, "assignment");
}

TEST_P(GDateTest, TheMachinesZone) {
    // The impossible -1 values show that LocalOffset really writes its results.
    int32_t sign = 0, hours = -1, minutes = -1;
    GDate::LocalOffset(sign, hours, minutes);
    const std::string offset = DateToolOffset();
    // A sign and four digits, as in "+0530": positions 1 and 2 hold the hours, 3 and 4 the
    // minutes. A zero offset counts as positive.
    if (offset.size() == 5) {
        EXPECT_EQ(sign, offset[0] == '-' ? -1 : 1);
        EXPECT_EQ(hours, std::stoi(offset.substr(1, 2)));
        EXPECT_EQ(minutes, std::stoi(offset.substr(3, 2)));
    } else {
        ADD_FAILURE() << "the date tool gave no offset";
    }

    // UTC fields: the zone recorded is the machine's.
    const GDate utc(15, 2, 2013, 9, 30, 0, true);
    ExpectFields(utc, {2013, 2, 15, 9, 30, 0}, "utc");
    // The offset recorded is the one in force now, not the one of 15 February, so in a zone with
    // summer time it depends on the day the test runs.
    ExpectZone(utc, sign, hours, minutes, "utc");

    // Local fields become UTC with the offset in force at that date, daylight
    // saving included.
    struct Case {
        int32_t day, month, hour;
    };
    // Mid-winter, mid-summer and 4 o'clock on the two European change days. By 4 the clocks have
    // already changed, so the local time exists and occurs only once.
    for (const Case& c : {Case{15, 1, 12}, Case{15, 7, 12}, Case{31, 3, 4}, Case{27, 10, 4}}) {
        const GDate local(c.day, c.month, 2013, c.hour, 0, 0, false);
        struct tm t = {};
        t.tm_year = 113;
        t.tm_mon = c.month - 1;
        t.tm_mday = c.day;
        t.tm_hour = c.hour;
        // A negative value lets mktime decide whether summer time applies at that date.
        t.tm_isdst = -1;
        const time_t instant = mktime(&t);
        struct tm u;
        gmtime_r(&instant, &u);
        ExpectFields(local, {u.tm_year + 1900, u.tm_mon + 1, u.tm_mday, u.tm_hour, u.tm_min, u.tm_sec},
                     std::to_string(c.month));
    }
    // Values worked out by hand, independent of mktime. New York matches none of the branches and
    // rests on the comparison above.
    const std::string zone = GetParam();
    if (zone == "UTC" || zone == "UTC0") {
        ExpectFields(GDate(15, 7, 2013, 12, 0, 0, false), {2013, 7, 15, 12, 0, 0}, "UTC");
    } else if (zone.find("Kolkata") != std::string::npos || zone.find("IST") != std::string::npos) {
        ExpectFields(GDate(15, 7, 2013, 12, 0, 0, false), {2013, 7, 15, 6, 30, 0}, "India");
        ExpectZone(utc, 1, 5, 30, "India");
        // India has no summer time, so the recorded offset is the same all year and the written
        // form can be fixed. For Berlin it changes with the season, so only the fields are checked
        // there.
        EXPECT_EQ(PDF(utc), "D:20130215150000+05'30'");
    } else if (zone.find("Berlin") != std::string::npos || zone.find("CET") != std::string::npos) {
        ExpectFields(GDate(15, 7, 2013, 12, 0, 0, false), {2013, 7, 15, 10, 0, 0}, "Berlin summer");
        ExpectFields(GDate(15, 1, 2013, 12, 0, 0, false), {2013, 1, 15, 11, 0, 0}, "Berlin winter");
    }

    // Set keeps the recorded zone.
    GDate set(1, 1, 2000, 0, 0, 0, -1, 3, 0);
    // The fields are given in UTC, and the -03'00' from construction must survive, unlike in the
    // constructor, which records the machine's zone.
    set.Set(15, 2, 2013, 9, 30, 0, true);
    ExpectFields(set, {2013, 2, 15, 9, 30, 0}, "set");
    ExpectZone(set, -1, 3, 0, "set");
}

// The clock is read before and after, so the date must lie between the two readings, however slow
// the run is.
TEST_P(GDateTest, Now) {
    const time_t before = time(nullptr);
    const GDate now(true);
    const time_t after = time(nullptr);
    struct tm t = {};
    now.ToTm(t);
    EXPECT_EQ(t.tm_isdst, -1);
    // ToTm gives UTC fields, so timegm is the inverse; mktime would read them as local time.
    const time_t instant = timegm(&t);
    EXPECT_GE(instant, before);
    EXPECT_LE(instant, after);
    int32_t sign, hours, minutes;
    GDate::LocalOffset(sign, hours, minutes);
    ExpectZone(now, sign, hours, minutes, "now");
}

// ToTm hands out UTC, so 09:30:05 at +01'00' appears as hour 8, with the year counted from 1900
// and the month from 0.
TEST_P(GDateTest, BrokenDownTimes) {
    GDate date(15, 2, 2013, 9, 30, 5, 1, 1, 0);
    struct tm t;
    date.ToTm(t);
    EXPECT_EQ(t.tm_year, 113);
    EXPECT_EQ(t.tm_mon, 1);
    EXPECT_EQ(t.tm_mday, 15);
    EXPECT_EQ(t.tm_hour, 8);
    EXPECT_EQ(t.tm_min, 30);
    EXPECT_EQ(t.tm_sec, 5);
    EXPECT_EQ(t.tm_isdst, -1);
    t.tm_hour = 30;
    date.FromTm(t);
    // Hour 30 is kept without being carried into the next day, and the recorded zone is not
    // touched.
    EXPECT_EQ(date.Hour(), 30);
    ExpectZone(date, 1, 1, 0, "FromTm");
}

TEST_P(GDateTest, DisplayForms) {
    GStringTable::Terminate();
    GDateAddStrings();
    // Month names have the string numbers 2400 plus the month, so they must be added before a date
    // is formatted.
    EXPECT_EQ(Utf8(GStringTable::GetString(2401)), "January");
    EXPECT_EQ(Utf8(GStringTable::GetString(2412)), "December");

    GDate date;
    // Half past midnight at +01'00' is 23:30:05 UTC on the day before, so the local and UTC forms
    // differ in day as well as hour.
    ASSERT_EQ(date.ParsePDFDate(GBuffer("D:20130215003005+01'00'")), 1);
    GString out;
    // The flag chooses UTC when true and the recorded zone when false. An empty pattern gives the
    // default form.
    date.FormatDate(out, false, GString());
    EXPECT_EQ(Utf8(out), "February 15, 2013");
    date.FormatDate(out, true, GString());
    EXPECT_EQ(Utf8(out), "February 14, 2013");
    date.FormatTime(out, false, GString());
    EXPECT_EQ(Utf8(out), "00:30:05");
    date.FormatTime(out, true, GString());
    EXPECT_EQ(Utf8(out), "23:30:05");
    // In a date pattern %1 is the day, %2 the month's name and %3 the year; in a time pattern they
    // are seconds, minutes and hours.
    date.FormatDate(out, false, U8("%1. %2 %3"));
    EXPECT_EQ(Utf8(out), "15. February 2013");
    date.FormatTime(out, false, U8("%3h%2m%1s"));
    EXPECT_EQ(Utf8(out), "00h30m05s");

    GDate minus;
    // The opposite case: 23:30 at -01'30' is 01:00 UTC, which crosses into the next day, month and
    // year.
    ASSERT_EQ(minus.ParsePDFDate(GBuffer("D:20131231233000-01'30'")), 1);
    minus.FormatDate(out, false, GString());
    EXPECT_EQ(Utf8(out), "December 31, 2013");
    minus.FormatDate(out, true, GString());
    EXPECT_EQ(Utf8(out), "January 1, 2014");
    GStringTable::Terminate();
}

}  // namespace
