// What the metadata, object-compression and layer categories of a profile
// build, as run-table dumps written from the settings by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GmInterpreterTestSupport.h"

namespace {

using gmitest::kSelectAll;
using gmitest::Lines;
using gmitest::Settings;

// Pins what the metadata, object-compression and layer categories turn into when a profile is
// built. Each test gives a map of settings, saves and reopens it as a profile, and compares the
// run table's dump with lines written by hand, or checks each line of it. The expected tables show
// the shared pattern: fixes come before checks, each group under its own select-all, and a fix
// appears only together with its check.
class GmInteractiveBuilderTest : public gmitest::InterpreterTest {
protected:
    // Uses the default version of Profile, 2.0.
    std::string Dump(const Settings& settings) { return Build(&Profile(settings)); }
};

TEST_F(GmInteractiveBuilderTest, EveryMetadataFixAndCheck) {
    Settings settings = {{1026, "1"}};
    for (int32_t key : {29000, 29200, 29001, 29201, 29002, 29202, 29003, 29203, 29004, 29204, 29005, 29205, 31012,
                        31207, 31017, 31210})
        settings[key] = "1";
    // This key is set apart from the checks and fixes above. Among the checks expected below, 3152
    // alone has level 3 instead of 2.
    settings[29102] = "1";
    // Several removals share one GOVChangeRemoveMetaInfo whose argument adds up their bits: 38 =
    // 32 + 4 + 2 here, and 6 = 4 + 2 in the next test, where only two of them are on.
    EXPECT_EQ(
        Dump(settings),
        Lines(
            {kSelectAll, "GOVRemoveFormFields 3163 () level=1 signoff=0",
             "GOVChangeRemoveMetaInfo 2050 (38) level=1 signoff=0",
             "GOVChangeRemoveUnusedDests 3187 () level=1 signoff=0", "GOVRemoveMarkedContent 3160 () level=1 signoff=0",
             "GOVChangeRemoveJavascript 3204 () level=1 signoff=0", "GOVChangeRemoveActions 3212 () level=1 signoff=0",
             kSelectAll, "GOVCheckMetaData 3150 (0) level=2 signoff=0", "GOVCheckMetaData 3151 (1) level=2 signoff=0",
             "GOVCheckMetaData 3152 (2) level=3 signoff=0", "GOVCheckMetaData 3153 (3) level=2 signoff=0",
             "GOVCheckUnusedDests 3154 () level=2 signoff=0", "GOVCheckMetaData 3155 (4) level=2 signoff=0",
             "GOVCheckJavascript 3203 () level=2 signoff=0", "GOVCheckActions 3211 ([]) level=2 signoff=0"}));
}

TEST_F(GmInteractiveBuilderTest, EachRemovalNeedsItsOwnCheckAndFix) {
    // Check 29001 lacks its fix 29201, and fix 29203 lacks its check 29003, so one check is all
    // that is built.
    EXPECT_EQ(Dump({{1026, "1"}, {29001, "1"}, {29203, "1"}}),
              Lines({kSelectAll, "GOVCheckMetaData 3151 (1) level=2 signoff=0"}));
    EXPECT_EQ(Dump({{1026, "1"}, {29001, "1"}, {29201, "1"}, {29003, "1"}, {29203, "1"}}),
              Lines({kSelectAll, "GOVChangeRemoveMetaInfo 2050 (6) level=1 signoff=0", kSelectAll,
                     "GOVCheckMetaData 3151 (1) level=2 signoff=0", "GOVCheckMetaData 3153 (3) level=2 signoff=0"}));
    // Check and fix are both on, but with 2000 set the fix is left out and the check stays.
    EXPECT_EQ(Dump({{1026, "1"}, {2000, "1"}, {31012, "1"}, {31207, "1"}}),
              Lines({kSelectAll, "GOVCheckJavascript 3203 () level=2 signoff=0"}));
    // Without the category switch 1026 the table is empty; not even a selection is built.
    EXPECT_EQ(Dump({{29000, "1"}, {29200, "1"}}), "");
}

TEST_F(GmInteractiveBuilderTest, ObjectCompressionAndLayers) {
    EXPECT_EQ(Dump({{1030, "1"}, {33002, "1"}, {33103, "1"}, {1031, "1"}, {33003, "1"}, {33102, "1"}}),
              Lines({kSelectAll, "GOVRemoveComprObjStreams 3243 () level=1 signoff=0", kSelectAll,
                     "GOVCheckComprObjStreams 3242 (0) level=2 signoff=0", kSelectAll,
                     "GOVCheckOptionalContent 3244 (1) level=3 signoff=0"}));
    // A fix without its check, and a check whose category is "0", again leave no selection behind.
    EXPECT_EQ(Dump({{1030, "1"}, {33103, "1"}, {1031, "0"}, {33003, "1"}}), "");
}

}  // namespace

namespace {

// With "Log fixes" on, every fix of these categories logs (level 2) and
// every selection stays silent.
TEST_F(GmInteractiveBuilderTest, EveryFixLogsWithLogFixes) {
    // Key 2001 raises the fixes to level 2; without it the tests above expect them at level 1.
    Settings settings = {{2001, "1"}};
    for (int32_t key : {1007, 1008, 1009, 1011, 1012, 1013, 1014, 1020, 1024, 1025, 1026, 1030, 1032,
                        // colour conversion and remapping
                        11011, 11205, 11010, 11204, 11000, 11200, 40103, 10000, 10200,
                        // spot colours
                        12003, 12201, 12000, 12200, 12005, 12202, 12017, 12203, 15000, 15200,
                        // colour set, NChannel, rendering
                        14000, 14200, 34002, 34200, 16000, 16201, 16200, 16002, 16202, 16008, 16205, 16015, 16210,
                        // transparency, line art
                        17001, 17201, 17202, 17003, 17205, 23000, 23200, 23007, 23202, 23011, 23204,
                        // OPI, annotations, metadata, compression
                        27000, 27200, 28000, 28001, 28200, 28013, 28204, 28015, 28205, 29001, 29201, 31017, 31210,
                        33002, 33103})
        settings[key] = "1";
    const std::string dump = Dump(settings);
    int32_t fixes = 0;
    size_t start = 0;
    // The walk ends because every dump line, the last included, closes with a newline, which
    // brings start to the size of the dump.
    while (start < dump.size()) {
        const size_t end = dump.find('\n', start);
        const std::string line = dump.substr(start, end - start);
        start = end + 1;
        // Drops the line number: "2 GOVRemoveFormFields 3163" becomes "GOVRemoveFormFields 3163",
        // so the prefix tests below can match at position 0.
        const std::string name = line.substr(line.find(' ') + 1);
        // Fixes are told by the start of their class name; a fix named otherwise would go
        // unchecked here.
        const bool fix = name.rfind("GOVChange", 0) == 0 || name.rfind("GOVRemove", 0) == 0 ||
                         name.rfind("GOVMove", 0) == 0;
        if (name.rfind("GOVSelect", 0) == 0 || name.rfind("GOVSetReportContext", 0) == 0 ||
            name.rfind("GOVResetReportContext", 0) == 0) {
            EXPECT_NE(line.find(" level=1 signoff=0"), std::string::npos) << line;
        }
        if (!fix) continue;
        ++fixes;
        EXPECT_NE(line.find(" level=2 signoff=0"), std::string::npos) << line;
    }
    // Keeps the test from passing on a dump without fixes, where the loop would have checked
    // nothing.
    EXPECT_GT(fixes, 0);
}

}  // namespace
