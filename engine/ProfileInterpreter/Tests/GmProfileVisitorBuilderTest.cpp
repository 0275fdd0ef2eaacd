// The profile visitor builder over fixture profiles: its results, the
// check-key tables and setting readers every category builder shares, the
// embedded action lists, and the lists' ownership.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>
#include <string>

#include "GADict.h"
#include "GODocument.h"
#include "GOVChangeColorManagement.h"
#include "GOVSelectOperator.h"
#include "GOValueDict.h"
#include "GOVTable.h"
#include "GOVisitorBase.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GmActionListVisitors.h"
#include "GmInterpreterTestSupport.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"
#include "GUTF8Encoding.h"

namespace {

using gmitest::Settings;
using gmitest::StoredAction;
namespace build = GmProfileBuild;

// Tests the builder that turns a stored profile into a table of visitors, mostly by comparing a
// text dump of the table and the result code with expected rows. A profile made from key and text
// pairs goes through the version gate, then the shared setting readers, then the embedded action
// lists and the categories; visitors collect in lists that own them until the table takes over.
// The flag for a fully recognised profile is shared state outside the table: a build sets it
// afresh, and single readers can clear it. Several tests therefore depend on the order of their
// calls.
class GmProfileVisitorBuilderTest : public gmitest::InterpreterTest {};

TEST_F(GmProfileVisitorBuilderTest, ResultsOfTheEntryByFormatVersion) {
    // Without a profile the builder answers 2 and leaves the caller's table as it was, which sets
    // this case apart from result 3 for a format it does not know.
    GOVTable table;
    EXPECT_EQ(GmProfileVisitorBuilder(table, nullptr), 2);
    EXPECT_EQ(table.Count(), 0);

    const struct {
        int32_t major, minor, result;
    } rows[] = {
        {2, 0, 0},    // every category off: nothing is built
        {2, 15, 0},   // the newest revision this program reads
        {2, 16, 1},   // newer: built as far as understood
        {3, 0, 3},    // another format: nothing built
        {0, 0, 3},
    };
    for (const auto& row : rows) {
        // Starting from -1, a value no build answers, a build that forgot to write its result
        // would fail the comparison below.
        int32_t result = -1;
        EXPECT_EQ(Build(&Profile({{1034, "1"}}, row.major, row.minor), result), "") << row.major << "." << row.minor;
        EXPECT_EQ(result, row.result) << row.major << "." << row.minor;
    }
}

TEST_F(GmProfileVisitorBuilderTest, AProfileWithoutVersionIsAnUnknownFormat) {
    GmProfile& profile = Profile({{1000, "1"}});
    // With the entry gone there is no major version to compare, so the profile ends like a 3.0
    // one: result 3 and an empty table.
    profile.GetRoot().Remove(GName("Version"));
    int32_t result = -1;
    EXPECT_EQ(Build(&profile, result), "");
    EXPECT_EQ(result, 3);
}

TEST_F(GmProfileVisitorBuilderTest, TheVersionGateAndTheFullyRecognisedFlag) {
    // The limit on the minor number holds for major version 2 alone: 1.999 passes, 2.15 passes and
    // 2.16 does not. Any major above 2 fails, whatever its minor.
    const struct {
        int32_t major, minor;
        bool passes;
    } rows[] = {{1, 0, true}, {1, 999, true}, {2, 0, true}, {2, 15, true}, {2, 16, false}, {3, 0, false}};
    for (const auto& row : rows)
        EXPECT_EQ(build::PassesVersionGate(Profile({}, row.major, row.minor)), row.passes) << row.major << "." << row.minor;

    // The newer profile goes first on purpose. Its build leaves the shared flag false, so the true
    // after the 2.3 build shows that a build resets the flag and does not inherit the last one's
    // answer.
    Build(&Profile({}, 2, 16));
    EXPECT_FALSE(build::IsFullyRecognised());
    Build(&Profile({}, 2, 3));
    EXPECT_TRUE(build::IsFullyRecognised());
}

TEST_F(GmProfileVisitorBuilderTest, CheckKeyTablesKeepTheStoredIndexOrder) {
    EXPECT_EQ(build::CheckKeyCount(), 156);
    // A check's position in this table is part of the stored format, since its sign-off key is
    // 100000 plus its index. Check 7001 stands at index 25 and so reads 100025. Putting a new key
    // in the middle, or sorting the table, would move the sign-off key of every check behind it.
    const GTable<int32_t>& keys = build::CheckKeys();
    ASSERT_EQ(keys.Count(), 156);
    std::set<int32_t> distinctKeys, distinctLevels;
    for (int32_t i = 0; i < keys.Count(); ++i) {
        distinctKeys.insert(keys[i]);
        distinctLevels.insert(build::ReportLevelKeyOf(keys[i]));
        EXPECT_EQ(build::SignOffKeyOf(keys[i]), 100000 + i) << keys[i];
    }
    EXPECT_EQ(distinctKeys.size(), 156u);
    // There are fewer level keys than checks because some checks share one: 30000 and 31000 both
    // read 30100. A level key therefore cannot be mapped back to a single check, while a sign-off
    // key can.
    EXPECT_EQ(distinctLevels.size(), 152u);

    // The last three rows are keys the table does not hold. Their index is -1, so the sign-off key
    // comes out as 100000 - 1 = 99999, and the level key is -1.
    const struct {
        int32_t key, level, signOff;
    } rows[] = {
        {3000, 3100, 100000}, {3018, 3107, 100007}, {4000, 4100, 100008}, {7001, 7200, 100025},
        {25004, 25101, 100110}, {25002, 25102, 100111},  // stored out of numeric order
        {31011, 31100, 100134}, {31001, 30101, 100135}, {31000, 30100, 100136}, {31002, 30102, 100142},
        {31003, 30103, 100143}, {30000, 30100, 100130}, {35001, 35002, 100151}, {38020, 38032, 100154},
        {40200, 40201, 100155}, {3001, -1, 99999},      {0, -1, 99999},          {-1, -1, 99999},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(build::ReportLevelKeyOf(row.key), row.level) << row.key;
        EXPECT_EQ(build::SignOffKeyOf(row.key), row.signOff) << row.key;
    }
}

TEST_F(GmProfileVisitorBuilderTest, ReportLevelSignOffAndReportKindReaders) {
    // Stored levels are not the levels the visitors get: 0 becomes 2, 1 becomes 3, and the other
    // numbers tried, 2 and -1, become 1. Text that is no number counts as 0. The kind is 2 for
    // level 2; for level 3 it is 1 or 0 by the stored sign-off. That sign-off is taken without
    // regard to 38100, so the row with "1" three times has no sign-off allowed and still kind 1.
    const struct {
        const char* stored;  // under 3100, the level key of check 3000
        const char* signOff;  // under 100000
        const char* disable;  // under 38100
        int32_t level;
        bool allow;
        int32_t kind;
    } rows[] = {
        {"0", "0", "0", 2, false, 2}, {"1", "0", "0", 3, false, 0}, {"2", "0", "0", 1, false, 0},
        {"", "", "", 2, false, 2},    {"1", "1", "0", 3, true, 1},  {"1", "1", "1", 3, false, 1},
        {"0", "1", "0", 2, true, 2},  {"-1", "2", "0", 1, false, 0}, {"x", "1", "", 2, true, 2},
    };
    for (const auto& row : rows) {
        Settings settings;
        // An empty text leaves the key out of the profile altogether, so those rows test a missing
        // entry, which reads like "0".
        if (*row.stored) settings[3100] = row.stored;
        if (*row.signOff) settings[100000] = row.signOff;
        if (*row.disable) settings[38100] = row.disable;
        const GmProfile& profile = Profile(settings);
        EXPECT_EQ(build::ReadReportLevel(profile, 3000), row.level) << row.stored;
        EXPECT_EQ(build::ReadSignOff(profile, 3000), row.allow) << row.stored << row.signOff << row.disable;
        EXPECT_EQ(build::ReadReportKind(profile, 3000), row.kind) << row.stored << row.signOff;
    }
    // A check key outside the table reads keys -1 and 99999.
    const GmProfile& unknown = Profile({{-1, "1"}, {99999, "1"}});
    EXPECT_EQ(build::ReadReportLevel(unknown, 1234), 3);
    EXPECT_TRUE(build::ReadSignOff(unknown, 1234));
    EXPECT_EQ(build::ReadReportLevel(Profile({}), 1234), 2);
    EXPECT_FALSE(build::ReadSignOff(Profile({}), 1234));
    // 31000 shares the level key of 30000.
    const GmProfile& shared = Profile({{30100, "1"}});
    EXPECT_EQ(build::ReadReportLevel(shared, 31000), 3);
    EXPECT_EQ(build::ReadReportLevel(shared, 30000), 3);
}

TEST_F(GmProfileVisitorBuilderTest, Version1LevelsIntegersAndSwitches) {
    // Version 1 profiles store the level itself, without the mapping of the newer format: 2 and 3
    // stay as they are, and everything else, such as 4 or a missing key, falls back to 1.
    const GmProfile& profile = Profile({{10, "2"}, {11, "3"}, {12, "1"}, {13, "4"}, {14, " 7"}, {15, "-3"}, {16, "abc"}});
    EXPECT_EQ(build::ReadVersion1ReportLevel(profile, 10), 2);
    EXPECT_EQ(build::ReadVersion1ReportLevel(profile, 11), 3);
    EXPECT_EQ(build::ReadVersion1ReportLevel(profile, 12), 1);
    EXPECT_EQ(build::ReadVersion1ReportLevel(profile, 13), 1);
    EXPECT_EQ(build::ReadVersion1ReportLevel(profile, 99), 1);
    EXPECT_EQ(build::ReadInt(profile, 15), -3);
    // A switch is on for any number but zero, negative ones included. Text that is no number and a
    // missing key both leave it off.
    EXPECT_TRUE(build::ReadSwitch(profile, 15));
    EXPECT_FALSE(build::ReadSwitch(profile, 16));
    EXPECT_FALSE(build::ReadSwitch(profile, 98));
}

TEST_F(GmProfileVisitorBuilderTest, PageBoxMapperAndNumbersAsText) {
    const struct {
        int32_t value, code;
        bool recognised;
    } rows[] = {{0, 1, true}, {1, 2, true}, {2, 4, true}, {3, 5, true}, {4, 3, true}, {5, 77, false}, {-1, 77, false}};
    for (const auto& row : rows) {
        // MapPageBox can only clear the flag, so it has to be set again for each row; otherwise
        // the row with 5 would decide the answer for the row after it.
        build::SetFullyRecognised(true);
        // No box has the code 77, so finding it afterwards proves that an unknown value leaves the
        // caller's variable alone. The caller's own default then stays in force.
        int32_t code = 77;
        build::MapPageBox(row.value, code);
        EXPECT_EQ(code, row.code) << row.value;
        EXPECT_EQ(build::IsFullyRecognised(), row.recognised) << row.value;
    }
    // The text has six decimals even for whole numbers, so 0 gives "0.000000" and not "0".
    EXPECT_EQ(build::NumberAsText(1.5).ToStdString(GUTF8Encoding::Instance()), "1.500000");
    EXPECT_EQ(build::NumberAsText(-0.25).ToStdString(GUTF8Encoding::Instance()), "-0.250000");
    EXPECT_EQ(build::NumberAsText(0).ToStdString(GUTF8Encoding::Instance()), "0.000000");
}

// Every check takes its level and sign-off from its keys; 38100 takes every
// sign-off away; the fixes come before the checks, the lists under 36100
// before the category fixes and those under 36101 after them.
TEST_F(GmProfileVisitorBuilderTest, LevelsSignOffAndTheOrderOfTheLists) {
    const std::string before = ListFile("Before", {{1218, {}, {}}});
    const std::string after = ListFile("After", {{1219, {}, {}}});
    const struct {
        const char* level;     // under 7200, the level key of 7001
        const char* signOff;   // under 100025
        const char* disable;   // under 38100
        const char* checkLine;
    } rows[] = {
        {"0", "0", "0", "GOVCheckPagesSameSize 1164 (1) level=2 signoff=0"},
        {"1", "0", "0", "GOVCheckPagesSameSize 1164 (1) level=3 signoff=0"},
        {"2", "0", "0", "GOVCheckPagesSameSize 1164 (1) level=1 signoff=0"},
        {"1", "1", "0", "GOVCheckPagesSameSize 1164 (1) level=3 signoff=1"},
        {"1", "1", "1", "GOVCheckPagesSameSize 1164 (1) level=3 signoff=0"},
    };
    for (const auto& row : rows) {
        int32_t result = -1;
        const std::string dump =
            Build(&Profile({{1034, "1"}, {1004, "1"}, {7001, "1"}, {7300, "1"}, {7302, "1"}, {7305, "4"},
                            {7200, row.level}, {100025, row.signOff}, {38100, row.disable}},
                           2, 0, {before}, {after}),
                  result);
        // Only the last line depends on the row: the list actions and the page box fix stay at
        // level 1 without sign-off, whatever the check's keys say. A select-all follows each
        // stored list, so that a selection the list leaves behind cannot narrow what the category
        // fix or the check works on.
        EXPECT_EQ(dump, gmitest::Lines({"GOVSelectOperator 1218 (5) level=1 signoff=0", gmitest::kSelectAll,
                                        "GOVChangePageBox 3116 (2, 1, 1, 0.25, 0, 1, 1) level=1 signoff=0",
                                        "GOVSelectOperator 1219 (7) level=1 signoff=0", gmitest::kSelectAll,
                                        row.checkLine}));
        EXPECT_EQ(result, 0);
    }
}

// The action lists under 36100 run before the category fixes, logged by
// 2001; those under 36101 after them, as stored, even with fixes disabled.
TEST_F(GmProfileVisitorBuilderTest, EmbeddedActionListsGoToTheFixList) {
    const std::string before = ListFile("Before", {{1215, {}, {}}, {1218, {}, {}}});
    const std::string after = ListFile("After", {{4326, {{0, 4310260}}, {}}, {4327, {}, {}}});
    // Key 2000 drops the first list but not the second, and 2001 raises the first list's level
    // from 1 to 2 while the second keeps its own. With 1034 at "0" or missing, neither list is
    // built, and the result is still 0 because nothing failed.
    const struct {
        Settings settings;
        const char* dump;
    } rows[] = {
        {{{1034, "1"}},
         "1 GOVSelectOperator 1215 (1) level=1 signoff=0\n"
         "2 GOVSelectOperator 1218 (5) level=1 signoff=0\n"
         "3 GOVSetReportContext 4326 (4310260) level=1 signoff=0\n"
         "4 GOVResetReportContext 4327 () level=1 signoff=0\n"},
        {{{1034, "1"}, {2001, "1"}},
         "1 GOVSelectOperator 1215 (1) level=2 signoff=0\n"
         "2 GOVSelectOperator 1218 (5) level=2 signoff=0\n"
         "3 GOVSetReportContext 4326 (4310260) level=1 signoff=0\n"
         "4 GOVResetReportContext 4327 () level=1 signoff=0\n"},
        {{{1034, "1"}, {2000, "1"}},
         "1 GOVSetReportContext 4326 (4310260) level=1 signoff=0\n"
         "2 GOVResetReportContext 4327 () level=1 signoff=0\n"},
        {{{1034, "0"}}, ""},
        {{}, ""},
    };
    for (const auto& row : rows) {
        int32_t result = -1;
        EXPECT_EQ(Build(&Profile(row.settings, 2, 0, {before}, {after}), result), row.dump);
        EXPECT_EQ(result, 0);
    }
}

TEST_F(GmProfileVisitorBuilderTest, AListThatCannotBeBuiltIsDroppedAndTheResultIsOne) {
    const std::string good = ListFile("Good", {{1215, {}, {}}});
    // Action 1216 is known and could be built, but it shares a list with an unknown action and
    // must not appear in the dump: a list is taken whole or not at all.
    const std::string unknown = ListFile("Unknown", {{1216, {}, {}}, {987654, {}, {}}});
    const std::string newer = ListFile("Newer", {{1217, {}, {7}}});
    for (const std::string& bad : {unknown, newer}) {
        int32_t result = -1;
        // The good list stands behind the bad one and again in the second group, so its two lines
        // show that a dropped list stops neither its neighbours nor the later group.
        EXPECT_EQ(Build(&Profile({{1034, "1"}}, 2, 0, {bad, good}, {good}), result),
                  "1 GOVSelectOperator 1215 (1) level=1 signoff=0\n"
                  "2 GOVSelectOperator 1215 (1) level=1 signoff=0\n");
        EXPECT_EQ(result, 1);
        EXPECT_FALSE(build::IsFullyRecognised());
    }
}

TEST_F(GmProfileVisitorBuilderTest, ReadingStatusesOfActionLists) {
    // Reading alone is more lenient than the builder: it skips the unknown actions, builds the
    // rest and reports what it met as bits joined by "or". A row with two different troubles thus
    // expects both bits, and dropping the whole list is left to the caller.
    const struct {
        std::vector<StoredAction> actions;
        int32_t code;
        int32_t built;
    } rows[] = {
        {{{1215, {}, {}}, {1219, {}, {1}}}, 0, 2},
        {{{1215, {}, {}}, {5, {}, {}}}, kGmStoredUnknownOther, 1},
        {{{1215, {}, {}}, {5, {{100001, 2}}, {}}}, kGmStoredUnknownCheck, 1},
        // Settings stored only by newer versions cannot be read; a newer
        // version beside one the action reads still can. Both give an action.
        {{{1216, {}, {2, 3}}, {1217, {}, {1, 9}}}, kGmStoredActionUnreadable | kGmStoredActionNewer, 2},
        {{{1, {}, {}}, {1216, {}, {5}}}, kGmStoredUnknownOther | kGmStoredActionUnreadable, 1},
        {{}, 0, 0},
    };
    int32_t file = 0;
    for (const auto& row : rows) {
        GmActionListFile list(gmtest::PathOf(ListFile("codes" + std::to_string(file++), row.actions)), false);
        ASSERT_TRUE(list.IsValid());
        GTable<GOVisitorBase*> out;
        EXPECT_EQ(ReadStoredActions(*list.GetActionList(), out), row.code);
        EXPECT_EQ(out.Count(), row.built);
        // The read visitors belong to the caller. The plain table holds only pointers, so they are
        // deleted here one by one.
        for (int32_t i = 0; i < out.Count(); ++i) delete out[i];
    }
}

// The actions of a list are loaded with the list's container at hand: the
// profile the colour-management override keeps there comes back.
TEST_F(GmProfileVisitorBuilderTest, ActionsLoadWithTheirListsContainer) {
    const char* const gray = "/usr/share/color/icc/ghostscript/default_gray.icc";
    if (!std::ifstream(gray).good()) GTEST_SKIP() << "needs the installed ICC profiles";
    const std::string path = File("override.kxl");
    {
        GmActionListFile file(gmtest::PathOf(path), true);
        const GADict action(file.GetDocument()->GetGADoc(), kGADirect);
        // The dictionary joins the list's data while still empty and is filled through the value
        // dictionary afterwards. This works because both stand for the same dictionary; appending
        // a copy would store an empty action.
        file.GetActionList()->GetData().Append(action);
        GOValueDict stored(action);
        GOVChangeColorManagement fix;
        fix.SetGraySourceProfile(gmtest::PathOf(gray), 0);
        // The ICC profile goes into the container of this file, not into the action's dictionary
        // alone, so the file has to be written and opened again for the test to mean anything.
        fix.SaveIdentity(stored, file.GetContainer());
        ASSERT_TRUE(file.WriteToFile());
    }
    GmActionListFile list(gmtest::PathOf(path), false);
    ASSERT_TRUE(list.IsValid());
    GTable<GOVisitorBase*> out;
    EXPECT_EQ(ReadStoredActions(*list.GetActionList(), out), 0);
    ASSERT_EQ(out.Count(), 1);
    const auto* loaded = dynamic_cast<GOVChangeColorManagement*>(out[0]);
    ASSERT_NE(loaded, nullptr);
    // The action would load even without its container, but then with no profile, so this line is
    // the real test and the cast above only its precondition.
    EXPECT_TRUE(loaded->GetProfileChoice(0, 0).HasProfile());
    for (int32_t i = 0; i < out.Count(); ++i) delete out[i];
}

// Arbitrary texts under the keys the builders read, and some they do not:
// every build ends with a result from 0 to 3 and a table whose dump reads.
TEST_F(GmProfileVisitorBuilderTest, ArbitraryTextsGiveAResultFromZeroToThree) {
    // The fixed seed makes each run use the same profiles, so a failure can be repeated.
    std::mt19937 random(20261218);
    // Among the texts are the numbers just outside the 32-bit range on both sides, and two bytes
    // that are not valid UTF-8.
    const char* const texts[] = {"", "0", "1", "2", "5", "-1", "9", "12.5", "x", " 3", "2147483648", "\xff\xfe",
                                 "-2147483649", "0x10", "1e9"};
    const GTable<int32_t>& checks = build::CheckKeys();
    for (int32_t round = 0; round < 40; ++round) {
        Settings settings;
        for (int32_t i = 0; i < 120; ++i) {
            int32_t key = 0;
            // A quarter of the draws each go to real check keys, to 1000 to 1039, to 3000 to 8299
            // and to 30000 to 41999. A key drawn twice keeps its last text, so a profile may hold
            // fewer than 120 entries.
            switch (random() % 4) {
                case 0: key = checks[random() % checks.Count()]; break;
                case 1: key = 1000 + random() % 40; break;
                case 2: key = 3000 + random() % 5300; break;
                default: key = 30000 + random() % 12000; break;
            }
            settings[key] = texts[random() % (sizeof(texts) / sizeof(texts[0]))];
        }
        int32_t result = -1;
        // The minor version runs from 0 to 16, so some profiles are one step newer than the newest
        // known revision.
        const std::string dump = Build(&Profile(settings, 2, random() % 17), result);
        EXPECT_GE(result, 0);
        EXPECT_LE(result, 3);
        EXPECT_EQ(dump.empty(), dump.find('\n') == std::string::npos);
    }
}

// Counts the live visitors of one kind.
class GmCountedVisitor : public GOVSelectOperator {
public:
    explicit GmCountedVisitor(int32_t* live) : GOVSelectOperator(1), fLive(live) { ++*fLive; }
    // The copy constructor is written out because the implicit one would not count: the destructor
    // would then take away more than was added, and the count would fall below zero.
    GmCountedVisitor(const GmCountedVisitor& other) : GOVSelectOperator(1), fLive(other.fLive) { ++*fLive; }
    ~GmCountedVisitor() override { --*fLive; }
    GOVisitorBase* Clone() const override { return new GmCountedVisitor(*this); }

private:
    // Borrowed from the test, so the counter must outlive every visitor; that is why it is
    // declared ahead of the inner blocks.
    int32_t* fLive;
};

TEST_F(GmProfileVisitorBuilderTest, VisitorListsOwnTheirVisitorsUntilTheHandOver) {
    int32_t live = 0;
    {
        GmVisitorList list;
        list.Append(new GmCountedVisitor(&live));
        list.Append(new GmCountedVisitor(&live));
        GmVisitorList copies;
        copies.AppendCopies(list);
        EXPECT_EQ(copies.Count(), 2);
        // Two visitors and two clones. Each list deletes its own when the block ends, so sharing
        // pointers instead of cloning would delete them twice.
        EXPECT_EQ(live, 4);
    }
    EXPECT_EQ(live, 0);
    {
        // The table sits in the outer block so that the list dies first. If the list still owned
        // its visitors after the hand-over, the table would be left with dangling pointers.
        GOVTable table;
        {
            GmVisitorList list;
            GTable<GOVisitorBase*> made;
            made.Append(new GmCountedVisitor(&live));
            made.Append(new GmCountedVisitor(&live));
            // From here the list owns what the plain table points to, and that table must not be
            // used to delete them.
            list.AppendTable(made);
            list.HandTo(table);
            EXPECT_FALSE(list.OwnsVisitors());
            EXPECT_TRUE(list.IsEmpty());
        }
        EXPECT_EQ(table.Count(), 2);
        EXPECT_GE(live, 2);  // the table keeps a companion copy of each
    }
    EXPECT_EQ(live, 0);
}

}  // namespace
