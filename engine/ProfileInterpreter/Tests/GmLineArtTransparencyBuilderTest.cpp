// What the line-art and transparency categories of a profile build, as
// run-table dumps written from the settings by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GmInterpreterTestSupport.h"

namespace {

using gmitest::kAnd;
using gmitest::kOr;
using gmitest::kSelectAll;
using gmitest::Lines;
using gmitest::Numbered;
using gmitest::Selected;
using gmitest::Settings;

const std::string kLtPaths = Selected("GOVSelectType 1221 ([17, 21])");
// The text stops inside the parentheses, so each use has to append the context number, the closing
// parenthesis and the level and sign-off part.
const std::string kLtContext = "GOVSetReportContext 4326 (";
const std::string kLtReset = Selected("GOVResetReportContext 4327 ()");
// Operators follow their operands: kOr joins the two overprint selections, then kAnd joins that
// result with the transparency selection. The order of the entries therefore decides what is
// combined with what.
const std::vector<std::string> kLtOverprinted = {Selected("GOVSelectTransparency 3143 (0, 0, 0)"),
                                                 Selected("GOVSelectByOverprint 2103 (1, 999)"),
                                                 Selected("GOVSelectByOverprint 2103 (999, 1)"), kOr, kAnd};

class GmLineArtTransparencyBuilderTest : public gmitest::InterpreterTest {
protected:
    // Also hands out the builder's result code, which BlendingSpaceCodes needs to see that a
    // stored value was rejected.
    std::string Dump(const Settings& settings, int32_t& result) { return Build(&Profile(settings), result); }
    std::string Dump(const Settings& settings) { return Build(&Profile(settings)); }
};

TEST_F(GmLineArtTransparencyBuilderTest, InvisiblePaths) {
    // The path selection goes to the fix list also when fixes are off.
    EXPECT_EQ(Dump({{1020, "1"}, {23011, "1"}, {23204, "1"}, {2000, "1"}}),
              Lines({kLtPaths, kLtPaths, "GOVCheckInvisible 3138 () level=2 signoff=0"}));
    // Without 2000 the removal appears right after the first path selection. The check still
    // brings its own copy of the selection, so the two lists do not depend on each other.
    EXPECT_EQ(Dump({{1020, "1"}, {23011, "1"}, {23204, "1"}}),
              Lines({kLtPaths, "GOVRemoveInvisible 3139 () level=1 signoff=0", kLtPaths,
                     "GOVCheckInvisible 3138 () level=2 signoff=0"}));
}

// Two width requests and one path length. The fix for the second width needs both the plate count
// and the width selected, joined by kAnd, while its check selects by plate count alone and carries
// the width 0.5 itself. 23101 raises only that check to level 3; the other two stay at level 2.
// The path length has no fix, just a check over everything.
TEST_F(GmLineArtTransparencyBuilderTest, LineWidthAndPathLength) {
    EXPECT_EQ(
        Dump({{1020, "1"},
              {23000, "1"},
              {23001, "0.25"},
              {23200, "1"},
              {23002, "1"},
              {23003, "0.5"},
              {23004, "2"},
              {23201, "1"},
              {23005, "1"},
              {23006, "3000"},
              {23101, "1"}}),
        Lines({Selected("GOVSelectLineWidth 1232 (1, 0.25)"), "GOVChangeLineWidth 1010 (0.25) level=1 signoff=0",
               Selected("GOVSelectNumOfColorPlates 1226 (5, 2)"), Selected("GOVSelectLineWidth 1232 (1, 0.5)"), kAnd,
               "GOVChangeLineWidth 1010 (0.5) level=1 signoff=0", Selected("GOVSelectLineWidth 1232 (1, 0.25)"),
               "GOVCheckLineWidth 3140 (0.25, 1) level=2 signoff=0", Selected("GOVSelectNumOfColorPlates 1226 (5, 2)"),
               "GOVCheckLineWidth 3140 (0.5, 1) level=3 signoff=0", kSelectAll,
               "GOVCheckPathLength 1123 (3000) level=2 signoff=0"}));
}

// Stored values are limited to 0 to 100 before they reach a selection or a check: 150 becomes 100
// and -3 becomes 0. With 2000 set the fixes are missing, but their two selections still come
// first, followed by each check with its own selection.
TEST_F(GmLineArtTransparencyBuilderTest, FlatnessIsClampedAndSelectedAlsoWithoutFixes) {
    EXPECT_EQ(Dump({{1020, "1"},
                    {23007, "1"},
                    {23008, "150"},
                    {23202, "1"},
                    {23009, "1"},
                    {23010, "-3"},
                    {23203, "1"},
                    {2000, "1"}}),
              Lines({Selected("GOVSelectFlatness 3142 (100, 2)"), Selected("GOVSelectFlatness 3142 (0, 1)"),
                     Selected("GOVSelectFlatness 3142 (100, 2)"), "GOVCheckFlatness 3141 (100, 2) level=2 signoff=0",
                     Selected("GOVSelectFlatness 3142 (0, 1)"), "GOVCheckFlatness 3141 (0, 1) level=2 signoff=0"}));
    // 7.5 lies inside the range and passes unchanged, into the selection, the fix and the check
    // alike.
    EXPECT_EQ(Dump({{1020, "1"}, {23009, "1"}, {23010, "7.5"}, {23203, "1"}}),
              Lines({Selected("GOVSelectFlatness 3142 (7.5, 1)"), "GOVChangeFlatness 1057 (7.5) level=1 signoff=0",
                     Selected("GOVSelectFlatness 3142 (7.5, 1)"), "GOVCheckFlatness 3141 (7.5, 1) level=2 signoff=0"}));
}

// 17201 and 17205 ask for fixes of their own, yet GOVChangeRemoveTrans is the single fix expected
// once 17000 and 17200 are set. The checks are not replaced: all three requests still get theirs,
// and the one for 17001 stands between a context line and its reset.
TEST_F(GmLineArtTransparencyBuilderTest, RemovingAllTransparencyReplacesTheOtherFixes) {
    EXPECT_EQ(
        Dump({{1014, "1"}, {17000, "1"}, {17200, "1"}, {17001, "1"}, {17201, "1"}, {17003, "1"}, {17205, "1"}}),
        Lines({Selected("GOVSelectTransparency 3143 (0, 0, 0)"),
               "GOVChangeRemoveTrans 3133 (0, 0, 0) level=1 signoff=0", kSelectAll,
               "GOVCheckTransparency 3004 (0, 0, 0) level=2 signoff=0", kLtContext + "4308307) level=1 signoff=0",
               "GOVCheckTransparency 3004 (0, 0, 1) level=2 signoff=0", kLtReset,
               Selected("GOVSelectTransparentPages 3148 ()"), "GOVCheckPageHasBlendCS 3144 () level=2 signoff=0"}));
}

// Both fixes share one overprinted selection, which is listed once ahead of them. The check for
// 17002 needs that selection again, and its context line comes before the selection, not directly
// before the check.
TEST_F(GmLineArtTransparencyBuilderTest, SpotAndOverprintedTransparentObjects) {
    EXPECT_EQ(
        Dump({{1014, "1"}, {17001, "1"}, {17002, "1"}, {17203, "1"}, {17204, "1"}}),
        Numbered({kLtOverprinted,
                  {"GOVChangeRemoveTrans 3133 (0, 0, 0) level=1 signoff=0",
                   "GOVChangeOverprint 1003 (0, 0, 0) level=1 signoff=0", kLtContext + "4308307) level=1 signoff=0",
                   "GOVCheckTransparency 3004 (0, 0, 1) level=2 signoff=0", kLtReset,
                   kLtContext + "4308308) level=1 signoff=0"},
                  kLtOverprinted,
                  {"GOVCheckTransparency 3004 (0, 0, 0) level=2 signoff=0", kLtReset}}));
    // Unlike the path and flatness fixes, this one leaves no selection behind when 2000 turns
    // fixes off; just the check in its context remains.
    EXPECT_EQ(Dump({{1014, "1"}, {17001, "1"}, {17202, "1"}, {2000, "1"}}),
              Lines({kLtContext + "4308307) level=1 signoff=0", "GOVCheckTransparency 3004 (0, 0, 1) level=2 signoff=0",
                     kLtReset}));
    // The same settings with fixes allowed put a selection and an overprint fix ahead of the
    // unchanged check lines.
    EXPECT_EQ(Dump({{1014, "1"}, {17001, "1"}, {17202, "1"}}),
              Lines({Selected("GOVSelectTransparency 4222 (0, 0, 1)"),
                     "GOVChangeOverprint 1003 (2, 2, 0) level=1 signoff=0", kLtContext + "4308307) level=1 signoff=0",
                     "GOVCheckTransparency 3004 (0, 0, 1) level=2 signoff=0", kLtReset}));
}

// The code is the stored number plus one, so 0, 1 and 2 give 1, 2 and 3. A stored 5 is out of
// range: the fix is still built, with code 3, and the result becomes 2 to report it.
TEST_F(GmLineArtTransparencyBuilderTest, BlendingSpaceCodes) {
    const struct {
        const char* stored;
        int32_t code;
        int32_t result;
    } cases[] = {{"0", 1, 0}, {"1", 2, 0}, {"2", 3, 0}, {"5", 3, 2}};
    for (const auto& c : cases) {
        // Starts at a value no row expects, so a build that leaves the result unset fails the
        // comparison below.
        int32_t result = -1;
        EXPECT_EQ(
            Dump({{1014, "1"}, {17003, "1"}, {17205, "1"}, {17206, c.stored}}, result),
            Lines({Selected("GOVSelectTransparentPages 3148 ()"),
                   "GOVChangePageBlendCS 3145 (" + std::to_string(c.code) + ") level=1 signoff=0",
                   Selected("GOVSelectTransparentPages 3148 ()"), "GOVCheckPageHasBlendCS 3144 () level=2 signoff=0"}))
            << c.stored;
        EXPECT_EQ(result, c.result) << c.stored;
    }
    // 1014 is missing here, and without that switch the category builds nothing, whatever its
    // other keys say.
    EXPECT_EQ(Dump({{17000, "1"}, {17200, "1"}, {17003, "1"}}), "");
}

}  // namespace
