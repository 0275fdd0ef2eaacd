// What the image categories of a profile build, as run-table dumps written
// from the settings by hand: compression, resolution and alternates, and
// position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GmInterpreterTestSupport.h"

namespace {

using gmitest::Lines;
using gmitest::Numbered;
using gmitest::Selected;
using gmitest::Settings;
using gmitest::kAnd;
using gmitest::kNot;
using gmitest::kOr;
using gmitest::kSelectAll;

// Turns small hand-written maps of setting codes into run tables and compares the dumps line by
// line, so the order of entries counts as much as their arguments. The selections read as postfix:
// operands come first, then kNot, kAnd or kOr combines what precedes them. A fix comes before the
// checks of its category, and where it narrowed the selection, the selection is built again for
// those checks. The constants here are fragments shared by the tests, and some tests also compare
// the builder's result code.
const std::vector<std::string> kGrayOrColor = {Selected("GOVSelectImageType 1227 (2)"),
                                               Selected("GOVSelectImageType 1227 (3)"), kOr};
// Identity 4740 marks this combined selection of types 17, 21 and 25. The one-bit compression fix
// selects the same types through two separate entries, 1220 and 1221, so the two forms are not
// interchangeable in a dump.
const std::string kTextAndLineArt = Selected("GOVSelectType 4740 ([17, 21, 25])");
const std::vector<std::string> kOneBit = {Selected("GOVSelectImageType 1227 (1)"), kTextAndLineArt, kOr};
// Read as postfix, this is (type 53 and not image type 1) or text and line art. kNot covers only
// the entry just before it. The warning program for colour images in ResolutionBandsByReportLevel
// instead negates the whole of kOneBit, which leaves text and line art out, so this constant
// cannot be used there.
const std::vector<std::string> kColor = {Selected("GOVSelectType 1222 ([53])"),
                                         Selected("GOVSelectImageType 1227 (1)"),
                                         kNot,
                                         kAnd,
                                         kTextAndLineArt,
                                         kOr};
// This is also the form in which the colour fix lists DCT among its source filters, whatever
// quality the target has.
const std::string kDCT50 = "DCT(-1, 0, 0, 1, 50)";
const std::string kFlate = "Flate(1, 1, 1, 8)";
const std::string kCCITT = "CCITTFax(0, 0, 0, 1728, 0, 1, 0, 0)";

class GmImageBuilderTest : public gmitest::InterpreterTest {
protected:
    // The result code comes back beside the dump because a table can be built in full even when a
    // setting value was not recognised.
    std::string Dump(const Settings& settings, int32_t& result) { return Build(&Profile(settings), result); }
    std::string Dump(const Settings& settings) { return Build(&Profile(settings)); }
};

TEST_F(GmImageBuilderTest, CompressionChecksOfEveryFilter) {
    // Setting 26100 raises only the first check to level 3 on its own account here; see the dump
    // for the levels the others get.
    EXPECT_EQ(Dump({{1023, "1"}, {26000, "1"}, {26001, "1"}, {26002, "1"}, {26003, "1"}, {26004, "1"}, {33001, "1"},
                    {26005, "1"}, {26100, "1"}, {26006, "1"}, {26007, "1"}, {26008, "1"}, {26009, "1"}, {26010, "1"},
                    {26011, "1"}, {26012, "1"}, {26013, "1"}, {26014, "10.5"}}),
              Numbered({kGrayOrColor,
                             {"GOVCheckImageFilters 2088 (0x8) level=3 signoff=0",
                              "GOVCheckImageFilters 2088 (0x20) level=3 signoff=0",
                              "GOVCheckImageFilters 2088 (0x10) level=3 signoff=0",
                              "GOVCheckImageFilters 2088 (0x40) level=3 signoff=0",
                              "GOVCheckImageFilters 2088 (0x100) level=3 signoff=0",
                              "GOVCheckImageFilters 2088 (0x80000287) level=3 signoff=0",
                              "GOVCheckImageFilters 2088 (0x0) level=3 signoff=0",
                              Selected("GOVSelectImageType 1227 (1)"),
                              "GOVCheckImageFilters 2088 (0x80) level=2 signoff=0",
                              "GOVCheckImageFilters 2088 (0x20) level=2 signoff=0",
                              "GOVCheckImageFilters 2088 (0x4) level=2 signoff=0",
                              "GOVCheckImageFilters 2088 (0x10) level=2 signoff=0",
                              "GOVCheckImageFilters 2088 (0x40) level=2 signoff=0",
                              "GOVCheckImageFilters 2088 (0x0) level=2 signoff=0", kSelectAll,
                              "GOVCheckImageCompression 3147 (3, 2, 10.5) level=2 signoff=0"}}));
    // Both categories are on but no filter is, so not even their selections may appear.
    EXPECT_EQ(Dump({{1023, "1"}, {26000, "1"}, {26006, "1"}}), "");
}

TEST_F(GmImageBuilderTest, ColorCompressionFixTargets) {
    // Qualities 0 to 4 become 100, 75, 50, 25 and 5. Quality 5 is out of range: it falls back to
    // 100 and the result becomes 2. Target 1 is Flate and ignores the quality, so 9 does no harm
    // there, while the unknown target 2 builds a fix with no filter and also gives 2.
    const struct {
        const char* target;
        const char* quality;
        std::string filter;
        int32_t result;
    } rows[] = {{"0", "0", "DCT(-1, 0, 0, 1, 100)", 0}, {"0", "1", "DCT(-1, 0, 0, 1, 75)", 0},
                {"0", "2", "DCT(-1, 0, 0, 1, 50)", 0},  {"0", "3", "DCT(-1, 0, 0, 1, 25)", 0},
                {"0", "4", "DCT(-1, 0, 0, 1, 5)", 0},   {"0", "5", "DCT(-1, 0, 0, 1, 100)", 2},
                {"1", "9", kFlate, 0},                 {"2", "0", "none", 2}};
    for (const auto& row : rows) {
        // Starting from -1, a build that never wrote the result would fail the comparison below.
        int32_t result = -1;
        // The mask 0x18 joins the bits of the two filters switched on, 0x8 from 26001 and 0x10
        // from 26003. kAnd then limits the fix to gray or colour images using one of them, and the
        // later checks test each bit alone.
        EXPECT_EQ(Dump({{1023, "1"}, {26000, "1"}, {26001, "1"}, {26003, "1"}, {26200, "1"}, {26201, row.target},
                        {26202, row.quality}},
                       result),
                  Numbered({kGrayOrColor,
                                 {Selected("GOVSelectImageByFilterType 3146 (0x18)"), kAnd,
                                  "GOVChangeImageCompression 2092 (" + row.filter + ", " + row.filter +
                                      ", none, none, 1, 1, 0) from [" + kDCT50 + ", " + kFlate + "] level=1 signoff=0"},
                                 kGrayOrColor,
                                 {"GOVCheckImageFilters 2088 (0x8) level=2 signoff=0",
                                  "GOVCheckImageFilters 2088 (0x10) level=2 signoff=0"}}))
            << row.target << " " << row.quality;
        EXPECT_EQ(result, row.result) << row.target << " " << row.quality;
    }
}

TEST_F(GmImageBuilderTest, ColorCompressionFixEdgeCases) {
    // Not compressed alone: the (empty) mask and the uncompressed selection.
    const Settings notCompressed{{1023, "1"}, {26000, "1"}, {26005, "1"}, {26200, "1"}, {26201, "1"}};
    // In postfix this is ((0x0 or 0x0) or 0x80000287), and the closing kAnd joins it to the gray
    // or colour selection that stands before it. The group therefore only makes sense after
    // another selection.
    const std::vector<std::string> fix = {Selected("GOVSelectImageByFilterType 3146 (0x0)"),
                                          Selected("GOVSelectImageByFilterType 3146 (0x0)"), kOr,
                                          Selected("GOVSelectImageByFilterType 3146 (0x80000287)"), kOr,
                                          kAnd};
    const std::vector<std::string> checks = {"GOVCheckImageFilters 2088 (0x80000287) level=2 signoff=0",
                                             "GOVCheckImageFilters 2088 (0x0) level=2 signoff=0"};
    EXPECT_EQ(Dump(notCompressed),
              Numbered({kGrayOrColor, fix,
                             {"GOVChangeImageCompression 2092 (" + kFlate + ", " + kFlate +
                              ", none, none, 1, 1, 0) from [] level=1 signoff=0"},
                             kGrayOrColor, checks}));
    // ASCII85 only when the document is to be made ASCII.
    Settings ascii = notCompressed;
    // Both settings are on here, and the ASCII85 filter appears in the fourth filter slot.
    ascii[3201] = "1";
    ascii[3009] = "1";
    EXPECT_EQ(Dump(ascii), Numbered({kGrayOrColor, fix,
                                          {"GOVChangeImageCompression 2092 (" + kFlate + ", " + kFlate +
                                           ", none, ASCII85Decode, 1, 1, 0) from [] level=1 signoff=0"},
                                          kGrayOrColor, checks}));
    // Setting 3201 stays on, so this shows that it adds nothing once 3009 is 0.
    ascii[3009] = "0";
    EXPECT_EQ(Dump(ascii), Dump(notCompressed));
    // No filter switched on: no fix and no selection.
    EXPECT_EQ(Dump({{1023, "1"}, {26000, "1"}, {26200, "1"}}), "");
}

TEST_F(GmImageBuilderTest, OneBitCompressionFix) {
    int32_t result = -1;
    // Two selections are followed by two kOr: the first joins them to each other, the second joins
    // that to the image selection left by the group before. Used on its own, this list would lack
    // an operand.
    const std::vector<std::string> textAndPaths = {Selected("GOVSelectType 1220 ([25])"),
                                                   Selected("GOVSelectType 1221 ([17, 21])"), kOr, kOr};
    // Here 0x84 is 0x80 from 26007 plus 0x4 from 26008. The target filter goes into the third slot
    // and the trailing arguments are 0, 0, 1, where the colour fix fills the first two slots and
    // ends in 1, 1, 0.
    EXPECT_EQ(Dump({{1023, "1"}, {26006, "1"}, {26007, "1"}, {26008, "1"}, {26203, "1"}, {26204, "1"}}, result),
              Numbered({{Selected("GOVSelectImageType 1227 (1)"),
                              Selected("GOVSelectImageByFilterType 3146 (0x84)"), kAnd},
                             textAndPaths,
                             {"GOVChangeImageCompression 2092 (none, none, " + kCCITT + ", none, 0, 0, 1) from [JBIG2Decode, " +
                                  kCCITT + "] level=1 signoff=0",
                              Selected("GOVSelectImageType 1227 (1)"), "GOVCheckImageFilters 2088 (0x80) level=2 signoff=0",
                              "GOVCheckImageFilters 2088 (0x4) level=2 signoff=0"}}));
    EXPECT_EQ(result, 0);
    // Not compressed alone; an unknown target is CCITT and clears the flag.
    EXPECT_EQ(Dump({{1023, "1"}, {26006, "1"}, {26012, "1"}, {26203, "1"}, {26204, "3"}, {2001, "1"}}, result),
              Numbered({{Selected("GOVSelectImageType 1227 (1)"),
                              Selected("GOVSelectImageByFilterType 3146 (0x203)"),
                              Selected("GOVSelectImageByFilterType 3146 (0x0)"), kOr, kAnd},
                             textAndPaths,
                             {"GOVChangeImageCompression 2092 (none, none, " + kCCITT +
                                  ", none, 0, 0, 1) from [] level=2 signoff=0",
                              Selected("GOVSelectImageType 1227 (1)"), "GOVCheckImageFilters 2088 (0x0) level=2 signoff=0"}}));
    // The fix is still built when the result is 2, and setting 2001 is what puts it at level 2.
    // Its mask 0x203 is smaller than the colour mask 0x80000287; among the bits it lacks are 0x80
    // and 0x4, which one-bit images check as filters of their own.
    EXPECT_EQ(result, 2);
    // Target 0 selects Flate. Setting 2000 at 0 leaves fixes in the table, just as when it is
    // absent; at 1 it drops them, as AlternatesAndBitDepth shows.
    EXPECT_EQ(Dump({{1023, "1"}, {26006, "1"}, {26203, "1"}, {26204, "0"}, {26009, "1"}, {2000, "0"}}),
              Numbered({{Selected("GOVSelectImageType 1227 (1)"),
                              Selected("GOVSelectImageByFilterType 3146 (0x10)"), kAnd},
                             textAndPaths,
                             {"GOVChangeImageCompression 2092 (none, none, " + kFlate + ", none, 0, 0, 1) from [" + kFlate +
                                  "] level=1 signoff=0",
                              Selected("GOVSelectImageType 1227 (1)"), "GOVCheckImageFilters 2088 (0x10) level=2 signoff=0"}}));
    // The fix switch alone builds nothing, since no filter setting says which images to change.
    EXPECT_EQ(Dump({{1023, "1"}, {26006, "1"}, {26203, "1"}}), "");
}

// Report level 3 of the above check with its band: the check at the
// maximum, then a warning program at level 2 without sign-off.
TEST_F(GmImageBuilderTest, ResolutionBandsByReportLevel) {
    // The sign-off key is derived from the check's own key, and it marks only the check at the
    // maximum, not the warning.
    const int32_t signOff = GmProfileBuild::SignOffKeyOf(25006);
    // An image at 3000 passes the check against 3600 but exceeds 2400, so only the warning program
    // can report it. The one-bit selection is built again for that second program, then narrowed
    // by resolution.
    EXPECT_EQ(Dump({{1022, "1"}, {25006, "1"}, {25007, "3600"}, {38077, "1"}, {38078, "2400"}, {25103, "1"},
                    {signOff, "1"}}),
              Numbered({kOneBit,
                             {"GOVCheckMaxEffectiveRes 1149 (3600, 2) level=3 signoff=1"},
                             kOneBit,
                             {Selected("GOVSelectByImageResolution 4332 (3600, 1)"), kAnd,
                              "GOVCheckMaxEffectiveRes 1149 (2400, 2) level=2 signoff=0"}}));
    // Without 25103 there is no level 3 check and no second program: a single level 2 check uses
    // the band value 2400, and 3600 does not appear.
    EXPECT_EQ(Dump({{1022, "1"}, {25006, "1"}, {25007, "3600"}, {38077, "1"}, {38078, "2400"}}),
              Numbered({kOneBit, {"GOVCheckMaxEffectiveRes 1149 (2400, 2) level=2 signoff=0"}}));
    // Colour images below the minimum, with the band at level 3.
    EXPECT_EQ(Dump({{1022, "1"}, {25000, "1"}, {25001, "150"}, {38070, "1"}, {38071, "200"}, {25100, "1"}}),
              Numbered({kColor,
                             {"GOVCheckMinEffectiveRes 1150 (150, 1) level=3 signoff=0",
                              Selected("GOVSelectType 1222 ([53])")},
                             kOneBit,
                             {kNot, kAnd, Selected("GOVSelectByImageResolution 4332 (150, 6)"), kAnd,
                              "GOVCheckMinEffectiveRes 1150 (200, 1) level=2 signoff=0"}}));
    // With no band set, the configured minimum 550 is used directly. One-bit minimum checks carry
    // identity 1148 and colour ones 1150, matching the second arguments 2 and 1.
    EXPECT_EQ(Dump({{1022, "1"}, {25004, "1"}, {25005, "550"}}),
              Numbered({kOneBit, {"GOVCheckMinEffectiveRes 1148 (550, 2) level=2 signoff=0"}}));
}

TEST_F(GmImageBuilderTest, DownsamplingThresholdsAndMethods) {
    // The threshold is the band value 2400 unless 38079 is 1, which moves it up to the maximum
    // 3600. Methods 0 to 4 pass through unchanged, and the unknown 9 becomes 1.
    const struct {
        const char* onlyAbove;
        const char* method;
        int32_t threshold;
        int32_t code;
    } rows[] = {{"0", "0", 2400, 0}, {"1", "1", 3600, 1}, {"0", "2", 2400, 2},
                {"0", "3", 2400, 3}, {"0", "4", 2400, 4}, {"0", "9", 2400, 1}};
    for (const auto& row : rows) {
        int32_t result = -1;
        EXPECT_EQ(Dump({{1022, "1"}, {25006, "1"}, {25007, "3600"}, {38077, "1"}, {38078, "2400"}, {25203, "1"},
                        {25204, "1200"}, {40000, row.method}, {38079, row.onlyAbove}},
                       result),
                  Numbered({kOneBit,
                                 {"GOVChangeImageResolution 2052 (" + std::to_string(row.code) + ", 1200, 1, " +
                                  std::to_string(row.threshold) + ") level=1 signoff=0"},
                                 kOneBit, {"GOVCheckMaxEffectiveRes 1149 (2400, 2) level=2 signoff=0"}}))
            << row.method;
        // An unknown method is replaced without changing the result, unlike an unknown compression
        // target, which gives 2.
        EXPECT_EQ(result, 0) << row.method;
    }
    // Colour: 40001 = 9 subsamples; an absent target is built as 0 dpi.
    EXPECT_EQ(Dump({{1022, "1"}, {25002, "1"}, {25003, "450"}, {25200, "1"}, {40001, "9"}}),
              Numbered({kColor, {"GOVChangeImageResolution 2052 (1, 0, 1, 450) level=1 signoff=0"}, kColor,
                             {"GOVCheckMaxEffectiveRes 1151 (450, 1) level=2 signoff=0"}}));
    // The fix needs its check.
    EXPECT_EQ(Dump({{1022, "1"}, {25203, "1"}, {25004, "1"}, {25005, "550"}}),
              Numbered({kOneBit, {"GOVCheckMinEffectiveRes 1148 (550, 2) level=2 signoff=0"}}));
}

TEST_F(GmImageBuilderTest, AlternatesAndBitDepth) {
    // The setting and the visitor number their choices differently: 1 becomes 2 and 2 becomes 1.
    // The unknown 7 becomes 2 and leaves the result at 0, so passing the setting straight through
    // would break the middle rows.
    const struct {
        const char* keep;
        int32_t code;
    } rows[] = {{"0", 0}, {"1", 2}, {"2", 1}, {"7", 2}};
    for (const auto& row : rows) {
        int32_t result = -1;
        // The selection of images with alternates serves the fix and the alternates check;
        // kSelectAll then lifts it so that the bit depth check is not limited to those images.
        EXPECT_EQ(Dump({{1022, "1"}, {25008, "1"}, {25206, "1"}, {25207, row.keep}, {31016, "1"}, {33000, "1"}}, result),
                  Lines({Selected("GOVSelectImageAlternates 3209 (1)"),
                         "GOVChangeRemoveAlternates 3134 (" + std::to_string(row.code) + ") level=1 signoff=0",
                         "GOVCheckImageAlternates 3127 (1) level=2 signoff=0", kSelectAll,
                         "GOVCheckBitsPerChannel 3240 (16) level=2 signoff=0"}))
            << row.keep;
        EXPECT_EQ(result, 0);
    }
    // Setting 2000 at 1 drops the fix although 25206 is on, and the selection goes with it,
    // leaving the check alone.
    EXPECT_EQ(Dump({{1022, "1"}, {25008, "1"}, {25206, "1"}, {2000, "1"}}),
              Lines({"GOVCheckImageAlternates 3127 (0) level=2 signoff=0"}));
}

TEST_F(GmImageBuilderTest, ImagePositionChecks) {
    // Each check that sets a report context is followed by this entry, so that its context does
    // not carry over to the next check. The scaling check sets none and needs no reset.
    const std::string reset = "GOVResetReportContext 4327 () level=1 signoff=0";
    // Setting 24101 raises only the skew check to level 3; the other three stay at level 2.
    EXPECT_EQ(Dump({{1021, "1"}, {24000, "1"}, {24001, "1"}, {24002, "3"}, {24003, "1"}, {24004, "1"}, {24005, "1"},
                    {24006, "1"}, {24007, "5"}, {24101, "1"}}),
              Lines({Selected("GOVSelectType 1222 ([53])"), Selected("GOVSetReportContext 4326 (4301118)"),
                     "GOVCheckRotated 1124 (3, 1) level=2 signoff=0", reset,
                     Selected("GOVSetReportContext 4326 (4301119)"), "GOVCheckSkewed 1125 () level=3 signoff=0", reset,
                     Selected("GOVSetReportContext 4326 (4301120)"), "GOVCheckFlipped 1127 () level=2 signoff=0",
                     reset, "GOVCheckXYScalingDifference 1126 (5) level=2 signoff=0"}));
    // The 3 in 24002 is not used without its switch 24001, so the check gets 0.
    EXPECT_EQ(Dump({{1021, "1"}, {24000, "1"}, {24002, "3"}}),
              Lines({Selected("GOVSelectType 1222 ([53])"), Selected("GOVSetReportContext 4326 (4301118)"),
                     "GOVCheckRotated 1124 (0, 0) level=2 signoff=0", reset}));
    // The same holds for scaling: without 24006 the 5 in 24007 is ignored and the check compares
    // against 0.
    EXPECT_EQ(Dump({{1021, "1"}, {24005, "1"}, {24007, "5"}}),
              Lines({Selected("GOVSelectType 1222 ([53])"), "GOVCheckXYScalingDifference 1126 (0) level=2 signoff=0"}));
    // A value without its check builds nothing, not even the image selection.
    EXPECT_EQ(Dump({{1021, "1"}, {24002, "3"}}), "");
}

}  // namespace
