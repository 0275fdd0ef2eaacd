/*
 * Checks the conversions between editor and engine values for dates, paths and strings. Calendar
 * dates and paths go there and back, so a loss in either direction shows. Invalid times of day are
 * fed in through a broken-down time, since the date's ordinary setters would normalise them away.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>

#include "EngineTypes.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"
#include "Uni16Conversions.h"

namespace {

GDate EngineDate(int year, int month, int day, int hour, int minute, int second) {
    // The engine normalises fields it is given; a broken-down time is taken
    // as it stands, as a damaged file may bring it.
    std::tm fields = {};
    // tm counts years from 1900 and months from 0, so February 2024 is stored as 124 and 1.
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    GDate date;
    date.FromTm(fields);
    return date;
}

TEST(EngineTypesTest, FromEngineDateValidatesTheTimeOfDay) {
    // The pairs sit on both sides of each limit: 23:59:59 is the last valid second, while hour 24,
    // minute 60 and second 60 are each one too many.
    struct Case {
        int hour, minute, second;
        bool valid;
    } const cases[] = {{24, 0, 0, false}, {23, 59, 59, true}, {0, 0, 0, true}, {12, 60, 0, false}, {12, 0, 60, false}};
    for (const Case& c : cases) {
        const KvelColor::EditorDateTime out = KvelColor::FromEngineDate(EngineDate(2024, 2, 29, c.hour, c.minute, c.second));
        EXPECT_EQ(out.time.IsValid(), c.valid) << c.hour << ":" << c.minute << ":" << c.second;
        if (c.valid) {
            // The value is milliseconds since midnight: 23:59:59 gives 82800000 + 3540000 + 59000
            // = 86399000.
            EXPECT_EQ(out.time.GetValue(), c.hour * 3600000 + c.minute * 60000 + c.second * 1000);
        } else {
            EXPECT_EQ(out.time.GetValue(), -1);
        }
        // An invalid time leaves the date intact, as the two parts are judged separately.
        EXPECT_TRUE(out.date.IsValid());
        EXPECT_EQ(out.date.GetYear(), 2024);
        EXPECT_EQ(out.date.GetMonth(), 2);
        EXPECT_EQ(out.date.GetDay(), 29);
        EXPECT_TRUE(out.flag);
    }
    // 2023 is no leap year, so here the date fails although 01:00:00 is a good time.
    EXPECT_FALSE(KvelColor::FromEngineDate(EngineDate(2023, 2, 29, 1, 0, 0)).date.IsValid());
}

TEST(EngineTypesTest, ToEngineDateDropsTheMilliseconds) {
    const GDate date = KvelColor::ToEngineDate(KvelSys::Date(2021, 6, 15), KvelSys::TimeOfDay(10, 20, 30, 999));
    EXPECT_EQ(date.Second(), 30);
    const KvelColor::EditorDateTime back = KvelColor::FromEngineDate(date);
    EXPECT_EQ(back.time.GetSeconds(), 30);
    EXPECT_EQ(back.time.GetMilliseconds(), 0);
}

TEST(EngineTypesTest, PathsKeepCharactersOutsideAscii) {
    // A file specification asks the file system about its folder: the folder is made.
    ovtest::ScratchDir scratch;
    // The literal is split before the e because a hex escape takes in every hex digit that follows
    // it.
    const std::string utf8 = scratch.File("gr\xc3\xb6\xc3\x9f" "e/Bild.tif");
    ASSERT_EQ(mkdir(scratch.File("gr\xc3\xb6\xc3\x9f" "e").c_str(), 0700), 0);
    KvelSys::Core::uni16string wide;
    ASSERT_TRUE(KvelSys::Core::Utf8ToUni16String(utf8, wide));
    const KvelSys::FileSpec spec(wide);
    const GPathName path = KvelColor::ToEnginePath(spec);
    EXPECT_EQ(path.GetPlatformPath().ToStdString(GUTF8Encoding::Instance()), utf8);
    KvelSys::Core::uni16string back;
    KvelColor::ToFileSpec(path).GetPath(back);
    EXPECT_TRUE(back == wide);
    EXPECT_TRUE(KvelColor::ToFileSpec(path) == spec);
}

TEST(EngineTypesTest, AnEmptySpecificationGivesAnEmptyPath) {
    EXPECT_TRUE(KvelColor::ToEnginePath(KvelSys::FileSpec()).GetString().IsEmpty());
}

TEST(EngineTypesTest, StringsConvertBothWays) {
    KvelSys::Core::uni16string text(u"Gr\u00fc\u00dfe \u4e2d");
    const GString engine = KvelColor::ToEngineString(text);
    EXPECT_TRUE(engine.IsUnicode());
    // Each character here fits one UTF-16 unit, so both sides count 7.
    EXPECT_EQ(engine.UnitLength(), static_cast<int32_t>(text.size()));
    EXPECT_TRUE(KvelColor::ToUni16String(engine) == text);
    EXPECT_EQ(KvelColor::ToStdString(GBuffer("abc")), "abc");
}

}  // namespace
