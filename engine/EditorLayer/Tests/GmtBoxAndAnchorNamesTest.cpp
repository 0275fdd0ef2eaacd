// The names of page boxes and anchor positions, filled by the start of the
// profile tools and emptied by their last stop, and profile keys read as
// real numbers.
#include <gtest/gtest.h>

#include <string>

#include "GmInterpreterTestSupport.h"
#include "GmtBoxAndAnchorNames.h"
#include "GmtProfileTools.h"

namespace {

using gmtest::Text;

// Checks that the names of page boxes and anchor positions are there only between the first start
// and the last stop of the profile tools, and that profile text is read as real numbers, with 0
// for what cannot be read.
class GmtBoxAndAnchorNamesTest : public gmitest::InterpreterTest {};

TEST_F(GmtBoxAndAnchorNamesTest, NamesExistOnlyWhileTheToolsRun) {
    // The index is the code passed in. Boxes run from 1 to 5 but anchors from 0 to 8; the empty
    // entries are codes just outside those ranges.
    const char* const boxes[] = {"", "media box", "crop box", "art box", "trim box", "bleed box", ""};
    const char* const anchors[] = {"center",       "lower left",  "upper left",   "lower right",   "upper right",
                                   "center left",  "center top",  "center right", "center bottom", ""};
    for (int32_t box = 0; box <= 6; ++box) EXPECT_EQ(Text(GetPageBoxName(box)), "") << box;
    for (int32_t position = 0; position <= 9; ++position) EXPECT_EQ(Text(GetAnchorName(position)), "") << position;
    // Starts are counted: two starts and one stop leave the names in place, and the second stop
    // empties them.
    StartUpProfileAndReportTools();
    StartUpProfileAndReportTools();
    ShutDownProfileAndReportTools();  // still started once
    for (int32_t box = 0; box <= 6; ++box) EXPECT_EQ(Text(GetPageBoxName(box)), boxes[box]) << box;
    for (int32_t position = 0; position <= 9; ++position)
        EXPECT_EQ(Text(GetAnchorName(position)), anchors[position]) << position;
    // Negative codes are tried while the names are loaded, so the empty answer comes from the
    // range check.
    EXPECT_EQ(Text(GetPageBoxName(-1)), "");
    EXPECT_EQ(Text(GetAnchorName(-1)), "");
    ShutDownProfileAndReportTools();
    EXPECT_EQ(Text(GetPageBoxName(1)), "");
    EXPECT_EQ(Text(GetAnchorName(0)), "");
}

TEST_F(GmtBoxAndAnchorNamesTest, ProfileReals) {
    // Key 3005 is deliberately left out: an absent key reads as 0.0, just like the text abc under
    // 3003.
    GmProfile& profile = Profile({{3000, "2.5"}, {3001, "-0.125"}, {3002, "12"}, {3003, "abc"}, {3004, ""}});
    const struct {
        int32_t key;
        double value;
    } cases[] = {{3000, 2.5}, {3001, -0.125}, {3002, 12.0}, {3003, 0.0}, {3004, 0.0}, {3005, 0.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(GetProfileReal(profile, c.key), c.value) << c.key;
}

}  // namespace
