// What the spot-colour categories of a profile build, as run-table dumps
// written from the settings by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GmInterpreterTestSupport.h"

namespace {

using gmitest::kSelectAll;
using gmitest::Lines;
using gmitest::Selected;
using gmitest::Settings;

// Each test gives profile settings as numeric keys with string values, has Build turn them into a
// run table and compares the dump line by line. Order, repeated selections and levels are
// therefore all part of what is expected.
class GmSpotColorBuilderTest : public gmitest::InterpreterTest {
protected:
    // This form also hands out the result code, for tests that feed values outside the accepted
    // range.
    std::string Dump(const Settings& settings, int32_t& result) { return Build(&Profile(settings), result); }
    std::string Dump(const Settings& settings) { return Build(&Profile(settings)); }
};

// 12200 and 12201 switch on changes of the categories at 12000 and 12003. With those categories
// unset they build nothing, and only the shared selection is left.
TEST_F(GmSpotColorBuilderTest, TheSharedSelectionIsAlwaysThere) {
    EXPECT_EQ(Dump({{1009, "1"}, {12200, "1"}, {12201, "1"}}), Lines({kSelectAll}));
}

TEST_F(GmSpotColorBuilderTest, SeparationAllInsideABox) {
    struct Case {
        const char* box;
        int32_t code;
        int32_t context;
    };
    // The box setting is not the region code: "3" gives 5 and "4" gives 3. The unknown "9" falls
    // back to the row for "0".
    const Case cases[] = {{"0", 1, 4309740}, {"1", 2, 4309741}, {"2", 4, 4309742},
                          {"3", 5, 4309743}, {"4", 3, 4309744}, {"9", 1, 4309740}};
    for (const Case& c : cases) {
        // Starting at -1, which is neither expected value, shows that Build really sets the
        // result.
        int32_t result = -1;
        const std::string region = Selected("GOVSelectInRegion 2004 (" + std::to_string(c.code) + ", 1, 1, 0)");
        // The region is selected once for the remap and again for the check. The report context is
        // set just before the check and reset right after it, and the closing selection of
        // everything ends the limit to the box.
        EXPECT_EQ(Dump({{1009, "1"}, {12003, "1"}, {12004, c.box}, {12201, "1"}, {12101, "1"}}, result),
                  Lines({region, "GOVChangeRemapSpot 3191 (\"All\", 0, 0, 0, 0, 1, \"\") level=1 signoff=0", region,
                         Selected("GOVSetReportContext 4326 (" + std::to_string(c.context) + ")"),
                         "GOVCheckSpotByName 3156 (\"All\") level=3 signoff=0",
                         Selected("GOVResetReportContext 4327 ()"), kSelectAll}))
            << c.box;
        // The std::string makes this compare text; two char pointers would compare addresses.
        EXPECT_EQ(result, std::string(c.box) == "9" ? 2 : 0) << c.box;
    }
}

TEST_F(GmSpotColorBuilderTest, SpotColoursToCMYKLeaveNoneAllAndProcessColours) {
    const std::string remap =
        "GOVChangeColorRemap 2069 (2) rules: [1 source=1000 space=8 range=3001 rangeICC=1 target=2002 targetSpace=3 "
        "color=none none=0 all=0 process=0] level=1 signoff=0";
    // The selection comes three times: before the remap, before the check, and last as the shared
    // one, which is there though no check follows it.
    EXPECT_EQ(
        Dump({{1009, "1"}, {12000, "1"}, {12200, "1"}}),
        Lines({kSelectAll, remap, kSelectAll, "GOVCheckColorType 2078 (2, 12, 1, 1) level=2 signoff=0", kSelectAll}));
    const std::string trim = Selected("GOVSelectInRegion 2004 (4, 1, 1, 0)");
    // 2000 turns the changes off, so the remap is gone although 12200 is still set. Box "2"
    // becomes region code 4, as in the separation test above.
    EXPECT_EQ(Dump({{1009, "1"}, {12000, "1"}, {12001, "1"}, {12002, "2"}, {12200, "1"}, {2000, "1"}}),
              Lines({trim, "GOVCheckColorType 2078 (2, 12, 1, 1) level=2 signoff=0", kSelectAll}));
}

// Each change gets its own selection, while the three checks share the last one. The 3 from key
// 40100 reaches both the suffix change and the suffix check. Ambiguity yields only a check.
TEST_F(GmSpotColorBuilderTest, SuffixAmbiguityAndAlternateSpace) {
    EXPECT_EQ(
        Dump({{1009, "1"},
              {12005, "1"},
              {40100, "3"},
              {12202, "1"},
              {12016, "1"},
              {12017, "1"},
              {12203, "1"},
              {12105, "1"}}),
        Lines({kSelectAll, "GOVChangeSpotSuffix 3184 (3) level=1 signoff=0", kSelectAll,
               "GOVChangeConvertAltToCMYK 3186 (1) level=1 signoff=0", kSelectAll,
               "GOVCheckSpotSuffix 3158 (3) level=2 signoff=0", "GOVCheckSpotAmbiguity 1146 (0) level=2 signoff=0",
               "GOVCheckSpotAltSpace 3157 () level=3 signoff=0"}));
}

TEST_F(GmSpotColorBuilderTest, SeparationCountReportsTheOppositeRelation) {
    // The index is the stored condition. From 0 to 5 the code is 5 minus the condition, so 1 gives
    // 4. Condition 6 is out of range and gets code 2, the same as condition 3, with result 2.
    const int32_t codes[] = {5, 4, 3, 2, 1, 0, 2};
    for (int32_t condition = 0; condition <= 6; ++condition) {
        int32_t result = -1;
        EXPECT_EQ(Dump({{1009, "1"},
                        {12007, "1"},
                        {12008, std::to_string(condition)},
                        {12009, "4"},
                        {12010, "1"},
                        {38015, "1"}},
                       result),
                  Lines({kSelectAll, "GOVCheckNumSeparations 3159 (" + std::to_string(codes[condition]) +
                                         ", 4, 1, 1, 0, 0) names=[] level=2 signoff=0"}))
            << condition;
        EXPECT_EQ(result, condition == 6 ? 2 : 0) << condition;
    }
}

// The separation count with the named separations left out, limited to
// the bleed box.
std::string SpotCountWithNames(const std::string& names) {
    // The shared selection still comes first and the bleed box narrows it. Condition "3" gives
    // code 2 and box "3" gives region code 5; the count is 0 because 12009 is not set.
    return Lines({kSelectAll, Selected("GOVSelectInRegion 2004 (5, 1, 1, 0)"),
                  "GOVCheckNumSeparations 3159 (2, 0, 0, 0, 0, 1) names=[" + names + "] level=2 signoff=0"});
}

Settings SpotCountSettings(const Settings& names) {
    // Working on a copy leaves the caller's names as they are; the keys added below are the same
    // for every case.
    Settings settings = names;
    settings[1009] = "1";
    settings[12007] = "1";
    settings[12008] = "3";
    settings[12012] = "1";
    settings[12014] = "1";
    settings[12015] = "3";
    return settings;
}

TEST_F(GmSpotColorBuilderTest, NamesNotToCountGoOnUntilAnEmptyKey) {
    // Splitting at commas keeps empty pieces, so the two trailing commas add two empty names.
    // 12013 is read first, then 12018 and upwards until a key is missing: "Never" at 12019 is not
    // reached without 12018, and "B" is not reached without 12013.
    const struct {
        const char* what;
        Settings names;
        const char* expected;
    } cases[] = {
        {"trimmed, trailing commas",
         {{12013, " Gold , Silver,,"}, {12019, "Never"}},
         "\"Gold\", \"Silver\", \"\", \"\""},
        {"continued", {{12013, "A"}, {12018, "B,C"}, {12019, " D "}}, "\"A\", \"B\", \"C\", \"D\""},
        {"empty", {{12018, "B"}}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Dump(SpotCountSettings(c.names)), SpotCountWithNames(c.expected)) << c.what;
}

TEST_F(GmSpotColorBuilderTest, NamesEndAtTheLastNameKey) {
    // Keys from 12100 on are check keys, not names.
    Settings names = {{12013, "A"}, {12100, "1"}};
    std::string expected = "\"A\"";
    // All 82 keys from 12018 to 12099 are filled, so no gap ends the reading early. With "A" that
    // makes 83 names, and the "1" at 12100 must not become another.
    for (int32_t key = 12018; key <= 12099; ++key) {
        names[key] = "n" + std::to_string(key);
        expected += ", \"n" + std::to_string(key) + "\"";
    }
    EXPECT_EQ(Dump(SpotCountSettings(names)), SpotCountWithNames(expected));
}

TEST_F(GmSpotColorBuilderTest, NamedSpotColoursWithTheirOwnChecksAndRemaps) {
    // Entry n, from 0, has its switch at 15000+2n, its name one key later and its remap block at
    // 15200+8n. Gold has "1" at both offsets 1 and 6 of its block and gets type 3 with the new
    // name; Silver has "0" at offset 6 and gets type 2; Copper has "0" at offset 1 and gets type 1
    // despite its "1" at offset 6. "Unused" is switched off, so its remap and check keys have no
    // effect. 15101 lifts only Silver's check to level 3.
    EXPECT_EQ(
        Dump({{1012, "1"},       {15000, "1"},  {15001, "Gold"}, {15200, "1"}, {15201, "1"},        {15202, "10"},
              {15203, "20"},     {15204, "30"}, {15205, "40"},   {15206, "1"}, {15207, "New Gold"}, {15002, "1"},
              {15003, "Silver"}, {15208, "1"},  {15209, "1"},    {15210, "5"}, {15214, "0"},        {15004, "1"},
              {15005, "Copper"}, {15216, "1"},  {15217, "0"},    {15222, "1"}, {15006, "0"},        {15007, "Unused"},
              {15224, "1"},      {15103, "1"},  {15101, "1"}}),
        Lines({kSelectAll, "GOVChangeRemapSpot 3191 (\"Gold\", 3, 10, 20, 30, 40, \"New Gold\") level=1 signoff=0",
               "GOVChangeRemapSpot 3191 (\"Silver\", 2, 5, 0, 0, 0, \"\") level=1 signoff=0",
               "GOVChangeRemapSpot 3191 (\"Copper\", 1, 0, 0, 0, 0, \"\") level=1 signoff=0", kSelectAll,
               "GOVCheckSpotByName 3156 (\"Gold\") level=2 signoff=0",
               "GOVCheckSpotByName 3156 (\"Silver\") level=3 signoff=0",
               "GOVCheckSpotByName 3156 (\"Copper\") level=2 signoff=0"}));
    // Checks 0 and 2 only, fixes off: one selection, no remap.
    EXPECT_EQ(Dump({{1012, "1"}, {2000, "1"}, {15000, "1"}, {15001, "A"}, {15200, "1"}, {15004, "1"}, {15005, "C"}}),
              Lines({kSelectAll, "GOVCheckSpotByName 3156 (\"A\") level=2 signoff=0",
                     "GOVCheckSpotByName 3156 (\"C\") level=2 signoff=0"}));
}

}  // namespace
