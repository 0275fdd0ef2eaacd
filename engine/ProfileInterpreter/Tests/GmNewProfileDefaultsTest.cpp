// The settings of a new profile, written into a profile file, saved and
// opened again.
#include <gtest/gtest.h>

#include <string>

#include "GmInterpreterTestSupport.h"
#include "GmNewProfileDefaults.h"

namespace {

class GmNewProfileDefaultsTest : public gmitest::InterpreterTest {
protected:
    // Runs the given writer on the profile of a new file, saves it, and returns the profile as
    // read back from disk, so the tests see stored values and not those in memory.
    template <typename Write>
    GmProfile& Written(Write write) {
        // The number of files opened so far keeps the names apart: the first call writes new0.qvp,
        // the second new1.qvp.
        const std::string path = File("new" + std::to_string(fFiles.size()) + ".qvp");
        {
            // The inner block ends the writing object before the same path is opened for reading.
            GmProfileFile file(gmtest::PathOf(path), true);
            write(*file.GetProfile());
            EXPECT_TRUE(file.WriteToFile());
        }
        // fFiles keeps the reopened file alive, and with it the returned reference, so a test can
        // hold the profiles of two calls at once.
        fFiles.emplace_back(new GmProfileFile(gmtest::PathOf(path), false));
        EXPECT_TRUE(fFiles.back()->IsValid());
        return *fFiles.back()->GetProfile();
    }
    // Returns the setting as text, so the exact spelling counts: 5.000000 is not the same as 5.
    static std::string Text(const GmProfile& profile, int32_t key) {
        return profile.GetSetting(key).ToStdString(GUTF8Encoding::Instance());
    }
};

TEST_F(GmNewProfileDefaultsTest, StampedThirteenThenUpgradedToFifteen) {
    GmProfile& before = Written([](GmProfile& p) { WriteNewProfileSettings(p); });
    EXPECT_EQ(Text(before, 2100), "13");
    GmProfile& after = Written([](GmProfile& p) { WriteNewProfileDefaults(p); });
    EXPECT_EQ(Text(after, 2100), "15");
    for (GmProfile* profile : {&before, &after}) {
        // A key that was never written also reads as 0 here, which is why the loop with HasSetting
        // below is needed to tell absent keys from stored zeros.
        for (int32_t key = 1000; key <= 1035; ++key) EXPECT_EQ(GmProfileBuild::ReadInt(*profile, key), 0) << key;
        for (int32_t key = 2001; key <= 2005; ++key) EXPECT_EQ(Text(*profile, key), "1") << key;
        // Not written at all.
        for (int32_t key : {1011, 1012, 1016, 1032, 1033, 1034, 1035}) EXPECT_FALSE(profile->HasSetting(key)) << key;
    }
}

TEST_F(GmNewProfileDefaultsTest, DerivedAndFixedValues) {
    GmProfile& profile = Written([](GmProfile& p) { WriteNewProfileDefaults(p); });
    // Real numbers are stored with six decimals and whole numbers without any, so a new row must
    // use the form its key is written in.
    const struct {
        int32_t key;
        const char* text;
    } rows[] = {
        {38071, "200"}, {38076, "600"}, {38073, "400"}, {38078, "3550"},
        {39000, "0"}, {39001, ""}, {39002, ""}, {39003, ""}, {40100, ""},
        {40000, "2"}, {40001, "2"}, {25205, "2"}, {25202, "2"},
        {37242, "0.000000"}, {37243, "0.000000"}, {37244, "0.000000"}, {37245, "0.000000"},
        {6002, "0.000000"}, {6003, "0.000000"}, {22001, "5.000000"}, {23001, "0.140000"},
        {4014, "PDFWriter"}, {4201, "unknown"}, {30203, "GWG_GenericCMYK"}, {37221, "Unknown"},
        {37204, "CGATS TR 001"}, {37205, "http://www.color.org"}, {37206, "CMYK"},
        {9295, "1"}, {9298, "0"}, {9311, "1"}, {9411, "1"}, {38010, "1"}, {38011, "1"}, {40101, "1"}, {40103, "0"},
        {6201, "2"}, {6202, "1"}, {6203, "0"}, {6204, "3"}, {6205, "4"}, {8008, "2"}, {11005, "340"},
    };
    for (const auto& row : rows) EXPECT_EQ(Text(profile, row.key), row.text) << row.key;
}

}  // namespace
