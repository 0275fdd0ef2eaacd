// What the placement settings of a profile build, as run-table dumps
// written from the settings by hand: objects outside a page box, the safe
// type zone, the page scaling factor, objects close to the page edge and
// annotations in the printable area.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GOTypeSet.h"
#include "GOVMoveObjectsInOutBox.h"
#include "GOVRegistry.h"
#include "GOVAnnotationSelections.h"
#include "GOVSelectInRegion.h"
#include "GOVSelectType.h"
#include "GOValueDict.h"
#include "GmInterpreterTestSupport.h"

namespace {

using gmitest::Lines;
using gmitest::Settings;
using gmitest::kAnd;
using gmitest::kSelectAll;

// The tests turn placement settings into a run table and check its text dump: selections first,
// the action that works on them next, then the checks. Where a profile builds just a few lines the
// whole dump is compared; where other categories add lines, only its start or a passage is. One
// Dump overload passes on the build's result, the other drops it for tests that look at the text
// alone. The last test needs no profile and works on the action and selection objects directly.
class GmPagePlacementBuilderTest : public gmitest::InterpreterTest {
protected:
    std::string Dump(const Settings& settings, int32_t& result) { return Build(&Profile(settings), result); }
    std::string Dump(const Settings& settings) {
        int32_t result = -1;
        return Dump(settings, result);
    }
};

// The kinds that the outside-box removal selects: what paints, clips left
// out.
const char* const kGmtOutsideKinds =
    "GOVSelectType 1225 ([15, 17, 18, 19, 21, 23, 25, 27, 28, 29, 30]) level=1 signoff=0";
// The level=2 in this line holds only for profiles that set 2001 to "1", so a test that uses the
// constant has to set it. The selection lines keep level=1 either way.
const char* const kGmtRemove = "GOVDefaultRemove 1021 () level=2 signoff=0";

// Two selections, by kind and by region, are joined by the And operator before the removal, so an
// object has to meet both to be removed. The stored box "2" becomes code 4 in the region and in
// the check alike.
TEST_F(GmPagePlacementBuilderTest, ObjectsOutsideTheTrimBoxAreRemovedAndChecked) {
    int32_t result = -1;
    const std::string dump = Dump({{1005, "1"}, {8009, "1"}, {8010, "2"}, {8205, "1"}, {2001, "1"}}, result);
    EXPECT_EQ(dump, Lines({kGmtOutsideKinds, "GOVSelectInRegion 2004 (4, 0, 0, 0) level=1 signoff=0", kAnd, kGmtRemove,
                           kSelectAll, "GOVCheckObjectOutsideBox 3108 (4) level=2 signoff=0"}));
    EXPECT_EQ(result, 0);
}

// No clipping kind is selected for removal.
TEST_F(GmPagePlacementBuilderTest, TheRemovalLeavesClipsAlone) {
    const GOTypeSet clips(GOTypeSet::kAnyClip);
    GTable<int32_t> clipCodes;
    GOTypeSet::ToCodes(clips, clipCodes);
    // An empty code list would let the loop below pass without testing anything.
    ASSERT_GT(clipCodes.Count(), 0);
    const std::string dump = Dump({{1005, "1"}, {8009, "1"}, {8205, "1"}});
    for (int32_t i = 0; i < clipCodes.Count(); ++i) {
        const std::string code = std::to_string(clipCodes[i]);
        // Only the first line, which holds the list of kinds, is searched, since numbers in later
        // lines could match by chance. The brackets, blanks and commas in the searched text keep a
        // code such as 1 from matching inside 15.
        const std::string line = dump.substr(0, dump.find('\n'));
        EXPECT_EQ(line.find("[" + code + ","), std::string::npos) << code;
        EXPECT_EQ(line.find(" " + code + ","), std::string::npos) << code;
        EXPECT_EQ(line.find(" " + code + "]"), std::string::npos) << code;
    }
}

TEST_F(GmPagePlacementBuilderTest, FixesOffKeepTheCheckAndTheSwitchGatesBoth) {
    int32_t result = -1;
    // Setting 2000 takes away the selections and the removal but not the check. The check shows
    // level=3 and signoff=1 from 8102 and 100032, and box "3" as code 5.
    EXPECT_EQ(Dump({{1005, "1"}, {8009, "1"}, {8010, "3"}, {8205, "1"}, {2000, "1"}, {8102, "1"}, {100032, "1"}},
                   result),
              Lines({kSelectAll, "GOVCheckObjectOutsideBox 3108 (5) level=3 signoff=1"}));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Dump({{1005, "0"}, {8009, "1"}, {8205, "1"}, {8011, "1"}}), "");
    // The fix alone builds nothing.
    EXPECT_EQ(Dump({{1005, "1"}, {8009, "0"}, {8205, "1"}}), "");
}

TEST_F(GmPagePlacementBuilderTest, UnknownBoxesCountAsTheMediaBox) {
    // The same stored value goes into 8010 and 8012, so each row tests the box of both checks. For
    // example "4" becomes 3 in both lines, and "7" becomes 1 in both with result 2.
    const struct {
        const char* stored;
        int32_t box;
        int32_t result;
    } rows[] = {{"0", 1, 0}, {"1", 2, 0}, {"2", 4, 0}, {"3", 5, 0}, {"4", 3, 0}, {"7", 1, 2}, {"-1", 1, 2}};
    for (const auto& row : rows) {
        int32_t result = -1;
        const std::string box = std::to_string(row.box);
        EXPECT_EQ(Dump({{1005, "1"}, {8009, "1"}, {8010, row.stored}, {8011, "1"}, {8012, row.stored}}, result),
                  Lines({kSelectAll, "GOVCheckObjectOutsideBox 3108 (" + box + ") level=2 signoff=0", kSelectAll,
                         "GOVCheckSafeTypeZone 3117 (" + box + ", 0, 0, 0, 0, 0, 0) level=2 signoff=0"}))
            << row.stored;
        EXPECT_EQ(result, row.result) << row.stored;
    }
}

TEST_F(GmPagePlacementBuilderTest, SafeZoneMarginsOnlyUnderMinusMargin) {
    // The margins are stored in both cases and only 8013 differs, so the zeros in the first dump
    // show that they were ignored. With 8013 at "1" they are passed on, 7.250000 being printed as
    // 7.25 and the negative -3 kept.
    const Settings margins{{1005, "1"},       {8011, "1"},        {8012, "2"},    {8014, "12.5"}, {8015, "10"},
                           {8016, "7.250000"}, {8017, "-3"},      {8018, "1"},    {8019, "1"}};
    Settings without = margins;
    without[8013] = "0";
    EXPECT_EQ(Dump(without), Lines({kSelectAll, "GOVCheckSafeTypeZone 3117 (4, 0, 0, 0, 0, 1, 1) level=2 signoff=0"}));
    Settings with = margins;
    with[8013] = "1";
    // Clearing one of the two trailing flags shows which argument it feeds: the line now ends in
    // 0, 1 where it ended in 1, 1.
    with[8018] = "0";
    EXPECT_EQ(Dump(with), Lines({kSelectAll, "GOVCheckSafeTypeZone 3117 (4, 12.5, 10, 7.25, -3, 0, 1) level=2 signoff=0"}));
}

// The page-scaling and page-edge fixes come before every other category's
// fix, their checks after the safe type zone.
TEST_F(GmPagePlacementBuilderTest, PageSettingsFixesComeFirstAndChecksAfterThePageInformation) {
    int32_t result = -1;
    const std::string dump =
        Dump({{1033, "1"}, {34003, "1"}, {34201, "1"}, {34202, "0"}, {38020, "1"}, {38033, "1"}, {38021, "1"},
              {38022, "2"}, {38023, "3"}, {38024, "4"}, {38025, "1"}, {38026, "1"}, {38027, "5.5"}, {38028, "6"},
              {38029, "7"}, {38030, "8"}, {38031, "0"}, {38034, "1"}, {1005, "1"}, {8011, "1"}, {1019, "1"},
              {22009, "1"}, {22202, "1"}, {34101, "1"}, {38032, "1"}, {100154, "1"}},
             result);
    // The fix and the check must carry the same twelve arguments. The first five come from 38021
    // to 38025, the sixth is the box, "1" becoming 5, then 38027 to 38030 follow unchanged, and
    // 38031 and 38034 end the list.
    const std::string tuple = "(1, 2, 3, 4, 1, 5, 5.5, 6, 7, 8, 0, 1)";
    const std::string head = Lines({"GOVRemoveScalingFactor 3309 (1) level=1 signoff=0",
                                    "GOVChangeCloseToPageEdge 4505 " + tuple + " level=1 signoff=0",
                                    "GOVSelectType 1220 ([25]) level=1 signoff=0", "GOVRemoveInvisible 3139 () level=1 signoff=0"});
    EXPECT_EQ(dump.substr(0, head.size()), head) << dump;
    const std::string zone = "GOVCheckSafeTypeZone 3117 (1, 0, 0, 0, 0, 0, 0) level=2 signoff=0\n";
    const std::string checks = zone + "7 " + kSelectAll + "\n8 GOVCheckScalingFactor 3306 () level=3 signoff=0\n9 " +
                               kSelectAll + "\n10 GOVCheckCloseToPageEdge 4504 " + tuple + " level=3 signoff=1\n";
    EXPECT_NE(dump.find(checks), std::string::npos) << dump;
    EXPECT_EQ(result, 0);
}

TEST_F(GmPagePlacementBuilderTest, ScalingFactorAndEdgeBoxValues) {
    // Only "0" or a missing 34202 selects action 3309 with argument 1; the other values tried, 7
    // and -1 included, give 3307 with 0. For 38026 only "1" gives box 5, and the rest give 4.
    const struct {
        const char* s34202;
        const char* s38026;
        int32_t apply;
        int32_t box;
    } rows[] = {{"0", "0", 1, 4}, {"", "", 1, 4}, {"1", "1", 0, 5}, {"7", "3", 0, 4}, {"-1", "-1", 0, 4}};
    for (const auto& row : rows) {
        Settings settings{{1033, "1"}, {34003, "1"}, {34201, "1"}, {38020, "1"}};
        if (*row.s34202) settings[34202] = row.s34202;
        if (*row.s38026) settings[38026] = row.s38026;
        int32_t result = -1;
        EXPECT_EQ(Dump(settings, result),
                  Lines({"GOVRemoveScalingFactor " + std::string(row.apply ? "3309" : "3307") + " (" + std::to_string(row.apply) + ") level=1 signoff=0", kSelectAll,
                         "GOVCheckScalingFactor 3306 () level=2 signoff=0", kSelectAll,
                         "GOVCheckCloseToPageEdge 4504 (0, 0, 0, 0, 0, " + std::to_string(row.box) +
                             ", 0, 0, 0, 0, 0, 0) level=2 signoff=0"}))
            << row.s34202 << " " << row.s38026;
        // Neither value is an unknown one.
        EXPECT_EQ(result, 0);
    }
}

TEST_F(GmPagePlacementBuilderTest, EdgeFixNeedsItsCheckAndFixesAllowed) {
    // With none of its own settings stored, the edge check has zeros except for the box, whose
    // default code is 4.
    const std::string check = "GOVCheckCloseToPageEdge 4504 (0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0) level=2 signoff=0";
    EXPECT_EQ(Dump({{1033, "1"}, {38020, "1"}, {38033, "0"}}), Lines({kSelectAll, check}));
    EXPECT_EQ(Dump({{1033, "1"}, {38020, "0"}, {38033, "1"}}), "");
    // With fixes disabled, the scaling and edge fixes both disappear while their two checks
    // remain.
    EXPECT_EQ(Dump({{1033, "1"}, {38020, "1"}, {38033, "1"}, {34003, "1"}, {34201, "1"}, {2000, "1"}}),
              Lines({kSelectAll, "GOVCheckScalingFactor 3306 () level=2 signoff=0", kSelectAll, check}));
    EXPECT_EQ(Dump({{1033, "0"}, {38020, "1"}, {38033, "1"}, {34003, "1"}, {34201, "1"}}), "");
}

TEST_F(GmPagePlacementBuilderTest, PrintableAreaAnnotationsAreMovedOrRemoved) {
    const std::string select = "GOVSelectAnnotation 2062 (1342144511) level=1 signoff=0";
    const std::string region = "GOVSelectInRegion 2004 (4, 1, 1, 1) usePrintableArea level=1 signoff=0";
    // A missing 31212 acts like "0" and removes the annotations. Both "1" and "2" move them and
    // give exactly the same line.
    const struct {
        const char* s31212;
        std::string fix;
    } rows[] = {{"0", kGmtRemove},
                {"", kGmtRemove},
                {"1", "GOVMoveObjectsInOutBox 3177 (4, 0, 1) UsePrintingArea level=2 signoff=0"},
                {"2", "GOVMoveObjectsInOutBox 3177 (4, 0, 1) UsePrintingArea level=2 signoff=0"}};
    for (const auto& row : rows) {
        Settings settings{{1028, "1"}, {31018, "1"}, {31211, "1"}, {2001, "1"}};
        if (*row.s31212) settings[31212] = row.s31212;
        int32_t result = -1;
        // The check of 31018 (PDF/X keys) follows among the checks.
        const std::string fix = Lines({select, region, kAnd, row.fix});
        const std::string dump = Dump(settings, result);
        EXPECT_EQ(dump.substr(0, fix.size()), fix) << row.s31212;
        EXPECT_EQ(result, 0);
    }
    // Each profile closes one condition: fixes disabled, 31018 off, 31211 off, or the category
    // 1028 off. The searched option is part of the region selection, so its absence shows that the
    // selection was not built.
    for (const Settings& off : {Settings{{1028, "1"}, {31018, "1"}, {31211, "1"}, {2000, "1"}},
                                Settings{{1028, "1"}, {31018, "0"}, {31211, "1"}},
                                Settings{{1028, "1"}, {31018, "1"}, {31211, "0"}},
                                Settings{{1028, "0"}, {31018, "1"}, {31211, "1"}}})
        EXPECT_EQ(Dump(off).find("usePrintableArea"), std::string::npos);
}

TEST_F(GmPagePlacementBuilderTest, MovingActionsAreRegisteredAndKeepTheirOptions) {
    // Both identities are served by one class, and the direction flag tells them apart: true for
    // 3176, false for 3177. The cast proves that the registry made this class and not just some
    // visitor.
    for (const int32_t identity : {3176, 3177}) {
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(identity));
        ASSERT_TRUE(made) << identity;
        const auto* move = dynamic_cast<const GOVMoveObjectsInOutBox*>(made.get());
        ASSERT_TRUE(move) << identity;
        EXPECT_EQ(move->GetInto(), identity == 3176);
        EXPECT_EQ(made->GetFamily(), 1);
    }
    EXPECT_EQ(GOVMoveObjectsInOutBox(2, 1, 0).GetIdentityCode(), 3176);
    GOVMoveObjectsInOutBox move(5, 0, 1);
    move.SetUsePrintingArea(true);
    // The option is set after construction, so a clone made from the constructor arguments alone
    // would lose it. The dump of the copy shows the option together with the arguments 5, 0, 1.
    std::unique_ptr<GOVisitorBase> copy(move.Clone());
    EXPECT_EQ(GmDumpVisitor(*copy), "GOVMoveObjectsInOutBox 3177 (5, 0, 1) UsePrintingArea level=1 signoff=0");
    GOVSelectInRegion region(4, 1, 1, 1);
    region.UsePrintingArea();
    std::unique_ptr<GOVisitorBase> regionCopy(region.Clone());
    EXPECT_TRUE(static_cast<GOVSelectInRegion&>(*regionCopy).GetUse() == GOVSelectInRegion::kUsePrintingArea);
}

}  // namespace
