// The revision upgrade of version-2 profiles and the attached data of a
// setting: each step against its revision and stamp, the characterization
// fill, the dates an upgrade keeps, and extraction into files.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "GDate.h"
#include "GCColorManipulation.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GICCProfileReader.h"
#include "GPathName.h"
#include "GmInterpreterTestSupport.h"
#include "GmProfileData.h"
#include "GmProfileRevision.h"

namespace {

using gmitest::Settings;

// Builds profiles with a chosen revision and stamp, runs the upgrade on them and reads the
// settings back as text. The stamp in key 2100 decides which numbered steps still run, while a few
// repairs run every time, so many tests set the stamp to 15 to see those repairs alone. Further
// tests cover the extraction and copying of attached data, which the upgrade needs to carry an ICC
// profile from an old key to a new one.
class GmProfileRevisionTest : public gmitest::InterpreterTest {
protected:
    // An absent key and an empty one both give an empty string here. Tests that must tell them
    // apart ask HasSetting.
    static std::string Text(const GmProfile& profile, int32_t key) {
        return profile.GetSetting(key).ToStdString(GUTF8Encoding::Instance());
    }
    // Turns the last change date into its PDF text form, so two dates can be compared and an unset
    // one can be noticed as an empty string.
    static std::string Date(const GmProfile& profile) {
        GDate date;
        profile.GetLastChanged(date);
        GBuffer text;
        date.ToPDFString(text);
        return GBufferToStdString(text);
    }
    static void Attach(GmProfile& profile, int32_t key, const std::string& bytes) {
        gmitest::AttachData(profile, key, bytes);
    }
    // Binary mode keeps line-end bytes in ICC data untouched on platforms that translate them. A
    // file that cannot be opened reads as empty.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool Exists(const std::string& path) { return std::ifstream(path).good(); }
};

TEST_F(GmProfileRevisionTest, ANewProfileRunsTheLastThreeSteps) {
    // The version says 2.0 but the stamp says 13, and the stamp prevails: the early steps count as
    // done. 35004 and 35007 are given texts so that the characterization fill leaves them alone.
    GmProfile& profile = Profile({{2100, "13"}, {8008, "1"}, {28012, "1"}, {35004, "X"}, {35007, "Y"}}, 2, 0);
    UpgradeProfileRevision(profile);
    EXPECT_EQ(Text(profile, 40202), "1");
    EXPECT_EQ(Text(profile, 40207), "CGATS TR 001");
    EXPECT_EQ(Text(profile, 40208), "http://www.color.org");
    EXPECT_EQ(Text(profile, 40209), "CMYK");
    EXPECT_EQ(Text(profile, 40253), "1");
    EXPECT_EQ(Text(profile, 40218), "0");
    EXPECT_EQ(Text(profile, 8008), "2");
    EXPECT_EQ(Text(profile, 2100), "15");
    // Steps 1 to 13 did not run.
    for (int32_t key : {34004, 34011, 38010, 37221, 9298, 39202, 38015, 38071, 40000, 40100})
        EXPECT_FALSE(profile.HasSetting(key)) << key;
    // Only the fall-backs of steps 9 and 11.
    EXPECT_EQ(Text(profile, 9311), "1");
    // Neither 9311 nor 9411 was set, so these values come from the repairs that run whatever the
    // stamp is.
    EXPECT_EQ(Text(profile, 9411), "1");
}

// A PDF/A output intent that is to carry a profile but holds none that can
// be extracted gets the packaged CMYK profile; one that holds a profile
// keeps it. The temporary file goes either way.
TEST_F(GmProfileRevisionTest, StepFifteenSuppliesTheDefaultCMYKProfile) {
    GPathName fallback;
    GCColorManipulation::Instance().GetDefaultProfilePath(4, fallback);
    // The path is empty when no such profile is installed. The comparison of bytes below would
    // then have nothing to compare with, so the test is skipped and does not fail.
    if (fallback.GetString().IsEmpty()) GTEST_SKIP() << "needs a packaged CMYK profile";
    GmProfile& without = Profile({{2100, "13"}, {40203, "1"}}, 2, 0);
    UpgradeProfileRevision(without);
    EXPECT_EQ(Text(without, 40205), "Artifex CMYK SWOP Profile");
    // 40206 marks the supplied default. It stays absent below, where the profile brings its own
    // data.
    EXPECT_EQ(Text(without, 40206), "1");
    const std::string copy = File("fallback.icc");
    ASSERT_TRUE(ExtractProfileData(without, 40205, gmtest::PathOf(copy)));
    EXPECT_EQ(Read(copy), Read(fallback.GetString().ToStdString(GUTF8Encoding::Instance())));

    GmProfile& with = Profile({{2100, "13"}, {40203, "1"}, {40205, "Mine"}}, 2, 0);
    // A description alone is not enough to count as a profile: extraction needs the text and the
    // data, and without the data the step would put the packaged profile in place of "Mine".
    Attach(with, 40205, "my profile");
    UpgradeProfileRevision(with);
    EXPECT_EQ(Text(with, 40205), "Mine");
    EXPECT_FALSE(with.HasSetting(40206));

    GmProfile& off = Profile({{2100, "13"}, {40203, "0"}}, 2, 0);
    UpgradeProfileRevision(off);
    EXPECT_FALSE(off.HasSetting(40205));
    // The step still ran with 40203 switched off, as this value shows; only the profile is left
    // out.
    EXPECT_EQ(Text(off, 40218), "0");
    // Checked once after all three upgrades, so it covers the supplied, the kept and the
    // switched-off case.
    EXPECT_TRUE(TempFiles("pdfaProfile_").empty());
}

TEST_F(GmProfileRevisionTest, TheOldestProfileRunsEveryStep) {
    // There is no 2100 here, so with revision 0 no step counts as done. Several values travel
    // through more than one step: "_spot" in 12006 is expected in 31015 and again in 40100.
    GmProfile& profile = Profile({{1027, "1"}, {30000, "1"}, {30003, "1"}, {30201, "1"}, {30202, "0"},
                                  {30203, "Coated"}, {12006, "_spot"}, {28012, "1"}, {2002, "1"}, {2003, "1"},
                                  {2004, "1"}, {2005, "1"}, {1006, "1"}, {37001, "2"}, {31004, "3"},
                                  {25001, "250"}, {25003, "20"}, {25005, "-80"}, {25007, "300"}, {25205, "7"}},
                                 2, 0);
    // The data has to be attached before the upgrade, since the step that copies 30203 to 31201
    // takes both the text and the data.
    Attach(profile, 30203, "icc bytes");
    UpgradeProfileRevision(profile);
    const struct {
        int32_t key;
        const char* value;
    } rows[] = {{1028, "1"},     {1029, "1"},     {31000, "1"},    {31001, ""},     {31003, "1"},   {31200, "1"},
                {31202, "0"},    {31201, "Coated"}, {31015, "_spot"}, {34004, "1"},  {34006, "1"},   {34008, "2"},
                {34010, "1"},    {34011, "1"},    {38010, "1"},    {38011, "1"},    {9295, "1"},    {37221, "Unknown"},
                {37204, "CGATS TR 001"}, {37206, "CMYK"}, {37242, "0.000000"}, {9298, "1"}, {9398, "1"}, {9310, "0"},
                {39000, "0"},    {39001, "3"},    {39002, ""},     {39202, "1"},    {9311, "1"},    {38015, "1"},
                {38071, "300"},  {38073, "0"},    {38076, "1"},    {38078, "250"},  {40000, "7"},   {40100, "_spot"},
                {40101, "0"},    {40202, "1"},    {8008, "2"},     {2100, "15"}};
    // Step 6 clears 37001 before step 9 copies it.
    for (const auto& row : rows) EXPECT_EQ(Text(profile, row.key), row.value) << row.key;
    // The profile file came over with its data.
    const std::string path = File("copied.icm");
    ASSERT_TRUE(ExtractProfileData(profile, 31201, gmtest::PathOf(path)));
    EXPECT_EQ(Read(path), "icc bytes");
}

// A profile this program saved (stamp 15) keeps its codes.
TEST_F(GmProfileRevisionTest, NewerSelectorsAreResetOnlyFromStampTen) {
    // The reset applies to stamps 10 to 14. At 9 or without a stamp the codes stay, and 15 marks a
    // profile whose codes are current.
    const struct {
        const char* stamp;
        const char* expected;
    } rows[] = {{"10", "0"}, {"14", "0"}, {"15", "7"}, {"9", "7"}, {"", "7"}};
    for (const auto& row : rows) {
        // 39000 holds exactly the highest code that is kept, 5, so it shows the limit is not
        // itself reset, while the 7 in 39002 lies above it.
        Settings settings{{39002, "7"}, {39000, "5"}, {39003, "6"}};
        // The empty stamp in the last row stands for a profile without key 2100, not for one that
        // holds an empty text.
        if (*row.stamp) settings[2100] = row.stamp;
        GmProfile& profile = Profile(settings, 2, 15);
        UpgradeProfileRevision(profile);
        EXPECT_EQ(Text(profile, 39002), row.expected) << row.stamp;
        EXPECT_EQ(Text(profile, 39000), "5") << row.stamp;
        EXPECT_EQ(Text(profile, 39003), *row.expected == '0' ? "0" : "6") << row.stamp;
    }
}

// Each empty characterization is filled from its index alone; one the user
// set stays, and an index outside the table fills nothing.
TEST_F(GmProfileRevisionTest, EmptyCharacterizationsAreFilledFromTheirIndex) {
    // 31010 is the index for 35004 to 35006, and 30204 the one for 35007 to 35009. An absent index
    // reads as 0, the first table entry. The identifier decides for its group: where it is set,
    // the other two stay as they are, even if empty, as with "FOGRA39" in the first row.
    const struct {
        Settings settings;
        const char *id1, *reg1, *text1, *id2, *reg2, *text2;
    } rows[] = {
        {{{31010, "3"}, {35007, "FOGRA39"}, {35009, "mine"}},
         "OF-COM-PO-P3-F60", "http://www.color.org", "CMYK", "FOGRA39", "", "mine"},
        {{{31010, "8"}, {30204, "1"}},
         "OF-COM-NE-P4-F60", "http://www.color.org", "CMYK", "OF-COM-PO-P1-F60", "http://www.color.org", "CMYK"},
        {{}, "CGATS TR 001", "http://www.color.org", "CMYK", "CGATS TR 001", "http://www.color.org", "CMYK"},
        {{{31010, "9"}, {30204, "-1"}, {35005, "kept"}}, "", "kept", "", "", "", ""},
        {{{35004, "Mine"}, {35007, "Yours"}, {31010, "2"}}, "Mine", "", "", "Yours", "", ""},
    };
    for (const auto& row : rows) {
        Settings settings = row.settings;
        // With the stamp at 15 the numbered steps stay out, so what changes comes from the fill
        // alone.
        settings[2100] = "15";
        GmProfile& profile = Profile(settings, 2, 15);
        UpgradeProfileRevision(profile);
        EXPECT_EQ(Text(profile, 35004), row.id1);
        EXPECT_EQ(Text(profile, 35005), row.reg1);
        EXPECT_EQ(Text(profile, 35006), row.text1);
        EXPECT_EQ(Text(profile, 35007), row.id2);
        EXPECT_EQ(Text(profile, 35008), row.reg2);
        EXPECT_EQ(Text(profile, 35009), row.text2);
    }
}

// Shows the difference between the repairs: 8008 and 9311 are overwritten from 0, but the 3 in
// 9411 is kept, although an absent 9411 becomes 1. Though 40203 is on, 40206 and 40218 stay
// absent, because step 15 does not run.
TEST_F(GmProfileRevisionTest, ACurrentProfileOnlyGetsWhatAlwaysRuns) {
    GmProfile& profile = Profile({{2100, "15"}, {8008, "0"}, {9311, "0"}, {9411, "3"}, {35004, "A"}, {35007, "B"},
                                  {14038, "0"}, {14009, "1"}, {14014, "1"}, {38071, "0"}, {40203, "1"}},
                                 2, 15);
    UpgradeProfileRevision(profile);
    EXPECT_EQ(Text(profile, 8008), "2");
    EXPECT_EQ(Text(profile, 9311), "1");
    EXPECT_EQ(Text(profile, 9411), "3");
    EXPECT_EQ(Text(profile, 14038), "0");
    EXPECT_EQ(Text(profile, 38071), "0");
    for (int32_t key : {35005, 40218, 40202, 40206, 38015, 39202}) EXPECT_FALSE(profile.HasSetting(key)) << key;
}

TEST_F(GmProfileRevisionTest, AColourSetWithoutSpotEntryAimsAtGray) {
    // A first member of 0 means that no spot entry is added, and only then does 14038 turn from 0
    // to -1.
    for (const auto& entry : std::vector<std::pair<int32_t, const char*>>{{0, "-1"}, {14030, "0"}, {14009, "0"}}) {
        Settings settings{{2100, "15"}, {14038, "0"}, {14002, "1"}, {14028, "1"}};
        // The comma joins both assignments into one statement, so the if governs them together. An
        // entry needs its key and the one five above it, such as 14009 and 14014.
        if (entry.first) settings[entry.first] = "1", settings[entry.first + 5] = "1";
        GmProfile& profile = Profile(settings, 2, 15);
        UpgradeProfileRevision(profile);
        EXPECT_EQ(Text(profile, 14038), entry.second) << entry.first;
    }
}

TEST_F(GmProfileRevisionTest, AnUpgradeAloneKeepsDatesAndTheChangedFlag) {
    // The 7 in 39001 is above the limit and the stamp is 10, so the upgrade really changes
    // settings. Otherwise the unchanged flag and date would prove nothing.
    GmProfile& profile = Profile({{2100, "10"}, {39001, "7"}}, 2, 3);
    ASSERT_FALSE(profile.IsModified());
    const std::string before = Date(profile);
    // Two empty texts would compare equal below, so the profile must have a date to begin with.
    ASSERT_FALSE(before.empty());
    UpgradeProfileRevision(profile);
    EXPECT_EQ(Text(profile, 39001), "0");
    EXPECT_EQ(Text(profile, 2100), "15");
    EXPECT_FALSE(profile.IsModified());
    EXPECT_EQ(Date(profile), before);

    // A profile changed before stays changed.
    GmProfile& changed = Profile({{2100, "3"}}, 2, 3);
    // The flag set here must outlive the upgrade. Clearing it afterwards, instead of putting back
    // its former state, would lose the user's own change.
    changed.SetSettingText(1, GString("x"));
    UpgradeProfileRevision(changed);
    EXPECT_TRUE(changed.IsModified());
}

TEST_F(GmProfileRevisionTest, OnlyVersionTwoIsUpgraded) {
    for (int32_t major : {1, 3}) {
        GmProfile& profile = Profile({{2100, "10"}, {39000, "7"}}, major, 0);
        try {
            UpgradeProfileRevision(profile);
            ADD_FAILURE() << major;
        } catch (const GException& e) {
            EXPECT_EQ(e.GetID(), 2450);
        }
        // Stamp 10 would have this 7 reset in a version-2 profile. Together with the missing 8008
        // it shows that the version is checked before anything is written.
        EXPECT_EQ(Text(profile, 39000), "7");
        EXPECT_FALSE(profile.HasSetting(8008));
        EXPECT_FALSE(profile.IsModified());
        // The inner function refuses the version as well, so calling it directly does not get
        // round the check.
        EXPECT_THROW(ApplyRevisionUpgrades(profile), GException);
    }
}

TEST_F(GmProfileRevisionTest, OutputConditionsAreFoundByTheirExactText) {
    EXPECT_EQ(FindOutputConditionIndex(GString("CGATS TR 001")), 0);
    // 8 is the last index of the table; the fill test above gets nothing for 9.
    EXPECT_EQ(FindOutputConditionIndex(GString("OF-COM-NE-P4-F60")), 8);
    // A difference in case or a trailing space is enough for -1. Callers must test for it, as 0 is
    // a valid index.
    EXPECT_EQ(FindOutputConditionIndex(GString("of-com-ne-p4-f60")), -1);
    EXPECT_EQ(FindOutputConditionIndex(GString("CGATS TR 001 ")), -1);
    EXPECT_EQ(FindOutputConditionIndex(GString("")), -1);
}

TEST_F(GmProfileRevisionTest, ResetIfAboveOnlyAboveTheLimit) {
    GmProfile& profile = Profile({{1, "6"}, {2, "5"}, {3, "abc"}}, 2, 15);
    ResetIfAbove(profile, 1, 5, 0);
    ResetIfAbove(profile, 2, 5, 0);
    // Text that is not a number still reads as more than -1, so this limit replaces it with 9.
    ResetIfAbove(profile, 3, -1, 9);
    EXPECT_EQ(Text(profile, 1), "0");
    EXPECT_EQ(Text(profile, 2), "5");
    EXPECT_EQ(Text(profile, 3), "9");
}

TEST_F(GmProfileRevisionTest, DataIsExtractedOnlyUnderADescription) {
    GmProfile& profile = Profile({{31201, "Some profile"}, {31204, ""}, {31205, "no data"}}, 2, 15);
    // The length is given because the first byte is zero and would end a plain C string at once:
    // three control bytes and six letters make 9.
    Attach(profile, 31201, std::string("\0\1\2binary", 9));
    Attach(profile, 31204, "hidden");
    // Puts plain text where the data stream belongs, so the key has a description but nothing that
    // can be extracted.
    profile.SetSettingText(31205 + GmProfileData::kDataKeyOffset, GString("text, not a stream"));

    const std::string path = File("out.icm");
    {
        // The temporary stream closes at the end of the statement, so the 37 characters are on
        // disk before extraction. If the file were not truncated, the 9 extracted bytes would be
        // followed by the old remainder.
        std::ofstream(path) << "a longer earlier content that must go";
    }
    ASSERT_TRUE(ExtractProfileData(profile, 31201, gmtest::PathOf(path)));
    EXPECT_EQ(Read(path), std::string("\0\1\2binary", 9));
    // Three ways to have nothing to extract: data under an empty description, a description whose
    // data is no stream, and neither of them.
    for (int32_t key : {31204, 31205, 31206}) {
        const std::string none = File("none" + std::to_string(key) + ".icm");
        EXPECT_FALSE(ExtractProfileData(profile, key, gmtest::PathOf(none))) << key;
        EXPECT_FALSE(Exists(none)) << key;
    }
}

// Data that decodes to more than an ICC profile may hold (a few kilobytes
// of Flate data can) is refused with the engine's error, and the file is
// not written.
TEST_F(GmProfileRevisionTest, DataLargerThanAnICCProfileIsRefused) {
    GmProfile& profile = Profile({{31201, "Huge profile"}}, 2, 15);
    // One byte above the limit, the smallest size that must be refused. The cast comes before the
    // addition, so the sum is formed in size_t.
    Attach(profile, 31201, std::string(static_cast<size_t>(GICCProfileReader::kMaxProfileSize) + 1, '\0'));
    const std::string path = File("huge.icm");
    // Stays 0 if nothing is thrown, so the comparison with 2450 below also fails when the data is
    // accepted.
    int32_t refused = 0;
    GString text;
    try {
        ExtractProfileData(profile, 31201, gmtest::PathOf(path));
    } catch (const GException& e) {
        refused = e.GetID();
        text = e.GetMessageText();
    }
    EXPECT_EQ(refused, 2450);
    // The same number is used for the wrong-version error above, so the text is what identifies
    // this refusal.
    EXPECT_NE(text.ToStdString(GUTF8Encoding::Instance()).find("larger than an ICC profile"), std::string::npos);
    EXPECT_FALSE(Exists(path));
}

TEST_F(GmProfileRevisionTest, CopyingAValueCarriesOrDropsItsData) {
    GmProfile& profile = Profile({{100, "With data"}, {200, "Without"}, {300, "old"}}, 2, 15);
    Attach(profile, 100, "payload");
    Attach(profile, 300, "stale");
    CopyProfileValueWithData(profile, 100, 101);
    // The target already has data of its own and the source has none. The stale data must go, or
    // "Without" would be stored with a stream that belonged to "old".
    CopyProfileValueWithData(profile, 200, 300);
    EXPECT_EQ(Text(profile, 101), "With data");
    const std::string path = File("copy.icm");
    ASSERT_TRUE(ExtractProfileData(profile, 101, gmtest::PathOf(path)));
    EXPECT_EQ(Read(path), "payload");
    EXPECT_EQ(Text(profile, 300), "Without");
    EXPECT_FALSE(profile.HasSetting(320));
}

}  // namespace
