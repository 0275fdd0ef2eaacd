// What the colour-set, NChannel and rendering-parameter categories of a
// profile build, as run-table dumps written from the settings by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GmInterpreterTestSupport.h"

namespace {

using gmitest::kNot;
using gmitest::kOr;
using gmitest::kSelectAll;
using gmitest::Lines;
using gmitest::Numbered;
using gmitest::Selected;
using gmitest::Settings;

// This line picks the images. Followed by kNot it stands for everything but the images, as in the
// colour-set test; followed by no operator it limits a visitor to them, as in the halftone and
// rendering-intent tests.
const std::string kCsrImages = Selected("GOVSelectType -1 ([53])");
// Selection programs are postfix: the two selections come first and kOr then joins them. The order
// counts in the comparison. The rendering-intent test expects the same pair with [17, 21] first,
// so it spells its lines out and does not use this constant.
const std::vector<std::string> kCsrTextAndLineArt = {Selected("GOVSelectType -1 ([25])"),
                                                     Selected("GOVSelectType -1 ([17, 21])"), kOr};

class GmColorSetRenderingBuilderTest : public gmitest::InterpreterTest {
protected:
    // Also hands back the result code of the build: 0 when the settings were understood, 2 when a
    // target named nothing and DeviceGray took its place.
    std::string Dump(const Settings& settings, int32_t& result) { return Build(&Profile(settings), result); }
    std::string Dump(const Settings& settings) { return Build(&Profile(settings)); }
};

// Ink percentages become fractions: 14010 = 100 gives 1, and 14024 to 14027 = 10, 20, 30, 40 give
// 0.1 0.2 0.3 0.4. Inks of the first entry that are not set count as 0. The second entry has no
// name, so the dump shows its four inks alone. Fix and check must carry the same entries and the
// same target.
TEST_F(GmColorSetRenderingBuilderTest, ColourSetEntriesAndSelection) {
    EXPECT_EQ(Dump({{1011, "1"},
                    {14000, "1"},
                    {14200, "1"},
                    {14001, "1"},
                    {14038, "1"},
                    {14009, "1"},
                    {14010, "100"},
                    {14014, "1"},
                    {14015, "Gold"},
                    {14023, "1"},
                    {14024, "10"},
                    {14025, "20"},
                    {14026, "30"},
                    {14027, "40"}}),
              Lines({kCsrImages, kNot,
                     "GOVChangeColorSet 3192 () blackAndGray=1 target=1 entries=[(1 0 0 0 \"Gold\") (0.1 0.2 0.3 0.4)] "
                     "level=1 signoff=0",
                     kCsrImages, kNot,
                     "GOVCheckColorSet 3193 () blackAndGray=1 target=1 entries=[(1 0 0 0 \"Gold\") (0.1 0.2 0.3 0.4)] "
                     "level=2 signoff=0"}));
}

// Target 0 and up is an index into the entries, -1 is DeviceGray and -2 DeviceCMYK. Fix and check
// are compared apart because they can differ: with images left out the fix turns -2 into -1 while
// the check keeps -2, and the result is still 0. Only an index that names no entry gives 2.
TEST_F(GmColorSetRenderingBuilderTest, ColourSetTargetNamesAnEntryOrNone) {
    struct Case {
        const char* what;
        Settings settings;
        const char* fixTarget;
        const char* checkTarget;
        int32_t result;
    };
    const Case cases[] = {
        // No entry and images left out: the fix falls back to DeviceGray.
        {"no entry", {{14038, "2"}}, "-1", "-1", 2},
        {"no entry, DeviceCMYK", {{14038, "-2"}}, "-1", "-2", 0},
        {"no entry, images", {{14037, "1"}, {14038, "-2"}}, "-2", "-2", 0},
        // An index past the entries names nothing: DeviceGray, not understood.
        {"index past the entries", {{14037, "1"}, {14038, "3"}, {14002, "1"}}, "-1", "-1", 2},
        {"first entry", {{14038, "0"}, {14002, "1"}}, "0", "0", 0},
    };
    for (const Case& c : cases) {
        // The row is const, so its settings are copied before the category switch 1011, the check
        // 14000 and the fix 14200 are added.
        Settings settings = c.settings;
        settings[1011] = "1";
        settings[14000] = "1";
        settings[14200] = "1";
        // Starts at a value no row expects, so a build that left the result unset would fail the
        // comparison.
        int32_t result = -1;
        const std::string dump = Dump(settings, result);
        // The blank after the target ends the number, so that -1 cannot match a longer one such as
        // -12.
        EXPECT_NE(dump.find("GOVChangeColorSet 3192 () blackAndGray=0 target=" + std::string(c.fixTarget) + " "),
                  std::string::npos)
            << c.what << "\n"
            << dump;
        EXPECT_NE(dump.find("GOVCheckColorSet 3193 () blackAndGray=0 target=" + std::string(c.checkTarget) + " "),
                  std::string::npos)
            << c.what << "\n"
            << dump;
        EXPECT_EQ(result, c.result) << c.what;
    }
    // 14200 asks for the fix alone; without its check 14000 nothing is built.
    EXPECT_EQ(Dump({{1011, "1"}, {14200, "1"}}), "");
}

// 34002 asks for the check and 34200 for the fix. Adding 2000 = 1 drops the fix together with its
// own select-all and leaves the check as it was.
TEST_F(GmColorSetRenderingBuilderTest, NChannel) {
    EXPECT_EQ(Dump({{1032, "1"}, {34002, "1"}, {34200, "1"}}),
              Lines({kSelectAll, "GOVChangeRemoveNChannel 3303 (6) level=1 signoff=0", kSelectAll,
                     "GOVCheckColorType 2078 (2, 15, 1, 1) level=2 signoff=0"}));
    EXPECT_EQ(Dump({{1032, "1"}, {34002, "1"}, {34200, "1"}, {2000, "1"}}),
              Lines({kSelectAll, "GOVCheckColorType 2078 (2, 15, 1, 1) level=2 signoff=0"}));
}

// 16201 asks for applying the functions and 16200 for removing them, so the second profile gets no
// removal. The scope 16001 shows up twice: 0 selects text and line art with mask 17408, 7 selects
// everything with 50176, which is 17408 + 32768.
TEST_F(GmColorSetRenderingBuilderTest, TransferByScope) {
    EXPECT_EQ(Dump({{1013, "1"}, {16000, "1"}, {16001, "0"}, {16201, "1"}, {16200, "1"}}),
              Numbered({kCsrTextAndLineArt,
                        {"GOVChangeApplyTR 3185 (17408) level=1 signoff=0"},
                        kCsrTextAndLineArt,
                        {"GOVChangeRemoveTR 1023 (1) level=1 signoff=0"},
                        kCsrTextAndLineArt,
                        {"GOVCheckTransfer 1169 (1) level=2 signoff=0"}}));
    EXPECT_EQ(Dump({{1013, "1"}, {16000, "1"}, {16001, "7"}, {16201, "1"}}),
              Lines({kSelectAll, "GOVChangeApplyTR 3185 (50176) level=1 signoff=0", kSelectAll,
                     "GOVCheckTransfer 1168 (0) level=2 signoff=0"}));
}

// Each kind has its own scope: 16003 = 1 means the images, 16005 = 0 text and line art, and the
// value 5 in 16007 falls to select-all. 16103 = 1 raises the report level of the black-generation
// check from 2 to 3.
TEST_F(GmColorSetRenderingBuilderTest, HalftoneUndercolourRemovalAndBlackGeneration) {
    EXPECT_EQ(Dump({{1013, "1"}, {16002, "1"}, {16003, "1"}, {16202, "1"}, {2000, "1"}}),
              Lines({kCsrImages, "GOVCheckHalftone 1173 (2) level=2 signoff=0"}));
    EXPECT_EQ(Dump({{1013, "1"},
                    {16002, "1"},
                    {16003, "1"},
                    {16202, "1"},
                    {16004, "1"},
                    {16005, "0"},
                    {16203, "1"},
                    {16006, "1"},
                    {16007, "5"},
                    {16204, "1"},
                    {16103, "1"}}),
              Numbered({{kCsrImages, "GOVChangeRemoveHT 1027 (2) level=1 signoff=0"},
                        kCsrTextAndLineArt,
                        {"GOVChangeRemoveUCR 1032 (1) level=1 signoff=0", kSelectAll,
                         "GOVChangeRemoveBG 1028 (0) level=1 signoff=0", kCsrImages,
                         "GOVCheckHalftone 1173 (2) level=2 signoff=0"},
                        kCsrTextAndLineArt,
                        {"GOVCheckUnderColorRemoval 1178 (1) level=2 signoff=0", kSelectAll,
                         "GOVCheckBlackGeneration 1174 (0) level=3 signoff=0"}}));
}

// Each fix stands between a report context and its reset, the checks do not. With 16009 = 1 the
// text and line-art fix selects by object type and the check looks for the wanted intent with
// 6969; without it the fix selects by AbsoluteColorimetric and the check gets that name with 6970.
// 16012 switches the images in the same way, with RelativeColorimetric as the name when it is off.
TEST_F(GmColorSetRenderingBuilderTest, RenderingIntentNamesAndModes) {
    const std::string context72 = Selected("GOVSetReportContext 4326 (4309772)");
    const std::string context73 = Selected("GOVSetReportContext 4326 (4309773)");
    const std::string reset = Selected("GOVResetReportContext 4327 ()");
    EXPECT_EQ(Dump({{1013, "1"},
                    {16008, "1"},
                    {16010, "0"},
                    {16205, "1"},
                    {16206, "2"},
                    {16011, "1"},
                    {16012, "1"},
                    {16013, "3"},
                    {16207, "1"}}),
              Lines({Selected("GOVSelectByRenderingIntent 3149 (\"AbsoluteColorimetric\", 18432, 6969)"), context72,
                     "GOVChangeRenderingIntent 1018 (\"Perceptual\") level=1 signoff=0", reset, kCsrImages, context73,
                     "GOVChangeRenderingIntent 1018 (\"Saturation\") level=1 signoff=0", reset, kSelectAll,
                     "GOVCheckRenderingIntent 1154 (18432, \"AbsoluteColorimetric\", 6970) level=2 signoff=0",
                     "GOVCheckRenderingIntent 1154 (32768, \"Saturation\", 6969) level=2 signoff=0"}));
    // Any intent value but 0, 2 and 3 is relative colorimetric.
    EXPECT_EQ(Dump({{1013, "1"}, {16008, "1"}, {16009, "1"}, {16010, "1"}, {16205, "1"}, {16011, "1"}, {16013, "5"}}),
              Lines({Selected("GOVSelectType -1 ([17, 21])"), Selected("GOVSelectType -1 ([25])"), kOr, context72,
                     "GOVChangeRenderingIntent 1018 (\"RelativeColorimetric\") level=1 signoff=0", reset, kSelectAll,
                     "GOVCheckRenderingIntent 1154 (18432, \"RelativeColorimetric\", 6969) level=2 signoff=0",
                     "GOVCheckRenderingIntent 1154 (32768, \"RelativeColorimetric\", 6970) level=2 signoff=0"}));
    // The all-objects fix replaces the other two.
    EXPECT_EQ(Dump({{1013, "1"}, {16014, "1"}, {16209, "1"}, {16008, "1"}, {16205, "1"}}),
              Lines({kSelectAll, "GOVChangeRenderingIntent 3190 (\"\") level=1 signoff=0", kSelectAll,
                     "GOVCheckRenderingIntent 1154 (18432, \"AbsoluteColorimetric\", 6970) level=2 signoff=0",
                     "GOVCheckRenderingIntent 1154 (5241856, \"RelativeColorimetric\", 6972) level=2 signoff=0"}));
    // Three fixes asked for without their checks 16008, 16011 and 16014 build nothing.
    EXPECT_EQ(Dump({{1013, "1"}, {16205, "1"}, {16207, "1"}, {16209, "1"}}), "");
}

// 16015 is the check and 16210 the fix. The second profile sets the fix alone, which must leave
// the table empty.
TEST_F(GmColorSetRenderingBuilderTest, HalftonePhase) {
    EXPECT_EQ(Dump({{1013, "1"}, {16015, "1"}, {16210, "1"}}),
              Lines({kSelectAll, "GOVChangeRemoveHTP 3189 () level=1 signoff=0", kSelectAll,
                     "GOVCheckHalftonePhase 3162 () level=2 signoff=0"}));
    EXPECT_EQ(Dump({{1013, "1"}, {16210, "1"}}), "");
}

}  // namespace
