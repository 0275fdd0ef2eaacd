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

class GmInteractiveBuilderTest : public gmitest::InterpreterTest {
protected:
    std::string Dump(const Settings& settings) { return Build(&Profile(settings)); }
};

TEST_F(GmInteractiveBuilderTest, EveryMetadataFixAndCheck) {
    Settings settings = {{1026, "1"}};
    for (int32_t key : {29000, 29200, 29001, 29201, 29002, 29202, 29003, 29203, 29004, 29204, 29005, 29205, 31012,
                        31207, 31017, 31210})
        settings[key] = "1";
    settings[29102] = "1";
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
    EXPECT_EQ(Dump({{1026, "1"}, {29001, "1"}, {29203, "1"}}),
              Lines({kSelectAll, "GOVCheckMetaData 3151 (1) level=2 signoff=0"}));
    EXPECT_EQ(Dump({{1026, "1"}, {29001, "1"}, {29201, "1"}, {29003, "1"}, {29203, "1"}}),
              Lines({kSelectAll, "GOVChangeRemoveMetaInfo 2050 (6) level=1 signoff=0", kSelectAll,
                     "GOVCheckMetaData 3151 (1) level=2 signoff=0", "GOVCheckMetaData 3153 (3) level=2 signoff=0"}));
    EXPECT_EQ(Dump({{1026, "1"}, {2000, "1"}, {31012, "1"}, {31207, "1"}}),
              Lines({kSelectAll, "GOVCheckJavascript 3203 () level=2 signoff=0"}));
    EXPECT_EQ(Dump({{29000, "1"}, {29200, "1"}}), "");
}

TEST_F(GmInteractiveBuilderTest, ObjectCompressionAndLayers) {
    EXPECT_EQ(Dump({{1030, "1"}, {33002, "1"}, {33103, "1"}, {1031, "1"}, {33003, "1"}, {33102, "1"}}),
              Lines({kSelectAll, "GOVRemoveComprObjStreams 3243 () level=1 signoff=0", kSelectAll,
                     "GOVCheckComprObjStreams 3242 (0) level=2 signoff=0", kSelectAll,
                     "GOVCheckOptionalContent 3244 (1) level=3 signoff=0"}));
    EXPECT_EQ(Dump({{1030, "1"}, {33103, "1"}, {1031, "0"}, {33003, "1"}}), "");
}

}  // namespace
